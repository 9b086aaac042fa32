// The plan tabs' commands on the real window: "Копировать план" (Ctrl+Shift+C),
// "Печать…" (Ctrl+P), "Печать с графиками…" and "Сохранить в календарь…",
// from the grids' context menu and from the keyboard wherever the focus is,
// always with the window's current texts and mode.

#include <sched.h>
#include <sys/mount.h>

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

#include "qt/exports.h"
#include "qt/pagecontrol.h"
#include "qt/platform.h"
#include "qt/printer.h"
#include "qt/qtprinter.h"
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

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// A tmpfs of `kb` kilobytes, mounted in a mount namespace of this test's own
// (root only: CI runs as root).
class SmallDisk {
  public:
    explicit SmallDisk(int kb) {
        static const bool privateMounts =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const QByteArray options = "size=" + QByteArray::number(kb) + "k";
        mounted_ = privateMounts && dir_.isValid() &&
                   ::mount("zelcalc-small", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                           options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QStringList entries() const {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }

  private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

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
        // The charts wait for a tank (logbook_window_test opens one).
        QVERIFY(!win.exporter->printChartsAction->isEnabled());
    }

    // The context menu of a grid cell keeps the edit field's own entries and
    // adds the four commands; copying from it follows the mode and a text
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
        QCOMPARE(texts.mid(texts.size() - 4),
                 (QStringList{"Копировать план", "Печать…", "Печать с графиками…",
                              "Сохранить в календарь…"}));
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

    // The grid box around the cells offers the four commands alone.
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
        QCOMPARE(texts, (QStringList{"Копировать план", "Печать…", "Печать с графиками…",
                                     "Сохранить в календарь…"}));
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
        auto stamped = [](const QByteArray& l) {
            return l.startsWith("DTSTAMP:") || l.startsWith("SEQUENCE:");
        };
        a.removeIf(stamped);
        b.removeIf(stamped);
        QCOMPARE(a, b);
        // The same identities as variant 1's: the newer plan replaces the older.
        QVERIFY(saved.contains("UID:zelcalc-plan-su@zelcalc"));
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
        // In one language, the window's.
        QCOMPARE(reported,
                 "Не удалось сохранить «" + dir.filePath("none/plan.ics") + "»: такой папки нет");
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // On a disk too small for the new calendar (about 6 KB, two 4 KB pages)
    // beside the old one (one page), the old one stays whole and one box says
    // why; where it fits, it is written whole.
    void calendarOnAFullDisk_data() {
        QTest::addColumn<int>("kb");
        QTest::addColumn<bool>("fits");
        QTest::newRow("4 KB, full") << 4 << false;
        QTest::newRow("8 KB, one page free") << 8 << false;
        QTest::newRow("12 KB, two pages free") << 12 << true;
        QTest::newRow("16 KB") << 16 << true;
    }
    void calendarOnAFullDisk() {
        QFETCH(int, kb);
        QFETCH(bool, fits);
        SmallDisk disk(kb);
        if (!disk.mounted()) QSKIP("cannot mount a tmpfs in a private namespace (needs root)");
        Window win;
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet5);
        const QString path = disk.filePath("plan.ics");
        const QByteArray old =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//zelcalc//zelcalc//RU\r\n"
            "END:VCALENDAR\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size() && f.flush());
        }
        QStringList boxes;
        win.exporter->setSaveDialog([&](QWidget*, const QString&) { return path; });
        win.exporter->setFailureBox(
            [&](QWidget*, const QString&, const QString& text) { boxes << text; });
        win.exporter->calendarAction->trigger();
        const QByteArray now = readAll(path);
        QCOMPARE(disk.entries(), QStringList{"plan.ics"});
        if (fits) {
            QCOMPARE(boxes, QStringList());
            QVERIFY(now.startsWith("BEGIN:VCALENDAR\r\nVERSION:2.0"));
            QVERIFY(now.endsWith("END:VEVENT\r\nEND:VCALENDAR\r\n"));
            QCOMPARE(now.count("BEGIN:VEVENT"), 7);
        } else {
            QCOMPARE(boxes,
                     QStringList{"Не удалось сохранить «" + path + "»: на диске не хватает места"});
            QCOMPARE(now, old);
        }
    }

    // Print to file on a full disk: one box, the old PDF untouched.
    void printToFileOnAFullDisk() {
        SmallDisk disk(16);
        if (!disk.mounted()) QSKIP("cannot mount a tmpfs in a private namespace (needs root)");
        Window win;
        const QString path = disk.filePath("plan.pdf");
        const QByteArray old = "%PDF-1.4 an earlier page\n" + QByteArray(9000, ' ');
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(old) == old.size() && f.flush());
        }
        QStringList boxes;
        win.exporter->setFailureBox(
            [&](QWidget*, const QString&, const QString& text) { boxes << text; });
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QtPrinter chosen(printer);
        win.exporter->print(chosen);
        QCOMPARE(boxes,
                 QStringList{"Не удалось сохранить «" + path + "»: на диске не хватает места"});
        QVERIFY(readAll(path) == old);
        QCOMPARE(disk.entries(), QStringList{"plan.pdf"});
    }

    // The page is laid out for the paper the dialog chose.
    void printFollowsThePaper_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("pdfinfoSize");
        QTest::newRow("Letter") << int(QPageSize::Letter) << "612 x 792 pts (letter)";
        QTest::newRow("A5") << int(QPageSize::A5) << "420 x 595 pts (A5)";
        QTest::newRow("A4") << int(QPageSize::A4) << "595 x 842 pts (A4)";
    }
    void printFollowsThePaper() {
        QFETCH(int, size);
        QFETCH(QString, pdfinfoSize);
        Window win;
        QTemporaryDir dir;
        const QString path = dir.filePath("plan.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::PageSizeId(size)));
        QtPrinter chosen(printer);
        win.exporter->print(chosen);
        QProcess info;
        info.start("pdfinfo", {path});
        QVERIFY(info.waitForFinished(30000));
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(
                     QRegularExpression("Page size: +" + QRegularExpression::escape(pdfinfoSize))),
                 qPrintable(out));
        // Nothing falls off the paper: the note under the grids is there.
        QVERIFY(pdfText(path).contains("последний столбец"));
    }

    // Qt's own texts in the window's language: an edit field's menu.
    void qtTextsInRussian() {
        QVERIFY2(loadQtTranslations(), "qtbase_ru.qm (qt6-translations-l10n)");
        Window win;
        std::unique_ptr<QMenu> menu(win.w.edit(Edit4)->createStandardContextMenu());
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text().remove('&').section('\t', 0, 0);
        for (const char* text : {"Вырезать", "Копировать", "Вставить", "Выделить всё"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), qPrintable(texts.join(", ")));
    }

    // Qt's print support is a module of its own: without it printing says
    // so in a box, and the window goes on.
    void printWithoutTheModule() {
        Window win;
        QStringList said;
        win.exporter->setFailureBox(
            [&](QWidget*, const QString&, const QString& text) { said << text; });
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet6);
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        win.w.edit(Edit4)->setFocus();
        QTest::keyClick(win.w.edit(Edit4), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(said, QStringList{"Модуль печати zelcalc-print.so не найден."});
    }

    // Ctrl+P opens Qt's print dialog, from the module beside the program;
    // its PDF printer saves the page.
    void printThroughTheDialog() {
        addPrintModuleFolder(PRINT_MODULE_DIR);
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
            // Also the PDF's file name: no colon, which Windows refuses.
            QVERIFY(!dialog->printer()->docName().contains(':'));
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
