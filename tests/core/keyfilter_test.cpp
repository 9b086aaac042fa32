// The keystroke rules as plain functions: one typed character, the field's
// text before it, the locale's separator.

#include "calc/keyfilter.h"

#include <QtTest>

using namespace zel;

namespace {

// A key of 0 is how filterKey reports a refused keystroke; the tables compare against it through
// the `none` QChar built from it.
constexpr char16_t kDiscarded = 0;
// The control codes that Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z deliver as typed characters (3, 22, 24
// and 26 in ASCII); the filtered fields tested here refuse them, while the grid cell Edit6 passes
// Ctrl+V through.
constexpr char16_t kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26;

}  // namespace

// Data-driven Qt test: each _data slot fills a table of named rows, and the slot of the same name
// without _data runs once per row, fetching the columns by name and type.
class KeyFilterTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row gives the field, its text before the key, the key typed and the locale's separator,
    // then the expected outcome: the character inserted (0 when refused), whether the field is
    // emptied first, and whether focus stays in it.
    void typedCharacters_data() {
        // The field travels as int so the column needs no registered metatype for Field;
        // typedCharacters casts it back.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QChar>("inserted");
        QTest::addColumn<bool>("clearFirst");
        QTest::addColumn<bool>("keepFocus");
        const QChar none(kDiscarded);

        // Whole litres.
        QTest::newRow("Edit1 '100' + 5 passes")
            << int(Edit1) << "100" << QChar('5') << QChar(',') << QChar('5') << false << false;
        // Edit1 takes whole litres, so neither separator, nor a minus, gets in whatever the
        // locale's separator is.
        QTest::newRow("Edit1 comma refused")
            << int(Edit1) << "100" << QChar(',') << QChar(',') << none << false << false;
        QTest::newRow("Edit1 full stop refused")
            << int(Edit1) << "100" << QChar('.') << QChar('.') << none << false << false;
        QTest::newRow("Edit1 minus refused")
            << int(Edit1) << "100" << QChar('-') << QChar(',') << none << false << false;
        // Enter is refused here and keepFocus stays false; compare the Edit72 and Edit83 rows,
        // where Enter passes and keepFocus is true.
        QTest::newRow("Edit1 Enter refused, focus untouched")
            << int(Edit1) << "100" << QChar(kEnter) << QChar(',') << none << false << false;
        QTest::newRow("Edit1 Backspace passes")
            << int(Edit1) << "100" << QChar(kBackspace) << QChar(',') << QChar(kBackspace) << false
            << false;
        // Leading-zero rule: a 0 typed into a field holding exactly "0" is still inserted, but
        // with clearFirst set, so the field ends as "0" rather than "00".
        QTest::newRow("Edit1 '0' + 0 empties first")
            << int(Edit1) << "0" << QChar('0') << QChar(',') << QChar('0') << true << false;

        // Decimal inputs.
        QTest::newRow("Edit2 '8' + full stop -> comma separator")
            << int(Edit2) << "8" << QChar('.') << QChar(',') << QChar(',') << false << false;
        // One separator only: text that already holds the locale's separator refuses another.
        QTest::newRow("Edit2 '8,' + comma refused")
            << int(Edit2) << "8," << QChar(',') << QChar(',') << none << false << false;
        QTest::newRow("Edit2 '8' + comma -> full stop separator")
            << int(Edit2) << "8" << QChar(',') << QChar('.') << QChar('.') << false << false;
        // Only the locale's separator counts as already present: under '.', the text "8,5" has
        // none, so '.' passes and is inserted as itself.
        QTest::newRow("Edit2 '8,5' + full stop under '.': no separator yet, passes")
            << int(Edit2) << "8,5" << QChar('.') << QChar('.') << QChar('.') << false << false;
        // The separator blocks a second one wherever it stands, even at the very start as in ",1".
        QTest::newRow("Edit4 '0,1' + comma refused, separator anywhere")
            << int(Edit4) << "0,1" << QChar(',') << QChar(',') << none << false << false;
        QTest::newRow("Edit4 ',1' + full stop refused")
            << int(Edit4) << ",1" << QChar('.') << QChar(',') << none << false << false;
        QTest::newRow("Edit2 '0' + 0 empties first")
            << int(Edit2) << "0" << QChar('0') << QChar(',') << QChar('0') << true << false;
        // Clearing is kept for a 0 typed into "0"; any other digit goes in plainly.
        QTest::newRow("Edit2 '0' + 5 passes, no emptying")
            << int(Edit2) << "0" << QChar('5') << QChar(',') << QChar('5') << false << false;
        // "0," is not the text "0", so a further 0 is no leading zero and nothing is cleared.
        QTest::newRow("Edit2 '0,' + 0 passes, not zero text")
            << int(Edit2) << "0," << QChar('0') << QChar(',') << QChar('0') << false << false;
        // Edit73 is decimal but has no leading-zero rule, as filteredFields also lists it.
        QTest::newRow("Edit73 '0' + 0 passes, no leading-zero rule")
            << int(Edit73) << "0" << QChar('0') << QChar(',') << QChar('0') << false << false;
        QTest::newRow("Edit72 Enter passes and keeps focus")
            << int(Edit72) << "13,3" << QChar(kEnter) << QChar(',') << QChar(kEnter) << false
            << true;
        QTest::newRow("Edit83 Enter passes and keeps focus")
            << int(Edit83) << "6" << QChar(kEnter) << QChar(',') << QChar(kEnter) << false << true;
        QTest::newRow("Edit82 Backspace passes")
            << int(Edit82) << "4,5" << QChar(kBackspace) << QChar(',') << QChar(kBackspace) << false
            << false;
        // Letters, blanks, the minus and the exponent letter 'e' are all refused, so no sign or
        // exponent form can be typed.
        QTest::newRow("Edit71 letter refused")
            << int(Edit71) << "1" << QChar('a') << QChar(',') << none << false << false;
        QTest::newRow("Edit71 blank refused")
            << int(Edit71) << "1" << QChar(' ') << QChar(',') << none << false << false;
        QTest::newRow("Edit71 minus refused")
            << int(Edit71) << "1" << QChar('-') << QChar(',') << none << false << false;
        QTest::newRow("Edit71 exponent refused")
            << int(Edit71) << "1" << QChar('e') << QChar(',') << none << false << false;
        // Clipboard and undo shortcuts are refused in this decimal field and, two rows below, in
        // the whole-litres field Edit1 too.
        QTest::newRow("Edit74 Ctrl+C refused")
            << int(Edit74) << "0" << QChar(kCtrlC) << QChar(',') << none << false << false;
        QTest::newRow("Edit74 Ctrl+V refused")
            << int(Edit74) << "0" << QChar(kCtrlV) << QChar(',') << none << false << false;
        QTest::newRow("Edit74 Ctrl+X refused")
            << int(Edit74) << "0" << QChar(kCtrlX) << QChar(',') << none << false << false;
        QTest::newRow("Edit74 Ctrl+Z refused")
            << int(Edit74) << "0" << QChar(kCtrlZ) << QChar(',') << none << false << false;
        QTest::newRow("Edit1 Ctrl+V refused")
            << int(Edit1) << "100" << QChar(kCtrlV) << QChar(',') << none << false << false;
        QTest::newRow("Edit80 '0' + 0 empties first")
            << int(Edit80) << "0" << QChar('0') << QChar(',') << QChar('0') << true << false;
        QTest::newRow("Edit79 '5' + full stop -> separator")
            << int(Edit79) << "5" << QChar('.') << QChar(',') << QChar(',') << false << false;

        // Fields without a filter take anything.
        QTest::newRow("Edit75 result takes a letter")
            << int(Edit75) << "4,93" << QChar('x') << QChar(',') << QChar('x') << false << false;
        QTest::newRow("Edit84 result takes a second comma")
            << int(Edit84) << "1,23" << QChar(',') << QChar(',') << QChar(',') << false << false;
        QTest::newRow("Edit81 result takes a full stop as it is")
            << int(Edit81) << "1" << QChar('.') << QChar(',') << QChar('.') << false << false;
        QTest::newRow("Edit6 grid cell takes Ctrl+V")
            << int(Edit6) << "" << QChar(kCtrlV) << QChar(',') << QChar(kCtrlV) << false << false;
    }
    // Runs filterKey on one row: the QString text becomes a UTF-16 std::u16string and each QChar
    // its UTF-16 unit, matching filterKey's char16_t arguments.
    void typedCharacters() {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QChar, typed);
        QFETCH(QChar, separator);
        QFETCH(QChar, inserted);
        QFETCH(bool, clearFirst);
        QFETCH(bool, keepFocus);
        const KeyOutcome out = filterKey(static_cast<Field>(field), text.toStdU16String(),
                                         typed.unicode(), separator.unicode());
        // Comparing as QChar lets a refused key (0) match the `none` column.
        QCOMPARE(QChar(out.key), inserted);
        QCOMPARE(out.clearFirst, clearFirst);
        QCOMPARE(out.keepFocus, keepFocus);
    }

    // The fifteen filtered fields: which filter, and whether a 0 typed into
    // "0" empties the field first.
    void filteredFields_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("decimal");
        QTest::addColumn<bool>("leadingZero");
        // Edit1 is the only row here with decimal false, the whole-litres field.
        QTest::newRow("Edit1 tank volume") << int(Edit1) << false << true;
        QTest::newRow("Edit2 NO3 target") << int(Edit2) << true << true;
        QTest::newRow("Edit3 PO4 target") << int(Edit3) << true << true;
        QTest::newRow("Edit4 Fe by Micro") << int(Edit4) << true << true;
        QTest::newRow("Edit5 Fe by Fe+Mn") << int(Edit5) << true << true;
        QTest::newRow("Edit71 PO4 required") << int(Edit71) << true << false;
        QTest::newRow("Edit72 NO3 required") << int(Edit72) << true << false;
        QTest::newRow("Edit73 PO4 test") << int(Edit73) << true << false;
        QTest::newRow("Edit74 NO3 test") << int(Edit74) << true << false;
        QTest::newRow("Edit76 PO4 volume") << int(Edit76) << true << false;
        QTest::newRow("Edit77 NO3 volume") << int(Edit77) << true << false;
        QTest::newRow("Edit79 Macro volume") << int(Edit79) << true << true;
        QTest::newRow("Edit80 proportion") << int(Edit80) << true << true;
        QTest::newRow("Edit82 water changed") << int(Edit82) << true << false;
        QTest::newRow("Edit83 hardness") << int(Edit83) << true << false;
    }
    // Four probes per field, each on the text "1" (or "0") under ',': a letter is refused; '.'
    // becomes ',' in decimal fields and is refused otherwise; Enter passes only in decimal fields;
    // a 0 typed into "0" clears first exactly when leadingZero says so.
    void filteredFields() {
        QFETCH(int, field);
        QFETCH(bool, decimal);
        QFETCH(bool, leadingZero);
        const Field f = static_cast<Field>(field);
        QCOMPARE(filterKey(f, u"1", u'x', u',').key, kDiscarded);
        // The expected key is ',' for a decimal field, where the full stop is rewritten, and 0,
        // refused, for Edit1.
        QCOMPARE(filterKey(f, u"1", u'.', u',').key, decimal ? u',' : kDiscarded);
        QCOMPARE(filterKey(f, u"1", kEnter, u',').key, decimal ? kEnter : kDiscarded);
        QCOMPARE(filterKey(f, u"0", u'0', u',').clearFirst, leadingZero);
    }
};

// QTEST_MAIN supplies main() and runs each private slot of the class, data-driven ones once per
// row.
QTEST_MAIN(KeyFilterTest)
#include "keyfilter_test.moc"
