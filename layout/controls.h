#pragma once
// The whole window as plain data, read by both front ends (the Qt window in
// qt/, the Win32 window in win/). Each row names the control, its
// parent (by name), its place and size in pixels at 96 dpi, its kind, text
// and look; an edit field's row also carries its field. The rows come in
// creation order (later rows are drawn over earlier ones); each front end
// builds its own controls from them and applies what they say. Handlers
// reach the built controls by name, never by their visible text.
//
//   {"Edit1", "TForm2", 492, 9, 74, 21, Kind::Edit, u"100", Look::Input}  (field Edit1)

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "calc/plangrid.h"

namespace zel {
class Form;
}

namespace zel::layout {

// Rows: a label of several lines (separated by '\n'), one line per row; the
// rows share its height evenly. PageControl: the tabbed page control; its
// pages follow it as rows of kind Page, in tab order, the caption their text.
// Button: a push button, its caption the text. List: a list of texts, one
// selected at a time (the tanks). Combo: a drop-down list of fixed items, one
// per line of its text, the first selected. Check: a check box, its caption
// the text. Table: rows of texts under column headings, read-only, a row
// selected at a time. Chart: an area a face paints a ChartLayout on
// (layout/chart.h), the chart's own white whatever the desktop's colours.
enum class Kind {
    Label,
    Edit,
    GroupBox,
    Picture,
    Radio,
    Rows,
    PageControl,
    Page,
    Button,
    List,
    Combo,
    Check,
    Table,
    Chart
};

enum class Look {
    Plain,       // labels, pictures, group boxes, radio buttons
    Input,       // cream, centred, 2-px flat frame (calculator and header inputs)
    Result,      // money green, centred, 2-px flat frame
    Caption,     // grid caption: window colour, left, thin flat frame
    DayHeader,   // window colour, centred, thin flat frame
    Corner,      // money green, left, thin flat frame, disabled
    Dosing,      // money green, centred, thin flat frame
    Control,     // yellow, centred, thin flat frame
    Empty,       // window colour, centred, thin flat frame
    EmptyWhite,  // an empty day the design made white: drawn as Empty
    SingleDose,  // money green, centred, double-width raised frame
};

// The look of a plan grid's day cell, in the window and on paper alike:
// dayLook(DayKind::Control) -> Look::Control (yellow).
constexpr Look dayLook(DayKind kind) {
    switch (kind) {
        case DayKind::Dose:
            return Look::Dosing;
        case DayKind::Control:
        case DayKind::ControlText:
            return Look::Control;
        case DayKind::EmptyWhite:
            return Look::EmptyWhite;
        case DayKind::Empty:
            break;
    }
    return Look::Empty;
}

// The field of an edit control's name: fieldNamed("Edit26") -> Edit26;
// Field(0) for any other name ("Label4", "Edit", "Edit150").
constexpr Field fieldNamed(std::string_view name) {
    if (!name.starts_with("Edit") || name.size() == 4) return Field(0);
    int n = 0;
    for (char c : name.substr(4)) {
        if (c < '0' || c > '9') return Field(0);
        n = n * 10 + (c - '0');
        if (n >= kFieldCount) return Field(0);
    }
    return Field(n);
}
static_assert(fieldNamed("Edit26") == Edit26 && fieldNamed("Label4") == Field(0));

struct ControlRow {
    constexpr ControlRow(const char* name, const char* parent, int x, int y, int w, int h,
                         Kind kind, const char16_t* text = u"", Look look = Look::Plain,
                         int fontPx = 11, bool bold = false, bool red = false, bool hidden = false,
                         bool disabled = false)
        : name(name),
          parent(parent),
          x(x),
          y(y),
          w(w),
          h(h),
          kind(kind),
          text(text),
          look(look),
          fontPx(fontPx),
          bold(bold),
          red(red),
          hidden(hidden),
          disabled(disabled),
          field(kind == Kind::Edit ? fieldNamed(name) : Field(0)) {}

