// The corrective doses, the remineralization reagent and the refresh of a
// mouse press over the page control, run on the field model without a window.
// Expected texts are the worked examples, with "," as separator.

#include "calc/calculators.h"

#include <QtTest>
#include <map>

#include "calc/handlers.h"
#include "numrules/errors.h"

using namespace zel;

namespace {

using Texts = std::map<int, QString>;

// The calculators' inputs as the window's design has them.
const Texts kDesign = {{Edit71, "1"},   {Edit72, "13,3"}, {Edit73, "0"},   {Edit74, "0"},
                       {Edit76, "100"}, {Edit77, "100"},  {Edit82, "4,5"}, {Edit83, "6"}};

// A form with the design texts, `changes` laid over them; nothing has run.
void prepare(Form& form, const Texts& changes) {
    installHandlers(form);
    Texts texts = kDesign;
    for (const auto& [field, text] : changes) texts[field] = text;
    for (const auto& [field, text] : texts)
        form.setInitial(static_cast<Field>(field), text.toStdU16String());
}

QString text(const Form& form, Field f) {
    return QString::fromStdU16String(form.text(f));
}

const QString kNoDataText = QString::fromUtf16(u"нет данных");

using Handler = void (*)(Form&);

}  // namespace

Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(Handler)

class CalculatorsTest : public QObject {
    Q_OBJECT
  private slots:
    // One change handler runs on the given texts; the phosphate column
    // chains the nitrate one only through a changed Edit75.
    void correctiveDoses_data() {
        QTest::addColumn<Texts>("changes");
        QTest::addColumn<Handler>("handler");
        QTest::addColumn<QString>("po4");
        QTest::addColumn<QString>("no3");
        const Handler po4 = Edit71Change;
        QTest::newRow("defaults 1 - 0 in 100 l -> 4,93, chained nitrate 5")
            << Texts{} << po4 << "4,93"
            << "5";
        QTest::newRow("Edit73Change, test 1,5 above target 1 -> -2,46")
            << Texts{{Edit73, "1,5"}} << Handler(Edit73Change) << "-2,46"
            << "5";
        QTest::newRow("Edit76Change, volume 0 -> 0")
            << Texts{{Edit76, "0"}} << Handler(Edit76Change) << "0"
            << "5";
        QTest::newRow("Edit76 empty -> marker, nitrate recomputed all the same")
            << Texts{{Edit76, ""}} << Handler(Edit76Change) << kNoDataText << "5";
        QTest::newRow("Edit71 empty -> marker")
            << Texts{{Edit71, ""}} << Handler(Edit71Change) << kNoDataText << "5";
        QTest::newRow("Edit72Change, 13,3 - 0 in 37 l -> 1,85, phosphate untouched")
            << Texts{{Edit77, "37"}} << Handler(Edit72Change) << ""
            << "1,85";
        QTest::newRow("Edit74Change, nitrate test above target -> negative")
            << Texts{{Edit74, "40"}} << Handler(Edit74Change) << ""
            << "-10,05";
        QTest::newRow("Edit72 empty -> marker")
            << Texts{{Edit72, ""}} << Handler(Edit72Change) << "" << kNoDataText;
        QTest::newRow("Edit74 empty -> marker")
            << Texts{{Edit74, ""}} << Handler(Edit74Change) << "" << kNoDataText;
        QTest::newRow("Edit77 empty -> marker")
            << Texts{{Edit77, ""}} << Handler(Edit77Change) << "" << kNoDataText;
        QTest::newRow("phosphate marker chains nitrate marker")
            << Texts{{Edit73, ""}, {Edit77, ""}} << Handler(Edit73Change) << kNoDataText
            << kNoDataText;
        QTest::newRow("lone separator reads as 0: (1 - 0) * 100")
            << Texts{{Edit73, ","}} << po4 << "4,93"
            << "5";
    }
    void correctiveDoses() {
        QFETCH(Texts, changes);
        QFETCH(Handler, handler);
        QFETCH(QString, po4);
        QFETCH(QString, no3);
        Form form(u',');
        prepare(form, changes);
        handler(form);
        QCOMPARE(text(form, Edit75), po4);
        QCOMPARE(text(form, Edit78), no3);
    }

    // Edit75 chains the nitrate column on every change of its text, typed or
    // written, and only then.
    void nitrateFollowsThePhosphateText() {
        Form form(u',');
        prepare(form, {});
        Edit71Change(form);
        QCOMPARE(text(form, Edit78), "5");

        form.edited(Edit78, u"7");  // typed over: no handler
        QCOMPARE(text(form, Edit78), "7");
        form.edited(Edit73, u"00");  // same amount, same text in Edit75
        QCOMPARE(text(form, Edit75), "4,93");
        QCOMPARE(text(form, Edit78), "7");

        form.edited(Edit73, u"0,5");  // a new text in Edit75
        QCOMPARE(text(form, Edit75), "2,46");
        QCOMPARE(text(form, Edit78), "5");

        form.edited(Edit78, u"7");
        form.edited(Edit75, u"typed");  // typing into the phosphate result
        QCOMPARE(text(form, Edit78), "5");
    }

    // The marker leaves the state variables as they were.
    void markerKeepsState() {
        Form form(u',');
        prepare(form, {});
        Edit71Change(form);
        form.edited(Edit76, u"");
        QCOMPARE(text(form, Edit75), kNoDataText);
        QCOMPARE(form.s.litrpo4, 100.0);
        QCOMPARE(form.s.po4rez, 4.93);
    }

