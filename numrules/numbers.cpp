#include "numrules/numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numrules/errors.h"

namespace zel {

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
        mantissa = mantissa.timesTenPlus(text[i] - u'0');
        readSomething = true;
        ++i;
    }
    if (i < n && text[i] == sep) {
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
        while (isDigit(i) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - u'0');
            ++i;
        }
        if (expNegative) exponent = -exponent;
    }
    while (i < n && text[i] == u' ') ++i;
    if (i != n) throwConversionError(text);

    const Ext value = scaleByPowerOfTen(mantissa, exponent - fractionDigits);
    if (!value.isFinite()) throwConversionError(text);
    return negative ? -value : value;
}

double roundDecimal(double x, int places) {
    static constexpr int kScale[] = {1, 10, 100, 1000, 10000};
    const Ext scale(kScale[places]);
    const std::int64_t units = roundToInt64(Ext(x) * scale);
    return store(Ext(units) / scale);
}

std::u16string display(double v, char16_t sep) {
    if (v == 0 || std::isnan(v) || std::isinf(v)) {
        if (v == 0) return u"0";
        if (std::isnan(v)) return u"NAN";
        return v > 0 ? u"INF" : u"-INF";
    }
    // The first 18 significant digits, correctly rounded (ties to even).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));
    // buf: d.ddddddddddddddddde[+-]XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 17);
    int exp10 = std::atoi(buf + 20) + 1;  // value = 0.d1d2... * 10^exp10

    // Then 15 digits, half up on the 16th.
    digits.resize(15 + 1);
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int k = 14;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k < 0) {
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
    if (exp10 > 15 || exp10 < -3) {
        out += static_cast<char16_t>(digits[0]);
        if (m > 1) {
            out += sep;
            for (int k = 1; k < m; ++k) out += static_cast<char16_t>(digits[k]);
        }
        out += u'E';
        const int e = exp10 - 1;
        if (e < 0) out += u'-';
        for (char c : std::to_string(std::abs(e))) out += static_cast<char16_t>(c);
    } else if (exp10 <= 0) {
        out += u'0';
        out += sep;
        out.append(static_cast<std::size_t>(-exp10), u'0');
        for (char c : digits) out += static_cast<char16_t>(c);
    } else {
        for (int k = 0; k < exp10; ++k) out += static_cast<char16_t>(k < m ? digits[k] : '0');
        if (m > exp10) {
            out += sep;
            for (int k = exp10; k < m; ++k) out += static_cast<char16_t>(digits[k]);
        }
    }
    return out;
}

}  // namespace zel
