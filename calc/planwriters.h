#pragma once
// Writers over the plan sheet (calc/plansheet.h): each lays out what the
// sheet holds and computes nothing.

#include <chrono>
#include <string>

#include "calc/plansheet.h"

namespace zel {

// Both grids as aligned text columns, the layout of `zelcalc plan`.
std::u16string planText(const PlanSheet& sheet);

// Both grids as one table, variant 1's rows and then variant 2's, under the
// heading row "Вариант", "Строка", the seven days, "Повышение, мг/л"; every
// cell as its grid field holds it. A cell that holds the delimiter, a double
// quote, CR or LF is quoted, its quotes doubled (RFC 4180). UTF-8.
//   planTable(s, u';', "\r\n")  -> "Вариант;Строка;Пн;...\r\n1;ZEL Macro, по NO3, ml;;1;...\r\n"
std::string planTable(const PlanSheet& sheet, char16_t delimiter, std::string_view lineEnd);

// The spreadsheet file: ';' between cells where the decimal separator is a
// comma, ',' otherwise; CRLF line ends.
std::string planCsv(const PlanSheet& sheet);
// The clipboard table: tab-separated, LF line ends.
std::string planClipboardTable(const PlanSheet& sheet);

// An iCalendar file (RFC 5545) of one variant (0 or 1): one all-day event per
// weekday that has a dose or the control day, repeating weekly from that
// weekday of the week (Monday to Sunday) that holds `start`, with a display
// reminder at 09:00 of the day. A dosing day's summary names each product and
// its millilitres, "ZEL Macro 1 мл, ZEL Fe+Mn 0,5 мл"; a dose cell that holds
// no number ("нет", empty) is left out, and a day left with nothing gets no
// event. UIDs depend only on the variant and the weekday, so a newer plan
// replaces an imported one. `stamp` is the DTSTAMP (UTC).
std::string planIcs(const PlanSheet& sheet, int variant, std::chrono::sys_days start,
                    std::chrono::sys_seconds stamp);

// The Monday of the week that holds `day`.
std::chrono::sys_days mondayOf(std::chrono::sys_days day);

}  // namespace zel
