#pragma once
// Where a tank's NO3, PO4 and Fe levels are heading: day by day from the
// logbook's last test of each nutrient, with the plan of the tank's variant
// and mode followed on its dosing days, the weekly water change, and the
// doses and changes the logbook records. One day, in this order:
//   1. a test logged that day is the level in the morning, before anything;
//   2. that day's water change of fraction f: level = (1 - f) * level + f * tap;
//   3. that day's doses: level += ml * content / litres for each product dosed;
//   4. uptake: level = max(0, level - u).
// The level the next morning is the result. The plan counts as followed on
// every day, before the start as after, unless the logbook says otherwise.
// Days before the projection's start (today) take only the water changes the
// logbook records; from the start on, a day without a logged change takes
// the weekly one on its weekday. Computed in double.
//
//   ProjectionSetup s = plannedSetup(inputs, settings, entries, today);
//   Projection p = project(s, today, 8 * 7);
//   p.days[0].morning[0]          -> today's NO3 in the morning
//   p.steady[0]->morning          -> the NO3 the weekly cycle settles at

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/logbook.h"
#include "calc/plansheet.h"
#include "calc/tankinputs.h"

namespace zel {

using Date = std::chrono::sys_days;
// YYYY-MM-DD of a day that exists; nothing otherwise.
std::optional<Date> parseDate(std::string_view text);
std::string formatDate(Date date);
// 0 Monday .. 6 Sunday.
int weekdayOf(Date date);
// The day as people read it: "15.12", or "15.12.2026" with its year.
std::u16string dottedDate(Date date, bool withYear = false);

// How much one ml of the product in one litre raises NO3, PO4 and Fe, in
// mg/l, as the plan's formulas count it: ZEL Macro 265,8 NO3 and 20,3 PO4;
// N+К 265,8 NO3; P+К 20,3 PO4; Fe+Mn 10 Fe; Micro 2 Fe; Antistress none.
std::array<double, kNutrients> contents(Product product);

// The tank's plan as `zelcalc plan --tank` and the plan tabs show it under
// `separator`; nothing when the inputs do not compute.
std::optional<PlanSheet> tankPlanSheet(const TankInputs& inputs, char16_t separator);

// The product a row of the sheet doses in the sheet's mode (ZEL Macro by
// either Macro row, N+К and P+К in the separate mode); nothing for the
// trace-element rows. `variant` 1 or 2.
std::optional<Product> rowProduct(const PlanRow& row, int variant, DosingMode mode);

// The plan as followed: the ml of each product (kProducts' order) on each
// weekday, Monday first, as the plan grid of the variant shows its doses in
// the inputs' mode (a cell that shows no number, "нет", doses nothing). The
// mode decides the Macro products: the nitrate mode doses ZEL Macro by its
// NO3 row, the phosphate mode by its PO4 row, the separate mode N+К and P+К.
// `variant` is 1 or 2, as TankSettings keeps it. Inputs the plan cannot be
// computed from (a text that does not convert) dose nothing.
//   planDoses(designInputs(u','), 1)[1][0]   -> 1 (ZEL Macro on Tuesday, ml)
//   planDoses(designInputs(u','), 1)[0][5]   -> 1.67 (ZEL Micro on Monday)
using WeekDoses = std::array<std::array<double, kProducts.size()>, 7>;
WeekDoses planDoses(const TankInputs& inputs, int variant);
// The same, or nothing when the plan cannot be computed from the inputs.
std::optional<WeekDoses> planDosesOf(const TankInputs& inputs, int variant);

struct ProjectionSetup {
    double litres = 0;  // the tank's volume; 0 (or none) doses nothing
    WeekDoses plan{};
    double changeFraction = 0;  // the weekly water change, 0 .. 1
    int changeDay = 6;          // its weekday, 0 Monday .. 6 Sunday
    std::array<double, kNutrients> tap{};
    std::array<double, kNutrients> uptake{};  // mg/l a day
    // In any order; the entries of one day count in the order of their ids
    // (the order they were logged), so the last test of a day is the one kept.
    std::vector<LogEntry> log;
    Date start{};  // the projection's first day (today)
};
// The setup of a stored tank with no uptake at all: its inputs and
// settings, as their fields read them, the plan, the changes and its
// logbook; entries must be ones entryProblem lets through. projectionSetup
// (uptake.h) adds what the tank consumes.
ProjectionSetup plannedSetup(const TankInputs& inputs, const TankSettings& settings,
                             std::vector<LogEntry> log, Date start);

struct ProjectedDay {
    Date date{};
    std::array<double, kNutrients> morning{};  // before the day's change and doses
    bool change = false;                       // a water change that day
    // The test logged that day (the last entry of the day that tests it).
    std::array<std::optional<double>, kNutrients> tested{};
};

// Where the weekly cycle of the plan and the weekly change settles, from the
// start on: the level in the morning of the change day, before the change,
// the lowest and highest level of that week (counting the level just after
// the change and just after each day's doses), and how many whole weeks it
// takes from the start's level on the first change day to be 95 % of the way
// there (0 when already there).
struct Steady {
    double morning = 0;
    double low = 0;
    double high = 0;
    int weeks95 = 0;
};

struct Projection {
    std::vector<ProjectedDay> days;
    // Nothing for a nutrient whose level does not settle (no water change
    // while something is dosed).
    std::array<std::optional<Steady>, kNutrients> steady{};
};

// The first day a chart of the projection from `start` shows: the earliest
// day of the four weeks before `start` that has a test logged, so that the
// last tests stand as points beside the line; `start` when none has.
Date chartStart(const std::vector<LogEntry>& log, Date start);

// One planned week of a nutrient from the change day's morning at `level`:
// the plan's doses, the weekly change and the uptake, nothing from the
// logbook. The next change day's morning, and the lowest and highest level
// the week passes through (each morning, just after the change, just after
// each day's doses).
struct PlannedWeek {
    double next = 0;
    double low = 0;
    double high = 0;
};
PlannedWeek plannedWeek(const ProjectionSetup& setup, std::size_t nutrient, double level);
// Where the planned weeks settle from `level` on the change day's morning;
// nothing when they do not.
std::optional<Steady> steadyFrom(const ProjectionSetup& setup, std::size_t nutrient, double level);

// Each nutrient's level on the morning of `to`, from `levels` on the
// morning of `from`: the days between replayed as the logbook records them
// (its water changes, the plan's doses with its skips and extras, the
// uptake), no test taken and no weekly change the logbook does not record.
std::array<double, kNutrients> replay(const ProjectionSetup& setup, Date from, Date to,
                                      std::array<double, kNutrients> levels);

// `count` days from `first`. Each nutrient starts from its last test on or
// before `first` (carried forward to `first` day by day), or from its tap
// level on `first` when it has none.
Projection project(const ProjectionSetup& setup, Date first, int count);

// A level as people read it: rounded to what a kit tells apart, NO3 to 0,01
// and PO4 and Fe to 0,001 mg/l. kitFigure(4.1666666, 0, u',') -> "4,17"
std::u16string kitFigure(double level, std::size_t nutrient, char16_t separator);

// A projection as the command line says it, its levels as kitFigure writes
// them: where each level settles, then the mornings day by day.
//   Аквариум: Нано
//   NO3: устойчиво утром 4,17 мг/л, за неделю от 3,9 до 12,14, 95 % за 3 нед.
//   PO4: устойчиво утром 0,5 мг/л, за неделю от 0,45 до 0,61, уже установился
//   Fe: не устанавливается (нет подмены воды)
//
//   Дата        NO3  PO4  Fe
//   2026-12-14  4,17  0,5  0,1  подмена
std::u16string projectionText(const Projection& projection, std::u16string_view tank,
                              char16_t separator);

}  // namespace zel
