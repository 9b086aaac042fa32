#include "win/window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <stdexcept>

#include "calc/calculators.h"
#include "calc/handlers.h"
#include "calc/keyfilter.h"
#include "calc/pass.h"
#include "layout/links.h"
#include "layout/looks.h"
#include "numrules/errors.h"
#include "win/pictures.h"

namespace zel::win {
namespace {

constexpr COLORREF rgb(layout::Rgb c) {
    return RGB(c.r, c.g, c.b);
}

// The window's fixed colours (layout/looks.h).
constexpr COLORREF kWhite = rgb(layout::kWindowColours.background.rgb);
constexpr COLORREF kBlack = rgb(layout::kWindowColours.text.rgb);
constexpr COLORREF kFrame = rgb(layout::kFrame);
constexpr COLORREF kRaisedEdge = rgb(layout::kRaisedEdge);
constexpr COLORREF kRaisedLight = rgb(layout::kRaisedLight);
constexpr COLORREF kBoxFrame = rgb(layout::kBoxFrame);

// One colour of a pair: the design's, or the system's for its role.
COLORREF colourOf(const layout::Colour& c, int systemRole) {
    return c.desktop ? GetSysColor(systemRole) : rgb(c.rgb);
}

constexpr UINT_PTR kTimer1 = 1;
constexpr int kPageControlId = 100;

constexpr wchar_t kWindowClass[] = L"TForm2";
constexpr wchar_t kPanelClass[] = L"ZelPanel";
constexpr wchar_t kPictureClass[] = L"ZelPicture";
constexpr wchar_t kRowsClass[] = L"ZelRows";

std::wstring wide(std::u16string_view s) {
    return std::wstring(s.begin(), s.end());
}

// A caption as the label shows it: the trailing tabs of the design only
// widen the label.
std::u16string_view shownCaption(std::u16string_view caption) {
    while (!caption.empty() && caption.back() == u'\t') caption.remove_suffix(1);
    return caption;
}

std::vector<std::u16string_view> lines(std::u16string_view text) {
    std::vector<std::u16string_view> out;
    for (;;) {
        const auto nl = text.find(u'\n');
        out.push_back(text.substr(0, nl));
        if (nl == std::u16string_view::npos) return out;
        text.remove_prefix(nl + 1);
    }
}

int textWidth(HFONT font, std::u16string_view text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    const std::wstring w = wide(text);
    GetTextExtentPoint32W(dc, w.c_str(), int(w.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

TEXTMETRICW metricsOf(HFONT font) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm;
}

void fill(HDC dc, int x, int y, int w, int h, COLORREF colour) {
    const RECT r{x, y, x + w, y + h};
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void registerClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc, HCURSOR cursor) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    if (name == kWindowClass) {
        // The executable's icon (the first icon of its resources).
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    }
    RegisterClassExW(&wc);  // already registered by an earlier window: fine
}

void openInBrowser(const char* address) {
    const std::string a(address);
    ShellExecuteW(nullptr, L"open", std::wstring(a.begin(), a.end()).c_str(), nullptr, nullptr,
                  SW_SHOWNORMAL);
}

void showErrorBox(HWND owner, const std::wstring& caption, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

TForm2* formOf(HWND h) {
    return reinterpret_cast<TForm2*>(GetWindowLongPtrW(GetAncestor(h, GA_ROOT), GWLP_USERDATA));
}

}  // namespace

// What the window keeps of each control it built.
struct TForm2::Control {
    const layout::ControlRow* row = nullptr;
    HWND hwnd = nullptr;
    Field field = Field(0);
    layout::LookStyle style{};
    bool box = false;  // a group box draws its frame
    const Picture* picture = nullptr;
    const char* address = nullptr;  // a link label's page
    HFONT font = nullptr;
    int frame = 0, insetTop = 0, insetBottom = 0;  // an edit field's non-client band
    int pitch = 0;                                 // rows of a several-line label
};

char16_t regionalDecimalSeparator() {
    wchar_t buffer[8] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
    return n == 2 ? char16_t(buffer[0]) : u'.';  // n counts the terminating zero
}

std::wstring applicationTitle(std::wstring_view path) {
    const auto slash = path.find_last_of(L"\\/");
    if (slash != std::wstring_view::npos) path.remove_prefix(slash + 1);
    std::wstring name(path.substr(0, path.find(L'.')));
    if (name.size() > 1) CharLowerBuffW(name.data() + 1, DWORD(name.size() - 1));
    return name;
}

TForm2::TForm2(HINSTANCE instance)
    : instance_(instance),
      form_(regionalDecimalSeparator()),
      errorBox_(showErrorBox),
      urlOpener_(openInBrowser),
      separatorSource_(regionalDecimalSeparator) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    registerClass(instance, kWindowClass, windowProc, LoadCursorW(nullptr, IDC_ARROW));
    registerClass(instance, kPanelClass, panelProc, LoadCursorW(nullptr, IDC_ARROW));
    registerClass(instance, kPictureClass, pictureProc, LoadCursorW(nullptr, IDC_ARROW));
    registerClass(instance, kRowsClass, rowsProc, LoadCursorW(nullptr, IDC_ARROW));

    installHandlers(form_);
    form_.setObserver([this](Field f, const std::u16string& text) {
        HWND e = edit(f);
        if (!e || textOf(e) == text) return;  // the user's own edit: keep caret and undo
        setText(e, text);
    });

    dpi_ = int(GetDpiForSystem());
    // Tool-window frame with a close box only, its own task-bar button,
    // fixed client size, centred on the desktop's work area.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_APPWINDOW;
    RECT frame{0, 0, scale(layout::kClientWidth), scale(layout::kClientHeight)};
    AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, UINT(dpi_));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int x = area.left + (area.right - area.left - w) / 2;
    const int y = area.top + (area.bottom - area.top - h) / 2;
    CreateWindowExW(exStyle, kWindowClass, wide(layout::kCaption).c_str(), style, x, y, w, h,
                    nullptr, nullptr, instance, this);
    if (!hwnd_) throw std::runtime_error("cannot create the window");
    byName_["TForm2"] = hwnd_;
    build();
    building_ = false;
    if (!SetTimer(hwnd_, kTimer1, 1000, nullptr)) {
        DestroyWindow(hwnd_);
        throw std::runtime_error("Not enough timers available");
    }
}

TForm2::~TForm2() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    for (auto& [key, f] : fonts_) DeleteObject(f);
}

