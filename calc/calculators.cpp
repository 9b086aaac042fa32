#include "calc/calculators.h"

#include "calc/formulas.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

void phosphateColumn(Form& form) {
    if (form.empty(Edit71) || form.empty(Edit73) || form.empty(Edit76)) {
        form.showText(kNoData, {Edit75});
        return;
    }
    State& s = form.s;
    s.po4conc = form.convert(Edit71);
    s.testpo4 = form.convert(Edit73);
    s.litrpo4 = form.convert(Edit76);
    computePo4rez(s);
    form.show(s.po4rez, {Edit75});
}

void nitrateColumn(Form& form) {
    if (form.empty(Edit72) || form.empty(Edit74) || form.empty(Edit77)) {
        form.showText(kNoData, {Edit78});
        return;
    }
    State& s = form.s;
    s.no3conc = form.convert(Edit72);
    s.testno3 = form.convert(Edit74);
    s.litrno3 = form.convert(Edit77);
    computeNo3rez(s);
    form.show(s.no3rez, {Edit78});
}

// Returns false when an input is empty and the marker went in instead.
bool reagentAmount(Form& form) {
    if (form.empty(Edit82) || form.empty(Edit83)) {
        form.showText(kNoData, {Edit84});
        return false;
    }
    State& s = form.s;
    s.ob = form.convert(Edit82);
    s.kh = form.convert(Edit83);
    computeKhrez(s);
    form.show(s.khrez, {Edit84});
    return true;
}

}  // namespace

void Edit71Change(Form& form) {
    phosphateColumn(form);
}
void Edit73Change(Form& form) {
    phosphateColumn(form);
}
void Edit76Change(Form& form) {
    phosphateColumn(form);
}

void Edit72Change(Form& form) {
    nitrateColumn(form);
}
void Edit74Change(Form& form) {
    nitrateColumn(form);
}
void Edit77Change(Form& form) {
    nitrateColumn(form);
}
void Edit75Change(Form& form) {
    nitrateColumn(form);
}

void Edit82Change(Form& form) {
    reagentAmount(form);
}
void Edit83Change(Form& form) {
    reagentAmount(form);
}

void RzPageControl1MouseActivate(Form& form) {
    if (!reagentAmount(form)) return;
    phosphateColumn(form);
    nitrateColumn(form);
}

}  // namespace zel
