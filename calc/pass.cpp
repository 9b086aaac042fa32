#include "calc/pass.h"

#include "calc/formulas.h"
#include "calc/plan.h"
#include "numrules/numbers.h"

namespace zel {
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
        f.show(s.zelmicropofe, {Edit53, Edit55, Edit57});
    }

    const bool no3 = f.filled(Edit1, Edit2);
    f.step = 2;  // NO3, Antistress and the Variant 2 doses
    if (no3) {
        s.litr = f.convert(Edit1);
        s.ndno3 = f.convert(Edit2);
        computePmpono3(s);
        f.show(s.pmpono3, {Edit26, Edit28, Edit31});
        computeAntistress(s);
        f.show(s.antistress, {Edit52, Edit130});
        computePmpono32(s);
        f.show(s.pmpono32, {Edit104, Edit105, Edit106, Edit107, Edit108, Edit110});
        computePmppo42(s);
        f.show(s.pmppo42, {Edit111, Edit112, Edit113, Edit114, Edit115, Edit117});
        computePmf2(s);
        f.show(s.pmf2, {Edit118, Edit119, Edit121, Edit122});
        computeZelmicropofe2(s);
        f.show(s.zelmicropofe2, {Edit133, Edit136});
    }

    f.step = 3;  // NO3 rises; a volume of 0 has no rise and ends the pass
    if (no3) {
        if (s.litr == 0) return;
        computePpmpono3(s);
        f.show(s.ppmpono3, {Edit60});
        computePpmpono32(s);
        f.show(s.ppmpono32, {Edit139});
    }

    // Steps 4 to 6 divide by the volume: skipped while it is 0, their cells
    // keep their text.
    f.step = 4;  // PO4 rises
    if (f.filled(Edit1, Edit3) && s.litr != 0) {
        computePpmppo4(s);
        f.show(s.ppmppo4, {Edit61});
        computePpmppo42(s);
        f.show(s.ppmppo42, {Edit140});
    }

    f.step = 5;  // Fe+Mn rises
    if (f.filled(Edit1, Edit5) && s.litr != 0) {
        computePnkmf(s);
        f.show(s.pnkmf, {Edit62});
        computePnkmf2(s);
        f.show(s.pnkmf2, {Edit142});
    }

    f.step = 6;  // Micro and trace-element rises
    if (f.filled(Edit1, Edit4) && s.litr != 0) {
        computePzelmicro(s);
        f.show(s.pzelmicro, {Edit64});
        computePzelmicro2(s);
        f.show(s.pzelmicro2, {Edit143});
        computePzelmicromn(s);
        f.show(s.pzelmicromn, {Edit65});
        computePzelmicromn2(s);
        f.show(s.pzelmicromn2, {Edit144});
        computePzelmicrozn(s);
        f.show(s.pzelmicrozn, {Edit66});
        computePzelmicrozn2(s);
        f.show(s.pzelmicrozn2, {Edit145});
        computePzelmicrobm(s);
        f.show(s.pzelmicrobm, {Edit68});
        computePzelmicrobm2(s);
        f.show(s.pzelmicrobm2, {Edit146});
        computePzelmicrobb(s);
        f.show(s.pzelmicrobb, {Edit67});
        computePzelmicrobb2(s);
        f.show(s.pzelmicrobb2, {Edit147});
        computePzelmicrocu(s);
        f.show(s.pzelmicrocu, {Edit69});
        computePzelmicrocu2(s);
        f.show(s.pzelmicrocu2, {Edit148});
        computePzelmicromo(s);
        f.show(s.pzelmicromo, {Edit70});
        computePzelmicromo2(s);
        f.show(s.pzelmicromo2, {Edit149});
    }

    f.step = 7;  // the phosphate dose of the other-calculations tab
    if (!phosphateDoseStep(f)) return;

    f.step = 8;  // PO4 doses, Variant 1
    if (f.filled(Edit1, Edit3)) {
        s.litr = f.convert(Edit1);
        s.ndpo4 = f.convert(Edit3);
        computePmppo4(s);
        f.show(s.pmppo4, {Edit33, Edit35, Edit38});
    } else {
        f.showText(kNo, {Edit33, Edit35, Edit38});
    }

    f.step = 9;  // Fe+Mn doses, Variant 1
    if (f.filled(Edit1, Edit5)) {
        s.litr = f.convert(Edit1);
        s.nkmf = f.convert(Edit5);
        computePmf(s);
        f.show(s.pmf, {Edit41, Edit45});
    } else {
        f.showText(kNo, {Edit41, Edit45});
    }
}

}  // namespace zel
