// set_version_string: sets one string of a Windows program's version
// resource, in place, and keeps the program's own integrity check true.
//
//   set_version_string PROGRAM.exe KEY VALUE
//
// The installer uses it on the uninstaller it generates, which otherwise
// carries the installer's own description ("... Setup"): the uninstaller
// then describes itself as one in Explorer, Task Manager and the UAC prompt.
//
// The version resource is rebuilt with KEY's new VALUE (in every string
// table that has KEY) and written where the old one was; it must not grow,
// since the resource section around it is not rewritten. An installer
// system's program (a first header "NullsoftInst" at a multiple of 512
// bytes) checks a CRC-32 of its bytes from offset 512 up to the stored sum
// at start; that sum is computed again. Exit status 0, or 1 with the problem
// on standard error and the file unchanged.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

struct Failure {
    std::string what;
};

std::uint32_t get16(const Bytes& b, std::size_t at) {
    if (at + 2 > b.size()) throw Failure{"truncated file"};
    return b[at] | b[at + 1] << 8;
}

std::uint32_t get32(const Bytes& b, std::size_t at) {
    return get16(b, at) | get16(b, at + 2) << 16;
}

void set16(Bytes& b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void set32(Bytes& b, std::size_t at, std::uint32_t v) {
    set16(b, at, v & 0xFFFF);
    set16(b, at + 2, v >> 16);
}

std::size_t align4(std::size_t n) {
    return (n + 3) & ~std::size_t{3};
}

// --- The version resource as a tree of nodes: length, value length, type,
// key, value, children, each part aligned to 4 bytes ---
struct Node {
    std::u16string key;
    std::uint32_t type = 0;  // 1: the value is text, counted in characters
    Bytes value;
    std::vector<Node> children;
};

Node parse(const Bytes& b, std::size_t at, std::size_t end) {
    const std::size_t length = get16(b, at), valueLength = get16(b, at + 2);
    Node n;
    n.type = get16(b, at + 4);
    const std::size_t nodeEnd = at + length;
    if (length < 6 || nodeEnd > end) throw Failure{"version resource: node outside its parent"};
    std::size_t p = at + 6;
    for (;; p += 2) {
        if (p + 2 > nodeEnd) throw Failure{"version resource: key without its end"};
        const char16_t c = static_cast<char16_t>(get16(b, p));
        if (c == 0) break;
        n.key.push_back(c);
    }
    p = align4(p + 2 - at) + at;
    const std::size_t valueBytes = n.type == 1 ? valueLength * 2 : valueLength;
    if (p + valueBytes > nodeEnd) throw Failure{"version resource: value outside its node"};
    n.value.assign(b.begin() + p, b.begin() + p + valueBytes);
    p = align4(p + valueBytes - at) + at;
    while (p + 6 <= nodeEnd) {
        n.children.push_back(parse(b, p, nodeEnd));
        p = align4(p + get16(b, p) - at) + at;
    }
    return n;
}

void serialize(const Node& n, Bytes& out) {
    const std::size_t at = out.size();
    out.resize(at + 6);
    for (char16_t c : n.key) {
        out.push_back(c & 0xFF);
        out.push_back(c >> 8);
    }
    out.push_back(0);
    out.push_back(0);
    out.resize(at + align4(out.size() - at));
    out.insert(out.end(), n.value.begin(), n.value.end());
    for (const Node& child : n.children) {
        out.resize(at + align4(out.size() - at));
        serialize(child, out);
    }
    if (out.size() - at > 0xFFFF) throw Failure{"version resource: node too long"};
    set16(out, at, out.size() - at);
    set16(out, at + 2, n.type == 1 ? n.value.size() / 2 : n.value.size());
    set16(out, at + 4, n.type);
}

// Sets KEY's text in every string table; the number of strings set.
int setString(Node& n, const std::u16string& key, const std::u16string& text) {
    if (n.type == 1 && n.key == key) {
        n.value.clear();
        for (char16_t c : text + u'\0') {
            n.value.push_back(c & 0xFF);
            n.value.push_back(c >> 8);
        }
        return 1;
    }
    int set = 0;
    for (Node& child : n.children) set += setString(child, key, text);
    return set;
}

// --- Where the version resource is in the file ---
struct Place {
    std::size_t offset;     // of the resource's bytes in the file
    std::size_t sizeField;  // of its data entry's size, in the file
    std::size_t size;
};

Place findVersion(const Bytes& b) {
    if (b.size() < 0x40 || b[0] != 'M' || b[1] != 'Z') throw Failure{"not a Windows program"};
    const std::size_t pe = get32(b, 0x3C);
    if (get32(b, pe) != 0x4550) throw Failure{"not a Windows program"};
    const std::size_t sections = get16(b, pe + 6), optional = pe + 24;
    const std::size_t optionalSize = get16(b, pe + 20);
    const std::uint32_t magic = get16(b, optional);
    const std::size_t directories = optional + (magic == 0x20B ? 112 : 96);
    const std::uint32_t resourcesRva = get32(b, directories + 2 * 8);
    if (resourcesRva == 0) throw Failure{"no resources"};
    const std::size_t table = optional + optionalSize;
    auto fileOffset = [&](std::uint32_t rva) -> std::size_t {
        for (std::size_t i = 0; i < sections; ++i) {
            const std::size_t s = table + i * 40;
            const std::uint32_t va = get32(b, s + 12), raw = get32(b, s + 16);
            if (rva >= va && rva < va + raw) return get32(b, s + 20) + (rva - va);
        }
        throw Failure{"resource outside every section"};
    };
    const std::size_t root = fileOffset(resourcesRva);
    // The first entry with ID id (any, when id is 0) of the directory at dir.
    auto entry = [&](std::size_t dir, std::uint32_t id) -> std::uint32_t {
        const std::size_t named = get16(b, dir + 12), ids = get16(b, dir + 14);
        for (std::size_t i = 0; i < named + ids; ++i) {
            const std::size_t e = dir + 16 + i * 8;
            if (id == 0 || (i >= named && get32(b, e) == id)) return get32(b, e + 4);
        }
        throw Failure{"no version resource"};
    };
    const std::uint32_t kSubdirectory = 0x80000000, kVersion = 16;
    std::uint32_t e = entry(root, kVersion);
    for (int level = 0; level < 2; ++level) {
        if (!(e & kSubdirectory)) throw Failure{"unexpected resource directory"};
        e = entry(root + (e & ~kSubdirectory), 0);
    }
    if (e & kSubdirectory) throw Failure{"unexpected resource directory"};
    const std::size_t data = root + e;
    return {fileOffset(get32(b, data)), data + 4, get32(b, data + 4)};
}

// --- The installer system's integrity sum ---
std::uint32_t crc32(const unsigned char* p, std::size_t n) {
    static const auto table = [] {
        std::vector<std::uint32_t> t(256);
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFF;
    for (std::size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFF;
}

void resum(Bytes& b) {
    static const unsigned char kSignature[16] = {0xEF, 0xBE, 0xAD, 0xDE, 'N', 'u', 'l', 'l',
                                                 's',  'o',  'f',  't',  'I', 'n', 's', 't'};
    const std::uint32_t kNoCrc = 4;
    for (std::size_t h = 512; h + 28 <= b.size(); h += 512) {
        if (std::memcmp(&b[h + 4], kSignature, sizeof kSignature) != 0) continue;
        if (get32(b, h) & kNoCrc) return;
        const std::size_t end = h + get32(b, h + 24);
        if (end > b.size() || end < h + 28) throw Failure{"first header out of the file"};
        set32(b, end - 4, crc32(&b[512], end - 4 - 512));
        return;
    }
}

std::u16string utf16(const std::string& s) {
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        std::uint32_t cp;
        int more;
        if (c < 0x80)
            cp = c, more = 0;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, more = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, more = 2;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, more = 3;
        else
            throw Failure{"the text is not UTF-8"};
        if (i + more >= s.size()) throw Failure{"the text is not UTF-8"};
        for (int k = 1; k <= more; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) throw Failure{"the text is not UTF-8"};
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        i += more + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: set_version_string PROGRAM.exe KEY VALUE\n");
        return 1;
    }
    const std::string path = argv[1];
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw Failure{"cannot read"};
        Bytes b(std::istreambuf_iterator<char>(in), {});
        in.close();
        const Place place = findVersion(b);
        if (place.offset + place.size > b.size()) throw Failure{"version resource out of the file"};
        Node root = parse(b, place.offset, place.offset + place.size);
        if (setString(root, utf16(argv[2]), utf16(argv[3])) == 0)
            throw Failure{std::string("no version string ") + argv[2]};
        Bytes rebuilt;
        serialize(root, rebuilt);
        if (rebuilt.size() > place.size)
            throw Failure{"the new version resource is " + std::to_string(rebuilt.size()) +
                          " bytes, more than the " + std::to_string(place.size) + " there are"};
        std::copy(rebuilt.begin(), rebuilt.end(), b.begin() + place.offset);
        std::fill(b.begin() + place.offset + rebuilt.size(), b.begin() + place.offset + place.size,
                  0);
        set32(b, place.sizeField, rebuilt.size());
        resum(b);
        // Written beside it and renamed over it: the file is whole either way.
        const std::string written = path + ".new";
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
        out.close();
        if (!out || std::rename(written.c_str(), path.c_str()) != 0) {
            std::remove(written.c_str());
            throw Failure{"cannot write"};
        }
    } catch (const Failure& f) {
        std::fprintf(stderr, "set_version_string: %s: %s\n", path.c_str(), f.what.c_str());
        return 1;
    }
    return 0;
}
