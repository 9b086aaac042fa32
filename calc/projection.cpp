/*
 * Projects a tank's nutrient levels day by day and finds the level its weekly plan settles at. The
 * logbook is first grouped by date (indexLog). Each day then goes through runDay: water changes,
 * the planned doses adjusted by skips and extras, then daily uptake, with levels floored at zero.
 * levelsOn rebuilds one morning's levels by replaying from the earliest of the nutrients' last
 * tests. project walks the requested days from there, and steadyOfWeeks repeats the planned week
 * (weekOf) from the change day until it stops moving. The weekly doses are read from the plan
 * sheet that tankPlanSheet builds.
 */
#include "calc/projection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "calc/form.h"
#include "calc/plangrid.h"
#include "calc/plansheet.h"
#include "calc/report.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

using Levels = std::array<double, kNutrients>;
using DayMl = std::array<double, kProducts.size()>;

constexpr std::size_t indexOf(Product p) {
    return static_cast<std::size_t>(p);
}

// A weekly cycle that has not settled after this many weeks (about 1900
// years) never will in any sense that matters to a tank.
constexpr int kMaxWeeks = 100000;

// Relative tolerance of 1e-12, with an absolute floor of 1e-12 for levels below 1, so a level
// converging to zero still counts as settled.
bool settled(double next, double x) {
    return std::abs(next - x) < 1e-12 * std::max(1.0, std::abs(x));
}

// What the logbook says about one day, its entries taken in the order they
// were logged.
struct DayLog {
    std::array<std::optional<double>, kNutrients> tests{};
    std::vector<double> changes;  // fractions, in order
    std::array<bool, kProducts.size()> skipped{};
    DayMl extra{};
};
using LogIndex = std::map<Date, DayLog>;

// Entries are taken in ascending id order, and the stable sort keeps equal ids in their given
// order. A later test of the same day overwrites an earlier one, changes are kept in sequence,
// skips only set flags, and extra millilitres add up. An entry whose date does not parse is
// dropped.
LogIndex indexLog(const std::vector<LogEntry>& log) {
    std::vector<const LogEntry*> order;
    order.reserve(log.size());
    for (const LogEntry& e : log) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](const LogEntry* a, const LogEntry* b) { return a->id < b->id; });
    LogIndex index;
    for (const LogEntry* e : order) {
        const std::optional<Date> date = parseDate(e->date);
        if (!date) continue;
        DayLog& day = index[*date];
        for (std::size_t n = 0; n < kNutrients; ++n)
            if (const auto v = readNumber(e->tests[n], e->separator)) day.tests[n] = *v;
        if (const auto percent = readNumber(e->change, e->separator))
            day.changes.push_back(*percent / 100);
        if (e->product) {
            const std::size_t p = indexOf(*e->product);
            if (e->skipped) day.skipped[p] = true;
            // An unreadable extra amount counts as 0 ml, so the entry can still mark a skip.
            day.extra[p] += readNumber(e->extraMl, e->separator).value_or(0);
        }
    }
    return index;
}

const DayLog* dayLog(const LogIndex& index, Date date) {
    const auto it = index.find(date);
    return it == index.end() ? nullptr : &it->second;
}

// Mixes the level with tap water. For example, level 10, fraction 0.3 and tap 0 give 0.7·10 +
// 0.3·0 = 7.
void change(double& level, double fraction, double tap) {
    level = (1 - fraction) * level + fraction * tap;
}

// Adds each product's millilitres times its content per millilitre, divided by the volume. For
// example, 1 ml of Macro in 100 l raises nutrient 0 by 265.8/100 = 2.658. A volume of zero or less
// doses nothing rather than dividing by it.
void dose(const ProjectionSetup& s, double& level, std::size_t nutrient, const DayMl& ml) {
    if (s.litres <= 0) return;
    for (const Product p : kProducts) level += ml[indexOf(p)] * contents(p)[nutrient] / s.litres;
}

