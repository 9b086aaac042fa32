#include "calc/report.h"

#include <array>
#include <stdexcept>

#include "calc/calculators.h"
#include "calc/formulas.h"
#include "calc/plan.h"
#include "calc/plangrid.h"
#include "calc/plansheet.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

using Text = std::optional<std::u16string>;

// The plan computed from the header texts Edit1..Edit5:
//  1. Every non-empty input is converted, in field order (volume, NO3, PO4,
//     Micro Fe, Fe+Mn Fe), before any formula runs. A text that does not
//     convert ends the report with its error even where an empty volume
//     leaves nothing to compute, so a typo never passes as "no value".
//  2. A quantity has no value when the volume or its row's weekly target is
//     empty; the Antistress dose needs only the volume.
//  3. A rise divides by the volume: when the converted volume is 0 ("0",
//     "00", "0,0") the rises have no value instead of the 0/0 error, while
//     the doses come out as 0.
//  4. The quantities are computed in the order of planQuantities() (doses,
//     then rises); the first error ends the report.
Quantities computePlan(Form& f) {
    State& s = f.s;
    const std::pair<Field, double State::*> inputs[] = {
        {Edit1, &State::litr},     {Edit2, &State::ndno3}, {Edit3, &State::ndpo4},
        {Edit4, &State::zelmicro}, {Edit5, &State::nkmf},
    };
    for (auto [field, var] : inputs)
        if (!f.empty(field)) s.*var = f.convert(field);

    Quantities out;
    for (const PlanQuantity& q : planQuantities()) {
        const PlanNeeds needs = planNeeds(q.var);
        const bool hasValue = !f.empty(Edit1) && !(needs.target && f.empty(*needs.target)) &&
                              !(needs.rise && s.litr == 0);
        if (!hasValue) {
            out.push_back({q.name, std::nullopt, q.var});
            continue;
        }
        q.compute(s);
        out.push_back({q.name, display(s.*q.var, f.separator()), q.var});
    }
    return out;
}

// ---------------------------------------------------------------------------
// Calculators

// One labelled line per result, labels padded to one width so the values
// line up; "нет данных" where a result has no value.
std::u16string renderLabelled(const Quantities& quantities,
                              std::initializer_list<std::u16string_view> labels) {
    std::size_t width = 0;
    for (std::u16string_view label : labels) width = std::max(width, displayWidth(label) + 1);
    std::u16string out;
    auto label = labels.begin();
    for (const Quantity& q : quantities) {
        std::u16string line(*label++);
        line += u':';
        line.append(width - displayWidth(line) + 1, u' ');
        line += q.text ? *q.text : std::u16string(kNoData);
        out += line;
        out += u'\n';
    }
    return out;
}

// A calculator's result as its own change handler leaves it in the window:
// no value where the handler wrote "нет данных".
Text resultOf(const Form& f, Field result) {
    const std::u16string& shown = f.text(result);
    return shown == kNoData ? Text() : Text(shown);
}

// Phosphate column first, then nitrate, through the calculator's own
// handlers: "нет данных" when one of a column's inputs is empty, otherwise
// the amount (a volume of 0 simply gives 0). The first error ends the report.
Quantities computeCorrect(Form& f) {
    Edit71Change(f);
    Edit72Change(f);
    return {{"po4rez", resultOf(f, Edit75)}, {"no3rez", resultOf(f, Edit78)}};
}

std::u16string renderCorrect(const Quantities& q) {
    return renderLabelled(q, {u"Необходимо внести фосфата, мл", u"Необходимо внести нитрата, мл"});
}

// The calculator's own change handler decides, as in the window: "нет
// данных" when an input is empty or the text "0", or when the proportion is 0
// in value ("0,", ",", "0,0"); otherwise the amount. A volume of value 0
// that is not the text "0" ("0,0") gives the amount 0.
Quantities computePhosphate(Form& f) {
    Edit79Change(f);
    return {{"dopvnes", resultOf(f, Edit81)}};
}

