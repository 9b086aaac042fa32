// Where a tank's levels are heading: dates, the plan as followed, the day
// by day levels with the logbook's tests, changes and doses, and the level
// the weekly cycle settles at. Every expected level is worked by hand.

#include "calc/projection.h"

#include <QtTest>
#include <cmath>

#include "calc/tankinputs.h"
#include "calc/uptake.h"

using namespace zel;

namespace {

using Entries = std::vector<LogEntry>;

// Dereferences without checking, so it is only for literal dates known to parse.
Date day(const char* text) {
    return *parseDate(text);
}

// A Product's enum value used as the index into a day's array of doses.
constexpr std::size_t at(Product p) {
    return static_cast<std::size_t>(p);
}

// 10 ml in 265,8 l raise NO3 by 10 mg/l (ZEL Macro or N+К holds 265,8 mg/l
// of NO3 per ml per litre).
constexpr double kLitres = 265.8;
constexpr double kMl = 10;

// 10 ml of `product` every Tuesday, the water changed every Sunday, from
// Sunday 2026-12-13 on.
ProjectionSetup weekly(Product product, double fraction, std::array<double, 3> tap = {}) {
    // plan[1] is Tuesday and changeDay 6 is Sunday, since weekdays count from Monday as 0 (see
    // dates). The start, 2026-12-13, is itself a Sunday, so the first weekly change falls on the
    // start day.
    ProjectionSetup s;
    s.litres = kLitres;
    s.plan[1][at(product)] = kMl;
    s.changeFraction = fraction;
    s.changeDay = 6;
    s.tap = tap;
    s.start = day("2026-12-13");
    return s;
}

// id orders the tests logged on one day. In levels, the entry with id 7 wins over the one with id
// 3 even though it is listed first.
LogEntry tested(const char* date, std::size_t test, std::u16string value, std::int64_t id = 0) {
    LogEntry e;
    e.id = id;
    e.date = date;
    e.tests[test] = value;
    return e;
}
// The percentage is kept as text, so the projection converts it the way it converts typed input.
LogEntry changed(const char* date, const char16_t* percent) {
    LogEntry e;
    e.date = date;
    e.change = percent;
    return e;
}
LogEntry skipped(const char* date, Product product) {
    LogEntry e;
    e.date = date;
    e.product = product;
    e.skipped = true;
    return e;
}
// The extra millilitres are text, like every logbook figure.
LogEntry extra(const char* date, Product product, const char16_t* ml) {
    LogEntry e;
    e.date = date;
    e.product = product;
    e.extraMl = ml;
    return e;
}

// Levels come from repeated floating-point halving and adding, so they are compared with an
// absolute tolerance of 1e-9 rather than for exact equality.
bool near(double a, double b) {
    return std::abs(a - b) < 1e-9;
}

// The separator is passed to designInputs, so the same design can be checked typed with either a
// comma or a full stop.
TankInputs inputsWith(DosingMode mode, char16_t separator = u',') {
    TankInputs t = designInputs(separator);  // 100 l, NO3 8, PO4 0,6, Fe 0,1 and 0,1
    t.mode = mode;
    return t;
}

}  // namespace

// Registered so that QFETCH can carry these types through the data tables.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(zel::Product)
Q_DECLARE_METATYPE(zel::DosingMode)

class ProjectionTest : public QObject {
    Q_OBJECT

