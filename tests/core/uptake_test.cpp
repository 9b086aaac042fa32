// How much a tank consumes, from two logged tests, and the weekly targets
// that keep its levels in their bands. The cases are worked by hand.

#include "calc/uptake.h"

#include <QtTest>
#include <cmath>

#include "numrules/numbers.h"

using namespace zel;

namespace {

using Entries = std::vector<LogEntry>;

Date day(const char* text) {
    return *parseDate(text);
}

// 2658 l: 100 ml of ZEL Macro raise NO3 by 10 mg/l (and PO4 by 0,7637...).
// The targets are 0, so the plan doses nothing and the logbook's extra
// doses are the only ones.
TankInputs quietTank(std::u16string litres = u"2658") {
    TankInputs t;
    t.texts = {litres, u"0", u"0", u"0", u"0"};
    return t;
}

TankSettings settingsWith(std::u16string change, std::u16string bandNo3,
                          std::u16string tapNo3 = u"2") {
    TankSettings s;
    s.changePercent = std::move(change);
    s.tap[0] = std::move(tapNo3);
    s.band[0] = std::move(bandNo3);
    return s;
}

std::int64_t nextId = 1;
LogEntry entry(const char* date) {
    LogEntry e;
    e.id = nextId++;
    e.date = date;
    return e;
}
LogEntry no3(const char* date, std::u16string value) {
    LogEntry e = entry(date);
    e.tests[kTestNo3] = std::move(value);
    return e;
}
LogEntry change(const char* date, std::u16string percent) {
    LogEntry e = entry(date);
    e.change = std::move(percent);
    return e;
}
LogEntry macro(const char* date, std::u16string ml) {
    LogEntry e = entry(date);
    e.product = Product::Macro;
    e.extraMl = std::move(ml);
    return e;
}

// 10 mg/l of NO3 in the week from Monday 2026-11-02: 100/7 ml every day.
void everyDay(Entries& log) {
    for (const char* d : {"2026-11-02", "2026-11-03", "2026-11-04", "2026-11-05", "2026-11-06",
                          "2026-11-07", "2026-11-08"})
        log.push_back(macro(d, u"14,2857142857143"));
}

bool near(double a, double b, double within = 1e-9) {
    return std::abs(a - b) <= within;
}

bool mentions(const NutrientUptake& n, std::u16string_view words) {
    for (const std::u16string& note : n.notes)
        if (note.find(words) != std::u16string::npos) return true;
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(TankSettings)

class UptakeTest : public QObject {
    Q_OBJECT

  private slots:
    // A, B and U from two tests, the water changes and the doses between.
    void estimate_data() {
        QTest::addColumn<Entries>("log");
        QTest::addColumn<double>("expected");  // A
        QTest::addColumn<double>("exposure");  // B
        QTest::addColumn<double>("weekly");    // U
        QTest::addColumn<double>("within");

        // 18 tested on a day of a 50 % change (tap 2): 10 after it, 20 with
        // the week's 10 mg/l; 12 a week later.
        Entries worked = {no3("2026-11-02", u"18"), change("2026-11-02", u"50"),
                          macro("2026-11-03", u"100"), no3("2026-11-09", u"12")};
        QTest::newRow("worked example") << worked << 20.0 << 7.0 << 8.0 << 1e-9;

        // The change three days after the first test: 18 + 30/7, halved
        // towards 2, then 40/7 more; three days' uptake halved by it.
        Entries later = {no3("2026-11-02", u"18"), change("2026-11-05", u"50"),
                         no3("2026-11-09", u"12")};
        everyDay(later);
        QTest::newRow("change in the middle")
            << later << (18 + 30.0 / 7 + 2) / 2 + 40.0 / 7 << 5.5
            << 7 * ((18 + 30.0 / 7 + 2) / 2 + 40.0 / 7 - 12) / 5.5 << 1e-9;

        // No change: u = (C1 - C2 + doses) / days. Later tests closer than
        // four days to the last one are passed over.
        Entries none = {no3("2026-11-02", u"10"), macro("2026-11-04", u"50"),
                        no3("2026-11-05", u"9"), no3("2026-11-07", u"8")};
        QTest::newRow("no change") << none << 15.0 << 5.0 << 7 * 7.0 / 5 << 1e-9;

        // Two entries of one day: the one logged last is the test.
        Entries twice = {no3("2026-11-02", u"30"), no3("2026-11-02", u"10"),
                         no3("2026-11-09", u"3")};
        QTest::newRow("last test of a day") << twice << 10.0 << 7.0 << 7.0 << 1e-9;
    }
    void estimate() {
        QFETCH(Entries, log);
        QFETCH(double, expected);
        QFETCH(double, exposure);
        QFETCH(double, weekly);
        QFETCH(double, within);
        const UptakeReport r =
            estimateUptake(quietTank(), settingsWith(u"", u""), log, day("2026-11-10"));
        const auto& e = r.nutrients[0].estimate;
        QVERIFY(e);
        QVERIFY2(near(e->expected, expected, within),
                 qPrintable(QString::number(e->expected, 'g', 17)));
        QVERIFY(near(e->exposure, exposure, within));
        QVERIFY2(near(e->weekly, weekly, within), qPrintable(QString::number(e->weekly, 'g', 17)));
        QCOMPARE(e->negative, false);
    }

    // The two worked cases round as the issue of the figures says.
    void workedFigures() {
        Entries later = {no3("2026-11-02", u"18"), change("2026-11-05", u"50"),
                         no3("2026-11-09", u"12")};
        everyDay(later);
        const auto e = estimateUptake(quietTank(), settingsWith(u"", u""), later, day("2026-11-10"))
                           .nutrients[0]
                           .estimate;
        QCOMPARE(std::round(e->expected * 100) / 100, 17.86);
        QCOMPARE(std::round(e->weekly * 100) / 100, 7.45);
    }

    // The range from the kits' steps: each test within half a step, the
    // first one's water diluted by the change between.
    void range_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<bool>("tooWide");
        // 7 (0,5 * 1,25 + 1,25) / 7 = 1,875 either side of 8.
        QTest::newRow("default 2,5") << "" << 6.125 << 9.875 << false;
        // 3,75 either side: wider than half of 8.
        QTest::newRow("coarse 5") << "5" << 4.25 << 11.75 << true;
        // 11,25 either side: includes 0.
        QTest::newRow("includes 0") << "15" << -3.25 << 19.25 << true;
    }
    void range() {
        QFETCH(QString, step);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(bool, tooWide);
        TankSettings s = settingsWith(u"", u"");
        s.step[0] = step.toStdU16String();
        const Entries log = {no3("2026-11-02", u"18"), change("2026-11-02", u"50"),
                             macro("2026-11-03", u"100"), no3("2026-11-09", u"12")};
        const UptakeReport r = estimateUptake(quietTank(), s, log, day("2026-11-10"));
        const NutrientUptake& n = r.nutrients[0];
        QVERIFY(near(n.estimate->low, low));
        QVERIFY(near(n.estimate->high, high));
        QCOMPARE(n.estimate->tooWide, tooWide);
        QCOMPARE(mentions(n, u"слишком широк"), tooWide);
    }

    // What is missing is said, and no figure given.
    void noEstimate_data() {
        QTest::addColumn<Entries>("log");
        QTest::addColumn<QString>("litres");
        QTest::addColumn<QString>("says");
        QTest::newRow("no test") << Entries{} << "100"
                                 << "тестов нет";
        QTest::newRow("one test") << Entries{no3("2026-11-02", u"5")} << "100"
                                  << "записан один";
        QTest::newRow("same day") << Entries{no3("2026-11-02", u"5"), no3("2026-11-02", u"6")}
                                  << "100"
                                  << "записан один";
        QTest::newRow("three days apart")
            << Entries{no3("2026-11-02", u"5"), no3("2026-11-05", u"6")} << "100"
            << "ближе";
        QTest::newRow("all the water changed")
            << Entries{no3("2026-11-02", u"5"), change("2026-11-04", u"100"),
                       no3("2026-11-09", u"6")}
            << "100"
            << "подменена полностью (2026-11-04)";
        const Entries two = {no3("2026-11-02", u"5"), no3("2026-11-09", u"6")};
        QTest::newRow("volume 0") << two << "0"
                                  << "Объём аквариума не задан";
        QTest::newRow("volume empty") << two << ""
                                      << "Объём аквариума не задан";
    }
    void noEstimate() {
        QFETCH(Entries, log);
        QFETCH(QString, litres);
        QFETCH(QString, says);
        const UptakeReport r =
            estimateUptake(quietTank(litres.toStdU16String()), settingsWith(u"50", u"10-20"), log,
                           day("2026-11-10"));
        QVERIFY(!r.nutrients[0].estimate);
        QVERIFY(!r.nutrients[0].suggestion);
        QVERIFY(mentions(r.nutrients[0], says.toStdU16String()));
        QVERIFY(!r.changed);
    }

    // Tests before the tank's plan last changed were dosed by another plan:
    // the estimate waits for two since.
    void sincePlanChanged() {
        const Entries log = {no3("2026-11-02", u"18"), macro("2026-11-03", u"100"),
                             no3("2026-11-09", u"12"), no3("2026-11-16", u"9")};
        TankSettings s = settingsWith(u"", u"");
        s.planSince = "2026-11-09";
        const auto e = estimateUptake(quietTank(), s, log, day("2026-11-17")).nutrients[0].estimate;
        QVERIFY(e);
        QCOMPARE(formatDate(e->from), std::string("2026-11-09"));
        QVERIFY(near(e->weekly, 3));
        s.planSince = "2026-11-10";
        const NutrientUptake n =
            estimateUptake(quietTank(), s, log, day("2026-11-17")).nutrients[0];
        QVERIFY(!n.estimate);
        QVERIFY(mentions(n, u"План аквариума изменён 2026-11-10"));
    }

    // A level that rose more than the doses explain is shown, explained,
    // and never suggested.
    void negative() {
        const Entries log = {no3("2026-11-02", u"5"), no3("2026-11-09", u"15")};
        const UptakeReport r =
            estimateUptake(quietTank(), settingsWith(u"50", u"10-20"), log, day("2026-11-10"));
        const NutrientUptake& n = r.nutrients[0];
        QVERIFY(n.estimate && n.estimate->negative);
        QVERIFY(near(n.estimate->weekly, -10));
        QVERIFY(!n.suggestion);
        QVERIFY(mentions(n, u"отрицательное"));
        QVERIFY(!r.changed);
    }

    // D = U + f (C* - T) into the field of the mode; the steady week checked
    // against the band.
    void suggestion_data() {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("text");  // the NO3 target field after
        QTest::addColumn<bool>("holds");
        QTest::addColumn<QString>("says");
        QTest::addColumn<QString>("tap");
        // 8 + 0,5 (15 - 2): the week runs from 8,5 just after the change to
        // about 15 (the band's middle on the change day's morning).
        QTest::newRow("holds") << "8-22"
                               << "50" << 1 << "14,5" << true << ""
                               << "2";
        QTest::newRow("narrow band, variant 1")
            << "14-16"
            << "50" << 1 << "14,5" << false << "вариант 2 (дозы чаще)"
            << "2";
        QTest::newRow("narrow band, variant 2")
            << "14-16"
            << "50" << 2 << "14,5" << false << "подмена поменьше"
            << "2";
        // No change: D = U holds the level.
        QTest::newRow("no change") << "10-20"
                                   << "" << 1 << "8" << true << ""
                                   << "2";
        QTest::newRow("no band") << ""
                                 << "50" << 1 << "0" << false << "Диапазон NO3 не задан"
                                 << "2";
        // The tap alone keeps NO3 above the middle: 22 + 0,9 (0,5 - 30) < 0.
        QTest::newRow("tap above") << "0-1"
                                   << "90" << 1 << "0" << false << "вносить его не нужно"
                                   << "30";
    }
    void suggestion() {
        QFETCH(QString, band);
        QFETCH(QString, change);
        QFETCH(int, variant);
        QFETCH(QString, text);
        QFETCH(bool, holds);
        QFETCH(QString, says);
        QFETCH(QString, tap);
        TankSettings s =
            settingsWith(change.toStdU16String(), band.toStdU16String(), tap.toStdU16String());
        s.variant = variant;
        const Entries log = {no3("2026-11-02", u"18"), ::change("2026-11-02", u"50"),
                             macro("2026-11-03", u"100"), no3("2026-11-09", u"12")};
        const UptakeReport r = estimateUptake(quietTank(), s, log, day("2026-11-10"));
        const NutrientUptake& n = r.nutrients[0];
        QCOMPARE(QString::fromStdU16String(r.suggested.texts[1]), text);
        if (n.suggestion) QCOMPARE(n.suggestion->holds, holds);
        QCOMPARE(n.suggestion.has_value(), text != "0");
        if (!says.isEmpty()) QVERIFY(mentions(n, says.toStdU16String()));
        QCOMPARE(r.changed, text != "0");
    }

    // Which fields a mode lets the suggestion into, and Fe's split.
    void fields_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("texts");  // Edit2 .. Edit5 after
        QTest::addColumn<QString>("says");
        // NO3 8 + 0,5 * 15, PO4 0,4 + 0,5 * 1, Fe 0,06 + 0,5 * 0,2 split 1:3.
        QTest::newRow("nitrate") << int(DosingMode::Nitrate)
                                 << QStringList{"15,5", "0,2", "0,04", "0,12"}
                                 << "В режиме «по NO3» PO4";
        QTest::newRow("phosphate")
            << int(DosingMode::Phosphate) << QStringList{"4", "0,9", "0,04", "0,12"}
            << "В режиме «по PO4» NO3";
        QTest::newRow("separate") << int(DosingMode::SeparateMacro)
                                  << QStringList{"15,5", "0,9", "0,04", "0,12"} << "";
    }
    void fields() {
        QFETCH(int, mode);
        QFETCH(QStringList, texts);
        QFETCH(QString, says);
        TankInputs t;
        t.texts = {u"100", u"4", u"0,2", u"0,05", u"0,15"};
        t.mode = DosingMode(mode);
        TankSettings s;
        s.changePercent = u"50";
        s.band = {u"10-20", u"0,5-1,5", u"0,1-0,3"};
        // Each level falls by its weekly uptake plus what the plan adds in
        // the week: tests a week apart, nothing changed between them.
        const auto plan = planDoses(t, 1);
        std::array<double, kNutrients> added{};
        for (const auto& dayMl : plan)
            for (const Product p : kProducts)
                for (std::size_t k = 0; k < kNutrients; ++k)
                    added[k] += dayMl[std::size_t(p)] * contents(p)[k] / 100;
        const std::array<double, kNutrients> uptake = {8, 0.4, 0.06};
        LogEntry first = entry("2026-11-02"), second = entry("2026-11-09");
        for (std::size_t k = 0; k < kNutrients; ++k) {
            first.tests[k] = u"20";
            second.tests[k] = display(20 + added[k] - uptake[k], u',');
        }
        const UptakeReport r = estimateUptake(t, s, {first, second}, day("2026-11-10"));
        for (std::size_t k = 0; k < kNutrients; ++k)
            QVERIFY2(near(r.nutrients[k].estimate->weekly, uptake[k], 1e-9),
                     qPrintable(QString::number(r.nutrients[k].estimate->weekly, 'g', 17)));
        QStringList after;
        for (std::size_t i = 1; i < 5; ++i)
            after << QString::fromStdU16String(r.suggested.texts[i]);
        QCOMPARE(after, texts);
        if (!says.isEmpty())
            QVERIFY(mentions(r.nutrients[mode == 0 ? 1 : 0], says.toStdU16String()));
        for (const NutrientUptake& n : r.nutrients) QVERIFY(n.suggestion);
    }

