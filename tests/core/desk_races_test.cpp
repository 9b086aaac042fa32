// Two programs on one tanks file: the window's desks (the tanks tab's and
// the logbook tab's, with the logbook driven through its presenter over a
// recording view) and another program, a second set of desks in this
// process or the real command line. Each row of the table is one
// interleaving: what the window showed and typed, what the other program
// saved meanwhile, what the window then did; and what must be stored
// afterwards and what the user was asked.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "layout/logbook.h"
#include "layout/logview.h"
#include "layout/tanks.h"
#include "numrules/errors.h"

using namespace zel;
using namespace zel::layout;
using namespace std::string_literals;

namespace {

QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

Date day(const char* text) {
    return *parseDate(text);
}

// The logbook tab as a face would be: what it was told to show, and the
// settings as the user typed them.
struct RecordingView : LogView {
    std::vector<LogRow> rows;
    TankSettings settings, typed;
    LogState state;
    std::vector<std::u16string> errors;
    std::vector<std::u16string> editorDates;
    bool yes = true;
    LogPresenter* presenter = nullptr;
    Date date = day("2026-12-14");

    char16_t separator() const override { return u','; }
    Date today() const override { return date; }
    TankSettings typedSettings() const override { return typed; }
    void showRows(const std::vector<LogRow>& r, std::int64_t) override { rows = r; }
    void showSettings(const TankSettings& s) override { settings = typed = s; }
    void showChart(const Chart&) override {}
    void showState(const LogState& s) override { state = s; }
    void showUptake(int) override {}
    void showError(const std::u16string& text) override { errors.push_back(text); }
    void openEditor(const std::u16string&, const LogEntry& entry) override {
        editorDates.push_back(fromUtf8(entry.date));
    }
    void confirmRemove(std::int64_t id, const std::u16string&) override {
        if (yes) presenter->remove(id);
    }
    // The entry a row shows, by its note: what a click on it picks.
    std::int64_t rowNoted(std::u16string_view note) const {
        for (const LogRow& r : rows)
            if (r.cells[kLogColumns - 1] == note) return r.id;
        return 0;
    }
};

LogEntry noted(const char* date, const char16_t* note) {
    LogEntry e;
    e.date = date;
    e.note = note;
    e.tests[kTestNo3] = u"10";
    return e;
}

TankInputs withVolume(const char16_t* volume) {
    TankInputs t = designInputs(u',');
    t.texts[0] = volume;
    return t;
}

// The window and the other program over one file, the tank "A" of 100 l
// saved and open in the window, its logbook tab shown.
struct Race {
    QTemporaryDir folder;
    std::filesystem::path file{folder.filePath("zelcalc.db").toStdString()};
    TankDesk window{file};
    LogDesk windowLog{window};
    RecordingView view;
    LogPresenter tab{windowLog, view};
    TankDesk other{file};
    LogDesk otherLog{other};
    // The window's fields: what the tanks tab saves.
    TankInputs fields = withVolume(u"100");
    std::vector<std::u16string> asked;
    Answer answer = Answer::Cancel;

