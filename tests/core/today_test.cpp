// Today and the bottles: the day's items of a tank against its plan's own
// numbers, their states from the logbook and the texts every face shows; a
// given dose changing nothing the projection or the uptake counts; the day
// a bottle runs out against a plain count of the plans day by day.

#include "calc/today.h"

#include <QtTest>
#include <cmath>

#include "calc/bottles.h"
#include "calc/uptake.h"

using namespace zel;

namespace {

using Entries = std::vector<LogEntry>;
using std::chrono::days;

Date day(const char* text) {
    return *parseDate(text);
}

// Index of a product in per-product arrays such as a plan's weekday row or the listed amounts
// below, taken from the enum's underlying value.
constexpr std::size_t at(Product p) {
    return static_cast<std::size_t>(p);
}

// Copies the view into a std::u16string because fromStdU16String takes a string; QCOMPARE on
// QStrings then prints both sides readably when they differ.
QString q(std::u16string_view text) {
    return QString::fromStdU16String(std::u16string(text));
}

// Entries of one day, ids in the order given (as the store numbers them).
LogEntry dose(const char* date, Product product, bool skip, std::int64_t id) {
    // Exactly one of skipped or given is set: the conditional picks which member the assignment
    // writes, so a dose entry is never both and never neither.
    LogEntry e;
    e.id = id;
    e.date = date;
    e.product = product;
    (skip ? e.skipped : e.given) = true;
    return e;
}
LogEntry given(const char* date, Product product, std::int64_t id = 0) {
    return dose(date, product, false, id);
}
LogEntry skipped(const char* date, Product product, std::int64_t id = 0) {
    return dose(date, product, true, id);
}
// An extra carries no given or skipped flag, only the ml text; entryKinds shows that setting given
// as well is rejected.
LogEntry extra(const char* date, Product product, const char16_t* ml, std::int64_t id = 0) {
    LogEntry e;
    e.id = id;
    e.date = date;
    e.product = product;
    e.extraMl = ml;
    return e;
}
// Fills one slot of the entry's tests array, chosen by an index such as kTestNo3; every other slot
// stays empty.
LogEntry tested(const char* date, std::size_t test, const char16_t* value, std::int64_t id = 0) {
    LogEntry e;
    e.id = id;
    e.date = date;
    e.tests[test] = value;
    return e;
}
// A water-change entry: only the percent text is set and there is no product, so it names none of
// the three dose kinds.
LogEntry changed(const char* date, const char16_t* percent, std::int64_t id = 0) {
    LogEntry e;
    e.id = id;
    e.date = date;
    e.change = percent;
    return e;
}

// The design example: 100 l, NO3 8, PO4 0,6, Micro Fe 0,1, Fe+Mn Fe 0,1.
// Variant 1 doses ZEL Macro 1 ml on Tue, Thu and Sun, Fe+Mn 0,5 on Wed and
// Sun, Micro 1,67 on Mon, Wed and Fri, Antistress 10 on Sun.
TankInputs inputsWith(DosingMode mode, char16_t separator = u',') {
    // Only the mode is varied; volume, targets and separator come from designInputs, so every
    // caller starts from the same design numbers.
    TankInputs t = designInputs(separator);
    t.mode = mode;
    return t;
}
// Settings start at their defaults from the braces; variant and separator are set afterwards so
// the tank reads and prints numbers with the same separator its inputs were written in.
TankRecord tankWith(DosingMode mode, int variant, Entries log = {}, char16_t separator = u',') {
    TankRecord t{u"Нано", inputsWith(mode, separator), {}, std::move(log)};
    t.settings.variant = variant;
    t.settings.separator = separator;
    return t;
}

// 2026-12-14 is a Monday.
Date weekdayDate(int weekday) {
    // Weekday 0 gives Monday 14.12 and 6 gives Sunday 20.12, the same index planDoses uses for its
    // rows and kSaturday names.
    return day("2026-12-14") + days{weekday};
}

// The items' texts in order, so a single QCOMPARE checks both the wording and the sequence.
QStringList texts(const TodayTank& t) {
    QStringList out;
    for (const TodayItem& item : t.items) out << q(item.text);
    return out;
}

}  // namespace

// Registers the types so addColumn and QFETCH can carry them through the data tables.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(zel::Product)
Q_DECLARE_METATYPE(zel::DosingMode)

class TodayTest : public QObject {
    Q_OBJECT

