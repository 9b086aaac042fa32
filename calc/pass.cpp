#include "calc/pass.h"

#include "calc/formulas.h"
#include "calc/plan.h"
#include "calc/plangrid.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

// Computes a row's single-dose rise and shows it in the row's single-dose
// cell, in Variant 1 and then in Variant 2.
void rises(Form& f, PlanLine line) {
    for (int v = 0; v < 2; ++v) {
        const PlanVar rise = gridCells(line, v).riseOf;
        for (const PlanQuantity& q : planQuantities())
            if (q.var == rise) q.compute(f.s);
        showRise(f, line, v);
    }
}

}  // namespace

// Steps 1 to 9, in order. A step whose fields are empty is skipped; a stop
// ends the whole pass (what was written stays). Steps 2, 4 and 5 use the last
// converted ndpo4, nkmf and zelmicro on purpose: Edit3 and Edit5 are
// converted only by steps 8 and 9, after them. Only steps 8 and 9 write "нет".
void Timer1Timer(Form& f) {
    State& s = f.s;

    f.step = 1;  // Micro, Variant 1
    if (f.filled(Edit1, Edit4)) {
        s.litr = f.convert(Edit1);
        s.zelmicro = f.convert(Edit4);
        computeZelmicropofe(s);
        showDose(f, PlanLine::Micro, 0);
    }

    const bool no3 = f.filled(Edit1, Edit2);
    f.step = 2;  // NO3, Antistress and the Variant 2 doses
    if (no3) {
        s.litr = f.convert(Edit1);
        s.ndno3 = f.convert(Edit2);
        computePmpono3(s);
        showDose(f, PlanLine::MacroNo3, 0);
        computeAntistress(s);
        showDose(f, PlanLine::Antistress, 0);
        showDose(f, PlanLine::Antistress, 1);
        computePmpono32(s);
        showDose(f, PlanLine::MacroNo3, 1);
        computePmppo42(s);
        showDose(f, PlanLine::MacroPo4, 1);
        computePmf2(s);
        showDose(f, PlanLine::FeMn, 1);
        computeZelmicropofe2(s);
        showDose(f, PlanLine::Micro, 1);
    }

    f.step = 3;  // NO3 rises; a volume of 0 has no rise and ends the pass
    if (no3) {
        if (s.litr == 0) return;
        rises(f, PlanLine::MacroNo3);
    }

    // Steps 4 to 6 divide by the volume: skipped while it is 0, their cells
    // keep their text.
    f.step = 4;  // PO4 rises
    if (f.filled(Edit1, Edit3) && s.litr != 0) {
        rises(f, PlanLine::MacroPo4);
    }

    f.step = 5;  // Fe+Mn rises
    if (f.filled(Edit1, Edit5) && s.litr != 0) {
        rises(f, PlanLine::FeMn);
    }

    f.step = 6;  // Micro and trace-element rises
    if (f.filled(Edit1, Edit4) && s.litr != 0) {
        // Row by row, each in Variant 1 and then Variant 2: pzelmicro in Edit64,
        // pzelmicro2 in Edit143, pzelmicromn in Edit65, ..., pzelmicromo2 in Edit149.
        for (PlanLine line : {PlanLine::Micro, PlanLine::Mn, PlanLine::Zn, PlanLine::BoronBelow,
                              PlanLine::BoronAbove, PlanLine::Cu, PlanLine::Mo})
            rises(f, line);
    }

    f.step = 7;  // the phosphate dose of the other-calculations tab
    if (!phosphateDoseStep(f)) return;

    f.step = 8;  // PO4 doses, Variant 1
    if (f.filled(Edit1, Edit3)) {
        s.litr = f.convert(Edit1);
        s.ndpo4 = f.convert(Edit3);
        computePmppo4(s);
        showDose(f, PlanLine::MacroPo4, 0);
    } else {
        showDoseText(f, kNo, PlanLine::MacroPo4, 0);
    }

    f.step = 9;  // Fe+Mn doses, Variant 1
    if (f.filled(Edit1, Edit5)) {
        s.litr = f.convert(Edit1);
        s.nkmf = f.convert(Edit5);
        computePmf(s);
        showDose(f, PlanLine::FeMn, 0);
    } else {
        showDoseText(f, kNo, PlanLine::FeMn, 0);
    }
}

}  // namespace zel
