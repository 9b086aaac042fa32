// Number conversion, decimal rounding, number display and the error texts.
// Expected values are those of the calculator's reference tables.

#include <QtTest>
#include <cmath>

#include "numrules/errors.h"
#include "numrules/numbers.h"

using namespace zel;

namespace {
// Wraps a UTF-16 result as a QString, so that QCOMPARE can compare it with a table's QString
// column and print both sides when they differ.
QString q(const std::u16string& s) {
    return QString::fromStdU16String(s);
}
// Does the reverse of q: it hands a table's QString to the functions under test, which take UTF-16
// strings.
std::u16string u(const QString& s) {
    return s.toStdU16String();
}
}  // namespace

// Each _data slot fills named columns, and the slot of the same name runs once per row, fetching
// those columns with QFETCH.
class NumrulesTest : public QObject {
    Q_OBJECT
  private slots:
    // On these cases, isEmpty holds only for the empty text, since a single blank counts as
    // content. isZeroText accepts the lone character 0 but refuses another spelling of zero, a
    // padded zero and the empty text.
    void textTests() {
        QVERIFY(isEmpty(u""));
        QVERIFY(!isEmpty(u" "));
        QVERIFY(isZeroText(u"0"));
        for (auto t : {u"0,0", u"00", u" 0", u""}) QVERIFY(!isZeroText(t));
    }

