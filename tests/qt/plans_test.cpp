// The two weekly plan grids, the phosphate-dose box and the dosing modes, on
// the real window: places, sizes, colours, texts, states, focus order, and
// what the three mode buttons switch.

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "calc/plansheet.h"
#include "layout/page.h"
#include "qt/pagecontrol.h"
#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {

// Expected cell fills. Window is not a fixed colour: it stands for the palette's Base colour, so
// cells marked W follow the desktop colours.
enum class Paint { MoneyGreen, Yellow, Cream, Window, White };

// Each Paint maps to an RGB triple, except Window. Window breaks out of the switch and reads the
// application palette's Base colour when called, so a test that changes the palette first gets the
// new colour back.
QColor colourOf(Paint p) {
    switch (p) {
        case Paint::MoneyGreen:
            return QColor(192, 220, 192);
        case Paint::Yellow:
            return QColor(255, 255, 0);
        case Paint::Cream:
            return QColor(255, 251, 240);
        case Paint::White:
            return QColor(255, 255, 255);
        case Paint::Window:
            break;
    }
    return QApplication::palette().color(QPalette::Base);
}

// The background as drawn: a pixel just inside the top frame, clear of the
// text, which is centred vertically.
QColor drawnBackground(QLineEdit* e) {
    // grab() renders the widget into a pixmap. The sample point is x = width / 2, y = 2; for a 74
    // x 21 day cell that is pixel (37, 2).
    const QImage img = e->grab().toImage();
    return img.pixelColor(img.width() / 2, 2);
}

// A pixel counts as red when red > 200 and green and blue are each below 80. Pure red (255, 0, 0)
// passes, while Yellow (255, 255, 0) and money green (192, 220, 192) fail on green. The scan
// returns at the first hit and returns false only after checking all width × height pixels.
bool drawsRedText(QLineEdit* e) {
    const QImage img = e->grab().toImage();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
        }
    return false;
}

// Builds object names such as Edit14 from a field number. They serve as failure messages and as
// the names compared in the focus chain.
QString fieldName(int f) {
    return QStringLiteral("Edit%1").arg(f);
}

// The Macro rows as their fields, both grids.
const QList<int> kNo3Rows = {7,  25,  26,  27,  28,  29,  30,  31,  60,
                             86, 104, 105, 106, 107, 108, 109, 110, 139};
// Laid out as kNo3Rows one row lower: caption 8, days 32 to 38 and single dose 61, then 87, 111 to
// 117 and 140 in the second grid. The modes hide one of the two lists or show both.
const QList<int> kPo4Rows = {8,  32,  33,  34,  35,  36,  37,  38,  61,
                             87, 111, 112, 113, 114, 115, 116, 117, 140};

// The captions the nitrate and phosphate modes write. They must match the form's texts exactly,
// punctuation included.
const QString kNitrateNo3 = QString::fromUtf16(u"ZEL Macro, по NO3, ml");
const QString kNitratePo4 = QString::fromUtf16(u"ZEL Macro, по PO4 ml");
// In the separate-mode captions the letter is U+041A. A Latin K would make the texts differ and
// fail the comparison.
const QString kSeparateNo3 = QString::fromUtf16(u"Zel Macro N+\u041A ml");  // Cyrillic Ka
const QString kSeparatePo4 = QString::fromUtf16(u"Zel Macro P+\u041A ml");

// Test fixture built around the real form. It shows the form and waits until it is exposed, so
// that grab(), geometry and visibility reflect a painted window.
struct Window {
    TForm2 w;
    Window() {
        // Stopping the timer before show() keeps the texts as they are before the first
        // recalculation; startState inspects exactly that state.
        w.Timer1->stop();  // nothing here needs a recalculation
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
    }
    // Looks a field up by number through controls(). The result may be null, which cells checks
    // before using it.
    QLineEdit* edit(int f) { return w.controls().edit(f); }
    // 1 and 2 select the first two radio buttons; 3, or any other value, selects the third.
    QRadioButton* button(int n) {
        return n == 1 ? w.RzRadioButton1 : n == 2 ? w.RzRadioButton2 : w.RzRadioButton3;
    }
    // The click goes through the event system at the button's centre, as a user's would, so the
    // button's own selection handling decides what runs.
    void click(int n) {
        QRadioButton* b = button(n);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
};

}  // namespace