    Race() {
        view.presenter = &tab;
        window.start();
        window.saveAs(u"A", fields);
        tab.refresh();
        other.start();
        other.open(u"A");
        otherLog.reload(u',', day("2026-12-14"));
    }
    // The window's tick: the tanks tab follows the file, then the logbook.
    void tick() {
        std::optional<TankInputs> take;
        window.refresh(fields, &take);
        if (take) fields = *take;
        tab.tick();
    }
    // "Сохранить" in the window, its question answered with `answer`.
    TankOutcome save() {
        TankOutcome out = window.save(fields);
        if (out.question) {
            asked.push_back(out.question->text);
            out = window.answer(answer, fields);
        }
        if (out.open) fields = *out.open;
        return out;
    }
    storage::Tank stored() {
        storage::Store s(file);
        return *s.find(u"A");
    }
    TankSettings storedSettings() {
        storage::Store s(file);
        return s.settings(u"A");
    }
    // The other program saves the tank with these changes to its inputs.
    void otherSaves(const std::function<void(TankInputs&)>& change) {
        TankInputs t = *other.open(u"A").open;
        change(t);
        QVERIFY(other.save(t).ok);
    }
    // The command line saves it, as a user types it.
    void commandLine(const QStringList& args) {
        QProcess cli;
        cli.start(ZELCALC_PATH,
                  QStringList{"--data", QString::fromStdString(file.string())} + args);
        QVERIFY(cli.waitForFinished(30000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    }
};

}  // namespace

class DeskRacesTest : public QObject {
    Q_OBJECT
  private slots:
    // The tanks tab: a save that meets another program's save of the same
    // tank. Each row: what the window typed (empty: nothing), what the
    // other program saved, whether the window ticked between, the answer
    // to the question if one was asked; then what is stored, what the
    // fields show, the question's text (empty: none asked), the title.
    void tankSave_data() {
        QTest::addColumn<QString>("typedNo3");
        QTest::addColumn<QString>("typedVolume");
        QTest::addColumn<bool>("tickBetween");
        QTest::addColumn<bool>("byCommandLine");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedVolume");
        QTest::addColumn<QString>("storedNo3");
        QTest::addColumn<QString>("shownVolume");
        QTest::addColumn<QString>("asked");
        const QString kAsked = u"Аквариум «A» изменён другой программой: объём 250."_qs;
        const int over = int(Answer::Overwrite), take = int(Answer::TakeStored),
                  cancel = int(Answer::Cancel);
        // clang-format off
        QTest::newRow("nothing typed, saved without a tick: the other's volume stays")
            << "" << "" << false << false << cancel << "250" << "8" << "250" << "";
        QTest::newRow("nothing typed, a tick between: the fields follow, nothing asked")
            << "" << "" << true << false << cancel << "250" << "8" << "250" << "";
        QTest::newRow("nothing typed, the command line saved: its volume stays")
            << "" << "" << true << true << cancel << "250" << "8" << "250" << "";
        QTest::newRow("NO3 typed, asked, the user's over: both changes kept")
            << "12" << "" << true << false << over << "250" << "12" << "250" << kAsked;
        QTest::newRow("NO3 typed, the command line saved, asked, the user's over")
            << "12" << "" << false << true << over << "250" << "12" << "250" << kAsked;
        QTest::newRow("volume typed too, asked, the user's over: the user's volume")
            << "12" << "120" << true << false << over << "120" << "12" << "120" << kAsked;
        QTest::newRow("NO3 typed, asked, the stored taken: the typing dropped")
            << "12" << "" << true << false << take << "250" << "8" << "250" << kAsked;
        QTest::newRow("NO3 typed, asked, cancelled: nothing written, the typing kept")
            << "12" << "" << true << false << cancel << "250" << "8" << "100" << kAsked;
        // clang-format on
    }
    void tankSave() {
        QFETCH(QString, typedNo3);
        QFETCH(QString, typedVolume);
        QFETCH(bool, tickBetween);
        QFETCH(bool, byCommandLine);
        QFETCH(int, answer);
        Race r;
        r.answer = Answer(answer);
        if (!typedNo3.isEmpty()) r.fields.texts[1] = typedNo3.toStdU16String();
        if (!typedVolume.isEmpty()) r.fields.texts[0] = typedVolume.toStdU16String();
        if (byCommandLine)
            r.commandLine({"tank", "save", "A", "--volume", "250"});
        else
            r.otherSaves([](TankInputs& t) { t.texts[0] = u"250"; });
        if (tickBetween) {
            r.tick();
            // Typed: the title says the saved tank changed; untyped: the
            // fields took it, no star.
            const bool typed = !typedNo3.isEmpty();
            QCOMPARE(q(r.window.title(r.fields)), q(windowTitle(u"A"s, typed, typed)));
        }
        const TankOutcome out = r.save();
        QVERIFY2(out.ok || answer == int(Answer::Cancel), qPrintable(q(out.problem)));
        QTEST(q(r.stored().inputs.texts[0]), "storedVolume");
        QTEST(q(r.stored().inputs.texts[1]), "storedNo3");
        QTEST(q(r.fields.texts[0]), "shownVolume");
        QTEST(r.asked.empty() ? QString() : q(r.asked.front()), "asked");
    }

    // Two windows making the same tank: one is made, the other told so;
    // both sides' saves of different tanks are kept.
    void createRace() {
        Race r;
        QVERIFY(r.window.saveAs(u"Новый", withVolume(u"60")).ok);
        const TankOutcome second = r.other.saveAs(u"Новый", withVolume(u"70"));
        QVERIFY(!second.ok);
        QCOMPARE(q(second.problem), u"Аквариум с таким названием уже есть."_qs);
        storage::Store s(r.file);
        QCOMPARE(q(s.find(u"Новый")->inputs.texts[0]), u"60"_qs);
    }

    // The logbook tab's settings: the user's changes over what was saved
    // elsewhere meanwhile, the kits' steps (not on the tab) kept.
    void settingsAfterOthers() {
        Race r;
        // As `zelcalc tank save A --change 40 --step-no3 0,5` writes them.
        storage::Store(r.file).change(u"A", [](std::optional<storage::Tank>& t) {
            t->settings.changePercent = u"40";
            t->settings.step[0] = u"0,5";
        });
        // The user types a band without a tick between: the tab still shows
        // the old change.
        r.view.typed.band[0] = u"10-20";
        r.tab.saveSettings(r.view.typed);
        QVERIFY(r.view.errors.empty());
        const TankSettings s = r.storedSettings();
        QCOMPARE(q(s.changePercent), u"40"_qs);
        QCOMPARE(q(s.step[0]), u"0,5"_qs);
        QCOMPARE(q(s.band[0]), u"10-20"_qs);
        // And the tab shows what is stored now.
        QCOMPARE(q(r.view.settings.changePercent), u"40"_qs);
    }

