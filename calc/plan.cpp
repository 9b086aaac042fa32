#include "calc/plan.h"

#include "calc/formulas.h"
#include "calc/plangrid.h"
#include "numrules/numbers.h"

namespace zel {
void Edit1Change(Form& f) {
    // a: Micro and Antistress; an empty field writes markers and goes on.
    // The marked cells are the design's own choice, not whole grid rows: the
    // Variant 1 Micro and NO3 doses, both Antistress doses, every single-dose
    // cell and the Variant 2 NO3 doses, but no PO4 or Fe+Mn dose and not the
    // Variant 2 Micro doses.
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
        showDose(f, PlanLine::Micro, 0);
        computeAntistress(f.s);
        showDose(f, PlanLine::Antistress, 0);
        showDose(f, PlanLine::Antistress, 1);
    }
    // b: NO3; from here an empty field ends the handler.
    if (!f.filled(Edit1, Edit2)) return;
    f.s.litr = f.convert(Edit1);
    f.s.ndno3 = f.convert(Edit2);
    computePmpono3(f.s);
    showDose(f, PlanLine::MacroNo3, 0);
    computePmpono32(f.s);
    showDose(f, PlanLine::MacroNo3, 1);
    computeZelmicropofe2(f.s);
    showDose(f, PlanLine::Micro, 1);
    // c: PO4.
    if (!f.filled(Edit1, Edit3)) return;
    f.s.litr = f.convert(Edit1);
    f.s.ndpo4 = f.convert(Edit3);
    computePmppo4(f.s);
    showDose(f, PlanLine::MacroPo4, 0);
    // d: Fe+Mn, then Antistress once more.
    if (!f.filled(Edit1, Edit5)) return;
    f.s.litr = f.convert(Edit1);
    f.s.nkmf = f.convert(Edit5);
    computePmf(f.s);
    showDose(f, PlanLine::FeMn, 0);
    computeAntistress(f.s);
    showDose(f, PlanLine::Antistress, 0);
    showDose(f, PlanLine::Antistress, 1);
}

void Edit2Change(Form& f) {
    // Beside the NO3 doses of both variants the marker goes into both
    // Antistress doses and both NO3 rises, which this handler never computes.
    if (!f.filled(Edit1, Edit2)) {
        f.showText(kNo, {Edit26, Edit28, Edit31, Edit52, Edit60, Edit130, Edit139, Edit104, Edit105,
                         Edit106, Edit107, Edit108, Edit110});
        return;
    }
    f.s.litr = f.convert(Edit1);
    f.s.ndno3 = f.convert(Edit2);
    computePmpono3(f.s);
    showDose(f, PlanLine::MacroNo3, 0);
    computePmpono32(f.s);
    showDose(f, PlanLine::MacroNo3, 1);
}

void Edit3Change(Form& f) {
    // Beside the PO4 doses of both variants the marker goes into the Variant 1
    // rise Edit61 only, not into Variant 2's Edit140.
    if (!f.filled(Edit1, Edit3)) {
        f.showText(kNo, {Edit33, Edit35, Edit38, Edit61, Edit111, Edit112, Edit113, Edit114,
                         Edit115, Edit117});
        return;
    }
    f.s.litr = f.convert(Edit1);
    f.s.ndpo4 = f.convert(Edit3);
    computePmppo4(f.s);
    showDose(f, PlanLine::MacroPo4, 0);
    computePmppo42(f.s);
    showDose(f, PlanLine::MacroPo4, 1);
}

void Edit4Change(Form& f) {
    if (!f.filled(Edit1, Edit4)) {
        showDoseText(f, kNo, PlanLine::Micro, 0);
        showDoseText(f, kNo, PlanLine::Micro, 1);
        return;
    }
    f.s.litr = f.convert(Edit1);
    f.s.zelmicro = f.convert(Edit4);
    computeZelmicropofe(f.s);
    showDose(f, PlanLine::Micro, 0);
    computeZelmicropofe2(f.s);
    showDose(f, PlanLine::Micro, 1);
}

void Edit5Change(Form& f) {
    if (!f.filled(Edit1, Edit5)) {
        showDoseText(f, kNo, PlanLine::FeMn, 0);  // not Variant 2's
        return;
    }
    f.s.litr = f.convert(Edit1);
    f.s.nkmf = f.convert(Edit5);
    computePmf(f.s);
    showDose(f, PlanLine::FeMn, 0);
    computePmf2(f.s);
    showDose(f, PlanLine::FeMn, 1);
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
