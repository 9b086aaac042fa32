// Number conversion of any text with either separator never fails otherwise
// than with the conversion error, and what it returns either stores as a
// finite double or raises the overflow error.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numrules/errors.h"
#include "numrules/numbers.h"

using namespace zel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char16_t sep = (data[0] & 1) ? u'.' : u',';
    // Bytes are characters; a byte above 0x7F with the next one forms a
    // 16-bit character, so non-ASCII text is reached as well.
    std::u16string text;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] < 0x80 || i + 1 == size) {
            text += static_cast<char16_t>(data[i]);
        } else {
            text += static_cast<char16_t>((data[i] << 8) | data[i + 1]);
            ++i;
        }
    }
    Ext value;
    try {
        value = convert(text, sep);
    } catch (const NumError& e) {
        if (e.kind() != ErrorKind::Conversion) std::abort();
        if (e.message() != u"'" + text + u"' is not a valid floating point value") std::abort();
        return 0;
    }
    if (std::isnan(value.raw()) || std::isinf(value.raw())) std::abort();
    try {
        const double d = store(value);
        if (!std::isfinite(d)) std::abort();
    } catch (const NumError& e) {
        if (e.kind() != ErrorKind::Overflow) std::abort();
    }
    return 0;
}
