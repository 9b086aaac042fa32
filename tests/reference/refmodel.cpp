/*
 * Models the window's quantities and handlers in exact and extended arithmetic. Each quantity
 * holds one formula written through FORMULA and turned into two function pointers, one over exact
 * rationals and one over X. The plan list, the calculator quantities and both constant sets are
 * function-local statics built on first use. Model::write stores a text and runs the field's
 * handler. A handler converts its input texts into s and calls show, which evaluates the extended
 * formula, rounds it and writes the text back through write, so one write can set off further
 * handlers.
 */
#include "tests/reference/refmodel.h"

namespace ref {
namespace {

using V = Vars<mpq_class>;

// A formula written once for both evaluations, left to right as described.
#define FORMULA(expr) \
    []<class N>(const Vars<N>& v, [[maybe_unused]] const Constants<N>& k) -> N { return expr; }

// F is the captureless lambda type FORMULA produces, so F{} can be default-constructed inside two
// more captureless lambdas. Those convert to the plain function pointers Quantity holds, and the
// same expression is compiled once for mpq_class and once for X.
template <class F>
Quantity quantity(const char* name, int places, std::vector<ExactVar> targets,
                  std::vector<int> inputFields, std::vector<int> cells, F) {
    return {name,
            places,
            std::move(targets),
            std::move(inputFields),
            std::move(cells),
            [](const Vars<mpq_class>& v, const Constants<mpq_class>& k) { return F{}(v, k); },
            [](const Vars<X>& v, const Constants<X>& k) { return F{}(v, k); }};
}

// Decimal places passed to roundPlaces in show; a quantity with 0 places is shown unrounded.
constexpr int kHundredths = 2, kThousandths = 3, kTenThousandths = 4;

const std::vector<Quantity>& plan() {
    // Built once, on the first call. planQuantities exposes it in this order, and planQuantity
    // searches it by name.
    static const std::vector<Quantity> all = {
        // Doses per dosing day.
        quantity("pmpono3", kHundredths, {&V::ndno3}, {2}, {26, 28, 31},
                 FORMULA(v.ndno3 / k.c265_8 * v.litr / 3)),
        quantity("pmpono32", kHundredths, {&V::ndno3}, {2}, {104, 105, 106, 107, 108, 110},
                 FORMULA(v.ndno3 / k.c265_8 * v.litr / 6)),
        quantity("pmppo4", kHundredths, {&V::ndpo4}, {3}, {33, 35, 38},
                 FORMULA(v.ndpo4 / k.c20_3 * v.litr / 3)),
        quantity("pmppo42", kHundredths, {&V::ndpo4}, {3}, {111, 112, 113, 114, 115, 117},
                 FORMULA(v.ndpo4 / k.c20_3 * v.litr / 6)),
        quantity("pmf", kHundredths, {&V::nkmf}, {5}, {41, 45},
                 FORMULA(v.litr * v.nkmf / 10 / 6 * 3)),
        quantity("pmf2", kHundredths, {&V::nkmf}, {5}, {118, 119, 121, 122},
                 FORMULA(v.litr * v.nkmf / 10 / 6 * k.c1_5)),
        quantity("zelmicropofe", kHundredths, {&V::zelmicro}, {4}, {53, 55, 57},
                 FORMULA(v.zelmicro / 2 * v.litr / 3)),
        quantity("zelmicropofe2", kHundredths, {&V::zelmicro}, {4}, {133, 136},
                 FORMULA(v.litr * v.zelmicro / 2 / 2)),
        quantity("antistress", 0, {&V::litr}, {1}, {52, 130}, FORMULA(v.litr / 10)),
        // Single-dose rises.
        quantity("ppmpono3", kThousandths, {&V::ndno3}, {2}, {60},
                 FORMULA(v.litr * v.ndno3 / k.c265_8 / 3 * k.c265_8 / v.litr)),
        quantity("ppmpono32", kThousandths, {&V::ndno3}, {2}, {139},
                 FORMULA(v.litr * v.ndno3 / k.c265_8 / 6 * k.c265_8 / v.litr)),
        quantity("ppmppo4", kTenThousandths, {&V::ndpo4}, {3}, {61},
                 FORMULA(v.litr * v.ndpo4 / k.c20_3 / 3 * k.c20_3 / v.litr)),
        quantity("ppmppo42", kThousandths, {&V::ndpo4}, {3}, {140},
                 FORMULA(v.litr * v.ndpo4 / k.c20_3 / 6 * k.c20_3 / v.litr)),
        quantity("pnkmf", kTenThousandths, {&V::nkmf}, {5}, {62},
                 FORMULA(v.litr * v.nkmf / 10 / 6 * 10 / v.litr * 3)),
        quantity("pnkmf2", kThousandths, {&V::nkmf}, {5}, {142},
                 FORMULA(v.litr * v.nkmf / 10 / 6 * 10 / v.litr * k.c1_5)),
        quantity("pzelmicro", kTenThousandths, {&V::zelmicro}, {4}, {64},
                 FORMULA(v.litr * v.zelmicro / 2 / 3 * 2 / v.litr)),
        quantity("pzelmicro2", kThousandths, {&V::zelmicro}, {4}, {143},
                 FORMULA(v.litr * v.zelmicro / 2 / 2 * 2 / v.litr)),
        // Trace elements: Variant 1 shares over 3 Micro days, Variant 2 over 2.
        quantity("pzelmicromn", kTenThousandths, {&V::zelmicro}, {4}, {65},
                 FORMULA(v.litr * v.zelmicro / 2 / 3 * k.c0_8 / v.litr)),
        quantity("pzelmicromn2", kTenThousandths, {&V::zelmicro}, {4}, {144},
                 FORMULA(v.litr * v.zelmicro / 2 / 2 * k.c0_8 / v.litr)),
        quantity("pzelmicrozn", kTenThousandths, {&V::zelmicro}, {4}, {66},
                 FORMULA(v.litr * v.zelmicro / 2 / 3 * k.c0_11 / v.litr)),
        quantity("pzelmicrozn2", kTenThousandths, {&V::zelmicro}, {4}, {145},
                 FORMULA(v.litr * v.zelmicro / 2 / 2 * k.c0_11 / v.litr)),
        quantity("pzelmicrobm", kTenThousandths, {&V::zelmicro}, {4}, {68},
                 FORMULA(v.litr * v.zelmicro / 2 / 3 * k.c0_09 / v.litr)),
        quantity("pzelmicrobm2", kTenThousandths, {&V::zelmicro}, {4}, {146},
                 FORMULA(v.litr * v.zelmicro / 2 / 2 * k.c0_09 / v.litr)),
        quantity("pzelmicrobb", kTenThousandths, {&V::zelmicro}, {4}, {67},
                 FORMULA(v.litr * v.zelmicro / 2 / 3 * k.c0_29 / v.litr)),
        quantity("pzelmicrobb2", kTenThousandths, {&V::zelmicro}, {4}, {147},
                 FORMULA(v.litr * v.zelmicro / 2 / 2 * k.c0_29 / v.litr)),
        quantity("pzelmicrocu", kTenThousandths, {&V::zelmicro}, {4}, {69},
                 FORMULA(v.litr * v.zelmicro / 2 / 3 * k.c0_03 / v.litr)),
        quantity("pzelmicrocu2", kTenThousandths, {&V::zelmicro}, {4}, {148},
                 FORMULA(v.litr * v.zelmicro / 2 / 2 * k.c0_03 / v.litr)),
        quantity("pzelmicromo", kTenThousandths, {&V::zelmicro}, {4}, {70},
                 FORMULA(v.litr * v.zelmicro / 2 / 3 * k.c0_02 / v.litr)),
        quantity("pzelmicromo2", kTenThousandths, {&V::zelmicro}, {4}, {149},
                 FORMULA(v.litr * v.zelmicro / 2 / 2 * k.c0_02 / v.litr)),
    };
    return all;
}

// A linear search of the plan list. A name that is not in the list throws logic_error, so a
// misspelt name in recalculationPass fails at its first use.
const Quantity& planQuantity(std::string_view name) {
    for (const Quantity& q : plan())
        if (name == q.name) return q;
    throw std::logic_error("no such plan quantity");
}

// The order of the make calls must match the field order of Constants, because the braces
// initialize the fields by position.
template <class N>
Constants<N> constants(N (*make)(const char*)) {
    return {make("265.8"), make("20.3"), make("0.8"),  make("0.11"), make("0.09"),
            make("0.29"),  make("0.03"), make("0.02"), make("1.5"),  make("3.5")};
}

}  // namespace

const Constants<mpq_class>& exactConstants() {
    static const auto k = constants<mpq_class>([](const char* d) { return decimal(d); });
    return k;
}
const Constants<X>& extendedConstants() {
    // Each extended constant is the X nearest the exact decimal, rounded once from the exact
    // fraction.
    static const auto k = constants<X>([](const char* d) { return X::nearest(decimal(d)); });
    return k;
}

std::span<const Quantity> planQuantities() {
    return plan();
}

const Quantity& po4rez() {
    static const Quantity q =
        quantity("po4rez", kHundredths, {&V::po4conc, &V::testpo4, &V::litrpo4}, {71, 73, 76}, {75},
                 FORMULA((v.po4conc - v.testpo4) * v.litrpo4 / k.c20_3));
    return q;
}
const Quantity& no3rez() {
    static const Quantity q =
        quantity("no3rez", kHundredths, {&V::no3conc, &V::testno3, &V::litrno3}, {72, 74, 77}, {78},
                 FORMULA((v.no3conc - v.testno3) * v.litrno3 / k.c265_8));
    return q;
}
// Phosphate wanted minus phosphate brought, divided by 20.3, times 1000.
const Quantity& dopvnes() {
    // Only obZELM is a target, because the result is linear in obZELM but divides by propFN. For
    // example, obZELM 5 and propFN 10 give (0,1329 - 0,1015) / 20,3 * 1000 = 1,5468..., which is
    // shown as 1,55.
    static const Quantity q =
        quantity("dopvnes", kHundredths, {&V::obZELM}, {79}, {81},
                 FORMULA((k.c265_8 / v.propFN * v.obZELM / 1000 - k.c20_3 * v.obZELM / 1000) /
                         k.c20_3 * 1000));
    return q;
}
const Quantity& khrez() {
    // N(16) starts the chain in N, so every step is done in the evaluation type. With ob 4,5 and
    // kh 6: 16 * 6 / 3,5 * 4,5 / 100 = 1,2343..., which is shown as 1,23.
    static const Quantity q = quantity("khrez", kHundredths, {&V::ob, &V::kh}, {82, 83}, {84},
                                       FORMULA(N(16) * v.kh / k.c3_5 * v.ob / 100));
    return q;
}

// --- The window's behaviour ---

void Model::write(int field, const std::u16string& t) {
    // Writing an unchanged text runs no handler; this keeps repeated passes and markers from
    // cascading.
    if (text[field] == t) return;
    text[field] = t;
    switch (field) {
        case 71:
        case 73:
        case 76:
            phosphateColumn();
            break;
        case 72:
        case 74:
        case 77:
        // Field 75 is the phosphate result, so every new phosphate text also reruns the nitrate
        // column.
        case 75:
            nitrateColumn();
            break;
        case 82:
        case 83:
            reagent();
            break;
        case 79:
        case 80:
            phosphateDoseChanged();
            break;
        default:
            break;  // the plan's change handlers are not modelled
    }
}

// Markers go through write, so a marker text set-off handlers exactly as a computed one does.
void Model::marker(const std::u16string& m, std::initializer_list<int> cells) {
    for (int c : cells) write(c, m);
}

// Evaluate, store, round the stored value where the quantity says so, show.
void Model::show(const Quantity& q) {
    // d is the stored value before any decimal rounding, which onStored reports. Every cell then
    // receives the same text, written in the order the cells are listed.
    mpq_class d = store(q.extended(s, extendedConstants()));
    if (onStored) onStored(q, d);
    if (q.places > 0) d = roundPlaces(d, q.places);
    const std::u16string t = display(d, sep_);
    for (int c : q.cells) write(c, t);
}

void Model::recalculationPass() {
    // This local show shadows the member function, so the call inside it has to go through this.
    const auto show = [this](std::string_view name) { this->show(planQuantity(name)); };
    // filled only tests for non-empty texts. A text that does not convert makes conv throw and
    // ends the pass at that point. Steps 2, 4 and 5 read ndpo4 and nkmf, which are only set in
    // steps 8 and 9. On a first pass they therefore hold the initial zero, and after that the
    // previous pass's values, so the cases run two ticks.
    if (filled(1, 4)) {  // 1. Micro, Variant 1
        s.litr = conv(1);
        s.zelmicro = conv(4);
        show("zelmicropofe");
    }
    if (filled(1, 2)) {  // 2. NO3, Antistress and the Variant 2 doses
        s.litr = conv(1);
        s.ndno3 = conv(2);
        for (auto n : {"pmpono3", "antistress", "pmpono32", "pmppo42", "pmf2", "zelmicropofe2"})
            show(n);
    }
    if (filled(1, 2)) {  // 3. NO3 rises; the volume text "0" ends the pass
        // Only the exact text "0" ends the pass here; "0,0" does not. The return also skips the
        // "нет" markers of steps 8 and 9.
        if (text[1] == u"0") return;
        show("ppmpono3");
        show("ppmpono32");
    }
    if (filled(1, 3)) {  // 4. PO4 rises
        show("ppmppo4");
        show("ppmppo42");
    }
    if (filled(1, 5)) {  // 5. Fe+Mn rises
        show("pnkmf");
        show("pnkmf2");
    }
    if (filled(1, 4)) {  // 6. Micro and trace-element rises, V1 and V2 by turns
        for (auto n : {"pzelmicro", "pzelmicro2", "pzelmicromn", "pzelmicromn2", "pzelmicrozn",
                       "pzelmicrozn2", "pzelmicrobm", "pzelmicrobm2", "pzelmicrobb", "pzelmicrobb2",
                       "pzelmicrocu", "pzelmicrocu2", "pzelmicromo", "pzelmicromo2"})
            show(n);
    }
    if (filled(79, 80)) {  // 7. the phosphate dose; a text "0" ends the pass
        // This return comes after steps 1 to 6 have run, so only the Variant 1 PO4 and Fe+Mn doses
        // are left stale.
        if (text[80] == u"0" || text[79] == u"0") return;
        phosphateDoseValue();
    }
    if (filled(1, 3)) {  // 8. PO4 doses, Variant 1
        s.litr = conv(1);
        s.ndpo4 = conv(3);
        show("pmppo4");
    } else {
        marker(u"нет", {33, 35, 38});
    }
    if (filled(1, 5)) {  // 9. Fe+Mn doses, Variant 1
        s.litr = conv(1);
        s.nkmf = conv(5);
        show("pmf");
    } else {
        marker(u"нет", {41, 45});
    }
}

void Model::phosphateDoseValue() {
    s.obZELM = conv(79);
    s.propFN = conv(80);
    show(dopvnes());
}

void Model::phosphateDoseChanged() {
    // Only the exact text "0" in either field counts; any other zero text is converted and
    // evaluated.
    if (!filled(79, 80) || text[79] == u"0" || text[80] == u"0") {
        marker(u"нет данных", {81});
        return;
    }
    phosphateDoseValue();
}

// Every field is checked before any is converted, so one empty field leaves s untouched and puts
// the marker into resultField. A conversion failure throws after the earlier variables have
// already been assigned. The return value tells whether the quantity was shown.
bool Model::column(std::initializer_list<std::pair<int, X Vars<X>::*>> inputs, const Quantity& q,
                   int resultField) {
    for (auto [field, var] : inputs) {
        if (text[field].empty()) {
            marker(u"нет данных", {resultField});
            return false;
        }
    }
    for (auto [field, var] : inputs) s.*var = conv(field);
    show(q);
    return true;
}

void Model::phosphateColumn() {
    column({{71, &Vars<X>::po4conc}, {73, &Vars<X>::testpo4}, {76, &Vars<X>::litrpo4}}, po4rez(),
           75);
}
void Model::nitrateColumn() {
    column({{72, &Vars<X>::no3conc}, {74, &Vars<X>::testno3}, {77, &Vars<X>::litrno3}}, no3rez(),
           78);
}

void Model::reagent() {
    column({{82, &Vars<X>::ob}, {83, &Vars<X>::kh}}, khrez(), 84);
}

void Model::pageActivation() {
    // If 82 or 83 is empty, the phosphate and nitrate columns are not recomputed. The explicit
    // nitrateColumn call is needed when the phosphate text in 75 is unchanged, since write then
    // does not trigger the nitrate column.
    if (!column({{82, &Vars<X>::ob}, {83, &Vars<X>::kh}}, khrez(), 84)) return;
    phosphateColumn();
    nitrateColumn();
}

}  // namespace ref