// A day's planned doses with the logbook's departures: a skipped dose is not
// added, an extra one is. Skipping ZEL Macro in the separate mode skips both
// of its products.
DayMl dayMl(const DayMl& planned, const DayLog* log) {
    if (!log) return planned;
    DayMl ml = planned;
    const bool macro = log->skipped[indexOf(Product::Macro)];
    for (const Product p : kProducts) {
        const std::size_t i = indexOf(p);
        const bool macroPart = p == Product::MacroNK || p == Product::MacroPK;
        // A skip zeroes the planned amount before the extra is added, so "skipped, then 0.5 ml
        // extra" gives 0.5 ml.
        if (log->skipped[i] || (macro && macroPart)) ml[i] = 0;
        ml[i] += log->extra[i];
    }
    return ml;
}

void takeTests(Levels& levels, const DayLog* log) {
    if (!log) return;
    for (std::size_t n = 0; n < kNutrients; ++n)
        if (log->tests[n]) levels[n] = *log->tests[n];
}

// Steps 2 to 4 of a day, from its morning to the next; whether the water
// was changed.
bool runDay(const ProjectionSetup& s, Levels& levels, Date date, const DayLog* log) {
    // The planned water change applies only from the setup's start onward. Days before it change
    // water only where the logbook says so.
    const bool planned = date >= s.start;
    bool changed = false;
    auto changeAll = [&](double fraction) {
        for (std::size_t n = 0; n < kNutrients; ++n) change(levels[n], fraction, s.tap[n]);
        changed = changed || fraction > 0;
    };
    // Logged changes replace the planned one for that day, even when a logged fraction is 0.
    if (log && !log->changes.empty()) {
        for (const double fraction : log->changes) changeAll(fraction);
    } else if (planned && s.changeFraction > 0 && weekdayOf(date) == s.changeDay) {
        changeAll(s.changeFraction);
    }
    // The plan counts as followed every day, logged or ahead, unless the
    // logbook says otherwise.
    const DayMl ml = dayMl(s.plan[weekdayOf(date)], log);
    for (std::size_t n = 0; n < kNutrients; ++n) {
        dose(s, levels[n], n, ml);
        // Uptake comes after the doses and is clamped, so a level never goes negative.
        levels[n] = std::max(0.0, levels[n] - s.uptake[n]);
    }
    return changed;
}

// The levels in the morning of `day`, that day's tests taken: each nutrient
// from its last test on or before it, carried forward, or its tap level.
Levels levelsOn(const ProjectionSetup& s, const LogIndex& index, Date day) {
    std::array<std::optional<Date>, kNutrients> lastTest{};
    std::size_t found = 0;
    // Walks the logbook backward from `day`, inclusive, and stops early once every nutrient has a
    // last test.
    for (auto it = index.upper_bound(day); it != index.begin() && found < kNutrients;) {
        --it;
        for (std::size_t n = 0; n < kNutrients; ++n)
            if (!lastTest[n] && it->second.tests[n]) {
                lastTest[n] = it->first;
                ++found;
            }
    }
    Levels levels = s.tap;
    std::optional<Date> from;
    for (const auto& t : lastTest)
        if (t && (!from || *t < *from)) from = t;
    // Replays from the oldest of those last tests, so each nutrient has a tested starting point.
    // With no test at all, from equals day and nothing is replayed.
    for (Date d = from.value_or(day); d < day; d += std::chrono::days{1}) {
        const DayLog* log = dayLog(index, d);
        takeTests(levels, log);
        runDay(s, levels, d, log);
    }
    takeTests(levels, dayLog(index, day));
    // A nutrient never tested up to `day` keeps its tap level, whatever the replay did to it.
    for (std::size_t n = 0; n < kNutrients; ++n)
        if (!lastTest[n]) levels[n] = s.tap[n];
    return levels;
}