HWND TForm2::control(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

HFONT TForm2::font(int px, bool bold) {
    const int key = px * 2 + (bold ? 1 : 0);
    for (auto& [k, f] : fonts_)
        if (k == key) return f;
    // A negative height is the character height: 11 px is Tahoma 8 pt.
    HFONT f = CreateFontW(-scale(px), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    fonts_.emplace_back(key, f);
    return f;
}

HWND TForm2::parentOf(const char* name) const {
    HWND parent = control(name);
    if (!parent) throw std::logic_error(std::string("no parent ") + name);
    return parent;
}

void TForm2::build() {
    buildRows(layout::windowRows());
    for (int i = 0; i < 3; ++i) radios_[i] = control("RzRadioButton" + std::to_string(i + 1));
    SendMessageW(radios_[0], BM_SETCHECK, BST_CHECKED, 0);

    for (const layout::LinkLabel& link : layout::kLinkLabels) {
        HWND h = control(link.label);
        byHwnd_.at(h)->address = link.address;
        if (!link.showsHost) continue;
        const std::string_view host = layout::hostOf(link.address);
        SetWindowTextW(h, std::wstring(host.begin(), host.end()).c_str());
    }
    layOut();

    // The design texts: runs no handler.
    layout::setStartTexts(form_);
    selectPage(0);
}

// Creates the controls of `rows` in order; layOut() places them.
void TForm2::buildRows(std::span<const layout::ControlRow> rows) {
    using layout::Kind;
    for (const layout::ControlRow& row : rows) {
        if (row.kind == Kind::PageControl || row.kind == Kind::Page) {
            buildPageRow(row);
            continue;
        }
        auto c = std::make_unique<Control>();
        c->row = &row;
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
        if (!row.hidden) style |= WS_VISIBLE;
        if (row.disabled) style |= WS_DISABLED;
        const wchar_t* cls = L"STATIC";
        std::u16string_view text;
        switch (row.kind) {
            case Kind::Label:
                style |= SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE | SS_NOTIFY;
                text = shownCaption(row.text);
                break;
            case Kind::Rows:
                cls = kRowsClass;
                c->pitch = row.h / int(lines(row.text).size());
                text = row.text;
                break;
            case Kind::Edit:
                cls = L"EDIT";
                c->style = layout::lookStyle(row.look);
                style |= ES_AUTOHSCROLL |
                         (c->style.align == layout::Align::Centre ? ES_CENTER : ES_LEFT);
                break;
            case Kind::GroupBox:
                cls = kPanelClass;
                c->box = true;
                style |= WS_CLIPCHILDREN;
                break;
            case Kind::Picture:
                cls = kPictureClass;
                c->picture = pictureFor(row.text);
                break;
            case Kind::Radio:
                cls = L"BUTTON";
                style |= BS_RADIOBUTTON;
                break;
            case Kind::PageControl:
            case Kind::Page:
                break;
        }
        HWND h = CreateWindowExW(0, cls, wide(text).c_str(), style, 0, 0, 0, 0,
                                 parentOf(row.parent), nullptr, instance_, nullptr);
        c->hwnd = h;
        // Later rows are drawn over earlier ones, as in the design.
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (row.kind == Kind::Edit) {
            c->field = row.field;
            edits_[c->field] = h;
            SetWindowSubclass(h, editProc, 0, DWORD_PTR(c.get()));
        }
        SetWindowLongPtrW(h, GWLP_USERDATA, LONG_PTR(c.get()));
        byName_[row.name] = h;
        byHwnd_[h] = c.get();
        controls_.push_back(std::move(c));
    }
}

// The page control (a tab control) and its pages, each a white panel on it
// under its tab; layOut() places them.
void TForm2::buildPageRow(const layout::ControlRow& row) {
    if (row.kind == layout::Kind::PageControl) {
        RzPageControl1 = CreateWindowExW(
            0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0,
            0, 0, parentOf(row.parent), HMENU(INT_PTR(kPageControlId)), instance_, nullptr);
        SetWindowPos(RzPageControl1, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        pageControlRow_ = &row;
        byName_[row.name] = RzPageControl1;
        return;
    }
    const int i = pageCount_++;
    std::wstring caption = wide(row.text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(RzPageControl1, TCM_INSERTITEMW, i, LPARAM(&item));
    pages_[i] = CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                0, 0, 0, 0, parentOf(row.parent), nullptr, instance_, nullptr);
    pageRows_[i] = &row;
    byName_[row.name] = pages_[i];
}

// Places and sizes every control, gives it its font and, for the edit
// fields, the band of their frame: at 96 dpi the design's pixels, at other
// resolutions the same scaled.
void TForm2::layOut() {
    using layout::Kind;
    std::vector<std::pair<int, HFONT>> old;
    old.swap(fonts_);
    const HFONT windowFont = font(11, false);
    SendMessageW(hwnd_, WM_SETFONT, WPARAM(windowFont), FALSE);
    const UINT place = SWP_NOZORDER | SWP_NOACTIVATE;

    const layout::ControlRow& pc = *pageControlRow_;
    SetWindowPos(RzPageControl1, nullptr, scale(pc.x), scale(pc.y), scale(pc.w), scale(pc.h),
                 place);
    SendMessageW(RzPageControl1, WM_SETFONT, WPARAM(windowFont), FALSE);
    SendMessageW(RzPageControl1, TCM_SETITEMSIZE, 0, MAKELPARAM(0, scale(layout::kTabHeight)));
    // The pages inside the pane's one-pixel frame, below the tab row.
    for (int i = 0; i < 4; ++i) {
        const layout::ControlRow& page = *pageRows_[i];
        SetWindowPos(pages_[i], nullptr, scale(page.x), scale(page.y), scale(page.w), scale(page.h),
                     place);
        SendMessageW(pages_[i], WM_SETFONT, WPARAM(windowFont), FALSE);
    }

    for (const auto& c : controls_) {
        const layout::ControlRow& row = *c->row;
        c->font = font(row.fontPx, row.bold);
        int width = scale(row.w);
        if (row.kind == Kind::Label || row.kind == Kind::Rows) {
            // Labels size themselves to their caption: at least the design
            // width, or exactly the caption on the info tab (so that a link
            // reacts over its text only).
            const std::u16string caption = textOf(c->hwnd);
            int need = 0;
            for (auto line : lines(caption))
                need = std::max(need, textWidth(c->font, line) + scale(1));
            width = layout::fitsCaptionExactly(row) ? need : std::max(width, need);
        }
        SetWindowPos(c->hwnd, nullptr, scale(row.x), scale(row.y), width, scale(row.h), place);
        SendMessageW(c->hwnd, WM_SETFONT, WPARAM(c->font), FALSE);
        if (row.kind != Kind::Edit) continue;
        // The text stands centred in the height between the frames, one
        // pixel clear of the frame at the sides.
        c->frame = scale(c->style.frame);
        const int textHeight = int(metricsOf(c->font).tmHeight);
        const int height = scale(row.h);
        c->insetTop = std::max(c->frame, (height - textHeight) / 2);
        c->insetBottom = std::max(c->frame, height - textHeight - c->insetTop);
        SendMessageW(c->hwnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                     MAKELPARAM(scale(1), scale(1)));
        SetWindowPos(c->hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    }
    for (auto& [key, f] : old) DeleteObject(f);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TForm2::setSeparatorSource(std::function<char16_t()> source) {
    separatorSource_ = std::move(source);
    form_.setSeparator(separatorSource_());
}

void TForm2::show(int showCommand) {
    const bool first = !IsWindowVisible(hwnd_);
    ShowWindow(hwnd_, showCommand);
    UpdateWindow(hwnd_);
    if (!first) return;
    pageShown(int(SendMessageW(RzPageControl1, TCM_GETCURSEL, 0, 0)));
    SetFocus(edit(Edit1));
}

void TForm2::setText(HWND h, const std::u16string& text) {
    ++programWrites_;
    SetWindowTextW(h, wide(text).c_str());
    --programWrites_;
}

std::u16string TForm2::textOf(HWND h) const {
    const int n = GetWindowTextLengthW(h);
    std::wstring w(size_t(n) + 1, L'\0');
    w.resize(size_t(GetWindowTextW(h, w.data(), n + 1)));
    return std::u16string(w.begin(), w.end());
}

bool TForm2::guarded(Origin origin, const std::function<void()>& work) {
    return runGuarded(form_, gate_, origin, work, [this](const std::u16string& text) {
        ReleaseCapture();
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        errorBox_(hwnd_, applicationTitle(path), wide(text));
    });
}

void TForm2::Timer1Timer() {
    guarded(Origin::Tick, [this] { zel::Timer1Timer(form_); });
}

// The single-dose heading shows on the pages whose rows say so.
void TForm2::applyPageRule(int index) {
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

void TForm2::selectPage(int index) {
    for (int i = 0; i < 4; ++i) ShowWindow(pages_[i], i == index ? SW_SHOWNA : SW_HIDE);
}

void TForm2::pageShown(int index) {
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
    guarded(Origin::User, [&] { writeModeCaptions(form_, view); });
    for (const FieldSwitch& s : view.enabled) EnableWindow(edit(s.field), s.on);
    for (const FieldSwitch& s : view.shown) ShowWindow(edit(s.field), s.on ? SW_SHOWNA : SW_HIDE);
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

// --- Keystroke filters and the page-activation refresh ---

void TForm2::EditKeyPress(Field field, char16_t& Key) {
    const KeyOutcome out = pressKey(
        form_, field, Key,
        [this](Origin origin, const std::function<void()>& work) { return guarded(origin, work); });
    if (out.keepFocus) SetFocus(edit(field));
    Key = out.key;
}

void TForm2::RzPageControl1MouseActivate() {
    guarded(Origin::User, [this] { zel::RzPageControl1MouseActivate(form_); });
}

// --- Events ---

void TForm2::onEditChanged(Field f, HWND e) {
    if (building_ || programWrites_ > 0) return;  // the Form runs the handler of its own writes
    const std::u16string text = textOf(e);
    guarded(Origin::User, [&] { form_.edited(f, text); });
}

void TForm2::onCommand(HWND from, int code) {
    const auto it = byHwnd_.find(from);
    if (it == byHwnd_.end()) return;
    Control& c = *it->second;
    if (code == EN_CHANGE && c.field) {
        onEditChanged(c.field, from);
    } else if (code == BN_CLICKED && c.row && c.row->kind == layout::Kind::Radio) {
        // A click runs its handler only when the button becomes selected.
        if (SendMessageW(from, BM_GETCHECK, 0, 0) == BST_CHECKED) return;
        if (from == radios_[0]) RzRadioButton1Click();
        if (from == radios_[1]) RzRadioButton2Click();
        if (from == radios_[2]) RzRadioButton3Click();
    } else if (code == STN_CLICKED && c.address) {
        urlOpener_(c.address);
    }
}

LRESULT TForm2::colours(HDC dc, HWND from) {
    const auto it = byHwnd_.find(from);
    COLORREF background = kWhite, text = kBlack;
    int brush = -1;
    if (it != byHwnd_.end() && it->second->field) {
        // An edit field: its look's pair, the system's edit colours or the design's.
        const layout::ColourPair pair = layout::coloursOf(*it->second->row);
        if (pair.background.desktop) brush = COLOR_WINDOW;
        background = colourOf(pair.background, COLOR_WINDOW);
        text = colourOf(pair.text, COLOR_WINDOWTEXT);
    }
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    if (brush >= 0) return LRESULT(GetSysColorBrush(brush));
    SetDCBrushColor(dc, background);
    return LRESULT(GetStockObject(DC_BRUSH));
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
    for (HWND r : radios_)
        if (SendMessageW(r, BM_GETCHECK, 0, 0) == BST_CHECKED) order.push_back(r);
    std::erase_if(order, [](HWND h) { return !h || !IsWindowVisible(h) || !IsWindowEnabled(h); });
    return order;
}

bool TForm2::preTranslate(const MSG& msg) {
    const bool ours = msg.hwnd == hwnd_ || IsChild(hwnd_, msg.hwnd);
    if (!ours) return false;
    switch (msg.message) {
        case WM_KEYDOWN:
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
            return false;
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

LRESULT TForm2::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            if (lp) onCommand(HWND(lp), HIWORD(wp));
            return 0;
        case WM_NOTIFY: {
            const auto* n = reinterpret_cast<const NMHDR*>(lp);
            if (n->hwndFrom == RzPageControl1 && n->code == TCN_SELCHANGE) {
                const int page = int(SendMessageW(RzPageControl1, TCM_GETCURSEL, 0, 0));
                selectPage(page);
                pageShown(page);
            }
            return 0;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return colours(HDC(wp), HWND(lp));
        case WM_TIMER:
            if (wp == kTimer1) Timer1Timer();
            return 0;
        case WM_SETCURSOR: {
            const auto it = byHwnd_.find(HWND(wp));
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
            form_.setSeparator(separatorSource_());
            return 0;
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd_, &r);
            fill(HDC(wp), 0, 0, r.right, r.bottom, kWhite);
            return 1;
        }
        case WM_DESTROY:
            KillTimer(hwnd_, kTimer1);
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd_, msg, wp, lp);
}

LRESULT CALLBACK TForm2::windowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TForm2*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = h;
        SetWindowLongPtrW(h, GWLP_USERDATA, LONG_PTR(self));
    }
    auto* self = reinterpret_cast<TForm2*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (!self || msg == WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(h, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(h, msg, wp, lp);
    }
    return self->handle(msg, wp, lp);
}

namespace {

// The paint of the window's own control classes: white, then what `draw`
// puts on it, given the control's record.
template <class Draw>
LRESULT paintOnWhite(HWND h, Draw draw) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    fill(dc, 0, 0, r.right, r.bottom, kWhite);
    if (const LONG_PTR c = GetWindowLongPtrW(h, GWLP_USERDATA)) draw(dc, r, c);
    EndPaint(h, &ps);
    return 0;
}

}  // namespace

// Pages and group boxes: white, a group box in a thin frame with rounded
// corners; what their controls report goes on to the window.
LRESULT CALLBACK TForm2::panelProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return SendMessageW(GetAncestor(h, GA_ROOT), msg, wp, lp);
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            return paintOnWhite(h, [](HDC dc, const RECT& r, LONG_PTR record) {
                if (!reinterpret_cast<const Control*>(record)->box) return;
                HPEN pen = CreatePen(PS_SOLID, 1, kBoxFrame);
                HGDIOBJ oldPen = SelectObject(dc, pen);
                HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
                RoundRect(dc, 0, 0, r.right, r.bottom, 5, 5);
                SelectObject(dc, oldBrush);
                DeleteObject(SelectObject(dc, oldPen));
            });
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// A picture drawn from the top-left corner of its box, clipped to it.
LRESULT CALLBACK TForm2::pictureProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            return paintOnWhite(h, [h](HDC dc, const RECT&, LONG_PTR record) {
                const Picture* p = reinterpret_cast<const Control*>(record)->picture;
                const TForm2* self = formOf(h);
                if (!p || !self) return;
                BITMAPINFO bi{};
                bi.bmiHeader.biSize = sizeof bi.bmiHeader;
                bi.bmiHeader.biWidth = p->width;
                bi.bmiHeader.biHeight = -p->height;  // top row first
                bi.bmiHeader.biPlanes = 1;
                bi.bmiHeader.biBitCount = 32;
                bi.bmiHeader.biCompression = BI_RGB;
                SetStretchBltMode(dc, COLORONCOLOR);
                StretchDIBits(dc, 0, 0, self->scale(p->width), self->scale(p->height), 0, 0,
                              p->width, p->height, p->bgra, &bi, DIB_RGB_COLORS, SRCCOPY);
            });
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// A label of several lines at a fixed pitch, each line on the bottom of its
// row, in black on the fixed white.
LRESULT CALLBACK TForm2::rowsProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            return paintOnWhite(h, [h](HDC dc, const RECT&, LONG_PTR record) {
                const Control& c = *reinterpret_cast<const Control*>(record);
                const TForm2* self = formOf(h);
                if (!self) return;
                HGDIOBJ old = SelectObject(dc, c.font);
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, kBlack);
                SetTextAlign(dc, TA_BASELINE | TA_LEFT);
                const int pitch = self->scale(c.pitch);
                int baseline = pitch - int(metricsOf(c.font).tmDescent);
                for (auto line : lines(c.row->text)) {
                    const std::wstring w = wide(line);
                    TextOutW(dc, 0, baseline, w.c_str(), int(w.size()));
                    baseline += pitch;
                }
                SelectObject(dc, old);
            });
    }
    return DefWindowProcW(h, msg, wp, lp);
}

// The edit fields: a flat frame (or the raised one of the single-dose
// cells) drawn in the non-client band, the text centred in the height
// between, and the keystroke filter of the numeric inputs on WM_CHAR.
LRESULT CALLBACK TForm2::editProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                  DWORD_PTR data) {
    auto* c = reinterpret_cast<Control*>(data);
    switch (msg) {
        case WM_NCCALCSIZE: {
            RECT* r = wp ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lp)->rgrc[0]
                         : reinterpret_cast<RECT*>(lp);
            r->left += c->frame;
            r->right -= c->frame;
            r->top += c->insetTop;
            r->bottom -= c->insetBottom;
            return 0;
        }
        case WM_NCPAINT: {
            RECT wr;
            GetWindowRect(h, &wr);
            const int w = wr.right - wr.left, ht = wr.bottom - wr.top, f = c->frame;
            HDC dc = GetWindowDC(h);
            ExcludeClipRect(dc, f, c->insetTop, w - f, ht - c->insetBottom);
            const COLORREF bg = colourOf(c->style.colours.background, COLOR_WINDOW);
            fill(dc, 0, 0, w, ht, bg);
            if (c->style.raised) {
                fill(dc, 0, ht - f, w, f, kRaisedEdge);
                fill(dc, w - f, 0, f, ht, kRaisedEdge);
                fill(dc, 0, 0, f, ht - f, kRaisedLight);
                fill(dc, 0, 0, w - f, f, kRaisedLight);
            } else {
                fill(dc, 0, 0, w, f, kFrame);
                fill(dc, 0, ht - f, w, f, kFrame);
                fill(dc, 0, f, f, ht - 2 * f, kFrame);
                fill(dc, w - f, f, f, ht - 2 * f, kFrame);
            }
            ReleaseDC(h, dc);
            return 0;
        }
        case WM_CHAR:
            if (keyRules(c->field).filter != KeyFilter::None) {
                TForm2* self = formOf(h);
                if (!self) break;
                char16_t key = char16_t(wp);
                self->EditKeyPress(c->field, key);
                // Enter is let through by the filter but inserts nothing.
                if (key == 0 || key == kEnter) return 0;
                wp = key;
            }
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(h, editProc, 0);
            break;
    }
    return DefSubclassProc(h, msg, wp, lp);
}

void processPendingMessages(TForm2& window) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            return;
        }
        if (window.preTranslate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

int runMessageLoop(TForm2& window) {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (window.preTranslate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return int(m.wParam);
}

}  // namespace zel::win
