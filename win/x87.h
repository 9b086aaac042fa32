#pragma once
// The x87 unit's precision on Windows. The formulas compute in the 80-bit
// extended format, which MinGW's long double is; but the Windows x64
// convention starts every thread with the x87 precision control at 53 bits
// (a long double then rounds like a double), and whether a runtime resets it
// is not promised. Each program sets it itself at start, before any
// computation, on the thread that computes:
//
//   if (!zel::win::useExtendedPrecision()) ...   // the digits cannot be trusted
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
