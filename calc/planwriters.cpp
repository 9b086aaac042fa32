#include "calc/planwriters.h"

#include <algorithm>
#include <cstdio>

#include "calc/csvcell.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

constexpr std::size_t kColumns = 9;  // caption, seven days, rise
using Line = std::array<std::u16string, kColumns>;

Line headingLine() {
    Line heading;
    for (int d = 0; d < 7; ++d) heading[1 + d] = kDayNames[d];
    heading[8] = kRiseHeading;
    return heading;
}

Line rowLine(const PlanRow& row) {
    Line line;
    line[0] = row.caption;
    if (row.hasDays)
        for (int d = 0; d < 7; ++d) line[1 + d] = row.days[d].text;
    if (row.hasRise) line[8] = row.rise;
    return line;
}

// A dosing day's cell that holds an amount to dose: not empty, not "нет",
// not zero ("0" under a volume of 0 l is nothing to remind of).
bool holdsAmount(const PlanCell& cell) {
    if (cell.kind != DayKind::Dose || cell.text.empty() || cell.text == kNo) return false;
    return cell.text.find_first_of(u"123456789") != std::u16string::npos;
}

}  // namespace

// Columns left-aligned, two blanks apart, the same widths for both variants
// so the two grids line up; no trailing blanks.
std::u16string planText(const PlanSheet& sheet) {
    std::array<std::vector<Line>, 2> grids;
    for (int v = 0; v < 2; ++v) {
        grids[v].push_back(headingLine());
        for (const PlanRow& row : sheet.variants[v].rows) grids[v].push_back(rowLine(row));
    }
    std::array<std::size_t, kColumns> width{};
    for (const auto& grid : grids)
        for (const Line& line : grid)
            for (std::size_t c = 0; c < kColumns; ++c)
                width[c] = std::max(width[c], displayWidth(line[c]));

    std::u16string out;
    for (int v = 0; v < 2; ++v) {
        if (v > 0) out += u'\n';
        out += sheet.variants[v].title;
        out += u'\n';
        for (const Line& line : grids[v]) {
            std::u16string text;
            for (std::size_t c = 0; c < kColumns; ++c) {
                if (c > 0) text.append(2, u' ');
                text += line[c];
                text.append(width[c] - displayWidth(line[c]), u' ');
            }
            text.erase(text.find_last_not_of(u' ') + 1);
            out += text;
            out += u'\n';
        }
    }
    return out;
}

std::string planTable(const PlanSheet& sheet, char16_t delimiter, std::string_view lineEnd,
                      std::u16string_view alsoQuoted) {
    auto cell = [&](std::u16string_view text) {
        return toUtf8(csvCell(text, delimiter, alsoQuoted));
    };
    auto line = [&](std::u16string_view first, const Line& rest) {
        std::string out = cell(first);
        for (const std::u16string& text : rest)
            out += toUtf8(std::u16string(1, delimiter)) + cell(text);
        out += lineEnd;
        return out;
    };
    Line heading = headingLine();
    heading[0] = u"Строка";
    std::string out = line(u"Вариант", heading);
    for (int v = 0; v < 2; ++v) {
        const std::u16string number(1, static_cast<char16_t>(u'1' + v));
        for (const PlanRow& row : sheet.variants[v].rows) out += line(number, rowLine(row));
    }
    return out;
}

std::string planCsv(const PlanSheet& sheet) {
    // A spreadsheet opening the file may split at every usual delimiter at
    // once (its import dialog ticks comma, semicolon and tab on first use):
    // a cell holding any of them is quoted, so "0,75" stays one cell.
    return planTable(sheet, sheet.separator == u',' ? u';' : u',', "\r\n", u",;\t");
}

std::string planClipboardTable(const PlanSheet& sheet) {
    return planTable(sheet, u'\t', "\n");
}

std::chrono::sys_days mondayOf(std::chrono::sys_days day) {
    using namespace std::chrono;
    return day - (weekday(day) - Monday);
}

namespace {

// TEXT values escape backslash, semicolon, comma and line breaks.
std::string icsText(std::u16string_view text) {
    std::u16string out;
    for (char16_t c : text) {
        if (c == u'\\' || c == u';' || c == u',') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c != u'\r') {
            out += c;
        }
    }
    return toUtf8(out);
}

// Content lines end in CRLF and are folded after at most 75 octets, never
// inside a UTF-8 sequence; a folded line goes on after one blank.
void contentLine(std::string& out, std::string_view line) {
    std::size_t limit = 75;
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        limit = 74;  // the leading blank counts
    }
    out.append(line);
    out += "\r\n";
}

