#include "calc/plan.h"

#include "calc/formulas.h"
#include "numrules/numbers.h"

namespace zel {
void Edit1Change(Form& f) {
    // a: Micro and Antistress; an empty field writes markers and goes on.
    if (!f.filled(Edit1, Edit4)) {
        f.showText(kNo,
                   {Edit53,  Edit55,  Edit57,  Edit26,  Edit28,  Edit31,  Edit52,  Edit130, Edit60,
                    Edit61,  Edit62,  Edit64,  Edit65,  Edit66,  Edit67,  Edit68,  Edit69,  Edit70,
                    Edit104, Edit105, Edit106, Edit107, Edit108, Edit110, Edit139, Edit140, Edit142,
                    Edit143, Edit144, Edit145, Edit146, Edit147, Edit148, Edit149});
    } else {
        f.s.litr = f.convert(Edit1);
        f.s.zelmicro = f.convert(Edit4);
        computeZelmicropofe(f.s);
        f.show(f.s.zelmicropofe, {Edit53, Edit55, Edit57});
        computeAntistress(f.s);
        f.show(f.s.antistress, {Edit52, Edit130});
    }
    // b: NO3; from here an empty field ends the handler.
    if (!f.filled(Edit1, Edit2)) return;
    f.s.litr = f.convert(Edit1);
    f.s.ndno3 = f.convert(Edit2);
    computePmpono3(f.s);
    f.show(f.s.pmpono3, {Edit26, Edit28, Edit31});
    computePmpono32(f.s);
    f.show(f.s.pmpono32, {Edit104, Edit105, Edit106, Edit107, Edit108, Edit110});
    computeZelmicropofe2(f.s);
    f.show(f.s.zelmicropofe2, {Edit133, Edit136});
    // c: PO4.
    if (!f.filled(Edit1, Edit3)) return;
    f.s.litr = f.convert(Edit1);
    f.s.ndpo4 = f.convert(Edit3);
    computePmppo4(f.s);
    f.show(f.s.pmppo4, {Edit33, Edit35, Edit38});
    // d: Fe+Mn, then Antistress once more.
    if (!f.filled(Edit1, Edit5)) return;
    f.s.litr = f.convert(Edit1);
    f.s.nkmf = f.convert(Edit5);
    computePmf(f.s);
    f.show(f.s.pmf, {Edit41, Edit45});
    computeAntistress(f.s);
    f.show(f.s.antistress, {Edit52, Edit130});
}

void Edit2Change(Form& f) {
    if (!f.filled(Edit1, Edit2)) {
        f.showText(kNo, {Edit26, Edit28, Edit31, Edit52, Edit60, Edit130, Edit139, Edit104, Edit105,
                         Edit106, Edit107, Edit108, Edit110});
        return;
    }
    f.s.litr = f.convert(Edit1);
    f.s.ndno3 = f.convert(Edit2);
    computePmpono3(f.s);
    f.show(f.s.pmpono3, {Edit26, Edit28, Edit31});
    computePmpono32(f.s);
    f.show(f.s.pmpono32, {Edit104, Edit105, Edit106, Edit107, Edit108, Edit110});
}

void Edit3Change(Form& f) {
    if (!f.filled(Edit1, Edit3)) {
        f.showText(kNo, {Edit33, Edit35, Edit38, Edit61, Edit111, Edit112, Edit113, Edit114,
                         Edit115, Edit117});
        return;
    }
    f.s.litr = f.convert(Edit1);
    f.s.ndpo4 = f.convert(Edit3);
    computePmppo4(f.s);
    f.show(f.s.pmppo4, {Edit33, Edit35, Edit38});
    computePmppo42(f.s);
    f.show(f.s.pmppo42, {Edit111, Edit112, Edit113, Edit114, Edit115, Edit117});
}

void Edit4Change(Form& f) {
    if (!f.filled(Edit1, Edit4)) {
        f.showText(kNo, {Edit53, Edit55, Edit57, Edit133, Edit136});
        return;
    }
    f.s.litr = f.convert(Edit1);
    f.s.zelmicro = f.convert(Edit4);
    computeZelmicropofe(f.s);
    f.show(f.s.zelmicropofe, {Edit53, Edit55, Edit57});
    computeZelmicropofe2(f.s);
    f.show(f.s.zelmicropofe2, {Edit133, Edit136});
}

void Edit5Change(Form& f) {
    if (!f.filled(Edit1, Edit5)) {
        f.showText(kNo, {Edit41, Edit45});
        return;
    }
    f.s.litr = f.convert(Edit1);
    f.s.nkmf = f.convert(Edit5);
    computePmf(f.s);
    f.show(f.s.pmf, {Edit41, Edit45});
    computePmf2(f.s);
    f.show(f.s.pmf2, {Edit118, Edit119, Edit121, Edit122});
}

namespace {

// Converts both inputs and shows the amount; false when the proportion is 0
// in value (265.8 / 0 would be a division by zero), with nothing shown.
bool computePhosphateDose(Form& f) {
    f.s.obZELM = f.convert(Edit79);
    f.s.propFN = f.convert(Edit80);
    if (f.s.propFN == 0) return false;
    computeDopvnes(f.s);
    f.show(f.s.dopvnes, {Edit81});
    return true;
}

void phosphateDoseChanged(Form& f) {
    if (!f.filled(Edit79, Edit80) || isZeroText(f.text(Edit79)) || isZeroText(f.text(Edit80)) ||
        !computePhosphateDose(f)) {
        f.showText(kNoData, {Edit81});
    }
}

}  // namespace

void Edit79Change(Form& f) {
    phosphateDoseChanged(f);
}
void Edit80Change(Form& f) {
    phosphateDoseChanged(f);
}

bool phosphateDoseStep(Form& f) {
    if (!f.filled(Edit79, Edit80)) return true;
    if (isZeroText(f.text(Edit80)) || isZeroText(f.text(Edit79))) return false;
    return computePhosphateDose(f);
}

}  // namespace zel
