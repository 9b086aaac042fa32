#pragma once
// A tank's logbook as a spreadsheet file, by the plan table's rules: ';'
// between cells where the decimal separator is a comma, ',' otherwise; CRLF
// line ends; a cell that holds a comma, a semicolon, a tab, a double quote or
// a line break quoted (RFC 4180). The reader takes back what the writer
// wrote, also after a spreadsheet saved it again (LF line ends, a byte-order
// mark, cells it quoted or not). The "Пропуск" column says "да" for a
// planned dose skipped and "нет" for one given as planned.
//
//   logCsv(entries, u',')
//   -> "Дата;NO3;PO4;Fe;K;GH;KH;Подмена, %;Препарат;Пропуск;Доп., мл;Заметка\r\n"
//      "2026-12-01;\"12,5\";\"0,8\";;;;;50;;;;\r\n"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "calc/logbook.h"

namespace zel {

// The entries (their numbers written under `separator`) in the given order.
std::string logCsv(const std::vector<LogEntry>& entries, char16_t separator);

// A file that is not such a table, or a row whose values an entry would
// refuse: "line 3, no3: '1a' is not a valid floating point value."
struct LogCsvError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Every row as an entry (id 0), each checked by entryProblem. The delimiter
// is read from the heading row, and the decimal separator goes with it.
std::vector<LogEntry> readLogCsv(std::string_view text);

}  // namespace zel
