#include "calc/calculators.h"

#include <span>

#include "calc/formulas.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

struct Input {
    Field field;
    double State::*var;
};

// One calculator answer: its inputs in conversion order, the formula and
// where its rounded result is kept and shown.
struct Calculation {
    std::span<const Input> inputs;
    void (*compute)(State&);
    double State::*result;
    Field shownIn;
};

constexpr Input kPhosphateInputs[] = {
    {Edit71, &State::po4conc}, {Edit73, &State::testpo4}, {Edit76, &State::litrpo4}};
constexpr Input kNitrateInputs[] = {
    {Edit72, &State::no3conc}, {Edit74, &State::testno3}, {Edit77, &State::litrno3}};
constexpr Input kReagentInputs[] = {{Edit82, &State::ob}, {Edit83, &State::kh}};

constexpr Calculation kPhosphate{kPhosphateInputs, computePo4rez, &State::po4rez, Edit75};
constexpr Calculation kNitrate{kNitrateInputs, computeNo3rez, &State::no3rez, Edit78};
constexpr Calculation kReagent{kReagentInputs, computeKhrez, &State::khrez, Edit84};

// Returns false when an input is empty and the marker went in instead; the
// state variables then keep what they held.
bool answer(Form& form, const Calculation& c) {
    for (const Input& in : c.inputs) {
        if (form.empty(in.field)) {
            form.showText(kNoData, {c.shownIn});
            return false;
        }
    }
    for (const Input& in : c.inputs) form.s.*in.var = form.convert(in.field);
    c.compute(form.s);
    form.show(form.s.*c.result, {c.shownIn});
    return true;
}

}  // namespace

void Edit71Change(Form& form) {
    answer(form, kPhosphate);
}
void Edit73Change(Form& form) {
    answer(form, kPhosphate);
}
void Edit76Change(Form& form) {
    answer(form, kPhosphate);
}

void Edit72Change(Form& form) {
    answer(form, kNitrate);
}
void Edit74Change(Form& form) {
    answer(form, kNitrate);
}
void Edit77Change(Form& form) {
    answer(form, kNitrate);
}
void Edit75Change(Form& form) {
    answer(form, kNitrate);
}

void Edit82Change(Form& form) {
    answer(form, kReagent);
}
void Edit83Change(Form& form) {
    answer(form, kReagent);
}

void RzPageControl1MouseActivate(Form& form) {
    if (!answer(form, kReagent)) return;
    answer(form, kPhosphate);
    answer(form, kNitrate);
}

}  // namespace zel
