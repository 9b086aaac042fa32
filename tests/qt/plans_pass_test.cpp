// The plans as the user meets them: the recalculation pass on Timer1's tick,
// the header-edit handlers typed into, the phosphate-dose calculator and the
// error boxes, all driven through the real window. Expected texts are the
// worked examples of the dosing tables, written with a comma and shown with
// the locale's separator.

#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {

const QString kNo = QString::fromUtf16(u"нет");
const QString kNoData = QString::fromUtf16(u"нет данных");
const QString kProbe = QStringLiteral("x");  // typed by hand into a cell

struct Window {
    TForm2 w;
    QStringList boxes;
    const QChar separator{w.form().separator()};

    Window() {
        w.Timer1->stop();  // ticks are run by hand, one at a time
        w.setErrorBox([this](QWidget*, const QString&, const QString& text) { boxes << text; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    QLineEdit* edit(int f) const { return w.controls().edit(f); }
    QString text(int f) const { return edit(f)->text(); }
    void tick() { w.Timer1Timer(); }
    // Replaces the whole text the way a user does: select all, then type it
    // character by character (Backspace when it is to be emptied).
    void type(int f, const QString& text) {
        QLineEdit* e = edit(f);
        e->selectAll();
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, text);
    }
    void paste(int f, const QString& text) {
        QApplication::clipboard()->setText(text);
        edit(f)->selectAll();
        edit(f)->paste();
    }
    // The default example in every cell, both weekly targets enabled (the
    // separate Macro mode; the mode changes no computation).
    void exampleFilled() {
        QTest::mouseClick(w.RzRadioButton3, Qt::LeftButton, {}, w.RzRadioButton3->rect().center());
        tick();
        tick();
    }
    // The texts of every edit field, by number.
    QMap<int, QString> texts() const {
        QMap<int, QString> all;
        for (int f = 1; f < kFieldCount; ++f)
            if (QLineEdit* e = edit(f)) all[f] = e->text();
        return all;
    }
};

// "0,49" with the locale's separator.
QString local(QString text, const Window& x) {
    return text.replace(',', x.separator);
}

// "26=10,03" -> {26, "10,03"}.
QMap<int, QString> cellTexts(const QStringList& pairs) {
    QMap<int, QString> m;
    for (const QString& p : pairs) {
        const qsizetype eq = p.indexOf('=');
        m[p.left(eq).toInt()] = p.mid(eq + 1);
    }
    return m;
}

// Types a probe text into each listed cell, runs one tick and checks which
// cells it wrote ("cell=text") and which it left alone.
void checkNextTick(Window& x, const QStringList& rewritten, const QList<int>& untouched) {
    const QMap<int, QString> rewrites = cellTexts(rewritten);
    for (int f : rewrites.keys() + untouched) x.type(f, kProbe);
    x.tick();
    for (const auto& [f, text] : rewrites.asKeyValueRange())
        QVERIFY2(x.text(f) == local(text, x),
                 qPrintable(QStringLiteral("Edit%1: '%2'").arg(f).arg(x.text(f))));
    for (int f : untouched)
        QVERIFY2(x.text(f) == kProbe, qPrintable(QStringLiteral("Edit%1 was written").arg(f)));
}

QStringList same(const QString& text, std::initializer_list<int> cells) {
    QStringList l;
    for (int c : cells) l << QStringLiteral("%1=%2").arg(c).arg(text);
    return l;
}

// The 34 cells that an emptied volume or Micro target marks at once.
const std::initializer_list<int> kVolumeMarks = {
    53, 55,  57,  26,  28,  31,  52,  130, 60,  61,  62,  64,  65,  66,  67,  68,  69,
    70, 104, 105, 106, 107, 108, 110, 139, 140, 142, 143, 144, 145, 146, 147, 148, 149};

}  // namespace

class PlansPassTest : public QObject {
    Q_OBJECT
  private slots:
    // The default header inputs (100, 8, 0,6, 0,1, 0,1). The first pass still
    // has ndpo4 and nkmf at 0 when it computes the Variant 2 PO4 and Fe+Mn
    // doses and the PO4 and Fe+Mn rises.
    void defaultExample_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("firstTick");
        QTest::addColumn<QString>("secondTick");
        auto rows = [](const char* what, std::initializer_list<int> cells, const char* first,
                       const char* second) {
            for (int c : cells)
                QTest::addRow("%s Edit%d", what, c) << c << QString(first) << QString(second);
        };
        rows("V1 Macro NO3", {26, 28, 31}, "1", "1");
        rows("V1 Macro PO4", {33, 35, 38}, "0,99", "0,99");
        rows("V1 Fe+Mn", {41, 45}, "0,5", "0,5");
        rows("Antistress", {52, 130}, "10", "10");
        rows("V1 Micro", {53, 55, 57}, "1,67", "1,67");
        rows("V2 Macro NO3", {104, 105, 106, 107, 108, 110}, "0,5", "0,5");
        rows("V2 Macro PO4", {111, 112, 113, 114, 115, 117}, "0", "0,49");
        rows("V2 Fe+Mn", {118, 119, 121, 122}, "0", "0,25");
        rows("V2 Micro", {133, 136}, "2,5", "2,5");
        rows("V1 NO3 rise", {60}, "2,667", "2,667");
        rows("V1 PO4 rise", {61}, "0", "0,2");
        rows("V1 Fe+Mn rise", {62}, "0", "0,05");
        rows("V1 Micro rise", {64}, "0,0333", "0,0333");
        rows("V1 Mn rise", {65}, "0,0133", "0,0133");
        rows("V1 Zn rise", {66}, "0,0018", "0,0018");
        rows("V1 B below kH4 rise", {68}, "0,0015", "0,0015");
        rows("V1 B above kH4 rise", {67}, "0,0048", "0,0048");
        rows("V1 Cu rise", {69}, "0,0005", "0,0005");
        rows("V1 Mo rise", {70}, "0,0003", "0,0003");
        rows("V2 NO3 rise", {139}, "1,333", "1,333");
        rows("V2 PO4 rise", {140}, "0", "0,1");
        rows("V2 Fe+Mn rise", {142}, "0", "0,025");
        rows("V2 Micro rise", {143}, "0,05", "0,05");
        rows("V2 Mn rise", {144}, "0,02", "0,02");
        rows("V2 Zn rise", {145}, "0,0028", "0,0028");
        rows("V2 B below kH4 rise, just above a half", {146}, "0,0023", "0,0023");
        rows("V2 B above kH4 rise, just above a half", {147}, "0,0073", "0,0073");
        rows("V2 Cu rise", {148}, "0,0008", "0,0008");
        rows("V2 Mo rise", {149}, "0,0005", "0,0005");
        rows("phosphate dose", {81}, "1,55", "1,55");
        rows("never written: empty day", {25, 39, 59, 120, 131, 135}, "", "");
        rows("never written: control day", {30, 37, 109, 116}, "Контроль", "Контроль");
        rows("never written: control day", {51, 44, 58, 129, 137, 138}, "", "");
    }
    void defaultExample() {
        QFETCH(int, cell);
        QFETCH(QString, firstTick);
        QFETCH(QString, secondTick);
        // One window serves every row: its texts after each of two ticks.
        struct Run {
            QMap<int, QString> first, second;
            QStringList boxes;
            QChar separator;
        };
        static const Run run = [] {
            Window x;
            Run r;
            r.separator = x.separator;
            x.tick();
            r.first = x.texts();
            x.tick();
            r.second = x.texts();
            r.boxes = x.boxes;
            return r;
        }();
        const auto local = [](QString t) { return t.replace(',', run.separator); };
        QCOMPARE(run.first.value(cell), local(firstTick));
        QCOMPARE(run.second.value(cell), local(secondTick));
        QCOMPARE(run.boxes, QStringList{});
    }

