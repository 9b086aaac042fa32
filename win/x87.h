#pragma once
// The x87 unit's precision on Windows, for the tests. The Windows x64
// convention starts every thread with the x87 precision control at 53 bits
// (a long double then rounds like a double), and under the x87 emulation of
// Windows on Arm the unit may compute with doubles whatever the control word
// reads. The programs therefore compute with the software extended type; the
// tests use these calls to put a thread in either state and show that the
// digits do not follow it:
//
//   zel::win::setX87ControlWord(0x027F);   // a fresh x64 thread: 53 bits
//
// No Qt and no Windows header in here.

#include <cstdint>

namespace zel::win {

// Control-word fields (Intel SDM vol. 1, 8.1.5).
inline constexpr std::uint16_t kX87PrecisionMask = 0x0300;
inline constexpr std::uint16_t kX87Precision64 = 0x0300;  // 64-bit significand
inline constexpr std::uint16_t kX87Precision53 = 0x0200;
inline constexpr std::uint16_t kX87RoundingMask = 0x0C00;
inline constexpr std::uint16_t kX87RoundNearest = 0x0000;
inline constexpr std::uint16_t kX87RoundTowardZero = 0x0C00;

// The calling thread's x87 control word.
std::uint16_t x87ControlWord();
void setX87ControlWord(std::uint16_t word);

// Sets 64-bit precision and round-to-nearest on the calling thread, keeping
// the exception masks, and reads the control word back: true when both
// fields now hold. 0x027F (the x64 start state) -> 0x037F.
bool useExtendedPrecision();

}  // namespace zel::win
