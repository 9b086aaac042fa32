#pragma once
// The weekly plans as the grids show them, built once and handed to every
// writer (text, CSV, clipboard table, iCalendar, the printed page): the five
// header inputs, the dosing mode, and for each variant the rows the mode shows
// with their captions, seven day cells and single-dose rise, each cell's text
// exactly as its grid field holds it. No writer computes anything.
//
//   Form f(u',');                       // the grid texts, e.g. from fillPlanGrid
//   PlanSheet s = buildPlanSheet([&](Field x) { return f.text(x); },
//                                DosingMode::Nitrate, u',');
//   s.variants[0].rows[0].caption        -> "ZEL Macro, по NO3, ml"
//   s.variants[0].rows[0].days[1].text   -> "1" (Вт, a dosing day)
//   s.variants[0].rows[0].days[5].text   -> "Контроль"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "calc/form.h"
#include "calc/modes.h"
#include "calc/plangrid.h"
#include "calc/report.h"

namespace zel {

// A day cell: its text, its kind in the grid (calc/plangrid.h) and the grid
// field it comes from.
struct PlanCell {
    std::u16string text;
    DayKind kind = DayKind::Empty;
    Field field{};
};

struct PlanRow {
    std::u16string caption;
    // The product dosed in this row ("ZEL Macro", "ZEL Fe+Mn"); empty for the
    // trace-element rows, which have no days.
    std::u16string product;
    bool red = false;      // "Micro по В < kH4" is printed in red, as in the grid
    bool hasDays = false;  // the trace-element rows have only a rise
    std::array<PlanCell, 7> days;
    bool hasRise = false;  // the Antistress row has no rise
    std::u16string rise;
    Field captionField{}, riseField{};
};

struct PlanVariant {
    std::u16string title;  // "Вариант 1"
    std::vector<PlanRow> rows;
};

struct PlanInput {
    std::u16string label;  // the header label without its trailing tabs
    std::u16string text;   // the field's text as typed
};

struct PlanSheet {
    DosingMode mode = DosingMode::Nitrate;
    char16_t separator = u',';
    std::array<PlanInput, 5> inputs;  // volume, NO3, PO4, Micro Fe, Fe+Mn Fe
    std::array<PlanVariant, 2> variants;
};

inline constexpr std::u16string_view kDayNames[7] = {u"Пн", u"Вт", u"Ср", u"Чт",
                                                     u"Пт", u"Сб", u"Вс"};
inline constexpr std::u16string_view kRiseHeading = u"Повышение, мг/л";
inline constexpr char16_t kControlText[] = u"Контроль";
// The header's captions of the five inputs as the window writes them; the
// tabs only widen Label1 and Label3, and the sheet leaves them out.
inline constexpr const char16_t* kInputCaptions[5] = {
    u"Объем воды в аквариуме, л.\t\t\t\t",
    u"Необходимая недельная дозировка по NO3, мг/л",
    u"или необходимая недельная дозировка по PO4, мг/л\t",
    u"Необходимая недельная дозировка ZEL Micro по Fe, мг/л",
    u"Необходимая недельная дозировка ZEL Fe+Mn по Fe, мг/л",
};
// What the mode is called on paper and in a calendar's description.
std::u16string_view modeName(DosingMode mode);

// The sheet from the grid fields' texts (the window's widgets, or a Form that
// fillPlanGrid filled). Rows the mode hides are left out.
PlanSheet buildPlanSheet(const std::function<std::u16string(Field)>& text, DosingMode mode,
                         char16_t separator);

// Writes into the form's grid fields what the window shows for these plan
// quantities (computePlan's result, each found by its state variable): the
// mode's captions, "Контроль" in the Macro rows' control days, each dose in
// its dosing days and each rise in its single-dose cell, "нет" where a
// quantity has no value.
void fillPlanGrid(Form& form, const Quantities& quantities, DosingMode mode);

}  // namespace zel
