#pragma once
// The window's pictures (layout/pictures.h, decoded at build time) as the
// Win32 window draws them: 32-bit BGRA rows, top row first, on the window's
// white, ready for StretchDIBits.

#include <string_view>
#include <vector>

namespace zel::win {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<unsigned char> bgra;
};

// The bitmap of a control's source, ":/assets/logo.jpg" -> logo.jpg's pixels,
// made once; nullptr when the picture was not decoded at build time.
const Bitmap* bitmapFor(std::u16string_view source);

}  // namespace zel::win
