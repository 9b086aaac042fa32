/*
 * Builds the plan sheet from the fields' texts, and fills a form's grid fields from computed
 * quantities; both walk kPlanGrid and apply the mode's settings. buildPlanSheet only reads,
 * through its callback, and fillPlanGrid only sets initial texts. The helpers shown, captionOf and
 * productOf change only the two Macro rows; every other row passes through as the table gives it.
 */
#include "calc/plansheet.h"

#include <optional>
#include <stdexcept>

#include "numrules/numbers.h"

namespace zel {
namespace {

// A header caption without the tabs that widen it on the screen.
std::u16string_view inputLabel(int i) {
    std::u16string_view caption = kInputCaptions[i];
    // The trailing tabs are cut: "Объем воды в аквариуме, л.\t\t\t\t" ends at "л.". When the
    // caption has no character other than a tab, find_last_not_of gives npos, npos + 1 wraps to 0,
    // and the label is empty.
    return caption.substr(0, caption.find_last_not_of(u'\t') + 1);
}
constexpr Field kInputFields[5] = {Edit1, Edit2, Edit3, Edit4, Edit5};

bool shown(const GridLine& row, const ModeSettings& m) {
    return row.macro == MacroRow::No3   ? m.showNo3Rows
           : row.macro == MacroRow::Po4 ? m.showPo4Rows
                                        : true;
}

std::u16string_view captionOf(const GridLine& row, const ModeSettings& m) {
    return row.macro == MacroRow::No3   ? m.no3Caption
           : row.macro == MacroRow::Po4 ? m.po4Caption
                                        : row.caption;
}

// In the separate-Macro mode the two Macro rows are two products.
std::u16string productOf(const GridLine& row, DosingMode mode) {
    std::u16string product(row.product);
    // In separate mode a Macro row gets its variant appended, e.g. the row's product followed by "
    // N+К"; in the other modes both Macro rows keep the bare product.
    if (mode == DosingMode::SeparateMacro && row.macro != MacroRow::None)
        product += row.macro == MacroRow::No3 ? u" N+\u041A" : u" P+\u041A";
    return product;
}

}  // namespace

std::u16string_view modeName(DosingMode mode) {
    switch (mode) {
        case DosingMode::Nitrate:
            return u"ZEL Macro по NO3";
        case DosingMode::Phosphate:
            return u"ZEL Macro по PO4";
        case DosingMode::SeparateMacro:
            return u"раздельное внесение Macro (N+\u041A и P+\u041A)";
    }
    // Reached only by a value outside the three enumerators; it yields an empty name.
    return {};
}

PlanSheet buildPlanSheet(const std::function<std::u16string(Field)>& text, DosingMode mode,
                         char16_t separator) {
    const ModeSettings& m = modeSettings(mode);
    PlanSheet sheet;
    sheet.mode = mode;
    sheet.separator = separator;
    for (int i = 0; i < 5; ++i)
        sheet.inputs[i] = {std::u16string(inputLabel(i)), text(kInputFields[i])};
    for (int v = 0; v < 2; ++v) {
        PlanVariant& out = sheet.variants[v];
        out.title = kGridHeads[v].title;
        for (const GridLine& line : kPlanGrid) {
            // Hidden rows are skipped, so a row's index in the sheet can differ from its PlanLine:
            // in Nitrate mode the PO4 rows are hidden, and rows[1] is the Fe+Mn row.
            if (!shown(line, m)) continue;
            const GridCells& cells = line.variants[v];
            PlanRow r;
            r.captionField = cells.caption;
            // The caption is read from its field rather than from the mode, so the sheet shows
            // whatever the field holds.
            r.caption = text(cells.caption);
            r.product = productOf(line, mode);
            r.red = line.red;
            r.hasDays = cells.hasDays();
            // Trace rows keep default day cells: empty text, kind Empty and no field.
            if (r.hasDays)
                for (int d = 0; d < 7; ++d)
                    r.days[d] = {text(cells.days[d]), cells.kinds[d], cells.days[d]};
            r.hasRise = cells.hasRise();
            if (r.hasRise) {
                r.riseField = cells.rise;
                r.rise = text(cells.rise);
            }
            out.rows.push_back(std::move(r));
        }
    }
    return sheet;
}

void fillPlanGrid(Form& form, const Quantities& quantities, DosingMode mode) {
    const ModeSettings& m = modeSettings(mode);
    // The first quantity with this variable and a text wins; if none has a text, the cell gets
    // "нет".
    auto shownText = [&](PlanVar var) {
        for (const Quantity& q : quantities)
            if (q.var == var && q.text) return *q.text;
        return std::u16string(kNo);
    };
    for (const GridLine& line : kPlanGrid)
        for (const GridCells& cells : line.variants) {
            // Every row of both grids is written, including rows the mode hides, so switching
            // modes later finds them filled.
            form.setInitial(cells.caption, captionOf(line, m));
            for (int d = 0; d < 7 && cells.hasDays(); ++d) {
                if (cells.kinds[d] == DayKind::Dose)
                    form.setInitial(cells.days[d], shownText(cells.dose));
                // Empty and Control days are left untouched; only ControlText days get "Контроль".
                if (cells.kinds[d] == DayKind::ControlText)
                    form.setInitial(cells.days[d], kControlText);
            }
            if (cells.hasRise()) form.setInitial(cells.rise, shownText(cells.riseOf));
        }
}

}  // namespace zel
