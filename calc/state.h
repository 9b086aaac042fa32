#pragma once
// The module-level state variables, all doubles, all 0 at start and never
// reset. A name ending in 2 belongs to the second weekly plan.

namespace zel {

struct State {
    // Header inputs.
    double litr = 0, ndno3 = 0, ndpo4 = 0, zelmicro = 0, nkmf = 0;

    // Doses per dosing day, ml.
    double pmpono3 = 0, pmpono32 = 0, pmppo4 = 0, pmppo42 = 0, pmf = 0, pmf2 = 0;
    double zelmicropofe = 0, zelmicropofe2 = 0, antistress = 0;

    // Single-dose rises, mg/l.
    double ppmpono3 = 0, ppmpono32 = 0, ppmppo4 = 0, ppmppo42 = 0, pnkmf = 0, pnkmf2 = 0;
    double pzelmicro = 0, pzelmicro2 = 0;
    double pzelmicromn = 0, pzelmicromn2 = 0, pzelmicrozn = 0, pzelmicrozn2 = 0;
    double pzelmicrobm = 0, pzelmicrobm2 = 0, pzelmicrobb = 0, pzelmicrobb2 = 0;
    double pzelmicrocu = 0, pzelmicrocu2 = 0, pzelmicromo = 0, pzelmicromo2 = 0;

    // Corrective doses.
    double po4conc = 0, testpo4 = 0, litrpo4 = 0, po4rez = 0;
    double no3conc = 0, testno3 = 0, litrno3 = 0, no3rez = 0;

    // Phosphate dose for a corrected proportion.
    double obZELM = 0, propFN = 0, dopvnes = 0;

    // Remineralization reagent.
    double ob = 0, kh = 0, khrez = 0;
};

}  // namespace zel
