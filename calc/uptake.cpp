/*
 * Estimates how fast a tank consumes each nutrient from its logged tests, turns that into weekly
 * targets for the header fields, and checks them against the plan's steady week. `estimates` pairs
 * two tests per nutrient, replays the plan between them with no uptake, and divides the shortfall
 * by the water's exposure. `estimateUptake` builds on those estimates: it writes rounded targets
 * into a copy of the inputs, recomputes the plan, and tests each steady week against its band.
 * With no water change it also fills the corrective calculator's fields. `projectionSetup` feeds
 * the same estimates into a projection as daily uptake, and `uptakeLines` words the result.
 */
#include "calc/uptake.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "calc/form.h"
#include "calc/report.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

using Levels = std::array<double, kNutrients>;

// The decimals a weekly target keeps in its field.
constexpr int kTargetPlaces[kNutrients] = {1, 2, 3};

// Widens each byte of formatDate's text to one UTF-16 unit, which keeps the text as is only while
// it is ASCII.
std::u16string dateText(Date d) {
    const std::string s = formatDate(d);
    return std::u16string(s.begin(), s.end());
}

// The logged entries in the order they were logged.
std::vector<const LogEntry*> inOrder(const std::vector<LogEntry>& log) {
    // The pointers point into `log`, so they stay valid only while that vector is alive and
    // unchanged.
    std::vector<const LogEntry*> order;
    for (const LogEntry& e : log) order.push_back(&e);
    // stable_sort keeps entries with equal ids in their vector order.
    std::stable_sort(order.begin(), order.end(),
                     [](const LogEntry* a, const LogEntry* b) { return a->id < b->id; });
    return order;
}

// Each day's last test of the nutrient, by date.
std::map<Date, double> testsOf(const std::vector<const LogEntry*>& order, std::size_t n) {
    std::map<Date, double> tests;
    // Later entries overwrite earlier ones of the same date, so each day keeps its last test by
    // id. Entries whose test does not read as a number, or whose date does not parse, are skipped.
    for (const LogEntry* e : order)
        if (const auto v = readNumber(e->tests[n], e->separator))
            if (const auto d = parseDate(e->date)) tests[*d] = *v;
    return tests;
}

// What is left of the water each day's logged changes leave: the product of
// (1 - f) over the day's changes.
std::map<Date, double> keptByDay(const std::vector<const LogEntry*>& order) {
    std::map<Date, double> kept;
    for (const LogEntry* e : order)
        if (const auto percent = readNumber(e->change, e->separator))
            if (const auto d = parseDate(e->date)) {
                // A day starts at 1.0 and multiplies in each of its changes. For example, two 50 %
                // changes on one day keep 1 × 0.5 × 0.5 = 0.25 of the water.
                auto [it, fresh] = kept.try_emplace(*d, 1.0);
                it->second *= 1 - *percent / 100;
            }
    return kept;
}

// For each nutrient, either an estimate or none, plus the notes that explain it.
struct Estimates {
    std::array<std::optional<UptakeEstimate>, kNutrients> estimate;
    std::array<std::vector<std::u16string>, kNutrients> notes;
};

