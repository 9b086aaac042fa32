#pragma once
// The x87 80-bit extended format computed in software, for targets whose
// `long double` is something else (128-bit on ARM64, plain double with MSVC).
// Every result equals, bit for bit, what the x87 unit gives with 64-bit
// precision and rounding to nearest, ties to even:
//
//   - a sign, a 15-bit biased exponent (bias 16383) and a 64-bit significand
//     whose top bit is the explicit integer bit;
//   - + - * / each rounded once from the exact result; results below the
//     normal range are denormals rounded at their own precision (gradual
//     underflow), results beyond it are infinities;
//   - 0/0, inf-inf, 0*inf, inf/inf give the x87 "indefinite" NaN (sign set,
//     significand C000000000000000); a NaN operand is passed on, quieted;
//   - conversion to double rounds the 80-bit value once, to nearest, with
//     double subnormals (as FST to a 64-bit memory operand does).
//
// No operation here raises an error: like the hardware with all exceptions
// masked, it returns infinities and NaNs, which Ext's checked operators turn
// into the program's errors.
//
//   SoftExt::fromInt64(1) / SoftExt::fromInt64(3)   // 0x3FFD AAAAAAAAAAAAAAAB

#include <bit>
#include <cstdint>
#include <limits>

// The host's own long double is the same format on x86 with GCC or Clang;
// there a long double converts to and from SoftExt by its bits.
#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64 && __LDBL_MAX_EXP__ == 16384
#define ZEL_HOST_LONG_DOUBLE_IS_X87 1
#else
#define ZEL_HOST_LONG_DOUBLE_IS_X87 0
#endif

