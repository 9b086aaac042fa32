// The keys of the Win32 window: the keystroke filter of the numeric inputs
// (one rule for every filtered field, from calc/keyfilter.h), the window's Tab
// order, Enter on the tanks' list, and the page-activation refresh of a mouse
// press, which the message loop sees before the press reaches its control.

#include "win/controls.h"
// The tab control's messages; needs windows.h first.
#include <commctrl.h>

#include <algorithm>

#include "calc/keyfilter.h"
#include "layout/logbook.h"
#include "win/logbook.h"

namespace zel::win {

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
