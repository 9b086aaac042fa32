#pragma once
// The bottles: one of each product for all tanks, its size and the day it
// was opened. What is left and the day it runs out are counted day by day
// from the opening day, every tank's present plan followed on each day (as
// the projection assumes) but for the skips its logbook records, its extras
// added; a given dose changes nothing, being the plan.
//
//   // One tank, the design's inputs, variant 1: ZEL Macro 1 ml on Tue, Thu, Sun.
//   Bottle macro{Product::Macro, u"10", "2026-12-14"};
//   BottleStatus b = bottleStatus(macro, tanks, *parseDate("2026-12-30"), u',');
//   b.line      -> "ZEL Macro: осталось около 3 мл, хватит до 06.01."
//   b.runsOut   -> 2027-01-07 (the eleventh ml)
//   b.warn      -> false (eight days ahead; from 31.12 on true, and
//                  b.warning "ZEL Macro заканчивается: хватит до 06.01.")
//   on 07.01 with 10,5 ml: "ZEL Macro: осталось около 0,5 мл, не хватает с 07.01."

#include <optional>
#include <string>
#include <vector>

#include "calc/json.h"
#include "calc/logbook.h"
#include "calc/projection.h"
#include "calc/today.h"

namespace zel {

struct Bottle {
    Product product = Product::Macro;
    std::u16string ml;   // its size as typed
    std::string opened;  // YYYY-MM-DD
    char16_t separator = u',';

    friend bool operator==(const Bottle&, const Bottle&) = default;
};

// What is wrong with a bottle, as the command line's options name the
// field: "ml" (a number above 0) or "date".
std::optional<Problem> bottleProblem(const Bottle& bottle);

// How far ahead of today the run-out day is looked for.
inline constexpr int kBottleHorizonDays = 2 * 365;
// How many days ahead of its run-out day Today warns.
inline constexpr int kBottleWarnDays = 7;

struct BottleStatus {
    Product product = Product::Macro;
    // ml, after the doses of today; once it runs out, what the last doses
    // it covered left (less than the next day's doses).
    double left = 0;
    // The first day whose doses the bottle no longer covers in full;
    // nothing when that is beyond kBottleHorizonDays from today.
    std::optional<Date> runsOut;
    bool used = false;  // whether any tank's present plan doses it
    // runsOut at most kBottleWarnDays after today, or already passed.
    bool warn = false;
    std::u16string line;  // "ZEL Macro: осталось около 210 мл, хватит до 03.02."
    std::u16string warning;  // empty unless warn
};

// A bottle's state on `today` from the tanks' plans and logbooks. The day
// it runs out is written "03.02", with the year when it is more than half a
// year from today ("10.11.2028"); "хватит более чем на 2 года" beyond the
// horizon, "по нынешним планам не расходуется" when no plan doses it. A
// bottle opened after today is full.
BottleStatus bottleStatus(const Bottle& bottle, const std::vector<TankRecord>& tanks, Date today,
                          char16_t separator);
std::vector<BottleStatus> bottleStatuses(const std::vector<Bottle>& bottles,
                                         const std::vector<TankRecord>& tanks, Date today,
                                         char16_t separator);
// The bottles as data for `--json` and the web page, in their order:
//   [{"product":"macro","left":3,"runs-out":"2027-01-07","used":true,
//     "warn":false,"line":"ZEL Macro: осталось около 3 мл, хватит до 06.01."}]
// "left" to 0,1 ml; "runs-out" null beyond the horizon.
Json bottlesJson(const std::vector<BottleStatus>& statuses);

// The warnings of those that warn, for Today.
std::vector<std::u16string> bottleWarnings(const std::vector<BottleStatus>& statuses);

}  // namespace zel
