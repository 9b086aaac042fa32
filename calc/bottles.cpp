/*
 * Works out what is left in each bottle and when it runs out. Each tank's weekly plan and its
 * logbook's skips and extras, keyed by date, are first gathered into a per-tank summary. The
 * status then walks the days from the opening day, summing every tank's dose of the bottle's
 * product, until a day's doses no longer fit in what remains. Russian status and warning texts are
 * built from that result. The list, JSON and warning functions only map or filter these per-bottle
 * statuses.
 */
#include "calc/bottles.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "calc/tankinputs.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

using std::chrono::days;
using DayMl = std::array<double, kProducts.size()>;

constexpr std::size_t indexOf(Product p) {
    return static_cast<std::size_t>(p);
}

// What a tank's logbook changes of one day's doses.
struct Departures {
    std::array<bool, kProducts.size()> skipped{};
    // Extra ml of every logbook entry for the same day and product add up here.
    DayMl extra{};
};

// One tank's plan and its departures by day.
struct TankUse {
    WeekDoses plan{};
    std::map<Date, Departures> log;
};

TankUse tankUse(const TankRecord& tank) {
    TankUse use;
    use.plan = planDoses(tank.inputs, tank.settings.variant);
    for (const LogEntry& e : tank.log) {
        const std::optional<Date> d = parseDate(e.date);
        // Entries with an unparsable date or no product are ignored; an unreadable extra counts as
        // 0 ml.
        if (!d || !e.product) continue;
        Departures& day = use.log[*d];
        const std::size_t p = indexOf(*e.product);
        if (e.skipped) day.skipped[p] = true;
        day.extra[p] += readNumber(e.extraMl, e.separator).value_or(0);
    }
    return use;
}

// As the projection doses a day: a skipped dose is not added, an extra one
// is, and ZEL Macro skipped in the separate mode skips both of its parts.
double usedOn(const TankUse& tank, Product product, Date date) {
    const std::size_t p = indexOf(product);
    // The plan is indexed by weekday, so each date takes the dose of its weekday.
    double ml = tank.plan[weekdayOf(date)][p];
    const auto it = tank.log.find(date);
    if (it == tank.log.end()) return ml;
    const Departures& day = it->second;
    const bool part = product == Product::MacroNK || product == Product::MacroPK;
    // A skip zeroes only the planned dose; that day's extras are still added after it.
    if (day.skipped[p] || (part && day.skipped[indexOf(Product::Macro)])) ml = 0;
    return ml + day.extra[p];
}

// "03.02", with the year when the day is more than half a year away.
std::u16string dayText(Date date, Date today) {
    return dottedDate(date, std::abs((date - today).count()) > 183);
}

// About so many ml: whole ml, tenths below 10.
std::u16string aboutMl(double ml, char16_t separator) {
    const double scale = ml < 10 ? 10 : 1;
    return u"около " + display(std::round(ml * scale) / scale, separator) + u" мл";
}

}  // namespace

std::optional<Problem> bottleProblem(const Bottle& b) {
    if (auto why = inputProblem(Edit2, b.ml, b.separator)) return Problem{"ml", *why};
    if (readNumber(b.ml, b.separator).value_or(0) <= 0)
        return Problem{"ml", "'" + toUtf8(b.ml) + "' is not a bottle's size in ml above 0."};
    if (!validDate(b.opened))
        return Problem{"date", "'" + b.opened + "' is not a date that exists, written YYYY-MM-DD."};
    return std::nullopt;
}

