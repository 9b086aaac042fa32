/*
 * Turns a calculator's computed quantities, and for the plan its sheet, into one JSON object for
 * scripts. Labels come from one of two places: a plan quantity tied to a grid variable is looked
 * up in the plan grid by placeOf and captioned by captionIn, while any other quantity takes the
 * label of the report's rendered text line at its own position. Display texts become JSON numbers
 * only when the JSON reader reads them back digit for digit, and computed doubles get the shortest
 * digits that round-trip.
 */
#include "cli/json.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "calc/plangrid.h"
#include "numrules/errors.h"

namespace zel::cli {
namespace {

Json text(std::u16string_view utf16) {
    return Json::string(toUtf8(utf16));
}

// An absent text becomes an empty Json, which is written as null, as the "unit":null of the
// header's example shows.
Json textOrNull(const std::optional<std::u16string>& t) {
    return t ? text(*t) : Json();
}

// The label and unit of a calculator's result, as the window's label beside
// its field says them and the report's text lines repeat them: the line
// "Необходимо внести фосфата, мл:  4,93" -> {"Необходимо внести фосфата, мл", "мл"};
// no unit where the label names none.
struct Label {
    std::u16string label;
    std::optional<std::u16string> unit;
};

// Pairs each quantity with the rendered line at the same index, so this relies on renderText
// writing one line per quantity, in the quantities' order. A line without ':' keeps the whole line
// as its label.
std::vector<Label> calculatorLabels(const Report& report, const Quantities& quantities) {
    std::vector<Label> labels;
    const std::u16string lines = report.renderText(quantities);
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find(u'\n', at);
        // When no '\n' is left, end is npos and substr clamps the count, so the last line runs to
        // the end of the text.
        const std::u16string line = lines.substr(at, end - at);
        Label l{line.substr(0, line.find(u':')), std::nullopt};
        // The last ", " is taken, so "Доза, раствор, мл" gives the unit "мл" and keeps the earlier
        // comma in the label.
        if (const auto comma = l.label.rfind(u", "); comma != std::u16string::npos)
            l.unit = l.label.substr(comma + 2);
        labels.push_back(std::move(l));
        // Past the final '\n' the loop stops, so a text ending in a newline adds no empty label.
        at = end == std::u16string::npos ? lines.size() : end + 1;
    }
    return labels;
}

// Where a plan quantity shows: its grid line, variant (none for Antistress,
// which both plans share) and whether it is the rise.
struct PlanPlace {
    const GridLine* line = nullptr;
    std::optional<int> variant;
    bool rise = false;
};

// Scans every grid line and both variants. If no cells name var, line stays null. If more than one
// cell names it, variant drops to none. The line and the rise flag come from the last match.
PlanPlace placeOf(PlanVar var) {
    PlanPlace p;
    for (const GridLine& line : kPlanGrid)
        for (int v = 0; v < 2; ++v) {
            const GridCells& cells = line.variants[v];
            if (cells.dose != var && cells.riseOf != var) continue;
            // A second match means the quantity is shared, so its variant is cleared rather than
            // set to the later index.
            p.variant = p.line ? std::nullopt : std::optional<int>(v);
            p.line = &line;
            p.rise = cells.riseOf == var;
        }
    return p;
}

// The caption the grid shows for the line in this mode, or its design
// caption where the mode hides the row.
std::u16string captionIn(const PlanSheet& sheet, const PlanPlace& p) {
    // Callers pass only a place with a line. A shared quantity reads its caption field from
    // variant 0, and the first row of any variant showing that field supplies the caption.
    const Field field = p.line->variants[p.variant.value_or(0)].caption;
    for (const PlanVariant& v : sheet.variants)
        for (const PlanRow& row : v.rows)
            if (row.captionField == field) return row.caption;
    return std::u16string(p.line->caption);
}

const char* kindName(DayKind kind) {
    // Control is tested before Dose, so every kind that is neither of the two is reported as
    // "empty".
    return isControl(kind) ? "control" : kind == DayKind::Dose ? "dose" : "empty";
}

Json planJson(const PlanSheet& sheet) {
    const char16_t sep = sheet.separator;
    Json plan = Json::object();
    plan.add("mode", Json::string(std::string(modeKey(sheet.mode))));
    Json& days = plan.add("days", Json::array());
    for (const std::u16string_view day : kDayNames) days.push(text(day));
    plan.add("rise_label", text(kRiseHeading));
    Json& variants = plan.add("variants", Json::array());
    for (std::size_t v = 0; v < sheet.variants.size(); ++v) {
        const PlanVariant& variant = sheet.variants[v];
        Json& out = variants.push(Json::object());
        out.add("variant", Json::number(static_cast<long long>(v + 1)));
        out.add("title", text(variant.title));
        Json& rows = out.add("rows", Json::array());
        for (const PlanRow& row : variant.rows) {
            Json& r = rows.push(Json::object());
            r.add("label", text(row.caption));
            r.add("product", row.product.empty() ? Json() : text(row.product));
            Json& cells = r.add("days", Json::array());
            for (int d = 0; d < 7; ++d) {
                const PlanCell& cell = row.days[d];
                // A row without days still writes seven cells, each empty with empty text, so
                // every row has the same shape.
                const DayKind kind = row.hasDays ? cell.kind : DayKind::Empty;
                Json& c = cells.push(Json::object());
                c.add("day", text(kDayNames[d]));
                c.add("kind", Json::string(kindName(kind)));
                // Only dose cells carry an amount, read with the sheet's separator. A dose text
                // that is not a number gives null.
                c.add("amount", kind == DayKind::Dose ? jsonNumber(cell.text, sep) : Json());
                c.add("text", text(row.hasDays ? cell.text : u""));
            }
            r.add("rise", row.hasRise ? jsonNumber(row.rise, sep) : Json());
            r.add("rise_text", row.hasRise ? text(row.rise) : Json());
        }
    }
    return plan;
}

}  // namespace

