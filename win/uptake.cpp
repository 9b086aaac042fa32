/*
 * Drives the uptake panel's text and two buttons from a LogDesk. show renders the desk's text for
 * a nutrient and enables each control from the desk's state. A click asks the desk for a list of
 * field writes (apply or undo), puts them into the window's edits and shows again. The nutrient
 * last shown is kept so that a write refreshes the same one.
 */
#include "win/uptake.h"

#include "win/controls.h"
#include "win/window.h"

namespace zel::win {
namespace {

// A static control breaks its lines at "\r\n".
std::u16string crlf(const std::u16string& text) {
    std::u16string out;
    for (const char16_t c : text) {
        // A \r is put before each \n, so "a\nb" becomes "a\r\nb".
        if (c == u'\n') out += u'\r';
        out += c;
    }
    return out;
}

}  // namespace

UptakePanel::UptakePanel(TForm2& window, layout::LogDesk& desk) : window_(window), desk_(desk) {
    text_ = window.control(layout::kUptakeText);
    apply_ = window.control(layout::kUptakeApply);
    undo_ = window.control(layout::kUptakeUndo);
}

layout::LogDesk::FieldReader UptakePanel::fieldText() const {
    // Reads the window's edits at each call, so the desk sees the current texts; a field with no
    // edit reads as empty.
    return [this](Field f) {
        const HWND e = window_.edit(f);
        return e ? textOf(e) : std::u16string();
    };
}

void UptakePanel::show(int nutrient) {
    nutrient_ = nutrient;
    const std::u16string text = crlf(desk_.uptakeText(nutrient));
    if (textOf(text_) != text) SetWindowTextW(text_, wide(text).c_str());
    EnableWindow(text_, desk_.tank().has_value());
    EnableWindow(apply_, desk_.canApply(fieldText()));
    // What was applied can be taken back while the window stays open.
    EnableWindow(undo_, desk_.canUndoApply());
}

bool UptakePanel::command(HWND from, int code) {
    // Any other notification, or any other control, is left for the window to handle.
    if (code != BN_CLICKED || (from != apply_ && from != undo_)) return false;
    if (from == apply_)
        apply();
    else
        undo();
    return true;
}

void UptakePanel::write(const std::vector<layout::LogDesk::FieldText>& writes) {
    // As typed: each field's EN_CHANGE runs the design's handler.
    for (const auto& w : writes)
        if (const HWND e = window_.edit(w.field)) SetWindowTextW(e, wide(w.text).c_str());
    show(nutrient_);
}

void UptakePanel::apply() {
    write(desk_.apply(fieldText()));
}

void UptakePanel::undo() {
    write(desk_.undoApply());
}

}  // namespace zel::win
