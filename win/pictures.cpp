#include "win/pictures.h"

#include <algorithm>

namespace zel::win {

const Picture* pictureFor(std::u16string_view source) {
    for (const Picture& p : pictures) {
        const std::string_view file = p.file;
        if (source.size() < file.size() + 1 || source[source.size() - file.size() - 1] != u'/')
            continue;
        const std::u16string_view tail = source.substr(source.size() - file.size());
        if (std::equal(tail.begin(), tail.end(), file.begin())) return &p;
    }
    return nullptr;
}

}  // namespace zel::win