  private slots:
    // A dose names one of three things; a given one needs its product.
    void entryKinds_data() {
        // The three bools and extraMl build one entry; problem is a fragment the rejection message
        // must contain, or empty when the entry is accepted.
        QTest::addColumn<bool>("product");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("give");
        QTest::addColumn<QString>("extraMl");
        QTest::addColumn<QString>("problem");  // empty: accepted
        QTest::newRow("given") << true << false << true << ""
                               << "";
        QTest::newRow("skipped") << true << true << false << ""
                                 << "";
        QTest::newRow("extra") << true << false << false << "2"
                               << "";
        // Two kinds at once are rejected with the same message as a product with no kind at all,
        // as the next two rows show.
        QTest::newRow("given and skipped") << true << true << true << ""
                                           << "either skipped";
        QTest::newRow("given and extra") << true << false << true << "2"
                                         << "either skipped";
        QTest::newRow("product alone") << true << false << false << ""
                                       << "either skipped";
        // With given set but no product, the message asks for the product instead.
        QTest::newRow("given without a product") << false << false << true << ""
                                                 << "names its product";
    }
    void entryKinds() {
        QFETCH(bool, product);
        QFETCH(bool, skip);
        QFETCH(bool, give);
        QFETCH(QString, extraMl);
        QFETCH(QString, problem);
        LogEntry e;
        e.date = "2026-12-15";
        if (product) e.product = Product::Micro;
        e.skipped = skip;
        e.given = give;
        e.extraMl = extraMl.toStdU16String();
        // Only the date is always set; the product is left unset when the row says so, which is
        // what the last row relies on.
        const std::optional<Problem> p = entryProblem(e);
        QCOMPARE(p.has_value(), !problem.isEmpty());
        if (p) {
            // Every rejected row reports the field "extra", whichever rule it breaks.
            QCOMPARE(QString::fromStdString(p->field), QString("extra"));
            QVERIFY2(QString::fromStdString(p->message).contains(problem), p->message.c_str());
        }
    }

    // The plan counts as followed anyway: given doses leave the projection's
    // days and the uptake's estimate exactly as they were.
    void givenChangesNothing() {
        // A 30 % change is set so the projection and the uptake estimate both work with changes as
        // well as doses.
        const TankInputs inputs = inputsWith(DosingMode::Nitrate);
        TankSettings settings;
        settings.changePercent = u"30";
        // Tests a week apart give the uptake something to estimate from; the Macro skip on 03.12
        // is kept in both logs, so only the given entries differ.
        const Entries tests = {
            tested("2026-11-30", kTestNo3, u"10", 1), tested("2026-11-30", kTestFe, u"0,2", 2),
            tested("2026-12-07", kTestNo3, u"8", 3), tested("2026-12-07", kTestFe, u"0,1", 4),
            skipped("2026-12-03", Product::Macro, 5)};
        Entries withGiven = tests;
        // Four days times three products adds twelve given entries; ids start at 15 because the
        // size is already 5, so none clash with the first five.
        for (const char* d : {"2026-12-01", "2026-12-03", "2026-12-06", "2026-12-08"})
            for (Product p : {Product::Macro, Product::FeMn, Product::Micro})
                withGiven.push_back(given(d, p, 10 + std::int64_t(withGiven.size())));
        const Date start = day("2026-12-09");

        // Both projections start ten days before the start date and cover 30 days, so days from
        // the logged past are compared too, not just the future.
        const Projection a =
            project(plannedSetup(inputs, settings, tests, start), start - days{10}, 30);
        const Projection b =
            project(plannedSetup(inputs, settings, withGiven, start), start - days{10}, 30);
        QCOMPARE(a.days.size(), b.days.size());
        for (std::size_t i = 0; i < a.days.size(); ++i)
            QCOMPARE(a.days[i].morning, b.days[i].morning);
        for (std::size_t n = 0; n < kNutrients; ++n)
            QCOMPARE(a.steady[n]->morning, b.steady[n]->morning);

        const UptakeReport ua = estimateUptake(inputs, settings, tests, start);
        const UptakeReport ub = estimateUptake(inputs, settings, withGiven, start);
        for (std::size_t n = 0; n < kNutrients; ++n) {
            // Presence is compared first; the weekly figure is compared only when both sides have
            // an estimate.
            QCOMPARE(ua.nutrients[n].estimate.has_value(), ub.nutrients[n].estimate.has_value());
            if (ua.nutrients[n].estimate)
                QCOMPARE(ua.nutrients[n].estimate->weekly, ub.nutrients[n].estimate->weekly);
        }
        // Guards against an empty pass: at least the NO3 estimate exists, so the loop above really
        // compared a number.
        QVERIFY(ua.nutrients[0].estimate);  // the NO3 tests make one
    }

