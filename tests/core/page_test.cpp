// The printed page of the plans as data, without Qt's painter: the fill of
// each kind of day, the Fe+Mn Saturday, and the page on papers other than A4;
// and the page of a tank's charts that follows it on request.

#include "layout/page.h"

#include <QtTest>

#include "calc/form.h"
#include "calc/plansheet.h"
#include "calc/report.h"

using namespace zel;

namespace {

constexpr double kMm = 72 / 25.4;  // points in a millimetre

// The sheet of the design inputs, as `zelcalc plan` computes it.
PlanSheet designSheet(DosingMode mode) {
    Form f(u',');
    const Report& plan = *findReport("plan");
    setDesignTexts(f, plan);
    fillPlanGrid(f, plan.compute(f), mode);
    return buildPlanSheet([&](Field x) { return f.text(x); }, mode, u',');
}

const PageBox* boxOf(const Page& page, Field field) {
    for (const PageBox& b : page.boxes)
        if (b.field == field) return &b;
    return nullptr;
}

// A tank's charts over three weeks written by hand from Monday 2026-12-14,
// the water changed on Sundays, NO3 tested on the first Wednesday.
TankCharts threeWeeks() {
    Projection p;
    for (int i = 0; i < 21; ++i) {
        ProjectedDay d;
        d.date = *parseDate("2026-12-14") + std::chrono::days{i};
        d.morning = {5.0 + i % 7, 0.2 + 0.05 * (i % 7), 0.02 + 0.01 * (i % 7)};
        d.change = i % 7 == 6;
        p.days.push_back(d);
    }
    p.days[2].tested[0] = 7;
    TankSettings settings;
    settings.band[0] = u"5-15";
    TankCharts charts{u"Нано 30", {}};
    for (int n = 0; n < 3; ++n)
        charts.charts[std::size_t(n)] = chartOf(p, settings, n, *parseDate("2026-12-20"), u',');
    return charts;
}

// The chart's title among its texts, the first bold one.
QString titleOf(const ChartLayout& l) {
    for (const ChartShape& s : l.shapes)
        if (const auto* t = std::get_if<ChartText>(&s); t && t->bold)
            return QString::fromStdU16String(t->text);
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(zel::Rgb)

class PageTest : public QObject {
    Q_OBJECT

  private slots:
    // Day cells on paper take the window's colours: money green (192, 220,
    // 192) for dosing days, yellow for control days, white for the others.
    void dayFills_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<Rgb>("fill");
        const Rgb green{192, 220, 192}, yellow{255, 255, 0}, white{255, 255, 255};
        QTest::newRow("Edit26 NO3 dosing Tuesday") << int(Edit26) << green;
        QTest::newRow("Edit30 NO3 control with text") << int(Edit30) << yellow;
        QTest::newRow("Edit25 NO3 empty Monday") << int(Edit25) << white;
        QTest::newRow("Edit51 Fe+Mn Saturday, variant 1") << int(Edit51) << yellow;
        QTest::newRow("Edit129 Fe+Mn Saturday, variant 2") << int(Edit129) << yellow;
        QTest::newRow("Edit44 Antistress Saturday") << int(Edit44) << yellow;
        QTest::newRow("Edit138 Micro Saturday, variant 2") << int(Edit138) << yellow;
        QTest::newRow("Edit131 fixed-white empty day") << int(Edit131) << white;
        QTest::newRow("Edit123 Fe+Mn empty Sunday, variant 2") << int(Edit123) << white;
        QTest::newRow("Edit130 Antistress dosing Sunday") << int(Edit130) << green;
    }
    void dayFills() {
        QFETCH(int, field);
        QFETCH(Rgb, fill);
        const Page page = planPage(designSheet(DosingMode::Nitrate));
        const PageBox* box = boxOf(page, Field(field));
        QVERIFY(box);
        QVERIFY(box->framed);
        QVERIFY(box->fill == fill);
    }

    // The same page on other papers: every box stays on the paper, inside the
    // 15 mm margins left and right, and the single-dose column ends at the
    // right margin.
    void papers_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("A4 210 x 297 mm") << 210 * kMm << 297 * kMm;
        QTest::newRow("Letter 8.5 x 11 in") << 8.5 * 72 << 11.0 * 72;
        QTest::newRow("A3 297 x 420 mm") << 297 * kMm << 420 * kMm;
    }
    void papers() {
        QFETCH(double, width);
        QFETCH(double, height);
        const Page page = planPage(designSheet(DosingMode::SeparateMacro), Paper{width, height});
        QCOMPARE(page.paper.width, width);
        const double margin = 15 * kMm, eps = 1e-9;
        double right = 0;
        for (const PageBox& b : page.boxes) {
            QVERIFY(b.x >= margin - eps && b.y >= margin - eps);
            QVERIFY(b.x + b.w <= width - margin + eps);
            QVERIFY(b.y + b.h <= height);
            QVERIFY(b.typePt > 0);
            right = std::max(right, b.x + b.w);
        }
        QCOMPARE(right, width - margin);
        const PageBox* rise = boxOf(page, Edit60);
        QVERIFY(rise);
        QCOMPARE(rise->x + rise->w, width - margin);
    }