    // With no water change the corrective calculator takes the band's
    // middle, this morning's level and the tank's volume.
    void corrective() {
        const Entries log = {no3("2026-11-02", u"18"), macro("2026-11-03", u"100"),
                             no3("2026-11-09", u"12")};
        // U = 7 (28 - 12) / 7 = 16 a week, so by the 11th NO3 is 12 - 2 * 16 / 7.
        const UptakeReport r =
            estimateUptake(quietTank(), settingsWith(u"", u"20-30"), log, day("2026-11-11"));
        QCOMPARE(r.corrective.size(), std::size_t(1));
        const CorrectiveFill& c = r.corrective[0];
        QCOMPARE(c.wanted, Edit72);
        QCOMPARE(c.tested, Edit74);
        QCOMPARE(c.litres, Edit77);
        QCOMPARE(QString::fromStdU16String(c.wantedText), "25");
        QCOMPARE(QString::fromStdU16String(c.testedText), "7,43");
        QCOMPARE(QString::fromStdU16String(c.litresText), "2658");
        // (25 - 7,43) * 2658 / 265,8, as the calculator shows it.
        QCOMPARE(c.result, Edit78);
        QCOMPARE(QString::fromStdU16String(c.ml), "175,7");
        // A water change: the targets reach the middle by themselves.
        QVERIFY(estimateUptake(quietTank(), settingsWith(u"10", u"20-30"), log, day("2026-11-11"))
                    .corrective.empty());
    }