    // Every weekday of a plan: the doses Today lists are the plan's, product
    // by product, in the ml its day cell shows.
    void dosesFollowThePlan_data() {
        QTest::addColumn<DosingMode>("mode");
        QTest::addColumn<int>("variant");
        // Volume first, then the four targets in the design order: NO3, PO4, Micro Fe, Fe+Mn Fe.
        QTest::addColumn<QStringList>("texts");  // the header's five inputs
        const QStringList design = {"100", "8", "0,6", "0,1", "0,1"};
        const QStringList big = {"250", "12", "1,5", "0,2", "0,05"};
        const auto nitrate = DosingMode::Nitrate, phosphate = DosingMode::Phosphate,
                   separate = DosingMode::SeparateMacro;
        QTest::newRow("design, nitrate, variant 1") << nitrate << 1 << design;
        QTest::newRow("design, nitrate, variant 2") << nitrate << 2 << design;
        QTest::newRow("design, phosphate, variant 1") << phosphate << 1 << design;
        QTest::newRow("design, separate, variant 1") << separate << 1 << design;
        QTest::newRow("design, separate, variant 2") << separate << 2 << design;
        QTest::newRow("250 l, phosphate, variant 2") << phosphate << 2 << big;
        QTest::newRow("250 l, separate, variant 1") << separate << 1 << big;
    }
    void dosesFollowThePlan() {
        QFETCH(DosingMode, mode);
        QFETCH(int, variant);
        QFETCH(QStringList, texts);
        // Each row runs twice; under the point separator the commas in the inputs are replaced, so
        // "0,6" becomes "0.6" and the amounts must read back under the same separator.
        for (const char16_t sep : {u',', u'.'}) {
            TankRecord tank = tankWith(mode, variant, {}, sep);
            for (int i = 0; i < 5; ++i) {
                tank.inputs.texts[i] = texts[i].toStdU16String();
                std::replace(tank.inputs.texts[i].begin(), tank.inputs.texts[i].end(), u',', sep);
            }
            // The plan is computed directly, apart from todayOf, so Today is checked against the
            // plan's own numbers.
            const WeekDoses plan = planDoses(tank.inputs, variant);
            for (int weekday = 0; weekday < 7; ++weekday) {
                const TodayTank t = todayOf(tank, weekdayDate(weekday), sep);
                std::array<double, kProducts.size()> listed{};
                for (const TodayItem& item : t.items) {
                    // No change percent is set here, so the only item that is not a dose is the
                    // control tests, and only on Saturday.
                    if (item.kind == TodayKind::Tests) {  // the control day's; no change
                        QCOMPARE(weekday, kSaturday);
                        continue;
                    }
                    QCOMPARE(item.kind, TodayKind::Dose);
                    QCOMPARE(item.state, TodayState::Due);
                    // The amount text is parsed back and compared exactly with the plan below, so
                    // the text must give back the plan's number, not a rougher one.
                    listed[at(*item.product)] = *readNumber(item.amount, sep);
                    // The label is the product name, the amount as written and " мл", e.g. "ZEL
                    // Micro 1,67 мл".
                    QCOMPARE(q(item.label), q(std::u16string(productName(*item.product)) + u" " +
                                              item.amount + u" мл"));
                }
                std::size_t doses = 0;
                for (const Product p : kProducts) {
                    // Counts only products with a positive amount, so a zero dose must produce no
                    // item at all.
                    doses += plan[weekday][at(p)] > 0;
                    QVERIFY2(
                        listed[at(p)] == plan[weekday][at(p)],
                        qPrintable(QString("weekday %1, %2").arg(weekday).arg(q(productName(p)))));
                }
                // One item per dosed product, plus the control tests on Saturday: the bool adds 0
                // or 1.
                QCOMPARE(t.items.size(), doses + (weekday == kSaturday));
            }
        }
    }