Estimates estimates(const TankInputs& inputs, const TankSettings& settings,
                    const std::vector<LogEntry>& log) {
    Estimates out;
    const double litres = readNumber(inputs.texts[0], inputs.separator).value_or(0);
    // Written as a negation so that a NaN volume also counts as missing; every nutrient then gets
    // the note and no estimate.
    if (!(litres > 0)) {
        for (auto& notes : out.notes)
            notes.push_back(u"Объём аквариума не задан: без него дозы не перевести в мг/л.");
        return out;
    }
    const std::vector<const LogEntry*> order = inOrder(log);
    const std::map<Date, double> kept = keptByDay(order);
    for (std::size_t n = 0; n < kNutrients; ++n) {
        const std::u16string name(kNutrientNames[n]);
        std::map<Date, double> tests = testsOf(order, n);
        // Tests before the plan last changed were dosed by another plan.
        const std::optional<Date> since = parseDate(settings.planSince);
        if (since) std::erase_if(tests, [&](const auto& t) { return t.first < *since; });
        // With a plan date set, the note names that date instead of the generic one below.
        if (since && tests.size() < 2) {
            out.notes[n].push_back(u"План аквариума изменён " + dateText(*since) +
                                   u": для оценки потребления " + name +
                                   u" нужны два теста после этого дня, не менее чем в 4 дня "
                                   u"друг от друга.");
            continue;
        }
        if (tests.size() < 2) {
            out.notes[n].push_back(u"Для оценки потребления " + name +
                                   u" нужны два теста не менее чем в 4 дня друг от друга; " +
                                   (tests.empty() ? u"тестов нет." : u"записан один."));
            continue;
        }
        const auto last = std::prev(tests.end());
        const Date to = last->first;
        // upper_bound finds the first test later than four days before `to`. Stepping back from it
        // gives the latest test at least four days earlier. For example, with tests on the 1st,
        // 3rd, 6th and 9th: to = 9th, the bound is the 6th, and the pair is 3rd–9th.
        auto first = tests.upper_bound(to - std::chrono::days{kUptakeMinDays});
        if (first == tests.begin()) {
            out.notes[n].push_back(u"Для оценки потребления " + name +
                                   u" нужны два теста не менее чем в 4 дня друг от друга; "
                                   u"все тесты записаны ближе.");
            continue;
        }
        --first;
        const Date from = first->first;

        // B, and P: what is left of the first test's water by the second.
        double exposure = 0, left = 1;
        std::optional<Date> emptied;
        // Walks backward and adds `left` before multiplying in the day's change, so a day's uptake
        // is diluted only by changes on later days. For example, with d1 to d1+3 and a 50 % change
        // on d1+1, B = 1 + 1 + 0.5 = 2.5, and `left` ends as P = 0.5.
        for (Date d = to - std::chrono::days{1}; d >= from; d -= std::chrono::days{1}) {
            exposure += left;
            if (const auto it = kept.find(d); it != kept.end()) {
                left *= it->second;
                // Walking backward, the first empty day found is the latest one between the tests.
                if (it->second <= 0 && !emptied) emptied = d;
            }
        }
        if (emptied) {
            out.notes[n].push_back(u"Между тестами " + name + u" " + dateText(from) + u" и " +
                                   dateText(to) + u" вода подменена полностью (" +
                                   dateText(*emptied) +
                                   u"): первый тест ничего не говорит о втором.");
            continue;
        }

        // Only the days between the tests count.
        std::vector<LogEntry> between;
        const std::string fromText = formatDate(from), toText = formatDate(to);
        // Dates are compared as text, which follows date order only while both sides have the same
        // fixed-width form. This keeps entries from d1 up to the day before d2.
        for (const LogEntry* e : order)
            if (e->date >= fromText && e->date < toText) between.push_back(*e);
        ProjectionSetup s = plannedSetup(inputs, settings, std::move(between), to);
        Levels levels{};
        // Only nutrient n starts at C1; the replayed level at index n is A.
        levels[n] = first->second;
        UptakeEstimate e;
        e.from = from;
        e.to = to;
        e.first = first->second;
        e.last = last->second;
        e.expected = replay(s, from, to, levels)[n];
        e.exposure = exposure;
        // For example, with A = 20, C2 = 12 and B = 6.5, U = 7 × 8 / 6.5 ≈ 8.6 mg/l a week.
        e.weekly = 7 * (e.expected - e.last) / exposure;
        const double step =
            readNumber(settings.step[n], settings.separator).value_or(kDefaultTestSteps[n]);
        // The same step is used for both tests. For example, with step 2.5, P = 1 and B = 7, the
        // spread is 7 × (1.25 + 1.25) / 7 = 2.5.
        const double spread = 7 * (left * step / 2 + step / 2) / exposure;
        e.low = e.weekly - spread;
        e.high = e.weekly + spread;
        e.negative = e.weekly < 0;
        // For example, with U = 8 and a spread of 2.5, the width of 5 exceeds 4, so the range is
        // too wide.
        e.tooWide = e.high - e.low > std::abs(e.weekly) / 2 || (e.low <= 0 && e.high >= 0);
        if (e.negative)
            out.notes[n].push_back(u"Потребление " + name +
                                   u" отрицательное: уровень вырос больше, чем объясняют дозы "
                                   u"(корм, вода из-под крана, незаписанная доза или подмена). "
                                   u"Предложения нет.");
        else if (e.tooWide)
            out.notes[n].push_back(u"Разброс слишком широк, чтобы на него опираться.");
        // Negative and too-wide estimates are still stored; estimateUptake skips only the negative
        // ones.
        out.estimate[n] = e;
    }
    return out;
}

