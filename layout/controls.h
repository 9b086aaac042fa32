#pragma once
// The window's fixed-position controls as plain data, read by both front
// ends (the Qt window in ui/, the Win32 window in win/window/). Each row
// names the control, its parent (by name), its place and size in pixels at
// 96 dpi, its kind, text and look; each front end builds its own controls
// from the rows and keeps its own wiring. Handlers reach the built controls
// by name, never by their visible text.
//
//   {"Edit1", "TForm2", 492, 9, 74, 21, Kind::Edit, u"100", Look::Input}

#include <array>
#include <span>
#include <vector>

#include "calc/fields.h"

namespace zel::layout {

// Rows: a label of several lines (separated by '\n'), one line per row; the
// rows share its height evenly.
enum class Kind { Label, Edit, GroupBox, Picture, Radio, Rows };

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
    EmptyWhite,  // fixed white, centred, thin flat frame
    SingleDose,  // money green, centred, double-width raised frame
};

struct ControlRow {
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
};

// --- The frame ---
inline constexpr char16_t kCaption[] = u"Калькулятор удобрений ZEL  ulvora beta  0.2 ";
inline constexpr int kClientWidth = 788, kClientHeight = 486;
// RzPageControl1 on the window, its tab row 20 high, and its pages in tab order.
struct PageControlPlace {
    int x, y, w, h, tabHeight;
};
inline constexpr PageControlPlace kPageControl = {8, 161, 772, 312, 20};
struct PageRow {
    const char* name;
    const char16_t* caption;
};
inline constexpr PageRow kPages[] = {
    {"TabSheet5", u"Вариант 1"},
    {"TabSheet6", u"Вариант 2"},
    {"TabSheet7", u"Другие расчёты"},
    {"TabSheet8", u"Инфо"},
};

// --- The areas, in creation order ---
// The header: logo, labels, Edit1-Edit5, the single-dose heading and the
// radio buttons (the page control comes between GroupBox3 and the buttons).
std::span<const ControlRow> headerRows();
// The grids of "Вариант 1" and "Вариант 2" with their single-dose columns.
std::span<const ControlRow> planRows();
// GroupBox5 on TabSheet7: the phosphate dose for a corrected proportion.
std::span<const ControlRow> phosphateRows();
// GroupBox2 (corrective doses) and GroupBox4 (remineralization) on TabSheet7.
std::span<const ControlRow> calculatorRows();
// The info tab.
std::span<const ControlRow> infoRows();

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