    // A tank with a known uptake, logged for four weeks as a hobbyist would
    // (tests read to the kit's steps, the Sunday changes), gives its uptake
    // back within the stated range.
    void roundTrip() {
        TankInputs t = designInputs(u',');  // 100 l, NO3 8, PO4 0,6, Fe 0,1 and 0,1
        TankSettings s;
        s.changePercent = u"30";
        s.changeDay = 6;
        const std::array<double, kNutrients> weekly = {6, 0.4, 0.15};
        const std::array<double, kNutrients> steps = {2.5, 0.25, 0.05};
        ProjectionSetup truth = plannedSetup(t, s, {}, day("2026-12-31"));
        for (std::size_t k = 0; k < kNutrients; ++k) truth.uptake[k] = weekly[k] / 7;
        Entries log;
        std::array<double, kNutrients> levels = {20, 1.5, 0.4};
        const Date start = day("2026-11-02");  // a Monday
        for (int d = 0; d <= 28; ++d) {
            const Date date = start + std::chrono::days{d};
            const std::string text = formatDate(date);
            if (d % 7 == 0) {
                LogEntry e = entry(text.c_str());
                for (std::size_t k = 0; k < kNutrients; ++k)
                    e.tests[k] = display(std::round(levels[k] / steps[k]) * steps[k], u',');
                log.push_back(e);
            }
            if (d % 7 == 6) log.push_back(change(text.c_str(), u"30"));
            truth.log = log;
            levels = replay(truth, date, date + std::chrono::days{1}, levels);
        }
        const UptakeReport r = estimateUptake(t, s, log, start + std::chrono::days{29});
        for (std::size_t k = 0; k < kNutrients; ++k) {
            const auto& e = r.nutrients[k].estimate;
            QVERIFY(e);
            QVERIFY2(e->low <= weekly[k] && weekly[k] <= e->high,
                     qPrintable(QString("%1: %2 .. %3").arg(k).arg(e->low).arg(e->high)));
        }
    }