// The planned week of one nutrient from the change day's morning to the
// next: its doses and the weekly change, nothing from the logbook. With
// `low` and `high` it also widens them to every level the week passes
// through: each morning, just after the change, just after each day's doses.
double weekOf(const ProjectionSetup& s, std::size_t n, double level, double* low = nullptr,
              double* high = nullptr) {
    auto note = [&] {
        if (low) *low = std::min(*low, level);
        if (high) *high = std::max(*high, level);
    };
    for (int d = 0; d < 7; ++d) {
        note();
        // Day 0 is the change day, so the change comes before that day's doses.
        if (d == 0 && s.changeFraction > 0) {
            change(level, s.changeFraction, s.tap[n]);
            note();
        }
        // Plan index 0 is Monday. For example, with a change day of 5 (Saturday), d = 2 doses
        // Monday's plan.
        dose(s, level, n, s.plan[(s.changeDay + d) % 7]);
        note();
        level = std::max(0.0, level - s.uptake[n]);
    }
    return level;
}

std::optional<Steady> steadyOfWeeks(const ProjectionSetup& s, std::size_t n, double start) {
    double x = start;
    bool done = false;
    // Returns nullopt when the weekly level keeps moving for kMaxWeeks weeks.
    for (int week = 0; week < kMaxWeeks && !done; ++week) {
        const double next = weekOf(s, n, x);
        done = settled(next, x);
        x = next;
    }
    if (!done) return std::nullopt;
    // Then on to the level the weeks no longer move, but for the last bits
    // of a double: the figures are shown with fifteen digits.
    for (int week = 0; week < kMaxWeeks; ++week) {
        const double next = weekOf(s, n, x);
        // A second pass tightens to within four ulps. The 1e-300 floor keeps the bound above zero
        // when x is 0.
        const bool still = std::abs(next - x) <= 4 * std::numeric_limits<double>::epsilon() *
                                                     std::max(std::abs(x), 1e-300);
        x = next;
        if (still) break;
    }
    Steady steady;
    steady.morning = steady.low = steady.high = x;
    weekOf(s, n, x, &steady.low, &steady.high);
    // weeks95 counts whole weeks from `start` until the level is within 5 % of the distance to the
    // steady level. For example, start 0 and steady 20 stop once the level is within 1 of 20. If
    // start already equals the steady level, the count stays 0.
    const double within = 0.05 * std::abs(start - x);
    for (double level = start; std::abs(level - x) > within && !settled(level, x);) {
        level = weekOf(s, n, level);
        ++steady.weeks95;
    }
    return steady;
}

void putDigits(std::string& out, int value, int width) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    const auto length = static_cast<int>(end - buffer);
    // Pads only non-negative values. The 4 is a minimum width: year 5 becomes "0005", and a wider
    // year is written whole.
    if (value >= 0 && length < width) out.append(std::size_t(width - length), '0');
    out.append(buffer, end);
}

}  // namespace

// After validDate, the year is read from offsets 0–3, the month from 5–6 and the day from 8–9.
std::optional<Date> parseDate(std::string_view text) {
    if (!validDate(text)) return std::nullopt;
    auto part = [&](std::size_t at, std::size_t length) {
        int value = 0;
        std::from_chars(text.data() + at, text.data() + at + length, value);
        return value;
    };
    using namespace std::chrono;
    return sys_days{year{part(0, 4)} / month{unsigned(part(5, 2))} / day{unsigned(part(8, 2))}};
}

std::string formatDate(Date date) {
    const std::chrono::year_month_day ymd{date};
    std::string out;
    putDigits(out, int(ymd.year()), 4);
    out += '-';
    putDigits(out, int(unsigned(ymd.month())), 2);
    out += '-';
    putDigits(out, int(unsigned(ymd.day())), 2);
    return out;
}

// For example, 2024-03-05 gives "05.03", or "05.03.2024" with the year.
std::u16string dottedDate(Date date, bool withYear) {
    const std::string iso = formatDate(date);
    std::string text = iso.substr(8, 2) + "." + iso.substr(5, 2);
    if (withYear) text += "." + iso.substr(0, 4);
    return std::u16string(text.begin(), text.end());
}

int weekdayOf(Date date) {
    // ISO encoding puts Monday at 1, so the result runs from Monday = 0 to Sunday = 6, matching
    // the plan's day indices.
    return int(std::chrono::weekday{date}.iso_encoding()) - 1;
}