    // Nothing touched: the real timer fills the plans within about a second.
    void timerFillsPlans() {
        TForm2 w;
        QVERIFY(w.controls().edit(60)->text().isEmpty());
        w.show();
        const QString sep(QChar(w.form().separator()));
        QTRY_COMPARE_WITH_TIMEOUT(w.controls().edit(60)->text(), "2" + sep + "667", 3000);
    }

    // An edit of a header input (after the example has filled the plans):
    // what its handler writes at once, every other field unchanged; then what
    // the next tick rewrites and what it leaves alone. Probe cells get a text
    // typed by hand before the tick, so a rewrite shows even when the value
    // is the same.
    void headerEdit_data() {
        QTest::addColumn<QStringList>("setup");  // "field=text" typed first
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("deleteLeadingDigit");  // instead of typing
        QTest::addColumn<QStringList>("atOnce");       // "cell=text"; all else unchanged
        QTest::addColumn<QStringList>("rewritten");    // by the next tick
        QTest::addColumn<QList<int>>("untouched");     // by the next tick

        QTest::newRow("Edit2 8 -> 80: NO3 doses at once, rises at the tick")
            << QStringList{} << 2 << "80" << false
            << same("10,03", {26, 28, 31}) + same("5,02", {104, 105, 106, 107, 108, 110})
            << QStringList{"60=26,667", "139=13,333"} << QList<int>{};
        QTest::newRow("Edit3 0,6 -> 1: PO4 doses at once, rises at the tick")
            << QStringList{} << 3 << "1" << false
            << same("1,64", {33, 35, 38}) + same("0,82", {111, 112, 113, 114, 115, 117})
            << QStringList{"61=0,3333", "140=0,167"} << QList<int>{};
        QTest::newRow("Edit4 0,1 -> 1: Micro doses at once, rises at the tick")
            << QStringList{} << 4 << "1" << false
            << same("16,67", {53, 55, 57}) + same("25", {133, 136})
            << QStringList{"65=0,1333", "144=0,2"} << QList<int>{};
        QTest::newRow("Edit5 0,1 -> 1: Fe+Mn doses of both variants at once")
            << QStringList{} << 5 << "1" << false
            << same("5", {41, 45}) + same("2,5", {118, 119, 121, 122})
            << QStringList{"62=0,5", "142=0,25"} << QList<int>{};
        QTest::newRow("Edit1 100 -> 200: steps a to d, not the V2 PO4 and Fe+Mn doses")
            << QStringList{} << 1 << "200" << false
            << same("3,33", {53, 55, 57}) + same("20", {52, 130}) + same("2,01", {26, 28, 31}) +
                   same("1", {104, 105, 106, 107, 108, 110}) + same("5", {133, 136}) +
                   same("1,97", {33, 35, 38}) + same("1", {41, 45})
            << QStringList{"60=2,667", "111=0,99", "118=0,5"} << QList<int>{};

        QTest::newRow("clearing Edit2: markers stay, V2 doses no longer refreshed")
            << QStringList{} << 2 << "" << false
            << same(kNo, {26, 28, 31, 52, 60, 130, 139, 104, 105, 106, 107, 108, 110})
            << QStringList{"53=1,67", "61=0,2",  "62=0,05", "64=0,0333",
                           "81=1,55", "33=0,99", "41=0,5"}
            << QList<int>{26, 52, 60, 139, 104, 111, 118, 133};
        QTest::newRow("clearing Edit3: V1 marked again, V2 refilled, Edit140 kept")
            << QStringList{} << 3 << "" << false
            << same(kNo, {33, 35, 38, 61, 111, 112, 113, 114, 115, 117})
            << QStringList{"33=нет", "38=нет", "111=0,49", "117=0,49", "41=0,5"}
            << QList<int>{61, 140};
        QTest::newRow("clearing Edit4: V2 Micro refilled from the last target, rises kept")
            << QStringList{} << 4 << "" << false << same(kNo, {53, 55, 57, 133, 136})
            << QStringList{"133=2,5", "136=2,5", "26=1", "60=2,667", "33=0,99"}
            << QList<int>{53, 57, 64, 65, 70, 143, 146, 149};
        QTest::newRow("clearing Edit5: V1 marked at every tick, V2 and rises kept")
            << QStringList{} << 5 << "" << false << same(kNo, {41, 45})
            << QStringList{"41=нет", "45=нет", "118=0,25", "122=0,25", "33=0,99"}
            << QList<int>{62, 142};
        QTest::newRow("clearing Edit1: 34 markers, then V1 PO4 and Fe+Mn marked at each tick")
            << QStringList{} << 1 << "" << false << same(kNo, kVolumeMarks)
            << QStringList{"33=нет", "35=нет", "38=нет", "41=нет", "45=нет", "81=1,55"}
            << QList<int>{26, 53, 60, 64, 111, 118, 133, 136, 140};

        const QStringList zeroDoses = same("0", {53,  55,  57,  52,  130, 26, 28, 31, 104, 105, 106,
                                                 107, 108, 110, 133, 136, 33, 35, 38, 41,  45});
        QTest::newRow("Edit1 0: zero doses, the pass stops at step 3")
            << QStringList{} << 1 << "0" << false << zeroDoses
            << QStringList{"53=0",  "26=0",  "52=0",  "104=0", "111=0",
                           "117=0", "118=0", "122=0", "133=0"}
            << QList<int>{60, 139, 61, 140, 62, 142, 64, 149, 81, 33, 41};
        QTest::newRow("Edit1 00 (the 1 of 100 deleted): no error, stops at step 3")
            << QStringList{} << 1 << "" << true << zeroDoses
            << QStringList{"53=0", "26=0", "111=0", "118=0", "133=0"}
            << QList<int>{60, 139, 61, 140, 62, 142, 64, 149, 81, 33, 41};
        QTest::newRow("Edit1 0 with Edit2 empty: rises skipped, steps 7 to 9 run")
            << QStringList{"2="} << 1 << "0" << false << same("0", {53, 55, 57, 52, 130})
            << QStringList{"53=0", "81=1,55", "33=0", "38=0", "41=0", "45=0"}
            << QList<int>{61, 140, 62, 142, 64, 149};
        QTest::newRow("Edit1 00 with Edit2 empty: no error, rises skipped")
            << QStringList{"2="} << 1 << "" << true << same("0", {53, 55, 57, 52, 130})
            << QStringList{"53=0", "81=1,55", "33=0", "41=0"}
            << QList<int>{61, 140, 62, 142, 64, 149};
        QTest::newRow("Edit79 0: the pass ends at step 7, Edit81 keeps the marker")
            << QStringList{} << 79 << "0" << false << QStringList{"81=нет данных"}
            << QStringList{"53=1,67", "60=2,667", "64=0,0333"} << QList<int>{81, 33, 41};
        QTest::newRow("Edit79 0, then clearing Edit3: only its handler marks V1 PO4")
            << QStringList{"79=0"} << 3 << "" << false
            << same(kNo, {33, 35, 38, 61, 111, 112, 113, 114, 115, 117})
            << QStringList{"111=0,49", "60=2,667"} << QList<int>{33, 38, 41, 61, 81};
    }
    void headerEdit() {
        QFETCH(QStringList, setup);
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(bool, deleteLeadingDigit);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, rewritten);
        QFETCH(QList<int>, untouched);
        Window x;
        x.exampleFilled();
        const QMap<int, QString> setupTexts = cellTexts(setup);
        for (const auto& [f, text] : setupTexts.asKeyValueRange()) x.type(f, local(text, x));