    // A projection with the estimated uptake falls where it did not.
    void projectionTakesUptake() {
        const Entries log = {no3("2026-11-02", u"18"), change("2026-11-02", u"50"),
                             macro("2026-11-03", u"100"), no3("2026-11-09", u"12")};
        const TankSettings s = settingsWith(u"", u"");
        const ProjectionSetup with = projectionSetup(quietTank(), s, log, day("2026-11-09"));
        QVERIFY(near(with.uptake[0], 8.0 / 7));
        const Projection p = project(with, day("2026-11-09"), 3);
        QVERIFY(near(p.days[2].morning[0], 12 - 2 * 8.0 / 7));
    }

    void fieldTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("text");  // "-" for none
        QTest::newRow("ties to even") << 12.25 << 1 << "12,2";
        QTest::newRow("trailing zeros") << 14.5 << 3 << "14,5";
        QTest::newRow("small") << 0.049 << 2 << "0,05";
        QTest::newRow("zero") << 0.0 << 2 << "0";
        QTest::newRow("below the last place") << 0.0004 << 3 << "0";
        QTest::newRow("negative") << -1.0 << 1 << "-";
        QTest::newRow("too long") << 1e15 << 1 << "-";
        QTest::newRow("not finite") << double(INFINITY) << 1 << "-";
    }
    void fieldTexts() {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(QString, text);
        const auto got = fieldText(value, places, u',');
        QCOMPARE(got ? QString::fromStdU16String(*got) : QString("-"), text);
    }
};

QTEST_APPLESS_MAIN(UptakeTest)
#include "uptake_test.moc"
