#pragma once
// One cell of a spreadsheet table (RFC 4180), for every table the program
// writes: the text as it is, or in double quotes with each quote doubled
// where it holds the delimiter, a quote, a line break or one of
// `alsoQuoted` (what a spreadsheet might take for a delimiter of its own).
//
//   csvCell(u"0,6", u';')          -> u"0,6"
//   csvCell(u"0,6", u';', u",;")   -> u"\"0,6\""
//   csvCell(u"say \"hi\"", u',')   -> u"\"say \"\"hi\"\"\""

#include <string>
#include <string_view>

namespace zel {

inline std::u16string csvCell(std::u16string_view text, char16_t delimiter,
                              std::u16string_view alsoQuoted = {}) {
    const std::u16string special =
        std::u16string{delimiter, u'"', u'\r', u'\n'} + std::u16string(alsoQuoted);
    if (text.find_first_of(special) == std::u16string_view::npos) return std::u16string(text);
    std::u16string q = u"\"";
    for (const char16_t c : text) {
        if (c == u'"') q += u'"';
        q += c;
    }
    return q + u'"';
}

}  // namespace zel
