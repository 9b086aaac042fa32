// The Win32 window: its creation, the Form's texts carried to and from the
// controls, the event handlers named as in the design, and the window
// procedure that dispatches each message to them.

#include "win/window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <stdexcept>

#include "calc/calculators.h"
#include "calc/handlers.h"
#include "calc/pass.h"
#include "layout/links.h"
#include "layout/logbook.h"
#include "layout/tanks.h"
#include "numrules/errors.h"
#include "win/controls.h"
#include "win/logbook.h"

namespace zel::win {

// Order matters here: handlers, dialogs and the Form's observer are installed before any control
// exists, build runs while building_ keeps edit changes from reaching the Form, and the tank desk
// exists before the LogTab that is given it.
TForm2::TForm2(HINSTANCE instance, std::filesystem::path store)
    : instance_(instance),
      form_(regionalDecimalSeparator()),
      errorBox_(showErrorBox),
      urlOpener_(openInBrowser),
      separatorSource_(regionalDecimalSeparator) {
    // The tab, standard and list-view control classes must be loaded before build creates controls
    // of those classes.
    INITCOMMONCONTROLSEX icc{sizeof icc,
                             ICC_TAB_CLASSES | ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);
    // Only the main window's class carries the executable's icon.
    registerClass(instance, kWindowClass, windowProc, LoadCursorW(nullptr, IDC_ARROW), true);
    registerClass(instance, kPanelClass, panelProc, LoadCursorW(nullptr, IDC_ARROW));
    registerClass(instance, kPictureClass, pictureProc, LoadCursorW(nullptr, IDC_ARROW));
    registerClass(instance, kRowsClass, rowsProc, LoadCursorW(nullptr, IDC_ARROW));
    registerClass(instance, kChartClass, LogTab::chartProc, LoadCursorW(nullptr, IDC_ARROW));

    installHandlers(form_);
    installExportDialogs();
    installTankDialogs();
    // The observer carries each text the Form writes into its field's edit. setText counts the
    // write, so the EN_CHANGE it causes is ignored by onEditChanged.
    form_.setObserver([this](Field f, const std::u16string& text) {
        HWND e = edit(f);
        if (!e || textOf(e) == text) return;  // the user's own edit: keep caret and undo
        setText(e, text);
    });

    // The system DPI sets the first scale; WM_DPICHANGED replaces it when the window moves to
    // another display.
    dpi_ = int(GetDpiForSystem());
    // Tool-window frame with a close box only, its own task-bar button,
    // fixed client size, centred on the desktop's work area.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
    // The design's client size is scaled first and then grown to the outer frame for this style
    // and DPI, so the client area, not the frame, matches the design.
    RECT frame{0, 0, scale(layout::kClientWidth), scale(layout::kClientHeight)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, UINT(dpi_));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    // For example, a work area 1920 wide from left 0 and a frame 800 wide give x = 0 + 1120/2 =
    // 560.
    const int x = area.left + (area.right - area.left - w) / 2;
    const int y = area.top + (area.bottom - area.top - h) / 2;
    // Passing this lets windowProc bind the object at WM_NCCREATE, which sets hwnd_ during this
    // call; that is why hwnd_ is checked right after.
    CreateWindowExW(exStyle, kWindowClass, wide(layout::kCaption).c_str(), style, x, y, w, h,
                    nullptr, nullptr, instance, this);
    if (!hwnd_) throw std::runtime_error("cannot create the window");
    // The main window is found by its design name, the same way as any control.
    byName_["TForm2"] = hwnd_;
    build();
    building_ = false;
    // Tanks start after build because opening the last tank fills controls and presses a mode
    // button.
    startTanks(std::move(store));
    logbook_ = std::make_unique<LogTab>(*this, *desk_);
    logbook_->presenter().refresh();
    // One tick a second drives Timer1Timer. Without a timer the window could not recalculate, so
    // it is destroyed and construction fails.
    if (!SetTimer(hwnd_, kTimer1, 1000, nullptr)) {
        DestroyWindow(hwnd_);
        throw std::runtime_error("Not enough timers available");
    }
}

TForm2::~TForm2() {
    // IsWindow skips a window that is already gone; WM_NCDESTROY also clears hwnd_.
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    // Fonts are deleted only after the window and its controls are destroyed, so no control is
    // left using them.
    for (auto& [key, f] : fonts_) DeleteObject(f);
}

HWND TForm2::control(std::string_view name) const {
    // An unknown name gives nullptr.
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

void TForm2::build() {
    buildRows(layout::windowRows());
    // The open tank's logbook: a page after the tanks tab, built from its own rows.
    buildRows(layout::logRows());
    // The mode buttons are found by their design names, RzRadioButton1 to 3. The first starts
    // checked, which matches Nitrate, the default of mode().
    for (int i = 0; i < 3; ++i) radios_[i] = control("RzRadioButton" + std::to_string(i + 1));
    SendMessageW(radios_[0], BM_SETCHECK, BST_CHECKED, 0);

    for (const layout::LinkLabel& link : layout::kLinkLabels) {
        HWND h = control(link.label);
        // at() throws if a link label was not built as a control.
        byHwnd_.at(h)->address = link.address;
        if (!link.showsHost) continue;
        // Labels marked showsHost show only the host of their address instead of their design
        // text.
        const std::string_view host = layout::hostOf(link.address);
        SetWindowTextW(h, std::wstring(host.begin(), host.end()).c_str());
    }
    layOut();

    // The design texts: runs no handler.
    layout::setStartTexts(form_);
    // Only the first page is visible at the start.
    selectPage(0);
}

void TForm2::setSeparatorSource(std::function<char16_t()> source) {
    separatorSource_ = std::move(source);
    // The new source is read at once, so the Form's separator changes without waiting for
    // WM_SETTINGCHANGE.
    form_.setSeparator(separatorSource_());
}

void TForm2::show(int showCommand) {
    // Only the first showing runs the current page's show handler, focuses Edit1 and reports a
    // problem met while opening the store; later calls only show the window.
    const bool first = !IsWindowVisible(hwnd_);
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    if (!first) return;
    pageShown(int(SendMessageW(RzPageControl1, TCM_GETCURSEL, 0, 0)));
    SetFocus(edit(Edit1));
    if (startProblem_.empty()) return;
    // The problem is reported once, after the window is visible, and then cleared.
    commandFailed(wide(startProblem_));
    startProblem_.clear();
}

void TForm2::setText(HWND h, const std::u16string& text) {
    // A counter rather than a flag, so nested writes still suppress the edit handler until the
    // outermost one returns.
    ++programWrites_;
    SetWindowTextW(h, wide(text).c_str());
    --programWrites_;
}

std::u16string TForm2::textOf(HWND h) const {
    return win::textOf(h);
}

bool TForm2::guarded(Origin origin, const std::function<void()>& work) {
    // The error callback releases any mouse capture before the modal box appears. It captions the
    // box with the title built from the running executable's path.
    return runGuarded(form_, gate_, origin, work, [this](const std::u16string& text) {
        ReleaseCapture();
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        errorBox_(hwnd_, applicationTitle(path), wide(text));
    });
}

void TForm2::Timer1Timer() {
    guarded(Origin::Tick, [this] { zel::Timer1Timer(form_); });
    // Another window may have changed the tanks' file; with nothing typed
    // here, the fields follow a save of the open tank.
    std::optional<TankInputs> take;
    // When refresh reports a change, the whole list is rebuilt; otherwise only the title, status
    // and buttons are updated.
    if (desk_->refresh(inputsOf(form_, mode()), &take))
        showTanks(false);
    else
        showTankState();
    // showTankState runs again because opening the taken inputs changes the texts that the title
    // and status are compared against.
    if (take) {
        openInputs(*take);
        showTankState();
    }
    // Another tank opened on the tanks tab.
    logbook_->presenter().tick();
}

// The single-dose heading shows on the pages whose rows say so.
void TForm2::applyPageRule(int index) {
    // The index is the page's position, 0 to 5, in pageRows_.
    const bool heading = pageRows_[index]->heading;
    for (const char* name : layout::kHeadingControls)
        ShowWindow(control(name), heading ? SW_SHOWNA : SW_HIDE);
}

void TForm2::TabSheet5Show() {
    applyPageRule(0);
}
void TForm2::TabSheet6Show() {
    applyPageRule(1);
}
void TForm2::TabSheet7Show() {
    applyPageRule(2);
}
void TForm2::TabSheet8Show() {
    applyPageRule(3);
}
void TForm2::TabSheet9Show() {
    applyPageRule(4);
}
void TForm2::TabSheet10Show() {
    applyPageRule(5);
    // What another window or the tanks tab changed since.
    logbook_->presenter().refresh();
}

void TForm2::selectPage(int index) {
    // Every page but the index is hidden; an index out of range hides them all.
    for (size_t i = 0; i < pages_.size(); ++i)
        ShowWindow(pages_[i], int(i) == index ? SW_SHOWNA : SW_HIDE);
}

void TForm2::pageShown(int index) {
    // Indices outside 0 to 5 run no handler.
    switch (index) {
        case 0:
            TabSheet5Show();
            break;
        case 1:
            TabSheet6Show();
            break;
        case 2:
            TabSheet7Show();
            break;
        case 3:
            TabSheet8Show();
            break;
        case 4:
            TabSheet9Show();
            break;
        case 5:
            TabSheet10Show();
            break;
    }
}

// --- Dosing modes: captions, enabled targets and visible Macro rows ---

void TForm2::applyMode(DosingMode mode, int button) {
    // Only the selected button is a tab stop.
    for (int i = 0; i < 3; ++i) {
        SendMessageW(radios_[i], BM_SETCHECK, i == button ? BST_CHECKED : BST_UNCHECKED, 0);
        LONG_PTR style = GetWindowLongPtrW(radios_[i], GWL_STYLE);
        style = i == button ? style | WS_TABSTOP : style & ~LONG_PTR(WS_TABSTOP);
        SetWindowLongPtrW(radios_[i], GWL_STYLE, style);
    }
    const ModeView view = modeView(mode);
    // Captions are written through the Form as a user action, so a failing handler shows the error
    // box instead of escaping.
    guarded(Origin::User, [&] { writeModeCaptions(form_, view); });
    // The mode's view decides which target edits can be typed into and which Macro rows are
    // visible.
    for (const FieldSwitch& s : view.enabled) EnableWindow(edit(s.field), s.on);
    for (const FieldSwitch& s : view.shown) ShowWindow(edit(s.field), s.on ? SW_SHOWNA : SW_HIDE);
    // The mode is part of the tank's inputs, so the title and status are worked out again.
    showTankState();
}

DosingMode TForm2::mode() const {
    // The mode is read back from the buttons' checks; if neither of the last two is checked, it is
    // Nitrate.
    if (SendMessageW(radios_[1], BM_GETCHECK, 0, 0) == BST_CHECKED) return DosingMode::Phosphate;
    if (SendMessageW(radios_[2], BM_GETCHECK, 0, 0) == BST_CHECKED)
        return DosingMode::SeparateMacro;
    return DosingMode::Nitrate;
}

void TForm2::RzRadioButton1Click() {
    applyMode(DosingMode::Nitrate, 0);
}
void TForm2::RzRadioButton2Click() {
    applyMode(DosingMode::Phosphate, 1);
}
void TForm2::RzRadioButton3Click() {
    applyMode(DosingMode::SeparateMacro, 2);
}

void TForm2::selectMode(DosingMode mode) {
    switch (mode) {
        case DosingMode::Nitrate:
            // Each case runs the click handler, so a mode set from code updates the captions and
            // fields just as a click would.
            return RzRadioButton1Click();
        case DosingMode::Phosphate:
            return RzRadioButton2Click();
        case DosingMode::SeparateMacro:
            return RzRadioButton3Click();
    }
}

void TForm2::RzPageControl1MouseActivate() {
    guarded(Origin::User, [this] { zel::RzPageControl1MouseActivate(form_); });
}

// --- Events ---

void TForm2::onEditChanged(Field f, HWND e) {
    if (building_ || programWrites_ > 0) return;  // the Form runs the handler of its own writes
    const std::u16string text = textOf(e);
    guarded(Origin::User, [&] { form_.edited(f, text); });
    // Typing changes the inputs, so the title and status can now show the tank as changed.
    showTankState();
}

void TForm2::onCommand(HWND from, int code) {
    const auto it = byHwnd_.find(from);
    // Messages from controls not built here are ignored.
    if (it == byHwnd_.end()) return;
    Control& c = *it->second;
    if (code == EN_CHANGE && c.field) {
        onEditChanged(c.field, from);
    } else if (code == BN_CLICKED && c.row && c.row->kind == layout::Kind::Radio) {
        // A click runs its handler only when the button becomes selected.
        if (SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED) return;
        // applyMode sets the checks itself, so the clicked button is checked only by its handler.
        if (from == radios_[0]) RzRadioButton1Click();
        if (from == radios_[1]) RzRadioButton2Click();
        if (from == radios_[2]) RzRadioButton3Click();
    } else if (logbook_ && logbook_->command(from, code)) {
    } else if (code == BN_CLICKED && c.click) {
        (this->*c.click)();
    } else if (from == tankList_ && code == LBN_DBLCLK) {
        // A double-click opens the tank, as the Open button does.
        openTank();
    } else if (from == tankList_ && code == LBN_SELCHANGE) {
        // A new selection changes which buttons can act.
        showTankState();
    } else if (code == STN_CLICKED && c.address) {
        // Link labels carry the address set in build, and a click hands it to the opener, which is
        // openInBrowser unless replaced.
        urlOpener_(hwnd_, c.address);
    }
}

LRESULT TForm2::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            // lp is zero for menu and accelerator commands, which come from no control.
            if (lp) onCommand(HWND(lp), HIWORD(wp));
            return 0;
        case WM_NOTIFY: {
            const auto* n = reinterpret_cast<const NMHDR*>(lp);
            // A tab change shows the new page, runs its show handler and then lets the tab row
            // follow.
            if (n->hwndFrom == RzPageControl1 && n->code == TCN_SELCHANGE) {
                const int page = int(SendMessageW(RzPageControl1, TCM_GETCURSEL, 0, 0));
                selectPage(page);
                pageShown(page);
                tabRowChanged(RzPageControl1);
            } else if (logbook_) {
                logbook_->notify(*n);
            }
            return 0;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            // All three colour messages go to colours(), which is given the control's device
            // context and the control.
            return colours(HDC(wp), HWND(lp));
        case WM_TIMER:
            // Only the window's own timer is handled; any other ID is dropped.
            if (wp == kTimer1) Timer1Timer();
            return 0;
        case WM_ACTIVATE:
            // Not DefWindowProc: it would put the focus on the window itself,
            // and the next keystroke would be lost.
            if (HIWORD(wp)) break;  // minimized: the system's own handling
            // Both WA_ACTIVE and WA_CLICKACTIVE count as activation.
            activated(LOWORD(wp) != WA_INACTIVE);
            return 0;
        case WM_CONTEXTMENU:
            // A press on a plan tab's label or panel, passed up by its parent.
            if (planMenu(HWND(wp), {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)})) return 0;
            // Anywhere else the default handling runs, which can pass the message on to the
            // parent.
            break;
        case WM_SETCURSOR: {
            const auto it = byHwnd_.find(HWND(wp));
            // Link labels show the hand cursor; every other control keeps the cursor of its class.
            if (it != byHwnd_.end() && it->second->address) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        }
        case WM_DPICHANGED: {
            // Moved to a display of another resolution: the same design,
            // scaled anew, in the frame the system suggests.
            dpi_ = LOWORD(wp);
            layOut();
            const RECT* r = reinterpret_cast<const RECT*>(lp);
            SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_SETTINGCHANGE:
            // Regional settings may have changed the decimal separator, and the title and status
            // depend on the Form's texts, so both are read again.
            form_.setSeparator(separatorSource_());
            showTankState();
            return 0;
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd_, &r);
            // Returning 1 tells the system the background is erased: the whole client area painted
            // white.
            fill(HDC(wp), 0, 0, r.right, r.bottom, kWhite);
            return 1;
        }
        case WM_DESTROY:
            // The timer is killed first, so no WM_TIMER reaches a window being destroyed.
            KillTimer(hwnd_, kTimer1);
            // Closing the window ends runMessageLoop with exit code 0.
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK TForm2::windowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        // lpCreateParams is the this passed to CreateWindowExW. Messages that come before
        // WM_NCCREATE find no object and take the default path.
        auto* self = static_cast<TForm2*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = h;
        SetWindowLongPtrW(h, GWLP_USERDATA, LONG_PTR(self));
    }
    auto* self = reinterpret_cast<TForm2*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    // WM_NCCREATE itself must reach DefWindowProcW for the window to be created.
    if (!self || msg == WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        // After WM_NCDESTROY, no message belongs to this object. Clearing both links keeps the
        // destructor from destroying the window a second time.
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(h, msg, wp, lp);
    }
    return self->handle(msg, wp, lp);
}

}  // namespace zel::win
