/*
 * Each formula builds an Ext expression from State doubles and hands it to assign, which stores
 * the result and rounds it to the places given. planQuantities pairs every weekly-plan compute
 * function with its variable and its name. The functions read State only, so a caller converts the
 * inputs into State before calling one.
 */
#include "calc/formulas.h"

#include "numrules/extended.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

// Store, then (places > 0) round the stored value and store it again.
void assign(double& var, Ext value, int places) {
    // Rounding starts from the double already stored, not from the Ext value; places 0 leaves that
    // double as it is.
    var = store(value);
    if (places > 0) var = roundDecimal(var, places);
}

constexpr int kHundredths = 2, kThousandths = 3, kTenThousandths = 4;

// Variant 1 shares Micro over 3 dosing days, Variant 2 over 2.
Ext microRise(const State& s, int days, Ext content) {
    // zelmicro 10, litr 100, 3 days, content 2: 100 * 10 / 2 / 3 * 2 / 100 = 3.3333 at
    // ten-thousandths.
    return Ext(s.litr) * s.zelmicro / 2 / days * content / s.litr;
}

}  // namespace

void computePmpono3(State& s) {
    assign(s.pmpono3, Ext(s.ndno3) / k265_8 * s.litr / 3, kHundredths);
}
void computePmpono32(State& s) {
    assign(s.pmpono32, Ext(s.ndno3) / k265_8 * s.litr / 6, kHundredths);
}
void computePmppo4(State& s) {
    // ndpo4 2, litr 100: 2 / 20.3 = 0.09852, * 100 = 9.852, / 3 = 3.284, stored as 3.28.
    assign(s.pmppo4, Ext(s.ndpo4) / k20_3 * s.litr / 3, kHundredths);
}
void computePmppo42(State& s) {
    assign(s.pmppo42, Ext(s.ndpo4) / k20_3 * s.litr / 6, kHundredths);
}
void computePmf(State& s) {
    // litr 100, nkmf 5: 500 / 10 / 6 * 3 = 25.
    assign(s.pmf, Ext(s.litr) * s.nkmf / 10 / 6 * 3, kHundredths);
}
void computePmf2(State& s) {
    assign(s.pmf2, Ext(s.litr) * s.nkmf / 10 / 6 * k1_5, kHundredths);
}
void computeZelmicropofe(State& s) {
    assign(s.zelmicropofe, Ext(s.zelmicro) / 2 * s.litr / 3, kHundredths);
}
void computeZelmicropofe2(State& s) {
    // litr 100, zelmicro 10: 1000 / 2 / 2 = 250.
    assign(s.zelmicropofe2, Ext(s.litr) * s.zelmicro / 2 / 2, kHundredths);
}
void computeAntistress(State& s) {
    // With places 0, litr 75 stores 7.5 as computed.
    assign(s.antistress, Ext(s.litr) / 10, 0);
}

void computePpmpono3(State& s) {
    // In exact arithmetic the litr and 265.8 factors cancel, leaving ndno3 / 3; rounding to
    // thousandths absorbs what is left over from the step-by-step Ext evaluation, so ndno3 8 gives
    // 2.667.
    assign(s.ppmpono3, Ext(s.litr) * s.ndno3 / k265_8 / 3 * k265_8 / s.litr, kThousandths);
}
void computePpmpono32(State& s) {
    assign(s.ppmpono32, Ext(s.litr) * s.ndno3 / k265_8 / 6 * k265_8 / s.litr, kThousandths);
}
void computePpmppo4(State& s) {
    // This rounds to ten-thousandths while the 6-day variant below keeps thousandths: ndpo4 1
    // gives 0.3333 here and 0.167 there.
    assign(s.ppmppo4, Ext(s.litr) * s.ndpo4 / k20_3 / 3 * k20_3 / s.litr, kTenThousandths);
}
void computePpmppo42(State& s) {
    assign(s.ppmppo42, Ext(s.litr) * s.ndpo4 / k20_3 / 6 * k20_3 / s.litr, kThousandths);
}
void computePnkmf(State& s) {
    assign(s.pnkmf, Ext(s.litr) * s.nkmf / 10 / 6 * 10 / s.litr * 3, kTenThousandths);
}
void computePnkmf2(State& s) {
    assign(s.pnkmf2, Ext(s.litr) * s.nkmf / 10 / 6 * 10 / s.litr * k1_5, kThousandths);
}
void computePzelmicro(State& s) {
    assign(s.pzelmicro, microRise(s, 3, 2), kTenThousandths);
}
void computePzelmicro2(State& s) {
    assign(s.pzelmicro2, microRise(s, 2, 2), kThousandths);
}
void computePzelmicromn(State& s) {
    assign(s.pzelmicromn, microRise(s, 3, k0_8), kTenThousandths);
}
void computePzelmicromn2(State& s) {
    assign(s.pzelmicromn2, microRise(s, 2, k0_8), kTenThousandths);
}
void computePzelmicrozn(State& s) {
    assign(s.pzelmicrozn, microRise(s, 3, k0_11), kTenThousandths);
}
void computePzelmicrozn2(State& s) {
    assign(s.pzelmicrozn2, microRise(s, 2, k0_11), kTenThousandths);
}
void computePzelmicrobm(State& s) {
    assign(s.pzelmicrobm, microRise(s, 3, k0_09), kTenThousandths);
}
void computePzelmicrobm2(State& s) {
    assign(s.pzelmicrobm2, microRise(s, 2, k0_09), kTenThousandths);
}
void computePzelmicrobb(State& s) {
    assign(s.pzelmicrobb, microRise(s, 3, k0_29), kTenThousandths);
}
void computePzelmicrobb2(State& s) {
    assign(s.pzelmicrobb2, microRise(s, 2, k0_29), kTenThousandths);
}
void computePzelmicrocu(State& s) {
    assign(s.pzelmicrocu, microRise(s, 3, k0_03), kTenThousandths);
}
void computePzelmicrocu2(State& s) {
    assign(s.pzelmicrocu2, microRise(s, 2, k0_03), kTenThousandths);
}
void computePzelmicromo(State& s) {
    assign(s.pzelmicromo, microRise(s, 3, k0_02), kTenThousandths);
}
void computePzelmicromo2(State& s) {
    assign(s.pzelmicromo2, microRise(s, 2, k0_02), kTenThousandths);
}