    // A paper too small for the A4 columns takes the A4 page scaled down:
    // every box on the paper, in A4's proportions, the type smaller alike.
    void smallPapers_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("A5 148 x 210 mm") << 148 * kMm << 210 * kMm;
        QTest::newRow("Executive 7.25 x 10.5 in") << 7.25 * 72 << 10.5 * 72;
        QTest::newRow("wide but short, 8.5 x 10 in") << 8.5 * 72 << 10.0 * 72;
    }
    void smallPapers() {
        QFETCH(double, width);
        QFETCH(double, height);
        const PlanSheet sheet = designSheet(DosingMode::SeparateMacro);
        const Page a4 = planPage(sheet, kA4), page = planPage(sheet, Paper{width, height});
        QCOMPARE(page.paper.width, width);
        QCOMPARE(page.boxes.size(), a4.boxes.size());
        const double s = std::min(width / kA4.width, height / kA4.height), eps = 1e-9;
        for (std::size_t i = 0; i < page.boxes.size(); ++i) {
            const PageBox &b = page.boxes[i], &o = a4.boxes[i];
            QVERIFY(b.x >= 0 && b.y >= 0);
            QVERIFY(b.x + b.w <= width + eps && b.y + b.h <= height + eps);
            QCOMPARE(b.w, o.w * s);
            QCOMPARE(b.typePt, o.typePt * s);
            QCOMPARE(b.text, o.text);
        }
    }

    // No number and no input is ever cut short on paper: every framed cell
    // sets its text smaller rather than cut it.
    void cellsShrinkRatherThanCut() {
        for (const PageBox& b : planPage(designSheet(DosingMode::Nitrate)).boxes)
            if (b.framed)
                QVERIFY2(b.fit == TextFit::Shrink, qPrintable(QString::fromStdU16String(b.text)));
    }

    // On A4, measured on paper: the Fe+Mn Saturday of variant 1 is the sixth
    // day column, 15 mm margin + 49 mm caption + 5 x 14.8 mm from the left, 6
    // mm high; its text is 2.9 mm (8.2 pt) type.
    void a4Place() {
        const Page page = planPage(designSheet(DosingMode::Nitrate));
        const PageBox* sat = boxOf(page, Edit51);
        QVERIFY(sat);
        QCOMPARE(sat->x, (15 + 49 + 5 * 14.8) * kMm);
        QCOMPARE(sat->w, 14.8 * kMm);
        QCOMPARE(sat->h, 6 * kMm);
        QCOMPARE(sat->typePt, 2.9 * kMm);
    }

    // The page of charts on any paper: the tank's name heads it in the plan
    // page's title type (5.2 mm), then NO3, PO4 and Fe one under another,
    // each across the page between the 15 mm margins, apart from each
    // other, the last ending at the bottom margin; every shape on its
    // chart, no text under 7 pt (small print still read at arm's length)
    // nor above the heading.
    void chartPage_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("A4 210 x 297 mm") << 210 * kMm << 297 * kMm;
        QTest::newRow("Letter 8.5 x 11 in") << 8.5 * 72 << 11.0 * 72;
        QTest::newRow("A5 148 x 210 mm") << 148 * kMm << 210 * kMm;
    }
    void chartPage() {
        QFETCH(double, width);
        QFETCH(double, height);
        const Page page = zel::chartPage(threeWeeks(), Paper{width, height});
        const double margin = 15 * kMm, eps = 1e-9;
        QCOMPARE(page.paper.width, width);

        QCOMPARE(page.boxes.size(), std::size_t(1));
        const PageBox& heading = page.boxes[0];
        QCOMPARE(QString::fromStdU16String(heading.text), QStringLiteral("Нано 30"));
        QVERIFY(heading.bold && !heading.framed);
        QCOMPARE(heading.typePt, 5.2 * kMm);
        QCOMPARE(heading.x, margin);
        QCOMPARE(heading.y, margin);

        const QStringList titles = {"NO3, мг/л", "PO4, мг/л", "Fe, мг/л"};
        QCOMPARE(page.charts.size(), std::size_t(3));
        double below = heading.y + heading.h;
        for (std::size_t i = 0; i < 3; ++i) {
            const PageChart& c = page.charts[i];
            QCOMPARE(titleOf(c.layout), titles[int(i)]);
            QCOMPARE(c.x, margin);
            QCOMPARE(c.layout.width, width - 2 * margin);
            QVERIFY2(c.y > below + 1, "charts and heading apart");
            QVERIFY(c.layout.height > 100);
            below = c.y + c.layout.height;
            for (const ChartShape& s : c.layout.shapes) {
                if (const auto* t = std::get_if<ChartText>(&s)) {
                    QVERIFY(t->size >= 7 && t->size < heading.typePt);
                    QVERIFY(t->at.x >= -eps && t->at.x <= c.layout.width + eps);
                    QVERIFY(t->at.y >= -eps && t->at.y <= c.layout.height + eps);
                } else if (const auto* r = std::get_if<ChartRect>(&s)) {
                    QVERIFY(r->x >= -eps && r->x + r->w <= c.layout.width + eps);
                    QVERIFY(r->y >= -eps && r->y + r->h <= c.layout.height + eps);
                }
            }
        }
        QCOMPARE(below, height - margin);
    }
};

QTEST_GUILESS_MAIN(PageTest)
#include "page_test.moc"
