// The page control's tab row, drawn as the Linux window draws it
// (layout::kTabRow): tabs with a bevelled top-right corner in their page's
// colour and a silver outline, silver under the mouse, the open tab opening
// into its page and the others standing lower; the pane white in a silver
// frame. The system's tab control stays underneath: it keeps the selection,
// the arrow keys and the mouse; its painting is the window's, and so is what
// accessibility tools read of it (accessibility.cpp).

#include "win/controls.h"
// The tab control's messages; needs windows.h first.
#include <commctrl.h>
#include <windowsx.h>

namespace zel::win {

using layout::kTabRow;

std::vector<RECT> tabRects(HWND tabs) {
    const TForm2* form = formOf(tabs);
    return form ? form->tabPlaces() : std::vector<RECT>();
}

std::wstring tabCaption(HWND tabs, int tab) {
    wchar_t caption[128] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 128;
    SendMessageW(tabs, TCM_GETITEMW, tab, LPARAM(&item));
    return caption;
}

int tabAt(HWND tabs, POINT p) {
    const std::vector<RECT> rects = tabRects(tabs);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) return int(i);
    return -1;
}

namespace {

void paintTabRow(HWND tabs, HDC dc, int dpi, int hovered) {
    const auto scale = [dpi](int v) { return MulDiv(v, dpi, 96); };
    RECT client;
    GetClientRect(tabs, &client);
    const int rowH = scale(layout::kTabHeight);
    // The window's white behind the tabs, the pane's silver frame below.
    fill(dc, 0, 0, client.right, rowH, kWhite);
    fill(dc, 0, rowH - 1, client.right, client.bottom - rowH + 1, rgb(kTabRow.outline));
    fill(dc, 1, rowH, client.right - 2, client.bottom - rowH - 1, rgb(kTabRow.pageColour));

    const int current = int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
    const bool focused = GetFocus() == tabs;
    HFONT font = HFONT(SendMessageW(tabs, WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kBlack);
    HPEN outline = CreatePen(PS_SOLID, 1, rgb(kTabRow.outline));
    HGDIOBJ oldPen = SelectObject(dc, outline);
    const int cut = scale(kTabRow.cut);
    const std::vector<RECT> rects = tabRects(tabs);
    for (int i = 0; i < int(rects.size()); ++i) {
        // Inclusive pixel corners, as the outline passes through them.
        const bool open = i == current;
        const int l = rects[size_t(i)].left, r = rects[size_t(i)].right - 2;
        const int t = open ? 0 : scale(kTabRow.lowered), b = rowH - 1;
        const COLORREF face =
            i == hovered && !open ? rgb(kTabRow.hovered) : rgb(kTabRow.pageColour);
        HBRUSH brush = CreateSolidBrush(face);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        const POINT shape[] = {{l, b}, {l, t}, {r - cut, t}, {r, t + cut}, {r, b}};
        Polygon(dc, shape, 5);
        SelectObject(dc, oldBrush);
        DeleteObject(brush);
        if (open) fill(dc, l + 1, b, r - l - 1, 1, face);  // open into the page below

        const std::wstring caption = tabCaption(tabs, i);
        RECT text{l + 2, t, r - cut + 1, b + 1};
        DrawTextW(dc, caption.c_str(), -1, &text,
                  DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX);
        if (open && focused) {
            RECT ring = text;
            DrawTextW(dc, caption.c_str(), -1, &ring, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
            OffsetRect(&ring, (text.left + text.right - ring.left - ring.right) / 2,
                       (text.top + text.bottom - ring.top - ring.bottom) / 2);
            InflateRect(&ring, 1, 1);
            DrawFocusRect(dc, &ring);
        }
    }
    SelectObject(dc, oldPen);
    DeleteObject(outline);
    SelectObject(dc, oldFont);
}

}  // namespace

// The system's tab control, painted by the window and hit by its own places.
LRESULT CALLBACK TForm2::pageControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                         DWORD_PTR data) {
    auto* self = reinterpret_cast<TForm2*>(data);
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            paintTabRow(h, dc, self->dpi_, self->hoveredTab_);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            paintTabRow(h, HDC(wp), self->dpi_, self->hoveredTab_);
            return 0;
        case WM_MOUSEMOVE: {
            const int at = tabAt(h, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (at != self->hoveredTab_) {
                self->hoveredTab_ = at;
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, h, 0};
                TrackMouseEvent(&track);
                InvalidateRect(h, nullptr, FALSE);
            }
            break;
        }
        case WM_MOUSELEAVE:
            self->hoveredTab_ = -1;
            InvalidateRect(h, nullptr, FALSE);
            break;
        case WM_LBUTTONDOWN: {
            // The tabs where they are drawn: a press selects as the control would.
            const int at = tabAt(h, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
            if (at < 0) return 0;
            SetFocus(h);
            if (at != int(SendMessageW(h, TCM_GETCURSEL, 0, 0))) self->switchPage(at);
            return 0;
        }
        case WM_SETFOCUS: {
            InvalidateRect(h, nullptr, FALSE);
            const LRESULT result = DefSubclassProc(h, msg, wp, lp);
            // For accessibility tools the focus is on the open tab.
            const int open = int(SendMessageW(h, TCM_GETCURSEL, 0, 0));
            if (open >= 0) NotifyWinEvent(EVENT_OBJECT_FOCUS, h, OBJID_CLIENT, open + 1);
            return result;
        }
        case WM_KILLFOCUS:
            InvalidateRect(h, nullptr, FALSE);
            break;
        case WM_GETOBJECT:
            if (LONG(DWORD(lp)) == OBJID_CLIENT) return tabRowObject(h, wp);
            break;
        case kOpenTabMessage:
            if (int(wp) != int(SendMessageW(h, TCM_GETCURSEL, 0, 0))) self->switchPage(int(wp));
            return 0;
        case WM_NCDESTROY:
            RemoveWindowSubclass(h, pageControlProc, 0);
            break;
    }
    const LRESULT result = DefSubclassProc(h, msg, wp, lp);
    // The control repaints its selection itself on some changes (a key, a
    // new selection): the whole row is the window's to draw.
    if (msg == TCM_SETCURSEL || msg == WM_KEYDOWN) InvalidateRect(h, nullptr, FALSE);
    return result;
}

// Another page opened from the keyboard or the mouse, as the tab control
// notifies it: TCN_SELCHANGING, the selection, TCN_SELCHANGE.
void TForm2::switchPage(int index) {
    const int count = int(SendMessageW(RzPageControl1, TCM_GETITEMCOUNT, 0, 0));
    if (count <= 0) return;
    index = (index % count + count) % count;
    NMHDR n{RzPageControl1, UINT_PTR(GetDlgCtrlID(RzPageControl1)), UINT(TCN_SELCHANGING)};
    if (SendMessageW(hwnd_, WM_NOTIFY, n.idFrom, LPARAM(&n))) return;
    SendMessageW(RzPageControl1, TCM_SETCURSEL, index, 0);
    n.code = UINT(TCN_SELCHANGE);
    SendMessageW(hwnd_, WM_NOTIFY, n.idFrom, LPARAM(&n));
    InvalidateRect(RzPageControl1, nullptr, FALSE);
}

}  // namespace zel::win
