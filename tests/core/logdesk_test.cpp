// The logbook tab as data and the desk behind it, over a store in a
// temporary folder: entries added, edited, deleted and put back; a refused
// record named by its field's caption with nothing stored; the settings
// saved and read back under the other separator; the table's cells; the keys
// its fields take; and the chart's tests where the logbook has them.

#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "layout/logbook.h"

using namespace zel;
using namespace zel::layout;

namespace {

// Wraps a UTF-16 view as a QString so QCOMPARE can print both sides readably on failure; the size
// is cast to the qsizetype that fromUtf16 takes.
QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Dereferences parseDate's result unchecked, so it is only called on dates the tests write out as
// valid.
Date day(const char* text) {
    return *parseDate(text);
}

// Builds an entry holding only a date, an NO3 reading and the separator it was typed under; every
// other part stays default.
LogEntry tested(const char* date, const char16_t* no3, char16_t separator = u',') {
    LogEntry e;
    e.date = date;
    e.tests[kTestNo3] = no3;
    e.separator = separator;
    return e;
}

// A desk with the tank "Нано" saved and open, in a fresh folder.
struct Desk {
    // Members initialise in declaration order, so the temporary folder exists before tanks takes a
    // path inside it; the folder and the store file go when the Desk does.
    QTemporaryDir folder;
    TankDesk tanks{std::filesystem::path(folder.filePath("zelcalc.db").toStdString())};
    // log is built on tanks and so must be declared after it.
    LogDesk log{tanks};
    // The separator applies only to the log's reload; the tank's inputs are always saved under
    // ','.
    explicit Desk(char16_t separator = u',') {
        TankInputs nano = designInputs(u',');
        // The first input text is the tank volume, 60, which the uptake test below relies on.
        nano.texts[0] = u"60";
        tanks.saveAs(u"Нано", nano);
        // Reload comes after saveAs so the log sees the saved, open tank; the day passed in is
        // what the charts treat as today.
        log.reload(separator, day("2026-12-14"));
    }
    // One "date NO3" string per entry in the desk's order, so a comparison checks the order and
    // the values together.
    QStringList no3s() const {
        QStringList out;
        for (const LogEntry& e : log.entries())
            out << QString::fromStdString(e.date) + " " + q(e.tests[kTestNo3]);
        return out;
    }
};

}  // namespace

class LogDeskTest : public QObject {
    Q_OBJECT
  private slots:
    // With no tank saved, reload still succeeds but leaves no tank, the status reads kNoTankOpen,
    // and an add is refused with that same text.
    void withoutOpenTank() {
        QTemporaryDir folder;
        TankDesk tanks(std::filesystem::path(folder.filePath("zelcalc.db").toStdString()));
        LogDesk log(tanks);
        QVERIFY(log.reload(u',', day("2026-12-14")).ok);
        QVERIFY(!log.tank());
        QCOMPARE(q(log.status()), q(kNoTankOpen));
        const TankOutcome refused = log.add(tested("2026-12-14", u"10"));
        QVERIFY(!refused.ok);
        QCOMPARE(q(refused.problem), q(kNoTankOpen));
        // The refused add must not create the store file either.
        QVERIFY(!QFile::exists(folder.filePath("zelcalc.db")));
    }

    // Added in any order, listed by date; an edit keeps the entry's place
    // by date; a deletion is put back with its id while the desk lives.
    void addEditDeleteUndo() {
        Desk d;
        QVERIFY(d.log.add(tested("2026-12-10", u"12,5")).ok);
        QVERIFY(d.log.add(tested("2026-12-03", u"8")).ok);
        // The later date was added first, yet the list comes out earliest first.
        QCOMPARE(d.no3s(), QStringList({"2026-12-03 8", "2026-12-10 12,5"}));

        // A copy of the earlier entry; moving its date past the other's moves it to second place
        // while it keeps its id.
        LogEntry later = d.log.entries()[0];
        later.date = "2026-12-12";
        later.tests[kTestNo3] = u"9,5";
        QVERIFY(d.log.update(later).ok);
        QCOMPARE(d.no3s(), QStringList({"2026-12-10 12,5", "2026-12-12 9,5"}));

        // After the edit, entries()[0] is the entry that was not edited.
        const std::int64_t id = d.log.entries()[0].id;
        // Undo is only offered after a removal, and only once: after undoRemove, canUndo is false
        // again and a second undoRemove fails.
        QVERIFY(!d.log.canUndo());
        QVERIFY(d.log.remove(id).ok);
        QCOMPARE(d.no3s(), QStringList({"2026-12-12 9,5"}));
        QVERIFY(d.log.canUndo());
        QVERIFY(d.log.undoRemove().ok);
        QCOMPARE(d.no3s(), QStringList({"2026-12-10 12,5", "2026-12-12 9,5"}));
        // The restored entry comes back with the id it had before removal.
        QCOMPARE(d.log.entries()[0].id, id);
        QVERIFY(!d.log.canUndo());
        QVERIFY(!d.log.undoRemove().ok);

        // An entry deleted elsewhere meanwhile: the store's fault, in words.
        storage::Store other(d.tanks.path());
        other.removeEntry(u"Нано", id);
        const TankOutcome gone = d.log.remove(id);
        QVERIFY(!gone.ok);
        // QVERIFY2 prints the actual problem text when the expected beginning does not match.
        QVERIFY2(q(gone.problem).startsWith(u"Этой записи журнала больше нет"_qs),
                 qPrintable(q(gone.problem)));
    }

