// The chart of a projection as data: what it shows in days and mg/l, its
// scale and labels, its layout on a few sizes, and its SVG file read back by
// an XML reader. The projections here are written by hand, not computed.

#include "layout/chart.h"

#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>

using namespace zel;

namespace {

Date day(const char* text) {
    return *parseDate(text);
}

// 15 days from Monday 2026-12-14; the water changed on both Sundays; NO3
// tested on the Wednesday, PO4 on the next.
Projection twoWeeks() {
    const double no3[15] = {4, 4, 14, 14, 14, 14, 14, 7, 7, 17, 17, 17, 17, 17, 8.5};
    Projection p;
    for (int i = 0; i < 15; ++i) {
        ProjectedDay d;
        d.date = day("2026-12-14") + std::chrono::days{i};
        d.morning = {no3[i], 0.3, 0.05};
        d.change = i == 6 || i == 13;
        p.days.push_back(d);
    }
    p.days[2].tested[0] = 14;
    p.days[9].tested[1] = 0.3;
    return p;
}

// One day whose NO3 is `level`, tested at `test` when that is not negative.
Projection oneDay(double level, double test) {
    Projection p;
    ProjectedDay d;
    d.date = day("2026-12-14");
    d.morning = {level, 0, 0};
    if (test >= 0) d.tested[0] = test;
    p.days.push_back(d);
    return p;
}

TankSettings withBand(const char16_t* band, char16_t separator = u',') {
    TankSettings s;
    s.separator = separator;
    s.band[0] = band;
    return s;
}

QString labels(const std::vector<ChartTick>& ticks) {
    QStringList out;
    for (const ChartTick& t : ticks) out << QString::fromStdU16String(t.label);
    return out.join(' ');
}

// WCAG's contrast ratio of two colours.
double contrast(Rgb a, Rgb b) {
    auto luminance = [](Rgb c) {
        auto channel = [](std::uint8_t v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool inside(const ChartRect& r, ChartPoint p) {
    constexpr double e = 1e-9;
    return p.x >= r.x - e && p.x <= r.x + r.w + e && p.y >= r.y - e && p.y <= r.y + r.h + e;
}

}  // namespace

class ChartTest : public QObject {
    Q_OBJECT

  private slots:
    // The line has a point every morning, the tests of this nutrient are
    // points on their days, the changes are marks on theirs, and a date
    // stands under every week.
    void data() {
        const Chart c = chartOf(twoWeeks(), TankSettings{}, 0, day("2026-12-14"), u',');
        QCOMPARE(QString::fromStdU16String(c.title), "NO3, мг/л");
        QVERIFY(!c.caption.empty());
        QCOMPARE(c.xMax, 14.0);
        QCOMPARE(c.line.size(), std::size_t(15));
        QCOMPARE(c.line[0], (ChartPoint{0, 4}));
        QCOMPARE(c.line[9], (ChartPoint{9, 17}));
        QCOMPARE(c.line[14], (ChartPoint{14, 8.5}));
        QCOMPARE(c.tests, std::vector<ChartPoint>{(ChartPoint{2, 14})});
        QCOMPARE(c.changes, (std::vector<double>{6, 13}));
        QCOMPARE(labels(c.xTicks), "14.12 21.12 28.12");
        QCOMPARE(c.xTicks[1].at, 7.0);

        const Chart po4 = chartOf(twoWeeks(), TankSettings{}, 1, day("2026-12-14"), u',');
        QCOMPARE(QString::fromStdU16String(po4.title), "PO4, мг/л");
        QCOMPARE(po4.tests, std::vector<ChartPoint>{(ChartPoint{9, 0.3})});
    }

    void band_data() {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("no band") << "" << QChar(u',') << false << 0.0 << 0.0;
        QTest::newRow("10-25") << "10-25" << QChar(u',') << true << 10.0 << 25.0;
        QTest::newRow("0,5-1,5 under a comma") << "0,5-1,5" << QChar(u',') << true << 0.5 << 1.5;
        QTest::newRow("0.5-1.5 under a full stop")
            << "0.5-1.5" << QChar(u'.') << true << 0.5 << 1.5;
    }
    void band() {
        QFETCH(QString, band);
        QFETCH(QChar, separator);
        QFETCH(bool, shown);
        QFETCH(double, low);
        QFETCH(double, high);
        const std::u16string text = band.toStdU16String();
        const Chart c =
            chartOf(twoWeeks(), withBand(text.c_str(), separator.unicode()), 0, Date{}, u',');
        QCOMPARE(c.band.has_value(), shown);
        if (shown) QCOMPARE(*c.band, std::make_pair(low, high));
    }

    // The scale reaches the highest of the line, the tests and the band,
    // in at most five round steps.
    void scale_data() {
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("test");  // none when negative
        QTest::addColumn<QString>("band");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<double>("yMax");
        QTest::addColumn<QString>("ticks");
        const QChar comma(u','), stop(u'.');
        QTest::newRow("line to 18,75: 0 .. 20 by 5")
            << 18.75 << -1.0 << "" << comma << 20.0 << "0 5 10 15 20";
        QTest::newRow("line at 20 exactly: 20")
            << 20.0 << -1.0 << "" << comma << 20.0 << "0 5 10 15 20";
        QTest::newRow("a test of 21 above the line: 25")
            << 3.0 << 21.0 << "" << comma << 25.0 << "0 5 10 15 20 25";
        QTest::newRow("a band up to 30: 0 .. 30 by 10")
            << 3.0 << -1.0 << "10-30" << comma << 30.0 << "0 10 20 30";
        QTest::newRow("0,76 under a comma: by 0,2")
            << 0.76 << -1.0 << "" << comma << 0.8 << "0 0,2 0,4 0,6 0,8";
        QTest::newRow("0.76 under a full stop: by 0.2")
            << 0.76 << -1.0 << "" << stop << 0.8 << "0 0.2 0.4 0.6 0.8";
        QTest::newRow("0,003: by 0,001")
            << 0.003 << -1.0 << "" << comma << 0.003 << "0 0,001 0,002 0,003";
        QTest::newRow("1234: by 500")
            << 1234.0 << -1.0 << "" << comma << 1500.0 << "0 500 1000 1500";
        QTest::newRow("nothing at all: 0 .. 1")
            << 0.0 << -1.0 << "" << comma << 1.0 << "0 0,2 0,4 0,6 0,8 1";
    }
    void scale() {
        QFETCH(double, level);
        QFETCH(double, test);
        QFETCH(QString, band);
        QFETCH(QChar, separator);
        QFETCH(double, yMax);
        QFETCH(QString, ticks);
        const std::u16string text = band.toStdU16String();
        const Chart c =
            chartOf(oneDay(level, test), withBand(text.c_str()), 0, Date{}, separator.unicode());
        QCOMPARE(c.yMax, yMax);
        QCOMPARE(labels(c.yTicks), ticks);
        QCOMPARE(c.yTicks.back().at, yMax);
    }

    void today_data() {
        QTest::addColumn<QString>("today");
        QTest::addColumn<double>("at");  // none when negative
        QTest::newRow("the first day") << "2026-12-14" << 0.0;
        QTest::newRow("the first Sunday") << "2026-12-20" << 6.0;
        QTest::newRow("the last day") << "2026-12-28" << 14.0;
        QTest::newRow("the day before: none") << "2026-12-13" << -1.0;
        QTest::newRow("the day after: none") << "2026-12-29" << -1.0;
    }
    void today() {
        QFETCH(QString, today);
        QFETCH(double, at);
        const Chart c =
            chartOf(twoWeeks(), TankSettings{}, 0, day(today.toLatin1().constData()), u',');
        QCOMPARE(c.today.has_value(), at >= 0);
        if (at >= 0) QCOMPARE(*c.today, at);
    }

    // Half a year holds 26 weeks: a date every third week keeps it to 9.
    void longChart() {
        Projection p;
        for (int i = 0; i < 26 * 7; ++i)
            p.days.push_back({day("2026-12-14") + std::chrono::days{i}, {}, false, {}});
        const Chart c = chartOf(p, TankSettings{}, 0, Date{}, u',');
        QCOMPARE(labels(c.xTicks), "14.12 04.01 25.01 15.02 08.03 29.03 19.04 10.05 31.05");
    }

    // On any size: the chart's own white under everything, every shape on
    // it, every text readable on that white, the line through every
    // morning inside the plot, and each test on its day of the line.
    void layout_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::newRow("a window, 640 x 300 px") << 640.0 << 300.0;
        QTest::newRow("a phone, 330 x 190 px") << 330.0 << 190.0;
        QTest::newRow("a page, 510 x 240 pt") << 510.0 << 240.0;
    }
    void layout() {
        QFETCH(double, width);
        QFETCH(double, height);
        const Chart c = chartOf(twoWeeks(), withBand(u"5-15"), 0, day("2026-12-20"), u',');
        const ChartLayout l = layoutChart(c, width, height);
        const ChartRect all{0, 0, width, height, {}};
        const auto* paper = std::get_if<ChartRect>(&l.shapes.front());
        QVERIFY(paper);
        QCOMPARE(paper->fill, kChartColours.background.rgb);
        QCOMPARE((ChartPoint{paper->w, paper->h}), (ChartPoint{width, height}));
        QVERIFY(l.plot.w > 0 && l.plot.h > 0);

        const ChartLine* levels = nullptr;
        std::vector<ChartPoint> tests;
        for (const ChartShape& s : l.shapes) {
            if (const auto* t = std::get_if<ChartText>(&s)) {
                QVERIFY2(inside(all, t->at), qPrintable(QString::fromStdU16String(t->text)));
                QVERIFY(contrast(t->ink, paper->fill) >= 4.5);
            } else if (const auto* line = std::get_if<ChartLine>(&s)) {
                for (const ChartPoint& p : line->points) QVERIFY(inside(all, p));
                if (line->points.size() == c.line.size()) levels = line;
            } else if (const auto* dot = std::get_if<ChartCircle>(&s)) {
                QVERIFY(inside(all, dot->centre));
                if (inside(l.plot, dot->centre)) tests.push_back(dot->centre);
            } else if (const auto* r = std::get_if<ChartRect>(&s)) {
                QVERIFY(inside(all, {r->x, r->y}) && inside(all, {r->x + r->w, r->y + r->h}));
            }
        }
        QVERIFY(levels);
        for (std::size_t i = 0; i < levels->points.size(); ++i) {
            QVERIFY(inside(l.plot, levels->points[i]));
            if (i > 0) QVERIFY(levels->points[i].x > levels->points[i - 1].x);
        }
        QCOMPARE(levels->points.front().x, l.plot.x);
        QCOMPARE(levels->points.back().x, l.plot.x + l.plot.w);
        QCOMPARE(tests.size(), std::size_t(1));
        QCOMPARE(tests[0], levels->points[2]);  // tested at 14, the morning's level
    }

    // The file opens as XML: an SVG 1.1 root sized like its view box, the
    // heading as written (a tank's name may hold any character), and one
    // group per chart with its line, tests and texts.
    void svg_data() {
        QTest::addColumn<QString>("heading");
        QTest::newRow("plain") << "Аквариум 100 л";
        QTest::newRow("markup characters") << "Tom & Jerry <50 л> \"Ряска\"";
        QTest::newRow("no heading") << "";
    }
    void svg() {
        QFETCH(QString, heading);
        const Projection p = twoWeeks();
        const std::vector<ChartLayout> charts = {
            layoutChart(chartOf(p, TankSettings{}, 0, day("2026-12-14"), u','), 600, 260),
            layoutChart(chartOf(p, TankSettings{}, 1, day("2026-12-14"), u','), 600, 260)};
        const std::string svg = chartSvg(charts, heading.toStdU16String());
        QVERIFY(svg.find("<Tom") == std::string::npos);

        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), "svg");
        QCOMPARE(xml.namespaceUri().toString(), "http://www.w3.org/2000/svg");
        const QXmlStreamAttributes root = xml.attributes();
        QCOMPARE(root.value("version").toString(), "1.1");
        QCOMPARE(root.value("width").toString(), "600");
        const double height = root.value("height").toDouble();
        QVERIFY(height >= 520);
        QCOMPARE(root.value("viewBox").toString(), "0 0 600 " + root.value("height").toString());

        QString title;
        QStringList texts;
        int groups = 0, lines = 0, circles = 0;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == u"g") ++groups;
            if (xml.name() == u"polyline") ++lines;
            if (xml.name() == u"circle") ++circles;
            if (xml.name() == u"title") title = xml.readElementText();
            if (xml.name() == u"text") texts << xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(groups, 2);
        QCOMPARE(title, heading);
        QCOMPARE(texts.contains(heading), !heading.isEmpty());
        QVERIFY(texts.contains("NO3, мг/л") && texts.contains("PO4, мг/л"));
        QVERIFY(texts.contains("21.12"));
        QVERIFY(lines >= 2);
        QVERIFY(circles >= 2);  // a test on each chart
    }

    // A control character cannot stand in XML; the name still opens.
    void svgControlCharacter() {
        const std::string svg = chartSvg({}, u"a\u0001b");
        QXmlStreamReader xml(QByteArray::fromStdString(svg));
        while (!xml.atEnd()) xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }
};

QTEST_APPLESS_MAIN(ChartTest)
#include "chart_test.moc"
