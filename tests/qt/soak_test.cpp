// A long, seeded random session through the real window: typing characters
// of every kind into any field, pasting random texts, clearing fields,
// clicking the mode buttons and tabs, pressing the mouse anywhere, with ticks
// in between, error boxes answered and the tanks tab's dialogs cancelled. It
// checks that the window keeps answering, never opens a second error box over
// the first, reports a repeated tick failure once until the texts change,
// that the plans agree with the formulas whenever the inputs are usable, and
// that memory stays flat after warm-up.
//
//   ZEL_SOAK_EVENTS=100000 ZEL_SOAK_SEED=7 build/tests/soak_test   (long run)

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>
#include <fstream>
#include <random>

#include "calc/formulas.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"
#include "qt/pagecontrol.h"
#include "qt/tanks.h"
#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {

long rssKiB() {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> value;
            return value;
        }
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

int envInt(const char* name, int fallback) {
    const QByteArray v = qgetenv(name);
    return v.isEmpty() ? fallback : v.toInt();
}

// Inputs of the recalculation pass.
constexpr Field kPassInputs[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit79, Edit80};

struct Expectation {
    Field cell;
    const char* quantity;
};
// Cells that two ticks in a row fill from the current header texts.
constexpr Expectation kPlanCells[] = {
    {Edit26, "pmpono3"},      {Edit31, "pmpono3"},
    {Edit104, "pmpono32"},    {Edit110, "pmpono32"},
    {Edit33, "pmppo4"},       {Edit111, "pmppo42"},
    {Edit41, "pmf"},          {Edit118, "pmf2"},
    {Edit53, "zelmicropofe"}, {Edit133, "zelmicropofe2"},
    {Edit52, "antistress"},   {Edit130, "antistress"},
    {Edit60, "ppmpono3"},     {Edit139, "ppmpono32"},
    {Edit61, "ppmppo4"},      {Edit140, "ppmppo42"},
    {Edit62, "pnkmf"},        {Edit142, "pnkmf2"},
    {Edit64, "pzelmicro"},    {Edit143, "pzelmicro2"},
    {Edit65, "pzelmicromn"},  {Edit146, "pzelmicrobm2"},
    {Edit67, "pzelmicrobb"},  {Edit149, "pzelmicromo2"},
};

}  // namespace

class SoakTest : public QObject {
    Q_OBJECT

    std::mt19937 rng;
    int boxesOpen = 0;
    int boxes = 0;
    bool inTick = false;
    int tickBoxesThisEpoch = 0;
    int planChecks = 0;
    std::u16string epochTexts;
    TForm2* w = nullptr;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    std::u16string passTexts() const {
        std::u16string all;
        for (Field f : kPassInputs) {
            all += w->form().text(f);
            all += u'\x1F';
        }
        return all;
    }

    void tick() {
        const std::u16string texts = passTexts();
        if (texts != epochTexts) {
            epochTexts = texts;
            tickBoxesThisEpoch = 0;
        }
        inTick = true;
        w->Timer1Timer();
        inTick = false;
    }

    QString randomText() {
        static const QString pieces[] = {"1e400",
                                         "-",
                                         ",",
                                         ".",
                                         " ",
                                         "0",
                                         "00",
                                         "abc",
                                         "1,5",
                                         "12",
                                         "e",
                                         "\t",
                                         "9999999999999999999999",
                                         "0,",
                                         "нет",
                                         "1e-400",
                                         "+3",
                                         "5"};
        QString t;
        const int n = pick(4);
        for (int i = 0; i < n; ++i) t += pieces[pick(std::size(pieces))];
        return t;
    }

    void randomEvent(const QList<QLineEdit*>& edits) {
        QLineEdit* e = edits[pick(edits.size())];
        switch (pick(12)) {
            case 0:
            case 1:
            case 2: {  // type a character of any kind
                static const char keys[] = "0123456789,.-+eE aZ";
                if (!e->isEnabled() || !e->isVisible()) break;
                e->setFocus();
                if (pick(8) == 0) {
                    static const Qt::Key ctrl[] = {Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z};
                    QTest::keyClick(e, ctrl[pick(4)], Qt::ControlModifier);
                } else if (pick(8) == 0) {
                    QTest::keyClick(e, pick(2) ? Qt::Key_Backspace : Qt::Key_Return);
                } else {
                    QTest::keyClick(e, keys[pick(sizeof keys - 1)]);
                }
                break;
            }
            case 3: {  // paste a random text with Shift+Insert
                if (!e->isEnabled() || !e->isVisible()) break;
                QApplication::clipboard()->setText(randomText());
                e->setFocus();
                if (pick(2)) e->selectAll();
                QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
                break;
            }
            case 4: {  // clear a field
                if (!e->isEnabled() || !e->isVisible()) break;
                e->setFocus();
                e->selectAll();
                QTest::keyClick(e, Qt::Key_Backspace);
                break;
            }
            case 5: {  // a mode button
                QRadioButton* r[] = {w->RzRadioButton1, w->RzRadioButton2, w->RzRadioButton3};
                QTest::mouseClick(r[pick(3)], Qt::LeftButton);
                break;
            }
            case 6: {  // a tab
                QTabBar* bar = w->RzPageControl1->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {},
                                  bar->tabRect(pick(bar->count())).center());
                break;
            }
            case 7: {  // a press anywhere in the window
                const QPoint p(pick(w->width()), pick(w->height()));
                QWidget* target = w->childAt(p);
                if (!target) target = w;
                const QPoint local = target->mapFrom(w, p);
                const Qt::MouseButton b[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
                const Qt::MouseButton button = b[pick(3)];
                QTest::mousePress(target, button, {}, local);
                QTest::mouseRelease(target, button, {}, local);
                break;
            }
            case 8:
            case 9: {  // type a usable number over a pass input, key by key
                QLineEdit* in = w->edit(kPassInputs[pick(std::size(kPassInputs))]);
                if (!in->isEnabled()) break;  // keys reach a field on a hidden page too
                in->setFocus();
                in->selectAll();
                QTest::keyClick(in, Qt::Key_Backspace);
                QTest::keyClicks(in, QString::number(1 + pick(200)));
                if (pick(2) && in != w->edit(Edit1)) {
                    QTest::keyClick(in, char(w->form().separator()));
                    QTest::keyClick(in, char('0' + pick(10)));
                }
                break;
            }
            default:
                tick();
                break;
        }
    }