    // One box's text that names the field as the editor captions it, and
    // nothing stored.
    void refusedEntry_data() {
        // Columns are the entry's editable parts; box is the exact message expected, naming the
        // field by its caption and ending with the sentence that nothing was saved.
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("no3");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("product");  // the combo's item
        QTest::addColumn<bool>("skipped");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("box");
        QTest::newRow("NO3 not a number") << "2026-12-14"
                                          << "1a"
                                          << "" << 0 << false << ""
                                          << u"Поле «NO3, мг/л»: '1a' is not a valid floating "
                                             u"point value. Запись не сохранена."_qs;
        QTest::newRow("change over 100 %") << "2026-12-14"
                                           << ""
                                           << "120" << 0 << false << ""
                                           << u"Поле «Подмена воды, %»: '120' is not a percentage "
                                              u"from 0 to 100. Запись не сохранена."_qs;
        QTest::newRow("30 February") << "2026-02-30"
                                     << "5"
                                     << "" << 0 << false << ""
                                     << u"Поле «Дата»: '2026-02-30' is not a date that exists, "
                                        u"written YYYY-MM-DD. Запись не сохранена."_qs;
        // A product chosen (item 5) with neither a skip nor extra ml is refused: an off-plan dose
        // needs exactly one of the two.
        QTest::newRow("dose neither skipped nor extra")
            << "2026-12-14"
            << ""
            << "" << 5 << false << ""
            << u"Поле «Доза вне плана»: выберите препарат и отметьте пропуск либо укажите "
               u"дополнительные мл (одно из двух). Запись не сохранена."_qs;
        // Extra ml with no product chosen, item 0, meets the same message.
        QTest::newRow("extra without a product")
            << "2026-12-14"
            << ""
            << "" << 0 << false << "2,5"
            << u"Поле «Доза вне плана»: выберите препарат и отметьте пропуск либо укажите "
               u"дополнительные мл (одно из двух). Запись не сохранена."_qs;
        // An entry with no test, change, dose or note is refused as a whole, so its message names
        // no field.
        QTest::newRow("nothing said") << "2026-12-14"
                                      << ""
                                      << "" << 0 << false << ""
                                      << u"В записи нет ни теста, ни подмены, ни дозы, ни заметки. "
                                         u"Запись не сохранена."_qs;
    }
    void refusedEntry() {
        QFETCH(QString, date);
        QFETCH(QString, no3);
        QFETCH(QString, change);
        QFETCH(int, product);
        QFETCH(bool, skipped);
        QFETCH(QString, extra);
        QFETCH(QString, box);
        Desk d;
        LogEntry e;
        e.date = date.toStdString();
        e.tests[kTestNo3] = no3.toStdU16String();
        e.change = change.toStdU16String();
        // The combo's item index becomes a product; item 0 gives none, as productItems checks.
        e.product = productOfItem(product);
        e.skipped = skipped;
        e.extraMl = extra.toStdU16String();
        const TankOutcome outcome = d.log.add(e);
        QVERIFY(!outcome.ok);
        QCOMPARE(q(outcome.problem), box);
        // The refused add leaves the log empty.
        QVERIFY(d.log.entries().empty());
        // Nor into an entry that exists.
        QVERIFY(d.log.add(tested("2026-12-01", u"7")).ok);
        e.id = d.log.entries()[0].id;
        QVERIFY(!d.log.update(e).ok);
        QCOMPARE(d.no3s(), QStringList({"2026-12-01 7"}));
    }

