// The logbook tab of the Win32 window (see logbook.h): the tab's controls
// are the window's, built from layout::logRows() with the window's rows;
// the entry editor is a modal dialog whose controls come from
// layout::entryRows(); the chart control paints layout::layoutChart's shapes.

#include "win/logbook.h"

#include "win/controls.h"
#include "win/uptake.h"
// The list view's calls; need windows.h first.
#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "calc/keyfilter.h"
#include "layout/logbook.h"
#include "layout/logview.h"
#include "numrules/errors.h"

namespace zel::win {
namespace {

void setText(HWND h, std::u16string_view text) {
    SetWindowTextW(h, wide(text).c_str());
}

// The window a control of the tab or of the editor serves: the main window,
// which owns the editor.
TForm2* ownerForm(HWND h) {
    return reinterpret_cast<TForm2*>(
        GetWindowLongPtrW(GetAncestor(h, GA_ROOTOWNER), GWLP_USERDATA));
}

// A filtered field of the tab or of the editor takes every text through
// layout::logKey, as the window's own decimal fields take keystrokes through
// their rules.
void watchKeys(HWND field, const layout::ControlRow& row) {
    if (row.kind != layout::Kind::Edit || !layout::logKeyFiltered(row.name)) return;
    holdToKeyRule(field, [field, name = row.name](std::u16string_view text, char16_t typed) {
        TForm2* form = ownerForm(field);
        return form ? layout::logKey(name, text, typed, form->form().separator())
                    : KeyOutcome{typed};
    });
}

void fillCombo(HWND combo, const layout::ControlRow& row) {
    for (const std::u16string& item : layout::comboItems(row))
        SendMessageW(combo, CB_ADDSTRING, 0, LPARAM(wide(item).c_str()));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
}

int comboAt(HWND combo) {
    return std::max(0, int(SendMessageW(combo, CB_GETCURSEL, 0, 0)));
}

// --- The entry editor ---

constexpr int kFirstEntryId = 1000;

int entryId(std::string_view name) {
    if (name == layout::kEntryOk) return IDOK;
    if (name == layout::kEntryCancel) return IDCANCEL;
    const auto rows = layout::entryRows();
    for (size_t i = 0; i < rows.size(); ++i)
        if (name == rows[i].name) return kFirstEntryId + int(i);
    return 0;
}

struct Editing {
    // The window's scale and fonts, for the editor to look like it.
    std::function<int(int)> scale;
    std::function<HFONT(int px, bool bold)> font;
    std::u16string caption;
    LogEntry entry;  // as the fields start, in the separator
    char16_t separator;
    std::function<bool(const LogEntry&, HWND)> accept;
};

LogEntry entryOf(HWND dialog, const Editing& e) {
    const auto field = [dialog](const char* name) { return textOf(entryControl(dialog, name)); };
    LogEntry out;
    out.id = e.entry.id;
    out.separator = e.separator;
    out.date = toUtf8(field(layout::kEntryDate));
    for (size_t t = 0; t < kTests; ++t) out.tests[t] = field(layout::kEntryTests[t]);
    out.change = field(layout::kEntryChange);
    out.product = layout::productOfItem(comboAt(entryControl(dialog, layout::kEntryProduct)));
    out.skipped =
        SendMessageW(entryControl(dialog, layout::kEntrySkipped), BM_GETCHECK, 0, 0) == BST_CHECKED;
    out.extraMl = field(layout::kEntryExtra);
    out.note = field(layout::kEntryNote);
    return out;
}

// The editor's controls at the design's places, scaled for the window's
// resolution, in the window's font; its client area the design's size.
void buildEditor(HWND dialog, Editing& e) {
    const auto& scale = e.scale;
    const int dpi = scale(96);
    SetWindowTextW(dialog, wide(e.caption).c_str());
    RECT frame{0, 0, scale(layout::kEntryDialogWidth), scale(layout::kEntryDialogHeight)};
    AdjustWindowRectExForDpi(&frame, DWORD(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                             DWORD(GetWindowLongPtrW(dialog, GWL_EXSTYLE)), UINT(dpi));
    RECT owner{};
    GetWindowRect(GetWindow(dialog, GW_OWNER), &owner);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    SetWindowPos(dialog, nullptr, (owner.left + owner.right - w) / 2,
                 (owner.top + owner.bottom - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    using layout::Kind;
    for (const layout::ControlRow& row : layout::entryRows()) {
        DWORD style = WS_CHILD | WS_VISIBLE;
        const wchar_t* cls = L"STATIC";
        int height = scale(row.h);
        switch (row.kind) {
            case Kind::Edit:
                cls = L"EDIT";
                style |= WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
                break;
            case Kind::Combo:
                cls = WC_COMBOBOXW;
                style |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
                height = scale(row.h) * int(layout::comboItems(row).size() + 1);
                break;
            case Kind::Check:
                cls = L"BUTTON";
                style |= BS_AUTOCHECKBOX | WS_TABSTOP;
                break;
            case Kind::Button:
                cls = L"BUTTON";
                style |=
                    WS_TABSTOP | (row.name == std::string_view(layout::kEntryOk) ? BS_DEFPUSHBUTTON
                                                                                 : BS_PUSHBUTTON);
                break;
            default:
                style |= SS_LEFT | SS_NOPREFIX | SS_CENTERIMAGE;
                break;
        }
        const std::u16string_view text =
            row.kind == Kind::Edit || row.kind == Kind::Combo ? u"" : row.text;
        HWND c = CreateWindowExW(0, cls, wide(text).c_str(), style, scale(row.x), scale(row.y),
                                 scale(row.w), height, dialog, HMENU(INT_PTR(entryId(row.name))),
                                 nullptr, nullptr);
        SendMessageW(c, WM_SETFONT, WPARAM(e.font(row.fontPx, row.bold)), FALSE);
        if (row.kind == Kind::Combo) fillCombo(c, row);
        watchKeys(c, row);
    }
    nameByLabels([dialog](std::string_view name) { return entryControl(dialog, name); },
                 layout::kLogNamedBy);
    const LogEntry& shown = e.entry;
    setText(entryControl(dialog, layout::kEntryDate), fromUtf8(shown.date));
    for (size_t t = 0; t < kTests; ++t)
        setText(entryControl(dialog, layout::kEntryTests[t]), shown.tests[t]);
    setText(entryControl(dialog, layout::kEntryChange), shown.change);
    SendMessageW(entryControl(dialog, layout::kEntryProduct), CB_SETCURSEL,
                 WPARAM(layout::productItem(shown.product)), 0);
    SendMessageW(entryControl(dialog, layout::kEntrySkipped), BM_SETCHECK,
                 shown.skipped ? BST_CHECKED : BST_UNCHECKED, 0);
    setText(entryControl(dialog, layout::kEntryExtra), shown.extraMl);
    setText(entryControl(dialog, layout::kEntryNote), shown.note);
}

INT_PTR CALLBACK entryProc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    auto* e = reinterpret_cast<Editing*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, DWLP_USER, lp);
            e = reinterpret_cast<Editing*>(lp);
            buildEditor(dialog, *e);
            HWND date = entryControl(dialog, layout::kEntryDate);
            SetFocus(date);
            SendMessageW(date, EM_SETSEL, 0, -1);
            return FALSE;  // the focus is set
        }
        case WM_CTLCOLOREDIT: {
            // The fields in their look's pair, text and background alike.
            const auto rows = layout::entryRows();
            const int at = GetDlgCtrlID(HWND(lp)) - kFirstEntryId;
            if (at < 0 || at >= int(rows.size())) break;
            const layout::ColourPair pair = layout::coloursOf(rows[size_t(at)]);
            SetTextColor(HDC(wp), colourOf(pair.text, COLOR_WINDOWTEXT));
            SetBkColor(HDC(wp), colourOf(pair.background, COLOR_WINDOW));
            SetDCBrushColor(HDC(wp), colourOf(pair.background, COLOR_WINDOW));
            return INT_PTR(GetStockObject(DC_BRUSH));
        }
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK && e) {
                // Closed only when the entry is taken; a refusal's box
                // leaves the fields as typed, for the user to mend.
                if (e->accept(entryOf(dialog, *e), dialog)) EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wp) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

// An empty modal dialog's template: its controls are made on WM_INITDIALOG.
struct EmptyTemplate {
    DLGTEMPLATE header;
    WORD menu = 0, cls = 0, title = 0;
};

bool runEditor(HWND owner, Editing& e) {
    alignas(4) EmptyTemplate t{};
    t.header.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const INT_PTR answer =
        DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &t.header, owner, entryProc, LPARAM(&e));
    return answer == IDOK;
}

// --- The chart ---

// The chart is drawn in sixteenths of the layout's unit, so that a point
// of a printed chart is not rounded to a whole point.
constexpr int kFine = 16;

LONG fine(double v) {
    return LONG(std::lround(v * kFine));
}

POINT at(const ChartPoint& p) {
    return {fine(p.x), fine(p.y)};
}

// A line at least one unit of the layout wide.
HPEN penFor(const ChartLine& l) {
    LOGBRUSH brush{BS_SOLID, rgb(l.colour), 0};
    return ExtCreatePen(
        PS_GEOMETRIC | (l.dashed ? PS_DASH : PS_SOLID) | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
        DWORD(std::max<LONG>(kFine, fine(l.width))), &brush, 0, nullptr);
}

HFONT chartFont(double px, bool bold) {
    return CreateFontW(-std::max(1, int(std::lround(px))), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                       FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       L"Tahoma");
}

// One line of the chart's type on a screen, smoothed as the Linux window
// draws it. GDI draws Tahoma at the chart's few pixels hinted to whole
// pixels and unsmoothed, and a space then comes out no wider than the gap
// between two letters ("уровеньутром", "30 11" for 30.11). Here the line is
// drawn kOver times as large on a bitmap of its own, where the letters
// stand at the typeface's own advances and come smoothed, and each kOver x
// kOver square of it becomes one pixel of ink laid over what is there.
// (x, baseline) is the anchor in device pixels, `px` the type's size in them.
void smoothText(HDC dc, const ChartText& text, double x, double baseline, double px) {
    constexpr int kOver = 4;
    const std::wstring t = wide(text.text);
    HDC large = CreateCompatibleDC(dc);
    HGDIOBJ oldFont = SelectObject(large, chartFont(px * kOver, text.bold));
    SIZE extent{};
    GetTextExtentPoint32W(large, t.c_str(), int(t.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(large, &metrics);
    if (text.anchor == TextAnchor::Middle) x -= extent.cx / (2.0 * kOver);
    if (text.anchor == TextAnchor::End) x -= double(extent.cx) / kOver;
    // The pixels the ink may touch, one more on each side for the letters
    // that reach past their advance, and where the line starts among the
    // large bitmap's.
    const int left = int(std::floor(x)) - 1;
    const int top = int(std::floor(baseline)) - metrics.tmAscent / kOver - 1;
    const int startX = int(std::lround((x - left) * kOver));
    const int startY = int(std::lround((baseline - top) * kOver));
    const int w = (startX + extent.cx) / kOver + 2, h = (startY + metrics.tmDescent) / kOver + 2;

    const auto bitmap = [](HDC on, int width, int height, DWORD** bits) {
        BITMAPINFO bi{};
        bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        HBITMAP made =
            CreateDIBSection(on, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
        return made ? SelectObject(on, made) : nullptr;
    };
    DWORD* fine = nullptr;
    HGDIOBJ oldFine = bitmap(large, w * kOver, h * kOver, &fine);
    HDC ink = CreateCompatibleDC(dc);
    DWORD* coarse = nullptr;
    HGDIOBJ oldCoarse = bitmap(ink, w, h, &coarse);
    if (fine && coarse) {
        fill(large, 0, 0, w * kOver, h * kOver, RGB(255, 255, 255));
        SetBkMode(large, TRANSPARENT);
        SetTextColor(large, RGB(0, 0, 0));
        SetTextAlign(large, TA_BASELINE | TA_LEFT);
        TextOutW(large, startX, startY, t.c_str(), int(t.size()));
        GdiFlush();
        const Rgb c = text.ink;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                unsigned cover = 0;
                for (int j = 0; j < kOver; ++j)
                    for (int i = 0; i < kOver; ++i)
                        cover +=
                            255 - (fine[(row * kOver + j) * w * kOver + col * kOver + i] & 0xFF);
                // Thin stems cover a pixel in part: the square root
                // darkens them as the Linux window's smoothing does.
                const auto a =
                    unsigned(std::lround(255 * std::sqrt(double(cover) / (255.0 * kOver * kOver))));
                // Premultiplied, as AlphaBlend takes it.
                coarse[row * w + col] =
                    a << 24 | (c.r * a / 255) << 16 | (c.g * a / 255) << 8 | (c.b * a / 255);
            }
        XFORM was{};
        GetWorldTransform(dc, &was);
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        const BLENDFUNCTION over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, left, top, w, h, ink, 0, 0, w, h, over);
        SetWorldTransform(dc, &was);
    }
    if (oldCoarse) DeleteObject(SelectObject(ink, oldCoarse));
    DeleteDC(ink);
    if (oldFine) DeleteObject(SelectObject(large, oldFine));
    DeleteObject(SelectObject(large, oldFont));
    DeleteDC(large);
}

// One line of the chart's type: smoothed on a screen; on paper (a printer,
// a metafile) as the device's own text, whose pixels are small enough.
// `corner` and `zoom` are the drawing's (paintChart).
void chartText(HDC dc, const ChartText& text, POINT corner, double zoom) {
    const DWORD kind = GetObjectType(dc);
    if ((kind == OBJ_DC || kind == OBJ_MEMDC) && GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) {
        smoothText(dc, text, corner.x + text.at.x * zoom, corner.y + text.at.y * zoom,
                   text.size * zoom);
        return;
    }
    HGDIOBJ old = SelectObject(dc, chartFont(text.size * kFine, text.bold));
    SetTextColor(dc, rgb(text.ink));
    const UINT align = text.anchor == TextAnchor::Middle ? TA_CENTER
                       : text.anchor == TextAnchor::End  ? TA_RIGHT
                                                         : TA_LEFT;
    SetTextAlign(dc, TA_BASELINE | align);
    const std::wstring t = wide(text.text);
    const POINT p = at(text.at);
    TextOutW(dc, p.x, p.y, t.c_str(), int(t.size()));
    DeleteObject(SelectObject(dc, old));
}

}  // namespace

LRESULT CALLBACK LogTab::chartProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            const auto* c =
                reinterpret_cast<const TForm2::Control*>(GetWindowLongPtrW(h, GWLP_USERDATA));
            const TForm2* self = formOf(h);
            paintChart(dc, r, c && c->chart ? *c->chart : Chart{}, self ? self->dpi_ / 96.0 : 1.0);
            EndPaint(h, &ps);
            return 0;
        }
    }
    return DefWindowProcW(h, msg, wp, lp);
}