        const QMap<int, QString> before = x.texts();
        if (deleteLeadingDigit) {
            QTest::keyClick(x.edit(field), Qt::Key_Home);
            QTest::keyClick(x.edit(field), Qt::Key_Delete);
        } else {
            x.type(field, local(typed, x));
        }
        QMap<int, QString> expected = before;
        expected[field] = deleteLeadingDigit ? before[field].mid(1) : local(typed, x);
        const QMap<int, QString> writes = cellTexts(atOnce);
        for (const auto& [f, text] : writes.asKeyValueRange()) expected[f] = local(text, x);
        const QMap<int, QString> after = x.texts();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(after[it.key()] == it.value(),
                     qPrintable(QStringLiteral("Edit%1 shows '%2', expected '%3'")
                                    .arg(it.key())
                                    .arg(after[it.key()], it.value())));

        checkNextTick(x, rewritten, untouched);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(x.boxes, QStringList{});
    }

    // Rows hidden by the mode keep being computed and show their last values
    // when they come back.
    void hiddenRowsKeepValues() {
        Window x;
        QTest::mouseClick(x.w.RzRadioButton2, Qt::LeftButton, {},
                          x.w.RzRadioButton2->rect().center());
        x.tick();
        x.type(1, "50");
        x.tick();
        QVERIFY(x.edit(26)->isHidden());
        QTest::mouseClick(x.w.RzRadioButton1, Qt::LeftButton, {},
                          x.w.RzRadioButton1->rect().center());
        QVERIFY(!x.edit(26)->isHidden());
        QCOMPARE(x.text(26), local("0,5", x));
        QCOMPARE(x.text(104), local("0,25", x));
        QCOMPARE(x.text(60), local("2,667", x));
        QCOMPARE(x.text(139), local("1,333", x));
    }

    // 5 ml of ZEL Macro at the proportion 1:x.
    void phosphateDose_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("proportion");
        QTest::addColumn<QString>("atOnce");
        QTest::addColumn<QString>("afterTick");
        auto row = [](const char* name, const char* v, const char* p, const QString& now,
                      const QString& later) {
            QTest::newRow(name) << QString(v) << QString(p) << now << later;
        };
        row("5 at 1:10 -> 1,55", "5", "10", "1,55", "1,55");
        row("5 at 1:13 -> 0,04", "5", "13", "0,04", "0,04");
        row("5 at 1:13,1 -> 0 without a minus", "5", "13,1", "0", "0");
        row("5 at 1:20 -> -1,73", "5", "20", "-1,73", "-1,73");
        row("5 at 1:1 -> 60,47", "5", "1", "60,47", "60,47");
        row("5 at 1:0,5 -> 125,94, through 0 and 0, without an error", "5", "0,5", "125,94",
            "125,94");
        row("proportion 0 -> marker, kept by the pass", "5", "0", kNoData, kNoData);
        row("proportion 0, (typing 0,5) -> marker, no error", "5", "0,", kNoData, kNoData);
        row("proportion of a lone separator -> marker, no error", "5", ",", kNoData, kNoData);
        row("volume 0 -> marker, kept by the pass", "0", "10", kNoData, kNoData);
        row("volume empty -> marker, the pass writes nothing", "", "10", kNoData, kNoData);
        row("proportion empty -> marker, the pass writes nothing", "5", "", kNoData, kNoData);
        row("volume 0,0 is zero in value, not text 0 -> 0", "0,0", "10", "0", "0");
    }
    void phosphateDose() {
        QFETCH(QString, volume);
        QFETCH(QString, proportion);
        QFETCH(QString, atOnce);
        QFETCH(QString, afterTick);
        Window x;
        x.tick();
        if (x.text(79) != local(volume, x)) x.type(79, local(volume, x));
        if (x.text(80) != local(proportion, x)) x.type(80, local(proportion, x));
        QCOMPARE(x.text(81), local(atOnce, x));
        x.tick();
        QCOMPARE(x.text(81), local(afterTick, x));
        QCOMPARE(x.boxes, QStringList{});
    }

    void phosphateDoseFollowsItsInputs() {
        Window x;
        x.tick();
        QCOMPARE(x.text(81), local("1,55", x));
        x.type(81, "7");  // a hand-typed result lasts until the next pass
        x.tick();
        QCOMPARE(x.text(81), local("1,55", x));
        x.type(79, "");
        QCOMPARE(x.text(81), kNoData);
        x.type(79, "5");
        QCOMPARE(x.text(81), local("1,55", x));
    }

    // A text that does not convert, pasted into an input: its handler reports
    // it at once; then each tick fails at the step that converts it. The steps
    // before it write their cells, the steps after it write nothing, and the
    // failure the handler already reported is not reported again.
    void stepFailure_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QStringList>("rewritten");
        QTest::addColumn<QList<int>>("untouched");
        QTest::newRow("bad Edit1 fails step 1")
            << 1 << QStringList{} << QList<int>{53, 26, 60, 61, 64, 81, 33, 41};
        QTest::newRow("bad Edit4 fails step 1, blocking steps 2 to 9")
            << 4 << QStringList{} << QList<int>{53, 26, 60, 61, 64, 81, 33, 41};
        QTest::newRow("bad Edit2 fails step 2 after step 1 wrote")
            << 2 << QStringList{"53=1,67"} << QList<int>{26, 104, 52, 60, 61, 64, 81, 33, 41};
        QTest::newRow("bad Edit3 fails only step 8")
            << 3 << QStringList{"53=1,67", "26=1",      "60=2,667", "61=0,2",
                                "62=0,05", "64=0,0333", "81=1,55"}
            << QList<int>{33, 38, 41};
        QTest::newRow("bad Edit5 fails only step 9")
            << 5 << QStringList{"53=1,67", "60=2,667", "62=0,05", "81=1,55", "33=0,99"}
            << QList<int>{41, 45};
        QTest::newRow("bad Edit79 fails step 7, blocking steps 8 and 9")
            << 79 << QStringList{"53=1,67", "60=2,667", "64=0,0333"} << QList<int>{81, 33, 41};
        QTest::newRow("bad Edit80 fails step 7, blocking steps 8 and 9")
            << 80 << QStringList{"53=1,67", "60=2,667", "64=0,0333"} << QList<int>{81, 33, 41};
    }
    void stepFailure() {
        QFETCH(int, field);
        QFETCH(QStringList, rewritten);
        QFETCH(QList<int>, untouched);
        Window x;
        x.exampleFilled();
        const QString message = QStringLiteral("'1a' is not a valid floating point value.");
        x.paste(field, "1a");
        QCOMPARE(x.text(field), QString("1a"));
        QCOMPARE(x.boxes, QStringList{message});  // from the field's own handler

        checkNextTick(x, rewritten, untouched);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(x.boxes, QStringList{message});  // the same failure: no second box
        x.tick();
        x.tick();
        QCOMPARE(x.boxes.size(), 1);
    }
};

QTEST_MAIN(PlansPassTest)
#include "plans_pass_test.moc"
