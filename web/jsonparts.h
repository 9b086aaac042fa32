#pragma once
// The JSON pieces both halves of the page's core write: a text as a JSON
// string, a design colour as "#rrggbb" (null where the page takes its own
// light or dark colour).
//
//   str(u"Вариант 1")            -> "Вариант 1"
//   colour(layout::kRed)         -> "#ff0000"

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/json.h"
#include "layout/looks.h"
#include "numrules/errors.h"

namespace zel::web {

inline Json str(std::u16string_view text) {
    return Json::string(toUtf8(text));
}
inline Json str(const char* text) {
    return Json::string(text ? text : "");
}

inline Json colour(const layout::Colour& c) {
    if (c.desktop) return Json();
    char buf[7];
    constexpr char hex[] = "0123456789abcdef";
    buf[0] = '#';
    const std::uint8_t parts[] = {c.rgb.r, c.rgb.g, c.rgb.b};
    for (int i = 0; i < 3; ++i) {
        buf[1 + 2 * i] = hex[parts[i] >> 4];
        buf[2 + 2 * i] = hex[parts[i] & 15];
    }
    return Json::string(std::string(buf, 7));
}
inline Json colour(layout::Rgb rgb) {
    return colour(layout::Colour{false, rgb});
}

}  // namespace zel::web
