#pragma once
// Field texts and numbers: the tests on texts, number conversion, decimal
// rounding and number display. The decimal separator is always passed in;
// nothing here reads the locale.

#include <string>
#include <string_view>

#include "numrules/extended.h"

namespace zel {

// A calculator's result field when it has nothing to show.
inline constexpr std::u16string_view kNoData = u"нет данных";
// A plan cell whose row lacks an input.
inline constexpr std::u16string_view kNo = u"нет";

// A text of length 0 is empty; one made of blanks is not.
inline bool isEmpty(std::u16string_view text) {
    return text.empty();
}
// Only the whole text "0" counts: "00", "0,0" and " 0" are not zero text.
inline bool isZeroText(std::u16string_view text) {
    return text == u"0";
}

// Number conversion of a field's text with decimal separator `sep`.
//   convert(u" 12 ", u',') -> 12      convert(u",5", u',') -> 0.5
//   convert(u"3e", u',')   -> 3       convert(u"1.5", u',') -> conversion error
// Only blanks (code 32) are skipped; exponent digits are read while the
// magnitude is below 500. Raises the conversion error quoting the whole text.
Ext convert(std::u16string_view text, char16_t sep);

// Conversion immediately stored to a double state variable (may raise the
// overflow error: convertToDouble(u"1e400", u',') fails, u"1e-400" gives 0).
inline double convertToDouble(std::u16string_view text, char16_t sep) {
    return store(convert(text, sep));
}

// Decimal rounding to `places` (2, 3 or 4) through a signed 64-bit integer,
// ties to even: roundDecimal(0.125, 2) -> 0.12, roundDecimal(2.675, 2) -> 2.67
// (2.675 is held just below itself). Out of the integer range -> the
// invalid-operation error.
double roundDecimal(double x, int places);

// The first 18 significant digits of |v| (finite, not zero), correctly
// rounded, ties to even, computed exactly from the double's bits, with no
// locale and no C library formatting involved: |v| ~ 0.d1d2...d18 * 10^exp10.
//   significantDigits(12.3) -> {"123000000000000007", 2}  (12.300000000000000710...)
//   significantDigits(0.1)  -> {"100000000000000006", 0}  (0.1000000000000000055511...)
struct SignificantDigits {
    char digits[18];
    int exp10;
};
SignificantDigits significantDigits(double v);

// General format with 15 significant digits:
//   display(12.3, u',') -> "12,3"   display(1e15, u',') -> "1E15"
//   display(0.000015, u',') -> "1,5E-5"   display(-0.0, u',') -> "0"
std::u16string display(double v, char16_t sep);

}  // namespace zel
