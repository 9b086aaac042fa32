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

#include <cstdint>
#include <limits>

namespace zel {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "zelcalc computes in the x87 80-bit extended format; this target's "
              "long double is a different format and would change the digits");

class Ext {
  public:
    using Raw = long double;

    constexpr Ext() = default;
    constexpr Ext(double d) : v_(d) {}  // widening is exact
    constexpr Ext(int i) : v_(i) {}
    constexpr Ext(std::int64_t i) : v_(static_cast<Raw>(i)) {}  // exact: 64-bit significand
    static constexpr Ext fromRaw(Raw r) {
        Ext e;
        e.v_ = r;
        return e;
    }
    constexpr Raw raw() const { return v_; }

    friend Ext operator+(Ext a, Ext b);
    friend Ext operator-(Ext a, Ext b);
    friend Ext operator*(Ext a, Ext b);
    friend Ext operator/(Ext a, Ext b);
    Ext operator-() const { return fromRaw(-v_); }

    friend bool operator==(Ext a, Ext b) { return a.v_ == b.v_; }
    friend bool operator<(Ext a, Ext b) { return a.v_ < b.v_; }

  private:
    Raw v_ = 0;
};

// The decimal constants of the formulas, each the extended value nearest to
// the decimal (not the nearest double widened).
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