// The header fields a nutrient's weekly target goes into.
std::vector<std::size_t> targetInputs(std::size_t n) {
    // Field 1 holds NO3, field 2 PO4, and Fe is split over fields 3 and 4 (ZEL Micro and ZEL
    // Fe+Mn).
    if (n == 0) return {1};
    if (n == 1) return {2};
    return {3, 4};
}

bool settableIn(DosingMode mode, std::size_t n) {
    // In the phosphate mode NO3 comes with the PO4 dose; in the nitrate mode PO4 comes with the
    // NO3 dose; Fe is always settable.
    if (n == 0) return mode != DosingMode::Phosphate;
    if (n == 1) return mode != DosingMode::Nitrate;
    return true;
}

std::u16string notSettable(DosingMode mode, std::size_t n) {
    const bool nitrate = mode == DosingMode::Nitrate;
    return std::u16string(u"В режиме «по ") + (nitrate ? u"NO3" : u"PO4") + u"» " +
           std::u16string(kNutrientNames[n]) +
           u" идёт с ZEL Macro; отдельно его задаёт раздельный "
           u"режим.";
}

// Where the level goes in the steady week of `setup`, from the band's middle
// on the change day's morning.
std::pair<double, double> steadyWeek(const ProjectionSetup& setup, std::size_t n, double middle) {
    // The steady state is used only when there is a water change and steadyFrom yields one;
    // otherwise the plain planned week is used.
    if (setup.changeFraction > 0)
        if (const auto steady = steadyFrom(setup, n, middle)) return {steady->low, steady->high};
    const PlannedWeek week = plannedWeek(setup, n, middle);
    return {week.low, week.high};
}

}  // namespace

std::optional<std::u16string> fieldText(double value, int places, char16_t separator) {
    double scaled = value;
    for (int i = 0; i < places; ++i) scaled *= 10;
    // nearbyint rounds in the current rounding mode, which by default sends ties to even. For
    // example, 12.25 with one place gives 122.5, which rounds to 122.
    scaled = std::nearbyint(scaled);
    if (!std::isfinite(scaled) || scaled < 0 || scaled >= 1e15) return std::nullopt;
    std::u16string digits;
    // Digits are built from the least significant end, and the loop goes on until there are at
    // least places + 1 of them, so a whole part exists. For example, 0.05 with two places gives
    // "005", so "0" and "05".
    for (auto whole = static_cast<std::int64_t>(scaled);
         whole > 0 || digits.size() <= std::size_t(places); whole /= 10)
        digits.insert(digits.begin(), char16_t(u'0' + whole % 10));
    std::u16string text = digits.substr(0, digits.size() - places);
    std::u16string fraction = digits.substr(digits.size() - places);
    while (!fraction.empty() && fraction.back() == u'0') fraction.pop_back();
    if (!fraction.empty()) text += separator + fraction;
    return text;
}