// Content per millilitre of each of the three nutrients, in nutrient order. Antistress adds none.
std::array<double, kNutrients> contents(Product product) {
    switch (product) {
        case Product::Macro:
            return {265.8, 20.3, 0};
        case Product::MacroNK:
            return {265.8, 0, 0};
        case Product::MacroPK:
            return {0, 20.3, 0};
        case Product::FeMn:
            return {0, 0, 10};
        case Product::Micro:
            return {0, 0, 2};
        case Product::Antistress:
            break;
    }
    return {0, 0, 0};
}

PlannedWeek plannedWeek(const ProjectionSetup& setup, std::size_t nutrient, double level) {
    PlannedWeek week{level, level, level};
    week.next = weekOf(setup, nutrient, level, &week.low, &week.high);
    return week;
}

std::optional<Steady> steadyFrom(const ProjectionSetup& setup, std::size_t nutrient, double level) {
    return steadyOfWeeks(setup, nutrient, level);
}

WeekDoses planDoses(const TankInputs& inputs, int variant) {
    return planDosesOf(inputs, variant).value_or(WeekDoses{});
}

// A NumError from the computation yields nullopt. planDoses turns that into a week of zero doses.
std::optional<PlanSheet> tankPlanSheet(const TankInputs& inputs, char16_t separator) {
    const Report& plan = *findReport("plan");
    Form form(separator);
    setDesignTexts(form, plan);
    setInputs(form, inputs);
    try {
        fillPlanGrid(form, plan.compute(form), inputs.mode);
    } catch (const NumError&) {
        return std::nullopt;
    }
    return buildPlanSheet([&](Field f) { return form.text(f); }, inputs.mode, separator);
}

std::optional<Product> rowProduct(const PlanRow& row, int variant, DosingMode mode) {
    // Variant 2 selects the second grid, and any other value selects the first.
    const int v = variant == 2 ? 1 : 0;
    const bool separate = mode == DosingMode::SeparateMacro;
    const std::pair<PlanLine, Product> products[] = {
        {PlanLine::MacroNo3, separate ? Product::MacroNK : Product::Macro},
        {PlanLine::MacroPo4, separate ? Product::MacroPK : Product::Macro},
        {PlanLine::FeMn, Product::FeMn},
        {PlanLine::Antistress, Product::Antistress},
        {PlanLine::Micro, Product::Micro},
    };
    for (const auto& [line, product] : products)
        if (row.captionField == gridCells(line, v).caption) return product;
    return std::nullopt;
}

std::optional<WeekDoses> planDosesOf(const TankInputs& inputs, int variant) {
    const std::optional<PlanSheet> sheet = tankPlanSheet(inputs, inputs.separator);
    if (!sheet) return std::nullopt;
    WeekDoses doses{};
    const int v = variant == 2 ? 1 : 0;
    // The sheet holds only the rows the mode shows: one Macro row, or both.
    for (const PlanRow& row : sheet->variants[v].rows) {
        const std::optional<Product> product = rowProduct(row, variant, inputs.mode);
        if (!product) continue;
        // Only Dose cells are read. A cell whose text is not a number counts as 0 ml.
        for (int d = 0; d < 7; ++d)
            if (row.days[d].kind == DayKind::Dose)
                doses[d][indexOf(*product)] =
                    readNumber(row.days[d].text, inputs.separator).value_or(0);
    }
    return doses;
}

ProjectionSetup plannedSetup(const TankInputs& inputs, const TankSettings& settings,
                             std::vector<LogEntry> log, Date start) {
    ProjectionSetup s;
    // The first input text is the volume. If it is unreadable it becomes 0, and then dose() adds
    // nothing.
    s.litres = readNumber(inputs.texts[0], inputs.separator).value_or(0);
    s.plan = planDoses(inputs, settings.variant);
    s.changeFraction = readNumber(settings.changePercent, settings.separator).value_or(0) / 100;
    s.changeDay = settings.changeDay;
    for (std::size_t n = 0; n < kNutrients; ++n)
        s.tap[n] = readNumber(settings.tap[n], settings.separator).value_or(0);
    s.log = std::move(log);
    s.start = start;
    return s;
}