    // The items' texts and the tank's line for a day's entries.
    void states_data() {
        QTest::addColumn<DosingMode>("mode");
        QTest::addColumn<QString>("date");
        // Day index 2 is set in states(), Wednesday in weekdayDate's numbering; an empty text
        // means no change is planned.
        QTest::addColumn<QString>("change");  // the weekly change on Wednesday
        QTest::addColumn<Entries>("log");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("notification");
        const auto nitrate = DosingMode::Nitrate, separate = DosingMode::SeparateMacro;
        const auto Macro = Product::Macro, FeMn = Product::FeMn, Micro = Product::Micro;
        const char* wed = "2026-12-16";
        QTest::newRow("Wednesday, nothing logged")
            << nitrate << wed << "" << Entries{}
            << QStringList{"ZEL Fe+Mn 0,5 мл — не дано", "ZEL Micro 1,67 мл — не дано"}
            << "Нано: осталось 2 из 2"
            << "Нано: ZEL Fe+Mn 0,5 мл, ZEL Micro 1,67 мл";
        // The Fe+Mn skip is dated Tuesday, so it has no effect on Wednesday's Fe+Mn.
        QTest::newRow("one given, another day's skip ignored")
            << nitrate << wed << "" << Entries{given(wed, Micro, 1), skipped("2026-12-15", FeMn, 2)}
            << QStringList{"ZEL Fe+Mn 0,5 мл — не дано", "ZEL Micro 1,67 мл — дано"}
            << "Нано: осталось 1 из 2"
            << "Нано: ZEL Fe+Mn 0,5 мл";
        // The unplanned extra is listed after the plan's items and counts neither as due nor as
        // done in the line.
        QTest::newRow("given, skipped and an extra")
            << nitrate << wed << ""
            << Entries{skipped(wed, FeMn, 1), given(wed, Micro, 2), extra(wed, Macro, u"2", 3)}
            << QStringList{"ZEL Fe+Mn 0,5 мл — пропущено", "ZEL Micro 1,67 мл — дано",
                           "ZEL Macro +2 мл — дано сверх плана"}
            << "Нано: всё сделано"
            << "";
        // With both a given and a skip logged for Fe+Mn, the item shows as skipped.
        QTest::newRow("a skip outweighs a given")
            << nitrate << wed << "" << Entries{given(wed, FeMn, 1), skipped(wed, FeMn, 2)}
            << QStringList{"ZEL Fe+Mn 0,5 мл — пропущено", "ZEL Micro 1,67 мл — не дано"}
            << "Нано: осталось 1 из 2"
            << "Нано: ZEL Micro 1,67 мл";
        // The change item comes first and counts among the due ones, hence "1 из 3" with both
        // doses given.
        QTest::newRow("change day, change not yet made")
            << nitrate << wed << "30" << Entries{given(wed, FeMn, 1), given(wed, Micro, 2)}
            << QStringList{"Подмена воды 30 % — не сделана", "ZEL Fe+Mn 0,5 мл — дано",
                           "ZEL Micro 1,67 мл — дано"}
            << "Нано: осталось 1 из 3"
            << "Нано: Подмена воды 30 %";
        // A 25 % change logged on the day marks the planned 30 % change done; the text keeps the
        // planned percent.
        QTest::newRow("change day, change logged")
            << nitrate << wed << "30" << Entries{changed(wed, u"25", 1)}
            << QStringList{"Подмена воды 30 % — сделана", "ZEL Fe+Mn 0,5 мл — не дано",
                           "ZEL Micro 1,67 мл — не дано"}
            << "Нано: осталось 2 из 3"
            << "Нано: ZEL Fe+Mn 0,5 мл, ZEL Micro 1,67 мл";
        // In separate mode one ZEL Macro skip covers both parts, N+К 1 ml and P+К 0,99 ml.
        QTest::newRow("separate Tuesday: ZEL Macro skipped skips both parts")
            << separate << "2026-12-15"
            << "" << Entries{skipped("2026-12-15", Macro, 1)}
            << QStringList{"Zel Macro N+К 1 мл — пропущено", "Zel Macro P+К 0,99 мл — пропущено"}
            << "Нано: всё сделано"
            << "";
        QTest::newRow("separate Tuesday: one part given")
            << separate << "2026-12-15"
            << "" << Entries{given("2026-12-15", Product::MacroPK, 1)}
            << QStringList{"Zel Macro N+К 1 мл — не дано", "Zel Macro P+К 0,99 мл — дано"}
            << "Нано: осталось 1 из 2"
            << "Нано: Zel Macro N+К 1 мл";
        // A GH value alone leaves the control tests not done, while the next row shows one PO4
        // value is enough.
        QTest::newRow("control Saturday, not tested")
            << nitrate << "2026-12-19"
            << "" << Entries{tested("2026-12-19", kTestGh, u"6", 1)}
            << QStringList{"Контрольные тесты NO3, PO4, Fe — не сделаны"} << "Нано: осталось 1 из 1"
            << "Нано: Контрольные тесты NO3, PO4, Fe";
        QTest::newRow("control Saturday, tested")
            << nitrate << "2026-12-19"
            << "" << Entries{tested("2026-12-19", kTestPo4, u"0,5", 1)}
            << QStringList{"Контрольные тесты NO3, PO4, Fe — сделаны"} << "Нано: всё сделано"
            << "";
    }
    void states() {
        QFETCH(DosingMode, mode);
        QFETCH(QString, date);
        QFETCH(QString, change);
        QFETCH(Entries, log);
        QFETCH(QStringList, texts);
        QFETCH(QString, line);
        QFETCH(QString, notification);
        TankRecord tank = tankWith(mode, 1, log);
        tank.settings.changePercent = change.toStdU16String();
        // Wednesday, the day the change column describes.
        tank.settings.changeDay = 2;
        const TodayTank t = todayOf(tank, day(date.toLatin1().constData()), u',');
        QCOMPARE(::texts(t), texts);
        QCOMPARE(q(t.line), line);
        QCOMPARE(q(notificationLine(t)), notification);
        // Something is still due exactly when there is a notification line.
        QCOMPARE(stillDue(t), !notification.isEmpty());
        // Every entry id an item holds is in the log and dated that day, so another day's entries
        // are never attached.
        for (const TodayItem& item : t.items)
            for (const std::int64_t id : item.entries)  // each names an entry of the day
                QVERIFY(std::any_of(log.begin(), log.end(), [&](const LogEntry& e) {
                    return e.id == id && e.date == t.date;
                }));
    }