UptakeReport estimateUptake(const TankInputs& inputs, const TankSettings& settings,
                            const std::vector<LogEntry>& log, Date today) {
    UptakeReport r;
    r.suggested = inputs;
    Estimates found = estimates(inputs, settings, log);
    const char16_t sep = inputs.separator;
    // A missing change percent counts as no water change (f = 0).
    const double f = readNumber(settings.changePercent, settings.separator).value_or(0) / 100;

    // The suggested targets, written into the inputs their fields would hold.
    std::array<std::optional<std::pair<double, double>>, kNutrients> bands;
    for (std::size_t n = 0; n < kNutrients; ++n) {
        NutrientUptake& out = r.nutrients[n];
        out.estimate = found.estimate[n];
        out.notes = std::move(found.notes[n]);
        if (!out.estimate || out.estimate->negative) continue;
        const std::u16string name(kNutrientNames[n]);
        try {
            // A band that fails to convert is treated like a missing one.
            bands[n] = bandValues(settings.band[n], settings.separator);
        } catch (const NumError&) {
        }
        if (!bands[n]) {
            out.notes.push_back(u"Диапазон " + name +
                                u" не задан: без него нечего предложить. Задайте его в "
                                u"настройках аквариума.");
            continue;
        }
        Suggestion s;
        s.middle = (bands[n]->first + bands[n]->second) / 2;
        const double tap = readNumber(settings.tap[n], settings.separator).value_or(0);
        // For example, with U = 8, f = 0.3, C* = 15 and T = 0, D = 8 + 4.5 = 12.5. The check below
        // also rejects NaN.
        s.exact = out.estimate->weekly + f * (s.middle - tap);
        if (!(s.exact >= 0) || !std::isfinite(s.exact)) {
            out.notes.push_back(u"Вода из-под крана и подмены сами держат " + name +
                                u" выше середины диапазона: вносить его не нужно.");
            continue;
        }
        const std::vector<std::size_t> fields = targetInputs(n);
        std::vector<double> shares = {1};
        if (fields.size() == 2) {
            // Fe keeps the tank's split between ZEL Micro and ZEL Fe+Mn.
            const double micro = readNumber(inputs.texts[3], sep).value_or(0);
            const double feMn = readNumber(inputs.texts[4], sep).value_or(0);
            // For example, targets of 0.03 and 0.01 give a 0.75 share to ZEL Micro; when both are
            // zero the split is even.
            const double share = micro + feMn > 0 ? micro / (micro + feMn) : 0.5;
            shares = {share, 1 - share};
        }
        std::vector<std::u16string> texts;
        s.target = 0;
        // Each part is rounded on its own, and `target` sums what the texts read back, so it is D
        // as the fields would hold it. The first text that fails stops the loop, and the size
        // check below reports it.
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const auto text = fieldText(s.exact * shares[i], kTargetPlaces[n], sep);
            if (!text || inputProblem(kTankFields[fields[i]], *text, sep)) break;
            texts.push_back(*text);
            s.target += convertToDouble(*text, sep);
        }
        if (texts.size() != fields.size()) {
            out.notes.push_back(u"Предложенная недельная дозировка " + name + u" (" +
                                kitFigure(s.exact, n, sep) + u" мг/л) не помещается в поле.");
            continue;
        }
        s.settable = settableIn(inputs.mode, n);
        // A target that is not settable keeps its suggestion but leaves `suggested` unchanged.
        if (s.settable) {
            for (std::size_t i = 0; i < fields.size(); ++i) r.suggested.texts[fields[i]] = texts[i];
        } else {
            out.notes.push_back(notSettable(inputs.mode, n));
        }
        out.suggestion = s;
    }

    // The steady week of the plan the suggested targets give.
    const std::optional<WeekDoses> plan = planDosesOf(r.suggested, settings.variant);
    // If the suggested inputs give no plan, every suggestion is dropped and the inputs are
    // restored. The loop below then skips each nutrient.
    if (!plan) {
        for (NutrientUptake& out : r.nutrients)
            if (out.suggestion) {
                out.suggestion.reset();
                out.notes.push_back(u"С предложенными дозировками план не считается.");
            }
        r.suggested = inputs;
    }
    r.changed = !sameInputs(r.suggested, inputs, sep);
    // The setup has no log and starts today; the uptake is taken per day from each positive
    // estimate.
    ProjectionSetup week = plannedSetup(r.suggested, settings, {}, today);
    for (std::size_t n = 0; n < kNutrients; ++n)
        if (const auto& e = r.nutrients[n].estimate; e && e->weekly > 0)
            week.uptake[n] = e->weekly / 7;
    for (std::size_t n = 0; n < kNutrients; ++n) {
        NutrientUptake& out = r.nutrients[n];
        if (!out.suggestion) continue;
        Suggestion& s = *out.suggestion;
        std::tie(s.low, s.high) = steadyWeek(week, n, s.middle);
        const auto [low, high] = *bands[n];
        // A relative tolerance keeps rounding in the projection from failing a level that sits
        // exactly on the band's edge.
        const double slack = 1e-9 * std::max(1.0, high);
        s.holds = s.low >= low - slack && s.high <= high + slack;
        if (s.holds) continue;
        const std::u16string name(kNutrientNames[n]);
        std::u16string note = u"Уровень выходит из диапазона " + kitFigure(low, n, sep) + u"–" +
                              kitFigure(high, n, sep) + u".";
        // The week's own swing is wider than the band, so no target can hold it.
        if (s.high - s.low > high - low) {
            note += u" Диапазон уже размаха одной недели";
            std::vector<std::u16string> help;
            if (settings.variant != 2) help.push_back(u"вариант 2 (дозы чаще)");
            if (f > 0) help.push_back(u"подмена поменьше");
            for (std::size_t i = 0; i < help.size(); ++i)
                note += (i ? u", " : u"; поможет ") + help[i];
            note += u".";
        }
        out.notes.push_back(std::move(note));
    }

    // With no water change the targets only hold the level: the corrective
    // calculator's dose reaches the band's middle now.
    if (f == 0) {
        // These are today's actual morning levels, projected from the real log rather than the
        // plan.
        const ProjectionSetup now = projectionSetup(inputs, settings, log, today);
        const Levels morning = project(now, today, 1).days[0].morning;
        // Only NO3 (index 0) and PO4 (index 1) have a corrective calculator; each array is indexed
        // by nutrient.
        constexpr Field kWanted[] = {Edit72, Edit71}, kTested[] = {Edit74, Edit73},
                        kLitres[] = {Edit77, Edit76}, kResult[] = {Edit78, Edit75};
        for (std::size_t n = 0; n < 2; ++n) {
            const auto& s = r.nutrients[n].suggestion;
            // Nothing is needed when the level already reaches the band's middle.
            if (!s || morning[n] >= s->middle) continue;
            const auto wanted = fieldText(s->middle, 2, sep);
            const auto tested = fieldText(morning[n], 2, sep);
            if (!wanted || !tested) continue;
            CorrectiveFill fill{kWanted[n], kTested[n], kLitres[n],
                                *wanted,    *tested,    textIn(inputs, 0, sep),
                                kResult[n], {}};
            const Report& correct = *findReport("correct");
            // The corrective report's design texts are loaded into a fresh form before the three
            // inputs are set over them.
            Form form(sep);
            setDesignTexts(form, correct);
            form.setInitial(fill.wanted, fill.wantedText);
            form.setInitial(fill.tested, fill.testedText);
            form.setInitial(fill.litres, fill.litresText);
            try {
                correct.compute(form);
                fill.ml = form.text(fill.result);
            } catch (const NumError&) {
                // A calculator error drops only this nutrient's fill.
                continue;
            }
            r.corrective.push_back(std::move(fill));
        }
    }
    return r;
}

