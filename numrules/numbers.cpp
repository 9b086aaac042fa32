/*
 * Turns field texts into extended values and doubles into decimal digits and display texts.
 * convert reads every digit into one Ext mantissa and then scales it once by the net power of ten.
 * significantDigits writes |v| exactly as a Natural times a power of ten, takes all its decimal
 * digits from decimalDigits and rounds them to 18. display rounds those 18 again to 15 and lays
 * them out in fixed or exponent form. roundDecimal passes through a 64-bit integer, and failures
 * leave through the throw helpers of errors.h.
 */
#include "numrules/numbers.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "numrules/errors.h"

namespace zel {
namespace {

// A natural number as 32-bit limbs, least significant first; just what the
// exact digits of a double need: products by small factors, powers of two,
// and division by 10^9.
class Natural {
  public:
    // A zero value leaves no limbs, which is what isZero tests.
    explicit Natural(std::uint64_t v) {
        for (; v != 0; v >>= 32) limbs_.push_back(static_cast<std::uint32_t>(v));
    }
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            // This cannot overflow, since (2^32-1)^2 plus a carry below 2^32 stays below 2^64.
            carry += std::uint64_t{limb} * factor;
            limb = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    void shiftLeft(int bits) {
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
        if (bits % 32 != 0) multiply(std::uint32_t{1} << (bits % 32));
    }
    // Divides by 10^9 and returns the remainder.
    std::uint32_t divideByBillion() {
        std::uint64_t rest = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            // rest is below 10^9 < 2^30, so shifting it left by 32 still fits in 64 bits.
            rest = (rest << 32) | limbs_[i];
            limbs_[i] = static_cast<std::uint32_t>(rest / 1000000000u);
            rest %= 1000000000u;
        }
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
        return static_cast<std::uint32_t>(rest);
    }
    bool isZero() const { return limbs_.empty(); }

  private:
    std::vector<std::uint32_t> limbs_;
};

// Every decimal digit of a natural number, most significant first.
std::string decimalDigits(Natural n) {
    std::string out;
    while (!n.isZero()) {
        std::uint32_t chunk = n.divideByBillion();
        // Each chunk yields exactly nine digits, least significant first, so inner chunks keep
        // their leading zeros; the top chunk's surplus zeros end up at the back and are trimmed
        // below.
        for (int k = 0; k < 9; ++k, chunk /= 10) out += static_cast<char>('0' + chunk % 10);
    }
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    return {out.rbegin(), out.rend()};
}

}  // namespace

SignificantDigits significantDigits(double v) {
    // |v| = m * 2^e with a whole m below 2^53.
    int e = 0;
    const double fraction = std::frexp(std::fabs(v), &e);  // exact: [0.5, 1) * 2^e
    // frexp puts the fraction in [0.5, 1), so scaling it by 2^53 gives a whole m below 2^53 with
    // nothing lost.
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    e -= 53;
    // |v| = n * 10^scale exactly: m * 2^e, or m * 5^-e * 10^e below one.
    Natural n(m);
    int scale = 0;
    if (e >= 0) {
        n.shiftLeft(e);
    } else {
        // Because 2^-k = 5^k * 10^-k, the value stays exact. For e = -49 this is three
        // multiplications by 5^13 followed by ten multiplications by 5.
        constexpr std::uint32_t k5to13 = 1220703125;  // the largest power of 5 in 32 bits
        int fives = -e;
        for (; fives >= 13; fives -= 13) n.multiply(k5to13);
        for (; fives > 0; --fives) n.multiply(5);
        scale = e;
    }
    const std::string all = decimalDigits(n);

    SignificantDigits out{};
    // The value is 0.d1d2... * 10^exp10. For example, n = 123 with scale -1 gives 3 - 1 = 2, that
    // is 0.123 * 10^2.
    out.exp10 = static_cast<int>(all.size()) + scale;
    for (std::size_t k = 0; k < 18; ++k) out.digits[k] = k < all.size() ? all[k] : '0';
    if (all.size() > 18) {
        // Nearest, ties to even: the digits after the 18th against one half.
        const bool aboveHalf = all[18] > '5' || (all[18] == '5' && all.find_first_not_of('0', 19) !=
                                                                       std::string::npos);
        const bool half = all[18] == '5' && !aboveHalf;
        if (aboveHalf || (half && (out.digits[17] - '0') % 2 == 1)) {
            int k = 17;
            while (k >= 0 && out.digits[k] == '9') out.digits[k--] = '0';
            if (k < 0) {
                out.digits[0] = '1';
                ++out.exp10;
            } else {
                ++out.digits[k];
            }
        }
    }
    return out;
}

