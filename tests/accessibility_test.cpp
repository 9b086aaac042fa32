// Every field can be found by the name a sighted user reads beside it, and
// read, through the accessibility interface that screen readers use.

#include <QAccessible>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "ui/tform2.h"

using namespace zel;
using namespace zel::ui;

namespace {
// Asks Qt for the widget's accessibility interface and returns its Name text, or an empty string
// when there is no interface, so a widget without one fails the emptiness check in
// everyFieldIsNamedAndReadable() instead of crashing on a null pointer.
QString accessibleName(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}
}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row pairs a Field value with the exact caption a screen reader must announce; the field
    // travels as int because the column is declared int, and names() casts it back to Field.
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
    void names() {
        QFETCH(int, field);
        QFETCH(QString, name);
        // A fresh form for each row, with no mode button clicked, so these are the names the
        // fields carry before any mode change renames them.
        TForm2 w;
        QCOMPARE(accessibleName(w.edit(static_cast<Field>(field))), name);
    }

    void everyFieldIsNamedAndReadable() {
        TForm2 w;
        w.Timer1Timer();
        // Every QLineEdit the form owns is checked, not only the rows listed in names_data(); a
        // failure prints the edit's objectName.
        for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
            QVERIFY2(!accessibleName(e).isEmpty(), qPrintable(e->objectName()));
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(e);
            // The accessible Value must equal the text the edit shows, so a screen reader reads
            // the same number a sighted user sees.
            QCOMPARE(a->text(QAccessible::Value), e->text());
        }
        QCOMPARE(accessibleName(w.RzRadioButton3), QStringLiteral("Раздельное внесение Marco"));
    }

    void modeRenamesTheMacroCells() {
        TForm2 w;
        w.show();
        // The click below is a real mouse event, so the window has to be shown and exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The third radio button selects the mode whose Macro captions read N+К and P+К; the names
        // of Edit26 and Edit140 must follow the new captions.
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
            // Tab goes to whatever holds the focus now, so each step checks one link of the chain
            // from Edit1 on, and the disabled Edit3 must be skipped.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
