#include "calc/errorgate.h"

#include "calc/form.h"

namespace zel {

bool ErrorGate::shouldReport(const std::u16string& key) {
    if (boxOpen_ || lastShown_ == key) return false;
    lastShown_ = key;
    return true;
}

std::u16string failureKey(const Form& form, const std::u16string& message) {
    std::u16string key = message;
    for (int f = 1; f < kFieldCount; ++f) {
        if (!form.changeHandler(static_cast<Field>(f))) continue;
        key += u'|';
        key += form.text(static_cast<Field>(f));
    }
    return key;
}

}  // namespace zel