namespace zel {

// std::bit_cast, or the compiler's own where the library lacks it (libc++ 13,
// the web build's): the same constexpr copy of the object representation.
template <class To, class From>
constexpr To bitCast(const From& from) noexcept {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

class SoftExt {
  public:
    static constexpr unsigned kBias = 16383;
    static constexpr unsigned kMaxExponent = 0x7FFF;  // infinities and NaNs
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    constexpr SoftExt() = default;

    // biasedExponent is masked to 15 bits; the significand is taken as is.
    static constexpr SoftExt fromFields(bool negative, unsigned biasedExponent,
                                        std::uint64_t significand) {
        SoftExt x;
        x.sig_ = significand;
        x.se_ = static_cast<std::uint16_t>((negative ? 0x8000u : 0u) | (biasedExponent & 0x7FFFu));
        return x;
    }

    // Exact: every double and every 64-bit integer has an extended value.
    static constexpr SoftExt fromDouble(double d);
    static constexpr SoftExt fromInt64(std::int64_t i);

#if ZEL_HOST_LONG_DOUBLE_IS_X87
    // Same format: 1e4900L or 0.1L keep their bits.
    constexpr SoftExt(long double x) {
        const auto b = bitCast<HostBits>(x);
        sig_ = b.sig;
        se_ = b.se;
    }
    long double toLongDouble() const {
        HostBits b{};
        b.sig = sig_;
        b.se = se_;
        return bitCast<long double>(b);
    }
#endif

    constexpr bool negative() const {
        return (se_ & 0x8000u) != 0;
    }
    constexpr unsigned biasedExponent() const {
        return se_ & 0x7FFFu;
    }
    constexpr std::uint64_t significand() const {
        return sig_;
    }

    constexpr SoftExt operator-() const {
        return fromFields(!negative(), biasedExponent(), sig_);
    }
    friend SoftExt operator+(SoftExt a, SoftExt b);
    friend SoftExt operator-(SoftExt a, SoftExt b);
    friend SoftExt operator*(SoftExt a, SoftExt b);
    friend SoftExt operator/(SoftExt a, SoftExt b);

    // IEEE comparisons: +0 == -0, a NaN is unordered (every test false).
    friend bool operator==(SoftExt a, SoftExt b);
    friend bool operator<(SoftExt a, SoftExt b);
    friend bool operator>=(SoftExt a, SoftExt b) {
        return b < a || a == b;
    }

  private:
#if ZEL_HOST_LONG_DOUBLE_IS_X87
    struct HostBits {
        std::uint64_t sig;
        std::uint16_t se;
        unsigned char padding[sizeof(long double) - 10];
    };
#endif
    std::uint64_t sig_ = 0;
    std::uint16_t se_ = 0;
};

constexpr SoftExt SoftExt::fromDouble(double d) {
    const auto bits = bitCast<std::uint64_t>(d);
    const bool neg = (bits >> 63) != 0;
    const unsigned e = static_cast<unsigned>(bits >> 52) & 0x7FFu;
    const std::uint64_t frac = bits & ((std::uint64_t{1} << 52) - 1);
    if (e == 0x7FF) {
        // Infinity, or a NaN: its payload moves up and it is quieted, as FLD does.
        const std::uint64_t payload = frac == 0 ? 0 : (frac << 11) | (std::uint64_t{1} << 62);
        return fromFields(neg, kMaxExponent, kIntegerBit | payload);
    }
    if (e == 0) {
        if (frac == 0) return fromFields(neg, 0, 0);
        // A subnormal double is a normal extended value.
        const int shift = std::countl_zero(frac);
        return fromFields(neg, kBias - 1023 - shift + 12, frac << shift);
    }
    return fromFields(neg, e - 1023 + kBias, kIntegerBit | (frac << 11));
}

constexpr SoftExt SoftExt::fromInt64(std::int64_t i) {
    if (i == 0) return SoftExt();
    const bool neg = i < 0;
    const std::uint64_t mag =
        neg ? 0 - static_cast<std::uint64_t>(i) : static_cast<std::uint64_t>(i);
    const int shift = std::countl_zero(mag);
    return fromFields(neg, kBias + 63 - shift, mag << shift);
}

constexpr bool isNaN(SoftExt x) {
    return x.biasedExponent() == SoftExt::kMaxExponent && (x.significand() << 1) != 0;
}
constexpr bool isInf(SoftExt x) {
    return x.biasedExponent() == SoftExt::kMaxExponent && (x.significand() << 1) == 0;
}
constexpr bool isZero(SoftExt x) {
    return x.biasedExponent() == 0 && x.significand() == 0;
}

// Nearest double, ties to even; beyond the double range -> infinity.
double toDouble(SoftExt x);
// Nearest integral value, ties to even (FRNDINT in the nearest mode).
SoftExt nearbyInt(SoftExt x);
// An integral value in [-2^63, 2^63) as an integer.
std::int64_t toInt64(SoftExt x);

// x * 10^e as Ext's scaleByPowerOfTen does it, with the software type.
SoftExt scaleByPowerOfTen(SoftExt x, int e);

// The formula constants: the nearest extended value to each decimal
// (tools/gen-extended-constants.py prints them).
namespace soft {
inline constexpr SoftExt k265_8 = SoftExt::fromFields(false, 0x4007, 0x84E6666666666666u);
inline constexpr SoftExt k20_3 = SoftExt::fromFields(false, 0x4003, 0xA266666666666666u);
inline constexpr SoftExt k0_8 = SoftExt::fromFields(false, 0x3FFE, 0xCCCCCCCCCCCCCCCDu);
inline constexpr SoftExt k0_11 = SoftExt::fromFields(false, 0x3FFB, 0xE147AE147AE147AEu);
inline constexpr SoftExt k0_09 = SoftExt::fromFields(false, 0x3FFB, 0xB851EB851EB851ECu);
inline constexpr SoftExt k0_29 = SoftExt::fromFields(false, 0x3FFD, 0x947AE147AE147AE1u);
inline constexpr SoftExt k0_03 = SoftExt::fromFields(false, 0x3FF9, 0xF5C28F5C28F5C28Fu);
inline constexpr SoftExt k0_02 = SoftExt::fromFields(false, 0x3FF9, 0xA3D70A3D70A3D70Au);
inline constexpr SoftExt k1_5 = SoftExt::fromFields(false, 0x3FFF, 0xC000000000000000u);
inline constexpr SoftExt k3_5 = SoftExt::fromFields(false, 0x4000, 0xE000000000000000u);
}  // namespace soft

}  // namespace zel
