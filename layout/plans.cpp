// The two weekly plan grids: "Вариант 1" on TabSheet5 (GroupBox1) and
// "Вариант 2" on TabSheet6 (GroupBox6).
//
// Which field is which row and day, and the kind of each day cell, is the
// plan grid's (calc/plangrid.h); this file adds the geometry and derives each
// cell's look from its kind:
//
//   Macro NO3, Variant 1: Edit25 .. Edit31, kinds "-D-D-KD"
//   -> Edit25 empty at (152, 44), Edit26 dosing at (225, 44), ...,
//      Edit30 control "Контроль", Edit31 dosing

#include <array>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "calc/plangrid.h"
#include "calc/plansheet.h"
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
// The single-dose column stands on the tab sheet, level with its row.
constexpr int kBoxLeft = 4, kBoxTop = 3, kBoxWidth = 673, kBoxHeight = 278;
constexpr int kSingleDoseLeft = 684;
constexpr int kFont = 13;  // Tahoma 10 pt

// The top of each row's band, in the order of the plan grid's lines; the two
// boron rows are 19 apart, all others 20.
constexpr int kRowTops[kPlanLineCount] = {44, 64, 84, 104, 124, 144, 164, 184, 203, 223, 243};

// The containers of each grid; its fields and kinds are the plan grid's.
struct GridPlace {
    const char* tab;
    const char* box;
};
constexpr GridPlace kPlaces[2] = {{"TabSheet5", "GroupBox1"}, {"TabSheet6", "GroupBox6"}};

constexpr const char16_t* kDayHeaders[] = {u"Пн", u"Вт", u"Ср", u"Чт", u"Пт", u"Сб", u"Вс"};

// At start the window is in the nitrate mode: the Macro PO4 rows are hidden.
bool hiddenAtStart(const GridLine& line) {
    return line.macro == MacroRow::Po4;
}

// The design's caption texts live as long as the program; the table keeps them.
const char16_t* textOf(std::u16string_view s) {
    return s.data();
}

ControlRow cell(int field, const char* parent, int x, int y, int w, int h, const char16_t* text,
                Look look) {
    ControlRow s{editName(field), parent, x, y, w, h, Kind::Edit, text, look, kFont};
    s.disabled = look == Look::Corner;
    return s;
}

void appendGrid(int v, std::vector<ControlRow>& out) {
    const GridPlace& g = kPlaces[v];
    const GridHead& head = kGridHeads[v];
    // The box has its cells' font, so that they take it from the box.
    out.push_back({g.box, g.tab, kBoxLeft, kBoxTop, kBoxWidth, kBoxHeight, Kind::GroupBox, u"",
                   Look::Plain, kFont});
    out.push_back(cell(head.corner, g.box, kCaptionLeft, kHeaderTop, kCaptionWidth, kCellHeight,
                       textOf(head.title), Look::Corner));
    for (int r = 0; r < kPlanLineCount; ++r) {
        const GridLine& line = kPlanGrid[r];
        const GridCells& row = line.variants[v];
        ControlRow caption = cell(row.caption, g.box, kCaptionLeft, kRowTops[r],
                                  row.hasDays() ? kCaptionWidth : kWideCaptionWidth, kCellHeight,
                                  textOf(line.caption), Look::Caption);
        caption.red = line.red;
        caption.hidden = hiddenAtStart(line);
        out.push_back(caption);
    }
    for (int d = 0; d < 7; ++d)
        out.push_back(cell(head.firstDayHeader + d, g.box, kDayLeft + d * kDayStep, kHeaderTop,
                           kDayWidth, kCellHeight, kDayHeaders[d], Look::DayHeader));
    for (int r = 0; r < kPlanLineCount; ++r) {
        const GridLine& line = kPlanGrid[r];
        const GridCells& row = line.variants[v];
        if (!row.hasDays()) continue;
        for (int d = 0; d < 7; ++d) {
            const DayKind kind = row.kinds[d];
            // The Fe+Mn row's day cells are 22 high, its Saturday excepted.
            const bool tall = &line == &gridLine(PlanLine::FeMn) && d != kSaturday;
            ControlRow day = cell(row.days[d], g.box, kDayLeft + d * kDayStep, kRowTops[r],
                                  kDayWidth, tall ? 22 : kCellHeight,
                                  kind == DayKind::ControlText ? kControlText : u"", dayLook(kind));
            day.hidden = hiddenAtStart(line);
            out.push_back(day);
        }
    }
    for (int r = 0; r < kPlanLineCount; ++r) {
        const GridLine& line = kPlanGrid[r];
        const GridCells& row = line.variants[v];
        if (!row.hasRise()) continue;
        ControlRow sd = cell(row.rise, g.tab, kSingleDoseLeft, kBoxTop + kRowTops[r], kDayWidth,
                             kCellHeight, u"", Look::SingleDose);
        sd.hidden = hiddenAtStart(line);
        out.push_back(sd);
    }
}

// Focus order of one grid: the caption column top to bottom, the day headers,
// the day cells row by row, except that the Fe+Mn Saturday follows the
// Antistress Friday and the Antistress and Micro Saturdays come last; then
// the single-dose cells top to bottom.
std::vector<int> focusOrder(int v) {
    constexpr int kFriday = 4;
    const GridHead& head = kGridHeads[v];
    auto days = [&](PlanLine line) { return gridCells(line, v).days; };
    std::vector<int> order{head.corner};
    for (const GridLine& line : kPlanGrid) order.push_back(line.variants[v].caption);
    for (int d = 0; d < 7; ++d) order.push_back(head.firstDayHeader + d);
    for (int r = 0; r < kDayLineCount; ++r) {
        const PlanLine line = static_cast<PlanLine>(r);
        for (int d = 0; d < 7; ++d) {
            if (d == kSaturday && r >= static_cast<int>(PlanLine::FeMn)) continue;
            order.push_back(days(line)[d]);
            if (line == PlanLine::Antistress && d == kFriday)
                order.push_back(days(PlanLine::FeMn)[kSaturday]);
        }
    }
    order.push_back(days(PlanLine::Antistress)[kSaturday]);
    order.push_back(days(PlanLine::Micro)[kSaturday]);
    for (const GridLine& line : kPlanGrid)
        if (line.variants[v].hasRise()) order.push_back(line.variants[v].rise);
    return order;
}

}  // namespace

std::span<const ControlRow> planRows() {
    static const std::vector<ControlRow> table = [] {
        std::vector<ControlRow> t;
        appendGrid(0, t);
        appendGrid(1, t);
        return t;
    }();
    return table;
}

std::array<std::vector<int>, 2> planFocusOrders() {
    return {focusOrder(0), focusOrder(1)};
}

}  // namespace zel::layout
