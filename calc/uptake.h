#pragma once
// How much NO3, PO4 and Fe a tank consumes, from two of its logged tests, and
// the weekly targets that keep each level in its wanted band.
//
// From the two most recent tests of a nutrient at least four days apart
// (days d1 < d2, levels C1 and C2), with the projection's day step:
//   A = the level on the morning of d2 simulated from C1 on the morning of d1
//       with no uptake: the logged water changes, the plan's doses with the
//       logged skips and extras;
//   B = the sum over the days d from d1 to d2 - 1 of the product of (1 - f)
//       over the water changes on the days after d up to d2 - 1 (a day's
//       uptake is diluted by the later changes only);
//   u = (A - C2) / B a day, U = 7u a week.
// A kit reads to its step: each test lies within half a step of its reading,
// so U lies within 7 (P * step1 / 2 + step2 / 2) / B of itself, P the product
// of (1 - f) over every change between the tests.
//
// For a band [low, high] with middle C*, the weekly change f and the tap
// level T, the weekly target D = U + f (C* - T) settles the morning before
// the change at C*. The steady week of the plan for D (as its fields would
// hold it, the uptake taken) then says whether the level stays in the band.
//
//   UptakeReport r = estimateUptake(inputs, settings, log);
//   r.nutrients[0].estimate->weekly          -> 8 (NO3, mg/l a week)
//   r.nutrients[0].suggestion->text          -> "12" (for the NO3 target field)
//   r.suggested.texts[1]                     -> "12" (the inputs with it applied)

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/logbook.h"
#include "calc/projection.h"
#include "calc/tankinputs.h"

namespace zel {

// A kit's step when the tank names none: NO3 2,5, PO4 0,25, Fe 0,05 mg/l.
inline constexpr std::array<double, kNutrients> kDefaultTestSteps = {2.5, 0.25, 0.05};

// How many days apart the two tests must be, at least.
inline constexpr int kUptakeMinDays = 4;

struct UptakeEstimate {
    Date from{}, to{};    // d1, d2
    double first = 0;     // C1
    double last = 0;      // C2
    double expected = 0;  // A, mg/l
    double exposure = 0;  // B, days
    double weekly = 0;    // U, mg/l a week
    double low = 0;       // U's range from the kits' steps
    double high = 0;
    // The range spans more than half of U, or includes 0.
    bool tooWide = false;
    // U < 0: the level rose more than the doses explain.
    bool negative = false;
};

// A weekly target for the header: the value as the field would hold it
// (rounded to the field's sense: NO3 to 0,1, PO4 to 0,01, Fe to 0,001) and
// the texts it writes into the fields (one field, or ZEL Micro's and ZEL
// Fe+Mn's for Fe, in the split the tank's targets have).
struct Suggestion {
    double target = 0;  // D as applied, mg/l a week
    double exact = 0;   // D before rounding
    double middle = 0;  // C*
    // Whether the header's fields of the tank's mode set this target: in the
    // nitrate mode PO4 comes with ZEL Macro's NO3 dose, in the phosphate
    // mode NO3 with its PO4 dose.
    bool settable = true;
    // The steady week with the suggested targets: its lowest and highest
    // level, and whether they stay in the band.
    double low = 0, high = 0;
    bool holds = false;
};

struct NutrientUptake {
    std::optional<UptakeEstimate> estimate;
    std::optional<Suggestion> suggestion;
    // Why there is no estimate, or no suggestion, or what to make of them:
    // plain sentences for the windows and the command line.
    std::vector<std::u16string> notes;
};

// With no water change the suggested targets only hold a level: the
// corrective-dose calculator's inputs that reach the band's middle now.
struct CorrectiveFill {
    Field wanted, tested, litres;  // Edit71, Edit73, Edit76 (PO4) or Edit72, Edit74, Edit77
    std::u16string wantedText, testedText, litresText;
    Field result;       // Edit75 or Edit78
    std::u16string ml;  // what the calculator shows there with these inputs
};

struct UptakeReport {
    std::array<NutrientUptake, kNutrients> nutrients;
    // The tank's inputs with every settable suggestion written in, under
    // the inputs' separator; the same as the inputs when there is none.
    TankInputs suggested;
    bool changed = false;  // whether `suggested` differs from the inputs
    std::vector<CorrectiveFill> corrective;
};

// The estimate and the suggestions of a tank; `today` is the day the
// corrective doses start from.
UptakeReport estimateUptake(const TankInputs& inputs, const TankSettings& settings,
                            const std::vector<LogEntry>& log, Date today);

// What the windows and the command line say of nutrient `n`, a sentence a
// line: the estimate with its range and the tests it came from, the
// suggestion and whether the band holds, then the notes. Figures are
// rounded to what a kit tells apart (NO3 0,01, PO4 and Fe 0,001 mg/l).
//   "Потребление NO3: 8 мг/л в неделю (от 6,13 до 9,88) по тестам 02.11 и 09.11."
//   "Предложено: 14,5 мг/л в неделю; уровень за неделю от 8,5 до 15,3, в диапазоне."
std::vector<std::u16string> uptakeLines(const UptakeReport& report, std::size_t n,
                                        char16_t separator);

// The projection's setup of a stored tank (plannedSetup) with the uptake of
// each nutrient its last tests show, where it is positive; 0 otherwise.
ProjectionSetup projectionSetup(const TankInputs& inputs, const TankSettings& settings,
                                std::vector<LogEntry> log, Date start);

// A value for a field under `separator`, rounded to `places` decimals, its
// trailing zeros dropped: fieldText(12.25, 1, u',') -> "12,2" (ties to even);
// nothing when the field cannot hold it (not finite, negative, or beyond
// fifteen digits).
std::optional<std::u16string> fieldText(double value, int places, char16_t separator);

}  // namespace zel
