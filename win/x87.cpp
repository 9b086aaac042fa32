/*
 * Reads and writes the calling thread's x87 control word with fnstcw and fldcw;
 * useExtendedPrecision combines the two to set 64-bit precision and round-to-nearest.
 */
#include "win/x87.h"

#if !defined(__x86_64__) && !defined(__i386__)
#error "the x87 control word exists on x86 only"
#endif

namespace zel::win {

std::uint16_t x87ControlWord() {
    std::uint16_t word;
    asm volatile("fnstcw %0" : "=m"(word));
    return word;
}

void setX87ControlWord(std::uint16_t word) {
    asm volatile("fldcw %0" : : "m"(word));
}

bool useExtendedPrecision() {
    const std::uint16_t word = x87ControlWord();
    setX87ControlWord(static_cast<std::uint16_t>((word & ~(kX87PrecisionMask | kX87RoundingMask)) |
                                                 kX87Precision64 | kX87RoundNearest));
    // Reads the word back, so a load that did not keep both fields returns false.
    const std::uint16_t now = x87ControlWord();
    return (now & kX87PrecisionMask) == kX87Precision64 &&
           (now & kX87RoundingMask) == kX87RoundNearest;
}

}  // namespace zel::win