std::u16string renderPhosphate(const Quantities& q) {
    return renderLabelled(q, {u"Дополнительно внести фосфата, мл"});
}

// Only emptiness is tested: a volume or hardness of 0 gives 0.
Quantities computeRemineral(Form& f) {
    Edit82Change(f);
    return {{"khrez", resultOf(f, Edit84)}};
}

std::u16string renderRemineral(const Quantities& q) {
    return renderLabelled(q, {u"Необходимое количества реактива"});
}

// ---------------------------------------------------------------------------
// The reports, their inputs and the window's design texts for them.

const ReportInput kPlanInputs[] = {
    {"volume", Edit1, u"100", "tank volume, l"},
    {"no3", Edit2, u"8", "weekly NO3 target, mg/l"},
    {"po4", Edit3, u"0,6", "weekly PO4 target, mg/l"},
    {"micro-fe", Edit4, u"0,1", "weekly Fe target through ZEL Micro, mg/l"},
    {"femn-fe", Edit5, u"0,1", "weekly Fe target through ZEL Fe+Mn, mg/l"},
};
const ReportInput kCorrectInputs[] = {
    {"po4-required", Edit71, u"1", "required PO4, mg/l"},
    {"po4-test", Edit73, u"0", "PO4 found by the water test, mg/l"},
    {"po4-volume", Edit76, u"100", "tank volume for the PO4 column, l"},
    {"no3-required", Edit72, u"13,3", "required NO3, mg/l"},
    {"no3-test", Edit74, u"0", "NO3 found by the water test, mg/l"},
    {"no3-volume", Edit77, u"100", "tank volume for the NO3 column, l"},
};
const ReportInput kPhosphateInputs[] = {
    {"macro-ml", Edit79, u"5", "ZEL Macro added, ml"},
    {"proportion", Edit80, u"10", "x of the wanted PO4:NO3 proportion 1:x"},
};
const ReportInput kRemineralInputs[] = {
    {"water", Edit82, u"4,5", "volume of water changed"},
    {"hardness", Edit83, u"6", "required hardness"},
};

const Report kReports[] = {
    {"plan", "both weekly dosing plans", kPlanInputs, computePlan, nullptr},
    {"correct", "corrective PO4 and NO3 doses", kCorrectInputs, computeCorrect, renderCorrect},
    {"phosphate", "extra phosphate for a corrected proportion", kPhosphateInputs, computePhosphate,
     renderPhosphate},
    {"remineral", "remineralization reagent", kRemineralInputs, computeRemineral, renderRemineral},
};

}  // namespace

std::span<const Report> reports() {
    return kReports;
}

const Report* findReport(std::string_view command) {
    for (const Report& r : kReports)
        if (r.command == command) return &r;
    return nullptr;
}

void setDesignTexts(Form& form, const Report& report) {
    for (const ReportInput& in : report.inputs)
        form.setInitial(in.field, designDecimal(in.design, form.separator()));
}

std::string renderJson(const Quantities& quantities) {
    std::u16string out = u"{";
    for (const Quantity& q : quantities) {
        if (out.size() > 1) out += u',';
        out += u'"';
        out.append(q.name.begin(), q.name.end());
        out += u"\":";
        if (!q.text) {
            out += u"null";
            continue;
        }
        out += u'"';
        for (char16_t c : *q.text) {
            if (c == u'"' || c == u'\\') {
                out += u'\\';
                out += c;
            } else if (c < 0x20) {
                constexpr char16_t kHex[] = u"0123456789abcdef";
                out += u"\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += c;
            }
        }
        out += u'"';
    }
    out += u'}';
    return toUtf8(out);
}

std::size_t displayWidth(std::u16string_view text) {
    std::size_t n = 0;
    for (char16_t c : text)
        if (c < 0xDC00 || c > 0xDFFF) ++n;  // the low half of a pair adds nothing
    return n;
}

}  // namespace zel