BottleStatus bottleStatus(const Bottle& bottle, const std::vector<TankRecord>& tanks, Date today,
                          char16_t separator) {
    BottleStatus b;
    b.product = bottle.product;
    // An unreadable size reads as 0 ml, and a missing or invalid opening date counts as today.
    const double size = readNumber(bottle.ml, bottle.separator).value_or(0);
    const Date opened = parseDate(bottle.opened).value_or(today);

    std::vector<TankUse> uses;
    for (const TankRecord& tank : tanks) {
        uses.push_back(tankUse(tank));
        // Set as soon as any weekday of any tank's plan doses the product.
        for (const auto& weekday : uses.back().plan)
            b.used = b.used || weekday[indexOf(b.product)] > 0;
    }

    // Day by day from the opening day: the first day whose doses the
    // bottle no longer holds is the day it runs out; those doses come from
    // the next bottle.
    const double slack = 1e-9 * std::max(1.0, size);
    const Date last = today + days{kBottleHorizonDays};
    double used = 0, usedByToday = 0;
    // When the bottle is opened after today, no loop day is today or earlier, so usedByToday stays
    // 0 and the bottle is full.
    for (Date d = opened; d <= last; d += days{1}) {
        double day = 0;
        for (const TankUse& use : uses) day += usedOn(use, b.product, d);
        // A day whose whole dose would overflow the bottle is the run-out day; its doses are not
        // subtracted.
        if (used + day > size + slack) {
            b.runsOut = d;
            break;
        }
        used += day;
        // Cumulative use through today gives what is left today, even when the walk goes on past
        // it.
        if (d <= today) usedByToday = used;
    }
    b.left = std::max(0.0, size - usedByToday);

    const std::u16string name(productName(b.product));
    const std::u16string left = aboutMl(b.left, separator);
    if (b.runsOut && *b.runsOut <= today) {
        // Empty when what is left rounds to 0 at tenths, for example 0,04 ml.
        const bool empty = std::round(b.left * 10) == 0;
        b.line = name + (empty ? u": флакон пуст" : u": осталось " + left) + u", не хватает с " +
                 dayText(*b.runsOut, today) + u".";
        b.warn = true;
        b.warning = b.line;
    } else if (b.runsOut) {
        // The last day fully covered is the day before runsOut.
        const std::u16string until = dayText(*b.runsOut - days{1}, today);
        b.line = name + u": осталось " + left + u", хватит до " + until + u".";
        // With kBottleWarnDays at 7, a run-out day 7 days after today warns and one 8 days after
        // does not.
        b.warn = *b.runsOut - today <= days{kBottleWarnDays};
        if (b.warn) b.warning = name + u" заканчивается: хватит до " + until + u".";
    } else {
        b.line =
            name + u": осталось " + left +
            (b.used ? u", хватит более чем на 2 года." : u", по нынешним планам не расходуется.");
    }
    return b;
}

std::vector<BottleStatus> bottleStatuses(const std::vector<Bottle>& bottles,
                                         const std::vector<TankRecord>& tanks, Date today,
                                         char16_t separator) {
    std::vector<BottleStatus> out;
    out.reserve(bottles.size());
    for (const Bottle& b : bottles) out.push_back(bottleStatus(b, tanks, today, separator));
    return out;
}

Json bottlesJson(const std::vector<BottleStatus>& statuses) {
    Json out = Json::array();
    for (const BottleStatus& s : statuses) {
        Json b = Json::object();
        b.add("product", Json::string(std::string(productKey(s.product))));
        // Rounded to a tenth and written with '.' so that the JSON number stays valid under any
        // separator.
        b.add("left", Json::number(toUtf8(display(std::round(s.left * 10) / 10, u'.'))));
        b.add("runs-out", s.runsOut ? Json::string(formatDate(*s.runsOut)) : Json());
        b.add("used", Json::boolean(s.used));
        b.add("warn", Json::boolean(s.warn));
        b.add("line", Json::string(toUtf8(s.line)));
        out.push(std::move(b));
    }
    return out;
}

std::vector<std::u16string> bottleWarnings(const std::vector<BottleStatus>& statuses) {
    std::vector<std::u16string> out;
    for (const BottleStatus& s : statuses)
        if (s.warn) out.push_back(s.warning);
    return out;
}

}  // namespace zel
