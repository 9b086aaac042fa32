// The plan tabs' commands on the real window: "Копировать план" (Ctrl+Shift+C),
// "Печать…" (Ctrl+P) and "Сохранить в календарь…", from the grids' context
// menu and from the keyboard wherever the focus is, always with the window's
// current texts and mode.

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "qt/pagecontrol.h"
#include "qt/exports.h"
#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {

// The window after two ticks, when every cell shows the worked example of
// the design inputs (100 l, NO3 8, PO4 0,6, Micro Fe 0,1, Fe+Mn Fe 0,1).
struct Window {
    mutable TForm2 w;
    PlanExport* exporter = nullptr;
    Window() {
        w.show();
        w.activateWindow();
        w.Timer1->stop();
        w.Timer1Timer();
        w.Timer1Timer();
        exporter = w.findChild<PlanExport*>();
    }
    // A worked-example amount with the window's separator: "0,5" -> "0.5".
    QString dec(const char* text) const {
        static const QRegularExpression decimalComma("(\\d),(\\d)");
        return QString::fromUtf8(text).replace(
            decimalComma, "\\1" + QString(QChar(w.form().separator())) + "\\2");
    }
    QStringList row(const char* cells) const { return dec(cells).split('|'); }
};

// The clipboard's table as rows of cells (no cell holds a tab or a line break).
QList<QStringList> clipboardTable() {
    QList<QStringList> rows;
    for (const QString& line : QGuiApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts))
        rows << line.split('\t');
    return rows;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

}  // namespace

class PlanExportTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

    // Ctrl+Shift+C from a filtered header field puts both variants on the
    // clipboard; the field neither takes the key as text nor loses its text.
    void copyShortcutFromEveryFocus_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("focus");
        QTest::newRow("Вариант 1, volume field (integer filter)") << 0 << int(Edit1);
        QTest::newRow("Вариант 1, NO3 field (decimal filter)") << 0 << int(Edit2);
        QTest::newRow("Вариант 2, Fe+Mn field") << 1 << int(Edit5);
        QTest::newRow("Вариант 2, a grid cell") << 1 << int(Edit104);
        QTest::newRow("Вариант 1, a single-dose cell") << 0 << int(Edit60);
    }
    void copyShortcutFromEveryFocus() {
        QFETCH(int, page);
        QFETCH(int, focus);
        Window win;
        win.w.RzPageControl1->setCurrentIndex(page);
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        QLineEdit* field = win.w.edit(Field(focus));
        field->setFocus();
        const QString before = field->text();
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->text(), before);

        const QList<QStringList> rows = clipboardTable();
        QCOMPARE(rows.size(), 1 + 2 * 10);  // the nitrate mode hides the PO4 rows
        QCOMPARE(rows[0],
                 QString("Вариант|Строка|Пн|Вт|Ср|Чт|Пт|Сб|Вс|Повышение, мг/л").split('|'));
        QCOMPARE(rows[1], win.row("1|ZEL Macro, по NO3, ml||1||1||Контроль|1|2,667"));
        QCOMPARE(rows[3], win.row("1|ZEL Antistress|||||||10|"));
        QCOMPARE(rows[4], win.row("1|ZEL Micro по Fe|1,67||1,67||1,67|||0,0333"));
        QCOMPARE(rows[11],
                 win.row("2|ZEL Macro, по NO3, ml|0,5|0,5|0,5|0,5|0,5|Контроль|0,5|1,333"));
        QCOMPARE(rows[12], win.row("2|ZEL Fe+Mn, по Fe|0,25|0,25||0,25|0,25|||0,025"));
        QCOMPARE(rows[20], win.row("2|Micro по Mo||||||||0,0005"));
    }

    // The commands belong to the plan tabs.
    void noCommandsOnTheOtherTabs() {
        Window win;
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet7);
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.w.edit(Edit82)->setFocus();
        QTest::keyClick(win.w.edit(Edit82), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));
        QVERIFY(!win.exporter->printAction->isEnabled());
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet6);
        QVERIFY(win.exporter->printAction->isEnabled());
    }

    // The context menu of a grid cell keeps the edit field's own entries and
    // adds the three commands; copying from it follows the mode and a text
    // the user typed into a cell, as the grid shows them.
    void contextMenuOfACell() {
        Window win;
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.w.RzRadioButton3->click();  // separate Macro: both Macro rows
        QLineEdit* cell = win.w.edit(Edit27);
        cell->setText(QStringLiteral("см. тест"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                cell->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(cell, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The field's own entries come first, as its standard menu has them.
        QStringList own, texts;
        std::unique_ptr<QMenu> standard(cell->createStandardContextMenu());
        for (QAction* a : standard->actions()) own << a->text();
        for (QAction* a : menu->actions()) texts << a->text();
        QVERIFY(own.size() > 5);
        QCOMPARE(texts.mid(0, own.size()), own);
        QVERIFY(menu->actions().at(own.size())->isSeparator());
        QCOMPARE(texts.mid(texts.size() - 3),
                 (QStringList{"Копировать план", "Печать…", "Сохранить в календарь…"}));
        QCOMPARE(win.exporter->copyAction->shortcut(), QKeySequence("Ctrl+Shift+C"));
        QCOMPARE(win.exporter->printAction->shortcut(), QKeySequence("Ctrl+P"));
        menu->actions().at(texts.indexOf("Копировать план"))->trigger();
        menu->close();

        const QList<QStringList> rows = clipboardTable();
        QCOMPARE(rows.size(), 1 + 2 * 11);
        QCOMPARE(rows[1], win.row("1|Zel Macro N+К ml||1|см. тест|1||Контроль|1|2,667"));
        QCOMPARE(rows[2], win.row("1|Zel Macro P+К ml||0,99||0,99||Контроль|0,99|0,2"));
        QCOMPARE(rows[13],
                 win.row("2|Zel Macro P+К ml|0,49|0,49|0,49|0,49|0,49|Контроль|0,49|0,1"));
    }

    // The grid box around the cells offers the three commands alone.
    void contextMenuOfTheGridBox() {
        Window win;
        QWidget* box = win.w.controls().widget("GroupBox6");
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet6);
        QVERIFY(box && box->isVisible());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2),
                                box->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QStringList texts;
        for (QAction* a : menu->actions()) texts << a->text();
        QCOMPARE(texts, (QStringList{"Копировать план", "Печать…", "Сохранить в календарь…"}));
        menu->close();
    }

    // The calendar of the open tab's variant, through the file dialog; the
    // same file as the command line writes for the same texts, time stamps
    // aside.
    void saveCalendarOfTheOpenVariant() {
        Window win;
        QTemporaryDir dir;
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet6);
        QString suggested;
        win.exporter->setSaveDialog([&](QWidget*, const QString& s) {
            suggested = s;
            return dir.filePath("plan");  // the suffix is added
        });
        win.exporter->calendarAction->trigger();
        QVERIFY2(suggested.endsWith("ZEL вариант 2.ics"), qPrintable(suggested));
        QFile file(dir.filePath("plan.ics"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray saved = file.readAll();

        QProcess cli;
        cli.start(ZELCALC_PATH, {"plan", "--ics", "--variant", "2", "--separator",
                                 QString(QChar(win.w.form().separator()))});
        QVERIFY(cli.waitForFinished(30000));
        QList<QByteArray> a = saved.split('\n'), b = cli.readAllStandardOutput().split('\n');
        a.removeIf([](const QByteArray& l) { return l.startsWith("DTSTAMP:"); });
        b.removeIf([](const QByteArray& l) { return l.startsWith("DTSTAMP:"); });
        QCOMPARE(a, b);
        QVERIFY(saved.contains("UID:zelcalc-variant2-su@zelcalc"));
    }

    void calendarThatCannotBeWritten() {
        Window win;
        QTemporaryDir dir;
        QString reported;
        win.exporter->setSaveDialog(
            [&](QWidget*, const QString&) { return dir.filePath("none/plan.ics"); });
        win.exporter->setFailureBox(
            [&](QWidget*, const QString&, const QString& text) { reported = text; });
        win.exporter->calendarAction->trigger();
        QVERIFY2(
            reported.startsWith("Не удалось сохранить «" + dir.filePath("none/plan.ics") + "»"),
            qPrintable(reported));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Ctrl+P opens Qt's print dialog; its PDF printer saves the page.
    void printThroughTheDialog() {
        Window win;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("plan.pdf");
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet6);
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.w.edit(Edit4)->setFocus();
        bool sawDialog = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            sawDialog = true;
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            if (auto* name = dialog->findChild<QLineEdit*>("filename")) name->setText(pdf);
            dialog->accept();
        });
        QTest::keyClick(win.w.edit(Edit4), Qt::Key_P, Qt::ControlModifier);
        QVERIFY(sawDialog);
        QCOMPARE(win.w.edit(Edit4)->text(), win.dec("0,1"));
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished(30000));
        const QString pages = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(
            pages.contains(QRegularExpression("Pages: +1\n")) &&
                pages.contains(QRegularExpression("Page size: +595(\\.\\d+)? x 842(\\.\\d+)? pts")),
            qPrintable(pages));
        const QString text = pdfText(pdf);
        QVERIFY2(
            text.contains(win.dec("ZEL Macro, по NO3, ml 0,5 0,5 0,5 0,5 0,5 Контроль 0,5 1,333")),
            qPrintable(text));
        QVERIFY(text.contains("Вариант 1") && text.contains("Вариант 2"));
        QVERIFY(
            text.contains(win.dec("Необходимая недельная дозировка ZEL Micro по Fe, мг/л 0,1")));
    }
};

QTEST_MAIN(PlanExportTest)
#include "plan_export_test.moc"
