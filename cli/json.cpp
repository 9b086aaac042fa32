#include "cli/json.h"

#include <optional>
#include <regex>

#include "calc/plangrid.h"
#include "numrules/errors.h"

namespace zel::cli {
namespace {

std::string quoted(std::u16string_view text) {
    std::string out = "\"";
    for (char c : toUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

std::string quoted(std::string_view ascii) {
    return quoted(std::u16string(ascii.begin(), ascii.end()));
}

std::string textOrNull(const std::optional<std::u16string>& text) {
    return text ? quoted(*text) : "null";
}

// The label and unit of a calculator's result, as the window's label beside
// its field says them and the report's text lines repeat them: the line
// "Необходимо внести фосфата, мл:  4,93" -> {"Необходимо внести фосфата, мл", "мл"};
// no unit where the label names none.
struct Label {
    std::u16string label;
    std::optional<std::u16string> unit;
};

std::vector<Label> calculatorLabels(const Report& report, const Quantities& quantities) {
    std::vector<Label> labels;
    const std::u16string lines = report.renderText(quantities);
    for (std::size_t at = 0; at < lines.size();) {
        const std::size_t end = lines.find(u'\n', at);
        const std::u16string line = lines.substr(at, end - at);
        Label l{line.substr(0, line.find(u':')), std::nullopt};
        if (const auto comma = l.label.rfind(u", "); comma != std::u16string::npos)
            l.unit = l.label.substr(comma + 2);
        labels.push_back(std::move(l));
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

PlanPlace placeOf(PlanVar var) {
    PlanPlace p;
    for (const GridLine& line : kPlanGrid)
        for (int v = 0; v < 2; ++v) {
            const GridCells& cells = line.variants[v];
            if (cells.dose != var && cells.riseOf != var) continue;
            p.variant = p.line ? std::nullopt : std::optional<int>(v);
            p.line = &line;
            p.rise = cells.riseOf == var;
        }
    return p;
}

// The caption the grid shows for the line in this mode, or its design
// caption where the mode hides the row.
std::u16string captionIn(const PlanSheet& sheet, const PlanPlace& p) {
    const Field field = p.line->variants[p.variant.value_or(0)].caption;
    for (const PlanVariant& v : sheet.variants)
        for (const PlanRow& row : v.rows)
            if (row.captionField == field) return row.caption;
    return std::u16string(p.line->caption);
}

const char* kindName(DayKind kind) {
    return isControl(kind) ? "control" : kind == DayKind::Dose ? "dose" : "empty";
}

std::string planJson(const PlanSheet& sheet) {
    const char16_t sep = sheet.separator;
    std::string out = "{\"mode\":\"" + std::string(modeKey(sheet.mode)) + "\",\"days\":[";
    for (int d = 0; d < 7; ++d) out += (d ? "," : "") + quoted(kDayNames[d]);
    out += "],\"rise_label\":" + quoted(kRiseHeading) + ",\"variants\":[";
    for (std::size_t v = 0; v < sheet.variants.size(); ++v) {
        const PlanVariant& variant = sheet.variants[v];
        out += v ? "," : "";
        out += "{\"variant\":" + std::to_string(v + 1) + ",\"title\":" + quoted(variant.title) +
               ",\"rows\":[";
        for (std::size_t r = 0; r < variant.rows.size(); ++r) {
            const PlanRow& row = variant.rows[r];
            out += r ? "," : "";
            out += "{\"label\":" + quoted(row.caption) + ",\"product\":" +
                   (row.product.empty() ? std::string("null") : quoted(row.product)) +
                   ",\"days\":[";
            for (int d = 0; d < 7; ++d) {
                const PlanCell& cell = row.days[d];
                const DayKind kind = row.hasDays ? cell.kind : DayKind::Empty;
                out += d ? "," : "";
                out += "{\"day\":" + quoted(kDayNames[d]) + ",\"kind\":\"" + kindName(kind) +
                       "\",\"amount\":" +
                       (kind == DayKind::Dose ? jsonNumber(cell.text, sep) : "null") +
                       ",\"text\":" + quoted(row.hasDays ? cell.text : u"") + "}";
            }
            out += "],\"rise\":" + (row.hasRise ? jsonNumber(row.rise, sep) : "null") +
                   ",\"rise_text\":" + (row.hasRise ? quoted(row.rise) : "null") + "}";
        }
        out += "]}";
    }
    return out + "]}";
}

}  // namespace

std::string jsonNumber(std::u16string_view text, char16_t separator) {
    std::string number;
    for (char16_t c : text) {
        if (c == separator) c = u'.';
        if (c > 0x7F) return "null";
        number += static_cast<char>(c);
    }
    static const std::regex kJsonNumber(R"(-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
    return std::regex_match(number, kJsonNumber) ? number : "null";
}

std::string scriptJson(const Report& report, const Quantities& quantities, const PlanSheet* sheet,
                       char16_t separator) {
    std::string out = renderJson(quantities);  // {"name":"text",...}
    out.pop_back();
    out += std::string(quantities.empty() ? "" : ",") + "\"quantities\":{";
    const std::vector<Label> labels =
        report.renderText ? calculatorLabels(report, quantities) : std::vector<Label>();
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        const Quantity& q = quantities[i];
        out += i ? "," : "";
        out += quoted(q.name) +
               ":{\"value\":" + (q.text ? jsonNumber(*q.text, separator) : "null") +
               ",\"text\":" + textOrNull(q.text);
        if (sheet && q.var) {
            const PlanPlace p = placeOf(q.var);
            out += ",\"label\":" + (p.line ? quoted(captionIn(*sheet, p)) : "null");
            out += ",\"unit\":" + quoted(p.rise ? u"мг/л" : u"мл");
            out += ",\"kind\":\"" + std::string(p.rise ? "rise" : "dose") + "\"";
            out += ",\"variant\":" + (p.variant ? std::to_string(*p.variant + 1) : "null");
        } else if (i < labels.size()) {
            out += ",\"label\":" + quoted(labels[i].label) +
                   ",\"unit\":" + (labels[i].unit ? quoted(*labels[i].unit) : "null");
        }
        out += "}";
    }
    out += "}";
    if (sheet) out += ",\"plan\":" + planJson(*sheet);
    return out + "}";
}

}  // namespace zel::cli
