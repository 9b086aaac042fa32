// The other-calculations tab in the real window: its layout, the refresh on
// a mouse press over the page control and the keystroke filters, driven by
// QtTest key and mouse events. Mouse presses go both ways a press can come:
// through the window (as the desktop delivers them) and straight to a widget.

#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include "qt/pagecontrol.h"
#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {

// The marker text a result field shows when an input it needs is empty. Rows compare against it,
// and it is not passed through dec().
const QString kNoDataText = QString::fromUtf16(u"нет данных");

// The window with Timer1 stopped (no pass runs between the steps of a test)
// and error boxes recorded instead of shown.
class Window {
  public:
    // Replacing the error box with a recorder turns each error into an entry in boxes instead of a
    // modal dialog that would block the test. exposed records whether the window appeared within
    // QtTest's wait.
    Window() {
        w.Timer1->stop();
        w.setErrorBox([this](QWidget*, const QString&, const QString& text) { boxes << text; });
        w.show();
        exposed = QTest::qWaitForWindowExposed(&w);
    }
    QLineEdit* edit(Field f) const { return w.edit(f); }
    QString text(Field f) const { return w.edit(f)->text(); }
    // A design-style text with "," written in the locale's separator.
    QString dec(QString commaText) {
        return commaText.replace(QChar(','), QChar(w.form().separator()));
    }
    // Sets a starting text as the design would: no handler runs.
    void preset(Field f, const QString& text) { w.form().setInitial(f, text.toStdU16String()); }
    // "tab row" is this helper's own name for the page control's tab bar. Every other name goes to
    // controls().widget().
    QWidget* target(const QString& name) const {
        if (name == "tab row") return w.RzPageControl1->tabBar();
        return w.controls().widget(name);
    }

    TForm2 w;
    QStringList boxes;
    bool exposed = false;
};

// Window sends the press to the window's QWindow, so Qt finds the widget under the point as it
// does for desktop input. Widget sends it to the widget itself and skips that lookup.
enum class Route { Window, Widget };

// One press and release of `button` at `pos` inside `target`.
void click(TForm2& w, Route route, QWidget* target, QPoint pos, Qt::MouseButton button) {
    if (route == Route::Window) {
        // The window route is addressed in window coordinates, so the target-local point is mapped
        // first.
        const QPoint at = target->mapTo(&w, pos);
        QTest::mousePress(w.windowHandle(), button, {}, at);
        QTest::mouseRelease(w.windowHandle(), button, {}, at);
    } else {
        QTest::mousePress(target, button, {}, pos);
        QTest::mouseRelease(target, button, {}, pos);
    }
}

// Adds two rows per case, one per route, with the route as the first column. rest appends the
// remaining columns, so both rows carry the same data.
void addRouteRows(const char* name, const std::function<void(QTestData&)>& rest) {
    rest(QTest::newRow(qPrintable(QString("%1, via the window").arg(name))) << Route::Window);
    rest(QTest::newRow(qPrintable(QString("%1, straight to the widget").arg(name)))
         << Route::Widget);
}

// With nothing to type, one Backspace clears the selected text, since keyClicks on an empty string
// would send no key at all.
void selectAllAndType(QLineEdit* e, const QString& keys) {
    e->selectAll();
    if (keys.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, keys);
}

// Records a field's text at the moment the field gains the focus.
class FocusWatch : public QObject {
  public:
    explicit FocusWatch(QLineEdit* e) : edit_(e) { e->installEventFilter(this); }
    QString textAtFocusIn;
    // Returns false so the FocusIn still reaches the field. The recorded text therefore shows what
    // the field held before any handler ran on the focus change.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) textAtFocusIn = edit_->text();
        return false;
    }

  private:
    QLineEdit* edit_;
};

// The texts a field's change handler saw, in order.
Field recordedField = Edit1;
// recordText receives only the Form. The field it reads and the list it fills are therefore
// file-scope variables, which the test sets before installing it.
QStringList handlerSaw;
void recordText(Form& form) {
    handlerSaw << QString::fromStdU16String(form.text(recordedField));
}

}  // namespace

// Registers Route with the meta-type system so it can be a QtTest data column and be read with
// QFETCH.
Q_DECLARE_METATYPE(Route)

class CalculatorsWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row: the control's name, its parent's objectName, its geometry relative to that parent,
    // its font pixel size and whether it is bold.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("fontPx");
        QTest::addColumn<bool>("bold");
        QTest::newRow("GroupBox2") << "GroupBox2"
                                   << "TabSheet7" << QRect(3, 5, 337, 278) << 11 << false;
        QTest::newRow("Label25 title") << "Label25"
                                       << "GroupBox2" << QRect(79, 12, 172, 13) << 11 << true;
        QTest::newRow("Label12 caption") << "Label12"
                                         << "GroupBox2" << QRect(85, 74, 171, 13) << 11 << false;
        QTest::newRow("Label14 Фосфат") << "Label14"
                                        << "GroupBox2" << QRect(36, 93, 52, 16) << 13 << true;
        QTest::newRow("Label16 form font") << "Label16"
                                           << "GroupBox2" << QRect(116, 162, 96, 13) << 11 << false;
        QTest::newRow("Label19 bold") << "Label19"
                                      << "GroupBox2" << QRect(108, 208, 140, 13) << 11 << true;
        QTest::newRow("Edit71") << "Edit71"
                                << "GroupBox2" << QRect(94, 93, 71, 21) << 11 << false;
        QTest::newRow("Edit74") << "Edit74"
                                << "GroupBox2" << QRect(171, 139, 71, 21) << 11 << false;
        QTest::newRow("Edit77") << "Edit77"
                                << "GroupBox2" << QRect(171, 181, 71, 21) << 11 << false;
        QTest::newRow("Edit75") << "Edit75"
                                << "GroupBox2" << QRect(94, 227, 71, 21) << 11 << false;
        QTest::newRow("Label18 Нитрат") << "Label18"
                                        << "GroupBox2" << QRect(248, 232, 46, 16) << 13 << true;
        QTest::newRow("GroupBox4") << "GroupBox4"
                                   << "TabSheet7" << QRect(346, 171, 418, 112) << 11 << false;
        QTest::newRow("Label26 title") << "Label26"
                                       << "GroupBox4" << QRect(13, 16, 389, 13) << 11 << true;
        QTest::newRow("Label33 caption") << "Label33"
                                         << "GroupBox4" << QRect(19, 85, 207, 16) << 13 << false;
        QTest::newRow("Edit82") << "Edit82"
                                << "GroupBox4" << QRect(285, 38, 76, 21) << 11 << false;
        QTest::newRow("Edit84") << "Edit84"
                                << "GroupBox4" << QRect(285, 84, 76, 21) << 11 << false;
    }
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(int, fontPx);
        QFETCH(bool, bold);
        Window win;
        QWidget* c = win.target(name);
        QVERIFY2(c, qPrintable(name));
        QCOMPARE(c->parentWidget()->objectName(), parent);
        if (auto* label = qobject_cast<QLabel*>(c)) {
            // Labels keep their place and may grow to show their whole text
            // when the font runs wider than the design's; they measure it
            // when their page is first shown.
            win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet7);
            QCOMPARE(c->pos(), rect.topLeft());
            QCOMPARE(c->height(), rect.height());
            QVERIFY(c->width() >= rect.width());
            QVERIFY(c->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        } else {
            // Controls other than labels must match the design geometry exactly, size included.
            QCOMPARE(c->geometry(), rect);
        }
        QCOMPARE(c->font().pixelSize(), fontPx);
        QCOMPARE(c->font().bold(), bold);
    }

    void startTexts() {
        Window win;
        // Design start texts, written with commas and compared through dec(). Empty texts are the
        // result fields, which start blank.
        const std::pair<Field, const char*> design[] = {
            {Edit71, "1"},   {Edit72, "13,3"}, {Edit73, "0"}, {Edit74, "0"},
            {Edit76, "100"}, {Edit77, "100"},  {Edit75, ""},  {Edit78, ""},
            {Edit82, "4,5"}, {Edit83, "6"},    {Edit84, ""}};
        for (const auto& [field, text] : design) {
            QCOMPARE(win.text(field), win.dec(text));
            // The mask drops the vertical flags, so only horizontal centering is compared.
            QCOMPARE(win.edit(field)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
    }

    // Tab walks the corrective doses, then (when it is built) the
    // phosphate-dose calculator, then the remineralization.
    void tabOrder() {
        Window win;
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet7);
        win.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        // Focus is checked before each Tab, so the last Tab's target goes unchecked.
        const Field order[] = {Edit71, Edit72, Edit73, Edit74, Edit76, Edit77, Edit75,
                               Edit78, Edit79, Edit80, Edit81, Edit82, Edit83, Edit84};
        win.edit(Edit71)->setFocus();
        for (Field f : order) {
            // A field edit() returns null for is skipped, and its place in the order is not
            // checked.
            if (!win.edit(f)) continue;
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(win.edit(f)));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    }

    // Inputs recompute their result at once as they are typed.
    void typingRecomputes_data() {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("shown");
        // Each row types keys over the whole input, then reads one result field. The full-stop row
        // shows a typed '.' is taken as the separator, and the result is the same as with a comma.
        QTest::newRow("Edit73 1,5 -> -2,46") << int(Edit73) << "1,5" << int(Edit75) << "-2,46";
        QTest::newRow("Edit73 1.5 typed with a full stop -> -2,46")
            << int(Edit73) << "1.5" << int(Edit75) << "-2,46";
        QTest::newRow("Edit73 1,5 chains the nitrate column")
            << int(Edit73) << "1,5" << int(Edit78) << "5";
        QTest::newRow("Edit77 37 -> 1,85") << int(Edit77) << "37" << int(Edit78) << "1,85";
        // Emptying an input puts the marker into a result that depends on it, instead of a number
        // or an error box.
        QTest::newRow("Edit76 emptied -> marker")
            << int(Edit76) << "" << int(Edit75) << kNoDataText;
        QTest::newRow("Edit74 emptied -> marker")
            << int(Edit74) << "" << int(Edit78) << kNoDataText;
        QTest::newRow("Edit83 0 -> 0") << int(Edit83) << "0" << int(Edit84) << "0";
        QTest::newRow("Edit82 emptied -> marker")
            << int(Edit82) << "" << int(Edit84) << kNoDataText;
    }
    void typingRecomputes() {
        QFETCH(int, input);
        QFETCH(QString, keys);
        QFETCH(int, result);
        QFETCH(QString, shown);
        Window win;
        selectAllAndType(win.edit(static_cast<Field>(input)), keys);
        // Passing shown through dec() lets "-2,46" match under either separator. The marker
        // contains no comma, so dec() leaves it unchanged.
        QCOMPARE(win.text(static_cast<Field>(result)), win.dec(shown));
        QVERIFY(win.boxes.isEmpty());
    }

    // The result fields are plain edit fields: typing into the phosphate
    // result recomputes the nitrate one, typing into the others starts
    // nothing.
    void resultFieldsTakeTyping() {
        Window win;
        // Result fields start empty, so "zz" shows that typed letters stay, with no filter and no
        // error box.
        QTest::keyClicks(win.edit(Edit78), "zz");
        QTest::keyClicks(win.edit(Edit84), "zz");
        QCOMPARE(win.text(Edit78), "zz");
        QCOMPARE(win.text(Edit84), "zz");
        QTest::keyClicks(win.edit(Edit75), "x,.");
        QCOMPARE(win.text(Edit75), "x,.");
        // Edit78 reads "5", the same nitrate value the tab click shows, although Edit75 now holds
        // text that is not a number.
        QCOMPARE(win.text(Edit78), "5");
    }

    // Clicking the tab: the press refreshes the results before the page
    // comes into view.
    void firstClickOnTheTab_data() {
        QTest::addColumn<Route>("route");
        // The lambda appends nothing, so each row carries only its route.
        addRouteRows("left click on Другие расчёты", [](QTestData&) {});
    }
    void firstClickOnTheTab() {
        QFETCH(Route, route);
        Window win;
        QStringList whenShown;
        // currentChanged fires when the page switches. Capturing the results at that moment shows
        // they were filled by the press, before the page appeared.
        QObject::connect(win.w.RzPageControl1, &QTabWidget::currentChanged, [&] {
            whenShown = {win.text(Edit84), win.text(Edit75), win.text(Edit78)};
        });
        QTabBar* bar = win.w.RzPageControl1->tabBar();
        // Tab index 2 is TabSheet7, which the next line confirms.
        click(win.w, route, bar, bar->tabRect(2).center(), Qt::LeftButton);
        QCOMPARE(win.w.RzPageControl1->currentWidget(), win.w.TabSheet7);
        // Order is Edit84, Edit75, Edit78. "5" has no separator, so it is not passed through
        // dec().
        QCOMPARE(whenShown, QStringList({win.dec("1,23"), win.dec("4,93"), "5"}));
        QVERIFY(win.boxes.isEmpty());
    }

    // A press as the desktop delivers it refreshes before the clicked field
    // takes the focus.
    void pressRefreshesBeforeTheFocusMoves() {
        Window win;
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet7);
        win.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        FocusWatch watch(win.edit(Edit75));
        // Only the window route is used here, because it is the one that goes through the window
        // before the field takes the focus.
        click(win.w, Route::Window, win.edit(Edit75), {5, 5}, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(win.edit(Edit75)));
        // The watched text is Edit75's refreshed value, not its empty start text, so the refresh
        // ran before the FocusIn.
        QCOMPARE(watch.textAtFocusIn, win.dec("4,93"));
    }

    void keyboardArrivalLeavesResultsEmpty() {
        Window win;
        QTabBar* bar = win.w.RzPageControl1->tabBar();
        // Two Right presses move from page 0 to page 2 without a mouse press, so no refresh runs
        // and the results keep their empty start texts.
        QTest::keyClick(bar, Qt::Key_Right);
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(win.w.RzPageControl1->currentWidget(), win.w.TabSheet7);
        QCOMPARE(win.text(Edit84), "");
        QCOMPARE(win.text(Edit75), "");
        QCOMPARE(win.text(Edit78), "");
    }

    // Every press over the page control runs the refresh exactly once,
    // whatever it lands on. A text that fails in the phosphate step makes
    // each run visible: the reagent amount is shown, then one error box.
    void pressOverThePageControl_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("page");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("disable");
        // Builds both route rows for one case. button is stored as int, and disable defaults to
        // false.
        const auto rows = [](const char* name, QString target, int page, QPoint pos,
                             Qt::MouseButton button, bool disable = false) {
            addRouteRows(name, [&](QTestData& row) {
                row << target << page << pos << int(button) << disable;
            });
        };
        rows("right button on the Вариант 1 page", "TabSheet5", 0, {200, 120}, Qt::RightButton);
        rows("middle button on the Инфо page", "TabSheet8", 3, {200, 120}, Qt::MiddleButton);
        rows("left on the Вариант 1 tab", "tab row", 2, {10, 10}, Qt::LeftButton);
        rows("left on a label inside a group box", "Label25", 2, {5, 5}, Qt::LeftButton);
        rows("left on a disabled field", "Edit76", 2, {5, 5}, Qt::LeftButton, true);
        rows("right on a result field", "Edit84", 2, {5, 5}, Qt::RightButton);
        rows("left on the page control's frame", "RzPageControl1", 2, {1, 200}, Qt::LeftButton);
    }
    void pressOverThePageControl() {
        QFETCH(Route, route);
        QFETCH(QString, target);
        QFETCH(int, page);
        QFETCH(QPoint, pos);
        QFETCH(int, button);
        QFETCH(bool, disable);
        Window win;
        win.w.RzPageControl1->setCurrentIndex(page);
        // The preset sets Edit71 to "abc" without running its handler, so the refresh's phosphate
        // step fails. Edit84 still shows 1,23, and exactly one box must appear: a second run would
        // add a second box.
        win.preset(Edit71, "abc");
        QWidget* t = win.target(target);
        // A disabled field still lies over the page control, so a press on it must refresh as
        // well.
        if (disable) t->setEnabled(false);
        // The context menu of a right press on a field must not block the test.
        t->setContextMenuPolicy(Qt::NoContextMenu);
        click(win.w, route, t, pos, static_cast<Qt::MouseButton>(button));
        QCOMPARE(win.text(Edit84), win.dec("1,23"));
        QCOMPARE(win.boxes, QStringList("'abc' is not a valid floating point value."));
    }

    void pressOutsideThePageControl_data() {
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QPoint>("pos");
        const auto rows = [](const char* name, QString target, QPoint pos) {
            addRouteRows(name, [&](QTestData& row) { row << target << pos; });
        };
        rows("header input Edit1", "Edit1", {5, 5});
        rows("disabled header input Edit3", "Edit3", {5, 5});
        rows("header label", "Label2", {5, 5});
        rows("single-dose heading", "GroupBox3", {5, 5});
        rows("window background", "TForm2", {300, 150});
    }
    void pressOutsideThePageControl() {
        QFETCH(Route, route);
        QFETCH(QString, target);
        QFETCH(QPoint, pos);
        Window win;
        click(win.w, route, win.target(target), pos, Qt::LeftButton);
        // Results stay empty and no box appears: presses on the header, the single-dose heading or
        // the window background start no refresh.
        QCOMPARE(win.text(Edit84), "");
        QCOMPARE(win.text(Edit75), "");
        QVERIFY(win.boxes.isEmpty());
    }

    // An empty remineralization input ends the refresh at its marker; with
    // both filled, typed-over results are replaced.
    void pressRefreshesTypedOverResults_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QStringList>("after");
        // Rows give Edit82's text and the expected Edit84, Edit75, Edit78 texts after a press.
        QTest::newRow("both filled: replaced") << "4,5" << QStringList({"1,23", "4,93", "5"});
        QTest::newRow("Edit82 empty: marker, doses kept")
            << "" << QStringList({kNoDataText, "b", "c"});
    }
    void pressRefreshesTypedOverResults() {
        QFETCH(QString, volume);
        QFETCH(QStringList, after);
        Window win;
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet7);
        selectAllAndType(win.edit(Edit82), volume);
        selectAllAndType(win.edit(Edit75), "b");
        selectAllAndType(win.edit(Edit78), "c");
        selectAllAndType(win.edit(Edit84), "a");
        // Presses the page's own background through the window, away from any field.
        click(win.w, Route::Window, win.w.TabSheet7, {700, 20}, Qt::LeftButton);
        QCOMPARE(win.text(Edit84), win.dec(after[0]));
        QCOMPARE(win.text(Edit75), win.dec(after[1]));
        QCOMPARE(win.text(Edit78), win.dec(after[2]));
    }

    // Typed characters through the filters, with the caret at the end.
    void keystrokes_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("result");
        QTest::newRow("Edit1 '100' comma") << int(Edit1) << "100"
                                           << ","
                                           << "100";
        QTest::newRow("Edit1 '100' full stop") << int(Edit1) << "100"
                                               << "."
                                               << "100";
        QTest::newRow("Edit1 '100' minus") << int(Edit1) << "100"
                                           << "-"
                                           << "100";
        QTest::newRow("Edit1 '100' 5 -> 1005") << int(Edit1) << "100"
                                               << "5"
                                               << "1005";
        QTest::newRow("Edit1 '0' 0 -> 0") << int(Edit1) << "0"
                                          << "0"
                                          << "0";
        QTest::newRow("Edit2 '8' full stop -> separator") << int(Edit2) << "8"
                                                          << "."
                                                          << "8,";
        QTest::newRow("Edit2 '8' full stop, comma refused") << int(Edit2) << "8"
                                                            << ".,"
                                                            << "8,";
        QTest::newRow("Edit2 '8' comma, full stop refused") << int(Edit2) << "8"
                                                            << ",."
                                                            << "8,";
        QTest::newRow("Edit2 '0' 5 -> 05") << int(Edit2) << "0"
                                           << "5"
                                           << "05";
        QTest::newRow("Edit73 '0' 0 -> 00") << int(Edit73) << "0"
                                            << "0"
                                            << "00";
        QTest::newRow("Edit72 '13,3' comma refused") << int(Edit72) << "13,3"
                                                     << ","
                                                     << "13,3";
        QTest::newRow("Edit82 letters, blank, sign refused") << int(Edit82) << "4,5"
                                                             << "a b-+e"
                                                             << "4,5";
        QTest::newRow("Edit83 digits pass") << int(Edit83) << "6"
                                            << "12"
                                            << "612";
        QTest::newRow("Edit80 '10' full stop -> separator") << int(Edit80) << "10"
                                                            << "."
                                                            << "10,";
        QTest::newRow("Edit79 '5' letters refused") << int(Edit79) << "5"
                                                    << "x-"
                                                    << "5";
        QTest::newRow("Edit77 lone separator typed") << int(Edit77) << ""
                                                     << "."
                                                     << ",";
        QTest::newRow("Edit75 result unfiltered") << int(Edit75) << ""
                                                  << "a,.b"
                                                  << "a,.b";
    }
    void keystrokes() {
        QFETCH(int, field);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, result);
        Window win;
        const Field f = static_cast<Field>(field);
        // The preset runs no handler, and End puts the caret after the start text so keys are
        // appended.
        win.preset(f, win.dec(start));
        QTest::keyClick(win.edit(f), Qt::Key_End);
        QTest::keyClicks(win.edit(f), keys);
        // The result field shows what was typed, separators unconverted.
        QCOMPARE(win.text(f), f == Edit75 ? result : win.dec(result));
        // The field's text and the form's stored text must agree, so a filtered keystroke is not
        // left only in the widget.
        QVERIFY(win.text(f).toStdU16String() == win.w.form().text(f));
    }

    // Typing 0 into "0" empties the field first: the change handler sees the
    // empty text, then "0", wherever the caret was.
    void leadingZeroPassesThroughEmpty_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("caretAtStart");
        QTest::newRow("Edit2 caret at the end") << int(Edit2) << false;
        QTest::newRow("Edit2 caret at the start") << int(Edit2) << true;
        QTest::newRow("Edit1 caret at the end") << int(Edit1) << false;
        QTest::newRow("Edit5 caret at the start") << int(Edit5) << true;
        QTest::newRow("Edit79 caret at the end") << int(Edit79) << false;
    }
    void leadingZeroPassesThroughEmpty() {
        QFETCH(int, field);
        QFETCH(bool, caretAtStart);
        Window win;
        const Field f = static_cast<Field>(field);
        // The preset runs no handler, and the recording handler is installed after it, so only the
        // typed key's changes are recorded.
        win.preset(f, "0");
        handlerSaw.clear();
        recordedField = f;
        win.w.form().setChangeHandler(f, recordText);
        QTest::keyClick(win.edit(f), caretAtStart ? Qt::Key_Home : Qt::Key_End);
        QTest::keyClick(win.edit(f), Qt::Key_0);
        QCOMPARE(win.text(f), "0");
        // The field ends as "0", yet the handler saw two changes: the empty text first, then "0".
        QCOMPARE(handlerSaw, QStringList({"", "0"}));
    }

    // The separator test reads the whole text: a selection holding the
    // separator does not let a second one in, and the selection stays.
    void separatorInsideSelection() {
        Window win;
        // Edit4 starts as 0,1. With all of it selected, a comma is refused because the text
        // already holds a separator, even though typing would replace that text.
        QLineEdit* e = win.edit(Edit4);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Comma);
        QCOMPARE(e->text(), win.dec("0,1"));
        QCOMPARE(e->selectedText(), win.dec("0,1"));
        QTest::keyClick(e, Qt::Key_Period);
        QCOMPARE(e->selectedText(), win.dec("0,1"));
        // A digit is let through and replaces the whole selection, leaving "7".
        QTest::keyClick(e, Qt::Key_7);
        QCOMPARE(e->text(), "7");
    }

    // Enter passes and the focus stays in the field (Edit72 too); the
    // volume field refuses it.
    void enterKeepsFocus_data() {
        QTest::addColumn<int>("field");
        QTest::newRow("Edit72") << int(Edit72);
        QTest::newRow("Edit71") << int(Edit71);
        QTest::newRow("Edit83") << int(Edit83);
        QTest::newRow("Edit1") << int(Edit1);
    }
    void enterKeepsFocus() {
        QFETCH(int, field);
        Window win;
        win.w.RzPageControl1->setCurrentWidget(win.w.TabSheet7);
        win.w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win.w));
        QLineEdit* e = win.edit(static_cast<Field>(field));
        const QString before = e->text();
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e));
        // Enter moves no focus and changes no text. In this test a refused Enter and a passed one
        // look the same.
        QCOMPARE(e->text(), before);
    }

    // Ctrl+letter types a control character: the filters refuse those of
    // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z, and Ctrl+H is Backspace. An
    // unfiltered result field handles the shortcuts as usual.
    void clipboardShortcuts_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<QString>("textAfter");
        // Traced from the data: Edit71 starts "1", the 5 typed below makes "15", and a refused
        // shortcut leaves "15" with the clipboard still "77". Ctrl+H deletes the 5, leaving "1".
        // Edit1 goes "100" to "1005". Edit84 goes "" to "5", then a working Ctrl+X moves "5" to
        // the clipboard.
        QTest::newRow("Ctrl+C copies nothing") << int(Edit71) << int(Qt::Key_C) << "77"
                                               << "15";
        QTest::newRow("Ctrl+X cuts nothing") << int(Edit71) << int(Qt::Key_X) << "77"
                                             << "15";
        QTest::newRow("Ctrl+V pastes nothing") << int(Edit71) << int(Qt::Key_V) << "77"
                                               << "15";
        QTest::newRow("Ctrl+Z undoes nothing") << int(Edit71) << int(Qt::Key_Z) << "77"
                                               << "15";
        QTest::newRow("Ctrl+Backspace deletes nothing")
            << int(Edit71) << int(Qt::Key_Backspace) << "77"
            << "15";
        QTest::newRow("Ctrl+H types Backspace") << int(Edit71) << int(Qt::Key_H) << "77"
                                                << "1";
        QTest::newRow("Ctrl+V in Edit1 pastes nothing") << int(Edit1) << int(Qt::Key_V) << "77"
                                                        << "1005";
        QTest::newRow("result field: Ctrl+X cuts") << int(Edit84) << int(Qt::Key_X) << "5"
                                                   << "";
    }
    void clipboardShortcuts() {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(QString, clipboardAfter);
        QFETCH(QString, textAfter);
        Window win;
        QLineEdit* e = win.edit(static_cast<Field>(field));
        QTest::keyClick(e, Qt::Key_End);
        // The typed 5 gives undo something to revert, so Ctrl+Z still showing "15" means undo was
        // refused.
        QTest::keyClick(e, Qt::Key_5);  // something to undo
        QGuiApplication::clipboard()->setText("77");
        // Selecting everything first means a working copy or cut would change the clipboard.
        if (key == Qt::Key_C || key == Qt::Key_X) e->selectAll();
        QTest::keyClick(e, static_cast<Qt::Key>(key), Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
        QCOMPARE(e->text(), textAfter);
        QVERIFY(win.boxes.isEmpty());
    }

    // Text that does not come by typing is not filtered: pasted letters go
    // in as they are and the conversion fails, with one error box.
    void pasteIsUnfiltered_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("contextMenu");
        QTest::addColumn<QString>("result");
        QTest::newRow("context menu into Edit71") << int(Edit71) << true << "1abc";
        QTest::newRow("Shift+Insert into Edit71") << int(Edit71) << false << "1abc";
        QTest::newRow("Shift+Insert into Edit83") << int(Edit83) << false << "6abc";
    }
    void pasteIsUnfiltered() {
        QFETCH(int, field);
        QFETCH(bool, contextMenu);
        QFETCH(QString, result);
        Window win;
        QLineEdit* e = win.edit(static_cast<Field>(field));
        QGuiApplication::clipboard()->setText("abc");
        QTest::keyClick(e, Qt::Key_End);
        if (contextMenu) {
            // Sends a mouse context-menu event at (5, 5). The field's standard menu then opens as
            // the active popup.
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, {5, 5},
                                        e->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(e, &menuEvent);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // The standard menu's Paste entry shows the paste shortcut.
            const QString pasteKeys =
                QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            QAction* paste = nullptr;
            // The Paste entry is found by the shortcut text after the tab in its label, which does
            // not depend on the menu's language.
            for (QAction* a : menu->actions())
                if (a->text().endsWith('\t' + pasteKeys)) paste = a;
            QVERIFY(paste && paste->isEnabled());
            menu->setActiveAction(paste);
            // Return on the active action triggers it, pasting "abc" after the caret placed at the
            // end.
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        }
        QCOMPARE(e->text(), result);
        // The one box quotes the whole field text, for example '1abc' for Edit71.
        QCOMPARE(win.boxes,
                 QStringList(QString("'%1' is not a valid floating point value.").arg(result)));
    }
};

// QTEST_MAIN supplies main(), which runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(CalculatorsWindowTest)
#include "calculators_window_test.moc"