    // With usable pass inputs, two ticks fill every plan cell from the texts.
    void checkPlansAgainstFormulas() {
        State s;
        try {
            for (Field f : kPassInputs)
                if (w->form().empty(f) || isZeroText(w->form().text(f))) return;
            const char16_t sep = w->form().separator();
            s.litr = convertToDouble(w->form().text(Edit1), sep);
            s.ndno3 = convertToDouble(w->form().text(Edit2), sep);
            s.ndpo4 = convertToDouble(w->form().text(Edit3), sep);
            s.zelmicro = convertToDouble(w->form().text(Edit4), sep);
            s.nkmf = convertToDouble(w->form().text(Edit5), sep);
            s.obZELM = convertToDouble(w->form().text(Edit79), sep);
            s.propFN = convertToDouble(w->form().text(Edit80), sep);
            if (s.litr == 0 || s.propFN == 0) return;
            for (const PlanQuantity& q : planQuantities()) q.compute(s);
            computeDopvnes(s);
        } catch (const NumError&) {
            return;  // not usable: the window reports it, checked elsewhere
        }
        ++planChecks;
        const int before = boxes;
        tick();
        tick();
        QCOMPARE(boxes, before);  // usable inputs: the pass runs clean
        for (const Expectation& x : kPlanCells) {
            double expected = 0;
            for (const PlanQuantity& q : planQuantities())
                if (q.name == x.quantity) expected = s.*q.var;
            checkCell(x.cell, expected);
        }
        checkCell(Edit81, s.dopvnes);
    }

    // The model holds the display of the value, and the field shows it.
    void checkCell(Field cell, double expected) {
        const QString text = QString::fromStdU16String(display(expected, w->form().separator()));
        QCOMPARE(QString::fromStdU16String(w->form().text(cell)), text);
        QVERIFY2(w->edit(cell), "cell missing from the window");
        QCOMPARE(w->edit(cell)->text(), text);
    }

  private slots:
    void soak() {
        const int events = envInt("ZEL_SOAK_EVENTS", 3000);
        rng.seed(envInt("ZEL_SOAK_SEED", 20261213));
        TForm2 window;
        w = &window;
        window.Timer1->stop();  // ticks come from the sequence itself
        window.setErrorBox([this](QWidget*, const QString& caption, const QString& text) {
            QVERIFY2(boxesOpen == 0, "a second error box over the first");
            QVERIFY(!caption.isEmpty());
            QVERIFY(text.endsWith('.'));
            ++boxes;
            if (inTick) {
                ++tickBoxesThisEpoch;
                QVERIFY2(tickBoxesThisEpoch == 1, "a repeated tick failure reported again");
            }
            ++boxesOpen;
            // Ticks keep arriving while the box is open; none may open another.
            const bool wasInTick = inTick;
            w->Timer1Timer();
            inTick = wasInTick;
            --boxesOpen;
        });
        // A press may land on a button of the tanks tab (the window has no
        // store here): every dialog it would open is cancelled.
        window.tanks().setNameDialog(
            [](QWidget*, const QString&, const QString&) { return std::optional<QString>(); });
        window.tanks().setConfirmBox([](QWidget*, const QString&) { return false; });
        window.tanks().setFileDialog([](QWidget*, bool, const QString&) { return QString(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QLineEdit*> edits = window.findChildren<QLineEdit*>();

        long warm = 0;
        long peak = 0;
        const int warmup = std::min(events / 5, 2000);
        for (int i = 0; i < events; ++i) {
            randomEvent(edits);
            if (QTest::currentTestFailed()) return;
            if (i % 25 == 0) {
                checkPlansAgainstFormulas();
                if (QTest::currentTestFailed()) return;
            }
            if (i % 500 == 0) QApplication::processEvents();
            if (i == warmup) warm = rssKiB();
            if (i > warmup) peak = std::max(peak, rssKiB());
        }
        // The window still answers: restore usable inputs and read the plan.
        for (auto [f, t] : {std::pair{Edit2, u"8"},
                            {Edit3, u"1"},
                            {Edit4, u"1"},
                            {Edit5, u"1"},
                            {Edit79, u"5"},
                            {Edit80, u"10"},
                            {Edit1, u"100"}})
            window.guarded(Origin::User, [&, f = f, t = t] { window.form().edited(f, t); });
        checkPlansAgainstFormulas();
        qInfo(
            "events %d, plan checks %d, error boxes %d, RSS after warm-up %ld KiB, peak after %ld "
            "KiB",
            events, planChecks, boxes, warm, peak);
        QVERIFY(planChecks > events / 100);  // the sequence keeps reaching usable inputs
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine: RSS says nothing here.
        Q_UNUSED(warm);
#else
        QVERIFY2(peak - warm < 4096, "memory grows after warm-up");
#endif
    }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