// Qt Test runs each private slot as a test and feeds a slot named X_data's rows to X. Every test
// builds its own Window, so no state carries over between rows.
class PlansTest : public QObject {
    Q_OBJECT
  private slots:
    // One row per checked cell. Paint goes in as an int and is cast back in cells.
    void cells_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("paint");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        // enabled defaults to true, so only the two corner rows pass false.
        auto row = [](const char* name, int field, const char* parent, QRect rect, Paint paint,
                      bool centred, const char16_t* text, bool enabled = true) {
            QTest::newRow(name) << field << QString(parent) << rect << int(paint) << centred
                                << QString::fromUtf16(text) << enabled;
        };
        // kLeft and kCentre give the centred column readable values. G, Y and W shorten the
        // paints; W is the palette colour, not White.
        constexpr bool kLeft = false, kCentre = true;
        const Paint G = Paint::MoneyGreen, Y = Paint::Yellow, W = Paint::Window;

        // The corners hold the variant titles, are disabled and are painted money green.
        row("corner Edit6", 6, "GroupBox1", {11, 24, 142, 21}, G, kLeft, u"Вариант 1", false);
        row("corner Edit85", 85, "GroupBox6", {11, 24, 142, 21}, G, kLeft, u"Вариант 2", false);
        row("caption Edit7 Macro NO3", 7, "GroupBox1", {11, 44, 142, 21}, W, kLeft,
            u"ZEL Macro, по NO3, ml");
        row("caption Edit8 Macro PO4", 8, "GroupBox1", {11, 64, 142, 21}, W, kLeft,
            u"ZEL Macro, по PO4 ml");
        row("caption Edit9 Fe+Mn", 9, "GroupBox1", {11, 84, 142, 21}, W, kLeft,
            u"ZEL Fe+Mn, по Fe");
        row("caption Edit10 Antistress", 10, "GroupBox1", {11, 104, 142, 21}, W, kLeft,
            u"ZEL Antistress");
        row("caption Edit11 Micro", 11, "GroupBox1", {11, 124, 142, 21}, W, kLeft,
            u"ZEL Micro по Fe");
        // A wide caption reaches the right edge of the Sunday column: 11 + 653 = 664 = 590 + 74.
        row("wide caption Edit12 Mn", 12, "GroupBox1", {11, 144, 653, 21}, W, kLeft,
            u"Micro по Mn");
        row("wide caption Edit13 Zn", 13, "GroupBox1", {11, 164, 653, 21}, W, kLeft,
            u"Micro по Zn");
        row("wide caption Edit14 B below kH4, Cyrillic Ve", 14, "GroupBox1", {11, 184, 653, 21}, W,
            kLeft, u"Micro по \u0412 < kH4");
        // This row starts 19 px below the previous one (184 to 203), where every other row steps
        // 20. The rows after it keep stepping 20: 223, 243.
        row("wide caption Edit15 B above kH4, 19 px lower", 15, "GroupBox1", {11, 203, 653, 21}, W,
            kLeft, u"Micro по B > kH4");
        row("wide caption Edit16 Cu", 16, "GroupBox1", {11, 223, 653, 21}, W, kLeft,
            u"Micro по Cu");
        row("wide caption Edit17 Mo", 17, "GroupBox1", {11, 243, 653, 21}, W, kLeft,
            u"Micro по Mo");
        row("caption Edit86", 86, "GroupBox6", {11, 44, 142, 21}, W, kLeft,
            u"ZEL Macro, по NO3, ml");
        row("caption Edit90", 90, "GroupBox6", {11, 124, 142, 21}, W, kLeft, u"ZEL Micro по Fe");
        row("wide caption Edit93, Cyrillic Ve", 93, "GroupBox6", {11, 184, 653, 21}, W, kLeft,
            u"Micro по \u0412 < kH4");
        row("wide caption Edit94", 94, "GroupBox6", {11, 203, 653, 21}, W, kLeft,
            u"Micro по B > kH4");
        row("wide caption Edit96", 96, "GroupBox6", {11, 243, 653, 21}, W, kLeft, u"Micro по Mo");

        // Day columns start at 152 and step 73 (152, 225, 298, 371, 444, 517, 590). Each cell is
        // 74 wide, so neighbours share one pixel column. Thursday is 152 + 3 × 73 = 371.
        row("header Edit18 Пн", 18, "GroupBox1", {152, 24, 74, 21}, W, kCentre, u"Пн");
        row("header Edit21 Чт", 21, "GroupBox1", {371, 24, 74, 21}, W, kCentre, u"Чт");
        row("header Edit23 Сб", 23, "GroupBox1", {517, 24, 74, 21}, W, kCentre, u"Сб");
        row("header Edit24 Вс", 24, "GroupBox1", {590, 24, 74, 21}, W, kCentre, u"Вс");
        row("header Edit97 Пн", 97, "GroupBox6", {152, 24, 74, 21}, W, kCentre, u"Пн");
        row("header Edit103 Вс", 103, "GroupBox6", {590, 24, 74, 21}, W, kCentre, u"Вс");

