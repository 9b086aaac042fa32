// The software extended type on this machine against the x87 unit: a digest
// of the bits of every result over a fixed stream of operands (std::mt19937_64
// draws the same numbers everywhere). kX87Digest is what the x87 unit gives
// for that stream; on x86 this program recomputes it with the hardware each
// time, so the constant cannot go stale, and on other targets (the ARM64 cross
// check) the software results must reproduce it.
// Prints "N passed, N failed".

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "numrules/softext.h"
#include "tests/portable/digest.h"

using namespace zel;

namespace {

using u64 = std::uint64_t;
constexpr u64 kX87Digest = 0x33dd7ecd290a4ab8u;
constexpr int kSamples = 1000000;

using testing::Digest;

// A raw 80-bit operand: any exponent, everyday ones, the edges of the range.
SoftExt operand(std::mt19937_64& rng) {
    const u64 r = rng(), sig = rng();
    unsigned e;
    switch (r % 4) {
        case 0:
            e = static_cast<unsigned>((r >> 8) % 0x7FFF);
            break;
        case 1:
            e = 16383 - 40 + static_cast<unsigned>((r >> 8) % 81);
            break;
        case 2:
            e = static_cast<unsigned>((r >> 8) % 80);
            break;
        default:
            e = 0x7FFE - static_cast<unsigned>((r >> 8) % 80);
            break;
    }
    const u64 cut = (r >> 20) % 3 == 0 ? sig & (~u64{0} << ((r >> 24) % 64)) : sig;
    return SoftExt::fromFields((r >> 32) & 1, e, e == 0 ? cut >> 1 : cut | SoftExt::kIntegerBit);
}

template <class Num, class Ops>
u64 digestOf(const Ops& ops) {
    std::mt19937_64 rng(20240611);
    Digest d;
    for (int i = 0; i < kSamples; ++i) {
        const Num a = ops.from(operand(rng)), b = ops.from(operand(rng));
        d.add(ops.to(a + b));
        d.add(ops.to(a - b));
        d.add(ops.to(a * b));
        d.add(ops.to(a / b));
        d.add(ops.bitsOfDouble(a), 8);
        d.add(ops.to(ops.nearbyInt(a)));
        const u64 doubleBits = rng();
        d.add(ops.to(ops.fromDouble(doubleBits)));
        d.add((a == b) | (a < b) << 1, 1);
    }
    return d.h;
}

struct SoftOps {
    SoftExt from(SoftExt x) const { return x; }
    SoftExt to(SoftExt x) const { return x; }
    u64 bitsOfDouble(SoftExt x) const { return zel::bitCast<u64>(toDouble(x)); }
    SoftExt nearbyInt(SoftExt x) const { return zel::nearbyInt(x); }
    SoftExt fromDouble(u64 bits) const { return SoftExt::fromDouble(zel::bitCast<double>(bits)); }
};

#if ZEL_HOST_LONG_DOUBLE_IS_X87
struct X87Ops {
    long double from(SoftExt x) const { return x.toLongDouble(); }
    SoftExt to(long double x) const { return SoftExt(x); }
    u64 bitsOfDouble(long double x) const { return zel::bitCast<u64>(static_cast<double>(x)); }
    long double nearbyInt(long double x) const { return std::nearbyint(x); }
    long double fromDouble(u64 bits) const {
        const volatile double d = zel::bitCast<double>(bits);  // a run-time FLD
        return d;
    }
};
#endif

}  // namespace

int main() {
    int passed = 0, failed = 0;
    const auto check = [&](bool ok, const char* what, u64 got) {
        ok ? ++passed : ++failed;
        if (!ok) std::printf("FAIL %s: %016llx\n", what, static_cast<unsigned long long>(got));
    };
    const u64 soft = digestOf<SoftExt>(SoftOps{});
    std::printf("software digest %016llx over %d operands\n", static_cast<unsigned long long>(soft),
                kSamples);
#if ZEL_HOST_LONG_DOUBLE_IS_X87
    const u64 x87 = digestOf<long double>(X87Ops{});
    check(x87 == kX87Digest, "the x87 unit's digest differs from kX87Digest", x87);
#endif
    check(soft == kX87Digest, "software digest differs from the x87 one", soft);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