    const char* name;
    const char* parent;
    int x, y, w, h;
    Kind kind;
    const char16_t* text = u"";  // a picture's resource path, ":/assets/logo.jpg"
    Look look = Look::Plain;
    int fontPx = 11;  // 11 px = Tahoma 8 pt, 13 px = 10 pt
    bool bold = false;
    bool red = false;     // text colour red (255, 0, 0)
    bool hidden = false;  // visible at start unless set
    bool disabled = false;
    Field field;           // an edit field's own (Edit26 -> 26); 0 for other controls
    bool heading = false;  // a page: the single-dose heading shows while it is open
};

// A combo's items: its row's text, one item per line:
//   comboItems({..., Kind::Combo, u"NO3\nPO4\nFe"}) -> {"NO3", "PO4", "Fe"}
std::vector<std::u16string> comboItems(const ControlRow& row);
// A caption as a label shows it and a box quotes it: the design's trailing
// tabs only widen the label.
//   shownCaption(u"Объем воды в аквариуме, л.\t\t") -> "Объем воды в аквариуме, л."
std::u16string_view shownCaption(std::u16string_view caption);

// --- The frame ---
inline constexpr char16_t kCaption[] = u"Калькулятор удобрений ZEL  ulvora beta  0.2 ";

// The application title, which captions the error boxes: the executable's
// file name (without its folder, which each platform splits off its own
// way) up to its first full stop, every character after the first in lower
// case by the toolkit's rule `lower`:
//   applicationTitle(u"ZelCalc.Bin.x", lower) -> "Zelcalc"
template <class Lower>
std::u16string applicationTitle(std::u16string_view fileName, Lower lower) {
    std::u16string name(fileName.substr(0, fileName.find(u'.')));
    if (name.size() > 1) name = name.substr(0, 1) + lower(std::u16string_view(name).substr(1));
    return name;
}
inline constexpr int kClientWidth = 788, kClientHeight = 486;
// The page control's tab row; its pages fill the pane below it, inside a
// one-pixel frame.
inline constexpr int kTabHeight = 20;
// The controls that only the first two pages show: the single-dose heading
// over their single-dose columns, and its arrow.
inline constexpr const char* kHeadingControls[] = {"GroupBox3", "Image1"};

// Every row of the window in creation order: the header (the page control
// and its pages come between GroupBox3 and the radio buttons), then the
// pages' controls.
std::span<const ControlRow> windowRows();
// The page rows of the page control, in tab order.
std::span<const ControlRow> pageRows();
// Gives the form every field's start text, the text of its row; the
// inputs' design decimals in the form's separator. Runs no handler.
void setStartTexts(Form& form);
// Whether a label sizes itself exactly to its caption (the info tab's, so
// that a link reacts over its text only) rather than to at least its design
// width.
constexpr bool fitsCaptionExactly(const ControlRow& row) {
    return std::string_view(row.parent) == "TabSheet8";
}

// --- The areas, in creation order ---
// The header: logo, labels, Edit1-Edit5, the single-dose heading, the page
// control with its pages, and the radio buttons.
std::span<const ControlRow> headerRows();
// The grids of "Вариант 1" and "Вариант 2" with their single-dose columns.
std::span<const ControlRow> planRows();
// GroupBox5 on TabSheet7: the phosphate dose for a corrected proportion.
std::span<const ControlRow> phosphateRows();
// GroupBox2 (corrective doses) and GroupBox4 (remineralization) on TabSheet7.
std::span<const ControlRow> calculatorRows();
// The info tab.
std::span<const ControlRow> infoRows();
// The tanks tab, after the four of the calculator (layout/tanks.h).
std::span<const ControlRow> tankRows();
// The open tank's logbook tab, after the tanks tab, is built apart from these
// rows (logRows() in layout/logbook.h).

// --- Keyboard focus orders ---
// The window's own controls: the header inputs, then the page control, then
// the radio buttons.
inline constexpr std::array<Field, 5> kHeaderFocusOrder = {Edit1, Edit2, Edit3, Edit4, Edit5};
// Inside each grid (Variant 1, then Variant 2): the caption column top to
// bottom, the day headers, the day cells row by row with a few Saturdays
// moved, then the single-dose cells.
std::array<std::vector<int>, 2> planFocusOrders();
// Across the other-calculations tab: the corrective doses, the phosphate-dose
// calculator, the remineralization.
inline constexpr std::array<Field, 14> kCalculatorFocusOrder = {
    Edit71, Edit72, Edit73, Edit74, Edit76, Edit77, Edit75,
    Edit78, Edit79, Edit80, Edit81, Edit82, Edit83, Edit84};

}  // namespace zel::layout
