#include "numrules/softext.h"

#include <utility>

#include "numrules/tenpowers.h"

namespace zel {
namespace {

using u64 = std::uint64_t;
constexpr unsigned kBias = SoftExt::kBias;
constexpr u64 kIntegerBit = SoftExt::kIntegerBit;
constexpr u64 kQuietBit = u64{1} << 62;

SoftExt infinity(bool negative) {
    return SoftExt::fromFields(negative, SoftExt::kMaxExponent, kIntegerBit);
}
SoftExt zero(bool negative) {
    return SoftExt::fromFields(negative, 0, 0);
}
// The x87 "real indefinite", the NaN of every invalid operation.
SoftExt indefinite() {
    return SoftExt::fromFields(true, SoftExt::kMaxExponent, kIntegerBit | kQuietBit);
}
bool isSignaling(SoftExt x) {
    return isNaN(x) && (x.significand() & kQuietBit) == 0;
}
SoftExt quieted(SoftExt x) {
    return SoftExt::fromFields(x.negative(), x.biasedExponent(), x.significand() | kQuietBit);
}

// A NaN operand is the result, quieted; of two NaNs the quiet one wins over
// a signaling one, else the one with the larger significand.
SoftExt propagateNaN(SoftExt a, SoftExt b) {
    if (!isNaN(b)) return quieted(a);
    if (!isNaN(a)) return quieted(b);
    if (isSignaling(a) != isSignaling(b)) return isSignaling(a) ? b : a;
    if (a.significand() != b.significand())
        return quieted(a.significand() > b.significand() ? a : b);
    return quieted(a.negative() ? b : a);
}

// A finite non-zero value as sig * 2^exp with the top bit of sig set.
struct Unpacked {
    bool negative;
    int exp;
    u64 sig;
};

Unpacked unpack(SoftExt x) {
    const int biased = x.biasedExponent() == 0 ? 1 : static_cast<int>(x.biasedExponent());
    const int shift = std::countl_zero(x.significand());
    return {x.negative(), biased - static_cast<int>(kBias) - 63 - shift, x.significand() << shift};
}

// (hi:lo) >> n for 0 <= n, folding every bit shifted out into sticky.
void shiftRightJam(u64& hi, u64& lo, int n, bool& sticky) {
    if (n == 0) return;
    if (n < 64) {
        sticky |= (lo << (64 - n)) != 0;
        lo = (lo >> n) | (hi << (64 - n));
        hi >>= n;
    } else if (n < 128) {
        sticky |= lo != 0 || (n > 64 && (hi << (128 - n)) != 0);
        lo = n == 64 ? hi : hi >> (n - 64);
        hi = 0;
    } else {
        sticky |= hi != 0 || lo != 0;
        hi = lo = 0;
    }
}

// Rounds the exact value (hi + lo / 2^64 + s) * 2^exp, hi with its top bit
// set and 0 < s < 2^-64 when sticky, to the 80-bit format: nearest, ties to
// even, gradual underflow below the normal range, infinity above it.
SoftExt roundPack(bool negative, int exp, u64 hi, u64 lo, bool sticky) {
    int biased = exp + 63 + static_cast<int>(kBias);
    if (biased < 1) {
        shiftRightJam(hi, lo, 1 - biased, sticky);
        biased = 0;
    }
    const bool roundBit = (lo >> 63) != 0;
    const bool below = (lo << 1) != 0 || sticky;
    if (roundBit && (below || (hi & 1) != 0)) {
        ++hi;
        if (hi == 0) {  // carried out of the significand
            hi = kIntegerBit;
            ++biased;
        }
    }
    if (biased == 0 && (hi & kIntegerBit) != 0) biased = 1;  // rounded up to the smallest normal
    if (biased >= static_cast<int>(SoftExt::kMaxExponent)) return infinity(negative);
    return SoftExt::fromFields(negative, static_cast<unsigned>(biased), hi);
}

// The full 128-bit product of two 64-bit integers.
void multiply(u64 a, u64 b, u64& hi, u64& lo) {
    const u64 a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
    const u64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const u64 mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
    lo = (mid << 32) | (p00 & 0xFFFFFFFFu);
    hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

// (u1:u0) / v for v with its top bit set and u1 < v: the quotient, with the
// remainder in r (two steps of 32-bit long division).
u64 divide(u64 u1, u64 u0, u64 v, u64& r) {
    constexpr u64 b = u64{1} << 32;
    const u64 vn1 = v >> 32, vn0 = v & 0xFFFFFFFFu;
    const u64 un1 = u0 >> 32, un0 = u0 & 0xFFFFFFFFu;
    u64 q1 = u1 / vn1, rhat = u1 - q1 * vn1;
    while (q1 >= b || q1 * vn0 > b * rhat + un1) {
        --q1;
        rhat += vn1;
        if (rhat >= b) break;
    }
    const u64 un21 = u1 * b + un1 - q1 * v;
    u64 q0 = un21 / vn1;
    rhat = un21 - q0 * vn1;
    while (q0 >= b || q0 * vn0 > b * rhat + un0) {
        --q0;
        rhat += vn1;
        if (rhat >= b) break;
    }
    r = un21 * b + un0 - q0 * v;
    return q1 * b + q0;
}

// -1, 0 or 1 as |a| is below, equal to or above |b|; neither is a NaN.
int compareMagnitude(SoftExt a, SoftExt b) {
    const auto rank = [](SoftExt x) { return isZero(x) ? 0 : isInf(x) ? 2 : 1; };
    if (rank(a) != rank(b)) return rank(a) < rank(b) ? -1 : 1;
    if (rank(a) != 1) return 0;
    const Unpacked x = unpack(a), y = unpack(b);
    if (x.exp != y.exp) return x.exp < y.exp ? -1 : 1;
    return x.sig == y.sig ? 0 : x.sig < y.sig ? -1 : 1;
}

// a + b with b's sign taken as bNegative (subtraction flips it).
SoftExt add(SoftExt a, SoftExt b, bool bNegative) {
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    if (isInf(a)) return isInf(b) && a.negative() != bNegative ? indefinite() : a;
    if (isInf(b)) return infinity(bNegative);
    if (isZero(b)) return isZero(a) ? zero(a.negative() && bNegative) : a;
    if (isZero(a)) return SoftExt::fromFields(bNegative, b.biasedExponent(), b.significand());

    Unpacked x = unpack(a), y = unpack(b);
    y.negative = bNegative;
    if (x.exp < y.exp || (x.exp == y.exp && x.sig < y.sig)) std::swap(x, y);  // |x| >= |y|
    u64 hi = x.sig, lo = 0;
    u64 yhi = y.sig, ylo = 0;
    bool sticky = false;
    shiftRightJam(yhi, ylo, x.exp - y.exp, sticky);
    int exp = x.exp;
    if (x.negative == y.negative) {
        lo += ylo;
        const u64 addend = yhi + (lo < ylo ? 1 : 0);  // no wrap: yhi < 2^63 whenever ylo != 0
        const u64 before = hi;
        hi += addend;
        if (hi < before) {  // carried out of 128 bits
            sticky |= (lo & 1) != 0;
            lo = (lo >> 1) | (hi << 63);
            hi = (hi >> 1) | kIntegerBit;
            ++exp;
        }
    } else {
        // x - y - (a part of one unit below lo when sticky): the difference
        // then lies between the result and the result plus one unit.
        const u64 borrowIn = sticky ? 1 : 0;
        const u64 newLo = lo - ylo - borrowIn;
        const u64 borrow = (lo < ylo || (lo - ylo) < borrowIn) ? 1 : 0;
        lo = newLo;
        hi = hi - yhi - borrow;
        if (hi == 0 && lo == 0 && !sticky) return zero(false);  // exact cancellation is +0
        const int shift = hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(lo);
        if (shift >= 64) {
            hi = lo << (shift - 64);
            lo = 0;
        } else if (shift > 0) {
            hi = (hi << shift) | (lo >> (64 - shift));
            lo <<= shift;
        }
        exp -= shift;
    }
    return roundPack(x.negative, exp, hi, lo, sticky);
}

}  // namespace

SoftExt operator+(SoftExt a, SoftExt b) {
    return add(a, b, b.negative());
}
SoftExt operator-(SoftExt a, SoftExt b) {
    return add(a, b, !b.negative());
}

SoftExt operator*(SoftExt a, SoftExt b) {
    const bool negative = a.negative() != b.negative();
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    if (isInf(a) || isInf(b)) return isZero(a) || isZero(b) ? indefinite() : infinity(negative);
    if (isZero(a) || isZero(b)) return zero(negative);
    const Unpacked x = unpack(a), y = unpack(b);
    u64 hi, lo;
    multiply(x.sig, y.sig, hi, lo);
    int exp = x.exp + y.exp + 64;
    if ((hi & kIntegerBit) == 0) {
        hi = (hi << 1) | (lo >> 63);
        lo <<= 1;
        --exp;
    }
    return roundPack(negative, exp, hi, lo, false);
}

SoftExt operator/(SoftExt a, SoftExt b) {
    const bool negative = a.negative() != b.negative();
    if (isNaN(a) || isNaN(b)) return propagateNaN(a, b);
    if (isInf(a)) return isInf(b) ? indefinite() : infinity(negative);
    if (isInf(b)) return zero(negative);
    if (isZero(b)) return isZero(a) ? indefinite() : infinity(negative);
    if (isZero(a)) return zero(negative);
    const Unpacked x = unpack(a), y = unpack(b);
    // Quotient of x.sig * 2^63 or * 2^64, whichever lies in [2^63, 2^64),
    // then 64 more bits from the remainder; what is left is the sticky bit.
    u64 r;
    const bool shifted = x.sig < y.sig;
    const u64 q = shifted ? divide(x.sig, 0, y.sig, r) : divide(x.sig >> 1, x.sig << 63, y.sig, r);
    u64 r2;
    const u64 q2 = divide(r, 0, y.sig, r2);
    return roundPack(negative, x.exp - y.exp - (shifted ? 64 : 63), q, q2, r2 != 0);
}

bool operator==(SoftExt a, SoftExt b) {
    if (isNaN(a) || isNaN(b)) return false;
    if (isZero(a) && isZero(b)) return true;
    return a.negative() == b.negative() && compareMagnitude(a, b) == 0;
}

bool operator<(SoftExt a, SoftExt b) {
    if (isNaN(a) || isNaN(b)) return false;
    const bool aNegative = a.negative() && !isZero(a), bNegative = b.negative() && !isZero(b);
    if (aNegative != bNegative) return aNegative;
    const int c = compareMagnitude(a, b);
    return aNegative ? c > 0 : c < 0;
}

double toDouble(SoftExt x) {
    const u64 sign = x.negative() ? u64{1} << 63 : 0;
    if (isNaN(x))
        return bitCast<double>(sign | (u64{0x7FF} << 52) | (u64{1} << 51) |
                               ((x.significand() >> 11) & ((u64{1} << 52) - 1)));
    if (isInf(x)) return bitCast<double>(sign | (u64{0x7FF} << 52));
    if (isZero(x)) return bitCast<double>(sign);
    const Unpacked u = unpack(x);
    // The double exponent of the leading bit, biased; below 1 the value
    // becomes subnormal and keeps fewer bits.
    const int biased = u.exp + 63 + 1023;
    if (biased >= 0x7FF) return bitCast<double>(sign | (u64{0x7FF} << 52));
    const int drop = biased >= 1 ? 11 : 11 + (1 - biased);  // low bits rounded away
    u64 kept;
    bool roundUp;
    if (drop >= 65) {
        kept = 0;
        roundUp = false;
    } else if (drop == 64) {
        kept = 0;
        roundUp = u.sig > kIntegerBit;  // above half of the smallest subnormal
    } else {
        kept = u.sig >> drop;
        const u64 rest = u.sig & ((u64{1} << drop) - 1), half = u64{1} << (drop - 1);
        roundUp = rest > half || (rest == half && (kept & 1) != 0);
    }
    kept += roundUp ? 1 : 0;
    // Normal: the integer bit lands in the exponent field and adds the one
    // that biased - 1 lacks; a carry to 2^53 moves on to the next exponent
    // (up to the infinity pattern). Subnormal: a carry to 2^52 makes the
    // smallest normal the same way.
    const u64 bits = biased >= 1 ? (static_cast<u64>(biased - 1) << 52) + kept : kept;
    if (bits >= u64{0x7FF} << 52) return bitCast<double>(sign | (u64{0x7FF} << 52));
    return bitCast<double>(sign | bits);
}

SoftExt nearbyInt(SoftExt x) {
    if (isNaN(x)) return quieted(x);
    if (isInf(x) || isZero(x)) return x;
    const Unpacked u = unpack(x);
    if (u.exp >= 0) return x;
    if (u.exp < -64) return zero(u.negative);
    const int drop = -u.exp;  // 1..64 fraction bits
    u64 whole = drop == 64 ? 0 : u.sig >> drop;
    const u64 rest = drop == 64 ? u.sig : u.sig & ((u64{1} << drop) - 1);
    const u64 half = u64{1} << (drop - 1);
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    if (whole == 0) return zero(u.negative);
    const int shift = std::countl_zero(whole);
    return SoftExt::fromFields(u.negative, kBias + 63 - shift, whole << shift);
}

std::int64_t toInt64(SoftExt x) {
    if (isZero(x)) return 0;
    const Unpacked u = unpack(x);
    const u64 magnitude = u.exp <= -64 ? 0 : u.exp < 0 ? u.sig >> -u.exp : u.sig;
    return static_cast<std::int64_t>(u.negative ? 0 - magnitude : magnitude);
}

namespace {

// The powers of ten, each the nearest extended value
// (tools/gen-extended-constants.py prints them).
constexpr SoftExt kSmall[32] = {
    SoftExt::fromFields(false, 0x3FFF, 0x8000000000000000u),  // 1e0
    SoftExt::fromFields(false, 0x4002, 0xA000000000000000u),  // 1e1
    SoftExt::fromFields(false, 0x4005, 0xC800000000000000u),  // 1e2
    SoftExt::fromFields(false, 0x4008, 0xFA00000000000000u),  // 1e3
    SoftExt::fromFields(false, 0x400C, 0x9C40000000000000u),  // 1e4
    SoftExt::fromFields(false, 0x400F, 0xC350000000000000u),  // 1e5
    SoftExt::fromFields(false, 0x4012, 0xF424000000000000u),  // 1e6
    SoftExt::fromFields(false, 0x4016, 0x9896800000000000u),  // 1e7
    SoftExt::fromFields(false, 0x4019, 0xBEBC200000000000u),  // 1e8
    SoftExt::fromFields(false, 0x401C, 0xEE6B280000000000u),  // 1e9
    SoftExt::fromFields(false, 0x4020, 0x9502F90000000000u),  // 1e10
    SoftExt::fromFields(false, 0x4023, 0xBA43B74000000000u),  // 1e11
    SoftExt::fromFields(false, 0x4026, 0xE8D4A51000000000u),  // 1e12
    SoftExt::fromFields(false, 0x402A, 0x9184E72A00000000u),  // 1e13
    SoftExt::fromFields(false, 0x402D, 0xB5E620F480000000u),  // 1e14
    SoftExt::fromFields(false, 0x4030, 0xE35FA931A0000000u),  // 1e15
    SoftExt::fromFields(false, 0x4034, 0x8E1BC9BF04000000u),  // 1e16
    SoftExt::fromFields(false, 0x4037, 0xB1A2BC2EC5000000u),  // 1e17
    SoftExt::fromFields(false, 0x403A, 0xDE0B6B3A76400000u),  // 1e18
    SoftExt::fromFields(false, 0x403E, 0x8AC7230489E80000u),  // 1e19
    SoftExt::fromFields(false, 0x4041, 0xAD78EBC5AC620000u),  // 1e20
    SoftExt::fromFields(false, 0x4044, 0xD8D726B7177A8000u),  // 1e21
    SoftExt::fromFields(false, 0x4048, 0x878678326EAC9000u),  // 1e22
    SoftExt::fromFields(false, 0x404B, 0xA968163F0A57B400u),  // 1e23
    SoftExt::fromFields(false, 0x404E, 0xD3C21BCECCEDA100u),  // 1e24
    SoftExt::fromFields(false, 0x4052, 0x84595161401484A0u),  // 1e25
    SoftExt::fromFields(false, 0x4055, 0xA56FA5B99019A5C8u),  // 1e26
    SoftExt::fromFields(false, 0x4058, 0xCECB8F27F4200F3Au),  // 1e27
    SoftExt::fromFields(false, 0x405C, 0x813F3978F8940984u),  // 1e28
    SoftExt::fromFields(false, 0x405F, 0xA18F07D736B90BE5u),  // 1e29
    SoftExt::fromFields(false, 0x4062, 0xC9F2C9CD04674EDFu),  // 1e30
    SoftExt::fromFields(false, 0x4065, 0xFC6F7C4045812296u),  // 1e31
};
constexpr SoftExt kMedium[16] = {
    SoftExt::fromFields(false, 0x3FFF, 0x8000000000000000u),  // 1e0
    SoftExt::fromFields(false, 0x4069, 0x9DC5ADA82B70B59Eu),  // 1e32
    SoftExt::fromFields(false, 0x40D3, 0xC2781F49FFCFA6D5u),  // 1e64
    SoftExt::fromFields(false, 0x413D, 0xEFB3AB16C59B14A3u),  // 1e96
    SoftExt::fromFields(false, 0x41A8, 0x93BA47C980E98CE0u),  // 1e128
    SoftExt::fromFields(false, 0x4212, 0xB616A12B7FE617AAu),  // 1e160
    SoftExt::fromFields(false, 0x427C, 0xE070F78D3927556Bu),  // 1e192
    SoftExt::fromFields(false, 0x42E7, 0x8A5296FFE33CC930u),  // 1e224
    SoftExt::fromFields(false, 0x4351, 0xAA7EEBFB9DF9DE8Eu),  // 1e256
    SoftExt::fromFields(false, 0x43BB, 0xD226FC195C6A2F8Cu),  // 1e288
    SoftExt::fromFields(false, 0x4426, 0x81842F29F2CCE376u),  // 1e320
    SoftExt::fromFields(false, 0x4490, 0x9FA42700DB900AD2u),  // 1e352
    SoftExt::fromFields(false, 0x44FA, 0xC4C5E310AEF8AA17u),  // 1e384
    SoftExt::fromFields(false, 0x4564, 0xF28A9C07E9B09C59u),  // 1e416
    SoftExt::fromFields(false, 0x45CF, 0x957A4AE1EBF7F3D4u),  // 1e448
    SoftExt::fromFields(false, 0x4639, 0xB83ED8DC0795A262u),  // 1e480
};
constexpr SoftExt kLarge[10] = {
    SoftExt::fromFields(false, 0x3FFF, 0x8000000000000000u),  // 1e0
    SoftExt::fromFields(false, 0x46A3, 0xE319A0AEA60E91C7u),  // 1e512
    SoftExt::fromFields(false, 0x4D48, 0xC976758681750C17u),  // 1e1024
    SoftExt::fromFields(false, 0x53ED, 0xB2B8353B3993A7E4u),  // 1e1536
    SoftExt::fromFields(false, 0x5A92, 0x9E8B3B5DC53D5DE5u),  // 1e2048
    SoftExt::fromFields(false, 0x6137, 0x8CA554C020A1F0A6u),  // 1e2560
    SoftExt::fromFields(false, 0x67DB, 0xF9895D25D88B5A8Bu),  // 1e3072
    SoftExt::fromFields(false, 0x6E80, 0xDD5DC8A2BF27F3F8u),  // 1e3584
    SoftExt::fromFields(false, 0x7525, 0xC46052028A20979Bu),  // 1e4096
    SoftExt::fromFields(false, 0x7BCA, 0xAE3511626ED559F0u),  // 1e4608
};

const TenPowers<SoftExt> kTenPowers{kSmall, kMedium, kLarge, SoftExt(),
                                    SoftExt::fromFields(false, SoftExt::kMaxExponent, kIntegerBit)};
}  // namespace

SoftExt scaleByPowerOfTen(SoftExt x, int e) {
    return scaleByTenPowers(x, e, kTenPowers);
}

}  // namespace zel
