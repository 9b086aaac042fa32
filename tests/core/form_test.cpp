// The field model: writes run change handlers only on a real change, nested
// in the writer, and an error ends the whole chain at the failing write.

#include "calc/form.h"

#include <QtTest>
#include <vector>

#include "calc/errorgate.h"
#include "numrules/errors.h"

using namespace zel;

namespace {
std::vector<int> calls;
}

class FormTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { calls.clear(); }

    void writeRunsHandlerOnlyOnChange() {
        Form f;
        f.setChangeHandler(Edit75, [](Form&) { calls.push_back(75); });
        f.write(Edit75, u"4,93");
        f.write(Edit75, u"4,93");
        QCOMPARE(calls, std::vector<int>{75});
        f.write(Edit75, u"");
        QCOMPARE(calls, (std::vector<int>{75, 75}));
    }

    void handlerRunsNestedBeforeWriterGoesOn() {
        Form f;
        f.setChangeHandler(Edit75, [](Form& g) {
            calls.push_back(75);
            g.write(Edit78, u"5");
        });
        f.setChangeHandler(Edit71, [](Form& g) {
            g.write(Edit75, u"4,93");
            calls.push_back(g.text(Edit78) == u"5" ? 1 : 0);
        });
        f.write(Edit71, u"1");
        QCOMPARE(calls, (std::vector<int>{75, 1}));
    }

    void setInitialRunsNothing() {
        Form f;
        std::vector<std::u16string> seen;
        f.setObserver([&](Field, const std::u16string& t) { seen.push_back(t); });
        f.setChangeHandler(Edit1, [](Form&) { calls.push_back(1); });
        f.setInitial(Edit1, u"100");
        QVERIFY(calls.empty());
        QCOMPARE(seen.size(), std::size_t{1});
        QVERIFY(f.text(Edit1) == u"100");
    }

    void errorInNestedHandlerEndsTheOuterOne() {
        Form f;
        f.setChangeHandler(Edit75, [](Form& g) { (void)g.convert(Edit72); });
        f.setChangeHandler(Edit71, [](Form& g) {
            g.write(Edit75, u"x");
            g.write(Edit78, u"never");
        });
        f.setInitial(Edit72, u"abc");
        try {
            f.write(Edit71, u"1");
            QFAIL("no error");
        } catch (const NumError& e) {
            QVERIFY(e.message() == u"'abc' is not a valid floating point value");
        }
        QVERIFY(f.text(Edit75) == u"x");  // written before the failure: kept
        QVERIFY(f.text(Edit78).empty());  // after it: never reached
    }

    void showWritesTheDisplayWithTheSeparator() {
        Form f(u'.');
        f.show(4.93, {Edit75, Edit78});
        QVERIFY(f.text(Edit75) == u"4.93");
        QVERIFY(f.text(Edit78) == u"4.93");
    }

    void designDecimalsFollowTheSeparator() {
        QVERIFY(designDecimal(u"0,6", u'.') == u"0.6");
        QVERIFY(designDecimal(u"13,3", u',') == u"13,3");
    }

    void errorGate() {
        ErrorGate g;
        QVERIFY(g.shouldReport(u"a"));
        QVERIFY(!g.shouldReport(u"a"));  // same failure, same texts
        QVERIFY(g.shouldReport(u"b"));   // the texts changed
        g.boxOpened();
        QVERIFY(!g.shouldReport(u"c"));  // one box at a time
        QVERIFY(!g.boxOpen() || !g.shouldReport(u"b"));
        g.boxClosed();
        QVERIFY(!g.shouldReport(u"b"));  // shown while the box was open: not again
        QVERIFY(g.shouldReport(u"c"));   // dropped while open, never shown: news
        g.tickSucceeded();
        QVERIFY(g.shouldReport(u"c"));  // came back after a clean tick
    }
};

QTEST_APPLESS_MAIN(FormTest)
#include "form_test.moc"
