// Every field can be found by the name a sighted user reads beside it, and
// read, through the accessibility interface that screen readers use.

#include <QAccessible>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "qt/pagecontrol.h"
#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {
// Asks Qt for the widget's accessibility interface and returns its Name text. When Qt gives no
// interface, it returns an empty string, so a widget without one fails the comparisons as an
// unnamed field instead of dereferencing null.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}
}  // namespace

// Data-driven QtTest class: for each slot with a matching _data slot, QtTest runs the slot once
// per row of that table. Every run builds its own TForm2, so no state carries over between rows or
// slots.
class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives a field and the exact name a screen reader must announce for it. The field is
    // stored as int and cast back to Field in names().
    void names_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("volume") << int(Edit1) << QStringLiteral("Объем воды в аквариуме, л.");
        QTest::newRow("NO3 target")
            << int(Edit2) << QStringLiteral("Необходимая недельная дозировка по NO3, мг/л");
        QTest::newRow("V1 Macro NO3 Tuesday")
            << int(Edit26) << QStringLiteral("Вариант 1, ZEL Macro, по NO3, ml, Вт");
        QTest::newRow("V1 Fe+Mn Saturday")
            << int(Edit51) << QStringLiteral("Вариант 1, ZEL Fe+Mn, по Fe, Сб");
        QTest::newRow("V2 Micro Sunday")
            << int(Edit136) << QStringLiteral("Вариант 2, ZEL Micro по Fe, Вс");
        QTest::newRow("V2 Mn rise")
            << int(Edit144)
            << QStringLiteral(
                   "Вариант 2, Micro по Mn, повышение концентрации после разовой дозы, мг/л");
        QTest::newRow("V1 B below kH4 rise (Edit68)")
            << int(Edit68)
            << QStringLiteral(
                   "Вариант 1, Micro по В < kH4, повышение концентрации после разовой дозы, мг/л");
        QTest::newRow("phosphate dose result")
            << int(Edit81) << QStringLiteral("Дополнительно внести фосфата, мл");
    }
    // A fresh window keeps its starting mode, so these names belong to the first mode button.
    // modeRenamesTheMacroCells checks the names that change after a mode switch.
    void names() {
        QFETCH(int, field);
        QFETCH(QString, name);
        TForm2 w;
        QCOMPARE(accessibleName(w.edit(static_cast<Field>(field))), name);
    }

    // Every QLineEdit in the window must have a non-empty name, with its objectName as the failure
    // message. Its accessible Value must also equal its visible text.
    void everyFieldIsNamedAndReadable() {
        TForm2 w;
        // The tanks and logbook tabs' controls too, built as their tabs open.
        w.tanks();
        w.logbook();
        // Runs the timer handler once by hand before the scan, so fields are read after one pass
        // and not only as they were constructed.
        w.Timer1Timer();
        for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
            QVERIFY2(!accessibleName(e).isEmpty(), qPrintable(e->objectName()));
            // This cannot be null here. An empty name, which is what a missing interface yields,
            // already ended the test at the QVERIFY2 above.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
            QCOMPARE(a->text(QAccessible::Value), e->text());
        }
        // Controls that are not line edits are named from their labels too: the third mode button
        // and the tank list, found by name through controls().
        QCOMPARE(accessibleName(w.RzRadioButton3), QStringLiteral("Раздельное внесение Marco"));
        QCOMPARE(accessibleName(w.controls().widget("TankList")),
                 QStringLiteral("Сохранённые аквариумы:"));
    }

    // The window is shown and exposed first so the mouse click reaches a visible button. After the
    // third mode is selected, Edit26 and Edit140 must announce their new names, and Edit26's name
    // differs from the one names() expects.
    void modeRenamesTheMacroCells() {
        TForm2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.RzRadioButton3, Qt::LeftButton);
        QCOMPARE(accessibleName(w.edit(Edit26)),
                 QString::fromUtf16(u"Вариант 1, Zel Macro N+К ml, Вт"));
        QCOMPARE(
            accessibleName(w.edit(Edit140)),
            QString::fromUtf16(
                u"Вариант 2, Zel Macro P+К ml, повышение концентрации после разовой дозы, мг/л"));
    }

    void headerTabOrder() {
        TForm2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.edit(Edit1)->setFocus();
        QWidget* expected[] = {w.edit(Edit2), w.edit(Edit4), w.edit(Edit5)};  // Edit3 disabled
        for (QWidget* next : expected) {
            // Each press goes to whichever widget holds the focus now, so three presses from Edit1
            // must land on Edit2, Edit4 and Edit5 in turn.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // Tab from Edit1 runs the enabled header inputs, the tab row, every
    // control of the open page once, then the selected mode button (the only
    // one that is a tab stop), and back to Edit1; Shift+Tab the reverse.
    void tabOrder_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("mode");  // the radio button clicked, 1 to 3
        QTest::addColumn<QList<int>>("header");
        QTest::addColumn<QStringList>("pageStart");  // the open page's first controls
        QTest::newRow("Вариант 1, nitrate mode")
            << 0 << 1 << QList<int>{Edit2, Edit4, Edit5} << QStringList{"Edit7", "Edit9"};
        QTest::newRow("Другие расчёты, nitrate mode")
            << 2 << 1 << QList<int>{Edit2, Edit4, Edit5}
            << QStringList{"Edit71", "Edit72", "Edit73", "Edit74"};
        // An empty pageStart checks no names, so only the ancestry and uniqueness checks apply to
        // whatever lies between the tab bar and the mode button.
        QTest::newRow("Инфо: no control of its own")
            << 3 << 1 << QList<int>{Edit2, Edit4, Edit5} << QStringList{};
        // In the second mode Edit3 is enabled and Edit2 is not. The third mode enables both.
        QTest::newRow("Вариант 2, phosphate mode")
            << 1 << 2 << QList<int>{Edit3, Edit4, Edit5} << QStringList{"Edit87", "Edit88"};
        QTest::newRow("Другие расчёты, separate Macro mode")
            << 2 << 3 << QList<int>{Edit2, Edit3, Edit4, Edit5} << QStringList{"Edit71"};
        QTest::newRow("Инфо, separate Macro mode")
            << 3 << 3 << QList<int>{Edit2, Edit3, Edit4, Edit5} << QStringList{};
        // No tank listed: the buttons that act on one are off.
        QTest::newRow("Аквариумы, nitrate mode")
            << 4 << 1 << QList<int>{Edit2, Edit4, Edit5}
            << QStringList{"TankList",     "TankSave",   "TankSaveAs",
                           "TankDefaults", "TankExport", "TankImport"};
    }
    // Timer1 is stopped so no timer pass runs between key presses. The test also waits for an
    // active window, because key focus needs one. Mode 1 is not clicked: it is taken as already
    // selected.
    void tabOrder() {
        QFETCH(int, page);
        QFETCH(int, mode);
        QFETCH(QList<int>, header);
        QFETCH(QStringList, pageStart);
        TForm2 w;
        w.Timer1->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QRadioButton* buttons[] = {w.RzRadioButton1, w.RzRadioButton2, w.RzRadioButton3};
        QRadioButton* selected = buttons[mode - 1];
        if (mode != 1) QTest::mouseClick(selected, Qt::LeftButton);
        w.RzPageControl1->setCurrentIndex(page);
        QWidget* const open = w.RzPageControl1->widget(page);

        // Focuses Edit1, then presses the key and records the focused widget after each press,
        // stopping when the focus is back on Edit1. The cap of 200 ends a walk that never returns,
        // so the comparisons below fail instead of the test hanging.
        const auto walk = [&](Qt::Key key) {
            w.edit(Edit1)->setFocus();
            QWidgetList visited;
            while (visited.size() < 200) {
                QTest::keyClick(QApplication::focusWidget(), key);
                visited << QApplication::focusWidget();
                if (visited.back() == w.edit(Edit1)) break;
            }
            return visited;
        };
        const QWidgetList forward = walk(Qt::Key_Tab);
        QWidgetList expected;
        for (int f : header) expected << w.edit(static_cast<Field>(f));
        expected << w.RzPageControl1->tabBar();
        // For nitrate mode the header list is Edit2, Edit4, Edit5, and the tab bar makes the
        // fourth expected entry. These must be the first four widgets visited.
        QCOMPARE(forward.mid(0, expected.size()), expected);
        // The page's controls are what lies between those entries and the last two (the mode
        // button and Edit1). For example, with 20 entries and 4 expected, mid(4, 14) takes entries
        // 4 to 17.
        const QWidgetList onPage =
            forward.mid(expected.size(), forward.size() - expected.size() - 2);
        for (qsizetype i = 0; i < pageStart.size(); ++i)
            QCOMPARE(onPage.value(i) ? onPage.value(i)->objectName() : QString(), pageStart[i]);
        QSet<QWidget*> distinct;
        for (QWidget* c : onPage) {
            QVERIFY2(open->isAncestorOf(c), qPrintable(c->objectName()));
            distinct.insert(c);
        }
        // A set as large as the list means no control was visited twice.
        QCOMPARE(distinct.size(), onPage.size());  // each control once
        QCOMPARE(forward.mid(forward.size() - 2), (QWidgetList{selected, w.edit(Edit1)}));

        // The backward walk also ends on Edit1. Dropping that entry and reversing must give the
        // forward walk without its closing Edit1. For example, backward [selected, …, Edit2,
        // Edit1] becomes [Edit2, …, selected].
        QWidgetList backward = walk(Qt::Key_Backtab);
        backward.removeLast();
        std::reverse(backward.begin(), backward.end());
        QCOMPARE(backward, forward.mid(0, forward.size() - 1));
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
