/*
 * Reads the shared table kPlanGrid to list a row's dosing-day fields, to map a state variable back
 * to its row's weekly target, and to write a row's dose, rise or marker text into the form's
 * fields.
 */
#include "calc/plangrid.h"

#include <stdexcept>

#include "calc/form.h"
#include "numrules/numbers.h"

namespace zel {

std::vector<Field> doseCells(const GridCells& cells) {
    std::vector<Field> out;
    for (int d = 0; d < 7; ++d)
        if (cells.kinds[d] == DayKind::Dose) out.push_back(cells.days[d]);
    return out;
}

// Rows are searched top to bottom, Variant 1 before Variant 2, and the dose is tested before the
// rise; a variable found in no row throws logic_error.
PlanNeeds planNeeds(PlanVar quantity) {
    for (const GridLine& line : kPlanGrid)
        for (const GridCells& cells : line.variants) {
            if (cells.dose == quantity) return {line.target, false};
            if (cells.riseOf == quantity) return {line.target, true};
        }
    throw std::logic_error("plan quantity without a grid row");
}

void showDose(Form& form, PlanLine line, int variant) {
    const GridCells& cells = gridCells(line, variant);
    // The dose is formatted once with the form's separator and then goes through showDoseText, so
    // numbers and the marker fill exactly the same cells.
    showDoseText(form, display(form.s.*cells.dose, form.separator()), line, variant);
}

void showRise(Form& form, PlanLine line, int variant) {
    const GridCells& cells = gridCells(line, variant);
    form.show(form.s.*cells.riseOf, {cells.rise});
}

void showDoseText(Form& form, std::u16string_view text, PlanLine line, int variant) {
    for (Field f : doseCells(gridCells(line, variant))) form.showText(text, {f});
}

}  // namespace zel
