#pragma once
// Today, described once: for a date, each tank's planned doses of that day
// as its plan grid shows them (the tank's variant, in its mode), the water
// change on its weekday, the control day's tests on Saturday, each with its
// state from the logbook's entries of that date, and the extras logged that
// day. The windows' Today, `zelcalc today` and the reminder's notification
// all show these texts as they are.
//
//   TankRecord nano{u"Нано", designInputs(u','), TankSettings{}, {}};
//   TodayTank t = todayOf(nano, *parseDate("2026-12-15"), u',');  // a Tuesday
//   t.items[0].label          -> "ZEL Macro 1 мл"
//   t.items[0].text           -> "ZEL Macro 1 мл — не дано"
//   t.line                    -> "Нано: осталось 1 из 1"
//   notificationLine(t)       -> "Нано: ZEL Macro 1 мл"
//   givenEntry(t, t.items[0]) -> the entry that records it given; once it is
//                                in the log: "ZEL Macro 1 мл — дано",
//                                "Нано: всё сделано", stillDue(t) false

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/json.h"
#include "calc/logbook.h"
#include "calc/plansheet.h"
#include "calc/projection.h"
#include "calc/tankinputs.h"

namespace zel {

// A tank as Today and the bottles read it: what the store keeps of it.
struct TankRecord {
    std::u16string name;
    TankInputs inputs;
    TankSettings settings;
    std::vector<LogEntry> log;  // its logbook: Today reads the date's entries
};

enum class TodayKind {
    Tests,        // the control day's tests (Saturday)
    WaterChange,  // the weekly change on its weekday
    Dose,         // a planned dose
    Extra,        // an extra dose logged that day
};
enum class TodayState { Due, Given, Skipped };

// For JSON and the command line: "tests", "change", "dose", "extra";
// "due", "given", "skipped".
std::string_view todayKindKey(TodayKind kind);
std::string_view todayStateKey(TodayState state);

struct TodayItem {
    TodayKind kind = TodayKind::Dose;
    TodayState state = TodayState::Due;  // an extra is given; tests and changes are never skipped
    std::optional<Product> product;      // a dose's or an extra's
    // A dose's ml as its day cell shows it ("1,67"), an extra's as logged,
    // the change's percent, in the separator Today was asked with; empty
    // for the tests.
    std::u16string amount;
    std::u16string label;  // "ZEL Micro 1,67 мл", "Подмена воды 30 %"
    std::u16string text;   // with its state: "ZEL Micro 1,67 мл — дано"
    // The entries of the date that give the state, in the log's order.
    std::vector<std::int64_t> entries;
};

struct TodayTank {
    std::u16string name;
    std::string date;           // YYYY-MM-DD
    char16_t separator = u',';  // the one its amounts are written with
    // False when the plan cannot be computed from the tank's inputs (a text
    // that does not convert): no dose is listed, the change and tests are.
    bool planComputed = true;
    // The tests, the water change, the doses in the grid's row order, the
    // extras in the order they were logged.
    std::vector<TodayItem> items;
    // "Нано: осталось 2 из 3", "Нано: всё сделано",
    // "Нано: сегодня по плану ничего".
    std::u16string line;
};

// The texts every face shows.
inline constexpr std::u16string_view kNothingToday = u"сегодня по плану ничего";
inline constexpr std::u16string_view kAllDone = u"всё сделано";
inline constexpr std::u16string_view kPlanNotComputed =
    u"план не рассчитывается из данных аквариума";
inline constexpr std::u16string_view kControlTests = u"Контрольные тесты NO3, PO4, Fe";
inline constexpr char16_t kStateSeparator[] = u" — ";
// The reminder's desktop notification: its summary above notificationText(),
// and the label of its action that opens the window.
inline constexpr std::u16string_view kNotificationSummary = u"Сегодня в аквариумах";
inline constexpr std::u16string_view kNotificationOpen = u"Открыть";

// One tank's day. A dose is a dosing-day cell of the variant's grid that
// shows a number above 0 ("нет" or an empty cell is none). Its state: skipped
// when an entry of the date skips it, given when one gives it, due
// otherwise; as the projection counts it, a skip outweighs a given, and
// ZEL Macro skipped or given in the separate mode counts for N+К and P+К.
// The change is done when an entry of the date records a change; the tests
// when one records NO3, PO4 or Fe.
TodayTank todayOf(const TankRecord& tank, Date date, char16_t separator);
std::vector<TodayTank> todayOf(const std::vector<TankRecord>& tanks, Date date, char16_t separator);

// Whether anything of the day is still due (extras never are); the reminder
// sends nothing otherwise.
bool stillDue(const TodayTank& tank);
bool stillDue(const std::vector<TodayTank>& tanks);

// What is still due in one line, for a notification:
// "Нано: ZEL Micro 1,67 мл, ZEL Fe+Mn 2 мл"; empty when nothing is.
std::u16string notificationLine(const TodayTank& tank);
// Those lines of the tanks that have something due, one a line.
std::u16string notificationText(const std::vector<TodayTank>& tanks);

// "Вторник, 15.12.2026".
std::u16string todayHeading(Date date);

// Today as the command line prints it: the heading, each tank's line and
// its items below it, then `warnings` (the bottles', bottles.h) one a line.
//   Вторник, 15.12.2026
//   Нано: осталось 1 из 2
//     ZEL Macro 1 мл — дано
//     ZEL Fe+Mn 0,5 мл — не дано
std::u16string todayText(const std::vector<TodayTank>& tanks, Date date,
                         const std::vector<std::u16string>& warnings = {});

// Today as data for `--json` and the web page: the date, whether anything
// is due, and each tank with its line and items, the texts as above, ml and
// percents as JSON numbers.
//   {"date":"2026-12-15","due":true,"tanks":[{"name":"Нано","plan":true,
//    "due":true,"line":"Нано: осталось 1 из 1","items":[{"kind":"dose",
//    "state":"due","product":"macro","ml":1,"text":"ZEL Macro 1 мл — не дано",
//    "entries":[]}]}]}
// A change has "percent" in place of "product" and "ml"; tests neither.
Json todayJson(const std::vector<TodayTank>& tanks, Date date);

// The logbook entry that records an item done in one step, dated the
// tank's day and written with its separator: a dose given or skipped, the
// water change made at its planned percent. Nothing for what one step
// cannot record: the tests (their values are typed in the entry editor), an
// extra, a change skipped.
std::optional<LogEntry> givenEntry(const TodayTank& tank, const TodayItem& item);
std::optional<LogEntry> skippedEntry(const TodayTank& tank, const TodayItem& item);
// "Given" for the whole tank's day: an entry for each dose and change still
// due, in the items' order.
std::vector<LogEntry> dayGivenEntries(const TodayTank& tank);

}  // namespace zel
