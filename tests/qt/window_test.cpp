// The main window: caption, size, controls at their places, start state and
// the tab show handlers.

#include "qt/window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "layout/controls.h"
#include "layout/logbook.h"
#include "layout/tanks.h"
#include "qt/pagecontrol.h"
#include "qt/platform.h"
#include "qt/tanks.h"

using namespace zel;
using namespace zel::ui;

// Each private slot runs as one test; a slot ending in _data fills a table whose rows QFETCH reads
// in the slot of the same name, so that slot runs once per row.
class WindowTest : public QObject {
    Q_OBJECT
  private slots:
    void frame() {
        TForm2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(),
                 QString::fromUtf16(u"Калькулятор удобрений ZEL  ulvora beta  0.2 "));
        QCOMPARE(w.size(), QSize(788, 486));
        // Equal minimum and maximum sizes mean the window cannot be resized from its 788 by 486.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(w.Timer1->interval(), 1000);
        QVERIFY(w.Timer1->isActive());
        QCOMPARE(w.RzPageControl1->count(), 6);
        QCOMPARE(w.RzPageControl1->currentWidget(), w.TabSheet5);
        const char16_t* captions[] = {u"Вариант 1", u"Вариант 2", u"Другие расчёты",
                                      u"Инфо",      u"Аквариумы", u"Журнал"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(w.RzPageControl1->tabText(i), QString::fromUtf16(captions[i]));
        // The 20-pixel tab row at the top-left is the offset the page-rectangle check below adds
        // to the page control's top.
        QCOMPARE(w.RzPageControl1->tabBar()->height(), 20);
        QCOMPARE(w.RzPageControl1->tabBar()->pos(), QPoint(0, 0));
        // The tanks and logbook tabs come after the design's four, which keep their
        // places and widths: those of a tab row without it.
        PageControl four;
        // Tab widths follow font metrics, so the four-tab control must share the font, or its tab
        // rectangles would differ for that reason alone.
        four.setFont(w.RzPageControl1->font());
        for (int i = 0; i < 4; ++i)
            four.addPage(QString("p%1").arg(i), QString::fromUtf16(captions[i]));
        four.resize(w.RzPageControl1->size());
        four.show();
        QVERIFY(QTest::qWaitForWindowExposed(&four));
        // Matching rectangles mean the two tabs added after the fourth neither shift nor shrink
        // the first four.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(w.RzPageControl1->tabBar()->tabRect(i), four.tabBar()->tabRect(i));
        // All six fit on the row, no scroll buttons.
        QVERIFY(w.RzPageControl1->tabBar()->tabRect(5).right() < w.RzPageControl1->width());
        // Each page fills the page control below the 20-pixel tab row and
        // inside its one-pixel frame, at every visit of its tab.
        for (int i : {0, 3, 4, 5, 1, 2, 0}) {
            // The visit order returns to tab 0 last, so a page's geometry is also checked after
            // other pages have been shown.
            w.RzPageControl1->setCurrentIndex(i);
            QWidget* page = w.RzPageControl1->currentWidget();
            // With the control at (8, 161, 772, 312) from geometry_data, a page is expected at (9,
            // 181), sized 770 by 291.
            QCOMPARE(QRect(page->mapTo(&w, QPoint(0, 0)), page->size()),
                     QRect(8 + 1, 161 + 20, 772 - 2, 312 - 20 - 1));
        }
        // The tab captions are in the window's Tahoma 8 pt.
        QCOMPARE(w.RzPageControl1->tabBar()->font(), w.font());
    }

    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("logo") << "logo" << QRect(8, 17, 105, 113);
        QTest::newRow("Label1") << "Label1" << QRect(136, 13, 336, 16);
        QTest::newRow("Label43") << "Label43" << QRect(136, 77, 171, 16);
        QTest::newRow("Image1") << "Image1" << QRect(707, 77, 46, 78);
        QTest::newRow("Edit1") << "Edit1" << QRect(492, 9, 74, 21);
        QTest::newRow("Edit3") << "Edit3" << QRect(492, 53, 74, 21);
        QTest::newRow("Edit5") << "Edit5" << QRect(492, 121, 74, 21);
        QTest::newRow("GroupBox3") << "GroupBox3" << QRect(576, 17, 196, 103);
        QTest::newRow("Label9 in GroupBox3") << "Label9" << QRect(14, 22, 163, 16);
        QTest::newRow("Label11 in GroupBox3") << "Label11" << QRect(80, 66, 29, 16);
        QTest::newRow("RzPageControl1") << "RzPageControl1" << QRect(8, 161, 772, 312);
        QTest::newRow("RzRadioButton1") << "RzRadioButton1" << QRect(467, 37, 19, 15);
        QTest::newRow("RzRadioButton3") << "RzRadioButton3" << QRect(467, 79, 19, 15);
        // Rectangles are parent-relative because geometry() is compared, so this one is measured
        // inside TabSheet9, like Label9 inside GroupBox3.
        QTest::newRow("TankList on TabSheet9") << "TankList" << QRect(8, 28, 300, 254);
        QTest::newRow("TankImport on TabSheet9") << "TankImport" << QRect(540, 58, 200, 25);
        QTest::newRow("LogTable on TabSheet10") << "LogTable" << QRect(276, 22, 488, 120);
        QTest::newRow("SetSave in LogSettings") << "SetSave" << QRect(104, 142, 150, 24);
    }
    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        TForm2 w;
        w.tanks();  // the tanks and logbook tabs' controls too
        w.logbook();
        // Controls are found by name in the window's control registry; QVERIFY2 prints the name
        // when the lookup fails.
        QWidget* c = w.controls().widget(name);
        QVERIFY2(c, qPrintable(name));
        if (name.startsWith("Label")) {  // labels may widen to fit their text
            QCOMPARE(c->pos(), rect.topLeft());
            QCOMPARE(c->height(), rect.height());
            // For Label1 this accepts widths 336 through 344, while position and height must match
            // exactly.
            QVERIFY(c->width() >= rect.width() && c->width() <= rect.width() + 8);
            return;
        }
        QCOMPARE(c->geometry(), rect);
    }

    // The tanks and logbook tabs' controls are not in the first frame and
    // come when their tab is first opened: all of them, shown as their rows
    // say, named for assistive tools, and Tab still ends at the mode buttons.
    void tabsBuiltOnFirstOpen() {
        TForm2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Before either tab is opened, the registry has neither the tank list nor the log table.
        QVERIFY(!w.controls().widget(QString::fromLatin1(layout::kTankList)));
        QVERIFY(!w.controls().widget(QString::fromLatin1(layout::kLogTable)));
        w.RzPageControl1->setCurrentWidget(w.TabSheet9);
        // Opening TabSheet9 and then TabSheet10 builds both tabs' controls in turn.
        w.RzPageControl1->setCurrentWidget(w.TabSheet10);
        std::vector<layout::ControlRow> rows(layout::tankRows().begin(), layout::tankRows().end());
        rows.insert(rows.end(), layout::logRows().begin() + 1, layout::logRows().end());
        for (const layout::ControlRow& row : rows) {
            QWidget* c = w.controls().widget(QString::fromLatin1(row.name));
            QVERIFY2(c, row.name);
            // isHidden reports only a widget's own hidden flag; the tanks tab is no longer current
            // here, so isVisible would be false for all of its controls.
            QVERIFY2(c->isHidden() == row.hidden, row.name);
        }
        const auto named = [&](const char* name) {
            return !w.controls().widget(QString::fromLatin1(name))->accessibleName().isEmpty();
        };
        QVERIFY(named(layout::kLogTable));
        QVERIFY(named(layout::kTankList));
        // The tanks tab fills its list and status line as it is built.
        QVERIFY(!w.tanks().status->text().isEmpty());
        // Tab runs through the logbook's controls before the mode buttons,
        // and from the buttons back to Edit1 without them.
        bool passed = false;
        QWidget* c = w.RzPageControl1->tabBar();
        // Walks the focus chain from the tab bar to the first mode button, recording whether the
        // log table lies on the way.
        for (; c != w.RzRadioButton1; c = c->nextInFocusChain())
            passed = passed || c == w.controls().widget(QString::fromLatin1(layout::kLogTable));
        QVERIFY(passed);
        // Continues from the mode button to Edit1 and requires that no widget on the logbook page
        // appears on that stretch.
        for (; c != w.edit(Edit1); c = c->nextInFocusChain())
            QVERIFY(!w.TabSheet10->isAncestorOf(c));
        // Opened again, the same controls.
        QWidget* table = w.controls().widget(QString::fromLatin1(layout::kLogTable));
        w.RzPageControl1->setCurrentWidget(w.TabSheet5);
        w.RzPageControl1->setCurrentWidget(w.TabSheet10);
        // logbook() must return the same object on each call, so a second opening builds nothing
        // new.
        QCOMPARE(&w.logbook(), &w.logbook());
        QCOMPARE(w.controls().widget(QString::fromLatin1(layout::kLogTable)), table);
    }

    void startState() {
        TForm2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString sep = QString(QChar(systemDecimalSeparator()));
        // With a comma separator the expected texts are 100, 8, 0,6, 0,1 and 0,1.
        const QString texts[] = {"100", "8", "0" + sep + "6", "0" + sep + "1", "0" + sep + "1"};
        for (int i = 0; i < 5; ++i) {
            // Relies on Edit1 to Edit5 being consecutive Field values.
            QCOMPARE(w.edit(static_cast<Field>(Edit1 + i))->text(), texts[i]);
            // The form model must hold the same text as the edit, in UTF-16.
            QVERIFY(w.form().text(static_cast<Field>(Edit1 + i)) == texts[i].toStdU16String());
        }
        QVERIFY(!w.edit(Edit3)->isEnabled());
        QVERIFY(w.RzRadioButton1->isChecked());
        QVERIFY(!w.RzRadioButton2->isChecked());
        QVERIFY(w.GroupBox3->isVisible());
        QVERIFY(w.Image1->isVisible());
        // Pixmap sizes are checked apart from widget rectangles; Image1's 49 by 79 pixmap sits in
        // a 46 by 78 widget.
        QCOMPARE(w.Image1->pixmap().size(), QSize(49, 79));
        QCOMPARE(w.logo->pixmap().size(), QSize(100, 111));
        // QTRY_COMPARE polls until its timeout, because focus can settle only after the window is
        // exposed.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.edit(Edit1)));
    }

    void tabShowHandlers_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("heading");
        // Across the rows, the heading group and image stay shown only when the target is tab 0 or
        // 1, whatever the source.
        QTest::newRow("Вариант 1 -> Другие расчёты hides") << 0 << 2 << false;
        QTest::newRow("Вариант 1 -> Инфо hides") << 0 << 3 << false;
        QTest::newRow("Другие расчёты -> Вариант 1 shows") << 2 << 0 << true;
        QTest::newRow("Инфо -> Вариант 2 shows") << 3 << 1 << true;
        QTest::newRow("Вариант 1 -> Аквариумы hides") << 0 << 4 << false;
        QTest::newRow("Аквариумы -> Вариант 2 shows") << 4 << 1 << true;
        QTest::newRow("between plan tabs stays shown") << 0 << 1 << true;
    }
    void tabShowHandlers() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, heading);
        TForm2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Switching first to `from` makes the move to `to` a real change of page, so the show
        // handler for `to` runs.
        w.RzPageControl1->setCurrentIndex(from);
        w.RzPageControl1->setCurrentIndex(to);
        QCOMPARE(w.GroupBox3->isVisible(), heading);
        QCOMPARE(w.Image1->isVisible(), heading);
    }

    void tabClickByMouse() {
        TForm2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTabBar* bar = w.RzPageControl1->tabBar();
        // Clicking the centre of tab 3's rectangle goes through the tab bar's own mouse handling
        // rather than setCurrentIndex.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
        QCOMPARE(w.RzPageControl1->currentWidget(), w.TabSheet8);
        QVERIFY(!w.GroupBox3->isVisible());
    }

    void applicationTitle_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // The file name is what matters: /opt/ZelCalc.Bin.x gives ZelCalc.Bin.x, cut at the first
        // dot to ZelCalc, then lower-cased after its first letter to Zelcalc; the Project1_zel.exe
        // row expects its case kept.
        QTest::newRow("plain") << "/usr/bin/zelcalc"
                               << "zelcalc";
        QTest::newRow("cut at first dot, lower after first") << "/opt/ZelCalc.Bin.x"
                                                             << "Zelcalc";
        QTest::newRow("Project1_zel.exe") << "C:/x/Project1_zel.exe"
                                          << "Project1_zel";
    }
    void applicationTitle() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(zel::ui::applicationTitle(path), title);
    }

    void separatorFromLocale() {
        // A lone comma or point is taken as it is; an empty or longer string falls back to the
        // point.
        QCOMPARE(separatorFrom(","), u',');
        QCOMPARE(separatorFrom("."), u'.');
        QCOMPARE(separatorFrom(""), u'.');
        QCOMPARE(separatorFrom("::"), u'.');
        TForm2 w;
        // The window takes its separator from the given function; the first source already shows
        // in the form before any event.
        w.setSeparatorSource([] { return u'.'; });
        QCOMPARE(w.form().separator(), u'.');
        w.setSeparatorSource([] { return u','; });
        // Only after a LocaleChange event does the window ask the source again and pass the comma
        // to the form.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(&w, &change);
        QCOMPARE(w.form().separator(), u',');
    }
};

// QTEST_MAIN creates the application and runs every slot; the moc include supplies the meta-object
// code for Q_OBJECT declared in this source file.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
