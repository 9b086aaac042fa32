/*
 * Turns a picture decoded by layout into a Win32 bitmap on first request and keeps it for the
 * process. Each RGBA pixel is blended over white, reordered to BGRA and made opaque. Later calls
 * return the same map entry, whose address stays valid because std::map nodes never move.
 */
#include "win/pictures.h"

#include <map>

#include "layout/pictures.h"

namespace zel::win {

const Bitmap* bitmapFor(std::u16string_view source) {
    static std::map<const layout::Picture*, Bitmap> made;
    const layout::Picture* p = layout::pictureFor(source);
    if (!p) return nullptr;
    auto [it, fresh] = made.try_emplace(p);
    if (!fresh) return &it->second;
    Bitmap& b = it->second;
    b.width = p->width;
    b.height = p->height;
    b.bgra.resize(std::size_t(p->width) * std::size_t(p->height) * 4);
    for (std::size_t i = 0; i < b.bgra.size(); i += 4) {
        // Over white: a pixel keeps its colour where it is opaque.
        const unsigned a = p->rgba[i + 3];
        const auto over = [a](unsigned c) {
            // Rounded blend with white: a=0 gives (0+65025+127)/255 = 255, which is white, and
            // a=255 gives c unchanged.
            return static_cast<unsigned char>((c * a + 255 * (255 - a) + 127) / 255);
        };
        b.bgra[i] = over(p->rgba[i + 2]);
        b.bgra[i + 1] = over(p->rgba[i + 1]);
        b.bgra[i + 2] = over(p->rgba[i]);
        b.bgra[i + 3] = 255;
    }
    return &b;
}

}  // namespace zel::win
