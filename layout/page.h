#pragma once
// The printed page of the plans as data: every box of the page with its
// place, fill, frame, text and type size, in points on a given paper. The
// page holds the five header inputs, the dosing mode and both weekly plans
// laid out like the grids (day columns, control days in yellow, dosing days in
// the window's money green, the single-dose rises on the right). A face only
// paints the boxes in order; the print dialog and --pdf both paint this page.
//
//   Page p = planPage(sheet);              // A4
//   p.boxes[0].text                        -> "Калькулятор удобрений ZEL"
//   a box with field == Edit51             -> fill kYellow (the Fe+Mn Saturday)
//
// Text is measured by the face: a box says how its text fits (smaller type,
// or wrapped), never how wide it is. A number or an input is never cut short:
// "376222,6667" in a day cell is set smaller.
//
// On request a second page follows the plans: the open tank's charts
// (chartPage), its name as the heading and the NO3, PO4 and Fe charts one
// under another, each laid out by layoutChart in points. A face paints a
// page's boxes, then its charts.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/fields.h"
#include "calc/plangrid.h"
#include "calc/plansheet.h"
#include "layout/chart.h"
#include "layout/looks.h"

namespace zel {

using layout::Rgb;

// A paper's size in points (1/72 inch), portrait.
struct Paper {
    double width, height;
};
inline constexpr double kPointsPerMm = 72.0 / 25.4;
inline constexpr Paper kA4 = {210 * kPointsPerMm, 297 * kPointsPerMm};
inline constexpr Paper kLetter = {8.5 * 72, 11 * 72};

enum class TextFit {
    Elide,   // one line, centred vertically, cut short with "…" where it does not fit
    Wrap,    // wrapped at word breaks from the top of the box
    Shrink,  // never cut: smaller type on one line, then on several lines
};

struct PageBox {
    double x, y, w, h;        // points from the paper's top-left corner
    bool framed = false;      // a cell: the page's frame around it, filled
    Rgb fill{255, 255, 255};  // only for a framed box
    std::u16string text;
    double pad = 0;  // the text keeps this far from the left and right edges
    double typePt = 0;
    bool bold = false;
    Rgb ink{0, 0, 0};
    bool centred = false;  // left-aligned otherwise
    TextFit fit = TextFit::Shrink;
    Field field{};  // the grid field a plan cell shows; none for other boxes
};

// A chart on the page: its shapes in points from (x, y), the chart's own
// top-left corner on the paper.
struct PageChart {
    double x = 0, y = 0;
    ChartLayout layout;
};

struct Page {
    Paper paper;
    Rgb frame;                           // the colour of every cell's frame
    double frameWidth;                   // points
    std::vector<PageBox> boxes;          // painted in this order
    std::vector<PageChart> charts = {};  // painted after the boxes, in this order
};

// The fills of the page are the window's: a cell takes the background of
// its look (layout/looks.h), and where the window takes the desktop's edit
// colour the paper's white stands in. A day cell's look follows its kind
// (dosing days money green, control days yellow, other days white).
using layout::kCream;
using layout::kMoneyGreen;
using layout::kRed;
using layout::kWhite;
using layout::kYellow;
inline constexpr Rgb kHeadingFill{235, 235, 235};  // the day names' row, paper only
constexpr Rgb fillOf(layout::Look look) {
    const layout::Colour c = layout::lookStyle(look).colours.background;
    return c.desktop ? kWhite : c.rgb;
}
constexpr Rgb dayFill(DayKind kind) {
    return fillOf(layout::dayLook(kind));
}

// The page of the sheet on `paper` (portrait): 15 mm margins, the columns of
// the grids as wide as on A4 with the rise column taking what is left. A
// paper narrower than A4 or shorter than Letter (A5, Executive) takes the A4
// page scaled down to fit, type and all.
Page planPage(const PlanSheet& sheet, Paper paper = kA4);

// What the page of charts shows: the open tank's name and its charts of
// NO3, PO4 and Fe, as the logbook tab draws them (LogDesk::chart, or
// chartOf over the same projection).
struct TankCharts {
    std::u16string tank;
    std::array<Chart, kNutrients> charts;
};

// The page of the tank's charts on `paper` (portrait), printed after the
// plans when asked for: the name as the heading in the plan page's title
// type, then the three charts across the page between its 15 mm margins,
// one under another, sharing the height below the heading. Any paper takes
// them at its own size (layoutChart keeps their type from 8 to 12 pt).
//   Page p = chartPage({u"Нано 30", charts});   // A4
//   p.boxes[0].text        -> "Нано 30"
//   p.charts[1].layout     -> the PO4 chart, 510.2 pt wide
Page chartPage(const TankCharts& charts, Paper paper = kA4);

}  // namespace zel
