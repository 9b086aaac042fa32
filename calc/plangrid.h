#pragma once
// The two weekly plan grids, "Вариант 1" and "Вариант 2", written once: for
// each row its caption, product and weekly target, and per variant the
// caption field, the seven day fields Monday to Sunday with the kind of each,
// the single-dose cell, and the state variables shown in the dosing days and
// in the single-dose cell. Everything that lays out, fills, names or prints a
// grid reads this table: the window's geometry, the recalculation pass and
// the header handlers, the plan sheet and its writers, the command line's
// report and the accessibility names.
//
//   const GridCells& no3 = gridCells(PlanLine::MacroNo3, 0);
//   no3.days[1], no3.kinds[1]   -> Edit26, DayKind::Dose
//   no3.days[5], no3.kinds[5]   -> Edit30, DayKind::ControlText ("Контроль")
//   no3.rise, no3.riseOf        -> Edit60, &State::ppmpono3
//
// Header-only and constexpr, so that the window layouts read it without
// linking the computations.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "calc/products.h"
#include "calc/state.h"

namespace zel {

class Form;

enum class DayKind : char {
    Empty,        // a day the row is not dosed on, in the window colour
    EmptyWhite,   // the same, fixed white whatever the desktop's colours
    Dose,         // a dosing day: the row's dose, or "нет"
    Control,      // Saturday, the control day, empty
    ControlText,  // Saturday in the Macro rows: the text "Контроль"
};

inline constexpr bool isControl(DayKind k) {
    return k == DayKind::Control || k == DayKind::ControlText;
}

// The rows both grids share, top to bottom. The first five have day cells;
// the trace-element rows below them have only a single-dose cell.
enum class PlanLine {
    MacroNo3,
    MacroPo4,
    FeMn,
    Antistress,
    Micro,
    Mn,
    Zn,
    BoronBelow,
    BoronAbove,
    Cu,
    Mo
};
inline constexpr int kPlanLineCount = 11;
inline constexpr int kDayLineCount = 5;
inline constexpr int kSaturday = 5;  // index into the days, Monday = 0

// Which Macro row a line is: the dosing mode shows, hides and captions them.
enum class MacroRow { None, No3, Po4 };

using PlanVar = double State::*;

// One row of one grid.
struct GridCells {
    Field caption;
    std::array<Field, 7> days;  // Monday to Sunday; none on the trace rows
    std::array<DayKind, 7> kinds;
    Field rise;      // the single-dose cell; none on the Antistress row
    PlanVar dose;    // shown in every dosing day; none on the trace rows
    PlanVar riseOf;  // shown in the single-dose cell
    bool hasDays() const { return days[0] != Field{}; }
    bool hasRise() const { return rise != Field{}; }
};

struct GridLine {
    std::u16string_view caption;  // the design caption; the Macro rows' follow the mode
    std::u16string_view product;  // empty on the trace rows
    MacroRow macro;
    std::optional<Field> target;  // the weekly target besides the volume; none for Antistress
    bool red;                     // "Micro по В < kH4" is drawn in red
    std::array<GridCells, 2> variants;
};

// The header row of a grid: the disabled corner cell with the variant's
// title, and the seven day headers from `firstDayHeader` on.
struct GridHead {
    Field corner;
    std::u16string_view title;
    Field firstDayHeader;
};

namespace grid_detail {
// "-D-D-KD" -> one kind per day: '-' empty, 'W' empty fixed white, 'D' dosing,
// 'C' control, 'K' control with "Контроль".
consteval std::array<DayKind, 7> kinds(const char (&s)[8]) {
    std::array<DayKind, 7> k{};
    for (int d = 0; d < 7; ++d)
        k[d] = s[d] == 'D'   ? DayKind::Dose
               : s[d] == 'C' ? DayKind::Control
               : s[d] == 'K' ? DayKind::ControlText
               : s[d] == 'W' ? DayKind::EmptyWhite
               : s[d] == '-' ? DayKind::Empty
                             : throw "unknown day kind";
    return k;
}
inline constexpr std::array<Field, 7> kNoDays{};
inline constexpr std::array<DayKind, 7> kNoKinds{};
}  // namespace grid_detail

inline constexpr GridHead kGridHeads[2] = {
    {Edit6, u"Вариант 1", Edit18},
    {Edit85, u"Вариант 2", Edit97},
};

// The Saturday cells of the Fe+Mn, Antistress and Micro rows and the Variant
// 1 boron rises (Edit68 above Edit67) are numbered out of order in the design.
// clang-format off
inline constexpr GridLine kPlanGrid[kPlanLineCount] = {
    {u"ZEL Macro, по NO3, ml", productName(Product::Macro), MacroRow::No3, Edit2, false, {{
        {Edit7, {Edit25, Edit26, Edit27, Edit28, Edit29, Edit30, Edit31}, grid_detail::kinds("-D-D-KD"),
         Edit60, &State::pmpono3, &State::ppmpono3},
        {Edit86, {Edit104, Edit105, Edit106, Edit107, Edit108, Edit109, Edit110}, grid_detail::kinds("DDDDDKD"),
         Edit139, &State::pmpono32, &State::ppmpono32}}}},
    {u"ZEL Macro, по PO4 ml", productName(Product::Macro), MacroRow::Po4, Edit3, false, {{
        {Edit8, {Edit32, Edit33, Edit34, Edit35, Edit36, Edit37, Edit38}, grid_detail::kinds("-D-D-KD"),
         Edit61, &State::pmppo4, &State::ppmppo4},
        {Edit87, {Edit111, Edit112, Edit113, Edit114, Edit115, Edit116, Edit117}, grid_detail::kinds("DDDDDKD"),
         Edit140, &State::pmppo42, &State::ppmppo42}}}},
    {u"ZEL Fe+Mn, по Fe", productName(Product::FeMn), MacroRow::None, Edit5, false, {{
        {Edit9, {Edit39, Edit40, Edit41, Edit42, Edit43, Edit51, Edit45}, grid_detail::kinds("--D--CD"),
         Edit62, &State::pmf, &State::pnkmf},
        {Edit88, {Edit118, Edit119, Edit120, Edit121, Edit122, Edit129, Edit123}, grid_detail::kinds("DD-DDC-"),
         Edit142, &State::pmf2, &State::pnkmf2}}}},
    {u"ZEL Antistress", productName(Product::Antistress), MacroRow::None, std::nullopt, false, {{
        {Edit10, {Edit46, Edit47, Edit48, Edit49, Edit50, Edit44, Edit52}, grid_detail::kinds("-----CD"),
         Field{}, &State::antistress, nullptr},
        {Edit89, {Edit124, Edit125, Edit126, Edit127, Edit128, Edit137, Edit130}, grid_detail::kinds("-----CD"),
         Field{}, &State::antistress, nullptr}}}},
    {u"ZEL Micro по Fe", productName(Product::Micro), MacroRow::None, Edit4, false, {{
        {Edit11, {Edit53, Edit54, Edit55, Edit56, Edit57, Edit58, Edit59}, grid_detail::kinds("D-D-DC-"),
         Edit64, &State::zelmicropofe, &State::pzelmicro},
        {Edit90, {Edit131, Edit132, Edit133, Edit134, Edit135, Edit138, Edit136}, grid_detail::kinds("W-D-WCD"),
         Edit143, &State::zelmicropofe2, &State::pzelmicro2}}}},
    {u"Micro по Mn", u"", MacroRow::None, Edit4, false, {{
        {Edit12, grid_detail::kNoDays, grid_detail::kNoKinds, Edit65, nullptr, &State::pzelmicromn},
        {Edit91, grid_detail::kNoDays, grid_detail::kNoKinds, Edit144, nullptr, &State::pzelmicromn2}}}},
    {u"Micro по Zn", u"", MacroRow::None, Edit4, false, {{
        {Edit13, grid_detail::kNoDays, grid_detail::kNoKinds, Edit66, nullptr, &State::pzelmicrozn},
        {Edit92, grid_detail::kNoDays, grid_detail::kNoKinds, Edit145, nullptr, &State::pzelmicrozn2}}}},
    // Cyrillic В in this caption, Latin B in the next.
    {u"Micro по \u0412 < kH4", u"", MacroRow::None, Edit4, true, {{
        {Edit14, grid_detail::kNoDays, grid_detail::kNoKinds, Edit68, nullptr, &State::pzelmicrobm},
        {Edit93, grid_detail::kNoDays, grid_detail::kNoKinds, Edit146, nullptr, &State::pzelmicrobm2}}}},
    {u"Micro по B > kH4", u"", MacroRow::None, Edit4, false, {{
        {Edit15, grid_detail::kNoDays, grid_detail::kNoKinds, Edit67, nullptr, &State::pzelmicrobb},
        {Edit94, grid_detail::kNoDays, grid_detail::kNoKinds, Edit147, nullptr, &State::pzelmicrobb2}}}},
    {u"Micro по Cu", u"", MacroRow::None, Edit4, false, {{
        {Edit16, grid_detail::kNoDays, grid_detail::kNoKinds, Edit69, nullptr, &State::pzelmicrocu},
        {Edit95, grid_detail::kNoDays, grid_detail::kNoKinds, Edit148, nullptr, &State::pzelmicrocu2}}}},
    {u"Micro по Mo", u"", MacroRow::None, Edit4, false, {{
        {Edit17, grid_detail::kNoDays, grid_detail::kNoKinds, Edit70, nullptr, &State::pzelmicromo},
        {Edit96, grid_detail::kNoDays, grid_detail::kNoKinds, Edit149, nullptr, &State::pzelmicromo2}}}},
};
// clang-format on

constexpr const GridLine& gridLine(PlanLine line) {
    return kPlanGrid[static_cast<int>(line)];
}
constexpr const GridCells& gridCells(PlanLine line, int variant) {
    return gridLine(line).variants[variant];
}

// The dosing-day fields of a row, Monday to Sunday:
// doseCells(gridCells(PlanLine::FeMn, 0)) -> {Edit41, Edit45}.
std::vector<Field> doseCells(const GridCells& cells);

// The row that shows a plan quantity, as a dose or as a rise: the command
// line's report asks which weekly target a quantity needs.
struct PlanNeeds {
    std::optional<Field> target;
    bool rise = false;
};
PlanNeeds planNeeds(PlanVar quantity);

// Writes into the grid fields of the form, in the day order of the table:
// the number display of the row's dose into its dosing days, of its rise into
// its single-dose cell, or a text (the marker "нет") into its dosing days.
void showDose(Form& form, PlanLine line, int variant);
void showRise(Form& form, PlanLine line, int variant);
void showDoseText(Form& form, std::u16string_view text, PlanLine line, int variant);

}  // namespace zel
