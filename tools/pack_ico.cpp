// pack_ico: packs PNG pictures into one Windows icon file, each picture
// stored as it is (PNG inside ICO, which Windows reads since Vista), smallest
// first. No Qt, no image library: only the PNG signature and the size in its
// IHDR chunk are read.
//
//   pack_ico OUT.ico 16.png 32.png 48.png 256.png
//
// Each picture must be square, 1 to 256 pixels, 8 bits per sample with alpha
// (colour type 6), each size at most once. Exit status 0, or 1 with the
// problem on standard error.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
    std::string path;
    std::vector<unsigned char> bytes;
    std::uint32_t size = 0;
};

std::uint32_t bigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void put16(std::vector<unsigned char>& out, std::uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The problem with a picture, or "" when it can go into the icon.
std::string read(Picture& pic) {
    std::ifstream in(pic.path, std::ios::binary);
    if (!in) return "cannot read";
    pic.bytes.assign(std::istreambuf_iterator<char>(in), {});
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto& b = pic.bytes;
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height,
    // bit depth, colour type.
    if (b.size() < 33 || !std::equal(kSignature, kSignature + 8, b.begin()) ||
        bigEndian32(&b[8]) != 13 || std::string(b.begin() + 12, b.begin() + 16) != "IHDR")
        return "not a PNG file";
    const std::uint32_t w = bigEndian32(&b[16]), h = bigEndian32(&b[20]);
    if (w != h || w < 1 || w > 256) return "not square between 1 and 256 pixels";
    if (b[24] != 8 || b[25] != 6) return "not 8-bit RGBA";
    pic.size = w;
    return "";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pack_ico OUT.ico PICTURE.png...\n");
        return 1;
    }
    std::vector<Picture> pics;
    for (int i = 2; i < argc; ++i) {
        Picture p{argv[i], {}, 0};
        if (const std::string problem = read(p); !problem.empty()) {
            std::fprintf(stderr, "pack_ico: %s: %s\n", argv[i], problem.c_str());
            return 1;
        }
        pics.push_back(std::move(p));
    }
    std::stable_sort(pics.begin(), pics.end(),
                     [](const Picture& a, const Picture& b) { return a.size < b.size; });
    for (std::size_t i = 1; i < pics.size(); ++i)
        if (pics[i].size == pics[i - 1].size) {
            std::fprintf(stderr, "pack_ico: %s: a second picture of %u pixels\n",
                         pics[i].path.c_str(), pics[i].size);
            return 1;
        }

    // ICONDIR (reserved, type 1 = icon, count), one 16-byte ICONDIRENTRY per
    // picture (width and height with 0 for 256, no palette, 1 plane, 32 bits
    // per pixel, byte count, offset), then the PNG files.
    std::vector<unsigned char> out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(pics.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pics.size());
    for (const Picture& p : pics) {
        out.push_back(p.size & 0xFF);
        out.push_back(p.size & 0xFF);
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(p.bytes.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(p.bytes.size());
    }
    for (const Picture& p : pics) out.insert(out.end(), p.bytes.begin(), p.bytes.end());

    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file.flush()) {
        std::fprintf(stderr, "pack_ico: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