    // Saved under a comma, read back under a full stop; the steps, which the
    // tab does not show, kept.
    void settingsRoundTrip() {
        Desk d;
        // The step is written straight into the store, as the tab has no box for it, so the round
        // trip shows saveSettings carrying it through.
        storage::Store(d.tanks.path()).setSettings(u"Нано", [] {
            TankSettings s;
            s.step[0] = u"2,5";
            return s;
        }());
        d.log.reload(u',', day("2026-12-14"));
        TankSettings s;
        s.variant = 2;
        s.changePercent = u"30";
        s.changeDay = 5;
        s.tap = {u"5", u"0,1", u""};
        s.band = {u"10-20", u"0,5-1,5", u"0,05-0,1"};
        QVERIFY(d.log.saveSettings(s).ok);
        // Reloading under '.' rewrites the stored decimal texts with the full stop: "0,1" reads
        // back as "0.1", and a band changes at both ends.
        d.log.reload(u'.', day("2026-12-14"));
        const TankSettings& back = d.log.settings();
        QCOMPARE(back.variant, 2);
        QCOMPARE(q(back.changePercent), u"30"_qs);
        QCOMPARE(back.changeDay, 5);
        QCOMPARE(q(back.tap[1]), u"0.1"_qs);
        QCOMPARE(q(back.band[1]), u"0.5-1.5"_qs);
        QCOMPARE(q(back.band[2]), u"0.05-0.1"_qs);
        // The step survives a saveSettings whose own settings never set it.
        QCOMPARE(q(back.step[0]), u"2.5"_qs);
        // The chart shows the band saved.
        QCOMPARE(d.log.chart(1).band, std::optional(std::pair(0.5, 1.5)));
    }

    // nutrient indexes the band array; the captions show 1 is PO4 and 2 is Fe.
    void refusedSettings_data() {
        QTest::addColumn<int>("nutrient");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("box");
        QTest::newRow("PO4 band upside down")
            << 1 << "2-1"
            << u"Поле «Диапазон PO4, мг/л»: The band's low end 2 is above its high end 1. "
               u"Настройки не сохранены."_qs;
        QTest::newRow("Fe band without its high end")
            << 2 << "0,1-"
            << u"Поле «Диапазон Fe, мг/л»: '0,1-' is not a band written LOW-HIGH. "
               u"Настройки не сохранены."_qs;
    }
    void refusedSettings() {
        QFETCH(int, nutrient);
        QFETCH(QString, band);
        QFETCH(QString, box);
        Desk d;
        TankSettings s;
        // The change percent is valid, so only the band can be what is refused.
        s.changePercent = u"50";
        s.band[std::size_t(nutrient)] = band.toStdU16String();
        const TankOutcome outcome = d.log.saveSettings(s);
        QVERIFY(!outcome.ok);
        QCOMPARE(q(outcome.problem), box);
        // The stored settings still equal a default TankSettings: nothing was written.
        QCOMPARE(storage::Store(d.tanks.path()).settings(u"Нано"), TankSettings{});
    }

    // The same entry rendered under each separator; only the decimal texts differ.
    void cells_data() {
        QTest::addColumn<char16_t>("separator");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("comma") << u','
                               << QStringList({"2026-12-01", "12,5", "0,8", "", "", "7", "4", "50",
                                               "ZEL Micro: +2,5 мл", "после чистки"});
        QTest::newRow("full stop") << u'.'
                                   << QStringList({"2026-12-01", "12.5", "0.8", "", "", "7", "4",
                                                   "50", "ZEL Micro: +2.5 мл", "после чистки"});
    }
    // logCells yields ten cells in order: date, the six tests, change, dose and note; a test left
    // empty stays an empty cell.
    void cells() {
        QFETCH(char16_t, separator);
        QFETCH(QStringList, cells);
        LogEntry e;
        e.date = "2026-12-01";
        e.tests = {u"12,5", u"0,8", u"", u"", u"7", u"4"};
        e.change = u"50";
        e.product = Product::Micro;
        e.extraMl = u"2,5";
        e.note = u"после чистки";
        QStringList got;
        for (const auto& c : logCells(e, separator)) got << q(c);
        QCOMPARE(got, cells);
        e.extraMl.clear();
        e.skipped = true;
        e.product = Product::FeMn;
        // Cell 8 is the dose: a skipped dose shows its product and the skip, a given one shows it
        // as given instead.
        QCOMPARE(q(logCells(e, separator)[8]), u"ZEL Fe+Mn: пропуск"_qs);
        e.skipped = false;
        e.given = true;
        QCOMPARE(q(logCells(e, separator)[8]), u"ZEL Fe+Mn: дано"_qs);
    }

