// The controls of the Win32 window: built from the rows of layout/, placed
// and scaled for the display's resolution, and drawn in the looks of
// layout/looks.h (the edit fields' flat and raised frames, the white pages
// and group boxes, pictures, labels of several lines). The tanks tab's push
// buttons and list are the system's own, in the system's colours.

#include "win/controls.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "calc/keyfilter.h"
#include "win/logbook.h"

namespace zel::win {

std::wstring wide(std::u16string_view s) {
    return std::wstring(s.begin(), s.end());
}

std::u16string textOf(HWND h) {
    const int n = GetWindowTextLengthW(h);
    std::wstring w(size_t(n) + 1, L'\0');
    w.resize(size_t(GetWindowTextW(h, w.data(), n + 1)));
    return std::u16string(w.begin(), w.end());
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

namespace {

// How far right the text's ink reaches when a label draws it at 0: the
// drawn glyphs may reach past the advances that DrawTextW measures (Wine's
// Tahoma at 20 px, the header captions at 144 dpi, by up to a glyph).
int inkRight(HDC screen, HFONT font, const std::wstring& text, int measured) {
    const int width = measured + measured / 4 + 32;
    const int height = int(metricsOf(font).tmHeight) + 2;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) {
        DeleteDC(dc);
        return measured;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT r{0, 0, width, height};
    FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), int(text.size()), &r, kLabelText);
    GdiFlush();
    const auto* px = static_cast<const DWORD*>(bits);
    int right = 0;
    for (int y = 0; y < height; ++y)
        for (int x = width - 1; x >= right; --x)
            if ((px[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                right = x + 1;
                break;
            }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return right;
}

}  // namespace

int textWidth(HFONT font, std::u16string_view text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    const std::wstring w = wide(text);
    // Measured as a label draws it: the same call, the same flags, and
    // wide enough for its ink.
    RECT r{};
    DrawTextW(dc, w.c_str(), int(w.size()), &r, kLabelText | DT_CALCRECT);
    SelectObject(dc, old);
    const int width = w.empty() ? 0 : std::max(int(r.right), inkRight(dc, font, w, r.right));
    ReleaseDC(nullptr, dc);
    return width;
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

TForm2* formOf(HWND h) {
    return reinterpret_cast<TForm2*>(GetWindowLongPtrW(GetAncestor(h, GA_ROOT), GWLP_USERDATA));
}

HFONT TForm2::font(int px, bool bold) {
    const int key = px * 2 + (bold ? 1 : 0);
    for (auto& [k, f] : fonts_)
        if (k == key) return f;
    // A negative height is the character height: 11 px is Tahoma 8 pt. At
    // other resolutions the height is scaled down to whole pixels, never
    // up: type a fraction taller than the scaled design runs the header's
    // long captions into the buttons and fields right of them (13 px is
    // 20 px at 144 dpi, rounded, 4% wider than 1.5 times its width).
    HFONT f = CreateFontW(-(px * dpi_ / 96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                          FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Tahoma");
    fonts_.emplace_back(key, f);
    return f;
}

HWND TForm2::parentOf(const char* name) const {
    HWND parent = control(name);
    if (!parent) throw std::logic_error(std::string("no parent ") + name);
    return parent;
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
                c->picture = bitmapFor(row.text);
                break;
            case Kind::Radio:
                cls = L"BUTTON";
                style |= BS_RADIOBUTTON;
                break;
            case Kind::Button:
                cls = L"BUTTON";
                style |= BS_PUSHBUTTON | WS_TABSTOP;
                text = row.text;
                c->click = tankAction(row.name);
                break;
            case Kind::List:
                // One selected at a time; a double click opens it.
                cls = L"LISTBOX";
                style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
                break;
            case Kind::Combo:
                // Its items are put in by the page's owner (comboItems).
                cls = WC_COMBOBOXW;
                style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
                break;
            case Kind::Check:
                cls = L"BUTTON";
                style |= BS_AUTOCHECKBOX | WS_TABSTOP;
                text = row.text;
                break;
            case Kind::Table:
                // Read-only rows, one selected at a time and still shown
                // selected without the focus.
                cls = WC_LISTVIEWW;
                style |= LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER |
                         WS_BORDER | WS_TABSTOP;
                break;
            case Kind::Chart:
                cls = kChartClass;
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
            if (c->field) edits_[c->field] = h;
            SetWindowSubclass(h, editProc, 0, DWORD_PTR(c.get()));
        }
        if (row.kind == Kind::Label) SetWindowSubclass(h, labelProc, 0, DWORD_PTR(c.get()));
        if (row.kind == Kind::List) tankList_ = h;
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
        SetWindowSubclass(RzPageControl1, pageControlProc, 0, DWORD_PTR(this));
        pageControlRow_ = &row;
        byName_[row.name] = RzPageControl1;
        return;
    }
    std::wstring caption = wide(row.text);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(RzPageControl1, TCM_INSERTITEMW, pages_.size(), LPARAM(&item));
    pages_.push_back(CreateWindowExW(0, kPanelClass, L"",
                                     WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                     parentOf(row.parent), nullptr, instance_, nullptr));
    pageRows_.push_back(&row);
    byName_[row.name] = pages_.back();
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
    // Each tab as wide as on Linux: its caption, the padding on both sides
    // and the bevelled corner. The row draws and hits its tabs there; the
    // control's own places (measured its own way, with a margin) go unused.
    tabPlaces_.clear();
    int x = 0;
    for (const layout::ControlRow* page : pageRows_) {
        const int w = textWidth(windowFont, page->text) + 2 * scale(layout::kTabRow.padding) +
                      scale(layout::kTabRow.cut);
        tabPlaces_.push_back({x, 0, x + w, scale(layout::kTabHeight)});
        x += w;
    }
    // The pages inside the pane's one-pixel frame, below the tab row.
    for (size_t i = 0; i < pages_.size(); ++i) {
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
        // A drop-down list's height is its list's too: room for every item.
        const int tall = row.kind == Kind::Combo
                             ? scale(row.h) * int(layout::comboItems(row).size() + 1)
                             : scale(row.h);
        SetWindowPos(c->hwnd, nullptr, scale(row.x), scale(row.y), width, tall, place);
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
    if (logbook_) logbook_->layOut();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

LRESULT TForm2::colours(HDC dc, HWND from) {
    const auto it = byHwnd_.find(from);
    COLORREF background = kWhite, text = kBlack;
    int brush = -1;
    if (it != byHwnd_.end() && it->second->row && it->second->row->kind == layout::Kind::Edit) {
        // An edit field: its look's pair, the system's edit colours or the
        // design's; disabled, its text greyed for its background.
        const bool enabled = IsWindowEnabled(from);
        const layout::ColourPair pair = layout::coloursOf(*it->second->row, enabled);
        if (pair.background.desktop) brush = COLOR_WINDOW;
        background = colourOf(pair.background, COLOR_WINDOW);
        text = colourOf(pair.text, enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    }
    SetTextColor(dc, text);
    SetBkColor(dc, background);
    if (brush >= 0) return LRESULT(GetSysColorBrush(brush));
    SetDCBrushColor(dc, background);
    return LRESULT(GetStockObject(DC_BRUSH));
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
                const Bitmap* p = reinterpret_cast<const Control*>(record)->picture;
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
                              p->width, p->height, p->bgra.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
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

// The labels draw their caption themselves, with the font and flags their
// width was measured with (textWidth): the system's static control draws a
// little wider than that at some sizes, and lost the last glyph at 144 dpi.
LRESULT CALLBACK TForm2::labelProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                   DWORD_PTR data) {
    const auto* c = reinterpret_cast<const Control*>(data);
    switch (msg) {
        case WM_PAINT:
        case WM_PRINTCLIENT: {
            PAINTSTRUCT ps{};
            HDC dc = msg == WM_PAINT ? BeginPaint(h, &ps) : HDC(wp);
            RECT r;
            GetClientRect(h, &r);
            // The colours the parent gives a static control.
            auto brush =
                HBRUSH(SendMessageW(GetParent(h), WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(h)));
            FillRect(dc, &r, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
            if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            HGDIOBJ old = SelectObject(dc, c->font);
            SetBkMode(dc, TRANSPARENT);
            const int n = GetWindowTextLengthW(h);
            std::wstring text(size_t(n) + 1, L'\0');
            text.resize(size_t(GetWindowTextW(h, text.data(), n + 1)));
            if (c->wrap) {
                // Sentences: wrapped at word breaks, from the top.
                DrawTextW(dc, text.c_str(), int(text.size()), &r,
                          DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
                SelectObject(dc, old);
                if (msg == WM_PAINT) EndPaint(h, &ps);
                return 0;
            }
            // A caption of several lines (the tanks tab's status) shares the
            // height evenly, each line cut short with "…" rather than clipped.
            const std::u16string caption(text.begin(), text.end());
            const std::vector<std::u16string_view> parts = lines(caption);
            const UINT flags = parts.size() > 1 ? kLabelText | DT_END_ELLIPSIS : kLabelText;
            const int band = r.bottom / int(parts.size());
            for (size_t i = 0; i < parts.size(); ++i) {
                const std::wstring line = wide(parts[i]);
                RECT at{0, int(i) * band, r.right, int(i + 1) * band};
                DrawTextW(dc, line.c_str(), int(line.size()), &at, flags);
            }
            SelectObject(dc, old);
            if (msg == WM_PAINT) EndPaint(h, &ps);
            return 0;
        }
        case WM_SETTEXT:
        case WM_ENABLE: {
            const LRESULT result = DefSubclassProc(h, msg, wp, lp);
            InvalidateRect(h, nullptr, TRUE);
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(h, labelProc, 0);
            break;
    }
    return DefSubclassProc(h, msg, wp, lp);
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
            // The logbook's fields (no field of the form) have their own rules.
            if (c->field && keyRules(c->field).filter != KeyFilter::None) {
                TForm2* self = formOf(h);
                if (!self) break;
                char16_t key = char16_t(wp);
                self->EditKeyPress(c->field, key);
                // Enter is let through by the filter but inserts nothing.
                if (key == 0 || key == kEnter) return 0;
                wp = key;
            }
            break;
        case WM_CONTEXTMENU:
            // On a plan tab the field's menu also holds the plan's commands.
            if (TForm2* self = formOf(h);
                self && self->planMenu(h, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}))
                return 0;
            break;
        case WM_NCDESTROY:
            RemoveWindowSubclass(h, editProc, 0);
            break;
    }
    return DefSubclassProc(h, msg, wp, lp);
}

}  // namespace zel::win