HWND entryControl(HWND dialog, std::string_view name) {
    const int id = entryId(name);
    return id ? GetDlgItem(dialog, id) : nullptr;
}

void paintChart(HDC dc, const RECT& area, const Chart& chart, double zoom) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    fill(dc, area.left, area.top, w, h, rgb(kChartColours.background.rgb));
    paintChart(dc, {area.left, area.top}, layoutChart(chart, w / zoom, h / zoom), zoom);
}

void paintChart(HDC dc, POINT corner, const ChartLayout& laid, double zoom) {
    const int saved = SaveDC(dc);
    SetGraphicsMode(dc, GM_ADVANCED);
    const XFORM scaled{float(zoom / kFine), 0, 0, float(zoom / kFine), float(corner.x),
                       float(corner.y)};
    SetWorldTransform(dc, &scaled);
    SetBkMode(dc, TRANSPARENT);
    for (const ChartShape& shape : laid.shapes) {
        if (const auto* rect = std::get_if<ChartRect>(&shape)) {
            const RECT box{fine(rect->x), fine(rect->y), fine(rect->x + rect->w),
                           fine(rect->y + rect->h)};
            HBRUSH brush = CreateSolidBrush(rgb(rect->fill));
            FillRect(dc, &box, brush);
            DeleteObject(brush);
        } else if (const auto* line = std::get_if<ChartLine>(&shape)) {
            std::vector<POINT> points;
            for (const ChartPoint& p : line->points) points.push_back(at(p));
            HGDIOBJ old = SelectObject(dc, penFor(*line));
            Polyline(dc, points.data(), int(points.size()));
            DeleteObject(SelectObject(dc, old));
        } else if (const auto* circle = std::get_if<ChartCircle>(&shape)) {
            HPEN pen = circle->edgeWidth > 0
                           ? CreatePen(PS_SOLID, std::max<LONG>(kFine, fine(circle->edgeWidth)),
                                       rgb(circle->edge))
                           : HPEN(GetStockObject(NULL_PEN));
            HBRUSH brush = CreateSolidBrush(rgb(circle->fill));
            HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
            // One device pixel more across: a circle of a few pixels
            // comes out square without it.
            const double c = circle->radius;
            const LONG pixel = std::max(1L, std::lround(kFine / zoom));
            Ellipse(dc, fine(circle->centre.x - c), fine(circle->centre.y - c),
                    fine(circle->centre.x + c) + pixel, fine(circle->centre.y + c) + pixel);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(brush);
            if (circle->edgeWidth > 0) DeleteObject(pen);
        } else if (const auto* text = std::get_if<ChartText>(&shape)) {
            chartText(dc, *text, corner, zoom);
        }
    }
    RestoreDC(dc, saved);
}

