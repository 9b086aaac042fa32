// useExtendedPrecision() on threads that start in the states a Windows
// thread may be in: it must leave 64-bit precision, round-to-nearest and the
// exception masks as they were, and long double must then compute with all
// 64 significand bits. The expected significands are worked by hand:
// 1/3 = 1.0101...b x 2^-2, so 64 bits give AAAAAAAAAAAAAAAA, rounded up to
// ...AAAB (the rest is 0.101...b, above one half); 53 bits give ...A800 to
// nearest or towards zero (the rest, 0.0101...b, is below one half).
// Prints "N passed, N failed".

#include "win/x87.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

using namespace zel::win;

namespace {

int passed = 0, failed = 0;

void check(bool ok, const char* what, unsigned long long got) {
    ok ? ++passed : ++failed;
    if (!ok) std::printf("FAIL %s: %llx\n", what, got);
}

std::uint64_t significandOfOneThird() {
    volatile long double one = 1.0L, three = 3.0L;
    const long double q = one / three;
    std::uint64_t sig;
    std::memcpy(&sig, &q, sizeof sig);  // x87 layout: significand in the low 8 bytes
    return sig;
}

struct Start {
    const char* name;
    std::uint16_t word;
    std::uint64_t oneThirdBefore;
};

constexpr std::uint16_t kAllMasked = 0x007F;
constexpr std::uint64_t kOneThird64 = 0xAAAAAAAAAAAAAAABu, kOneThird53 = 0xAAAAAAAAAAAAA800u;

const Start kStarts[] = {
    {"Windows x64 start: 53-bit, nearest", kAllMasked | kX87Precision53, kOneThird53},
    {"53-bit, towards zero", kAllMasked | kX87Precision53 | kX87RoundTowardZero, kOneThird53},
    {"64-bit, towards zero", kAllMasked | kX87Precision64 | kX87RoundTowardZero,
     0xAAAAAAAAAAAAAAAAu},
    {"already 64-bit, nearest", kAllMasked | kX87Precision64, kOneThird64},
    {"53-bit, zero-divide unmasked", (kAllMasked & ~0x0004) | kX87Precision53, kOneThird53},
};

void onThreadStartingAs(const Start& s) {
    setX87ControlWord(s.word);
    check(significandOfOneThird() == s.oneThirdBefore, s.name, significandOfOneThird());
    check(useExtendedPrecision(), s.name, x87ControlWord());
    const std::uint16_t now = x87ControlWord();
    check((now & kX87PrecisionMask) == kX87Precision64, "precision after the call", now);
    check((now & kX87RoundingMask) == kX87RoundNearest, "rounding after the call", now);
    check((now & 0x003F) == (s.word & 0x003F), "exception masks kept", now);
    check(significandOfOneThird() == kOneThird64, "1/3 after the call", significandOfOneThird());
    volatile long double tiny = 0x1p-63L;
    check(1.0L + tiny > 1.0L, "1 + 2^-63 keeps its last bit", now);
}

}  // namespace

int main() {
    for (const Start& s : kStarts) std::thread(onThreadStartingAs, std::cref(s)).join();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
