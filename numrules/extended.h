#pragma once
// What "extended precision" means in this program, in one place.
//
// Formulas run in the x87 80-bit format: a 64-bit significand and a 15-bit
// exponent, each operation rounded to nearest with ties to even. State
// variables are doubles; a formula widens them exactly, works in Ext, and its
// result is stored back to double (store()).
//
// Every operation goes through Ext's checked operators, which raise the
// division-by-zero, invalid-operation and overflow errors at the failing
// operation by testing operands and result, never through hardware traps.
//
//   Ext(8.0) / k265_8 * 100.0 / 3   // ndno3 / 265.8 * litr / 3, left to right
//
// Where the compiler's long double is that format (x86 with GCC or Clang) Ext
// holds a long double and the hardware computes. Elsewhere (ARM64's 128-bit
// long double, MSVC's 64-bit one), or when the build sets ZEL_SOFT_EXTENDED=1,
// Ext holds a SoftExt, which gives the same bits in software.

#include <cstdint>
#include <limits>

#include "numrules/softext.h"

#ifndef ZEL_SOFT_EXTENDED
#if ZEL_HOST_LONG_DOUBLE_IS_X87 && defined(__GNUC__)
#define ZEL_SOFT_EXTENDED 0
#else
#define ZEL_SOFT_EXTENDED 1
#endif
#endif

namespace zel {

#if !ZEL_SOFT_EXTENDED
static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the hardware extended type needs the x87 80-bit long double; "
              "build with ZEL_SOFT_EXTENDED=1 on this target");
#endif

class Ext {
  public:
#if ZEL_SOFT_EXTENDED
    using Raw = SoftExt;
#else
    using Raw = long double;
#endif

    constexpr Ext() = default;
    constexpr Ext(double d) : v_(widen(d)) {}  // widening is exact
    constexpr Ext(int i) : v_(widen(std::int64_t{i})) {}
    constexpr Ext(std::int64_t i) : v_(widen(i)) {}  // exact: 64-bit significand
    static constexpr Ext fromRaw(Raw r) {
        Ext e;
        e.v_ = r;
        return e;
    }
    constexpr Raw raw() const {
        return v_;
    }

    friend Ext operator+(Ext a, Ext b);
    friend Ext operator-(Ext a, Ext b);
    friend Ext operator*(Ext a, Ext b);
    friend Ext operator/(Ext a, Ext b);
    Ext operator-() const {
        return fromRaw(-v_);
    }

    friend bool operator==(Ext a, Ext b) {
        return a.v_ == b.v_;
    }
    friend bool operator<(Ext a, Ext b) {
        return a.v_ < b.v_;
    }

    // Number conversion's digit step, this * 10 + digit, two rounded
    // operations and no error: a text of thousands of digits may reach
    // infinity here, and conversion rejects it as a whole afterwards.
    //   Ext(12).timesTenPlus(3) == Ext(123)
    Ext timesTenPlus(int digit) const;
    // Neither infinite nor a NaN.
    bool isFinite() const;

  private:
#if ZEL_SOFT_EXTENDED
    static constexpr Raw widen(double d) {
        return SoftExt::fromDouble(d);
    }
    static constexpr Raw widen(std::int64_t i) {
        return SoftExt::fromInt64(i);
    }
#else
    static constexpr Raw widen(double d) {
        return d;
    }
    static constexpr Raw widen(std::int64_t i) {
        return static_cast<Raw>(i);
    }
#endif

    Raw v_{};
};

// The decimal constants of the formulas, each the extended value nearest to
// the decimal (not the nearest double widened).
#if ZEL_SOFT_EXTENDED
inline constexpr Ext k265_8 = Ext::fromRaw(soft::k265_8);
inline constexpr Ext k20_3 = Ext::fromRaw(soft::k20_3);
inline constexpr Ext k0_8 = Ext::fromRaw(soft::k0_8);
inline constexpr Ext k0_11 = Ext::fromRaw(soft::k0_11);
inline constexpr Ext k0_09 = Ext::fromRaw(soft::k0_09);
inline constexpr Ext k0_29 = Ext::fromRaw(soft::k0_29);
inline constexpr Ext k0_03 = Ext::fromRaw(soft::k0_03);
inline constexpr Ext k0_02 = Ext::fromRaw(soft::k0_02);
inline constexpr Ext k1_5 = Ext::fromRaw(soft::k1_5);
inline constexpr Ext k3_5 = Ext::fromRaw(soft::k3_5);
#else
inline constexpr Ext k265_8 = Ext::fromRaw(265.8L);
inline constexpr Ext k20_3 = Ext::fromRaw(20.3L);
inline constexpr Ext k0_8 = Ext::fromRaw(0.8L);
inline constexpr Ext k0_11 = Ext::fromRaw(0.11L);
inline constexpr Ext k0_09 = Ext::fromRaw(0.09L);
inline constexpr Ext k0_29 = Ext::fromRaw(0.29L);
inline constexpr Ext k0_03 = Ext::fromRaw(0.03L);
inline constexpr Ext k0_02 = Ext::fromRaw(0.02L);
inline constexpr Ext k1_5 = Ext::fromRaw(1.5L);
inline constexpr Ext k3_5 = Ext::fromRaw(3.5L);
#endif

// Store into a double state variable: round to nearest double, ties to even.
// Beyond the double range -> the overflow error; below it -> 0 or subnormal.
double store(Ext x);

// Round to the nearest signed 64-bit integer, ties to even; out of range ->
// the invalid-operation error.
std::int64_t roundToInt64(Ext x);

// Exact power of ten 10^n for 0 <= n <= 27, nearest extended value above that;
// scaleByPowerOfTen applies 10^e to x in up to three extended multiplications
// (e > 0) or divisions (e < 0): the part below 32, then multiples of 32 and of
// 512. Gives +-inf when the result leaves the extended range (no error).
Ext scaleByPowerOfTen(Ext x, int e);

}  // namespace zel
