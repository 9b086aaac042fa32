#pragma once
// What may be typed into the numeric input fields, one typed character at a
// time, before the field inserts it. The rules look at the typed character
// and the field's text as it is before the insertion, never at the number:
// what they let through may still be empty, a lone separator or "0,0", and a
// pasted text is not filtered at all.
//
//   Edit1 (whole litres): digits and Backspace pass, everything else goes.
//   The decimal inputs: digits, Backspace and Enter pass; comma and full stop
//   both type the separator, refused while the text already holds one
//   (anywhere, also inside a selection); everything else goes, the control
//   characters of Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z included.
//   Leading zero (header inputs, Edit79, Edit80): a 0 typed into "0" empties
//   the field first, so it ends up "0" again rather than "00".
//
//   filterKey(Edit2, u"8", u'.', u',')   -> {u',', ...}
//   filterKey(Edit2, u"8,", u',', u',')  -> {0, ...}          (second separator)
//   filterKey(Edit2, u"0", u'0', u',')   -> {u'0', clearFirst}
//   filterKey(Edit73, u"0", u'0', u',')  -> {u'0'}            (no leading-zero rule)

#include <functional>
#include <string_view>

#include "calc/errorgate.h"
#include "calc/fields.h"
#include "calc/form.h"

namespace zel {

enum class KeyFilter { None, Integer, Decimal };

struct KeyRules {
    KeyFilter filter = KeyFilter::None;
    bool leadingZero = false;
};

// The rules of a field; result fields, grid cells and the rest have none.
KeyRules keyRules(Field field);

inline constexpr char16_t kBackspace = 8;
inline constexpr char16_t kEnter = 13;

struct KeyOutcome {
    // What the field inserts: the typed character, the separator in place of
    // a comma or full stop, or 0 when the keystroke is discarded.
    char16_t key = 0;
    // The leading-zero rule: empty the field (an ordinary text change) before
    // the key goes in.
    bool clearFirst = false;
    // Enter in a decimal input: the field takes the keyboard focus, so the
    // focus stays where it is.
    bool keepFocus = false;
};

KeyOutcome filterKey(Field field, std::u16string_view text, char16_t typed, char16_t separator);

// A window's guarded run of calc/ work for an event (see runGuarded).
using Guarded = std::function<bool(Origin, const std::function<void()>&)>;

// A character typed into a field of the form, as every window handles it:
// the outcome of filterKey for the field's current text, with the
// leading-zero rule's emptying of the field already done, as an ordinary
// change by the user (its change handler runs for the empty text), through
// `guarded`. The window then moves the focus to the field when asked and
// inserts out.key unless it is 0; a failed emptying leaves the outcome as
// it is.
//
//   pressKey(form, Edit2, u'0', guarded) on "0" -> {u'0', clearFirst}, Edit2 now ""
KeyOutcome pressKey(Form& form, Field field, char16_t typed, const Guarded& guarded);

}  // namespace zel