    // Each row gives a text, a separator and the double it stores as. Missing parts read as zero
    // or are dropped: "," gives 0, "3," gives 3, and "3e" or "3e+" gives 3.
    void conversion_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("sep");
        QTest::addColumn<double>("value");
        QTest::newRow("12 with blanks around") << " 12 " << QChar(',') << 12.0;
        QTest::newRow("+3") << "+3" << QChar(',') << 3.0;
        QTest::newRow("-2,5") << "-2,5" << QChar(',') << -2.5;
        QTest::newRow("3,") << "3," << QChar(',') << 3.0;
        QTest::newRow(",5") << ",5" << QChar(',') << 0.5;
        QTest::newRow("lone comma") << "," << QChar(',') << 0.0;
        QTest::newRow("minus and comma") << "-," << QChar(',') << 0.0;
        QTest::newRow("3e2") << "3e2" << QChar(',') << 300.0;
        QTest::newRow("3E2") << "3E2" << QChar(',') << 300.0;
        QTest::newRow("3e") << "3e" << QChar(',') << 3.0;
        QTest::newRow("3e+") << "3e+" << QChar(',') << 3.0;
        // 1e-400 lies below the smallest double, so storing it gives 0 rather than an error;
        // compare 1e400 in storeOverflow.
        QTest::newRow("1e-400 stores as 0") << "1e-400" << QChar(',') << 0.0;
        QTest::newRow("1.5 with full stop") << "1.5" << QChar('.') << 1.5;
        QTest::newRow("0,6") << "0,6" << QChar(',') << 0.6;
        QTest::newRow("13,3") << "13,3" << QChar(',') << 13.3;
        QTest::newRow("0,1e1") << "0,1e1" << QChar(',') << 1.0;
        QTest::newRow("25e-3") << "25e-3" << QChar(',') << 0.025;
        QTest::newRow("leading zeros") << "007" << QChar(',') << 7.0;
    }
    void conversion() {
        QFETCH(QString, text);
        QFETCH(QChar, sep);
        QFETCH(double, value);
        // convertToDouble converts and stores in one call, and sep.unicode() gives the char16_t
        // separator it takes.
        QCOMPARE(convertToDouble(u(text), sep.unicode()), value);
    }

    void conversionIsExtended() {
        // 0,1 converts to the extended value nearest 0.1 before it is stored.
        QCOMPARE(convert(u"0,1", u',').raw(), 0.1L);
        // Both values are compared with long double literals, so the assertion holds only if
        // conversion keeps the extended result before any narrowing to double.
        QCOMPARE(convert(u"265,8", u',').raw(), 265.8L);
    }

    // These texts are refused under the comma separator: empty or blank text, inner blanks, a
    // second separator, the full stop, a leading tab, a lone sign or exponent, a non-ASCII digit,
    // and letters.
    void conversionErrors_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("one blank") << " ";
        QTest::newRow("empty text") << "";
        QTest::newRow("1 2") << "1 2";
        QTest::newRow("1,2,3") << "1,2,3";
        QTest::newRow("1.5 under comma") << "1.5";
        QTest::newRow("1 000") << "1 000";
        QTest::newRow("12a") << "12a";
        QTest::newRow("1e5000: digit after 500 unread") << "1e5000";
        QTest::newRow("1e4999 beyond extended") << "1e4999";
        QTest::newRow("tab then 5") << "\t5";
        QTest::newRow("sign only") << "-";
        QTest::newRow("e only") << "e5";
        QTest::newRow("non-ASCII digit") << QString::fromUtf16(u"\u0665");
        QTest::newRow("letters") << "abc";
    }
    // Every refusal must be of the Conversion kind, and its message must quote the text unchanged,
    // padding included.
    void conversionErrors() {
        QFETCH(QString, text);
        try {
            convert(u(text), u',');
            QFAIL("no error");
        } catch (const NumError& e) {
            QCOMPARE(e.kind(), ErrorKind::Conversion);
            QCOMPARE(q(e.message()), "'" + text + "' is not a valid floating point value");
        }
    }

    // 1e400 lies within the extended range, so conversion itself passes. The error comes when
    // storing to a double, so it is Overflow, not Conversion.
    void storeOverflow() {
        try {
            convertToDouble(u"1e400", u',');
            QFAIL("no error");
        } catch (const NumError& e) {
            QCOMPARE(e.kind(), ErrorKind::Overflow);
            QCOMPARE(q(e.message()), "Floating point overflow");
        }
    }

    // A tie rounds half-even only when the double holds it exactly, as 0.125, 0.375 and 0.625 do.
    // Otherwise the side the double lies on decides, as the row names note.
    void rounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half-even 0.125 -> 0,12") << 0.125 << 2 << "0,12";
        QTest::newRow("half-even 0.375 -> 0,38") << 0.375 << 2 << "0,38";
        QTest::newRow("half-even 0.625 -> 0,62") << 0.625 << 2 << "0,62";
        QTest::newRow("2.675 held below -> 2,67") << 2.675 << 2 << "2,67";
        QTest::newRow("1.005 -> 1") << 1.005 << 2 << "1";
        QTest::newRow("0.005 -> 0,01") << 0.005 << 2 << "0,01";
        QTest::newRow("0.025 held above -> 0,03") << 0.025 << 2 << "0,03";
        // The rounded result must show as 0 with no sign, whatever sign the zero carries.
        QTest::newRow("-0.0024 -> 0 without sign") << -0.0024 << 2 << "0";
        QTest::newRow("-2.463 -> -2,46") << -2.463 << 2 << "-2,46";
        QTest::newRow("thousandths 2.6667") << 8.0 / 3 << 3 << "2,667";
        QTest::newRow("ten-thousandths 0.03333") << 0.1 / 3 << 4 << "0,0333";
    }
    void rounding() {
        QFETCH(double, value);
        QFETCH(int, places);
        QFETCH(QString, shown);
        // The check goes through display, so each row fixes both the rounded value and the
        // dropping of trailing zeros; for example 1.005 shows as "1".
        QCOMPARE(q(zel::display(roundDecimal(value, places), u',')), shown);
    }

    // Rounding fails once the value times 10^places passes about 9.2e18. For example, 9.3e16 × 100
    // = 9.3e18 fails, while 9.2e16 × 100 = 9.2e18 still fits, and the value comes back unchanged.
    void roundingOutOfRange() {
        for (double v : {1e17, -1e17, 9.3e16}) {
            try {
                roundDecimal(v, 2);
                QFAIL("no error");
            } catch (const NumError& e) {
                QCOMPARE(e.kind(), ErrorKind::InvalidOperation);
                QCOMPARE(q(e.message()), "Invalid floating point operation");
            }
        }
        QCOMPARE(roundDecimal(9.2e16, 2), 9.2e16);  // 9.2e18 still fits
    }

    // Numbers show with at most 15 significant digits, rounded half up, with no trailing zeros. In
    // these rows, scientific form starts at 1E15 and below 0,0001, and the exponent has no plus
    // sign or padding.
    void display_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2.0 << "2";
        QTest::newRow("1500") << 1500.0 << "1500";
        QTest::newRow("12.3") << 12.3 << "12,3";
        QTest::newRow("1.5") << 1.5 << "1,5";
        QTest::newRow("-1.5") << -1.5 << "-1,5";
        QTest::newRow("0.1") << 0.1 << "0,1";
        QTest::newRow("0.05") << 0.05 << "0,05";
        QTest::newRow("0.0001") << 0.0001 << "0,0001";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("minus zero") << -0.0 << "0";
        QTest::newRow("999999999999999") << 999999999999999.0 << "999999999999999";
        QTest::newRow("123456789012345.67 -> 15 digits") << 123456789012345.67 << "123456789012346";
        QTest::newRow("1e15 scientific") << 1e15 << "1E15";
        QTest::newRow("0.000015") << 0.000015 << "1,5E-5";
        QTest::newRow("0.00001") << 0.00001 << "1E-5";
        QTest::newRow("1/3 to 15 digits") << 1.0 / 3 << "0,333333333333333";
        QTest::newRow("2/3 half up on 16th") << 2.0 / 3 << "0,666666666666667";
        QTest::newRow("0.1+0.2") << 0.1 + 0.2 << "0,3";
        // The double rounds up at the 15th significant digit, and the carry makes a new leading
        // digit, so the text is "10".
        QTest::newRow("carry out of the first digit") << 9.9999999999999995 << "10";
        QTest::newRow("1e-300") << 1e-300 << "1E-300";
        QTest::newRow("-1.234e20") << -1.234e20 << "-1,234E20";
        QTest::newRow("max double") << 1.7976931348623157e308 << "1,79769313486232E308";
    }
    void display() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(q(zel::display(value, u',')), text);
    }

    void displayUsesSeparator() { QCOMPARE(q(zel::display(4.93, u'.')), QString("4.93")); }

    // kindOf runs a call and returns the kind of NumError it throws. Because Conversion also means
    // no error was thrown, a check expecting Conversion could not tell the two apart.
    void arithmeticErrors() {
        const auto kindOf = [](auto&& f) {
            try {
                f();
            } catch (const NumError& e) {
                return e.kind();
            }
            return ErrorKind::Conversion;  // stands for "no error" here
        };
        // Dividing a non-zero value by zero gives DivisionByZero, but 0/0 gives InvalidOperation.
        QCOMPARE(kindOf([] { (void)(Ext(1.0) / Ext(0.0)); }), ErrorKind::DivisionByZero);
        QCOMPARE(kindOf([] { (void)(Ext(0.0) / Ext(0.0)); }), ErrorKind::InvalidOperation);
        // 1e308 × 10 still fits in extended, so the overflow comes only when store narrows it to a
        // double. big × big, about 1e9800, passes even the extended range and fails at the
        // multiplication.
        QCOMPARE(kindOf([] { (void)store(Ext(1e308) * 10); }), ErrorKind::Overflow);
        const Ext big = Ext::fromRaw(1e4900L);
        QCOMPARE(kindOf([&] { (void)(big * big); }), ErrorKind::Overflow);
        // Tiny results are not errors.
        QCOMPARE(store(Ext(1e-300) * 1e-300), 0.0);
    }

    // errorBoxText appends a full stop unless the message is empty or already ends in a full stop
    // or a comma. A message ending in a slash still gets one.
    void errorMessages_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("conversion") << "'1,2,3' is not a valid floating point value"
                                    << "'1,2,3' is not a valid floating point value.";
        QTest::newRow("division") << "Floating point division by zero"
                                  << "Floating point division by zero.";
        QTest::newRow("ends in full stop") << "Done."
                                           << "Done.";
        QTest::newRow("ends in comma (code 44)") << "a,"
                                                 << "a,";
        QTest::newRow("ends in slash (code 47)") << "a/"
                                                 << "a/.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void errorMessages() {
        QFETCH(QString, message);
        QFETCH(QString, boxText);
        QCOMPARE(q(errorBoxText(u(message))), boxText);
    }
};

// Runs the slots without creating an application object. The included moc file holds the
// meta-object code that Q_OBJECT needs.
QTEST_APPLESS_MAIN(NumrulesTest)
#include "numrules_test.moc"
