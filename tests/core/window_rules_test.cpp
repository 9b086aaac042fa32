// The window's rules that both windows apply, as plain functions: what a
// dosing mode enables, shows and captions; what a typed character does to a
// field, the leading-zero emptying included; which page shows the
// single-dose heading; the rows' fields, colours and links.

#include <QtTest>

#include "calc/keyfilter.h"
#include "calc/modes.h"
#include "layout/controls.h"
#include "layout/links.h"
#include "layout/looks.h"

using namespace zel;

namespace {

// Checks the window rules that sit outside any widget, through plain calls. modeView gives each
// dosing mode its lists of enabled and shown switches, and writeModeCaptions writes the matching
// captions into a fresh Form that uses ',' as its separator. pressKey decides what a typed
// character does to a field, and any change it makes to the text goes through a guard callback
// that the test counts. The static page and window rows are looked up by name and checked for
// their field, colour pair and link address. The two helpers search a list in order and stop the
// whole run with qFatal if nothing matches.
bool switchOf(std::span<const FieldSwitch> switches, Field f) {
    for (const FieldSwitch& s : switches)
        if (s.field == f) return s.on;
    // qFatal aborts the run, so a field missing from the mode's switches shows up as a crash in
    // the test data rather than as a failed comparison.
    qFatal("no switch for Edit%d", int(f));
}

const layout::ControlRow& rowNamed(const char* name) {
    // The first row with this name wins, so a later row with a duplicate name is never reached.
    for (const layout::ControlRow& row : layout::windowRows())
        if (std::string_view(row.name) == name) return row;
    qFatal("no row %s", name);
}

}  // namespace

