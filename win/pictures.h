#pragma once
// The window's pictures, decoded at build time (bake_pictures.cmake): each
// as 32-bit BGRA rows, top row first, ready for SetDIBitsToDevice.

#include <span>
#include <string_view>

namespace zel::win {

struct Picture {
    const char* file;  // its name under assets/, "logo.jpg"
    int width, height;
    const unsigned char* bgra;
};

// Generated: pictures_baked.cpp.
extern const std::span<const Picture> pictures;

// The picture of a table row's source, ":/assets/logo.jpg" -> logo.jpg's
// pixels; nullptr when it was not decoded.
const Picture* pictureFor(std::u16string_view source);

}  // namespace zel::win