LogTab::LogTab(TForm2& window, layout::TankDesk& tanks)
    : window_(window), desk_(std::make_unique<layout::LogDesk>(tanks)), today_(localToday) {
    table_ = window.control(layout::kLogTable);
    chart_ = window.control(layout::kLogChart);
    status_ = window.control(layout::kLogStatus);
    window.byHwnd_.at(chart_)->chart = &shown_;

    // The logbook's columns (as wide as the design's at the window's
    // resolution, layOut); its rows selected whole.
    SendMessageW(table_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    const auto& columns = layout::logColumns();
    for (size_t c = 0; c < columns.size(); ++c) {
        std::wstring heading = wide(columns[c].heading);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = columns[c].number ? LVCFMT_RIGHT : LVCFMT_LEFT;
        column.cx = window.scale(columns[c].width);
        column.pszText = heading.data();
        SendMessageW(table_, LVM_INSERTCOLUMNW, c, LPARAM(&column));
    }
    for (const layout::ControlRow& row : layout::logRows()) {
        HWND h = window.control(row.name);
        if (row.kind == layout::Kind::Combo) fillCombo(h, row);
        watchKeys(h, row);
        // Every control but the status line waits for a tank.
        if (row.kind != layout::Kind::Page && h != status_) controls_.push_back(h);
    }
    nameByLabels([&window](std::string_view name) { return window.control(name); },
                 layout::kLogNamedBy);
    window.byHwnd_.at(window.control(layout::kUptakeText))->wrap = true;
    uptake_ = std::make_unique<UptakePanel>(window, *desk_);
    presenter_ =
        std::make_unique<layout::LogPresenter>(*desk_, static_cast<layout::LogView&>(*this));
}

LogTab::~LogTab() = default;

void LogTab::layOut() {
    const auto& columns = layout::logColumns();
    for (size_t c = 0; c < columns.size(); ++c)
        SendMessageW(table_, LVM_SETCOLUMNWIDTH, c, window_.scale(columns[c].width));
    InvalidateRect(chart_, nullptr, FALSE);
}

char16_t LogTab::separator() const {
    return window_.form().separator();
}

bool LogTab::command(HWND from, int code) {
    if (uptake_->command(from, code)) return true;
    // A button's click to the presenter, with the entry of the row
    // selected where it acts on one.
    using Click = void (*)(LogTab&);
    static const std::pair<const char*, Click> kButtons[] = {
        {layout::kLogAdd, [](LogTab& t) { t.presenter().add(); }},
        {layout::kLogEdit, [](LogTab& t) { t.presenter().edit(t.selectedId()); }},
        {layout::kLogDelete, [](LogTab& t) { t.presenter().askRemove(t.selectedId()); }},
        {layout::kLogUndo, [](LogTab& t) { t.presenter().undo(); }},
        {layout::kSetSave, [](LogTab& t) { t.presenter().saveSettings(t.typedSettings()); }},
    };
    if (code == BN_CLICKED) {
        for (const auto& [name, click] : kButtons)
            if (window_.control(name) == from) {
                click(*this);
                return true;
            }
    }
    if (code == CBN_SELCHANGE && from == window_.control(layout::kLogChartPick)) {
        presenter_->pickChart(comboAt(from));
        return true;
    }
    return false;
}

bool LogTab::notify(const NMHDR& n) {
    if (n.hwndFrom != table_) return false;
    if (n.code == NM_DBLCLK || n.code == NM_RETURN) presenter_->edit(selectedId());
    if (n.code == LVN_ITEMCHANGED && !filling_) presenter_->select(selectedId());
    return true;
}

bool LogTab::enter(HWND on) {
    if (on != table_) return false;
    presenter_->edit(selectedId());
    return true;
}

std::int64_t LogTab::selectedId() const {
    const int row = int(SendMessageW(table_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    if (row < 0) return 0;
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (!SendMessageW(table_, LVM_GETITEMW, 0, LPARAM(&item))) return 0;
    return std::int64_t(item.lParam);
}

TankSettings LogTab::typedSettings() const {
    const auto field = [this](const char* name) { return textOf(window_.control(name)); };
    TankSettings s;
    s.separator = separator();
    s.variant = comboAt(window_.control(layout::kSetVariant)) + 1;
    s.changePercent = field(layout::kSetChange);
    s.changeDay = comboAt(window_.control(layout::kSetChangeDay));
    for (size_t n = 0; n < kNutrients; ++n) {
        s.tap[n] = field(layout::kSetTap[n]);
        s.band[n] = field(layout::kSetBand[n]);
    }
    return s;
}

void LogTab::showRows(const std::vector<layout::LogRow>& rows, std::int64_t select) {
    filling_ = true;
    SendMessageW(table_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(table_, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (size_t c = 0; c < rows[i].cells.size(); ++c) {
            std::wstring text = wide(rows[i].cells[c]);
            LVITEMW item{};
            item.mask = LVIF_TEXT | (c == 0 ? LVIF_PARAM : 0);
            item.iItem = int(i);
            item.iSubItem = int(c);
            item.pszText = text.data();
            // The entry the row shows: what a click on it means.
            item.lParam = LPARAM(rows[i].id);
            SendMessageW(table_, c == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, i, LPARAM(&item));
        }
        if (select && rows[i].id == select) {
            LVITEMW state{};
            state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageW(table_, LVM_SETITEMSTATE, i, LPARAM(&state));
            SendMessageW(table_, LVM_ENSUREVISIBLE, i, FALSE);
        }
    }
    SendMessageW(table_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(table_, nullptr, TRUE);
    filling_ = false;
}

void LogTab::showSettings(const TankSettings& s) {
    SendMessageW(window_.control(layout::kSetVariant), CB_SETCURSEL, WPARAM(s.variant - 1), 0);
    setText(window_.control(layout::kSetChange), s.changePercent);
    SendMessageW(window_.control(layout::kSetChangeDay), CB_SETCURSEL, WPARAM(s.changeDay), 0);
    for (size_t n = 0; n < kNutrients; ++n) {
        setText(window_.control(layout::kSetTap[n]), s.tap[n]);
        setText(window_.control(layout::kSetBand[n]), s.band[n]);
    }
}

void LogTab::showChart(const Chart& chart) {
    shown_ = chart;
    InvalidateRect(chart_, nullptr, FALSE);
}

void LogTab::showState(const layout::LogState& s) {
    if (textOf(status_) != s.status) setText(status_, s.status);
    for (HWND h : controls_) EnableWindow(h, s.open);
    EnableWindow(window_.control(layout::kLogEdit), s.picked);
    EnableWindow(window_.control(layout::kLogDelete), s.picked);
    EnableWindow(window_.control(layout::kLogUndo), s.canUndo);
}

void LogTab::showUptake(int nutrient) {
    uptake_->show(nutrient);
}

void LogTab::showError(const std::u16string& text) {
    // Over the entry editor while it is open.
    window_.errorBox_(editor_ ? editor_ : window_.hwnd(), wide(layout::kLogCaption), wide(text));
}

void LogTab::openEditor(const std::u16string& caption, const LogEntry& entry) {
    Editing e{[this](int v) { return window_.scale(v); },
              [this](int px, bool bold) { return window_.font(px, bold); },
              caption,
              entryIn(entry, separator()),
              separator(),
              [this](const LogEntry& typed, HWND dialog) {
                  editor_ = dialog;
                  const bool stored = presenter_->store(typed);
                  editor_ = nullptr;
                  return stored;
              }};
    runEditor(window_.hwnd(), e);
}

void LogTab::confirmRemove(std::int64_t id, const std::u16string& text) {
    if (window_.confirmBox_(window_.hwnd(), wide(layout::kLogCaption), wide(text)))
        presenter_->remove(id);
}

}  // namespace zel::win