    // A tick with nothing typed shows the settings and entries saved
    // elsewhere; typing in the settings stays through a tick.
    void tickFollows() {
        Race r;
        QVERIFY(r.otherLog.add(noted("2026-12-12", u"другая")).ok);
        TankSettings elsewhere = r.otherLog.settings();
        elsewhere.changePercent = u"40";
        QVERIFY(r.otherLog.saveSettings(elsewhere).ok);
        r.tick();
        QCOMPARE(r.view.rows.size(), std::size_t(1));
        QVERIFY(q(r.view.state.status).contains(u"записей: 1"_qs));
        QCOMPARE(q(r.view.settings.changePercent), u"40"_qs);

        r.view.typed.changePercent = u"35";
        elsewhere.tap[0] = u"2";
        QVERIFY(r.otherLog.saveSettings(elsewhere).ok);
        r.tick();
        QCOMPARE(q(r.view.typed.changePercent), u"35"_qs);
    }

    // Entries by their identity: another program adds an entry on the same
    // day; the window's reload (a settings save) refills the table, and
    // Delete on the row showing the new entry deletes that one.
    void deleteAfterOthersAdd() {
        Race r;
        QVERIFY(r.windowLog.add(noted("2026-12-12", u"вторая A")).ok);
        QVERIFY(r.otherLog.add(noted("2026-12-12", u"третья B")).ok);
        r.tab.saveSettings(r.view.typed);
        QCOMPARE(r.view.rows.size(), std::size_t(2));
        const std::int64_t third = r.view.rowNoted(u"третья B");
        QVERIFY(third);
        r.tab.select(third);
        QVERIFY(r.view.state.picked);
        r.tab.askRemove(third);
        storage::Store s(r.file);
        const std::vector<LogEntry> left = s.log(u"A");
        QCOMPARE(left.size(), std::size_t(1));
        QCOMPARE(q(left[0].note), u"вторая A"_qs);
        QCOMPARE(r.view.rows.size(), std::size_t(1));
    }

    // The same through the command line: an entry it adds shows on the
    // window's next tick, and a delete by the row's entry takes the right one.
    void deleteAfterCommandLineAdd() {
        Race r;
        QVERIFY(r.windowLog.add(noted("2026-12-12", u"вторая A")).ok);
        r.commandLine(
            {"log", "add", "A", "--date", "2026-12-12", "--no3", "10", "--note", u"третья B"_qs});
        r.tick();
        QCOMPARE(r.view.rows.size(), std::size_t(2));
        r.tab.askRemove(r.view.rowNoted(u"третья B"));
        storage::Store s(r.file);
        const std::vector<LogEntry> left = s.log(u"A");
        QCOMPARE(left.size(), std::size_t(1));
        QCOMPARE(q(left[0].note), u"вторая A"_qs);
    }

    // A backup put in place of the file while the window is open: the next
    // tick reads the new file, the list and (nothing typed) the fields.
    void fileReplaced() {
        Race r;
        const std::filesystem::path backup = r.file.parent_path() / "backup.db";
        {
            storage::Store b(backup);
            b.create(u"A", withVolume(u"300"));
            b.create(u"B", withVolume(u"40"));
        }
        std::filesystem::rename(backup, r.file);
        r.tick();
        QCOMPARE(r.window.names(), (std::vector<std::u16string>{u"A", u"B"}));
        QCOMPARE(q(r.fields.texts[0]), u"300"_qs);
        QVERIFY(r.window.save(r.fields).ok);
        QCOMPARE(q(r.stored().inputs.texts[0]), u"300"_qs);
    }

    // A file moved aside as damaged at an earlier start, none made since:
    // the start says where it is.
    void startSaysTheDamagedFile() {
        QTemporaryDir folder;
        const std::filesystem::path file = folder.filePath("zelcalc.db").toStdString();
        QFile aside(folder.filePath("zelcalc.db.damaged-20261214-120000"));
        QVERIFY(aside.open(QIODevice::WriteOnly));
        aside.write("not a database");
        aside.close();
        TankDesk desk(file);
        const QString said = q(desk.start().problem);
        QVERIFY2(said.contains("zelcalc.db.damaged-20261214-120000"), qPrintable(said));
    }

    // The editor opens with the face's date at that moment, past midnight
    // after the tab was read.
    void editorTakesTodayWhenItOpens() {
        Race r;
        r.view.date = day("2026-12-15");
        r.tab.add();
        QCOMPARE(r.view.editorDates, std::vector<std::u16string>{u"2026-12-15"});
    }
};

QTEST_GUILESS_MAIN(DeskRacesTest)
#include "desk_races_test.moc"