    // A pasted text that does not convert ends the handler at its field:
    // the inputs converted before it keep their new values, the result field
    // its text.
    void conversionFailureStopsTheColumn() {
        Form form(u',');
        prepare(form, {});
        Edit71Change(form);
        form.setInitial(Edit71, u"2");
        form.setInitial(Edit73, u"abc");
        try {
            Edit76Change(form);
            QFAIL("no error");
        } catch (const NumError& e) {
            QCOMPARE(QString::fromStdU16String(e.message()),
                     QString("'abc' is not a valid floating point value"));
        }
        QCOMPARE(form.s.po4conc, 2.0);
        QCOMPARE(form.s.testpo4, 0.0);
        QCOMPARE(text(form, Edit75), "4,93");
    }

    void remineralization_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("hardness");
        QTest::addColumn<QString>("amount");
        QTest::newRow("defaults 16 * 6 / 3,5 * 4,5 / 100 -> 1,23") << "4,5"
                                                                   << "6"
                                                                   << "1,23";
        QTest::newRow("10 at hardness 4 -> 1,83") << "10"
                                                  << "4"
                                                  << "1,83";
        QTest::newRow("hardness 0 -> 0") << "4,5"
                                         << "0"
                                         << "0";
        QTest::newRow("volume empty -> marker") << ""
                                                << "6" << kNoDataText;
        QTest::newRow("hardness empty -> marker") << "4,5"
                                                  << "" << kNoDataText;
    }
    void remineralization() {
        QFETCH(QString, volume);
        QFETCH(QString, hardness);
        QFETCH(QString, amount);
        for (Handler handler : {Handler(Edit82Change), Handler(Edit83Change)}) {
            Form form(u',');
            prepare(form, {{Edit82, volume}, {Edit83, hardness}});
            handler(form);
            QCOMPARE(text(form, Edit84), amount);
        }
    }

    // The refresh: reagent, then the phosphate column (chaining nitrate),
    // then the nitrate column; an empty reagent input ends it at the marker.
    void pageActivation_data() {
        QTest::addColumn<Texts>("changes");
        QTest::addColumn<QString>("reagent");
        QTest::addColumn<QString>("po4");
        QTest::addColumn<QString>("no3");
        QTest::newRow("defaults -> 1,23 / 4,93 / 5") << Texts{} << "1,23"
                                                     << "4,93"
                                                     << "5";
        QTest::newRow("typed-over results are replaced")
            << Texts{{Edit84, "a"}, {Edit75, "b"}, {Edit78, "c"}} << "1,23"
            << "4,93"
            << "5";
        QTest::newRow("Edit82 empty: marker, typed-over doses stay")
            << Texts{{Edit82, ""}, {Edit75, "b"}, {Edit78, "c"}} << kNoDataText << "b"
            << "c";
        QTest::newRow("Edit83 empty: marker, doses stay")
            << Texts{{Edit83, ""}} << kNoDataText << ""
            << "";
        QTest::newRow("Edit73 empty: phosphate marker, nitrate recomputed")
            << Texts{{Edit73, ""}, {Edit78, "c"}} << "1,23" << kNoDataText << "5";
        QTest::newRow("unchanged phosphate text: nitrate still recomputed by step 4")
            << Texts{{Edit75, "4,93"}, {Edit78, "c"}} << "1,23"
            << "4,93"
            << "5";
        QTest::newRow("10 at 4 and 13,3 in 37 l")
            << Texts{{Edit82, "10"}, {Edit83, "4"}, {Edit77, "37"}} << "1,83"
            << "4,93"
            << "1,85";
    }
    void pageActivation() {
        QFETCH(Texts, changes);
        QFETCH(QString, reagent);
        QFETCH(QString, po4);
        QFETCH(QString, no3);
        Form form(u',');
        prepare(form, changes);
        RzPageControl1MouseActivate(form);
        QCOMPARE(text(form, Edit84), reagent);
        QCOMPARE(text(form, Edit75), po4);
        QCOMPARE(text(form, Edit78), no3);
    }

    // A text that does not convert stops the refresh at the step that reads
    // it; the earlier steps keep what they wrote.
    void pageActivationStopsAtTheFailingStep_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("reagent");
        QTest::addColumn<QString>("po4");
        QTest::addColumn<QString>("no3");
        QTest::newRow("Edit83 fails in step 2") << int(Edit83) << "x"
                                                << "y"
                                                << "z";
        QTest::newRow("Edit76 fails in step 3") << int(Edit76) << "1,23"
                                                << "y"
                                                << "z";
        QTest::newRow("Edit72 fails in the chained nitrate of step 3") << int(Edit72) << "1,23"
                                                                       << "4,93"
                                                                       << "z";
        QTest::newRow("Edit77 fails the same way") << int(Edit77) << "1,23"
                                                   << "4,93"
                                                   << "z";
    }
    void pageActivationStopsAtTheFailingStep() {
        QFETCH(int, field);
        QFETCH(QString, reagent);
        QFETCH(QString, po4);
        QFETCH(QString, no3);
        Form form(u',');
        prepare(form, {{field, "12a"}, {Edit84, "x"}, {Edit75, "y"}, {Edit78, "z"}});
        QVERIFY_THROWS_EXCEPTION(NumError, RzPageControl1MouseActivate(form));
        QCOMPARE(text(form, Edit84), reagent);
        QCOMPARE(text(form, Edit75), po4);
        QCOMPARE(text(form, Edit78), no3);
    }

    // Under a full-stop locale the amounts show with a full stop.
    void separatorFollowsTheForm() {
        Form form(u'.');
        prepare(form, {{Edit72, "13.3"}, {Edit82, "4.5"}});
        RzPageControl1MouseActivate(form);
        QCOMPARE(text(form, Edit84), "1.23");
        QCOMPARE(text(form, Edit75), "4.93");
        QCOMPARE(text(form, Edit78), "5");
    }
};

QTEST_MAIN(CalculatorsTest)
#include "calculators_test.moc"
