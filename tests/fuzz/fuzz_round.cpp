// Decimal rounding of any finite double to 2, 3 or 4 places either raises the
// invalid-operation error or gives a value that displays with at most that
// many decimals (or in scientific form, once the value's 15 significant
// digits round to 10^15 or more).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "numrules/errors.h"
#include "numrules/numbers.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9) return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    if (!std::isfinite(v)) return 0;
    const int places = 2 + data[8] % 3;
    double r;
    try {
        r = roundDecimal(v, places);
    } catch (const NumError& e) {
        if (e.kind() != ErrorKind::InvalidOperation) std::abort();
        if (std::fabs(v) * std::pow(10.0, places) < 9.2e18) std::abort();  // fits: must not fail
        return 0;
    }
    const std::u16string text = display(r, u',');
    if (text.find(u'E') != std::u16string::npos) {
        if (std::fabs(r) < 999999999999999.5) std::abort();
        return 0;
    }
    const auto comma = text.find(u',');
    if (comma != std::u16string::npos && text.size() - comma - 1 > static_cast<std::size_t>(places))
        std::abort();
    // Rounding moves a value by at most half a unit of the last place (plus
    // the error of holding the result as a double).
    if (std::fabs(r - v) > 0.5 * std::pow(10.0, -places) * (1 + 1e-9) + std::fabs(v) * 1e-15)
        std::abort();
    return 0;
}