// Each *_data slot adds columns and rows, and Qt then runs the slot of the same name once per row,
// reading the values back with QFETCH.
class WindowRulesTest : public QObject {
    Q_OBJECT
  private slots:
    void modes_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("edit2");
        QTest::addColumn<bool>("edit3");
        QTest::addColumn<bool>("no3Row");
        QTest::addColumn<bool>("po4Row");
        QTest::addColumn<QString>("no3Caption");
        QTest::newRow("nitrate: NO3 target, NO3 row")
            << 0 << true << false << true << false << "ZEL Macro, по NO3, ml";
        QTest::newRow("phosphate: PO4 target, PO4 row")
            << 1 << false << true << false << true << "ZEL Macro, по NO3, ml";
        QTest::newRow("separate Macro: both targets, both rows, N+K caption")
            << 2 << true << true << true << true << "Zel Macro N+\u041A ml";
    }
    void modes() {
        QFETCH(int, mode);
        QFETCH(bool, edit2);
        QFETCH(bool, edit3);
        QFETCH(bool, no3Row);
        QFETCH(bool, po4Row);
        QFETCH(QString, no3Caption);
        // switchOf looks up one field at a time in the spans of the returned view.
        const ModeView v = modeView(static_cast<DosingMode>(mode));
        QCOMPARE(switchOf(v.enabled, Edit2), edit2);
        QCOMPARE(switchOf(v.enabled, Edit3), edit3);
        // Whole rows in both grids: caption, a day, the single-dose cell.
        for (Field f : {Edit7, Edit26, Edit60, Edit86, Edit105, Edit139})
            QCOMPARE(switchOf(v.shown, f), no3Row);
        for (Field f : {Edit8, Edit33, Edit61, Edit87, Edit112, Edit140})
            QCOMPARE(switchOf(v.shown, f), po4Row);
        // Edit7 and Edit86 are the caption cells of the two grids, and both must end up with the
        // same text.
        Form form(u',');
        writeModeCaptions(form, v);
        QCOMPARE(QString::fromStdU16String(form.text(Edit7)), no3Caption);
        QCOMPARE(QString::fromStdU16String(form.text(Edit86)), no3Caption);
    }

    void pressKey_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<QChar>("inserted");
        QTest::addColumn<QString>("after");  // the field's text before the key goes in
        // guardedRuns is the number of times pressKey called the guard.
        QTest::addColumn<int>("guardedRuns");
        // With the leading-zero rule, the field is emptied through exactly one guarded run and the
        // '0' is handed back for insertion. Inserting it gives "0", not "00".
        QTest::newRow("Edit2 0 into '0' empties the field first")
            << int(Edit2) << "0" << QChar('0') << QChar('0') << "" << 1;
        QTest::newRow("Edit1 0 into '0' empties the field first")
            << int(Edit1) << "0" << QChar('0') << QChar('0') << "" << 1;
        QTest::newRow("Edit73 0 into '0' keeps it (no leading-zero rule)")
            << int(Edit73) << "0" << QChar('0') << QChar('0') << "0" << 0;
        // A full stop is turned into the form's ',' separator. A returned key of 0 means the
        // keystroke is dropped.
        QTest::newRow("Edit2 full stop becomes the separator")
            << int(Edit2) << "8" << QChar('.') << QChar(',') << "8" << 0;
        QTest::newRow("Edit2 second separator discarded")
            << int(Edit2) << "8,1" << QChar(',') << QChar(0) << "8,1" << 0;
    }
    void pressKey() {
        QFETCH(int, field);
        QFETCH(QString, before);
        QFETCH(QChar, typed);
        QFETCH(QChar, inserted);
        QFETCH(QString, after);
        QFETCH(int, guardedRuns);
        const Field f = static_cast<Field>(field);
        Form form(u',');
        form.setInitial(f, before.toStdU16String());
        int runs = 0;
        // The guard runs the work only when the origin is User and reports whether it did.
        // Counting its calls shows that the emptying passes through it and that the other cases
        // never call it.
        const KeyOutcome out = zel::pressKey(form, f, typed.unicode(),
                                             [&](Origin origin, const std::function<void()>& work) {
                                                 ++runs;
                                                 if (origin != Origin::User) return false;
                                                 work();
                                                 return true;
                                             });
        QCOMPARE(QChar(out.key), inserted);
        QCOMPARE(QString::fromStdU16String(form.text(f)), after);
        QCOMPARE(runs, guardedRuns);
    }

    void pages_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("heading");
        QTest::newRow("Вариант 1 shows the heading") << 0 << "TabSheet5"
                                                     << "Вариант 1" << true;
        QTest::newRow("Вариант 2 shows the heading") << 1 << "TabSheet6"
                                                     << "Вариант 2" << true;
        QTest::newRow("Другие расчёты hides it") << 2 << "TabSheet7"
                                                 << "Другие расчёты" << false;
        QTest::newRow("Инфо hides it") << 3 << "TabSheet8"
                                       << "Инфо" << false;
    }
    void pages() {
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, heading);
        // The page rows are read by index, so each page number must match the row's position in
        // pageRows.
        const layout::ControlRow& row = layout::pageRows()[std::size_t(page)];
        QCOMPARE(QString::fromLatin1(row.name), name);
        QCOMPARE(QString::fromUtf16(row.text), caption);
        QCOMPARE(row.heading, heading);
        // All four pages share the parent RzPageControl1. Only the two variant pages carry the
        // single-dose heading.
        QCOMPARE(QString::fromLatin1(row.parent), QStringLiteral("RzPageControl1"));
    }

    // Each edit row carries its own field; other rows none.
    void rowFields_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("field");
        QTest::newRow("header input Edit1") << "Edit1" << int(Edit1);
        QTest::newRow("grid cell Edit26") << "Edit26" << int(Edit26);
        QTest::newRow("result Edit84") << "Edit84" << int(Edit84);
        // Rows that are not edits must report field 0, which these rows use as the value for no
        // field.
        QTest::newRow("label Label4") << "Label4" << 0;
        QTest::newRow("group box GroupBox3") << "GroupBox3" << 0;
        QTest::newRow("page control") << "RzPageControl1" << 0;
    }
    void rowFields() {
        QFETCH(QString, name);
        QFETCH(int, field);
        // The pointer from qPrintable stays valid only until the end of this expression. rowNamed
        // finishes comparing within that time and returns a reference into windowRows.
        QCOMPARE(int(rowNamed(qPrintable(name)).field), field);
    }

    // Colours in pairs: a design background with black, the desktop's edit
    // colour with the desktop's text, red text on either where the row says.
    void colourPairs_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("desktopBackground");
        QTest::addColumn<QString>("background");  // "r,g,b"; empty for the desktop's
        QTest::addColumn<bool>("desktopText");
        QTest::addColumn<QString>("text");
        QTest::newRow("Edit1 input: cream, black")
            << "Edit1" << false << "255,251,240" << false << "0,0,0";
        QTest::newRow("Edit84 result: money green, black")
            << "Edit84" << false << "192,220,192" << false << "0,0,0";
        QTest::newRow("Edit7 grid caption: the desktop's pair")
            << "Edit7" << true << "" << true << "";
    }
    void colourPairs() {
        QFETCH(QString, name);
        QFETCH(bool, desktopBackground);
        QFETCH(QString, background);
        QFETCH(bool, desktopText);
        QFETCH(QString, text);
        const layout::ColourPair c = layout::coloursOf(rowNamed(qPrintable(name)));
        // A desktop colour is turned into an empty string, so rows that expect the desktop's
        // colour compare equal whatever the rgb fields hold.
        const auto colour = [](const layout::Colour& x) {
            return x.desktop ? QString()
                             : QString("%1,%2,%3").arg(x.rgb.r).arg(x.rgb.g).arg(x.rgb.b);
        };
        QCOMPARE(c.background.desktop, desktopBackground);
        QCOMPARE(colour(c.background), background);
        QCOMPARE(c.text.desktop, desktopText);
        QCOMPARE(colour(c.text), text);
    }
    // For every row marked red, the text must be the explicit kRed. The background must keep the
    // desktop-or-design choice of the row's look style, and only that flag is compared, not the
    // rgb values.
    void redRowKeepsItsBackground() {
        for (const layout::ControlRow& row : layout::windowRows()) {
            if (!row.red) continue;
            const layout::ColourPair c = layout::coloursOf(row);
            QCOMPARE(c.text.desktop, false);
            QVERIFY(c.text.rgb == layout::kRed);
            QCOMPARE(c.background.desktop, layout::lookStyle(row.look).colours.background.desktop);
        }
    }

    void links_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("address");
        // The expected addresses come from the kLinks constants. A label with no link must yield
        // an empty string, which compares equal to QString().
        QTest::newRow("Label8 the discussion") << "Label8" << layout::kLinks.discussionThread;
        QTest::newRow("Label44 the discussion too") << "Label44" << layout::kLinks.discussionThread;
        QTest::newRow("Label39 the author") << "Label39" << layout::kLinks.authorProfile;
        QTest::newRow("Label4 is no link") << "Label4" << QString();
    }
    void links() {
        QFETCH(QString, label);
        QFETCH(QString, address);
        QCOMPARE(QString::fromLatin1(layout::linkAddress(label.toStdString())), address);
    }
};

// Unlike the QTEST_APPLESS_MAIN used for the uptake tests, QTEST_MAIN creates a Qt application
// object before any slot runs.
QTEST_MAIN(WindowRulesTest)
#include "window_rules_test.moc"
