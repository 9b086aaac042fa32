#pragma once
// The dose formulas of the weekly plans and of the three stand-alone
// calculators. Each compute function evaluates one formula strictly left to
// right in extended precision from the stored doubles of State, stores the
// result into its state variable, and, where the formula has a rounding,
// rounds that stored value and stores it again. Errors (division by zero,
// 0/0, overflow, rounding out of range) propagate as NumError; a failed
// rounding leaves the unrounded value stored.
//
//   State s; s.litr = 100; s.ndno3 = 8;
//   computePmpono3(s);   // s.pmpono3 == 1  (8 / 265.8 * 100 / 3 = 1.003...)

#include <span>
#include <string_view>

#include "calc/state.h"

namespace zel {

// Doses per dosing day.
void computePmpono3(State& s);        // ndno3 / 265.8 * litr / 3, hundredths
void computePmpono32(State& s);       // ndno3 / 265.8 * litr / 6, hundredths
void computePmppo4(State& s);         // ndpo4 / 20.3 * litr / 3, hundredths
void computePmppo42(State& s);        // ndpo4 / 20.3 * litr / 6, hundredths
void computePmf(State& s);            // litr * nkmf / 10 / 6 * 3, hundredths
void computePmf2(State& s);           // litr * nkmf / 10 / 6 * 1.5, hundredths
void computeZelmicropofe(State& s);   // zelmicro / 2 * litr / 3, hundredths
void computeZelmicropofe2(State& s);  // litr * zelmicro / 2 / 2, hundredths
void computeAntistress(State& s);     // litr / 10, not rounded

// Single-dose rises (each divides by litr: a zero volume is 0/0, the
// invalid-operation error).
void computePpmpono3(State& s);
void computePpmpono32(State& s);
void computePpmppo4(State& s);
void computePpmppo42(State& s);
void computePnkmf(State& s);
void computePnkmf2(State& s);
void computePzelmicro(State& s);
void computePzelmicro2(State& s);
void computePzelmicromn(State& s);
void computePzelmicromn2(State& s);
void computePzelmicrozn(State& s);
void computePzelmicrozn2(State& s);
void computePzelmicrobm(State& s);
void computePzelmicrobm2(State& s);
void computePzelmicrobb(State& s);
void computePzelmicrobb2(State& s);
void computePzelmicrocu(State& s);
void computePzelmicrocu2(State& s);
void computePzelmicromo(State& s);
void computePzelmicromo2(State& s);

// Corrective doses: (po4conc - testpo4) * litrpo4 / 20.3 -> po4rez and
// (no3conc - testno3) * litrno3 / 265.8 -> no3rez, hundredths.
void computePo4rez(State& s);
void computeNo3rez(State& s);

// Phosphate dose for a corrected proportion, hundredths:
// ((265.8 / propFN * obZELM / 1000) - (20.3 * obZELM / 1000)) / 20.3 * 1000.
void computeDopvnes(State& s);

// Remineralization reagent: 16 * kh / 3.5 * ob / 100, hundredths.
void computeKhrez(State& s);

// Every weekly-plan quantity by its state-variable name, in the order the
// variables are listed (doses first, then the rises of both plans).
struct PlanQuantity {
    std::string_view name;
    double State::*var;
    void (*compute)(State&);
};
std::span<const PlanQuantity> planQuantities();

}  // namespace zel