std::vector<std::u16string> uptakeLines(const UptakeReport& report, std::size_t n,
                                        char16_t separator) {
    // Figures are rounded the way the kit reads nutrient n.
    auto shown = [&](double v) { return kitFigure(v, n, separator); };
    const NutrientUptake& u = report.nutrients[n];
    const std::u16string name(kNutrientNames[n]);
    std::vector<std::u16string> lines;
    if (const auto& e = u.estimate)
        lines.push_back(u"Потребление " + name + u": " + shown(e->weekly) + u" мг/л в неделю (от " +
                        shown(e->low) + u" до " + shown(e->high) + u") по тестам " +
                        dottedDate(e->from) + u" и " + dottedDate(e->to) + u".");
    if (const auto& s = u.suggestion)
        lines.push_back(std::u16string(s->settable ? u"Предложено: " : u"Нужно: ") +
                        shown(s->target) + u" мг/л в неделю; уровень за неделю от " +
                        shown(s->low) + u" до " + shown(s->high) +
                        (s->holds ? u", в диапазоне." : u"."));
    // Notes always follow the estimate and suggestion lines, in the order they were added.
    lines.insert(lines.end(), u.notes.begin(), u.notes.end());
    return lines;
}

ProjectionSetup projectionSetup(const TankInputs& inputs, const TankSettings& settings,
                                std::vector<LogEntry> log, Date start) {
    // The estimates read the log before it is moved into plannedSetup; swapping these two lines
    // would estimate from an emptied vector.
    const Estimates found = estimates(inputs, settings, log);
    ProjectionSetup s = plannedSetup(inputs, settings, std::move(log), start);
    for (std::size_t n = 0; n < kNutrients; ++n)
        if (const auto& e = found.estimate[n]; e && e->weekly > 0) s.uptake[n] = e->weekly / 7;
    return s;
}

}  // namespace zel
