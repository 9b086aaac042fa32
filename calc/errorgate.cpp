#include "calc/errorgate.h"

namespace zel {

bool ErrorGate::shouldReport(Origin origin, const std::u16string& key) {
    if (boxOpen_) return false;
    if (origin == Origin::Tick) {
        if (lastTickFailure_ == key) return false;
        lastTickFailure_ = key;
    }
    return true;
}

}  // namespace zel