    // The product combo lists the products by their names, after "нет".
    void productItems() {
        // Finds the product control among the entry rows by name; the result is dereferenced
        // unchecked.
        const auto row = std::find_if(
            entryRows().begin(), entryRows().end(),
            [](const ControlRow& r) { return r.name == std::string_view(kEntryProduct); });
        const auto items = comboItems(*row);
        // One item more than there are products, since item 0 is the "нет" item.
        QCOMPARE(items.size(), kProducts.size() + 1);
        for (const Product p : kProducts) {
            QCOMPARE(q(items[std::size_t(productItem(p))]), q(productName(p)));
            // productItem and productOfItem undo each other for every product in kProducts.
            QCOMPARE(productOfItem(productItem(p)), std::optional(p));
        }
        QCOMPARE(productOfItem(0), std::nullopt);
    }

    // logKey takes the control's name rather than a Field; an empty inserted column means the key
    // was refused.
    void keys_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("inserted");  // empty: refused
        // The date box takes digits and the dash, and refuses the full stop and letters.
        QTest::newRow("date takes a digit") << QString(kEntryDate) << "2026"
                                            << "1"
                                            << "1";
        QTest::newRow("date takes a dash") << QString(kEntryDate) << "2026"
                                           << "-"
                                           << "-";
        QTest::newRow("date refuses a full stop") << QString(kEntryDate) << "2026"
                                                  << "."
                                                  << "";
        QTest::newRow("date refuses a letter") << QString(kEntryDate) << ""
                                               << "a"
                                               << "";
        // Test boxes follow the decimal rules: the full stop is rewritten to the locale's comma, a
        // second comma and the minus are refused.
        QTest::newRow("NO3 full stop types the comma") << QString(kEntryTests[0]) << "12"
                                                       << "."
                                                       << ",";
        QTest::newRow("NO3 refuses a second comma") << QString(kEntryTests[0]) << "1,2"
                                                    << ","
                                                    << "";
        QTest::newRow("NO3 refuses a dash") << QString(kEntryTests[0]) << ""
                                            << "-"
                                            << "";
        QTest::newRow("change refuses a letter") << QString(kSetChange) << "3"
                                                 << "x"
                                                 << "";
        // A band takes one dash between its ends; a second is refused.
        QTest::newRow("band takes its dash") << QString(kSetBand[0]) << "10"
                                             << "-"
                                             << "-";
        QTest::newRow("band refuses a second dash") << QString(kSetBand[0]) << "10-2"
                                                    << "-"
                                                    << "";
        // Each end of a band counts its own separator: after the dash the high end "1" has none,
        // so '.' becomes ','; the low end "0,5" already has one and refuses another.
        QTest::newRow("band high end takes its own comma") << QString(kSetBand[1]) << "0,5-1"
                                                           << "."
                                                           << ",";
        QTest::newRow("band low end refuses a second comma") << QString(kSetBand[1]) << "0,5"
                                                             << ","
                                                             << "";
        // The note box is unfiltered, so even the dash that test boxes refuse goes in.
        QTest::newRow("note takes anything") << QString(kEntryNote) << ""
                                             << "-"
                                             << "-";
    }
    void keys() {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(QString, inserted);
        const KeyOutcome out =
            logKey(control.toStdString(), text.toStdU16String(), typed.at(0).unicode(), u',');
        // A key of 0 becomes an empty QString, matching the refused rows.
        QCOMPARE(out.key == 0 ? QString() : QString(QChar(out.key)), inserted);
    }

    // Each test logged in the eight weeks is a point of its nutrient's chart,
    // on its day and at its value; the line runs the eight weeks.
    void chartHasTheTests() {
        Desk d;
        QVERIFY(d.log.add(tested("2026-12-16", u"12,5")).ok);
        LogEntry po4;
        po4.date = "2026-12-21";
        po4.tests[kTestPo4] = u"0,8";
        QVERIFY(d.log.add(po4).ok);
        // Reload rebuilds the charts from the store: NO3 tested two days after the reload day sits
        // at x 2, PO4 seven days after at x 7, and chart 2 has no test.
        d.log.reload(u',', day("2026-12-14"));
        QCOMPARE(d.log.chart(0).tests, std::vector<ChartPoint>({{2, 12.5}}));
        QCOMPARE(d.log.chart(1).tests, std::vector<ChartPoint>({{7, 0.8}}));
        QVERIFY(d.log.chart(2).tests.empty());
        // With no test before today, the line holds one value per day of the projection.
        QCOMPARE(d.log.chart(0).line.size(), std::size_t(kProjectionWeeks * 7));
        QCOMPARE(d.log.chart(0).title, std::u16string(u"NO3, мг/л"));
    }

    // The chart starts with the tests of the four weeks before today, as
    // points beside the line, and goes on the eight weeks from today; an
    // older test only carries its level forward.
    void chartStartsWithTheLastTests() {
        Desk d;
        QVERIFY(d.log.add(tested("2026-11-01", u"30")).ok);
        // This test falls ten days before the reload day; the other lies more than four weeks
        // earlier.
        QVERIFY(d.log.add(tested("2026-12-04", u"12,5")).ok);
        d.log.reload(u',', day("2026-12-14"));
        const Chart c = d.log.chart(0);
        // The recent test becomes point 0, so today sits at 10 and the line gains those ten days
        // before the projection; the older test is no point.
        QCOMPARE(c.tests, std::vector<ChartPoint>({{0, 12.5}}));
        QCOMPARE(c.line.size(), std::size_t(10 + kProjectionWeeks * 7));
        QCOMPARE(c.today, std::optional(10.0));
    }

    // The uptake beside the chart, from the saved tank: applying writes the
    // suggested targets the suggestion changes (and, with no water change,
    // the corrective calculator's inputs), undo writes back what was there.
    void uptakeApplyUndo() {
        Desk d;  // 60 l, NO3 8 (7,97 a week with the plan's ml), no change
        TankSettings s;
        // A band for NO3 alone; PO4 and Fe stay blank.
        s.band = {u"10-20", u"", u""};
        QVERIFY(d.log.saveSettings(s).ok);
        // Two NO3 tests a week apart, falling from 20 to 16, give the uptake the text reports;
        // PO4, never tested, says so.
        QVERIFY(d.log.add(tested("2026-12-01", u"20")).ok);
        QVERIFY(d.log.add(tested("2026-12-08", u"16")).ok);
        d.log.reload(u'.', day("2026-12-14"));
        QVERIFY(q(d.log.uptakeText(0)).startsWith("Потребление NO3: 1"));
        QVERIFY(q(d.log.uptakeText(1)).contains("тестов нет"));
        // The calculator fields' current texts live in a map; current reads them, and a field
        // never set reads empty.
        std::map<Field, std::u16string> fields = {{Edit2, u"9"}, {Edit3, u"0.7"}};
        auto current = [&](Field f) { return fields[f]; };
        QVERIFY(d.log.canApply(current));
        const auto writes = d.log.apply(current);
        QVERIFY(d.log.canUndoApply());
        // NO3 alone changes (the what-if 0.7 in the PO4 field stays), then
        // the nitrate column of the corrective calculator: up to 15 from
        // this morning's level, in 60 l.
        QCOMPARE(writes.size(), std::size_t(4));
        QCOMPARE(writes[0].field, Edit2);
        QCOMPARE(q(writes[0].text), q(d.log.uptake().suggested.texts[1]));
        // Edit72 takes the nitrate target, written as 15; writes[3] puts the tank's 60 l into
        // Edit77.
        QCOMPARE(writes[1].field, Edit72);
        QCOMPARE(q(writes[1].text), u"15"_qs);
        QCOMPARE(writes[3].field, Edit77);
        QCOMPARE(q(writes[3].text), u"60"_qs);
        // The writes go into the map as the tab would apply them; afterwards canApply is false and
        // apply returns nothing.
        for (const auto& w : writes) fields[w.field] = w.text;
        // Applied: nothing more to apply.
        QVERIFY(!d.log.canApply(current));
        QVERIFY(d.log.apply(current).empty());

        // undoApply returns the writes that restore the earlier texts: Edit2 back to 9, and Edit72
        // back to empty since it was never set.
        const auto back = d.log.undoApply();
        for (const auto& w : back) fields[w.field] = w.text;
        QCOMPARE(q(fields[Edit2]), u"9"_qs);
        QCOMPARE(q(fields[Edit72]), u""_qs);
        QVERIFY(!d.log.canUndoApply());
        // Undo of an apply works once; a second returns no writes.
        QVERIFY(d.log.undoApply().empty());
    }
};

// QTEST_GUILESS_MAIN runs the slots with no GUI application object, as nothing here opens a
// window.
QTEST_GUILESS_MAIN(LogDeskTest)
#include "logdesk_test.moc"
