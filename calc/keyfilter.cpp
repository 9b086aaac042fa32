/*
 * Decides, for each typed character, what a numeric input field inserts. keyRules maps a field to
 * its filter and leading-zero flag, and filterKey applies them to the field's text as it is before
 * the insertion. pressKey reads that text and the separator from the form, and does the
 * leading-zero emptying through the window's guarded run.
 */
#include "calc/keyfilter.h"

namespace zel {
namespace {

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

KeyRules keyRules(Field field) {
    switch (field) {
        case Edit1:
            return {KeyFilter::Integer, true};
        case Edit2:
        case Edit3:
        case Edit4:
        case Edit5:
        case Edit79:
        case Edit80:
            return {KeyFilter::Decimal, true};
        case Edit71:
        case Edit72:
        case Edit73:
        case Edit74:
        case Edit76:
        case Edit77:
        case Edit82:
        case Edit83:
            return {KeyFilter::Decimal, false};
        // Every other field gets KeyFilter::None, so filterKey passes its key through unchanged.
        default:
            return {};
    }
}

KeyOutcome filterKey(Field field, std::u16string_view text, char16_t typed, char16_t separator) {
    const KeyRules rules = keyRules(field);
    KeyOutcome out;
    if (rules.filter == KeyFilter::None) {
        out.key = typed;
        return out;
    }
    if (rules.leadingZero && typed == u'0' && text == u"0") {
        out.clearFirst = true;
        text = {};
    }
    if (isDigit(typed) || typed == kBackspace) {
        out.key = typed;
    } else if (rules.filter == KeyFilter::Decimal) {
        if (typed == kEnter) {
            out.key = typed;
            out.keepFocus = true;
        } else if ((typed == u',' || typed == u'.') &&
                   text.find(separator) == std::u16string_view::npos) {
            out.key = separator;
        }
    }
    return out;
}

KeyOutcome pressKey(Form& form, Field field, char16_t typed, const Guarded& guarded) {
    const KeyOutcome out = filterKey(field, form.text(field), typed, form.separator());
    if (out.clearFirst) guarded(Origin::User, [&] { form.write(field, u""); });
    return out;
}

}  // namespace zel
