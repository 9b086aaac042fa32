#pragma once
// A second, independent model of the calculator's numbers, in exact rational
// arithmetic (GMP). It shares nothing with numrules/ or calc/: every value is
// held as the exact rational it stands for, and each rounding of the x87
// extended format (64-bit significand) and of double precision (53 bits) is
// done here by its definition, round to nearest, ties to even.
//
//   ref::convert(u"0,1", u',')           -> 1 / 10 rounded to 64 bits
//   ref::store(ref::convert(u"0,1", u','))  -> the double nearest to that
//   ref::roundPlaces(2.675 as a double, 2)  -> 2.67
//   ref::display(0.000015 as a double, u',')  -> "1,5E-5"
//
// Failures are thrown as ref::Failure, carrying the same kinds and messages
// the program reports.

#include <gmpxx.h>

#include <string>
#include <string_view>

namespace ref {

enum class Fault { Conversion, DivisionByZero, InvalidOperation, Overflow };

struct Failure {
    Fault fault;
    std::u16string message;
};

[[noreturn]] void fail(Fault fault, std::u16string_view convertedText = {});

// A binary floating-point format: `precision` significand bits, normal
// numbers from 2^minExponent up to below 2^(maxExponent + 1), subnormals
// below.
struct Format {
    int precision;
    long minExponent;
    long maxExponent;
};
inline constexpr Format kExtended{64, -16382, 16383};
inline constexpr Format kDouble{53, -1022, 1023};

// The nearest value of the format to q, ties to even. False (out untouched)
// when that value is beyond the format's range, i.e. infinity.
bool roundTo(const Format& format, const mpq_class& q, mpq_class& out);

// The nearest integer to q, ties to even.
mpz_class nearestInteger(const mpq_class& q);

// A value of the extended format. Each operation rounds its exact result to
// the extended format; a division of a non-zero number by zero, 0 / 0 and a
// result beyond the range fail as the program's arithmetic does.
class X {
  public:
    X() = default;
    X(long i) : v_(i) {}  // whole numbers of the formulas are exact
    // The extended value nearest to q (a decimal constant, for instance).
    static X nearest(const mpq_class& q);
    // A value already in the format (a stored double, a rounded integer).
    static X exact(const mpq_class& q) {
        X x;
        x.v_ = q;
        return x;
    }
    const mpq_class& value() const { return v_; }

    friend X operator+(const X& a, const X& b);
    friend X operator-(const X& a, const X& b);
    friend X operator*(const X& a, const X& b);
    friend X operator/(const X& a, const X& b);

  private:
    mpq_class v_;
};

// Store into a double state variable; beyond the double range -> overflow.
mpq_class store(const X& x);

// Number conversion of a field's text, the extended result (not yet stored).
X convert(std::u16string_view text, char16_t sep);
inline mpq_class convertAndStore(std::u16string_view text, char16_t sep) {
    return store(convert(text, sep));
}

// Decimal rounding of a stored double to k places, through a signed 64-bit
// integer, the result stored again.
mpq_class roundPlaces(const mpq_class& storedDouble, int k);

// Number display of a stored double, 15 significant digits.
std::u16string display(const mpq_class& storedDouble, char16_t sep);

// Helpers for building inputs and constants.
mpq_class decimal(std::string_view digits);  // "265.8" -> 2658/10
mpq_class powerOfTen(long n);                // exact 10^n, n may be negative

}  // namespace ref
