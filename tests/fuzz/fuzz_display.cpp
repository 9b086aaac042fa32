// Number display of any finite double gives a well-formed text, and one that
// converts back to the same double whenever the value has at most 15
// significant digits.
//
// Conversion rounds twice, to extended and then to double, so a decimal that
// lies within a few extended units of the midpoint between two doubles may
// land on the neighbour: 1.70480895777531e168 is one. That case, and only
// that one, is accepted.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numrules/errors.h"
#include "numrules/numbers.h"

using namespace zel;

namespace {

bool atMost15Digits(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr) == v;
}

bool wellFormed(const std::u16string& t, char16_t sep) {
    if (t.empty()) return false;
    int seps = 0;
    for (char16_t c : t) {
        if (c == sep)
            ++seps;
        else if (!((c >= u'0' && c <= u'9') || c == u'-' || c == u'E'))
            return false;
    }
    return seps <= 1 && t.back() != sep;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    if (!std::isfinite(v)) return 0;
    const char16_t sep = (data[8] & 1) ? u'.' : u',';
    const std::u16string text = display(v, sep);
    if (!wellFormed(text, sep)) std::abort();
    if (atMost15Digits(v)) {
        try {
            const double back = convertToDouble(text, sep);
            if (back != v && !(v == 0 && back == 0)) {
                const double neighbour = std::nextafter(v, back);
                if (neighbour != back) std::abort();
                const long double mid = (static_cast<long double>(v) + neighbour) / 2;  // exact
                const long double extended = convert(text, sep).raw();
                if (std::fabs(extended - mid) > std::fabs(mid) * 0x1p-61L) std::abort();
            }
        } catch (const NumError&) {
            std::abort();
        }
    }
    return 0;
}