// Starts from %.17g, which always reads back exactly, then tries 1 to 17 significant digits and
// keeps the first that does. For example, 0.1 already reads back at "%.1g", while 1.0/3 needs 16
// digits: 0.3333333333333333.
Json jsonNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    for (int digits = 1; digits <= 17; ++digits) {
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "%.*g", digits, v);
        if (std::strtod(shorter, nullptr) == v) {
            std::snprintf(buf, sizeof buf, "%s", shorter);
            break;
        }
    }
    return Json::number(buf);
}

// Swaps the separator for '.', and any character beyond ASCII gives null at once. So u"1,67" with
// ',' gives "1.67", while a marker in Cyrillic never reaches the parser.
Json jsonNumber(std::u16string_view text, char16_t separator) {
    std::string number;
    for (char16_t c : text) {
        if (c == separator) c = u'.';
        if (c > 0x7F) return Json();
        number += static_cast<char>(c);
    }
    // The JSON reader says what a number is: "1.67" and "-1.5E-5" are,
    // "1." and "+1" are not.
    try {
        const Json read = Json::parse(number);
        // Comparing the parsed text with the input keeps only numbers the reader takes whole, so
        // the value keeps exactly the displayed digits.
        if (read.isNumber() && read.text() == number) return read;
    } catch (const JsonError&) {
    }
    return Json();
}

std::string scriptJson(const Report& report, const Quantities& quantities, const PlanSheet* sheet,
                       char16_t separator) {
    // The object earlier versions wrote first: each quantity's text by name.
    Json out = Json::object();
    // These plain name-to-text pairs come before "quantities", so older readers still find them at
    // the top level.
    for (const Quantity& q : quantities) out.add(std::string(q.name), textOrNull(q.text));
    Json& all = out.add("quantities", Json::object());
    // A report without renderText gets no labels, and then its quantities carry only value and
    // text.
    const std::vector<Label> labels =
        report.renderText ? calculatorLabels(report, quantities) : std::vector<Label>();
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        const Quantity& q = quantities[i];
        Json& o = all.add(std::string(q.name), Json::object());
        o.add("value", q.text ? jsonNumber(*q.text, separator) : Json());
        o.add("text", textOrNull(q.text));
        // The plan branch always writes unit and kind, even when placeOf finds no line and the
        // label is null. Quantities past the labels' count get no label or unit keys at all.
        if (sheet && q.var) {
            const PlanPlace p = placeOf(q.var);
            o.add("label", p.line ? text(captionIn(*sheet, p)) : Json());
            o.add("unit", text(p.rise ? u"мг/л" : u"мл"));
            o.add("kind", Json::string(p.rise ? "rise" : "dose"));
            // Variants are numbered from 1. A quantity on both plans has a null variant.
            o.add("variant",
                  p.variant ? Json::number(static_cast<long long>(*p.variant + 1)) : Json());
        } else if (i < labels.size()) {
            o.add("label", text(labels[i].label));
            o.add("unit", labels[i].unit ? text(*labels[i].unit) : Json());
        }
    }
    if (sheet) out.add("plan", planJson(*sheet));
    return out.dump();
}

}  // namespace zel::cli