  private slots:
    // Weekdays run from 0 for Monday to 6 for Sunday. The invalid rows are 29 February in a
    // non-leap year, a month without a leading zero, and day-first order.
    void dates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("weekday");
        QTest::newRow("2026-12-14 a Monday") << "2026-12-14" << true << 0;
        QTest::newRow("2026-12-13 a Sunday") << "2026-12-13" << true << 6;
        QTest::newRow("2024-02-29 leap day, a Thursday") << "2024-02-29" << true << 3;
        QTest::newRow("0001-01-01 a Monday") << "0001-01-01" << true << 0;
        QTest::newRow("2023-02-29 no such day") << "2023-02-29" << false << 0;
        QTest::newRow("2026-1-05 short month") << "2026-1-05" << false << 0;
        QTest::newRow("14.12.2026 another order") << "14.12.2026" << false << 0;
    }
    void dates() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, weekday);
        const std::optional<Date> date = parseDate(text.toStdString());
        QCOMPARE(date.has_value(), valid);
        if (!valid) return;
        // The round trip through formatDate must give back the exact text, so only zero-padded
        // year-month-day dates are accepted.
        QCOMPARE(QString::fromStdString(formatDate(*date)), text);
        QCOMPARE(weekdayOf(*date), weekday);
    }

    // The design example: 100 l, NO3 8, PO4 0,6, Micro Fe 0,1, Fe+Mn Fe 0,1.
    void planDoses_data() {
        QTest::addColumn<DosingMode>("mode");
        QTest::addColumn<int>("variant");
        QTest::addColumn<Product>("product");
        QTest::addColumn<int>("weekday");
        QTest::addColumn<double>("ml");
        const auto nitrate = DosingMode::Nitrate, phosphate = DosingMode::Phosphate,
                   separate = DosingMode::SeparateMacro;
        QTest::newRow("nitrate 1: Macro Tuesday 1") << nitrate << 1 << Product::Macro << 1 << 1.0;
        QTest::newRow("nitrate 1: Macro Sunday 1") << nitrate << 1 << Product::Macro << 6 << 1.0;
        QTest::newRow("nitrate 1: Macro not Monday") << nitrate << 1 << Product::Macro << 0 << 0.0;
        QTest::newRow("nitrate 1: Macro not on control Saturday")
            << nitrate << 1 << Product::Macro << 5 << 0.0;
        QTest::newRow("nitrate 1: no N+К") << nitrate << 1 << Product::MacroNK << 1 << 0.0;
        QTest::newRow("nitrate 1: Fe+Mn Wednesday 0,5")
            << nitrate << 1 << Product::FeMn << 2 << 0.5;
        QTest::newRow("nitrate 1: Fe+Mn Sunday 0,5") << nitrate << 1 << Product::FeMn << 6 << 0.5;
        QTest::newRow("nitrate 1: Fe+Mn not Tuesday") << nitrate << 1 << Product::FeMn << 1 << 0.0;
        QTest::newRow("nitrate 1: Micro Monday 1,67")
            << nitrate << 1 << Product::Micro << 0 << 1.67;
        QTest::newRow("nitrate 1: Micro Friday 1,67")
            << nitrate << 1 << Product::Micro << 4 << 1.67;
        QTest::newRow("nitrate 1: Micro not Sunday") << nitrate << 1 << Product::Micro << 6 << 0.0;
        QTest::newRow("nitrate 1: Antistress Sunday 10")
            << nitrate << 1 << Product::Antistress << 6 << 10.0;
        QTest::newRow("phosphate 1: Macro by PO4 Tuesday 0,99")
            << phosphate << 1 << Product::Macro << 1 << 0.99;
        QTest::newRow("separate 1: N+К Tuesday 1") << separate << 1 << Product::MacroNK << 1 << 1.0;
        QTest::newRow("separate 1: P+К Thursday 0,99")
            << separate << 1 << Product::MacroPK << 3 << 0.99;
        QTest::newRow("separate 1: no ZEL Macro") << separate << 1 << Product::Macro << 1 << 0.0;
        QTest::newRow("nitrate 2: Macro Monday 0,5") << nitrate << 2 << Product::Macro << 0 << 0.5;
        QTest::newRow("nitrate 2: Fe+Mn Monday 0,25") << nitrate << 2 << Product::FeMn << 0 << 0.25;
        QTest::newRow("nitrate 2: Fe+Mn not Wednesday")
            << nitrate << 2 << Product::FeMn << 2 << 0.0;
        QTest::newRow("nitrate 2: Micro Wednesday 2,5")
            << nitrate << 2 << Product::Micro << 2 << 2.5;
        QTest::newRow("nitrate 2: Micro not on the white Monday")
            << nitrate << 2 << Product::Micro << 0 << 0.0;
    }
    // Each row gives the millilitres planned for one product on one weekday. A 0 means the product
    // is not dosed on that day.
    void planDoses() {
        QFETCH(DosingMode, mode);
        QFETCH(int, variant);
        QFETCH(Product, product);
        QFETCH(int, weekday);
        QFETCH(double, ml);
        // Every expectation must hold with both separators, so the plan's doses do not depend on
        // how the inputs were typed.
        for (const char16_t sep : {u',', u'.'})
            QCOMPARE(zel::planDoses(inputsWith(mode, sep), variant)[weekday][at(product)], ml);
    }

    // Inputs the plan cannot use dose nothing: no volume ("нет" in every
    // day), or a target that does not convert.
    void planDosesNothing_data() {
        // input indexes TankInputs::texts, where 0 is the volume and 1 the NO3 target.
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("text");
        QTest::newRow("no volume") << 0 << "";
        QTest::newRow("NO3 '1,2,3' does not convert") << 1 << "1,2,3";
    }
    void planDosesNothing() {
        QFETCH(int, input);
        QFETCH(QString, text);
        TankInputs t = inputsWith(DosingMode::Nitrate);
        t.texts[input] = text.toStdU16String();
        // A value-initialised WeekDoses, i.e. zero millilitres for every day and product.
        QCOMPARE(zel::planDoses(t, 1), WeekDoses{});
    }

    void setupOfTank_data() {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("typed with a comma") << QChar(u',');
        QTest::newRow("typed with a full stop") << QChar(u'.');
    }
    // Every figure in the settings is typed with the separator under test. "25" + sep + "5" must
    // become the fraction 0,255, and the empty middle tap field must become 0.
    void setupOfTank() {
        QFETCH(QChar, separator);
        const char16_t sep = separator.unicode();
        TankSettings settings;
        settings.separator = sep;
        settings.variant = 2;
        settings.changePercent = std::u16string(u"25") + sep + u"5";
        settings.changeDay = 2;
        settings.tap = {std::u16string(u"2") + sep + u"5", u"", u"1"};
        const ProjectionSetup s =
            projectionSetup(inputsWith(DosingMode::Nitrate, sep), settings,
                            {tested("2026-12-01", 0, u"7")}, day("2026-12-14"));
        QCOMPARE(s.litres, 100.0);
        QCOMPARE(s.changeFraction, 0.255);
        QCOMPARE(s.changeDay, 2);
        QCOMPARE(s.tap, (std::array<double, 3>{2.5, 0, 1}));
        QCOMPARE(s.plan[0][at(Product::Macro)], 0.5);  // Variant 2 doses Macro on Monday
        QCOMPARE(s.log.size(), std::size_t(1));
        QCOMPARE(s.start, day("2026-12-14"));
    }

    // 10 mg/l every Tuesday, half the water changed every Sunday, from
    // nothing: each Sunday morning is half the last plus 10.
    void changeDayMornings_data() {
        // Each Sunday morning is m(k+1) = 0,5 m(k) + 10: 0, 10, 15, 17,5, 18,75.
        QTest::addColumn<int>("week");
        QTest::addColumn<double>("no3");
        QTest::newRow("week 0: 0") << 0 << 0.0;
        QTest::newRow("week 1: 10") << 1 << 10.0;
        QTest::newRow("week 2: 15") << 2 << 15.0;
        QTest::newRow("week 3: 17,5") << 3 << 17.5;
        QTest::newRow("week 4: 18,75") << 4 << 18.75;
    }
    void changeDayMornings() {
        QFETCH(int, week);
        QFETCH(double, no3);
        // The projection starts on the start Sunday and covers 35 days, so index week * 7 is
        // always a Sunday.
        const ProjectionSetup s = weekly(Product::MacroNK, 0.5);
        const Projection p = project(s, s.start, 5 * 7);
        QCOMPARE(p.days.size(), std::size_t(35));
        QCOMPARE(p.days[week * 7].date, s.start + std::chrono::days{week * 7});
        QVERIFY(near(p.days[week * 7].morning[0], no3));
    }

    // One day at a time, from 2026-12-06 unless the row says otherwise: 10
    // mg/l of NO3 every Tuesday, before the start too, and from the start,
    // Sunday 2026-12-13, half the water changed every Sunday (before it only
    // the logged changes); the tap has no NO3 or PO4 and 0,2 Fe.
    void levels_data() {
        // nutrient indexes the morning levels: 0 is NO3, 1 is PO4, 2 is Fe. first is the
        // projection's first day, and date is the day whose morning is checked.
        QTest::addColumn<Product>("planned");
        QTest::addColumn<Entries>("log");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("nutrient");
        QTest::addColumn<double>("level");
        const auto macro = Product::Macro, nk = Product::MacroNK;
        const QString from = "2026-12-06";
        // Trace: Tuesday 12-08 brings 10, the start Sunday 12-13 halves it to 5, and Tuesday 12-15
        // adds 10, giving 15 on Wednesday 12-16.
        QTest::newRow("Wednesday: last week's 10 halved on Sunday, then Tuesday's 10: 15")
            << macro << Entries{} << from << "2026-12-16" << 0 << 15.0;
        QTest::newRow("PO4 of the same ZEL Macro: 1,5 * 10 * 20,3 / 265,8")
            << macro << Entries{} << from << "2026-12-16" << 1 << 1.5 * 0.763732129420617;
        QTest::newRow("before the start the plan is followed too: Tuesday's 10")
            << macro << Entries{} << from << "2026-12-09" << 0 << 10.0;
        QTest::newRow("Fe never tested: the tap's 0,2")
            << macro << Entries{} << from << "2026-12-06" << 2 << 0.2;
        // The Sunday 12-20 change mixes half the tank with tap water: 0,5 × 0,5 + 0,5 × 0,2 = 0,35
        // on Monday morning.
        QTest::newRow("Fe 0,5 on Saturday, half changed to 0,2 on Sunday: 0,35")
            << macro << Entries{tested("2026-12-19", 2, u"0,5")} << from << "2026-12-21" << 2
            << 0.35;
        QTest::newRow("Tuesday's dose skipped: 5")
            << macro << Entries{skipped("2026-12-15", macro)} << from << "2026-12-16" << 0 << 5.0;
        // Wednesday 12-16 starts at 15, and the extra 5 ml adds 5 mg/l, giving 20 on Thursday
        // morning.
        QTest::newRow("an extra 5 ml on Wednesday: 20")
            << macro << Entries{extra("2026-12-16", macro, u"5")} << from << "2026-12-17" << 0
            << 20.0;
        QTest::newRow("a test in mid-week is that morning's level")
            << macro << Entries{tested("2026-12-16", 0, u"30")} << from << "2026-12-16" << 0
            << 30.0;
        // The test of 30 replaces the projected 15 on 12-16. No dose falls before the Sunday 12-20
        // change, which halves it to 15.
        QTest::newRow("a test in mid-week, halved on Sunday: 15")
            << macro << Entries{tested("2026-12-16", 0, u"30")} << from << "2026-12-21" << 0
            << 15.0;
        // The two rows list the test and the change in opposite orders. Either way the day's
        // morning is the test, and the change acts after it: 20 halved is 10 on 12-18.
        QTest::newRow("a test and a change on one day: the morning is the test")
            << macro << Entries{tested("2026-12-17", 0, u"20"), changed("2026-12-17", u"50")}
            << from << "2026-12-17" << 0 << 20.0;
        QTest::newRow("a test and a change on one day: then the change, 10")
            << macro << Entries{changed("2026-12-17", u"50"), tested("2026-12-17", 0, u"20")}
            << from << "2026-12-18" << 0 << 10.0;
        // 15 on Thursday 12-17, halved twice: 7,5, then 3,75.
        QTest::newRow("two changes of 50 % on one day leave a quarter")
            << macro << Entries{changed("2026-12-17", u"50"), changed("2026-12-17", u"50")} << from
            << "2026-12-18" << 0 << 3.75;
        // With no test, 12-20 would be 15; the logged 20 % change replaces the weekly 50 %, giving
        // 15 × 0,8 = 12.
        QTest::newRow("a logged 20 % change stands for Sunday's 50 %: 12")
            << macro << Entries{changed("2026-12-20", u"20")} << from << "2026-12-21" << 0 << 12.0;
        // 40 on Monday 12-07, plus Tuesday's 10 gives 50, and the logged change on 12-10 halves it
        // to 25. That is the start Sunday's morning, before its own change.
        QTest::newRow("before the start only logged changes: 40 and 10, halved")
            << macro << Entries{tested("2026-12-07", 0, u"40"), changed("2026-12-10", u"50")}
            << from << "2026-12-13" << 0 << 25.0;
        QTest::newRow("the last test logged that day counts, not the last listed")
            << macro
            << Entries{tested("2026-12-16", 0, u"12", 7), tested("2026-12-16", 0, u"30", 3)} << from
            << "2026-12-16" << 0 << 12.0;
        // The entry carries its own separator, so "12.5" parses even though the other entries use
        // commas.
        QTest::newRow("a test typed with a full stop") << macro << Entries{[] {
            LogEntry e = tested("2026-12-16", 0, u"12.5");
            e.separator = u'.';
            return e;
        }()} << from << "2026-12-16" << 0 << 12.5;
        // The level is carried from the last test before the first day: 30 on Monday 12-14, plus
        // Tuesday's 10, gives 40 on Thursday 12-17.
        QTest::newRow("first day: Monday's 30 plus Tuesday's 10 on Thursday")
            << macro << Entries{tested("2026-12-14", 0, u"30")} << "2026-12-17"
            << "2026-12-17" << 0 << 40.0;
        QTest::newRow("first day: a test that very day")
            << macro << Entries{tested("2026-12-14", 0, u"30"), tested("2026-12-17", 0, u"3")}
            << "2026-12-17"
            << "2026-12-17" << 0 << 3.0;
        // A test after the first day is ignored, and with no earlier test NO3 begins at the tap's
        // 0.
        QTest::newRow("first day: no test before it, the tap's level")
            << macro << Entries{tested("2026-12-18", 0, u"30")} << "2026-12-17"
            << "2026-12-17" << 0 << 0.0;
        // Planned N+К raises NO3 like ZEL Macro but adds no PO4. A skip logged for ZEL Macro also
        // cancels the N+К dose, while a P+К skip does not.
        QTest::newRow("separate: N+К doses NO3")
            << nk << Entries{} << from << "2026-12-16" << 0 << 15.0;
        QTest::newRow("separate: N+К doses no PO4")
            << nk << Entries{} << from << "2026-12-16" << 1 << 0.0;
        QTest::newRow("separate: skipping ZEL Macro skips N+К")
            << nk << Entries{skipped("2026-12-15", macro)} << from << "2026-12-16" << 0 << 5.0;
        QTest::newRow("separate: skipping P+К leaves N+К")
            << nk << Entries{skipped("2026-12-15", Product::MacroPK)} << from << "2026-12-16" << 0
            << 15.0;
    }
    // The same weekly setup runs for every row: half the water changed, with a tap of 0 NO3, 0 PO4
    // and 0,2 Fe.
    void levels() {
        QFETCH(Product, planned);
        QFETCH(Entries, log);
        QFETCH(QString, first);
        QFETCH(QString, date);
        QFETCH(int, nutrient);
        QFETCH(double, level);
        ProjectionSetup s = weekly(planned, 0.5, {0, 0, 0.2});
        s.log = log;
        const Date from = day(first.toLatin1().constData());
        // All checked dates fall within the 21 days from first.
        const Projection p = project(s, from, 21);
        // The index is the number of days from first to date.
        const auto i = (day(date.toLatin1().constData()) - from).count();
        QVERIFY2(near(p.days[i].morning[nutrient], level),
                 QByteArray::number(p.days[i].morning[nutrient], 'g', 17));
    }

    // The days say which had a water change and which a test.
    void dayMarks() {
        // The changes logged on 12-08 (before the start) and on 12-17 (mid-week) should sit among
        // the weekly Sunday changes from the start on.
        ProjectionSetup s = weekly(Product::Macro, 0.5);
        s.log = {tested("2026-12-16", 0, u"30"), tested("2026-12-16", 2, u"0,1"),
                 changed("2026-12-17", u"10"), changed("2026-12-08", u"30")};
        const Projection p = project(s, day("2026-12-06"), 21);
        std::vector<std::string> changes, tests;
        for (const ProjectedDay& d : p.days) {
            if (d.change) changes.push_back(formatDate(d.date));
            if (d.tested[0] || d.tested[1] || d.tested[2]) tests.push_back(formatDate(d.date));
        }
        // 2026-12-06 is a Sunday before the start: no weekly change yet.
        QCOMPARE(changes, (std::vector<std::string>{"2026-12-08", "2026-12-13", "2026-12-17",
                                                    "2026-12-20"}));
        QCOMPARE(tests, std::vector<std::string>{"2026-12-16"});
        // Index 10 from 12-06 is Wednesday 12-16. tested keeps one optional per nutrient, so the
        // untested PO4 stays empty.
        const ProjectedDay& wednesday = p.days[10];
        QCOMPARE(wednesday.tested[0], std::optional<double>(30));
        QCOMPARE(wednesday.tested[1], std::optional<double>());
        QCOMPARE(wednesday.tested[2], std::optional<double>(0.1));
    }

    // Where the weekly cycle settles: the change day's morning m with
    // m = (1 - f) m + f tap + dose, so m = tap + dose / f; the week's lowest
    // level just after the change; and the weeks until 95 % of the way, the
    // least n with (1 - f)^n <= 0,05.
    void steady_data() {
        // low is the level just after the change, (1 - f) m + f tap. With tap 5 and f 0,5: m = 25
        // and low = 12,5 + 2,5 = 15. In every row the high is the change day's morning.
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("tap");
        QTest::addColumn<double>("ml");
        QTest::addColumn<QString>("test");  // on the first change day, the start
        QTest::addColumn<bool>("settles");
        QTest::addColumn<double>("morning");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("weeks95");
        QTest::newRow("50 %, 10 mg/l from 0: 20, 5 weeks (0,5^5 <= 0,05)")
            << 0.5 << 0.0 << 10.0 << "" << true << 20.0 << 10.0 << 20.0 << 5;
        QTest::newRow("30 %: 10 / 0,3, 9 weeks (0,7^9 <= 0,05 < 0,7^8)")
            << 0.3 << 0.0 << 10.0 << "" << true << 100.0 / 3 << 70.0 / 3 << 100.0 / 3 << 9;
        QTest::newRow("tap 5, 50 %: 5 + 10 / 0,5")
            << 0.5 << 5.0 << 10.0 << "" << true << 25.0 << 15.0 << 25.0 << 5;
        QTest::newRow("all the water changed: tap plus the dose in one week")
            << 1.0 << 0.0 << 10.0 << "" << true << 10.0 << 0.0 << 10.0 << 1;
        QTest::newRow("tested at 20 on the first change day: already there")
            << 0.5 << 0.0 << 10.0 << "20" << true << 20.0 << 10.0 << 20.0 << 0;
        QTest::newRow("nothing dosed: the tap's level")
            << 0.5 << 5.0 << 0.0 << "" << true << 5.0 << 5.0 << 5.0 << 0;
        QTest::newRow("no change, nothing dosed: stays where it is")
            << 0.0 << 3.0 << 0.0 << "" << true << 3.0 << 3.0 << 3.0 << 0;
        QTest::newRow("no change while dosed: never settles")
            << 0.0 << 0.0 << 10.0 << "" << false << 0.0 << 0.0 << 0.0 << 0;
    }
    void steady() {
        QFETCH(double, fraction);
        QFETCH(double, tap);
        QFETCH(double, ml);
        QFETCH(QString, test);
        QFETCH(bool, settles);
        QFETCH(double, morning);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, weeks95);
        ProjectionSetup s = weekly(Product::MacroNK, fraction, {tap, 0, 0});
        // weekly already plans kMl of N+К on Tuesday, and this line replaces it with the row's
        // amount, so a 0 row doses nothing.
        s.plan[1][at(Product::MacroNK)] = ml;
        // The test falls on 12-13, the start and the first change day, so the cycle begins from
        // it.
        if (!test.isEmpty()) s.log = {tested("2026-12-13", 0, test.toStdU16String())};
        // The steady state is the plan's from the start, whatever days are asked for.
        const Projection p = project(s, day("2027-03-01"), 1);
        QCOMPARE(p.steady[0].has_value(), settles);
        if (!settles) return;
        QVERIFY2(near(p.steady[0]->morning, morning), QByteArray::number(p.steady[0]->morning));
        QVERIFY(near(p.steady[0]->low, low));
        QVERIFY(near(p.steady[0]->high, high));
        QCOMPARE(p.steady[0]->weeks95, weeks95);
    }

    // The first change day comes after a start in mid-week; the level the
    // cycle starts from is the one projected for it: a test of 20 on
    // Thursday, the start, is 20 on Sunday (no dose until Tuesday), already
    // the steady level.
    void steadyFromMidWeek() {
        // The start is Thursday 12-17, so the first change day is Sunday 12-20. No dose falls
        // between them, so the level is still 20, which is 0 + 10 / 0,5.
        ProjectionSetup s = weekly(Product::MacroNK, 0.5);
        s.start = day("2026-12-17");
        s.log = {tested("2026-12-17", 0, u"20")};
        const Projection p = project(s, s.start, 7);
        QVERIFY(p.steady[0]);
        QVERIFY(near(p.steady[0]->morning, 20));
        QCOMPARE(p.steady[0]->weeks95, 0);
    }

    // People read the levels to what a kit tells apart; a level already
    // where it settles says so instead of "95 % in 0 weeks".
    void text() {
        // steady[2] is left empty and prints as not settling. The other values are chosen to check
        // the rounding: 3,914999 prints as 3,91, 0,6119999 as 0,612, and 0,4504 as 0,45.
        Projection p;
        p.steady[0] = Steady{25.0 / 6, 3.914999, 12.14444, 3};
        p.steady[1] = Steady{0.5, 0.4504, 0.6119999, 0};
        ProjectedDay d;
        d.date = day("2026-12-14");
        d.morning = {25.0 / 6, 0.5, 0.1 / 3};
        d.change = true;
        p.days = {d};
        QCOMPARE(QString::fromStdU16String(projectionText(p, u"Нано", u',')),
                 QString("Аквариум: Нано\n"
                         "NO3: устойчиво утром 4,17 мг/л, за неделю от 3,91 до 12,14, 95 % за "
                         "3 нед.\n"
                         "PO4: устойчиво утром 0,5 мг/л, за неделю от 0,45 до 0,612, уже "
                         "установился\n"
                         "Fe: не устанавливается (нет подмены воды)\n"
                         "\n"
                         "Дата        NO3  PO4  Fe\n"
                         "2026-12-14  4,17  0,5  0,033  подмена\n"));
        // 25 / 6 written as "4.167" with a full stop. dottedDate gives day and month, with the
        // year only when asked.
        QCOMPARE(kitFigure(25.0 / 6, 2, u'.'), u"4.167");
        QCOMPARE(dottedDate(day("2027-02-03")), u"03.02");
        QCOMPARE(dottedDate(day("2027-02-03"), true), u"03.02.2027");
    }

    // A long logbook: a test every day for 5000 days, in reverse order; each
    // day's level is that day's test.
    void longLogbook() {
        // 5000 daily tests are pushed newest first, each with id i + 1 and value i % 50.
        ProjectionSetup s = weekly(Product::MacroNK, 0.5);
        const Date first = day("2013-06-01");
        for (int i = 4999; i >= 0; --i) {
            const std::u16string value = QString::number(i % 50).toStdU16String();
            s.log.push_back(
                tested(formatDate(first + std::chrono::days{i}).c_str(), 0, value, i + 1));
        }
        // The start falls after the checked window, so no weekly change lands in it. Each morning
        // must still equal that day's test, whatever order the tests are stored in.
        s.start = first + std::chrono::days{5000};
        const Projection p = project(s, first + std::chrono::days{4990}, 10);
        for (int i = 0; i < 10; ++i) QCOMPARE(p.days[i].morning[0], double((4990 + i) % 50));
    }
};

// Only plain calculations run, so no QApplication is created.
QTEST_APPLESS_MAIN(ProjectionTest)
#include "projection_test.moc"