        // Variant 1.
        row("V1 NO3 Пн Edit25 empty", 25, "GroupBox1", {152, 44, 74, 21}, W, kCentre, u"");
        row("V1 NO3 Вт Edit26 dosing", 26, "GroupBox1", {225, 44, 74, 21}, G, kCentre, u"");
        // Saturday cells are yellow; only the NO3 and PO4 Saturdays carry the text Контроль.
        row("V1 NO3 Сб Edit30 control", 30, "GroupBox1", {517, 44, 74, 21}, Y, kCentre,
            u"Контроль");
        row("V1 NO3 Вс Edit31 dosing", 31, "GroupBox1", {590, 44, 74, 21}, G, kCentre, u"");
        row("V1 PO4 Чт Edit35 dosing", 35, "GroupBox1", {371, 64, 74, 21}, G, kCentre, u"");
        row("V1 PO4 Сб Edit37 control", 37, "GroupBox1", {517, 64, 74, 21}, Y, kCentre,
            u"Контроль");
        // Fe+Mn day cells are 22 high, one more than the other rows, except the Saturday Edit51 at
        // 21. The Saturday field numbers break the sequence: Edit51 sits in the Fe+Mn row and
        // Edit44 in the Antistress row.
        row("V1 Fe+Mn Пн Edit39 22 high", 39, "GroupBox1", {152, 84, 74, 22}, W, kCentre, u"");
        row("V1 Fe+Mn Ср Edit41 dosing 22 high", 41, "GroupBox1", {298, 84, 74, 22}, G, kCentre,
            u"");
        row("V1 Fe+Mn Пт Edit43 22 high", 43, "GroupBox1", {444, 84, 74, 22}, W, kCentre, u"");
        row("V1 Fe+Mn Сб Edit51 control 21 high", 51, "GroupBox1", {517, 84, 74, 21}, Y, kCentre,
            u"");
        row("V1 Fe+Mn Вс Edit45 dosing 22 high", 45, "GroupBox1", {590, 84, 74, 22}, G, kCentre,
            u"");
        row("V1 Antistress Пт Edit50", 50, "GroupBox1", {444, 104, 74, 21}, W, kCentre, u"");
        row("V1 Antistress Сб Edit44 control", 44, "GroupBox1", {517, 104, 74, 21}, Y, kCentre,
            u"");
        row("V1 Antistress Вс Edit52 dosing", 52, "GroupBox1", {590, 104, 74, 21}, G, kCentre, u"");
        row("V1 Micro Пн Edit53 dosing", 53, "GroupBox1", {152, 124, 74, 21}, G, kCentre, u"");
        row("V1 Micro Пт Edit57 dosing", 57, "GroupBox1", {444, 124, 74, 21}, G, kCentre, u"");
        row("V1 Micro Сб Edit58 control", 58, "GroupBox1", {517, 124, 74, 21}, Y, kCentre, u"");
        row("V1 Micro Вс Edit59 empty", 59, "GroupBox1", {590, 124, 74, 21}, W, kCentre, u"");

        // Variant 2.
        row("V2 NO3 Пн Edit104 dosing", 104, "GroupBox6", {152, 44, 74, 21}, G, kCentre, u"");
        row("V2 NO3 Сб Edit109 control", 109, "GroupBox6", {517, 44, 74, 21}, Y, kCentre,
            u"Контроль");
        row("V2 PO4 Пт Edit115 dosing", 115, "GroupBox6", {444, 64, 74, 21}, G, kCentre, u"");
        row("V2 PO4 Сб Edit116 control", 116, "GroupBox6", {517, 64, 74, 21}, Y, kCentre,
            u"Контроль");
        row("V2 Fe+Mn Пн Edit118 dosing 22 high", 118, "GroupBox6", {152, 84, 74, 22}, G, kCentre,
            u"");
        row("V2 Fe+Mn Ср Edit120 empty 22 high", 120, "GroupBox6", {298, 84, 74, 22}, W, kCentre,
            u"");
        row("V2 Fe+Mn Сб Edit129 control 21 high", 129, "GroupBox6", {517, 84, 74, 21}, Y, kCentre,
            u"");
        row("V2 Fe+Mn Вс Edit123 empty 22 high", 123, "GroupBox6", {590, 84, 74, 22}, W, kCentre,
            u"");
        row("V2 Antistress Сб Edit137 control", 137, "GroupBox6", {517, 104, 74, 21}, Y, kCentre,
            u"");
        row("V2 Antistress Вс Edit130 dosing", 130, "GroupBox6", {590, 104, 74, 21}, G, kCentre,
            u"");
        row("V2 Micro Пн Edit131 empty", 131, "GroupBox6", {152, 124, 74, 21}, W, kCentre, u"");
        row("V2 Micro Ср Edit133 dosing", 133, "GroupBox6", {298, 124, 74, 21}, G, kCentre, u"");
        row("V2 Micro Пт Edit135 empty", 135, "GroupBox6", {444, 124, 74, 21}, W, kCentre, u"");
        row("V2 Micro Сб Edit138 control", 138, "GroupBox6", {517, 124, 74, 21}, Y, kCentre, u"");
        row("V2 Micro Вс Edit136 dosing", 136, "GroupBox6", {590, 124, 74, 21}, G, kCentre, u"");