    // A tank with nothing planned says so in one line; one whose plan does
    // not compute says that, and lists what does not need the plan.
    void nothingPlanned_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("items");
        // All targets 0: the plan computes but doses nothing, so the line is not the failure line.
        QTest::newRow("targets 0: Monday's Micro shows 0")
            << QStringList{"100", "0", "0", "0", "0"} << "2026-12-14"
            << "Нано: сегодня по плану ничего" << 0;
        // An empty volume also ends in nothing planned rather than a plan that fails.
        QTest::newRow("no volume: 'нет' in every cell")
            << QStringList{"", "8", "0,6", "0,1", "0,1"} << "2026-12-14"
            << "Нано: сегодня по плану ничего" << 0;
        // "1,2,3" cannot be read as a number under the comma, so the line reports that the plan
        // does not compute.
        QTest::newRow("a target that does not convert")
            << QStringList{"100", "1,2,3", "0,6", "0,1", "0,1"} << "2026-12-14"
            << "Нано: план не рассчитывается из данных аквариума" << 0;
        // Saturday's control tests do not need the plan, so they are still listed and the line
        // joins the count and the failure with "; ".
        QTest::newRow("no plan, but the control day")
            << QStringList{"100", "1,2,3", "0,6", "0,1", "0,1"} << "2026-12-19"
            << "Нано: осталось 1 из 1; план не рассчитывается из данных аквариума" << 1;
    }
    void nothingPlanned() {
        QFETCH(QStringList, texts);
        QFETCH(QString, date);
        QFETCH(QString, line);
        QFETCH(int, items);
        TankRecord tank = tankWith(DosingMode::Nitrate, 1);
        for (int i = 0; i < 5; ++i) tank.inputs.texts[i] = texts[i].toStdU16String();
        const TodayTank t = todayOf(tank, day(date.toLatin1().constData()), u',');
        QCOMPARE(q(t.line), line);
        QCOMPARE(int(t.items.size()), items);
        // Anything listed is due here, since the log is empty.
        QCOMPARE(stillDue(t), items > 0);
    }

    // "Given" for the whole day and "Skipped" for an item make entries the
    // logbook takes, after which nothing is due and the reminder is quiet.
    void recordInOneStep_data() {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("decimal comma") << QChar(u',');
        QTest::newRow("decimal point") << QChar(u'.');
    }
    void recordInOneStep() {
        QFETCH(QChar, separator);
        const char16_t sep = separator.unicode();
        TankRecord tank = tankWith(DosingMode::Nitrate, 1, {}, sep);
        // "25,5" or "25.5", so the change percent is written in the tank's own separator.
        tank.settings.changePercent = std::u16string(u"25") + sep + u"5";
        // Sunday in weekdayDate's numbering.
        tank.settings.changeDay = 6;
        const Date sunday = day("2026-12-20");  // Macro, Fe+Mn, Antistress and the change
        TodayTank t = todayOf(tank, sunday, sep);
        // The change, then Macro, Fe+Mn and Antistress.
        QCOMPARE(t.items.size(), std::size_t(4));

        // A one-step skip for the ZEL Macro item, dated the tank's day; only the logbook gains it
        // below.
        const std::optional<LogEntry> skip = skippedEntry(t, t.items[1]);  // ZEL Macro
        QVERIFY(skip && skip->skipped && skip->product == Product::Macro && skip->date == t.date);
        QVERIFY(!skippedEntry(t, t.items[0]));  // a change is not skipped in one step
        tank.log.push_back(*skip);
        // The store would number it; the test does, so the item can refer to it.
        tank.log.back().id = 1;
        // Recomputed so the day knows Macro is already skipped before the rest are given.
        t = todayOf(tank, sunday, sep);
        // The three still open items: the change and the two remaining doses; the skipped Macro
        // gets no given entry.
        const std::vector<LogEntry> rest = dayGivenEntries(t);
        QCOMPARE(rest.size(), std::size_t(3));
        // The change entry carries the settings' percent text as written, separator included.
        QCOMPARE(q(rest[0].change), q(tank.settings.changePercent));
        for (const LogEntry& e : rest) {
            // Each generated entry must pass the same checks a hand-made one does.
            QVERIFY2(!entryProblem(e), entryProblem(e) ? entryProblem(e)->message.c_str() : "");
            tank.log.push_back(e);
            // Ids follow the log's size, 2 to 4, unique beside the skip's 1.
            tank.log.back().id = std::int64_t(tank.log.size());
        }
        // A second tank, variant 2, with an empty log, still has Sunday's work open.
        const std::vector<TodayTank> all =
            todayOf({tank, tankWith(DosingMode::Nitrate, 2)}, sunday, sep);
        QVERIFY(!stillDue(all[0]));
        QCOMPARE(q(all[0].line), u"Нано: всё сделано"_qs);
        QCOMPARE(q(all[0].items[1].text), u"ZEL Macro 1 мл — пропущено"_qs);
        QVERIFY(stillDue(all));  // the other tank's Sunday
        // Only one tank is still due, so the notification is a single line.
        QCOMPARE(notificationText(all).find(u'\n'), std::u16string::npos);
        // The finished tank alone is not due and its notification is empty.
        QVERIFY(!stillDue(std::vector<TodayTank>{all[0]}));
        QVERIFY(notificationText({all[0]}).empty());
    }

    // Today as the command line prints it, worked by hand.
    void text() {
        // The small tank has its Micro already given on Wednesday; the big one is 200 l in variant
        // 2, where Wednesday brings Macro 1 ml and Micro 5 ml.
        TankRecord nano =
            tankWith(DosingMode::Nitrate, 1, {given("2026-12-16", Product::Micro, 1)});
        TankRecord big{u"Большой", designInputs(u','), {}, {}};
        big.inputs.texts[0] = u"200";
        big.settings.variant = 2;
        const std::vector<TodayTank> tanks = todayOf({nano, big}, day("2026-12-16"), u',');
        // A weekday and date header, each tank's line with its items indented two spaces, then the
        // warnings passed in, each text ending in a newline.
        QCOMPARE(
            q(todayText(tanks, day("2026-12-16"), {u"ZEL Macro заканчивается: хватит до 20.12."})),
            u"Среда, 16.12.2026\n"
            u"Нано: осталось 1 из 2\n"
            u"  ZEL Fe+Mn 0,5 мл — не дано\n"
            u"  ZEL Micro 1,67 мл — дано\n"
            u"Большой: осталось 2 из 2\n"
            u"  ZEL Macro 1 мл — не дано\n"
            u"  ZEL Micro 5 мл — не дано\n"
            u"ZEL Macro заканчивается: хватит до 20.12.\n"_qs);
        // One line per tank, listing only items that are not yet done, joined by a newline and
        // without a trailing one.
        QCOMPARE(q(notificationText(tanks)),
                 u"Нано: ZEL Fe+Mn 0,5 мл\nБольшой: ZEL Macro 1 мл, ZEL Micro 5 мл"_qs);
    }

    // The amounts are JSON's numbers under either separator; the texts are
    // the faces' own.
    void json() {
        const Date wed = day("2026-12-16");
        for (const char16_t sep : {u',', u'.'}) {
            TankRecord tank =
                tankWith(DosingMode::Nitrate, 1, {given("2026-12-16", Product::Micro, 7)}, sep);
            // "12,5" or "12.5", so the change has a fractional percent to write in JSON.
            tank.settings.changePercent = std::u16string(u"12") + sep + u"5";
            tank.settings.changeDay = 2;
            const Json j = Json::parse(
                todayJson(todayOf(std::vector<TankRecord>{tank}, wed, sep), wed).dump());
            // The Fe+Mn dose and the change are still open, so the day is due.
            QCOMPARE(j.find("due")->boolean(), true);
            const std::vector<Json>& items = j.find("tanks")->items()[0].find("items")->items();
            QCOMPARE(items.size(), std::size_t(3));
            auto text = [&](std::size_t i, const char* key) {
                return QString::fromStdString(items[i].find(key)->text());
            };
            // The percent in JSON uses a point under either separator, while the text below keeps
            // the tank's own.
            QCOMPARE(text(0, "percent"), QString("12.5"));
            QCOMPARE(text(0, "text"), QString("Подмена воды 12") + QChar(sep) + "5 % — не сделана");
            QCOMPARE(text(2, "product"), QString("micro"));
            // Micro's 1,67 ml comes out as "1.67" under either separator, the product as "micro"
            // and its state as "given".
            QCOMPARE(text(2, "ml"), QString("1.67"));
            QCOMPARE(text(2, "state"), QString("given"));
            // The item's entries list the log id 7 of the given Micro.
            QCOMPARE(QString::fromStdString(items[2].find("entries")->items()[0].text()),
                     QString("7"));
        }

        // 10,5 ml from Monday 14.12, 1 ml on Tue, Thu and Sun: seven doses by 30.12 leave 3,5;
        // 31.12, 03.01 and 05.01 bring it to 0,5, and Thursday 07.01 falls short. runs-out is
        // 07.01 while the line gives the last day that is covered, 06.01.
        const BottleStatus b =
            bottleStatus({Product::Macro, u"10,5", "2026-12-14"},
                         {tankWith(DosingMode::Nitrate, 1)}, day("2026-12-30"), u',');
        QCOMPARE(
            QString::fromStdString(bottlesJson({b}).dump()),
            QString::fromUtf8(R"([{"product":"macro","left":3.5,"runs-out":"2027-01-07",)"
                              R"("used":true,"warn":false,)"
                              R"("line":"ZEL Macro: осталось около 3,5 мл, хватит до 06.01."}])"));
    }

    // The run-out day against a plain count: the plans' ml day by day from
    // the opening day, skips taken out and extras added, until they add up
    // to more than the bottle.
    void runOut_data() {
        QTest::addColumn<Product>("product");
        QTest::addColumn<QString>("ml");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("today");
        // 1 is mode 0, variant 1; 11 is mode 1, variant 1; 21 is mode 2, variant 1.
        QTest::addColumn<QList<int>>("tanks");  // mode * 10 + variant
        QTest::addColumn<Entries>("log");       // of the first tank
        const auto Macro = Product::Macro, Micro = Product::Micro;
        QTest::newRow("Macro, one tank") << Macro << "300"
                                         << "2026-12-01"
                                         << "2026-12-14" << QList<int>{1} << Entries{};
        QTest::newRow("Macro, two tanks, two variants")
            << Macro << "250"
            << "2026-11-20"
            << "2026-12-14" << QList<int>{1, 2} << Entries{};
        QTest::newRow("Macro, phosphate beside nitrate")
            << Macro << "100"
            << "2026-12-01"
            << "2026-12-14" << QList<int>{11, 2} << Entries{};
        // Two skips cut the count, an extra adds 3,5 ml, and one more extra is dated in January.
        QTest::newRow("Micro with skips and extras")
            << Micro << "50"
            << "2026-12-01"
            << "2026-12-14" << QList<int>{1}
            << Entries{skipped("2026-12-02", Micro), skipped("2026-12-04", Micro),
                       extra("2026-12-05", Micro, u"3,5"), extra("2027-01-10", Micro, u"10")};
        // An N+К bottle is cut by a ZEL Macro skip but not by a Micro one, and a given entry
        // changes nothing.
        QTest::newRow("N+К: a Macro skip counts, a Micro one not")
            << Product::MacroNK << "20,5"
            << "2026-12-07"
            << "2026-12-14" << QList<int>{21}
            << Entries{skipped("2026-12-08", Macro), skipped("2026-12-10", Micro),
                       given("2026-12-13", Product::MacroNK)};
        // 5 ml opened in October is long gone by 14.12, and two tanks draw on it.
        QTest::newRow("already run out") << Product::FeMn << "5"
                                         << "2026-10-01"
                                         << "2026-12-14" << QList<int>{1, 2} << Entries{};
        // The count starts on the opening day after today, so nothing is used by today and the
        // whole bottle is left.
        QTest::newRow("opened after today") << Product::Antistress << "100"
                                            << "2026-12-20"
                                            << "2026-12-14" << QList<int>{2} << Entries{};
    }
    void runOut() {
        QFETCH(Product, product);
        QFETCH(QString, ml);
        QFETCH(QString, opened);
        QFETCH(QString, today);
        QFETCH(QList<int>, tanks);
        QFETCH(Entries, log);
        std::vector<TankRecord> records;
        // The tens digit picks the mode and the units the variant.
        for (int k : tanks) records.push_back(tankWith(DosingMode(k / 10), k % 10));
        // Only the first tank has a log; the others dose by the plan alone.
        records[0].log = log;
        const Date now = day(today.toLatin1().constData());
        const Bottle bottle{product, ml.toStdU16String(), opened.toStdString()};
        QVERIFY(!bottleProblem(bottle));
        const BottleStatus b = bottleStatus(bottle, records, now, u',');

        // The plain count.
        const double size = *readNumber(bottle.ml, u',');
        double used = 0, usedByToday = 0;
        std::optional<Date> runsOut;
        const Date last = now + days{kBottleHorizonDays};
        // Day by day from the opening day, stopping at the first day the bottle falls short or at
        // the horizon.
        for (Date d = day(opened.toLatin1().constData()); !runsOut && d <= last; d += days{1}) {
            double need = 0;
            for (const TankRecord& t : records) {
                // Each tank adds its plan's ml for that weekday of its own variant.
                double ml = planDoses(t.inputs, t.settings.variant)[weekdayOf(d)][at(product)];
                for (const LogEntry& e : t.log) {
                    if (e.date != formatDate(d) || !e.product) continue;
                    // N+К and P+К bottles are also zeroed by a ZEL Macro skip, since that skip
                    // covers both parts.
                    const bool part = product == Product::MacroNK || product == Product::MacroPK;
                    if (e.skipped &&
                        (*e.product == product || (part && *e.product == Product::Macro)))
                        ml = 0;
                }
                // Extras are added after the skip check, so an extra on a skipped day still
                // counts.
                for (const LogEntry& e : t.log)
                    if (e.date == formatDate(d) && e.product == product && !e.extraMl.empty())
                        ml += *readNumber(e.extraMl, u',');
                need += ml;
            }
            // Short as soon as the running total would pass the bottle; that day's need is not
            // added, so 10 ml used of 10,5 with 1 ml due leaves 0,5. The 1e-9 allows the total to
            // reach the size exactly, as the "empty" row shows.
            if (used + need > size + 1e-9)
                runsOut = d;
            else
                used += need;
            // Holds the total through today; once short, it keeps the total before that day, so
            // left never goes below zero.
            if (d <= now && !runsOut) usedByToday = used;
        }
        QCOMPARE(b.runsOut, runsOut);
        // Left is what the bottle held minus what was used through today.
        QVERIFY(std::abs(b.left - (size - usedByToday)) < 1e-9);
        // Every row must run out within the horizon, so the comparison above is never between two
        // empty values.
        QVERIFY(runsOut);  // every row runs out within the horizon
        QCOMPARE(b.warn, *runsOut <= now + days{kBottleWarnDays});
        QVERIFY(b.used);
    }

    // The texts, worked by hand. Design variant 1 doses ZEL Macro 1 ml on
    // Tue, Thu and Sun: 10 ml opened Monday 14.12 last to Tuesday 05.01
    // (the tenth ml) and fall short on Thursday 07.01.
    void bottleTexts_data() {
        QTest::addColumn<QString>("ml");
        QTest::addColumn<QString>("today");
        QTest::addColumn<bool>("warn");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("warning");
        QTest::newRow("opening day")
            << "10"
            << "2026-12-14" << false << "ZEL Macro: осталось около 10 мл, хватит до 06.01."
            << "";
        QTest::newRow("eight days ahead: quiet")
            << "10"
            << "2026-12-30" << false << "ZEL Macro: осталось около 3 мл, хватит до 06.01."
            << "";
        QTest::newRow("seven days ahead: warns")
            << "10"
            << "2026-12-31" << true << "ZEL Macro: осталось около 2 мл, хватит до 06.01."
            << "ZEL Macro заканчивается: хватит до 06.01.";
        // 10,5 ml on Thursday 07.01: 0,5 ml left and short from that day on, so the warning
        // repeats the line.
        QTest::newRow("short on Thursday, a half ml left")
            << "10,5"
            << "2027-01-07" << true << "ZEL Macro: осталось около 0,5 мл, не хватает с 07.01."
            << "ZEL Macro: осталось около 0,5 мл, не хватает с 07.01.";
        // The tenth ml goes in on 05.01 and nothing is left; the line then says the bottle is
        // empty rather than giving 0 ml.
        QTest::newRow("empty") << "10"
                               << "2027-02-01" << true
                               << "ZEL Macro: флакон пуст, не хватает с 07.01."
                               << "ZEL Macro: флакон пуст, не хватает с 07.01.";
        // 3 ml a week: 1000 ml last 333 weeks.
        QTest::newRow("beyond two years")
            << "1000"
            << "2026-12-14" << false
            << "ZEL Macro: осталось около 1000 мл, хватит более чем на 2 года."
            << "";
        // 300 ml: the hundredth week, 100 Sundays on, the year written out.
        QTest::newRow("a year off")
            << "300"
            << "2026-12-14" << false << "ZEL Macro: осталось около 300 мл, хватит до 13.11.2028."
            << "";
    }
    void bottleTexts() {
        QFETCH(QString, ml);
        QFETCH(QString, today);
        QFETCH(bool, warn);
        QFETCH(QString, line);
        QFETCH(QString, warning);
        const BottleStatus b = bottleStatus({Product::Macro, ml.toStdU16String(), "2026-12-14"},
                                            {tankWith(DosingMode::Nitrate, 1)},
                                            day(today.toLatin1().constData()), u',');
        QCOMPARE(b.warn, warn);
        QCOMPARE(q(b.line), line);
        QCOMPARE(q(b.warning), warning);
        // bottleWarnings returns one warning for a warning bottle and none otherwise.
        QCOMPARE(bottleWarnings({b}).size(), std::size_t(warn));
    }

    // The nitrate plan doses no N+К, so the bottle is marked unused, has no runs-out day and gives
    // no warning.
    void bottleNotUsed() {
        const BottleStatus b =
            bottleStatus({Product::MacroNK, u"250", "2026-12-01"},
                         {tankWith(DosingMode::Nitrate, 1)}, day("2026-12-14"), u',');
        QVERIFY(!b.used && !b.runsOut && !b.warn);
        QCOMPARE(q(b.line),
                 u"Zel Macro N+К: осталось около 250 мл, по нынешним планам не расходуется."_qs);
    }

    void bottleProblems_data() {
        QTest::addColumn<QString>("ml");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("field");
        // An empty field means the bottle is accepted.
        QTest::newRow("300 ml") << "300"
                                << "2026-12-01"
                                << "";
        // A zero size is rejected under "ml", as are an empty size and one that is not a number.
        QTest::newRow("0 ml") << "0"
                              << "2026-12-01"
                              << "ml";
        QTest::newRow("empty size") << ""
                                    << "2026-12-01"
                                    << "ml";
        QTest::newRow("letters") << "3a"
                                 << "2026-12-01"
                                 << "ml";
        // A date that does not exist is rejected under "date".
        QTest::newRow("30 February") << "300"
                                     << "2026-02-30"
                                     << "date";
    }
    void bottleProblems() {
        QFETCH(QString, ml);
        QFETCH(QString, opened);
        QFETCH(QString, field);
        const std::optional<Problem> p =
            bottleProblem({Product::Micro, ml.toStdU16String(), opened.toStdString()});
        QCOMPARE(p ? QString::fromStdString(p->field) : QString(), field);
    }
};

// Runs the slots without creating a QApplication; the tests need only QtCore.
QTEST_APPLESS_MAIN(TodayTest)
#include "today_test.moc"
