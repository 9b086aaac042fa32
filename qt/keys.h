#pragma once
// What a key press types, as the keystroke filters of the window's fields
// and of the logbook tab's fields read it (qt/keys.cpp).

#include <QKeyEvent>
#include <optional>

namespace zel::ui {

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
