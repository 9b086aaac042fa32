/*
 * Filters the failures of guarded work through an ErrorGate, so that each distinct failure reaches
 * at most one error box.
 */
#include "calc/errorgate.h"

#include "calc/form.h"
#include "numrules/errors.h"

namespace zel {

bool ErrorGate::shouldReport(const std::u16string& key) {
    // An open box swallows every failure, and a key equal to the last one shown is also dropped;
    // only a new key replaces the remembered one.
    if (boxOpen_ || lastShown_ == key) return false;
    lastShown_ = key;
    return true;
}

std::u16string failureKey(const Form& form, const std::u16string& message) {
    std::u16string key = message;
    for (int f = 1; f < kFieldCount; ++f) {
        // Only fields that have a change handler join the key, each one after a '|'.
        if (!form.changeHandler(static_cast<Field>(f))) continue;
        key += u'|';
        key += form.text(static_cast<Field>(f));
    }
    return key;
}

bool runGuarded(Form& form, ErrorGate& gate, Origin origin, const std::function<void()>& work,
                const std::function<void(const std::u16string& boxText)>& show) {
    try {
        form.step = 0;
        work();
        if (origin == Origin::Tick) gate.tickSucceeded();
        return true;
    } catch (const NumError& error) {
        if (gate.shouldReport(failureKey(form, error.message()))) {
            gate.boxOpened();
            show(errorBoxText(error.message()));
            gate.boxClosed();
        }
        return false;
    }
}

}  // namespace zel
