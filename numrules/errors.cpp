/*
 * Numeric errors carry a kind and a UTF-16 message, with a UTF-8 copy made when the error is
 * built. There is one throw helper per kind, plus UTF-16/UTF-8 converters written by hand.
 * fromUtf8 replaces each bad sequence with U+FFFD, and isUtf8 is built on that replacement.
 */
#include "numrules/errors.h"

#include <algorithm>

namespace zel {

// utf8_ is converted from message_, not from the moved-from argument, which relies on message_
// being declared before utf8_.
NumError::NumError(ErrorKind kind, std::u16string message)
    : kind_(kind), message_(std::move(message)), utf8_(toUtf8(message_)) {}

void throwConversionError(std::u16string_view text) {
    std::u16string msg = u"'";
    msg += text;
    msg += u"' is not a valid floating point value";
    throw NumError(ErrorKind::Conversion, std::move(msg));
}

void throwDivisionByZero() {
    throw NumError(ErrorKind::DivisionByZero, u"Floating point division by zero");
}

void throwInvalidOperation() {
    throw NumError(ErrorKind::InvalidOperation, u"Invalid floating point operation");
}

void throwOverflow() {
    throw NumError(ErrorKind::Overflow, u"Floating point overflow");
}

std::u16string errorBoxText(std::u16string_view message) {
    std::u16string text(message);
    // A period is added unless the text is empty or ends at or below '.': "x" becomes "x.", while
    // "x.", "x!" and "x)" stay as they are.
    if (!text.empty() && text.back() > u'.') text += u'.';
    return text;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        // The byte count follows the code point: one byte below 0x80, two below 0x800, three below
        // 0x10000, and four above.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Example: "A" followed by the byte FF decodes to A and one U+FFFD, with no written EF BF BD to
// match it, so the result is false.
bool isUtf8(std::string_view text) {
    const std::u16string decoded = fromUtf8(text);
    // Every U+FFFD that was not written as EF BF BD stands for bytes that
    // are not UTF-8.
    std::size_t written = 0;
    for (std::size_t at = text.find("\xEF\xBF\xBD"); at != std::string_view::npos;
         at = text.find("\xEF\xBF\xBD", at + 3))
        ++written;
    return static_cast<std::size_t>(std::count(decoded.begin(), decoded.end(), u'\xFFFD')) ==
           written;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // The lead byte sets the sequence length; a stray continuation byte or a byte from F8 up
        // gets length 0.
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = 0xFFFD;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            len = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            len = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            len = 4;
            c = b & 0x07;
        } else {
            len = 0;
        }
        // A bad lead byte or a sequence cut short by the end gives one U+FFFD and advances a
        // single byte, so the next byte is tried as a lead.
        if (len == 0 || i + len > text.size()) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        bool ok = true;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        // Each code point has one encoding, its shortest: C0 B6 is not "6",
        // and neither a surrogate half nor a value beyond U+10FFFF is one.
        constexpr char32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Rejected sequences also advance only one byte: C0 B6 yields two U+FFFD, since B6 alone
        // is then a stray continuation.
        if (!ok || c < kShortest[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        i += len;
        // Code points above the BMP are written as a surrogate pair: high half from the top ten
        // bits, low half from the bottom ten.
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

}  // namespace zel
