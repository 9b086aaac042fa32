#include "calc/errorgate.h"

namespace zel {

bool ErrorGate::shouldReport(const std::u16string& key) {
    if (boxOpen_ || lastShown_ == key) return false;
    lastShown_ = key;
    return true;
}

}  // namespace zel