// Moves the chart's first day back to the earliest logged test at most 28 days before `start`,
// counting only NO3, PO4 or Fe. With no such entry the result is `start`.
Date chartStart(const std::vector<LogEntry>& log, Date start) {
    Date first = start;
    for (const LogEntry& e : log) {
        const std::optional<Date> d = parseDate(e.date);
        if (!d || *d >= first || *d < start - std::chrono::days{28}) continue;
        if (e.tests[kTestNo3].empty() && e.tests[kTestPo4].empty() && e.tests[kTestFe].empty())
            continue;
        first = *d;
    }
    return first;
}

Levels replay(const ProjectionSetup& setup, Date from, Date to, Levels levels) {
    ProjectionSetup logged = setup;
    // Only the planned water change depends on start. Planned doses still apply on every replayed
    // day.
    logged.start = std::max(to, from);  // no day of the replay is planned ahead
    const LogIndex index = indexLog(setup.log);
    for (Date d = from; d < to; d += std::chrono::days{1})
        runDay(logged, levels, d, dayLog(index, d));
    return levels;
}

Projection project(const ProjectionSetup& setup, Date first, int count) {
    const LogIndex index = indexLog(setup.log);
    Projection p;
    Levels levels = levelsOn(setup, index, first);
    for (int i = 0; i < count; ++i) {
        const Date date = first + std::chrono::days{i};
        const DayLog* log = dayLog(index, date);
        // Day 0's tests were already taken by levelsOn.
        if (i > 0) takeTests(levels, log);
        ProjectedDay& day = p.days.emplace_back();
        day.date = date;
        day.morning = levels;
        if (log) day.tested = log->tests;
        day.change = runDay(setup, levels, date, log);
    }

    // Days from the start to the next change day, inclusive. For example, a start on weekday 2
    // with change day 5 gives 3, and with change day 0 it gives (0 − 2 + 7) % 7 = 5.
    const int ahead = (setup.changeDay - weekdayOf(setup.start) + 7) % 7;
    const Levels onChangeDay = levelsOn(setup, index, setup.start + std::chrono::days{ahead});
    for (std::size_t n = 0; n < kNutrients; ++n)
        p.steady[n] = steadyOfWeeks(setup, n, onChangeDay[n]);
    return p;
}

std::u16string kitFigure(double level, std::size_t nutrient, char16_t separator) {
    // Nutrient 0 is rounded to hundredths and the others to thousandths. For example, 12.3456
    // shows as 12.35 for nutrient 0.
    const double scale = nutrient == 0 ? 100 : 1000;
    return display(std::round(level * scale) / scale, separator);
}

std::u16string projectionText(const Projection& p, std::u16string_view tank, char16_t sep) {
    std::u16string text = u"Аквариум: " + std::u16string(tank) + u"\n";
    for (std::size_t n = 0; n < kNutrients; ++n) {
        text += std::u16string(kNutrientNames[n]) + u": ";
        const auto& st = p.steady[n];
        if (!st) {
            // steadyOfWeeks returned nullopt, meaning the week never settled within kMaxWeeks.
            text += u"не устанавливается (нет подмены воды)\n";
            continue;
        }
        text += u"устойчиво утром " + kitFigure(st->morning, n, sep) + u" мг/л, за неделю от " +
                kitFigure(st->low, n, sep) + u" до " + kitFigure(st->high, n, sep) + u", ";
        if (st->weeks95 == 0) {
            text += u"уже установился\n";
        } else {
            const std::string weeks = std::to_string(st->weeks95);
            text += u"95 % за " + std::u16string(weeks.begin(), weeks.end()) + u" нед.\n";
        }
    }
    text += u"\nДата        NO3  PO4  Fe\n";
    for (const ProjectedDay& day : p.days) {
        const std::string date = formatDate(day.date);
        text += std::u16string(date.begin(), date.end());
        for (std::size_t n = 0; n < kNutrients; ++n)
            text += u"  " + kitFigure(day.morning[n], n, sep);
        if (day.change) text += u"  подмена";
        text += u"\n";
    }
    return text;
}

}  // namespace zel
