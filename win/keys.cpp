// The keys of the Win32 window: the keystroke filter of the numeric inputs
// (one rule for every filtered field, from calc/keyfilter.h), the fields held
// to keystroke rules on every way a text goes in (the logbook's), the
// window's Tab order, Enter on the tanks' list, and the page-activation
// refresh of a mouse press, which the message loop sees before the press
// reaches its control.

#include "win/controls.h"
// The tab control's messages and the input method's calls; need windows.h
// first.
#include <commctrl.h>
#include <imm.h>

#include <algorithm>

#include "calc/keyfilter.h"
#include "layout/logbook.h"
#include "win/logbook.h"

namespace zel::win {
namespace {

// What a field held to a rule keeps beside it.
struct Held {
    KeyRule rule;
    int depth = 0;  // messages of the field being handled, one inside another
};

// The field's text, asked of the procedures below this subclass.
std::u16string heldText(HWND h) {
    const auto n = DefSubclassProc(h, WM_GETTEXTLENGTH, 0, 0);
    std::wstring w(size_t(n) + 1, L'\0');
    w.resize(size_t(DefSubclassProc(h, WM_GETTEXT, WPARAM(n + 1), LPARAM(w.data()))));
    return {w.begin(), w.end()};
}

// A change that was no keystroke, made again as keys: the field goes back to
// `before`, loses what the change took out of it (as Delete would, so that
// a pasted separator is not refused for the one it replaces) and types what
// it put in, character by character, through the rule. Control characters
// are no keys of the text and are left out. The edit's undo then takes the
// whole change back.
//   before "5-", a drop of "2-0x" -> "5-20"
void retype(HWND h, std::u16string_view before, std::u16string_view after) {
    std::size_t head = 0, tail = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::u16string_view put = after.substr(head, after.size() - head - tail);
    if (put.empty()) return;  // only taken out, as by Delete or Backspace
    SetWindowTextW(h, wide(before).c_str());
    SendMessageW(h, EM_SETSEL, head, before.size() - tail);
    SendMessageW(h, EM_REPLACESEL, TRUE, LPARAM(L""));
    for (char16_t c : put)
        if (c >= u' ') SendMessageW(h, WM_CHAR, c, 0);
}

// A typed character goes through the rule; any other message that changes
// the text (a paste by Shift+Insert, the menu or WM_PASTE, a drop or
// EM_REPLACESEL, an input method's characters, an undo) is retyped. The
// program's own writes (WM_SETTEXT) stand as they are.
LRESULT CALLBACK heldProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR data) {
    auto* held = reinterpret_cast<Held*>(data);
    switch (msg) {
        case WM_CHAR: {
            const KeyOutcome out = held->rule(heldText(h), char16_t(wp));
            if (out.clearFirst) SetWindowTextW(h, L"");
            // Enter is let through by the rules but inserts nothing.
            if (out.key == 0 || out.key == kEnter) return 0;
            return DefSubclassProc(h, msg, out.key, lp);
        }
        case WM_SETTEXT:
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH:
            return DefSubclassProc(h, msg, wp, lp);
        case WM_NCDESTROY:
            RemoveWindowSubclass(h, heldProc, 0);
            delete held;
            return DefSubclassProc(h, msg, wp, lp);
    }
    // Only the outermost message compares: one inside it (a menu's, or the
    // retyping's own) is part of its change.
    if (held->depth > 0) return DefSubclassProc(h, msg, wp, lp);
    const std::u16string before = heldText(h);
    ++held->depth;
    const LRESULT result = DefSubclassProc(h, msg, wp, lp);
    const std::u16string after = heldText(h);
    if (after != before) retype(h, before, after);
    --held->depth;
    return result;
}

}  // namespace

void holdToKeyRule(HWND field, KeyRule rule) {
    // No input method composes into the field: its characters come as keys.
    ImmAssociateContextEx(field, nullptr, 0);
    SetWindowSubclass(field, heldProc, 0, DWORD_PTR(new Held{std::move(rule)}));
}

void TForm2::EditKeyPress(Field field, char16_t& Key) {
    const KeyOutcome out = pressKey(
        form_, field, Key,
        [this](Origin origin, const std::function<void()>& work) { return guarded(origin, work); });
    if (out.keepFocus) SetFocus(edit(field));
    Key = out.key;
}

