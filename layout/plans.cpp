// The two weekly plan grids: "Вариант 1" on TabSheet5 (GroupBox1) and
// "Вариант 2" on TabSheet6 (GroupBox6).
//
// Both grids have the same rows, columns and captions; they differ in the
// field names and in which days are dosing days. Each grid is described once
// below, row by row, and expanded into widget rows in a loop:
//
//   Macro NO3, Variant 1: days {25, 26, 27, 28, 29, 30, 31}, kinds "-D-D-KD"
//   -> Edit25 empty, Edit26 dosing, ..., Edit30 control "Контроль", Edit31 dosing

#include <array>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "layout/controls.h"

namespace zel::layout {
namespace {

// "Edit1" .. "Edit149", kept for the lifetime of the program so that the
// generated widget rows can point at their names.
constexpr auto kEditNames = [] {
    std::array<std::array<char, 8>, kFieldCount> names{};
    for (int n = 1; n < kFieldCount; ++n) {
        auto& s = names[n];
        s = {'E', 'd', 'i', 't'};
        int i = 4;
        if (n >= 100) s[i++] = char('0' + n / 100);
        if (n >= 10) s[i++] = char('0' + n / 10 % 10);
        s[i] = char('0' + n % 10);
    }
    return names;
}();

const char* editName(int field) {
    return kEditNames[field].data();
}

// Grid geometry inside the grid box, in pixels.
constexpr int kCaptionLeft = 11;
constexpr int kCaptionWidth = 142;
constexpr int kWideCaptionWidth = 653;  // trace-element rows reach across all days
constexpr int kDayLeft = 152;           // Monday; each next day 73 to the right
constexpr int kDayStep = 73;
constexpr int kDayWidth = 74;
constexpr int kCellHeight = 21;
constexpr int kHeaderTop = 24;
constexpr int kSaturday = 5;
// The single-dose column stands on the tab sheet, level with its row.
constexpr int kBoxLeft = 4, kBoxTop = 3, kBoxWidth = 673, kBoxHeight = 278;
constexpr int kSingleDoseLeft = 684;
constexpr int kFont = 13;  // Tahoma 10 pt

constexpr int kFeMnRow = 2;  // its day cells are 22 high, Saturday excepted

// The rows the two grids share: top of the band, caption, red caption.
struct RowLook {
    int top;
    const char16_t* caption;
    bool red = false;
};
constexpr RowLook kRows[] = {
    {44, u"ZEL Macro, по NO3, ml"},
    {64, u"ZEL Macro, по PO4 ml"},
    {84, u"ZEL Fe+Mn, по Fe"},
    {104, u"ZEL Antistress"},
    {124, u"ZEL Micro по Fe"},
    {144, u"Micro по Mn"},
    {164, u"Micro по Zn"},
    {184, u"Micro по \u0412 < kH4", true},  // Cyrillic Ve, drawn in red
    {203, u"Micro по B > kH4"},             // Latin B; 19 below the row above
    {223, u"Micro по Cu"},
    {243, u"Micro по Mo"},
};
constexpr int kRowCount = std::size(kRows);
constexpr int kDayRows = 5;  // Macro NO3 .. Micro have day cells
constexpr int kMacroPo4Row = 1;

// One grid: its containers, header fields and, per row, the caption field,
// the seven day fields Monday to Sunday with their kinds, and the
// single-dose cell (0: none).
//   '-' empty day   'W' empty day fixed white   'D' dosing day
//   'C' control day 'K' control day with the text "Контроль"
struct PlanRow {
    int caption;
    std::array<int, 7> days;
    std::string_view kinds;
    int singleDose;
};
struct PlanGrid {
    const char* tab;
    const char* box;
    int corner;
    const char16_t* cornerText;
    int firstDayHeader;
    std::array<PlanRow, kRowCount> rows;
};

constexpr PlanGrid kVariant1 = {
    "TabSheet5",
    "GroupBox1",
    6,
    u"Вариант 1",
    18,
    {{
        {7, {25, 26, 27, 28, 29, 30, 31}, "-D-D-KD", 60},
        {8, {32, 33, 34, 35, 36, 37, 38}, "-D-D-KD", 61},
        {9, {39, 40, 41, 42, 43, 51, 45}, "--D--CD", 62},
        {10, {46, 47, 48, 49, 50, 44, 52}, "-----CD", 0},
        {11, {53, 54, 55, 56, 57, 58, 59}, "D-D-DC-", 64},
        {12, {}, "", 65},
        {13, {}, "", 66},
        {14, {}, "", 68},  // B below kH 4 takes 68, the row below it 67
        {15, {}, "", 67},
        {16, {}, "", 69},
        {17, {}, "", 70},
    }},
};

constexpr PlanGrid kVariant2 = {
    "TabSheet6",
    "GroupBox6",
    85,
    u"Вариант 2",
    97,
    {{
        {86, {104, 105, 106, 107, 108, 109, 110}, "DDDDDKD", 139},
        {87, {111, 112, 113, 114, 115, 116, 117}, "DDDDDKD", 140},
        {88, {118, 119, 120, 121, 122, 129, 123}, "DD-DDC-", 142},
        {89, {124, 125, 126, 127, 128, 137, 130}, "-----CD", 0},
        {90, {131, 132, 133, 134, 135, 138, 136}, "W-D-WCD", 143},
        {91, {}, "", 144},
        {92, {}, "", 145},
        {93, {}, "", 146},
        {94, {}, "", 147},
        {95, {}, "", 148},
        {96, {}, "", 149},
    }},
};

constexpr const char16_t* kDayHeaders[] = {u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб", u"Вс"};

ControlRow cell(int field, const char* parent, int x, int y, int w, int h, const char16_t* text,
                Look look) {
    ControlRow s{editName(field), parent, x, y, w, h, Kind::Edit, text, look, kFont};
    s.disabled = look == Look::Corner;
    return s;
}

void appendGrid(const PlanGrid& g, std::vector<ControlRow>& out) {
    // The box has its cells' font, so that they take it from the box.
    out.push_back({g.box, g.tab, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight, Kind::GroupBox, u"",
                   Look::Plain, kFont});
    out.push_back(cell(g.corner, g.box, kCaptionLeft, kHeaderTop, kCaptionWidth, kCellHeight,
                       g.cornerText, Look::Corner));
    for (int r = 0; r < kRowCount; ++r) {
        const PlanRow& row = g.rows[r];
        ControlRow caption = cell(row.caption, g.box, kCaptionLeft, kRows[r].top,
                                  r < kDayRows ? kCaptionWidth : kWideCaptionWidth, kCellHeight,
                                  kRows[r].caption, Look::Caption);
        caption.red = kRows[r].red;
        caption.hidden = r == kMacroPo4Row;
        out.push_back(caption);
    }
    for (int d = 0; d < 7; ++d)
        out.push_back(cell(g.firstDayHeader + d, g.box, kDayLeft + d * kDayStep, kHeaderTop,
                           kDayWidth, kCellHeight, kDayHeaders[d], Look::DayHeader));
    for (int r = 0; r < kDayRows; ++r) {
        const PlanRow& row = g.rows[r];
        for (int d = 0; d < 7; ++d) {
            const char kind = row.kinds[d];
            const Look look = kind == 'D'   ? Look::Dosing
                              : kind == 'C' ? Look::Control
                              : kind == 'K' ? Look::Control
                              : kind == 'W' ? Look::EmptyWhite
                                            : Look::Empty;
            const int height = r == kFeMnRow && d != kSaturday ? 22 : kCellHeight;
            ControlRow day = cell(row.days[d], g.box, kDayLeft + d * kDayStep, kRows[r].top,
                                  kDayWidth, height, kind == 'K' ? u"Контроль" : u"", look);
            day.hidden = r == kMacroPo4Row;
            out.push_back(day);
        }
    }
    for (int r = 0; r < kRowCount; ++r) {
        const int field = g.rows[r].singleDose;
        if (field == 0) continue;
        ControlRow sd = cell(field, g.tab, kSingleDoseLeft, kBoxTop + kRows[r].top, kDayWidth,
                             kCellHeight, u"", Look::SingleDose);
        sd.hidden = r == kMacroPo4Row;
        out.push_back(sd);
    }
}

// Focus order of one grid: the caption column top to bottom, the day headers,
// the day cells row by row, except that the Fe+Mn Saturday follows the
// Antistress Friday and the Antistress and Micro Saturdays come last; then
// the single-dose cells top to bottom.
std::vector<int> focusOrder(const PlanGrid& g) {
    constexpr int kAntistressRow = 3, kMicroRow = 4, kFriday = 4;
    std::vector<int> order{g.corner};
    for (const PlanRow& row : g.rows) order.push_back(row.caption);
    for (int d = 0; d < 7; ++d) order.push_back(g.firstDayHeader + d);
    for (int r = 0; r < kDayRows; ++r) {
        for (int d = 0; d < 7; ++d) {
            if (d == kSaturday && r >= kFeMnRow) continue;
            order.push_back(g.rows[r].days[d]);
            if (r == kAntistressRow && d == kFriday)
                order.push_back(g.rows[kFeMnRow].days[kSaturday]);
        }
    }
    order.push_back(g.rows[kAntistressRow].days[kSaturday]);
    order.push_back(g.rows[kMicroRow].days[kSaturday]);
    for (const PlanRow& row : g.rows)
        if (row.singleDose) order.push_back(row.singleDose);
    return order;
}

}  // namespace

std::span<const ControlRow> planRows() {
    static const std::vector<ControlRow> table = [] {
        std::vector<ControlRow> t;
        appendGrid(kVariant1, t);
        appendGrid(kVariant2, t);
        return t;
    }();
    return table;
}

std::array<std::vector<int>, 2> planFocusOrders() {
    return {focusOrder(kVariant1), focusOrder(kVariant2)};
}

}  // namespace zel::layout
