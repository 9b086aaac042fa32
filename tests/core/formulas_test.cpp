// The dose formulas against the worked examples of the dosing tables.

#include "calc/formulas.h"

#include <QtTest>

#include "numrules/errors.h"
#include "numrules/numbers.h"

using namespace zel;

namespace {

// Five input texts as a user types them, with a comma as the decimal separator; they go to the
// State fields of the same names.
struct Inputs {
    const char16_t* litr;
    const char16_t* ndno3;
    const char16_t* ndpo4;
    const char16_t* zelmicro;
    const char16_t* nkmf;
};

// Converts each text with the ',' separator, then runs each plan quantity's compute in the order
// planQuantities() lists them, so each step sees whatever the steps before it stored in s.
State computeAll(const Inputs& in) {
    State s;
    s.litr = convertToDouble(in.litr, u',');
    s.ndno3 = convertToDouble(in.ndno3, u',');
    s.ndpo4 = convertToDouble(in.ndpo4, u',');
    s.zelmicro = convertToDouble(in.zelmicro, u',');
    s.nkmf = convertToDouble(in.nkmf, u',');
    for (const PlanQuantity& q : planQuantities()) q.compute(s);
    return s;
}

// Finds the quantity by name, reads its field through the pointer-to-member q.var and formats it
// with display, so the test checks the shown text with its rounding, not the raw double. An
// unknown name gives "<unknown name>", which makes the comparison fail with the name visible
// instead of crashing.
QString shown(const State& s, const char* name) {
    for (const PlanQuantity& q : planQuantities())
        if (q.name == name) return QString::fromStdU16String(display(s.*q.var, u','));
    return QStringLiteral("<unknown %1>").arg(name);
}

}  // namespace

class FormulasTest : public QObject {
    Q_OBJECT
  private slots:
    // One row per plan quantity, tagged with its name, holding the text shown for the default
    // inputs 100 l, NO3 8, PO4 0,6, micro 0,1 and nkmf 0,1.
    void defaultExample_data() {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("text");
        const std::pair<const char*, const char*> rows[] = {
            {"pmpono3", "1"},
            {"pmpono32", "0,5"},
            {"ppmpono3", "2,667"},
            {"ppmpono32", "1,333"},
            {"pmppo4", "0,99"},
            {"pmppo42", "0,49"},
            {"ppmppo4", "0,2"},
            {"ppmppo42", "0,1"},
            {"pmf", "0,5"},
            {"pmf2", "0,25"},
            {"pnkmf", "0,05"},
            {"pnkmf2", "0,025"},
            {"antistress", "10"},
            {"zelmicropofe", "1,67"},
            {"zelmicropofe2", "2,5"},
            {"pzelmicro", "0,0333"},
            {"pzelmicro2", "0,05"},
            {"pzelmicromn", "0,0133"},
            {"pzelmicromn2", "0,02"},
            {"pzelmicrozn", "0,0018"},
            {"pzelmicrozn2", "0,0028"},
            {"pzelmicrobm", "0,0015"},
            // Just above a half-way point: only extended intermediates give ...23 and ...73.
            {"pzelmicrobm2", "0,0023"},
            {"pzelmicrobb", "0,0048"},
            {"pzelmicrobb2", "0,0073"},
            {"pzelmicrocu", "0,0005"},
            {"pzelmicrocu2", "0,0008"},
            {"pzelmicromo", "0,0003"},
            {"pzelmicromo2", "0,0005"},
        };
        // The same name serves as the row tag and as the quantity column.
        for (auto [name, text] : rows) QTest::newRow(name) << name << text;
    }
    void defaultExample() {
        QFETCH(QString, quantity);
        QFETCH(QString, text);
        const State s = computeAll({u"100", u"8", u"0,6", u"0,1", u"0,1"});
        // The names are ASCII, so toLatin1 keeps them as they are; the temporary QByteArray lives
        // until the end of the full expression, which covers the shown call.
        QCOMPARE(shown(s, quantity.toLatin1().constData()), text);
    }

