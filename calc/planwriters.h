#pragma once
// Writers over the plan sheet (calc/plansheet.h): each lays out what the
// sheet holds and computes nothing.

#include <chrono>
#include <string>
#include <vector>

#include "calc/plansheet.h"

namespace zel {

// Both grids as aligned text columns, the layout of `zelcalc plan`.
std::u16string planText(const PlanSheet& sheet);

// Both grids as one table, variant 1's rows and then variant 2's, under the
// heading row "Вариант", "Строка", the seven days, "Повышение, мг/л"; every
// cell as its grid field holds it. A cell that holds the delimiter, a double
// quote, CR or LF is quoted, its quotes doubled (RFC 4180); so is a cell that
// holds a character of `alsoQuoted`. UTF-8.
//   planTable(s, u';', "\r\n")  -> "Вариант;Строка;Пн;...\r\n1;ZEL Macro, по NO3, ml;;1;...\r\n"
std::string planTable(const PlanSheet& sheet, char16_t delimiter, std::string_view lineEnd,
                      std::u16string_view alsoQuoted = {});

// The spreadsheet file: ';' between cells where the decimal separator is a
// comma, ',' otherwise; CRLF line ends. Every cell that holds a comma, a
// semicolon or a tab is quoted, whichever the delimiter, so that a spreadsheet
// splitting at all three still reads "0,75" as one cell:
//   "Вариант;Строка;...\r\n1;\"ZEL Macro, по NO3, ml\";;1;;1;;Контроль;1;\"2,667\"\r\n"
std::string planCsv(const PlanSheet& sheet);
// The clipboard table: tab-separated, LF line ends.
std::string planClipboardTable(const PlanSheet& sheet);

// An iCalendar file (RFC 5545) of one variant (0 or 1): seven all-day
// events, one per weekday, repeating weekly from that weekday of the week
// (Monday to Sunday) that holds `start`. A dosing day's summary names each
// product and its millilitres, "ZEL Macro 1 мл, ZEL Fe+Mn 0,5 мл", with a
// display reminder at 09:00 of the day; a dose cell that holds no amount
// ("нет", empty, "0") is left out. The control day reminds of the control.
// A day left with nothing, and every day of a plan with no amount at all, is
// a cancelled event (STATUS:CANCELLED) without a reminder.
// The UIDs depend only on the weekday, never on the variant or the inputs,
// and SEQUENCE and DTSTAMP grow with `stamp` (UTC, the moment of writing): the
// plan imported last replaces every day of the one before, whichever variant.
// `start` must be calendarDateAllowed().
std::string planIcs(const PlanSheet& sheet, int variant, std::chrono::sys_days start,
                    std::chrono::sys_seconds stamp);

// Every tank's plan in one calendar, in the tanks' order: each tank's seven
// events as planIcs writes them for its variant (0 or 1), its name before
// each summary ("Нано: ZEL Macro 1 мл") and in its UIDs, so that a tank's
// days replace only its own.
struct TankPlan {
    std::u16string name;
    PlanSheet sheet;
    int variant = 0;
};
inline constexpr std::u16string_view kTanksCalendarName = u"ZEL, все аквариумы";
std::string tanksIcs(const std::vector<TankPlan>& tanks, std::chrono::sys_days start,
                     std::chrono::sys_seconds stamp);

// The start dates a calendar can hold: the whole week, Monday to Sunday, in
// four-digit years from 1900 (a Monday) to 9999-12-26 (a Sunday).
inline constexpr std::chrono::sys_days kFirstCalendarDay{std::chrono::year(1900) /
                                                         std::chrono::January / 1};
inline constexpr std::chrono::sys_days kLastCalendarDay{std::chrono::year(9999) /
                                                        std::chrono::December / 26};
bool calendarDateAllowed(std::chrono::sys_days start);

// The Monday of the week that holds `day`.
std::chrono::sys_days mondayOf(std::chrono::sys_days day);

}  // namespace zel
