/*
 * Writes a tank's logbook as a twelve-column delimited table and reads such a table back into
 * checked entries. logCsv rewrites each entry's numbers under the wanted separator with entryIn,
 * then emits the heading and one row per entry through row and cell. readLogCsv finds the
 * delimiter from the heading and splits the text with rows, which also records the line each row
 * starts on. It then maps the cells onto a LogEntry and checks it with entryProblem.
 */
#include "calc/logcsv.h"

#include <array>

#include "calc/csvcell.h"
#include "numrules/errors.h"

namespace zel {
namespace {

// Column order: 0 date, 1 to 6 the tests in kTestKeys order, 7 change, 8 product, 9 skip, 10 extra
// ml, 11 note.
constexpr std::size_t kColumns = 12;
constexpr std::array<std::u16string_view, kColumns> kHeading = {
    u"Дата", u"NO3",        u"PO4",      u"Fe",      u"K",        u"GH",
    u"KH",   u"Подмена, %", u"Препарат", u"Пропуск", u"Доп., мл", u"Заметка"};
// The skip column: "да" for a planned dose skipped, "нет" for one given as
// planned; empty for an extra dose and for an entry of no dose.
constexpr std::u16string_view kSkipped = u"да";
constexpr std::u16string_view kGiven = u"нет";

char16_t delimiterFor(char16_t separator) {
    // A comma separator gets ';'; any other separator, the full stop included, gets ','.
    return separator == u',' ? u';' : u',';
}

// Either delimiter and a tab are quoted too, whichever this table uses.
std::u16string cell(std::u16string_view text, char16_t delimiter) {
    return csvCell(text, delimiter, u",;\t");
}

std::u16string row(const std::array<std::u16string, kColumns>& cells, char16_t delimiter) {
    std::u16string line;
    for (std::size_t i = 0; i < kColumns; ++i) {
        if (i > 0) line += delimiter;
        line += cell(cells[i], delimiter);
    }
    return line + u"\r\n";
}

// The cells of every row of an RFC 4180 text split at `delimiter`; blank
// lines are left out.
std::vector<std::vector<std::u16string>> rows(std::u16string_view text, char16_t delimiter,
                                              std::vector<std::size_t>& lines) {
    std::vector<std::vector<std::u16string>> out;
    std::vector<std::u16string> cells;
    std::u16string current;
    // `any` marks that the row has seen a delimiter or a quote, so a line holding only "" or only
    // ';' still yields a row. `line` counts physical lines, including those inside quoted cells,
    // and rowLine is where the current row began.
    bool quoted = false, any = false;
    std::size_t line = 1, rowLine = 1;
    auto endRow = [&] {
        // A line with no cell text, no delimiter and no quote adds nothing, which is how blank
        // lines are dropped.
        if (any || !current.empty() || !cells.empty()) {
            cells.push_back(std::move(current));
            out.push_back(std::move(cells));
            lines.push_back(rowLine);
        }
        cells.clear();
        current.clear();
        any = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote, a single quote ends the quoting,
            // and line breaks are kept in the cell.
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                current += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                if (c == u'\n') ++line;
                current += c;
            }
        } else if (c == u'"') {
            quoted = any = true;
        } else if (c == delimiter) {
            cells.push_back(std::move(current));
            current.clear();
            any = true;
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one line end; a lone CR or LF also ends a row.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            endRow();
            rowLine = ++line;
        } else {
            current += c;
        }
    }
    // The message names the line where the unclosed row began.
    if (quoted) throw LogCsvError("line " + std::to_string(rowLine) + ": a quote is not closed.");
    endRow();
    return out;
}

}  // namespace

