// The digits of a shown number do not depend on the C library's locale.
//
// A toolkit sets the C library's locale from the environment at start; under
// ps_AF.UTF-8 its decimal point is "٫" (two bytes), so anything that formats
// through printf and reads digits at fixed offsets shows "1,□" for 1. The
// exact digit generation is checked against printf under the C locale on a
// large random sample, then display() is read under ps_AF.

#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "numrules/numbers.h"

using namespace zel;

namespace {

constexpr char kTwoByteDecimalLocale[] = "ps_AF.UTF-8";

// The 18 digits and exponent printf gives under the C locale.
struct Printed {
    std::string digits;
    int exp10;
};
Printed printed(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(v));  // d.ddddddddddddddddde[+-]XX
    return {std::string(1, buf[0]) + std::string(buf + 2, 17), std::atoi(buf + 20) + 1};
}

// Finite non-zero doubles: every bit pattern's share, and the figures a
// dosing plan holds (ratios of short decimals, rounded and not).
std::vector<double> sample() {
    std::mt19937_64 rng(20120814);
    std::vector<double> out = {5e-324, 2.2250738585072009e-308, 2.2250738585072014e-308,
                               1.7976931348623157e308, 0.1, 0.125, 2.675, 9.9999999999999995, 1e23,
                               5e-5, 123456789012345678.0,
                               // Exact ties after the 18th digit: 7.450580596923828125e-9 (2^-27)
                               // stays on its even 2, 1.000118255615234375e-2 goes up to an even 8.
                               0x1p-27, 0x1.47b8p-7};
    while (out.size() < 300000) {
        const double d = std::bit_cast<double>(rng());
        if (std::isfinite(d) && d != 0) out.push_back(d);
    }
    std::uniform_int_distribution<int> digits(1, 99999), places(0, 4);
    while (out.size() < 600000) {
        const double a = digits(rng) / std::pow(10.0, places(rng));
        const double b = digits(rng) / std::pow(10.0, places(rng));
        out.push_back(a / b * 100 / 3);
    }
    return out;
}

QString q(const std::u16string& s) {
    return QString::fromStdU16String(s);
}

}  // namespace

class LocaleDigitsTest : public QObject {
    Q_OBJECT
  private slots:
    void sameDigitsAsPrintfUnderC() {
        QVERIFY(std::setlocale(LC_ALL, "C"));
        const std::vector<double> values = sample();
        std::vector<Printed> expected;
        expected.reserve(values.size());
        for (double v : values) expected.push_back(printed(v));
        // Ours are taken under the two-byte decimal point, the reference under C.
        QVERIFY2(std::setlocale(LC_ALL, kTwoByteDecimalLocale),
                 "ps_AF.UTF-8 is not generated (./dev.sh installs it)");
        for (std::size_t i = 0; i < values.size(); ++i) {
            const SignificantDigits got = significantDigits(values[i]);
            if (std::string(got.digits, 18) != expected[i].digits || got.exp10 != expected[i].exp10)
                QFAIL(qPrintable(QString("%1: %2e%3, printf %4e%5")
                                     .arg(values[i], 0, 'g', 17)
                                     .arg(QString::fromLatin1(got.digits, 18))
                                     .arg(got.exp10)
                                     .arg(QString::fromStdString(expected[i].digits))
                                     .arg(expected[i].exp10)));
        }
    }

    void displayUnderTwoByteDecimalPoint_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1.0 << "1";
        QTest::newRow("12.3") << 12.3 << "12,3";
        QTest::newRow("2/3 half up on 16th") << 2.0 / 3 << "0,666666666666667";
        QTest::newRow("0.000015") << 0.000015 << "1,5E-5";
        QTest::newRow("-1.234e20") << -1.234e20 << "-1,234E20";
        QTest::newRow("carry out of the first digit") << 9.9999999999999995 << "10";
    }
    void displayUnderTwoByteDecimalPoint() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QVERIFY2(std::setlocale(LC_ALL, kTwoByteDecimalLocale),
                 "ps_AF.UTF-8 is not generated (./dev.sh installs it)");
        QCOMPARE(std::strlen(std::localeconv()->decimal_point), std::size_t{2});
        QCOMPARE(q(zel::display(value, u',')), text);
        std::setlocale(LC_ALL, "C");
    }
};

QTEST_GUILESS_MAIN(LocaleDigitsTest)
#include "locale_digits_test.moc"