        // Single-dose cells stand on the tab sheet, 3 lower than their rows.
        row("single dose Edit60 NO3", 60, "TabSheet5", {684, 47, 74, 21}, G, kCentre, u"");
        // x = 684 lies right of the grid box, which ends at 4 + 673 = 677 on the sheet. The offset
        // of 3 is the box's own top (44 + 3 = 47), so each single dose lines up with its row. B
        // below kH4 is Edit68 above Edit67, the reverse of their numbers.
        row("single dose Edit61 PO4", 61, "TabSheet5", {684, 67, 74, 21}, G, kCentre, u"");
        row("single dose Edit62 Fe+Mn", 62, "TabSheet5", {684, 87, 74, 21}, G, kCentre, u"");
        row("single dose Edit64 Micro", 64, "TabSheet5", {684, 127, 74, 21}, G, kCentre, u"");
        row("single dose Edit66 Zn", 66, "TabSheet5", {684, 167, 74, 21}, G, kCentre, u"");
        row("single dose Edit68 B below kH4", 68, "TabSheet5", {684, 187, 74, 21}, G, kCentre, u"");
        row("single dose Edit67 B above kH4", 67, "TabSheet5", {684, 206, 74, 21}, G, kCentre, u"");
        row("single dose Edit70 Mo", 70, "TabSheet5", {684, 246, 74, 21}, G, kCentre, u"");
        row("single dose Edit139 NO3", 139, "TabSheet6", {684, 47, 74, 21}, G, kCentre, u"");
        row("single dose Edit140 PO4", 140, "TabSheet6", {684, 67, 74, 21}, G, kCentre, u"");
        row("single dose Edit142 Fe+Mn", 142, "TabSheet6", {684, 87, 74, 21}, G, kCentre, u"");
        row("single dose Edit146 B below kH4", 146, "TabSheet6", {684, 187, 74, 21}, G, kCentre,
            u"");
        row("single dose Edit147 B above kH4", 147, "TabSheet6", {684, 206, 74, 21}, G, kCentre,
            u"");
        row("single dose Edit149 Mo", 149, "TabSheet6", {684, 246, 74, 21}, G, kCentre, u"");
    }
    // Checks one cell on a fresh window: its parent's name, exact geometry, text, enabled state, a
    // 13 px non-bold font, horizontal alignment (the vertical flags are masked out) and the pixel
    // actually drawn.
    void cells() {
        QFETCH(int, field);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(int, paint);
        QFETCH(bool, centred);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        Window x;
        QLineEdit* e = x.edit(field);
        QVERIFY(e);
        // The parent is compared by object name, so the row names the box or tab sheet that holds
        // the cell.
        QCOMPARE(e->parentWidget()->objectName(), parent);
        QCOMPARE(e->geometry(), rect);
        QCOMPARE(e->text(), text);
        QCOMPARE(e->isEnabled(), enabled);
        QCOMPARE(e->font().pixelSize(), 13);
        QVERIFY(!e->font().bold());
        QCOMPARE(e->alignment() & Qt::AlignHorizontal_Mask,
                 centred ? Qt::AlignHCenter : Qt::AlignLeft);
        // Comparing a drawn pixel rather than a palette entry checks the colour the user sees,
        // whatever sets it.
        QCOMPARE(drawnBackground(e), colourOf(Paint(paint)));
        // Only the boron-below-kH4 captions are red.
        QCOMPARE(drawsRedText(e), field == 14 || field == 93);
    }

    // Both grid boxes sit at the same place on their own tab sheets, 673 wide, enough for the 11
    // px inset plus the 653 px wide captions.
    void gridBoxes() {
        Window x;
        // The second pair deduces its type from the first, pair<const char*, const char*>; each
        // name is looked up at run time.
        for (auto [box, tab] : {std::pair{"GroupBox1", "TabSheet5"}, {"GroupBox6", "TabSheet6"}}) {
            QWidget* b = x.w.controls().widget(box);
            QVERIFY(b);
            QCOMPARE(b->parentWidget()->objectName(), QString(tab));
            QCOMPARE(b->geometry(), QRect(4, 3, 673, 278));
        }
    }

    // The printed page fills every grid cell it shows as the window paints that
    // field: dosing days money green, every Saturday of a plan row yellow,
    // other days, captions white, rises money green. The page lists each
    // shown row of both grids: in the nitrate mode 10 rows a grid (4 with days),
    // 47 cells each (10 captions, 28 days, 9 rises); in the separate mode 11
    // rows (5 with days), 56 cells each.
    void pageFillsMatchWindow_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("cells");
        // Only the nitrate and separate modes have rows here. The cell counts follow the comment
        // above: 10 + 4 × 7 + 9 = 47 per grid, and for the separate mode 11 captions + 5 × 7 days
        // + 10 rises = 56.
        QTest::newRow("nitrate mode") << int(DosingMode::Nitrate) << 1 << 2 * 47;
        QTest::newRow("separate Macro mode") << int(DosingMode::SeparateMacro) << 3 << 2 * 56;
    }
    void pageFillsMatchWindow() {
        QFETCH(int, mode);
        QFETCH(int, button);
        QFETCH(int, cells);
        Window x;
        x.click(button);
        // The sheet reads each field's live text after the mode click, through the lambda as a
        // UTF-16 string, with ',' as the decimal separator.
        const PlanSheet sheet = buildPlanSheet(
            [&](Field f) { return x.edit(f)->text().toStdU16String(); }, DosingMode(mode), u',');
        int compared = 0;
        for (const PageBox& box : planPage(sheet).boxes) {
            // A box with a default Field is not tied to a window field and is skipped. Every other
            // box must name an existing edit that the mode shows.
            if (box.field == Field{}) continue;
            QLineEdit* e = x.edit(box.field);
            QVERIFY(e && !e->isHidden());  // a row the mode shows
            // The page's fill must equal the pixel the window drew for that field; a failure
            // message names the field.
            QVERIFY2(QColor(box.fill.r, box.fill.g, box.fill.b) == drawnBackground(e),
                     qPrintable(fieldName(box.field)));
            ++compared;
        }
        // The count makes sure the page neither drops nor adds field-linked boxes for the mode.
        QCOMPARE(compared, cells);
    }

    // Every empty day follows the window colour, the two the design made
    // white (Edit131, Edit135) too: on a grey or dark desktop a fixed white
    // would be a stray light cell in the grid.
    void emptyDaysFollowTheWindowColour() {
        // The palette is saved and restored so later tests see the original colours. The window
        // lives inside the block, so it is destroyed before the restore.
        const QPalette saved = QApplication::palette();
        QPalette grey = saved;
        grey.setColor(QPalette::Base, QColor(230, 230, 230));
        QApplication::setPalette(grey);
        {
            Window x;
            // 131 and 135 are the cells the design made white; 132 and 59 are ordinary empty days
            // checked alongside them.
            for (int f : {131, 135, 132, 59})
                QVERIFY2(drawnBackground(x.edit(f)) == QColor(230, 230, 230),
                         qPrintable(fieldName(f)));
        }
        QApplication::setPalette(saved);
    }

    // Before the first recalculation: dosing and single-dose cells empty, the
    // Macro PO4 rows hidden, "Контроль" in two cells of each grid.
    void startState() {
        Window x;
        // In the default nitrate mode the PO4 rows are hidden and the NO3 rows are not.
        for (int f : kPo4Rows) QVERIFY2(x.edit(f)->isHidden(), qPrintable(fieldName(f)));
        for (int f : kNo3Rows) QVERIFY2(!x.edit(f)->isHidden(), qPrintable(fieldName(f)));
        // isHidden only reads the widget's own flag, while isVisible also needs every ancestor
        // shown, so this confirms Edit7's tab is actually on screen.
        QVERIFY(x.edit(7)->isVisible());
        // Dosing days from both grids plus the single-dose cells, all empty before any
        // recalculation.
        for (int f : {26, 28, 31, 33,  41,  45,  52,  53,  55,  57,  60,  62, 64,
                      67, 68, 70, 104, 111, 118, 130, 133, 136, 139, 142, 149})
            QVERIFY2(x.edit(f)->text().isEmpty(), qPrintable(fieldName(f)));
        // Every line edit in the box that reads Контроль is collected and sorted by name, and the
        // result must be exactly these two, so no other cell carries the text. The sort is
        // lexical, and Edit109 < Edit116 and Edit30 < Edit37 hold under it.
        for (auto [box, cells] : {std::pair{"GroupBox1", QStringList{"Edit30", "Edit37"}},
                                  {"GroupBox6", QStringList{"Edit109", "Edit116"}}}) {
            QStringList control;
            for (QLineEdit* e : x.w.controls().widget(box)->findChildren<QLineEdit*>())
                if (e->text() == QString::fromUtf16(u"Контроль")) control << e->objectName();
            control.sort();
            QCOMPARE(control, cells);
        }
        // The caption texts are known to the form too (modes rewrite them there).
        QVERIFY(x.w.form().text(Edit14) == u"Micro по \u0412 < kH4");
    }

    // The expected static order. In grid 1, Saturdays 44 and 58 come after Sunday 59, and 68
    // precedes 67. Fields 63 and 141 are absent, so their place is not checked.
    void focusOrder_data() {
        QTest::addColumn<QStringList>("order");
        auto names = [](std::initializer_list<int> fields) {
            QStringList l;
            for (int f : fields) l << fieldName(f);
            return l;
        };
        QTest::newRow("Вариант 1") << names(
            {6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
             28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 45, 46, 47, 48, 49, 50,
             51, 52, 53, 54, 55, 56, 57, 59, 44, 58, 60, 61, 62, 64, 65, 66, 68, 67, 69, 70});
        QTest::newRow("Вариант 2") << names(
            {85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100,
             101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
             117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 132,
             133, 134, 135, 136, 137, 138, 139, 140, 142, 143, 144, 145, 146, 147, 148, 149});
    }
    void focusOrder() {
        QFETCH(QStringList, order);
        Window x;
        QStringList chain;
        // Walks the whole chain from the window back to itself and keeps only the listed names.
        // Other widgets may sit in between, but the listed ones must keep this exact relative
        // order. The chain includes hidden and disabled widgets; tabKey checks what Tab skips.
        for (QWidget* c = x.w.nextInFocusChain(); c != &x.w; c = c->nextInFocusChain())
            if (order.contains(c->objectName())) chain << c->objectName();
        QCOMPARE(chain, order);
    }

    // Tab as the user presses it: hidden rows and the disabled corner are
    // skipped, the irregular Saturdays come where the grid puts them.
    void tabKey_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // Page 0 is the first grid's tab and page 1 the second's. 31 to 39 jumps over the hidden
        // PO4 row 32 to 38. 43 to 45 skips 44, which the chain places after 59.
        QTest::newRow("last caption -> Пн header") << 0 << 17 << 18;
        QTest::newRow("NO3 Вс -> Fe+Mn Пн, hidden PO4 row skipped") << 0 << 31 << 39;
        QTest::newRow("Fe+Mn Пт -> Fe+Mn Вс") << 0 << 43 << 45;
        QTest::newRow("Antistress Пт -> Fe+Mn Сб") << 0 << 50 << 51;
        QTest::newRow("Fe+Mn Сб -> Antistress Вс") << 0 << 51 << 52;
        QTest::newRow("Micro Вс -> Antistress Сб") << 0 << 59 << 44;
        QTest::newRow("Antistress Сб -> Micro Сб") << 0 << 44 << 58;
        QTest::newRow("Micro Сб -> first single dose") << 0 << 58 << 60;
        QTest::newRow("NO3 single dose -> Fe+Mn, hidden PO4 skipped") << 0 << 60 << 62;
        QTest::newRow("Zn single dose -> B below kH4 (Edit68)") << 0 << 66 << 68;
        QTest::newRow("B below kH4 -> B above kH4 (Edit67)") << 0 << 68 << 67;
        QTest::newRow("V2 Antistress Пт -> Fe+Mn Сб") << 1 << 128 << 129;
        QTest::newRow("V2 Micro Вс -> Antistress Сб") << 1 << 136 << 137;
        QTest::newRow("V2 Micro Сб -> first single dose") << 1 << 138 << 139;
    }
    void tabKey() {
        QFETCH(int, page);
        QFETCH(int, from);
        QFETCH(int, to);
        Window x;
        // The window must be active for key events to move focus. The page index shows the right
        // tab, since widgets on a hidden tab cannot take focus.
        x.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&x.w));
        x.w.RzPageControl1->setCurrentIndex(page);
        x.edit(from)->setFocus(Qt::TabFocusReason);
        // Confirms focus really starts on the source field; otherwise the Tab result would not say
        // anything.
        QCOMPARE(QApplication::focusWidget(), x.edit(from));
        QTest::keyClick(x.edit(from), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), fieldName(to));
    }

    // A mouse click on the disabled corner Edit6 leaves focus on Edit7. Backtab from Edit7 must
    // skip Edit6, even though Edit6 comes just before it in the chain.
    void cornerTakesNoFocus() {
        Window x;
        x.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&x.w));
        x.edit(7)->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(x.edit(6), Qt::LeftButton, {}, x.edit(6)->rect().center());
        QCOMPARE(QApplication::focusWidget(), x.edit(7));
        QTest::keyClick(x.edit(7), Qt::Key_Backtab);
        QVERIFY(QApplication::focusWidget() != x.edit(6));
    }

    // The name column is both the row's label and the lookup name. The bold 11 px lines are the
    // heading, the 13 px labels the body, and the edits use 11 px. Edit79 starts at 5, Edit80 at
    // 10 and Edit81 empty.
    void phosphateBox_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("px");
        QTest::addColumn<bool>("bold");
        auto row = [](const char* name, QRect r, const char16_t* text, int px, bool bold) {
            QTest::newRow(name) << QString(name) << r << QString::fromUtf16(text) << px << bold;
        };
        row("Label23", {144, 12, 131, 13}, u"Расчет дозы фосфата", 11, true);
        row("Label30", {72, 31, 308, 13}, u" для внесения его по откорректированой пропорции", 11,
            true);
        row("Label24", {146, 50, 146, 13}, u" PO4/NO3 от 1:1 до 1:13,1", 11, true);
        row("Label20", {19, 85, 196, 16}, u"Объем вносимого ZEL Macro, мл.", 13, false);
        row("Edit79", {285, 84, 76, 21}, u"5", 11, false);
        row("Label21", {19, 108, 260, 16}, u"Необходимая пропорция фосфат/нитрат, 1:", 13, false);
        row("Edit80", {285, 107, 76, 21}, u"10", 11, false);
        row("Label22", {19, 131, 216, 16}, u"Дополнительно внести фосфата, мл", 13, false);
        row("Edit81", {285, 130, 76, 21}, u"", 11, false);
    }
    void phosphateBox() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QFETCH(int, px);
        QFETCH(bool, bold);
        Window x;
        // The box sits on TabSheet7 at (346, 5), 418 × 160, and every control is checked inside
        // it.
        QWidget* box = x.w.controls().widget("GroupBox5");
        QVERIFY(box);
        QCOMPARE(box->parentWidget(), x.w.TabSheet7);
        QCOMPARE(box->geometry(), QRect(346, 5, 418, 160));
        QWidget* c = x.w.controls().widget(name);
        QVERIFY(c);
        QCOMPARE(c->parentWidget(), box);
        // Edits must match exactly. Labels must keep position and height but may be wider, because
        // a label can grow to fit its text.
        if (qobject_cast<QLineEdit*>(c)) {
            QCOMPARE(c->geometry(), rect);
        } else {  // a label may grow to fit its text where the font runs wider
            QCOMPARE(c->pos(), rect.topLeft());
            QCOMPARE(c->height(), rect.height());
            QVERIFY(c->width() >= rect.width());
        }
        // Reading the text property lets labels and line edits be compared the same way.
        QCOMPARE(c->property("text").toString(), text);
        QCOMPARE(c->font().pixelSize(), px);
        QCOMPARE(c->font().bold(), bold);
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            QCOMPARE(e->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            // Edit81 is the result and is money green; the two inputs are cream. All three are
            // enabled and editable.
            QCOMPARE(drawnBackground(e),
                     name == "Edit81" ? colourOf(Paint::MoneyGreen) : colourOf(Paint::Cream));
            QVERIFY(e->isEnabled() && !e->isReadOnly());
        }
    }

    void phosphateTabOrder() {
        Window x;
        x.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&x.w));
        // Page index 2 shows the phosphate tab, so the three edits can take focus. Tab must then
        // go 79 → 80 → 81.
        x.w.RzPageControl1->setCurrentIndex(2);
        x.edit(79)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(x.edit(79), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), x.edit(80));
        QTest::keyClick(x.edit(80), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), x.edit(81));
    }

    // Each row gives a click sequence and the expected state after it: both captions, whether
    // Edit2 and Edit3 are enabled, whether the NO3 and PO4 rows are shown, and which button is
    // checked.
    void modes_data() {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("no3Caption");
        QTest::addColumn<QString>("po4Caption");
        QTest::addColumn<bool>("edit2");
        QTest::addColumn<bool>("edit3");
        QTest::addColumn<bool>("no3Rows");
        QTest::addColumn<bool>("po4Rows");
        QTest::addColumn<int>("selected");
        // Nitrate shows the NO3 rows and enables Edit2 only; phosphate is its mirror with button
        // 2. Both use the same captions. Separate shows both row sets, enables both targets and
        // writes the separate-mode captions.
        auto nitrate = [](const char* name, QList<int> clicks) {
            QTest::newRow(name) << clicks << kNitrateNo3 << kNitratePo4 << true << false << true
                                << false << 1;
        };
        auto phosphate = [](const char* name, QList<int> clicks) {
            QTest::newRow(name) << clicks << kNitrateNo3 << kNitratePo4 << false << true << false
                                << true << 2;
        };
        auto separate = [](const char* name, QList<int> clicks) {
            QTest::newRow(name) << clicks << kSeparateNo3 << kSeparatePo4 << true << true << true
                                << true << 3;
        };
        nitrate("start: nitrate mode without a click", {});
        nitrate("clicking the selected nitrate button", {1});
        phosphate("phosphate", {2});
        separate("separate Macro", {3});
        separate("separate Macro clicked twice", {3, 3});
        // Leaving the separate mode must restore the nitrate caption on Edit8 as well, even though
        // its row is then hidden.
        nitrate("separate -> nitrate renames the hidden PO4 row too", {3, 1});
        phosphate("separate -> nitrate -> phosphate", {3, 1, 2});
        nitrate("phosphate -> nitrate", {2, 1});
        phosphate("separate -> phosphate", {3, 2});
        separate("phosphate -> separate", {2, 3});
    }
    void modes() {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, no3Caption);
        QFETCH(QString, po4Caption);
        QFETCH(bool, edit2);
        QFETCH(bool, edit3);
        QFETCH(bool, no3Rows);
        QFETCH(bool, po4Rows);
        QFETCH(int, selected);
        Window x;
        // Clicks run in order on a fresh window. Afterwards exactly one button is checked.
        for (int n : clicks) x.click(n);
        for (int n = 1; n <= 3; ++n) QCOMPARE(x.button(n)->isChecked(), n == selected);
        // Captions are checked in both grids (7/86, 8/87), both on the widget and in the form's
        // own texts, so the two must stay in step.
        for (int f : {7, 86}) {
            QCOMPARE(x.edit(f)->text(), no3Caption);
            QVERIFY(x.w.form().text(Field(f)) == no3Caption.toStdU16String());
        }
        for (int f : {8, 87}) {
            QCOMPARE(x.edit(f)->text(), po4Caption);
            QVERIFY(x.w.form().text(Field(f)) == po4Caption.toStdU16String());
        }
        QCOMPARE(x.edit(2)->isEnabled(), edit2);
        QCOMPARE(x.edit(3)->isEnabled(), edit3);
        // A list must be hidden exactly when its flag says it is not shown.
        for (int f : kNo3Rows) QVERIFY2(x.edit(f)->isHidden() != no3Rows, qPrintable(fieldName(f)));
        for (int f : kPo4Rows) QVERIFY2(x.edit(f)->isHidden() != po4Rows, qPrintable(fieldName(f)));
        // Rows keep their bands whether shown or not; nothing else moves.
        QCOMPARE(x.edit(7)->geometry(), QRect(11, 44, 142, 21));
        QCOMPARE(x.edit(8)->geometry(), QRect(11, 64, 142, 21));
        QCOMPARE(x.edit(39)->geometry(), QRect(152, 84, 74, 22));
        QCOMPARE(x.edit(61)->geometry(), QRect(684, 67, 74, 21));
        // The targets keep their texts, enabled or not.
        QCOMPARE(x.edit(2)->text(), QString("8"));
        // Edit3 reads 0, the form's decimal separator, then 6. Building the text from separator()
        // keeps the check independent of which separator the form uses.
        QCOMPARE(x.edit(3)->text(), QString("0") + QChar(x.w.form().separator()) + "6");
    }

    // A handler runs only when its button becomes selected: a caption typed by
    // hand survives a click on the selected button and is rewritten by the
    // next mode chosen.
    void handlerRunsOnlyOnSelection() {
        Window x;
        QLineEdit* caption = x.edit(7);
        // selectAll makes the typed text replace the caption instead of adding to it.
        caption->selectAll();
        QTest::keyClicks(caption, "hand");
        // Button 1 is already selected, so no handler runs and the hand-typed text stays.
        x.click(1);
        QCOMPARE(caption->text(), QString("hand"));
        // Selecting button 3 runs its handler, which overwrites the caption.
        x.click(3);
        QCOMPARE(caption->text(), kSeparateNo3);
        // After the rewrite the text is not selected, so the "!" is added rather than replacing
        // the caption.
        QTest::keyClicks(caption, "!");
        x.click(3);
        QCOMPARE(caption->text(), kSeparateNo3 + "!");
        // Switching to nitrate rewrites the caption again, discarding the typed "!".
        x.click(1);
        QCOMPARE(caption->text(), kNitrateNo3);
    }

    // A disabled target cannot be focused or typed into.
    void disabledTargetTakesNoInput() {
        Window x;
        x.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&x.w));
        // The phosphate mode disables Edit2 while leaving Edit1 and Edit3 enabled.
        x.click(2);
        x.edit(1)->setFocus(Qt::TabFocusReason);
        // Clicking the disabled Edit2 must leave focus on Edit1.
        QTest::mouseClick(x.edit(2), Qt::LeftButton, {}, x.edit(2)->rect().center());
        QCOMPARE(QApplication::focusWidget(), x.edit(1));
        // Keys sent straight to the disabled edit are ignored, so its text stays 8.
        QTest::keyClicks(x.edit(2), "5");
        QCOMPARE(x.edit(2)->text(), QString("8"));
        // Tab from Edit1 passes over the disabled Edit2 to Edit3.
        QTest::keyClick(x.edit(1), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), x.edit(3));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need. The moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(PlansTest)
#include "plans_test.moc"