Ext convert(std::u16string_view text, char16_t sep) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto isDigit = [&](std::size_t k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };

    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    Ext mantissa = 0;
    bool readSomething = false;
    int fractionDigits = 0;
    while (isDigit(i)) {
        // Fraction digits go into the same mantissa and are counted so the exponent can undo them.
        // For ",5", mantissa 5 with fractionDigits 1 gives 5 * 10^-1.
        mantissa = mantissa.timesTenPlus(text[i] - u'0');
        readSomething = true;
        ++i;
    }
    if (i < n && text[i] == sep) {
        // A separator counts as read even without digits, so a lone "," converts to 0.
        readSomething = true;
        ++i;
        while (isDigit(i)) {
            mantissa = mantissa.timesTenPlus(text[i] - u'0');
            ++fractionDigits;
            ++i;
        }
    }
    if (!readSomething) throwConversionError(text);

    int exponent = 0;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            expNegative = text[i] == u'-';
            ++i;
        }
        // The cap keeps exponent from overflowing. In "1e5000" the loop stops at 500, and the
        // leftover '0' is rejected at the i != n test.
        while (isDigit(i) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - u'0');
            ++i;
        }
        if (expNegative) exponent = -exponent;
    }
    while (i < n && text[i] == u' ') ++i;
    if (i != n) throwConversionError(text);

    const Ext value = scaleByPowerOfTen(mantissa, exponent - fractionDigits);
    // Either scaleByPowerOfTen or timesTenPlus may have reached infinity silently, so the result
    // is checked here.
    if (!value.isFinite()) throwConversionError(text);
    return negative ? -value : value;
}

double roundDecimal(double x, int places) {
    // places indexes this table, so it must lie in 0..4.
    static constexpr int kScale[] = {1, 10, 100, 1000, 10000};
    const Ext scale(kScale[places]);
    // For 0.125 * 100 = 12.5 exactly, ties to even gives 12, and 12 / 100 is stored as 0.12.
    const std::int64_t units = roundToInt64(Ext(x) * scale);
    return store(Ext(units) / scale);
}

std::u16string display(double v, char16_t sep) {
    // -0.0 compares equal to 0, so it also shows as "0".
    if (v == 0 || std::isnan(v) || std::isinf(v)) {
        if (v == 0) return u"0";
        if (std::isnan(v)) return u"NAN";
        return v > 0 ? u"INF" : u"-INF";
    }
    // The first 18 significant digits, correctly rounded (ties to even).
    const SignificantDigits first = significantDigits(v);
    std::string digits(first.digits, 18);
    int exp10 = first.exp10;  // value = 0.d1d2... * 10^exp10

    // Then 15 digits, half up on the 16th.
    digits.resize(15 + 1);
    // This rounds half up on digit 16 of the already rounded 18 digits.
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int k = 14;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k < 0) {
            // Fifteen nines become "1" followed by zeros, and the length is kept at 15.
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exp10;
        } else {
            ++digits[k];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::u16string out;
    if (v < 0) out += u'-';
    const int m = static_cast<int>(digits.size());
    // 1e15 has exp10 16 and shows as "1E15". 0.0001 has exp10 -3 and stays "0,0001".
    if (exp10 > 15 || exp10 < -3) {
        out += static_cast<char16_t>(digits[0]);
        if (m > 1) {
            out += sep;
            for (int k = 1; k < m; ++k) out += static_cast<char16_t>(digits[k]);
        }
        out += u'E';
        // The exponent is exp10 - 1 because this form shows d1,d2... instead of 0,d1d2....
        const int e = exp10 - 1;
        if (e < 0) out += u'-';
        const std::string exponent =
            decimalDigits(Natural(static_cast<std::uint64_t>(std::abs(e))));
        for (char c : exponent) out += static_cast<char16_t>(c);
    } else if (exp10 <= 0) {
        out += u'0';
        out += sep;
        // For 0.05, exp10 is -1, so one zero follows the separator before the digits: "0,05".
        out.append(static_cast<std::size_t>(-exp10), u'0');
        for (char c : digits) out += static_cast<char16_t>(c);
    } else {
        // Missing places are filled with zeros: 1e14 has digits "1" and exp10 15, giving 1
        // followed by 14 zeros.
        for (int k = 0; k < exp10; ++k) out += static_cast<char16_t>(k < m ? digits[k] : '0');
        if (m > exp10) {
            out += sep;
            for (int k = exp10; k < m; ++k) out += static_cast<char16_t>(digits[k]);
        }
    }
    return out;
}

}  // namespace zel
