#pragma once
// The command line's JSON: one object on one line that a script can read,
// written by the program's one JSON writer (calc/json.h).
//
// It starts with the object earlier versions wrote, each quantity's display
// text under its name ({"khrez":"1,23"}), and adds
//   "quantities": each quantity's number as a JSON number (the digits as
//                 displayed, a full stop as separator, null where the window
//                 shows no value), its text, and its label and unit as the
//                 window names them, with the plan's variant and kind;
//   "plan":       (plan only) the mode and both plans as the grids show them:
//                 variants -> rows -> seven days {day, kind, amount, text}
//                 and the rise, the structure of the CSV table.
//
//   scriptJson(remineral, {{"khrez", u"1,23"}}, nullptr)
//     -> {"khrez":"1,23","quantities":{"khrez":{"value":1.23,"text":"1,23",
//        "label":"Необходимое количества реактива","unit":null}}}

#include <string>

#include "calc/json.h"
#include "calc/plansheet.h"
#include "calc/report.h"

namespace zel::cli {

// `sheet`: the plan as the grids show it, for the plan; nullptr otherwise.
std::string scriptJson(const Report& report, const Quantities& quantities, const PlanSheet* sheet,
                       char16_t separator);

// The number a display text shows, as JSON writes it: u"1,67" with ',' ->
// 1.67, u"-1,5E-5" -> -1.5E-5; null for a marker or an empty text.
Json jsonNumber(std::u16string_view text, char16_t separator);
// A computed number as JSON writes it: the shortest digits that read back
// as the same double. jsonNumber(0.1) -> 0.1
Json jsonNumber(double v);

}  // namespace zel::cli
