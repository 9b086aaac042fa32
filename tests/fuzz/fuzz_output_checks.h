#pragma once
// What every text that leaves the program must be, checked by the fuzz
// targets of the command line and the plan writers.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace zel::fuzz {

[[noreturn]] inline void fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s:\n%.*s\n", what, int(text.size()), text.data());
    std::abort();
}

inline void check(bool ok, const char* what, std::string_view text) {
    if (!ok) fail(what, text);
}

// Well-formed UTF-8: no stray continuation byte, no cut sequence, no
// overlong form, no surrogate, nothing above U+10FFFF.
inline bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = s[i];
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || (n > 0 && i + n >= s.size())) return false;
        if (n == 0) {
            ++i;
            continue;
        }
        unsigned cp = c & (0x3F >> n);
        for (int k = 1; k <= n; ++k) {
            const unsigned char d = s[i + k];
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr unsigned kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return false;
        i += n + 1;
    }
    return true;
}

// An iCalendar file: CRLF lines of at most 75 octets, a folded line going
// on after one blank and never inside a UTF-8 sequence, every date of a
// DTSTART or DTEND eight digits.
inline void checkIcs(std::string_view ics) {
    check(validUtf8(ics), "iCalendar not UTF-8", ics);
    check(ics.ends_with("\r\n"), "iCalendar line without CRLF at the end", ics);
    std::size_t at = 0;
    while (at < ics.size()) {
        const std::size_t end = ics.find("\r\n", at);
        check(end != std::string_view::npos, "iCalendar line without CRLF", ics.substr(at));
        const std::string_view line = ics.substr(at, end - at);
        check(line.size() <= 75, "iCalendar line over 75 octets", line);
        check(
            line.find('\n') == std::string_view::npos && line.find('\r') == std::string_view::npos,
            "bare line break in an iCalendar line", line);
        check(validUtf8(line.starts_with(' ') ? line.substr(1) : line),
              "folded iCalendar line splits a UTF-8 sequence", line);
        for (std::string_view key : {"DTSTART;VALUE=DATE:", "DTEND;VALUE=DATE:"}) {
            if (!line.starts_with(key)) continue;
            const std::string_view date = line.substr(key.size());
            bool digits = date.size() == 8;
            for (char c : date) digits = digits && c >= '0' && c <= '9';
            check(digits, "iCalendar date not of eight digits", line);
        }
        at = end + 2;
    }
}

// RFC 4180 read back: rows of cells, `delimiters` each splitting cells (a
// spreadsheet may take several at once). Aborts on a malformed quote.
inline std::vector<std::vector<std::string>> readCsv(std::string_view csv,
                                                     std::string_view delimiters) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::size_t i = 0;
    while (i < csv.size()) {
        std::string cell;
        if (csv[i] == '"') {
            for (++i;; ++i) {
                check(i < csv.size(), "CSV quote never closed", csv);
                if (csv[i] == '"') {
                    if (i + 1 < csv.size() && csv[i + 1] == '"') {
                        cell += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += csv[i];
            }
        } else {
            while (i < csv.size() && delimiters.find(csv[i]) == std::string_view::npos &&
                   csv[i] != '\r' && csv[i] != '\n' && csv[i] != '"')
                cell += csv[i++];
            check(i >= csv.size() || csv[i] != '"', "CSV quote inside an unquoted cell", csv);
        }
        row.push_back(std::move(cell));
        if (i < csv.size() && delimiters.find(csv[i]) != std::string_view::npos) {
            ++i;
            continue;
        }
        check(csv.substr(i, 2) == "\r\n", "CSV row not ended by CRLF", csv.substr(i));
        i += 2;
        rows.push_back(std::move(row));
        row.clear();
    }
    return rows;
}

}  // namespace zel::fuzz
