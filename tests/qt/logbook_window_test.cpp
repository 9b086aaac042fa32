// The logbook tab in the window: without an open tank it says so and waits;
// an entry typed into the real editor (through its keystroke rules) comes
// into the table and the store; a refused value is one box naming its field
// and stores nothing; delete and undo through the buttons; the settings
// saved from their fields; a paste, a drop, an undo or an input method
// follows the same keystroke rules as the keys; and the chart shows the same
// projection as `zelcalc projection`, with a point on each day a test was
// logged.

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>

#include "layout/logbook.h"
#include "qt/exports.h"
#include "qt/logbook.h"
#include "qt/pagecontrol.h"
#include "qt/qtprinter.h"
#include "qt/tanks.h"
#include "qt/uptake.h"
#include "qt/window.h"
#include "storage/store.h"

using namespace zel;
using namespace zel::ui;

namespace {

QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

const Date kToday = *parseDate("2026-12-14");

// A store holding the tank "Нано" of 60 l, opened last, so that the window
// opens it.
std::filesystem::path nanoStore(const QTemporaryDir& folder) {
    const std::filesystem::path path(folder.filePath("zelcalc.db").toStdString());
    storage::Store s(path);
    TankInputs nano = designInputs(u',');
    nano.texts[0] = u"60";
    s.create(u"Нано", nano);
    s.setLastOpened(u"Нано");
    return path;
}

// A window on a store, its timer stopped, on the logbook tab; boxes and
// confirmations recorded, the editor filled by `fill`.
struct Window {
    TForm2 w;
    QStringList boxes;
    QStringList confirms;
    std::function<bool(EntryDialog&)> fill;

    explicit Window(const std::filesystem::path& store) : w(store) {
        w.Timer1->stop();
        w.setErrorBox([this](QWidget*, const QString&, const QString& text) { boxes << text; });
        log().setToday([] { return kToday; });
        log().setConfirmBox([this](QWidget*, const QString& text) {
            confirms << text;
            return true;
        });
        log().setEntryRun([this](EntryDialog& d) { return fill(d); });
        w.RzPageControl1->setCurrentWidget(w.TabSheet10);
    }
    LogTab& log() { return w.logbook(); }
    QString sep() { return QString(QChar(w.form().separator())); }
    QStringList row(int r) {
        QStringList out;
        for (int c = 0; c < log().table->columnCount(); ++c)
            out << (log().table->item(r, c) ? log().table->item(r, c)->text() : QString());
        return out;
    }
};

// Types into an editor's field as a user does: its text selected, then the keys.
void type(EntryDialog& d, const char* field, const QString& keys) {
    QLineEdit* e = d.field(field);
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, keys);
}

bool save(EntryDialog& d) {
    d.controls().get<QPushButton>(layout::kEntryOk)->click();
    return d.result() == QDialog::Accepted;
}

enum class Path { Paste, PasteUndo, PasteUndoRedo, Drop, InputMethod };

}  // namespace

Q_DECLARE_METATYPE(Path)

class LogbookWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void withoutOpenTank() {
        QTemporaryDir folder;
        Window x(std::filesystem::path(folder.filePath("zelcalc.db").toStdString()));
        QCOMPARE(x.w.RzPageControl1->tabText(5), u"Журнал"_qs);
        QCOMPARE(x.log().status->text(), q(layout::kNoTankOpen));
        for (QWidget* c : std::initializer_list<QWidget*>{
                 x.log().addButton, x.log().saveButton, x.log().table, x.log().chart,
                 x.log().chartPick, x.log().change, x.log().variant})
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));
        QVERIFY(!QFile::exists(folder.filePath("zelcalc.db")));
    }

    // Typed as keys: a full stop types the separator in force, a letter is
    // refused; the entry comes into the table and the store.
    void addThroughTheEditor() {
        QTemporaryDir folder;
        const auto store = nanoStore(folder);
        Window x(store);
        QVERIFY(x.log().addButton->isEnabled());
        QString date;
        x.fill = [&](EntryDialog& d) {
            date = d.field(layout::kEntryDate)->text();
            type(d, layout::kEntryDate, "2026-12-1x0");
            type(d, layout::kEntryTests[kTestNo3], "12.5a");
            type(d, layout::kEntryTests[kTestGh], "7");
            type(d, layout::kEntryChange, "30");
            d.controls().get<QComboBox>(layout::kEntryProduct)->setCurrentIndex(6);  // ZEL Micro
            type(d, layout::kEntryExtra, "2,5");
            // Pasted: the note takes any text.
            d.field(layout::kEntryNote)->insert(u"после чистки, 2-й фильтр"_qs);
            return save(d);
        };
        x.log().addButton->click();
        QCOMPARE(date, u"2026-12-14"_qs);  // a new entry starts today
        QCOMPARE(x.boxes, QStringList());
        QCOMPARE(x.log().table->rowCount(), 1);
        const QString s = x.sep();
        QCOMPARE(x.row(0),
                 QStringList({"2026-12-10", "12" + s + "5", "", "", "", "7", "", "30",
                              "ZEL Micro: +2" + s + "5 мл", u"после чистки, 2-й фильтр"_qs}));
        const auto log = storage::Store(store).log(u"Нано");
        QCOMPARE(log.size(), std::size_t(1));
        QCOMPARE(log[0].date, std::string("2026-12-10"));
        QCOMPARE(valueOr(log[0].tests[kTestNo3], log[0].separator, 0), 12.5);
    }

    // One box that names the field; the editor stays open to mend it, and
    // nothing is stored.
    void refusedValue_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("set");  // past the keystroke rules
        QTest::addColumn<QString>("named");
        QTest::newRow("a day that does not exist")
            << QString(layout::kEntryDate) << "2026-02-30" << false << u"Поле «Дата»: "_qs;
        QTest::newRow("change over 100 %")
            << QString(layout::kEntryChange) << "120" << false << u"Поле «Подмена воды, %»: "_qs;
        QTest::newRow("extra ml without a product")
            << QString(layout::kEntryExtra) << "3" << false << u"Поле «Доза вне плана»: "_qs;
        QTest::newRow("KH set with a letter, as a screen reader may")
            << QString(layout::kEntryTests[kTestKh]) << "4a" << true << u"Поле «KH, °dH»: "_qs;
    }
    void refusedValue() {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, set);
        QFETCH(QString, named);
        QTemporaryDir folder;
        const auto store = nanoStore(folder);
        Window x(store);
        bool stayedOpen = false;
        x.fill = [&](EntryDialog& d) {
            type(d, layout::kEntryTests[kTestNo3], "10");
            if (set)
                d.field(field.toLatin1().constData())->setText(keys);
            else
                type(d, field.toLatin1().constData(), keys);
            stayedOpen = !save(d);
            return false;  // then cancelled
        };
        x.log().addButton->click();
        QVERIFY(stayedOpen);
        QCOMPARE(x.boxes.size(), 1);
        QVERIFY2(x.boxes[0].startsWith(named) && x.boxes[0].endsWith(u"Запись не сохранена."_qs),
                 qPrintable(x.boxes[0]));
        QCOMPARE(x.log().table->rowCount(), 0);
        QVERIFY(storage::Store(store).log(u"Нано").empty());
    }

    // Selected, edited, deleted after a confirmation and put back.
    void editDeleteUndo() {
        QTemporaryDir folder;
        const auto store = nanoStore(folder);
        {
            storage::Store s(store);
            LogEntry e;
            e.date = "2026-12-01";
            e.tests[kTestNo3] = u"8";
            s.addEntry(u"Нано", e);
            e.date = "2026-12-08";
            e.tests[kTestNo3] = u"11";
            s.addEntry(u"Нано", e);
        }
        Window x(store);
        QCOMPARE(x.log().table->rowCount(), 2);
        QVERIFY(!x.log().editButton->isEnabled());
        x.log().table->selectRow(1);
        QVERIFY(x.log().editButton->isEnabled());
        QString shown;
        x.fill = [&](EntryDialog& d) {
            shown = d.field(layout::kEntryTests[kTestNo3])->text();
            type(d, layout::kEntryTests[kTestNo3], "9");
            return save(d);
        };
        x.log().editButton->click();
        QCOMPARE(shown, u"11"_qs);
        QCOMPARE(x.row(1).mid(0, 2), QStringList({"2026-12-08", "9"}));
        // Enter on the selected row edits it as well.
        shown.clear();
        QTest::keyClick(x.log().table, Qt::Key_Return);
        QCOMPARE(shown, u"9"_qs);

        x.log().table->selectRow(0);
        x.log().deleteButton->click();
        QCOMPARE(x.confirms.size(), 1);
        QVERIFY(x.confirms[0].contains("2026-12-01"));
        QCOMPARE(x.log().table->rowCount(), 1);
        QVERIFY(x.log().undoButton->isEnabled());
        x.log().undoButton->click();
        QCOMPARE(x.log().table->rowCount(), 2);
        QCOMPARE(x.row(0).mid(0, 2), QStringList({"2026-12-01", "8"}));
        QVERIFY(!x.log().undoButton->isEnabled());
        QCOMPARE(x.boxes, QStringList());
    }

    // Another tank opened on the tanks tab: its logbook by the next tick.
    void followsTheOpenTank() {
        QTemporaryDir folder;
        const auto store = nanoStore(folder);
        {
            storage::Store s(store);
            s.create(u"Куб", designInputs(u','));
            LogEntry e;
            e.date = "2026-12-01";
            e.note = u"запуск";
            s.addEntry(u"Нано", e);
        }
        Window x(store);
        QCOMPARE(x.log().table->rowCount(), 1);
        TankTab& tanks = x.w.tanks();
        tanks.list->setCurrentItem(tanks.list->findItems(u"Куб"_qs, Qt::MatchExactly).front());
        tanks.openButton->click();
        x.w.Timer1Timer();
        QCOMPARE(x.log().table->rowCount(), 0);
        QVERIFY(x.log().status->text().contains(u"«Куб»"_qs));
        QCOMPARE(x.boxes, QStringList());
    }

    // Saved from the fields; a refused band is one box naming it and keeps
    // the store as it was.
    void settingsFromTheFields() {
        QTemporaryDir folder;
        const auto store = nanoStore(folder);
        Window x(store);
        LogTab& t = x.log();
        t.variant->setCurrentIndex(1);
        QTest::keyClicks(t.change, "30");
        t.changeDay->setCurrentIndex(5);
        QTest::keyClicks(t.tap[0], "5");
        QTest::keyClicks(t.band[1], "2-1");
        t.saveButton->click();
        QCOMPARE(x.boxes.size(), 1);
        QVERIFY2(x.boxes[0].startsWith(u"Поле «Диапазон PO4, мг/л»: "_qs), qPrintable(x.boxes[0]));
        QCOMPARE(storage::Store(store).settings(u"Нано"), TankSettings{});
        QCOMPARE(t.band[1]->text(), u"2-1"_qs);  // left to mend

        t.band[1]->clear();
        QTest::keyClicks(t.band[1], "0.5-1.5");
        QCOMPARE(t.band[1]->text(), "0" + x.sep() + "5-1" + x.sep() + "5");
        t.saveButton->click();
        QCOMPARE(x.boxes.size(), 1);
        const TankSettings saved = settingsIn(storage::Store(store).settings(u"Нано"), u',');
        QCOMPARE(saved.variant, 2);
        QCOMPARE(q(saved.changePercent), u"30"_qs);
        QCOMPARE(saved.changeDay, 5);
        QCOMPARE(q(saved.tap[0]), u"5"_qs);
        QCOMPARE(q(saved.band[1]), u"0,5-1,5"_qs);
        t.chartPick->setCurrentIndex(1);
        QCOMPARE(t.chart->chart().band, std::optional(std::pair(0.5, 1.5)));
    }

    // "Печать с графиками…" on a plan tab while a tank is open: the plans,
    // then the tank's name over its three charts on a second page.
    void printWithCharts() {
        QTemporaryDir folder;
        Window x(nanoStore(folder));
        auto* exporter = x.w.findChild<PlanExport*>();
        QVERIFY(exporter);
        x.w.RzPageControl1->setCurrentWidget(x.w.TabSheet5);
        QVERIFY(exporter->printChartsAction->isEnabled());
        QVERIFY(exporter->printAction->isEnabled());
        const std::optional<TankCharts> charts = x.log().presenter().printedCharts();
        QVERIFY(charts);
        QCOMPARE(q(charts->tank), u"Нано"_qs);
        const QString path = folder.filePath("plan.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QtPrinter chosen(printer);
        exporter->print(chosen, &*charts);
        QProcess info;
        info.start("pdfinfo", {path});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression("Pages: +2\n")));
        QProcess text;
        text.start("pdftotext", {"-f", "2", path, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString second = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(second.startsWith(u"Нано"_qs) && second.contains(u"PO4, мг/л"_qs),
                 qPrintable(second));
        QCOMPARE(x.boxes, QStringList());
    }

    // What a paste, a drop, an undo or redo or an input method puts into a
    // filtered field is taken as if typed where it went in: the characters
    // the keys would refuse are left out (a letter, a second separator or
    // dash, a 0 after a lone 0), a full stop is the separator in force, and
    // undo goes back to the text before in one step. A comma in `text` and
    // `left` is the separator.
    void otherPathsFollowTheKeys_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<Path>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        const QString no3 = layout::kEntryTests[kTestNo3], date = layout::kEntryDate;
        const QString band = layout::kSetBand[0], change = layout::kSetChange;
        QTest::newRow("paste 1a into NO3") << no3 << "" << Path::Paste << "1a"
                                           << "1";
        QTest::newRow("paste 2a.5,1 over NO3 7") << no3 << "7" << Path::Paste << "2a.5,1"
                                                 << "2,51";
        QTest::newRow("paste 00 into NO3") << no3 << "" << Path::Paste << "00"
                                           << "0";
        QTest::newRow("paste a date with dots") << date << "" << Path::Paste << "01.12.2026"
                                                << "01122026";
        QTest::newRow("paste 5-1-5 into a band") << band << "" << Path::Paste << "5-1-5"
                                                 << "5-15";
        QTest::newRow("paste 1a over NO3 7, undo") << no3 << "7" << Path::PasteUndo << "1a"
                                                   << "7";
        QTest::newRow("paste 1a over NO3 7, undo, redo")
            << no3 << "7" << Path::PasteUndoRedo << "1a"
            << "1";
        QTest::newRow("drop 1a before NO3 5") << no3 << "5" << Path::Drop << "1a"
                                              << "15";
        QTest::newRow("drop 3,0% before a change of 5") << change << "5" << Path::Drop << "3,0%"
                                                        << "3,05";
        QTest::newRow("input method commits 1a into NO3") << no3 << "" << Path::InputMethod << "1a"
                                                          << "1";
    }
    void otherPathsFollowTheKeys() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(Path, path);
        QFETCH(QString, text);
        QFETCH(QString, left);
        QTemporaryDir folder;
        Window x(nanoStore(folder));
        const auto local = [&x](QString t) { return t.replace(',', x.sep()); };
        EntryDialog d(&x.w, u"Запись"_qs, LogEntry{}, x.w.form().separator(),
                      [](const LogEntry&) { return false; });
        auto* e = d.controls().get<QLineEdit>(field);
        if (!e) e = x.w.controls().get<QLineEdit>(field);
        QVERIFY(e);
        e->setText(local(before));
        switch (path) {
            case Path::Paste:
            case Path::PasteUndo:
            case Path::PasteUndoRedo:
                QGuiApplication::clipboard()->setText(text);
                e->selectAll();
                e->paste();
                if (path != Path::Paste) e->undo();
                if (path == Path::PasteUndoRedo) e->redo();
                break;
            case Path::Drop: {
                QMimeData data;
                data.setText(text);
                const QPoint at(0, e->height() / 2);
                QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(e, &enter);
                QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(e, &drop);
                break;
            }
            case Path::InputMethod: {
                QInputMethodEvent commit;
                commit.setCommitString(text);
                QCoreApplication::sendEvent(e, &commit);
                break;
            }
        }
        QCOMPARE(e->text(), local(left));
    }

    // The chart of each nutrient: its line the mornings `zelcalc projection`
    // prints for the same tank and day, a point on each day a test was logged.
    void chartIsTheCommandLinesProjection() {
        QTemporaryDir folder;
        const auto store = nanoStore(folder);
        {
            storage::Store s(store);
            TankSettings settings;
            settings.changePercent = u"30";
            settings.tap = {u"5", u"0,1", u""};
            s.setSettings(u"Нано", settings);
            // Tests on today and a week on, a change between.
            LogEntry a;
            a.date = "2026-12-14";
            a.tests = {u"12,5", u"0,8", u"0,05", u"", u"", u""};
            s.addEntry(u"Нано", a);
            LogEntry b;
            b.date = "2026-12-18";
            b.change = u"50";
            s.addEntry(u"Нано", b);
            LogEntry c;
            c.date = "2026-12-21";
            c.tests[kTestNo3] = u"9";
            s.addEntry(u"Нано", c);
        }
        Window x(store);
        QProcess cli;
        cli.start(ZELCALC_PATH, {"--data", folder.filePath("zelcalc.db"), "projection", u"Нано"_qs,
                                 "--start", "2026-12-14", "--json"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QJsonArray days =
            QJsonDocument::fromJson(cli.readAllStandardOutput()).object().value("days").toArray();
        QCOMPARE(days.size(), layout::kProjectionWeeks * 7);
        const char* keys[] = {"no3", "po4", "fe"};
        const std::vector<std::vector<ChartPoint>> tests = {
            {{0, 12.5}, {7, 9}}, {{0, 0.8}}, {{0, 0.05}}};
        for (int n = 0; n < 3; ++n) {
            x.log().chartPick->setCurrentIndex(n);
            const Chart& c = x.log().chart->chart();
            QCOMPARE(c.line.size(), std::size_t(days.size()));
            for (qsizetype i = 0; i < days.size(); ++i)
                QCOMPARE(c.line[std::size_t(i)].y,
                         days.at(i).toObject().value(QLatin1String(keys[n])).toDouble());
            QCOMPARE(c.tests, tests[std::size_t(n)]);
        }
        QCOMPARE(x.log().chart->chart().changes.front(), 4.0);
    }

    // Beside the chart, what `zelcalc uptake` says of the charted nutrient;
    // applying puts the suggested NO3 target into the header, the plan
    // follows and the title marks the tank changed; undo takes it back.
    void uptakeAppliedAndTakenBack() {
        QTemporaryDir folder;
        const auto store = nanoStore(folder);
        {
            storage::Store s(store);
            TankSettings settings;
            settings.changePercent = u"30";
            settings.band = {u"10-20", u"", u""};
            s.setSettings(u"Нано", settings);
            for (const auto& [date, no3] :
                 {std::pair("2026-12-01", u"15"), {"2026-12-08", u"10"}}) {
                LogEntry e;
                e.date = date;
                e.tests[kTestNo3] = no3;
                s.addEntry(u"Нано", e);
            }
        }
        Window x(store);
        QProcess cli;
        cli.start(ZELCALC_PATH, {"--data", folder.filePath("zelcalc.db"), "uptake", u"Нано"_qs,
                                 "--separator", x.sep()});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const QString said = QString::fromUtf8(cli.readAllStandardOutput());
        UptakePanel& panel = x.log().uptake();
        const QString shown = panel.text->text();
        QVERIFY2(shown.startsWith(u"Потребление NO3: "_qs), qPrintable(shown));
        QVERIFY2(said.contains(shown), qPrintable(said + "\n---\n" + shown));

        const QString title = x.w.windowTitle();
        const QString before = x.w.edit(Edit2)->text();
        x.w.Timer1Timer();  // the doses, then the rises that read them
        x.w.Timer1Timer();
        const QString cellBefore = x.w.edit(Edit60)->text();
        QVERIFY(panel.applyButton->isEnabled());
        QVERIFY(!panel.undoButton->isEnabled());
        panel.applyButton->click();
        QCOMPARE(x.w.edit(Edit2)->text(), q(x.log().desk().uptake().suggested.texts[1]));
        QVERIFY(x.w.edit(Edit2)->text() != before);
        x.w.Timer1Timer();
        x.w.Timer1Timer();
        QVERIFY(x.w.edit(Edit60)->text() != cellBefore);  // the plan followed
        QVERIFY(x.w.windowTitle() != title);              // changed, not saved
        QVERIFY(panel.undoButton->isEnabled());
        QVERIFY(!panel.applyButton->isEnabled());  // the fields hold it already
        if (const QByteArray dir = qgetenv("ZEL_SHOT_DIR"); !dir.isEmpty())
            x.w.grab().save(QString::fromLocal8Bit(dir) + "/uptake.png");

        panel.undoButton->click();
        x.w.Timer1Timer();
        x.w.Timer1Timer();
        QCOMPARE(x.w.edit(Edit2)->text(), before);
        QCOMPARE(x.w.edit(Edit60)->text(), cellBefore);
        QCOMPARE(x.w.windowTitle(), title);
        QVERIFY(!panel.undoButton->isEnabled());
        QVERIFY(x.boxes.isEmpty());
    }
};

QTEST_MAIN(LogbookWindowTest)
#include "logbook_window_test.moc"
