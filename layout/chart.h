#pragma once
// A tank's projected level of one nutrient as a chart, described once as
// data: the Qt window, the Win32 window, the printed page and an SVG file
// all draw this chart, and none of them computes anything of it.
//
// chartOf() says what the chart shows, in its own units (days from the
// first projected day, mg/l): the morning levels as a line, the logged tests
// as points, the water changes as marks, the wanted band, today, and the
// axes with their labels. layoutChart() places it on a given size as shapes
// in the order to paint them; a face paints those shapes and nothing else.
//
//   Chart c = chartOf(projection, settings, 0, today, u',');
//   c.title                           -> "NO3, мг/л"
//   c.line[3]                         -> {3, the fourth morning's NO3}
//   c.yTicks[1].label                 -> "5" (for levels up to 20: 0, 5 .. 20)
//   ChartLayout l = layoutChart(c, 640, 300);
//   std::string svg = chartSvg({l}, u"Аквариум");
//
// The chart stands on its own white, whatever the desktop's colours, and
// every colour on it is chosen for that white (a dark theme would otherwise
// leave a dark line on a dark window).

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "calc/logbook.h"
#include "calc/projection.h"
#include "layout/looks.h"

namespace zel {

using layout::Rgb;

// The chart's white and the text meant for it.
inline constexpr layout::ColourPair kChartColours{{false, layout::kWhite}, {false, layout::kBlack}};

// A place in the chart's units (x days from the first day, y mg/l), or in
// a layout's (from the top-left corner, y downwards).
struct ChartPoint {
    double x = 0, y = 0;
    friend bool operator==(const ChartPoint&, const ChartPoint&) = default;
};

struct ChartTick {
    double at = 0;
    std::u16string label;
};

struct Chart {
    std::u16string title;    // "NO3, мг/л"
    std::u16string caption;  // what a point of the line stands for
    double xMax = 0;         // the days run from 0 to xMax
    // A date every week from the first day, "14.12", more weeks apart on a
    // long chart.
    std::vector<ChartTick> xTicks;
    double yMax = 0;  // the levels run from 0 to this round number
    // Round steps from 0 to yMax, written as the window writes numbers:
    // 0, 0,2 .. 0,8 under a comma.
    std::vector<ChartTick> yTicks;
    std::optional<std::pair<double, double>> band;  // the wanted band, when set
    std::vector<ChartPoint> line;                   // each day's morning level
    std::vector<ChartPoint> tests;                  // each logged test
    std::vector<double> changes;                    // the days of a water change
    std::optional<double> today;                    // when it is on the chart
};

// The projection a chart shows for `weeks` from `today`: it starts with the
// last weeks' tests (chartStart), so that they stand as points beside the
// line. What the logbook tab, the printed page and the SVG file all draw.
Projection chartedProjection(const ProjectionSetup& setup, Date today, int weeks);

// The chart of nutrient 0 (NO3), 1 (PO4) or 2 (Fe) of the projection; the
// band from the settings, the tick labels under `separator`.
Chart chartOf(const Projection& projection, const TankSettings& settings, int nutrient, Date today,
              char16_t separator);

// What a face paints, in the units of the size asked for (pixels for a
// window, points for paper), from the top-left corner.
struct ChartRect {
    double x = 0, y = 0, w = 0, h = 0;
    Rgb fill{};
};
// A line through two or more points; its joins are round.
struct ChartLine {
    std::vector<ChartPoint> points;
    Rgb colour{};
    double width = 1;
    bool dashed = false;
};
struct ChartCircle {
    ChartPoint centre;
    double radius = 0;
    Rgb fill{};
    Rgb edge{};
    double edgeWidth = 0;
};
enum class TextAnchor { Start, Middle, End };
// One line of text; `at` is the start, middle or end of its baseline.
struct ChartText {
    ChartPoint at;
    std::u16string text;
    double size = 0;  // the type's size, in the layout's units
    Rgb ink{};
    TextAnchor anchor = TextAnchor::Start;
    bool bold = false;
};
using ChartShape = std::variant<ChartRect, ChartLine, ChartCircle, ChartText>;

struct ChartLayout {
    double width = 0, height = 0;
    ChartRect plot{};                // the area of the levels, inside the axes
    std::vector<ChartShape> shapes;  // painted in this order, the white first
};

// The chart laid out on width x height: the title and a small legend on
// top, the plot with the levels' labels on its left and the dates under it,
// the caption at the bottom. The type grows with the height, from 8 to 12
// units; a legend that would not fit is left out.
ChartLayout layoutChart(const Chart& chart, double width, double height);

// A standalone SVG 1.1 document, UTF-8: the heading (a tank's name; none
// when empty), then the charts one under another.
std::string chartSvg(const std::vector<ChartLayout>& charts, std::u16string_view heading);

}  // namespace zel