std::string dateText(std::chrono::sys_days day) {
    const std::chrono::year_month_day ymd(day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return buf;
}

std::string stampText(std::chrono::sys_seconds stamp) {
    const auto day = std::chrono::floor<std::chrono::days>(stamp);
    const std::chrono::hh_mm_ss hms(stamp - day);
    char buf[16];
    std::snprintf(buf, sizeof buf, "T%02d%02d%02dZ", int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    return dateText(day) + buf;
}

constexpr const char* kIcsDays[7] = {"mo", "tu", "we", "th", "fr", "sa", "su"};
constexpr std::u16string_view kControlSummary = u"ZEL: контрольный день, удобрения не вносятся";
constexpr std::u16string_view kCancelledSummary = u"ZEL: удобрения не вносятся";

// RFC 5545's SEQUENCE grows with every revision of an event: the seconds
// from 2024-01-01 to the moment of writing, within the format's 31-bit
// integer (until 2092).
long sequenceOf(std::chrono::sys_seconds stamp) {
    using namespace std::chrono;
    const auto since = (stamp - sys_seconds(sys_days(2024y / January / 1))).count();
    return static_cast<long>(std::clamp<long long>(since, 0, 2147483647));
}

}  // namespace

bool calendarDateAllowed(std::chrono::sys_days start) {
    return start >= kFirstCalendarDay && start <= kLastCalendarDay;
}

namespace {

// A text's UTF-8 bytes in hexadecimal, for a UID that names a tank.
std::string hexOf(std::u16string_view text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : toUtf8(text)) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// The seven events of one plan from the Monday of `start`; with a tank's
// name, each summary starts with it and each UID holds it.
void planEvents(std::string& out, const PlanSheet& sheet, int variant, std::chrono::sys_days start,
                std::chrono::sys_seconds stamp, std::u16string_view tank) {
    const PlanVariant& plan = sheet.variants[variant];
    std::u16string description =
        u"ZEL, " + plan.title + u", " + std::u16string(modeName(sheet.mode));
    if (!tank.empty()) description = std::u16string(tank) + u"\n" + description;
    for (const PlanInput& in : sheet.inputs) description += u"\n" + in.label + u": " + in.text;

    // What each weekday reminds of; a plan with no amount anywhere (a volume
    // of 0, an empty field) has nothing to control either.
    std::array<std::u16string, 7> summaries;
    bool doses = false;
    for (int d = 0; d < 7; ++d) {
        bool control = false;
        for (const PlanRow& row : plan.rows) {
            if (!row.hasDays) continue;
            const PlanCell& cell = row.days[d];
            if (isControl(cell.kind)) control = true;
            if (!holdsAmount(cell)) continue;
            if (!summaries[d].empty()) summaries[d] += u", ";
            summaries[d] += row.product + u" " + cell.text + u" мл";
            doses = true;
        }
        if (summaries[d].empty() && control) summaries[d] = std::u16string(kControlSummary);
    }

    const std::string uid = tank.empty() ? "zelcalc-plan-" : "zelcalc-plan-" + hexOf(tank) + "-";
    const std::chrono::sys_days monday = mondayOf(start);
    for (int d = 0; d < 7; ++d) {
        const bool cancelled = !doses || summaries[d].empty();
        std::u16string summary = cancelled ? std::u16string(kCancelledSummary) : summaries[d];
        if (!tank.empty()) summary = std::u16string(tank) + u": " + summary;
        const std::chrono::sys_days day = monday + std::chrono::days(d);
        contentLine(out, "BEGIN:VEVENT");
        contentLine(out, "UID:" + uid + kIcsDays[d] + "@zelcalc");
        contentLine(out, "DTSTAMP:" + stampText(stamp));
        contentLine(out, "SEQUENCE:" + std::to_string(sequenceOf(stamp)));
        contentLine(out, "DTSTART;VALUE=DATE:" + dateText(day));
        contentLine(out, "DTEND;VALUE=DATE:" + dateText(day + std::chrono::days(1)));
        contentLine(out, "RRULE:FREQ=WEEKLY");
        contentLine(out, "SUMMARY:" + icsText(summary));
        contentLine(out, "DESCRIPTION:" + icsText(description));
        contentLine(out, "TRANSP:TRANSPARENT");
        if (cancelled) {
            // The day no longer doses: an earlier plan's event of this day
            // is cancelled by this one, and reminds of nothing.
            contentLine(out, "STATUS:CANCELLED");
        } else {
            contentLine(out, "STATUS:CONFIRMED");
            contentLine(out, "BEGIN:VALARM");
            contentLine(out, "ACTION:DISPLAY");
            contentLine(out, "DESCRIPTION:" + icsText(summary));
            // The day starts at midnight of the calendar's own time zone.
            contentLine(out, "TRIGGER;RELATED=START:PT9H");
            contentLine(out, "END:VALARM");
        }
        contentLine(out, "END:VEVENT");
    }
}

void calendarHead(std::string& out, std::u16string_view name) {
    contentLine(out, "BEGIN:VCALENDAR");
    contentLine(out, "VERSION:2.0");
    contentLine(out, "PRODID:-//zelcalc//zelcalc//RU");
    contentLine(out, "CALSCALE:GREGORIAN");
    contentLine(out, "X-WR-CALNAME:" + icsText(name));
}

}  // namespace

std::string planIcs(const PlanSheet& sheet, int variant, std::chrono::sys_days start,
                    std::chrono::sys_seconds stamp) {
    std::string out;
    calendarHead(out, u"ZEL, " + sheet.variants[variant].title);
    planEvents(out, sheet, variant, start, stamp, {});
    contentLine(out, "END:VCALENDAR");
    return out;
}

std::string tanksIcs(const std::vector<TankPlan>& tanks, std::chrono::sys_days start,
                     std::chrono::sys_seconds stamp) {
    std::string out;
    calendarHead(out, kTanksCalendarName);
    for (const TankPlan& t : tanks) planEvents(out, t.sheet, t.variant, start, stamp, t.name);
    contentLine(out, "END:VCALENDAR");
    return out;
}

}  // namespace zel