    // Each row changes one input from the defaults and checks one quantity, so the effect of that
    // input can be read against defaultExample.
    void otherExamples_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("no3");
        QTest::addColumn<QString>("po4");
        QTest::addColumn<QString>("micro");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("text");
        // PO4 1 instead of 0,6 scales the rise by 1/0,6: 0,2 becomes 0,3333 and 0,1 becomes 0,167,
        // with Variant 1 shown to four decimals and Variant 2 to three.
        QTest::newRow("PO4 1: Variant 1 rise to ten-thousandths") << "100"
                                                                  << "8"
                                                                  << "1"
                                                                  << "0,1"
                                                                  << "ppmppo4"
                                                                  << "0,3333";
        QTest::newRow("PO4 1: Variant 2 rise to thousandths") << "100"
                                                              << "8"
                                                              << "1"
                                                              << "0,1"
                                                              << "ppmppo42"
                                                              << "0,167";
        // Micro 1 instead of 0,1 multiplies by ten: 1,67 becomes 16,67 and 2,5 becomes 25.
        QTest::newRow("Micro 1: Variant 1 dose") << "100"
                                                 << "8"
                                                 << "0,6"
                                                 << "1"
                                                 << "zelmicropofe"
                                                 << "16,67";
        QTest::newRow("Micro 1: Variant 2 dose") << "100"
                                                 << "8"
                                                 << "0,6"
                                                 << "1"
                                                 << "zelmicropofe2"
                                                 << "25";
        // The Mn share scales the same way: 0,0133 becomes 0,1333 and 0,02 becomes 0,2.
        QTest::newRow("Micro 1: Variant 1 Mn") << "100"
                                               << "8"
                                               << "0,6"
                                               << "1"
                                               << "pzelmicromn"
                                               << "0,1333";
        QTest::newRow("Micro 1: Variant 2 Mn") << "100"
                                               << "8"
                                               << "0,6"
                                               << "1"
                                               << "pzelmicromn2"
                                               << "0,2";
        // Doses follow the volume: at 37 l the NO3 dose of 1 becomes 0,37, and 0,5 becomes 0,185,
        // shown as 0,19.
        QTest::newRow("37 l: Variant 1 NO3 dose") << "37"
                                                  << "8"
                                                  << "0,6"
                                                  << "0,1"
                                                  << "pmpono3"
                                                  << "0,37";
        QTest::newRow("37 l: Variant 2 NO3 dose") << "37"
                                                  << "8"
                                                  << "0,6"
                                                  << "0,1"
                                                  << "pmpono32"
                                                  << "0,19";
        // The rise does not depend on the volume: 2,667 and 1,333 are the same as at 100 l.
        QTest::newRow("37 l: Variant 1 NO3 rise") << "37"
                                                  << "8"
                                                  << "0,6"
                                                  << "0,1"
                                                  << "ppmpono3"
                                                  << "2,667";
        QTest::newRow("37 l: Variant 2 NO3 rise") << "37"
                                                  << "8"
                                                  << "0,6"
                                                  << "0,1"
                                                  << "ppmpono32"
                                                  << "1,333";
        // At 37 l the antistress of 10 becomes 3,7 exactly.
        QTest::newRow("37 l: Antistress never rounded") << "37"
                                                        << "8"
                                                        << "0,6"
                                                        << "0,1"
                                                        << "antistress"
                                                        << "3,7";
        // A target of 0 gives 0 for both the dose and the rise, with no error.
        QTest::newRow("target 0: dose") << "100"
                                        << "0"
                                        << "0,6"
                                        << "0,1"
                                        << "pmpono3"
                                        << "0";
        QTest::newRow("target 0: rise") << "100"
                                        << "0"
                                        << "0,6"
                                        << "0,1"
                                        << "ppmpono32"
                                        << "0";
    }
    void otherExamples() {
        QFETCH(QString, volume);
        QFETCH(QString, no3);
        QFETCH(QString, po4);
        QFETCH(QString, micro);
        QFETCH(QString, quantity);
        QFETCH(QString, text);
        // Inputs holds raw pointers, so these strings must stay alive until computeAll returns; as
        // locals of this slot they do. The nkmf input stays fixed at 0,1.
        const auto v = volume.toStdU16String(), n = no3.toStdU16String(), p = po4.toStdU16String(),
                   m = micro.toStdU16String();
        const State s = computeAll({v.c_str(), n.c_str(), p.c_str(), m.c_str(), u"0,1"});
        QCOMPARE(shown(s, quantity.toLatin1().constData()), text);
    }

    // Only ndno3 is set, and the volume is left at the State default. The dose steps return 0,
    // while the rise step throws InvalidOperation.
    void zeroVolume() {
        State s;
        s.ndno3 = 8;
        computePmpono3(s);  // doses are defined for a zero volume
        computeAntistress(s);
        QCOMPARE(s.pmpono3, 0.0);
        QCOMPARE(s.antistress, 0.0);
        // Seeding 5 shows that the throwing step assigns nothing; a partial write would change it.
        s.ppmpono3 = 5;
        try {
            computePpmpono3(s);
            QFAIL("no error");
        } catch (const NumError& e) {
            QCOMPARE(e.kind(), ErrorKind::InvalidOperation);
        }
        QCOMPARE(s.ppmpono3, 5.0);  // the failing step assigns nothing
    }

    // The which column selects one of four calculators, and a, b and c go to different State
    // fields in each case; c is used only by calculators 0 and 1. Nitrate scales with the volume:
    // 5 at 100 l becomes 1,85 at 37 l. The phosphate dose falls as the proportion grows: 0,04 at
    // 13, 0 at 13,1 and -1,73 at 20, so negative results are not cut off.
    void calculators_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<QString>("text");
        QTest::newRow("phosphate correction default 4,93") << 0 << 1.0 << 0.0 << 100.0 << "4,93";
        QTest::newRow("phosphate over target -2,46") << 0 << 1.0 << 1.5 << 100.0 << "-2,46";
        QTest::newRow("nitrate correction default 5") << 1 << 13.3 << 0.0 << 100.0 << "5";
        QTest::newRow("nitrate 37 l 1,85") << 1 << 13.3 << 0.0 << 37.0 << "1,85";
        QTest::newRow("phosphate dose 5 ml 1:10") << 2 << 5.0 << 10.0 << 0.0 << "1,55";
        QTest::newRow("phosphate dose 1:13") << 2 << 5.0 << 13.0 << 0.0 << "0,04";
        QTest::newRow("phosphate dose 1:13,1 -> 0") << 2 << 5.0 << 13.1 << 0.0 << "0";
        QTest::newRow("phosphate dose 1:20") << 2 << 5.0 << 20.0 << 0.0 << "-1,73";
        QTest::newRow("phosphate dose 1:1") << 2 << 5.0 << 1.0 << 0.0 << "60,47";
        QTest::newRow("phosphate dose 1:0,5") << 2 << 5.0 << 0.5 << 0.0 << "125,94";
        QTest::newRow("remineral default 1,23") << 3 << 4.5 << 6.0 << 0.0 << "1,23";
        QTest::newRow("remineral 10 at 4") << 3 << 10.0 << 4.0 << 0.0 << "1,83";
        QTest::newRow("remineral hardness 0") << 3 << 10.0 << 0.0 << 0.0 << "0";
    }
    // Each case sets only its own calculator's inputs on a default State and reads back its one
    // result. A which outside 0 to 3 leaves the result at 0.
    void calculators() {
        QFETCH(int, which);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(QString, text);
        State s;
        double result = 0;
        switch (which) {
            case 0:
                s.po4conc = a, s.testpo4 = b, s.litrpo4 = c;
                computePo4rez(s);
                result = s.po4rez;
                break;
            case 1:
                s.no3conc = a, s.testno3 = b, s.litrno3 = c;
                computeNo3rez(s);
                result = s.no3rez;
                break;
            case 2:
                s.obZELM = a, s.propFN = b;
                computeDopvnes(s);
                result = s.dopvnes;
                break;
            case 3:
                s.ob = a, s.kh = b;
                computeKhrez(s);
                result = s.khrez;
                break;
        }
        // The comparison uses the comma-formatted display text, so it checks rounding and sign as
        // the user sees them.
        QCOMPARE(QString::fromStdU16String(display(result, u',')), text);
    }
};

// Runs the test slots without creating a Qt application object.
QTEST_APPLESS_MAIN(FormulasTest)
#include "formulas_test.moc"