std::string logCsv(const std::vector<LogEntry>& entries, char16_t separator) {
    const char16_t delimiter = delimiterFor(separator);
    std::array<std::u16string, kColumns> heading;
    for (std::size_t i = 0; i < kColumns; ++i) heading[i] = kHeading[i];
    std::u16string out = row(heading, delimiter);
    for (const LogEntry& entry : entries) {
        // Numbers are rewritten to `separator` to match the chosen delimiter's convention; the
        // note stays as typed.
        const LogEntry e = entryIn(entry, separator);
        std::array<std::u16string, kColumns> cells;
        cells[0] = fromUtf8(e.date);
        for (std::size_t t = 0; t < kTests; ++t) cells[1 + t] = e.tests[t];
        cells[7] = e.change;
        // The product column holds the display name; readLogCsv also accepts the key.
        if (e.product) cells[8] = productName(*e.product);
        if (e.skipped) cells[9] = kSkipped;
        if (e.given) cells[9] = kGiven;
        cells[10] = e.extraMl;
        cells[11] = e.note;
        out += row(cells, delimiter);
    }
    return toUtf8(out);
}

std::vector<LogEntry> readLogCsv(std::string_view bytes) {
    // A UTF-8 byte-order mark, as spreadsheets write it, is dropped before decoding.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const std::u16string text = fromUtf8(bytes);
    // Built with ';' only for the error message below, which cuts off its CRLF.
    const std::u16string expected = row(
        [] {
            std::array<std::u16string, kColumns> h;
            for (std::size_t i = 0; i < kColumns; ++i) h[i] = kHeading[i];
            return h;
        }(),
        u';');
    // The heading's first cell is plain, so the character after it is the
    // delimiter.
    const std::size_t first = kHeading[0].size();
    if (text.size() <= first || text.compare(0, first, kHeading[0]) != 0 ||
        (text[first] != u';' && text[first] != u','))
        throw LogCsvError("line 1: not a logbook table (its first cell is not 'Дата').");
    const char16_t delimiter = text[first];
    // The separator follows the delimiter as logCsv chose it: ';' means a comma, ',' means a full
    // stop.
    const char16_t separator = delimiter == u';' ? u',' : u'.';
    std::vector<std::size_t> lines;
    const auto table = rows(text, delimiter, lines);
    // table[0] is the heading row; it must have exactly twelve cells, each equal to kHeading.
    for (std::size_t i = 0; i < kColumns; ++i)
        if (table[0].size() != kColumns || table[0][i] != kHeading[i])
            throw LogCsvError("line 1: the heading is not the logbook's (" +
                              toUtf8(expected.substr(0, expected.size() - 2)) + ").");
    std::vector<LogEntry> entries;
    for (std::size_t r = 1; r < table.size(); ++r) {
        // lines[r] is the physical line the row starts on, so a multi-line note above shifts the
        // numbers of later rows.
        const std::string where = "line " + std::to_string(lines[r]);
        const std::vector<std::u16string>& cells = table[r];
        if (cells.size() != kColumns)
            throw LogCsvError(where + ": " + std::to_string(cells.size()) + " cells, not " +
                              std::to_string(kColumns) + ".");
        LogEntry e;
        e.separator = separator;
        e.date = toUtf8(cells[0]);
        for (std::size_t t = 0; t < kTests; ++t) e.tests[t] = cells[1 + t];
        e.change = cells[7];
        if (!cells[8].empty()) {
            for (const Product p : kProducts)
                if (cells[8] == productName(p) || toUtf8(cells[8]) == productKey(p)) e.product = p;
            if (!e.product)
                throw LogCsvError(where + ", product: '" + toUtf8(cells[8]) +
                                  "' is not a product of the line.");
        }
        if (!cells[9].empty() && cells[9] != kSkipped && cells[9] != kGiven)
            throw LogCsvError(where + ", skipped: '" + toUtf8(cells[9]) + "' is not '" +
                              toUtf8(kSkipped) + "', '" + toUtf8(kGiven) + "' or empty.");
        e.skipped = cells[9] == kSkipped;
        e.given = cells[9] == kGiven;
        e.extraMl = cells[10];
        e.note = cells[11];
        // Any row that entryProblem refuses throws, so the read returns all rows or none.
        if (const auto p = entryProblem(e))
            throw LogCsvError(where + ", " + p->field + ": " + p->message);
        entries.push_back(std::move(e));
    }
    return entries;
}

}  // namespace zel
