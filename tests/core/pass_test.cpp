// The recalculation pass and the header handlers, driven without a window.

#include "calc/pass.h"

#include <QtTest>

#include "calc/handlers.h"
#include "numrules/errors.h"

using namespace zel;

namespace {

// Each test builds its own Form, comma as the decimal separator, with the handlers installed and
// the design inputs set through setInitial. Tests that need a change handler to fire at once use
// write instead, as the Edit2 write in errorKeepsEarlierWritesAndStopsLaterSteps does.
struct Fixture {
    Form f{u','};
    Fixture() {
        installHandlers(f);
        // The design example, typed with commas to match the form's separator: volume 100, NO3 8,
        // PO4 0,6, then the two Fe targets and the Edit79/Edit80 inputs.
        const std::pair<Field, const char16_t*> design[] = {
            {Edit1, u"100"}, {Edit2, u"8"},  {Edit3, u"0,6"}, {Edit4, u"0,1"},
            {Edit5, u"0,1"}, {Edit79, u"5"}, {Edit80, u"10"}};
        for (auto [field, text] : design) f.setInitial(field, text);
    }
    QString t(Field x) const { return QString::fromStdU16String(f.text(x)); }
};

}  // namespace

class PassTest : public QObject {
    Q_OBJECT
  private slots:
    // A single tick already fills Edit33, Edit41 and Edit81, but the listed cells stay "0" because
    // they read targets that steps 8 and 9 convert later in the same pass.
    void firstTickUsesUnconvertedTargets() {
        Fixture x;
        Timer1Timer(x.f);
        // ndpo4 and nkmf are converted only by steps 8 and 9, after their use.
        for (Field c : {Edit111, Edit117, Edit118, Edit122, Edit61, Edit140, Edit62, Edit142})
            QCOMPARE(x.t(c), QString("0"));
        QCOMPARE(x.t(Edit33), QString("0,99"));
        QCOMPARE(x.t(Edit41), QString("0,5"));
        QCOMPARE(x.t(Edit81), QString("1,55"));
        // The second tick reads the targets the first tick converted, so the cells that were "0"
        // now hold values, e.g. Edit111 0,49.
        Timer1Timer(x.f);
        QCOMPARE(x.t(Edit111), QString("0,49"));
        QCOMPARE(x.t(Edit118), QString("0,25"));
        QCOMPARE(x.t(Edit61), QString("0,2"));
        QCOMPARE(x.t(Edit140), QString("0,1"));
        QCOMPARE(x.t(Edit62), QString("0,05"));
        QCOMPARE(x.t(Edit142), QString("0,025"));
        QCOMPARE(x.t(Edit146), QString("0,0023"));
        QCOMPARE(x.t(Edit147), QString("0,0073"));
    }

    // Both "0" and "00" count as a zero volume. The third row also empties NO3, so the pass has no
    // rises to recompute.
    void zeroVolumeIsNoError_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("no3");
        QTest::newRow("\"0\" stops at step 3") << "0"
                                               << "8";
        QTest::newRow("\"00\" stops at step 3") << "00"
                                                << "8";
        QTest::newRow("\"0\" with NO3 empty skips the rises") << "0"
                                                              << "";
    }
    void zeroVolumeIsNoError() {
        QFETCH(QString, volume);
        QFETCH(QString, no3);
        Fixture x;
        // Two full ticks come first, so every rise and dose already has text from a complete pass
        // before the volume goes to zero.
        Timer1Timer(x.f);
        Timer1Timer(x.f);
        x.f.write(Edit2, no3.toStdU16String());
        x.f.write(Edit1, volume.toStdU16String());
        Timer1Timer(x.f);  // must not throw
        QCOMPARE(x.t(Edit53), QString("0"));
        QCOMPARE(x.t(Edit64), QString("0,0333"));  // rises keep their last text
        QCOMPARE(x.t(Edit61), QString("0,2"));
        QCOMPARE(x.t(Edit62), QString("0,05"));
    }

    // A zero proportion, a half-typed "0," and a lone comma are all treated as zero.
    void zeroProportion_data() {
        QTest::addColumn<QString>("proportion");
        QTest::newRow("text 0") << "0";
        QTest::newRow("0, while typing 0,5") << "0,";
        QTest::newRow("lone comma") << ",";
    }
    void zeroProportion() {
        QFETCH(QString, proportion);
        Fixture x;
        Timer1Timer(x.f);
        // The marker appears as soon as the text is written, before any tick.
        x.f.write(Edit80, proportion.toStdU16String());
        QCOMPARE(x.t(Edit81), QString::fromUtf16(u"нет данных"));
        // Edit3 and Edit33 change so that step 8 would overwrite Edit33 if it ran. Edit33 still
        // reading "typed" afterwards shows that the pass stopped.
        x.f.write(Edit3, u"1");
        x.f.write(Edit33, u"typed");
        Timer1Timer(x.f);  // stops at step 7: no error, marker kept, step 8 not run
        QCOMPARE(x.t(Edit81), QString::fromUtf16(u"нет данных"));
        QCOMPARE(x.t(Edit33), QString("typed"));
        x.f.write(Edit80, u"0,5");
        QCOMPARE(x.t(Edit81), QString("125,94"));
    }

    // Edit3 "x" and Edit79 "1e400" go in through setInitial, so no handler sees them until the
    // tick. The tick throws an overflow, and f.step shows the pass left at step 7.
    void errorKeepsEarlierWritesAndStopsLaterSteps() {
        Fixture x;
        x.f.write(Edit2, u"9");  // Edit2Change writes the NO3 doses at once
        x.f.setInitial(Edit3, u"x");
        x.f.setInitial(Edit79, u"1e400");
        try {
            Timer1Timer(x.f);
            QFAIL("no error");
        } catch (const NumError& e) {
            QCOMPARE(e.kind(), ErrorKind::Overflow);
        }
        QCOMPARE(x.f.step, 7);
        QCOMPARE(x.t(Edit26), QString("1,13"));    // step 2 wrote
        QCOMPARE(x.t(Edit64), QString("0,0333"));  // step 6 wrote
        QVERIFY(x.t(Edit33).isEmpty());            // step 8 never ran
    }

    // Emptying the volume through write makes its handler mark the dependent cells "нет" with no
    // tick. Other computed cells are left empty.
    void edit1ChangeMarksItsCells() {
        Fixture x;
        x.f.write(Edit1, u"");
        for (Field c : {Edit53, Edit26, Edit52, Edit130, Edit61, Edit68, Edit110, Edit140, Edit149})
            QCOMPARE(x.t(c), QString::fromUtf16(u"нет"));
        for (Field c : {Edit33, Edit41, Edit133, Edit111}) QVERIFY(x.t(c).isEmpty());
    }
};

// Only a Form is driven, so no QApplication is created.
QTEST_APPLESS_MAIN(PassTest)
#include "pass_test.moc"