std::vector<HWND> TForm2::focusOrder() const {
    std::vector<HWND> order;
    for (Field f : layout::kHeaderFocusOrder) order.push_back(edit(f));
    order.push_back(RzPageControl1);
    const int page = int(SendMessageW(RzPageControl1, TCM_GETCURSEL, 0, 0));
    if (page == 0 || page == 1)
        for (int f : layout::planFocusOrders()[size_t(page)]) order.push_back(edit(Field(f)));
    if (page == 2)
        for (Field f : layout::kCalculatorFocusOrder) order.push_back(edit(f));
    if (page == 4)  // the tanks' list, then the buttons, as the rows place them
        for (const layout::ControlRow& row : layout::tankRows())
            if (row.kind == layout::Kind::List || row.kind == layout::Kind::Button)
                order.push_back(control(row.name));
    if (page >= 0 && size_t(page) < pageRows_.size() &&
        pageRows_[size_t(page)]->name == std::string_view(layout::kLogPage))
        for (const layout::ControlRow& row : layout::logRows())
            if (row.kind == layout::Kind::Edit || row.kind == layout::Kind::Combo ||
                row.kind == layout::Kind::Check || row.kind == layout::Kind::Button ||
                row.kind == layout::Kind::Table)
                order.push_back(control(row.name));
    for (HWND r : radios_)
        if (SendMessageW(r, BM_GETCHECK, 0, 0) == BST_CHECKED) order.push_back(r);
    std::erase_if(order, [](HWND h) { return !h || !IsWindowVisible(h) || !IsWindowEnabled(h); });
    return order;
}

bool TForm2::modeArrow(HWND from, WPARAM key) {
    int at = -1;
    for (int i = 0; i < 3; ++i)
        if (radios_[i] == from) at = i;
    if (at < 0) return false;
    int step = 0;
    if (key == VK_DOWN || key == VK_RIGHT) step = 1;
    if (key == VK_UP || key == VK_LEFT) step = -1;
    if (step == 0) return false;
    // Round the group, skipping nothing: the three buttons are always enabled.
    const int next = (at + step + 3) % 3;
    SetFocus(radios_[next]);
    // A click on the newly focused button: its handler runs once, and not
    // at all for a button already selected.
    SendMessageW(radios_[next], BM_CLICK, 0, 0);
    return true;
}

void TForm2::activated(bool active) {
    if (!active) {
        HWND f = GetFocus();
        if (f && IsChild(hwnd_, f)) savedFocus_ = f;
        return;
    }
    HWND back = savedFocus_;
    const auto takes = [this](HWND h) {
        return h && IsChild(hwnd_, h) && IsWindowVisible(h) && IsWindowEnabled(h);
    };
    if (!takes(back)) {
        // First activation, or the control went away: the first of the order.
        const std::vector<HWND> order = focusOrder();
        back = order.empty() ? nullptr : order.front();
    }
    if (back) SetFocus(back);
}

// Ctrl+Tab and Ctrl+PgDn open the next page, Ctrl+Shift+Tab and Ctrl+PgUp the
// previous one, round the row, from any control of the window.
bool TForm2::pageKey(WPARAM key) {
    if (GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0) return false;
    const int page = int(SendMessageW(RzPageControl1, TCM_GETCURSEL, 0, 0));
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (key == VK_TAB) {
        switchPage(page + (shift ? -1 : 1));
    } else if ((key == VK_NEXT || key == VK_PRIOR) && !shift) {
        switchPage(page + (key == VK_NEXT ? 1 : -1));
    } else {
        return false;
    }
    // The focus follows only when it was on a page now hidden.
    HWND f = GetFocus();
    if (f && !IsWindowVisible(f)) SetFocus(RzPageControl1);
    return true;
}

bool TForm2::preTranslate(const MSG& msg) {
    const bool ours = msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd);
    if (!ours) return false;
    switch (msg.message) {
        case WM_KEYDOWN:
            if (planShortcut(msg)) return true;
            if (pageKey(msg.wParam)) return true;
            // Enter on the tanks' list opens the selected one, as a double click.
            if (msg.wParam == VK_RETURN && msg.hwnd == tankList_) {
                openTank();
                return true;
            }
            // Enter on the logbook edits the selected entry, as a double click.
            if (msg.wParam == VK_RETURN && logbook_->enter(msg.hwnd)) return true;
            if (msg.wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0) {
                const std::vector<HWND> order = focusOrder();
                if (order.empty()) return true;
                const auto at = std::find(order.begin(), order.end(), GetFocus());
                const bool back = GetKeyState(VK_SHIFT) < 0;
                std::size_t i = at == order.end() ? 0 : std::size_t(at - order.begin());
                if (at != order.end())
                    i = back ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
                SetFocus(order[i]);
                if (byHwnd_.count(order[i]) && byHwnd_.at(order[i])->field)
                    SendMessageW(order[i], EM_SETSEL, 0, -1);
                return true;
            }
            return modeArrow(msg.hwnd, msg.wParam);
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            // Every press over the page control or its pages, before the press
            // does anything else.
            if (msg.hwnd == RzPageControl1 || IsChild(RzPageControl1, msg.hwnd))
                RzPageControl1MouseActivate();
            return false;
        default:
            return false;
    }
}

}  // namespace zel::win
