#include "layout/page.h"

#include <algorithm>

namespace zel {
namespace {

// The page is drawn to the tenth of a millimetre; pt(150) is a 15 mm margin,
// pt(32) a type size of 3.2 mm (9 pt).
constexpr double pt(double tenthsOfMm) {
    return tenthsOfMm * kPointsPerMm / 10;
}

constexpr double kMargin = pt(150);
constexpr double kCaptionW = pt(490), kDayW = pt(148);
constexpr double kRowH = pt(60), kPad = pt(10);
constexpr Rgb kFrame{96, 96, 96};

class Builder {
  public:
    explicit Builder(Page& page) : page_(page) {}

    // A framed cell with its text on one line.
    void cell(double x, double y, double w, double h, Rgb fill, std::u16string_view text,
              bool centred, Rgb ink = {0, 0, 0}, Field field = {}) {
        PageBox b{x, y, w, h, true, fill, std::u16string(text), kPad, type_, bold_, ink, centred};
        b.field = field;
        page_.boxes.push_back(std::move(b));
    }
    // Unframed text.
    void text(double x, double y, double w, double h, std::u16string_view text,
              TextFit fit = TextFit::Shrink) {
        PageBox b{x, y, w, h, false, kWhite, std::u16string(text), 0, type_, bold_};
        b.fit = fit;
        page_.boxes.push_back(std::move(b));
    }
    void type(double tenthsOfMm, bool bold = false) {
        type_ = pt(tenthsOfMm);
        bold_ = bold;
    }

  private:
    Page& page_;
    double type_ = 0;
    bool bold_ = false;
};

// One variant's grid from `top`; returns the y below it.
double grid(Builder& b, double top, const PlanVariant& plan, double contentW) {
    const double riseW = contentW - kCaptionW - 7 * kDayW;
    b.type(38, true);
    b.text(kMargin, top, contentW, pt(60), plan.title);
    double y = top + pt(70);

    b.type(30, true);
    const double days = kMargin + kCaptionW;
    b.cell(kMargin, y, kCaptionW, kRowH, kHeadingFill, u"", false);
    for (int d = 0; d < 7; ++d)
        b.cell(days + d * kDayW, y, kDayW, kRowH, d == kSaturday ? kYellow : kHeadingFill,
               kDayNames[d], true);
    b.type(26, true);
    b.cell(days + 7 * kDayW, y, riseW, kRowH, kHeadingFill, kRiseHeading, true);
    y += kRowH;

    b.type(29);
    for (const PlanRow& row : plan.rows) {
        const Rgb ink = row.red ? kRed : Rgb{0, 0, 0};
        if (row.hasDays) {
            b.cell(kMargin, y, kCaptionW, kRowH, kWhite, row.caption, false, ink, row.captionField);
            for (int d = 0; d < 7; ++d) {
                const PlanCell& c = row.days[d];
                b.cell(days + d * kDayW, y, kDayW, kRowH, dayFill(c.kind), c.text, true, {0, 0, 0},
                       c.field);
            }
        } else {
            // The trace-element captions reach across the seven days, as in the grid.
            b.cell(kMargin, y, kCaptionW + 7 * kDayW, kRowH, kWhite, row.caption, false, ink,
                   row.captionField);
        }
        b.cell(days + 7 * kDayW, y, riseW, kRowH, row.hasRise ? kMoneyGreen : kWhite,
               row.hasRise ? row.rise : u"", true, {0, 0, 0}, row.riseField);
        y += kRowH;
    }
    return y;
}

}  // namespace

Page planPage(const PlanSheet& sheet, Paper paper) {
    // A paper narrower than A4 or shorter than Letter takes the A4 page made
    // smaller, every box and type size alike, from the top-left margin.
    if (paper.width < kA4.width - 0.5 || paper.height < kLetter.height - 0.5) {
        Page page = planPage(sheet, kA4);
        const double s = std::min(paper.width / kA4.width, paper.height / kA4.height);
        page.paper = paper;
        page.frameWidth *= s;
        for (PageBox& b : page.boxes) {
            b.x *= s, b.y *= s, b.w *= s, b.h *= s;
            b.pad *= s, b.typePt *= s;
        }
        return page;
    }
    Page page{paper, kFrame, pt(2), {}};
    Builder b(page);
    const double contentW = paper.width - 2 * kMargin;

    double y = kMargin;
    b.type(52, true);
    b.text(kMargin, y, contentW, pt(80), u"Калькулятор удобрений ZEL");
    y += pt(110);

    // The header inputs as the window lists them, then the mode.
    const double labelW = pt(1150), valueW = contentW - labelW, inputH = pt(54);
    b.type(32);
    for (const PlanInput& in : sheet.inputs) {
        b.cell(kMargin, y, labelW, inputH, kWhite, in.label, false);
        b.cell(kMargin + labelW, y, valueW, inputH, kCream, in.text, true);
        y += inputH;
    }
    b.cell(kMargin, y, labelW, inputH, kWhite, u"Режим внесения ZEL Macro", false);
    b.cell(kMargin + labelW, y, valueW, inputH, kCream, modeName(sheet.mode), true);
    y += inputH + pt(70);

    for (const PlanVariant& plan : sheet.variants) y = grid(b, y, plan, contentW) + pt(70);

    b.type(28);
    b.text(kMargin, y, contentW, pt(200),
           u"Дозы в мл на день внесения. Сб — контрольный день, удобрения не вносятся.\n"
           u"Повышение концентрации после внесения разовой дозы, мг/л — последний столбец.",
           TextFit::Wrap);
    return page;
}

Page chartPage(const TankCharts& charts, Paper paper) {
    Page page{paper, kFrame, pt(2), {}};
    Builder b(page);
    const double contentW = paper.width - 2 * kMargin;

    // The heading as the plan page's title.
    double y = kMargin;
    b.type(52, true);
    b.text(kMargin, y, contentW, pt(80), charts.tank);
    y += pt(110);

    const double gap = pt(60);
    const double h = (paper.height - kMargin - y - (kNutrients - 1) * gap) / kNutrients;
    for (const Chart& c : charts.charts) {
        page.charts.push_back({kMargin, y, layoutChart(c, contentW, h)});
        y += h + gap;
    }
    return page;
}

}  // namespace zel
