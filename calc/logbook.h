#pragma once
// What a tank keeps beside its inputs: its settings (the plan variant
// followed, the weekly water change, the tap water, the wanted bands) and its
// logbook of dated entries (water tests, water changes, doses that depart
// from the plan, notes). Every number is kept as typed, with the separator it
// was typed with, and read by the window's number rules.
//
//   LogEntry e;
//   e.date = "2026-12-14";
//   e.tests[kTestNo3] = u"12,5";
//   entryProblem(e)                      -> nothing
//   e.change = u"120";
//   entryProblem(e)->field               -> "change"
//   entryProblem(e)->message             -> "'120' is not a percentage from 0 to 100."

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "calc/products.h"

namespace zel {

// The nutrients the projection follows, in this order everywhere.
inline constexpr std::size_t kNutrients = 3;
inline constexpr std::array<std::string_view, kNutrients> kNutrientKeys = {"no3", "po4", "fe"};
// As every text names them: the charts, the uptake, the projection.
inline constexpr std::array<std::u16string_view, kNutrients> kNutrientNames = {u"NO3", u"PO4",
                                                                               u"Fe"};

// Weekdays by their keys, Monday first as the plan grids.
inline constexpr std::array<std::string_view, 7> kWeekdayKeys = {"mon", "tue", "wed", "thu",
                                                                 "fri", "sat", "sun"};
std::optional<int> weekdayFromKey(std::string_view key);

struct TankSettings {
    int variant = 1;                              // the plan followed, 1 or 2
    std::u16string changePercent;                 // the weekly water change, %; empty: none
    int changeDay = 6;                            // its weekday, 0 Monday .. 6 Sunday
    std::array<std::u16string, kNutrients> tap;   // the tap water's levels; empty: 0
    std::array<std::u16string, kNutrients> band;  // the wanted bands, "LOW-HIGH"; empty: none
    std::array<std::u16string, kNutrients> step;  // the kits' steps; empty: the default
    // The day the tank's plan last changed (its inputs saved with other
    // texts, or another variant), YYYY-MM-DD; empty: never since it was made.
    // The store keeps it; what a tank consumes is read from tests since.
    std::string planSince;
    char16_t separator = u',';  // the separator all were typed with

    friend bool operator==(const TankSettings&, const TankSettings&) = default;
};

// A water test's values, in this order: NO3, PO4, Fe, K (mg/l), GH, KH (°dH).
inline constexpr std::size_t kTests = 6;
inline constexpr std::size_t kTestNo3 = 0, kTestPo4 = 1, kTestFe = 2, kTestK = 3, kTestGh = 4,
                             kTestKh = 5;
inline constexpr std::array<std::string_view, kTests> kTestKeys = {"no3", "po4", "fe",
                                                                   "k",   "gh",  "kh"};

struct LogEntry {
    std::int64_t id = 0;                       // the store's; 0 before it is stored
    std::string date;                          // YYYY-MM-DD
    std::array<std::u16string, kTests> tests;  // as typed; empty: not tested
    std::u16string change;                     // a water change, %; empty: none
    // A dose of `product`: the day's planned dose skipped, or given as
    // planned (which departs from nothing: the plan counts as followed
    // anyway, so it only records that it was done), or an extra one of
    // `extraMl` ml. Exactly one of the three.
    std::optional<Product> product;
    bool skipped = false;
    bool given = false;
    std::u16string extraMl;
    std::u16string note;
    char16_t separator = u',';

    friend bool operator==(const LogEntry&, const LogEntry&) = default;
};

// What is wrong with a record: the field as the command line's option names
// it ("date", "no3", "change", "extra", "band-po4", "tap-fe", "variant") and
// one English sentence with its full stop.
struct Problem {
    std::string field;
    std::string message;
};
std::optional<Problem> settingsProblem(const TankSettings& settings);
// Also refuses an entry that says nothing, a dose that is not exactly one
// of skipped, given and extra, and a note that noteProblem() refuses.
std::optional<Problem> entryProblem(const LogEntry& entry);
// The one rule for a note, however it comes in (typed, an option, an
// import): text, tabs and line breaks. Refused: bytes that were not UTF-8
// (read as U+FFFD) or half a character, control characters, and the marks
// that turn the direction of text, which would garble a terminal or a
// table that shows it.
std::optional<Problem> noteProblem(std::u16string_view note);

// Whether the text is a date that exists, written YYYY-MM-DD.
bool validDate(std::string_view text);

// A value as the number rules read it; `none` for an empty text. The text
// must be one that entryProblem or settingsProblem let through.
double valueOr(std::u16string_view text, char16_t separator, double none);
// A value as the number rules read it; nothing for an empty text or one
// they do not read ("нет").
std::optional<double> readNumber(std::u16string_view text, char16_t separator);
// A band's two ends; nothing for an empty band.
std::optional<std::pair<double, double>> bandValues(std::u16string_view band, char16_t separator);

// The same record with its numbers written under another separator.
TankSettings settingsIn(const TankSettings& settings, char16_t separator);
LogEntry entryIn(const LogEntry& entry, char16_t separator);

}  // namespace zel