void computePo4rez(State& s) {
    // A test value above the wanted concentration gives a negative dose; po4conc 2, testpo4 0.5,
    // litrpo4 50: 1.5 * 50 / 20.3 = 3.694, stored as 3.69.
    assign(s.po4rez, (Ext(s.po4conc) - s.testpo4) * s.litrpo4 / k20_3, kHundredths);
}
void computeNo3rez(State& s) {
    assign(s.no3rez, (Ext(s.no3conc) - s.testno3) * s.litrno3 / k265_8, kHundredths);
}

void computeDopvnes(State& s) {
    // propFN 10, obZELM 1000: wanted 26.58, brought 20.3, 6.28 / 20.3 * 1000 = 309.36; propFN 0
    // throws the division-by-zero NumError.
    const Ext wanted = k265_8 / s.propFN * s.obZELM / 1000;
    const Ext brought = k20_3 * s.obZELM / 1000;
    assign(s.dopvnes, (wanted - brought) / k20_3 * 1000, kHundredths);
}

void computeKhrez(State& s) {
    // kh 7, ob 10: 16 * 7 = 112, / 3.5 = 32, * 10 = 320, / 100 = 3.2.
    assign(s.khrez, Ext(16) * s.kh / k3_5 * s.ob / 100, kHundredths);
}

std::span<const PlanQuantity> planQuantities() {
    // The static constexpr storage outlives every caller, so the returned span stays valid; its 29
    // entries are 9 doses followed by 20 rises.
    static constexpr PlanQuantity kAll[] = {
        {"pmpono3", &State::pmpono3, computePmpono3},
        {"pmpono32", &State::pmpono32, computePmpono32},
        {"pmppo4", &State::pmppo4, computePmppo4},
        {"pmppo42", &State::pmppo42, computePmppo42},
        {"pmf", &State::pmf, computePmf},
        {"pmf2", &State::pmf2, computePmf2},
        {"zelmicropofe", &State::zelmicropofe, computeZelmicropofe},
        {"zelmicropofe2", &State::zelmicropofe2, computeZelmicropofe2},
        {"antistress", &State::antistress, computeAntistress},
        {"ppmpono3", &State::ppmpono3, computePpmpono3},
        {"ppmpono32", &State::ppmpono32, computePpmpono32},
        {"ppmppo4", &State::ppmppo4, computePpmppo4},
        {"ppmppo42", &State::ppmppo42, computePpmppo42},
        {"pnkmf", &State::pnkmf, computePnkmf},
        {"pnkmf2", &State::pnkmf2, computePnkmf2},
        {"pzelmicro", &State::pzelmicro, computePzelmicro},
        {"pzelmicro2", &State::pzelmicro2, computePzelmicro2},
        {"pzelmicromn", &State::pzelmicromn, computePzelmicromn},
        {"pzelmicromn2", &State::pzelmicromn2, computePzelmicromn2},
        {"pzelmicrozn", &State::pzelmicrozn, computePzelmicrozn},
        {"pzelmicrozn2", &State::pzelmicrozn2, computePzelmicrozn2},
        {"pzelmicrobm", &State::pzelmicrobm, computePzelmicrobm},
        {"pzelmicrobm2", &State::pzelmicrobm2, computePzelmicrobm2},
        {"pzelmicrobb", &State::pzelmicrobb, computePzelmicrobb},
        {"pzelmicrobb2", &State::pzelmicrobb2, computePzelmicrobb2},
        {"pzelmicrocu", &State::pzelmicrocu, computePzelmicrocu},
        {"pzelmicrocu2", &State::pzelmicrocu2, computePzelmicrocu2},
        {"pzelmicromo", &State::pzelmicromo, computePzelmicromo},
        {"pzelmicromo2", &State::pzelmicromo2, computePzelmicromo2},
    };
    return kAll;
}

}  // namespace zel
