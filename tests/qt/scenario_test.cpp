// The Qt window driven through the shared table of scenarios (the Win32
// window's suite reads the same rows): keys typed through the keystroke
// filters, pastes, the dosing-mode buttons, the tabs, Timer1's ticks, a
// press over the pages and the tanks tab's buttons (on a store of the
// scenario's own, its dialogs answered); every named field is then compared
// with its worked example, and every field with the texts recorded for both
// windows, in the locale's separator; a tanks scenario also its title and
// list.

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "layout/logbook.h"
#include "numrules/errors.h"
#include "qt/logbook.h"
#include "qt/pagecontrol.h"
#include "qt/tanks.h"
#include "qt/uptake.h"
#include "qt/window.h"
#include "tests/scenarios/scenarios.h"

using namespace zel;
using namespace zel::scenarios;
using zel::ui::TForm2;

namespace {

void keys(QLineEdit* e, std::u16string_view keys) {
    for (char16_t k : keys) {
        if (k == u'\b')
            QTest::keyClick(e, Qt::Key_Backspace);
        else if (k == u'\x16')
            QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        else
            QTest::keyClicks(e, QString(QChar(k)));
    }
}

// Clicks a button of the tanks tab as a user does, the tab open; a button
// the user could not click fails the scenario.
void press(TForm2& w, QWidget* page, QPushButton* button) {
    w.RzPageControl1->setCurrentWidget(page);
    QVERIFY2(button->isEnabled(), qPrintable(button->objectName() + " is disabled"));
    button->click();
}

void run(TForm2& w, const Step& step) {
    const char16_t sep = w.form().separator();
    ui::TankTab& tanks = w.tanks();
    // The dialogs: the step's name typed and confirmed; a deletion confirmed.
    const QString name = QString::fromStdU16String(std::u16string(step.text));
    tanks.setNameDialog([name](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        if (name.isEmpty()) return std::nullopt;
        return name;
    });
    tanks.setConfirmBox([](QWidget*, const QString&) { return true; });
    QLineEdit* e = step.field ? w.edit(step.field) : nullptr;
    switch (step.act) {
        case Act::Tick:
            w.Timer1Timer();
            break;
        case Act::Type:
            e->setFocus();
            e->selectAll();
            keys(e, step.text);
            break;
        case Act::Append:
            e->setFocus();
            e->end(false);
            keys(e, step.text);
            break;
        case Act::Paste:
            e->setText(QString::fromStdU16String(local(step.text, sep)));
            break;
        case Act::Mode: {
            QRadioButton* buttons[] = {w.RzRadioButton1, w.RzRadioButton2, w.RzRadioButton3};
            buttons[step.index]->click();
            break;
        }
        case Act::Tab:
            w.RzPageControl1->setCurrentIndex(step.index);
            break;
        case Act::Press:
            QTest::mousePress(w.TabSheet7, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseRelease(w.TabSheet7, Qt::LeftButton, {}, QPoint(2, 2));
            break;
        case Act::TankSaveAs:
            press(w, w.TabSheet9, tanks.saveAsButton);
            break;
        case Act::TankSave:
            press(w, w.TabSheet9, tanks.saveButton);
            break;
        case Act::TankSelect: {
            w.RzPageControl1->setCurrentWidget(w.TabSheet9);
            const QList<QListWidgetItem*> found = tanks.list->findItems(name, Qt::MatchExactly);
            QVERIFY2(found.size() == 1, qPrintable(name + " is not listed"));
            tanks.list->setCurrentItem(found.front());
            break;
        }
        case Act::TankOpen:
            press(w, w.TabSheet9, tanks.openButton);
            break;
        case Act::TankRename:
            press(w, w.TabSheet9, tanks.renameButton);
            break;
        case Act::TankDelete:
            press(w, w.TabSheet9, tanks.deleteButton);
            break;
        case Act::TankUndo:
            press(w, w.TabSheet9, tanks.undoButton);
            break;
        case Act::TankDefaults:
            press(w, w.TabSheet9, tanks.defaultsButton);
            break;
        case Act::LogNo3:
        case Act::LogSettings: {
            // The tab opened, as the user would, reads the open tank.
            w.RzPageControl1->setCurrentWidget(w.TabSheet10);
            ui::LogTab& log = w.logbook();
            const auto [first, second] = words(step.text);
            layout::TankOutcome done;
            if (step.act == Act::LogNo3) {
                LogEntry e;
                e.date = toUtf8(first);
                e.tests[kTestNo3] = local(second, sep);
                e.separator = sep;
                done = log.desk().add(e);
            } else {
                TankSettings s = log.desk().settings();
                s.changePercent = local(first, sep);
                s.band[0] = local(second, sep);
                s.separator = sep;
                done = log.desk().saveSettings(s);
            }
            QVERIFY2(done.ok, qPrintable(QString::fromStdU16String(done.problem)));
            log.presenter().refresh();
            break;
        }
        case Act::UptakeApply:
        case Act::UptakeUndo: {
            w.RzPageControl1->setCurrentWidget(w.TabSheet10);
            ui::UptakePanel& panel = w.logbook().uptake();
            press(w, w.TabSheet10,
                  step.act == Act::UptakeApply ? panel.applyButton : panel.undoButton);
            break;
        }
        case Act::LogOpen:
            w.RzPageControl1->setCurrentWidget(w.TabSheet10);
            break;
        case Act::LogNote: {
            w.RzPageControl1->setCurrentWidget(w.TabSheet10);
            const auto [date, note] = words(step.text);
            LogEntry e;
            e.date = toUtf8(date);
            e.tests[kTestNo3] = u"10";
            e.note = note;
            e.separator = sep;
            const layout::TankOutcome done = w.logbook().desk().add(e);
            QVERIFY2(done.ok, qPrintable(QString::fromStdU16String(done.problem)));
            break;
        }
        case Act::LogSaveSettings: {
            ui::LogTab& log = w.logbook();
            if (!step.text.empty())
                log.band[0]->setText(QString::fromStdU16String(local(step.text, sep)));
            press(w, w.TabSheet10, log.saveButton);
            break;
        }
        case Act::LogDeleteNoted: {
            ui::LogTab& log = w.logbook();
            const auto rows = log.table->findItems(name, Qt::MatchExactly);
            QVERIFY2(rows.size() == 1, qPrintable(name + " is not a row"));
            log.table->selectRow(rows.front()->row());
            log.setConfirmBox([](QWidget*, const QString&) { return true; });
            press(w, w.TabSheet10, log.deleteButton);
            break;
        }
        case Act::OtherVolume:
        case Act::OtherSettings:
        case Act::OtherNote:
            otherProgram(step, w.tanks().desk().path());
            break;
    }
}

}  // namespace

class ScenarioTest : public QObject {
    Q_OBJECT
  private slots:
    void scenario_data() {
        QTest::addColumn<int>("index");
        const auto table = all();
        for (std::size_t i = 0; i < table.size(); ++i) QTest::newRow(table[i].name) << int(i);
    }
    void scenario() {
        QFETCH(int, index);
        const Scenario& sc = all()[std::size_t(index)];
        // Ctrl+V must paste nothing, whatever the clipboard holds.
        QGuiApplication::clipboard()->setText("9");
        // A tanks scenario starts on an empty store of its own.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        TForm2 w(sc.tanks ? std::filesystem::path(folder.filePath("zelcalc.db").toStdString())
                          : std::filesystem::path());
        w.Timer1->stop();  // only the table's ticks run the pass
        QStringList boxes;
        w.setErrorBox([&](QWidget*, const QString&, const QString& text) { boxes << text; });
        // A save's question, shown among the boxes, answered "over".
        w.tanks().setQuestionBox([&](QWidget*, const layout::Question& question) {
            boxes << QString::fromStdU16String(question.text);
            return 0;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        for (const Step& step : sc.steps) {
            run(w, step);
            if (QTest::currentTestFailed()) return;
        }

        const char16_t sep = w.form().separator();
        for (const Cell& c : sc.cells)
            QVERIFY2(
                w.edit(c.field)->text() == QString::fromStdU16String(local(c.text, sep)),
                qPrintable(
                    QString("Edit%1 reads '%2'").arg(int(c.field)).arg(w.edit(c.field)->text())));
        QStringList want;
        for (std::u16string_view b : sc.boxes) want << QString::fromStdU16String(std::u16string(b));
        if (boxes != want) qWarning() << "boxes shown:" << boxes;
        QCOMPARE(boxes, want);
        if (sc.tanks) {
            QCOMPARE(w.windowTitle(), QString::fromStdU16String(std::u16string(sc.title)));
            QStringList listed, wantListed;
            for (int i = 0; i < w.tanks().list->count(); ++i)
                listed << w.tanks().list->item(i)->text();
            for (std::u16string_view n : sc.listed)
                wantListed << QString::fromStdU16String(std::u16string(n));
            QCOMPARE(listed, wantListed);
        }
        if (!sc.stored.empty()) {
            QCOMPARE(QString::fromStdU16String(storedSummary(w.tanks().desk().path())),
                     QString::fromStdU16String(std::u16string(sc.stored)));
            QStringList notes, wantNotes;
            const ui::LogTab& log = w.logbook();
            for (int r = 0; r < log.table->rowCount(); ++r)
                notes << log.table->item(r, int(layout::kLogColumns) - 1)->text();
            for (std::u16string_view n : sc.notes)
                wantNotes << QString::fromStdU16String(std::u16string(n));
            QCOMPARE(notes, wantNotes);
        }

        if (recording_) {
            QVERIFY2(sep == u',', "record the fields under a comma locale");
            recorded_ += QString("{\"%1\", {").arg(sc.name);
            for (int f = 1; f < kFieldCount; ++f)  // Edit63 and Edit141 do not exist
                recorded_ +=
                    "u\"" + (w.edit(Field(f)) ? escaped(w.edit(Field(f))->text()) : "") + "\", ";
            recorded_ += "}},\n";
            return;
        }
        const std::u16string_view* every = everyField(sc.name);
        QVERIFY2(every, "no texts recorded for this scenario: set ZEL_RECORD_FIELDS");
        for (int f = 1; f < kFieldCount; ++f) {
            if (!w.edit(Field(f))) continue;
            const QString expected = QString::fromStdU16String(local(every[f - 1], sep));
            QVERIFY2(w.edit(Field(f))->text() == expected,
                     qPrintable(QString("Edit%1 reads '%2', recorded '%3'")
                                    .arg(f)
                                    .arg(w.edit(Field(f))->text(), expected)));
        }
    }

    void cleanupTestCase() {
        if (!recording_) return;
        QFile out(qEnvironmentVariable("ZEL_RECORD_FIELDS"));
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(
            "// Every field's text after each scenario, written by scenario_test with\n"
            "// ZEL_RECORD_FIELDS set: do not edit by hand.\n");
        out.write(recorded_.toUtf8());
    }

  private:
    // A text as a C++ string literal's inside.
    static QString escaped(QString t) { return t.replace("\\", "\\\\").replace("\"", "\\\""); }

    const bool recording_ = qEnvironmentVariableIsSet("ZEL_RECORD_FIELDS");
    QString recorded_;
};

QTEST_MAIN(ScenarioTest)
#include "scenario_test.moc"
