#pragma once
// The keystroke filters of the window's fields and of the logbook tab's
// fields, and what a key press types as they read it (qt/keys.cpp).

#include <QKeyEvent>
#include <functional>
#include <optional>
#include <string_view>

#include "calc/keyfilter.h"

class QLineEdit;

namespace zel::ui {

// What a filtered field inserts for a typed character: the character, its
// replacement (the separator for a full stop), or 0 for nothing. It may
// change the field first (the leading-zero rule empties it).
using KeyRule = std::function<char16_t(char16_t typed)>;

// Puts the field's key presses through `rule` before the field sees them:
// a discarded character never reaches the field, a replaced one reaches it
// as a key press of the replacement. Keys that type no character (Delete,
// arrows, Home, End, Tab, Shift+Insert) pass untouched; Ctrl+C, Ctrl+V,
// Ctrl+X and Ctrl+Z type control characters, for the rule to refuse. No
// input method composes into the field.
void filterKeys(QLineEdit* field, KeyRule rule);

// What typing `typed` into a field holding `text` does.
using TextKeyRule = std::function<KeyOutcome(std::u16string_view text, char16_t typed)>;

// Every way the user puts text into the field follows `rule`: its key
// presses (filterKeys, the field emptied first where the outcome says so),
// and a paste, a drop, an undo or redo and an input method's commit as if
// the text they put in were typed where it went in, a character at a time,
// the ones the rule refuses left out. Such a correction is one step for
// undo, back to the text before it. The program's own writes (setText) are
// left as they are.
//   a NO3 field "1" with "2a,5" pasted at its end -> "12,5"
void followKeyRules(QLineEdit* field, TextKeyRule rule);

// Ctrl held without Alt (Ctrl+Alt is AltGr).
bool isCtrlCombination(const QKeyEvent& e);
// The character the press types into a field: Ctrl+C -> 3, Ctrl+V -> 22,
// Ctrl+Backspace -> 127; nothing for Tab, Delete, arrows.
std::optional<char16_t> typedCharacter(const QKeyEvent& e);
// Whether the event, passed on unchanged, inserts exactly `key`.
bool typesExactly(const QKeyEvent& e, char16_t key);
// A plain key press that types `key`: digits, the separator, Backspace, Enter.
QKeyEvent keyPressFor(char16_t key);

}  // namespace zel::ui
