#pragma once
// The window's pictures as decoded pixels, for both windows: each file under
// assets/ is decoded at build time by tools/bake_pictures into a source of
// its pixels (pictures_baked.cpp, compiled into each window), so that neither
// window reads a JPEG or carries an image decoder at run time.
//
//   pictureFor(u":/assets/logo.jpg") -> {"logo.jpg", 100, 111, false, rgba}

#include <span>
#include <string_view>

namespace zel::layout {

struct Picture {
    const char* file;  // its name under assets/, "logo.jpg"
    int width, height;
    // Whether the file has an alpha channel (a PNG with transparency may);
    // a JPEG has none and every alpha byte below is 255.
    bool alphaChannel;
    // Straight (not premultiplied) RGBA, four bytes a pixel, top row first.
    const unsigned char* rgba;
};

// Every picture the window's build decoded (generated: pictures_baked.cpp).
extern const std::span<const Picture> bakedPictures;

// The picture of a control's source, ":/assets/logo.jpg" -> logo.jpg's
// pixels; nullptr when it was not decoded at build time.
inline const Picture* pictureFor(std::u16string_view source) {
    for (const Picture& p : bakedPictures) {
        const std::string_view file = p.file;
        if (source.size() < file.size() + 1 || source[source.size() - file.size() - 1] != u'/')
            continue;
        bool same = true;
        for (std::size_t i = 0; i < file.size(); ++i)
            same = same && source[source.size() - file.size() + i] == char16_t(file[i]);
        if (same) return &p;
    }
    return nullptr;
}

}  // namespace zel::layout
