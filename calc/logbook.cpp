/*
 * Checks and converts a tank's settings and logbook entries, whose numbers stay texts typed with a
 * recorded separator. settingsProblem and entryProblem walk the fields in a fixed order and return
 * the first problem found. They lean on numberProblem and percentProblem, which apply the Edit2
 * input's rules, and on validDate and noteProblem. valueOr, readNumber and bandValues turn checked
 * texts into doubles, and settingsIn and entryIn rewrite the numeric texts under another
 * separator.
 */
#include "calc/logbook.h"

#include <chrono>
#include <cstdio>

#include "calc/tankinputs.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

// A number as a decimal header field takes it (digits and one separator).
std::optional<Problem> numberProblem(std::string field, std::u16string_view text,
                                     char16_t separator) {
    // Every numeric field is checked by Edit2's rules whatever its name, and the problem carries
    // `field`.
    if (auto why = inputProblem(Edit2, text, separator)) return Problem{std::move(field), *why};
    return std::nullopt;
}

std::optional<Problem> percentProblem(std::string field, std::u16string_view text,
                                      char16_t separator) {
    if (auto p = numberProblem(field, text, separator)) return p;
    // An empty text means no value and passes. Only a nonempty one must read from 0 to 100, both
    // ends included: "100" passes, "120" does not.
    if (isEmpty(text)) return std::nullopt;
    const double v = convertToDouble(text, separator);
    if (v < 0 || v > 100)
        return Problem{std::move(field),
                       "'" + toUtf8(text) + "' is not a percentage from 0 to 100."};
    return std::nullopt;
}

// Replaces every `from` with `to`, e.g. "12,5" from ',' to '.' becomes "12.5". The text is taken
// by value, so the caller's copy is untouched.
std::u16string swapped(std::u16string text, char16_t from, char16_t to) {
    if (from != to)
        for (char16_t& c : text)
            if (c == from) c = to;
    return text;
}

}  // namespace

std::optional<Product> productFromKey(std::string_view key) {
    for (const Product p : kProducts)
        if (productKey(p) == key) return p;
    return std::nullopt;
}

std::optional<int> weekdayFromKey(std::string_view key) {
    // The index in kWeekdayKeys, 0 for "mon" up to 6 for "sun". The comparison is exact, so "Mon"
    // gives nothing.
    for (std::size_t i = 0; i < kWeekdayKeys.size(); ++i)
        if (kWeekdayKeys[i] == key) return int(i);
    return std::nullopt;
}

bool validDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int parts[3] = {};
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t len = i == 0 ? 4 : 2;
        for (std::size_t k = 0; k < len; ++k, ++at) {
            const char c = text[at];
            if (c < '0' || c > '9') return false;
            parts[i] = parts[i] * 10 + (c - '0');
        }
        ++at;  // the dash
    }
    using namespace std::chrono;
    // year_month_day::ok checks that the day exists in that month and year: "2024-02-29" is true,
    // while "2023-02-29" and month 13 are false.
    return year_month_day{year{parts[0]}, month{unsigned(parts[1])}, day{unsigned(parts[2])}}.ok();
}

std::optional<Problem> settingsProblem(const TankSettings& s) {
    if (s.variant != 1 && s.variant != 2) return Problem{"variant", "The plan variant is 1 or 2."};
    if (auto p = percentProblem("change", s.changePercent, s.separator)) return p;
    if (s.changeDay < 0 || s.changeDay > 6)
        return Problem{"change-day",
                       "The day of the water change is mon, tue, wed, thu, fri, "
                       "sat or sun."};
    if (!s.planSince.empty() && !validDate(s.planSince))
        return Problem{"plan-since", "'" + s.planSince +
                                         "' is not a date that exists, written "
                                         "YYYY-MM-DD."};
    for (std::size_t n = 0; n < kNutrients; ++n) {
        const std::string key(kNutrientKeys[n]);
        if (auto p = numberProblem("tap-" + key, s.tap[n], s.separator)) return p;
        if (auto p = numberProblem("step-" + key, s.step[n], s.separator)) return p;
        const std::u16string_view band = s.band[n];
        if (band.empty()) continue;
        const std::size_t dash = band.find(u'-');
        const std::string field = "band-" + key;
        // Exactly one dash with text on both sides: "5-", "-5" and "1-2-3" are refused here, so a
        // negative low end cannot be written.
        if (dash == std::u16string_view::npos || dash == 0 || dash + 1 == band.size() ||
            band.find(u'-', dash + 1) != std::u16string_view::npos)
            return Problem{field, "'" + toUtf8(band) + "' is not a band written LOW-HIGH."};
        const std::u16string_view low = band.substr(0, dash), high = band.substr(dash + 1);
        if (auto p = numberProblem(field, low, s.separator)) return p;
        if (auto p = numberProblem(field, high, s.separator)) return p;
        // An end that isEmpty reports as empty is refused here, even after it passed
        // numberProblem.
        if (isEmpty(low) || isEmpty(high))
            return Problem{field, "'" + toUtf8(band) + "' is not a band written LOW-HIGH."};
        // Equal ends pass, so "10-10" is a one-value band; "20-10" is refused.
        if (convertToDouble(low, s.separator) > convertToDouble(high, s.separator))
            return Problem{field, "The band's low end " + toUtf8(low) + " is above its high end " +
                                      toUtf8(high) + "."};
    }
    return std::nullopt;
}

std::optional<Problem> noteProblem(std::u16string_view note) {
    for (std::size_t i = 0; i < note.size(); ++i) {
        const char16_t c = note[i];
        // A high surrogate followed by a low one is one character outside the BMP and is skipped
        // whole. An unpaired surrogate falls through and is refused below.
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < note.size() &&
                          note[i + 1] >= 0xDC00 && note[i + 1] <= 0xDFFF;
        if (pair) {
            ++i;
            continue;
        }
        const bool refused = (c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7F && c <= 0x9F) ||
                             (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFD || c == 0x061C ||
                             c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                             (c >= 0x2066 && c <= 0x2069);
        if (!refused) continue;
        char code[8];
        // The refused code unit in four hex digits, e.g. 0x200E as "U+200E"; U+FFFD gets its own
        // wording instead.
        std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
        return Problem{"note",
                       std::string("A note holds text, tabs and line breaks only, not ") +
                           (c == 0xFFFD ? "bytes that are not UTF-8 (U+FFFD)" : std::string(code)) +
                           "."};
    }
    return std::nullopt;
}

std::optional<Problem> entryProblem(const LogEntry& e) {
    // Checks run in the order note, date, tests, change, dose, so the first failing field in that
    // order is the one reported.
    if (auto p = noteProblem(e.note)) return p;
    if (!validDate(e.date))
        return Problem{"date", "'" + e.date + "' is not a date that exists, written YYYY-MM-DD."};
    // `says` records whether the entry holds anything at all; each nonempty test joins it in the
    // loop.
    bool says = !e.change.empty() || e.product.has_value() || !e.note.empty();
    for (std::size_t i = 0; i < kTests; ++i) {
        if (auto p = numberProblem(std::string(kTestKeys[i]), e.tests[i], e.separator)) return p;
        says = says || !e.tests[i].empty();
    }
    if (auto p = percentProblem("change", e.change, e.separator)) return p;
    if (e.product) {
        if (auto p = numberProblem("extra", e.extraMl, e.separator)) return p;
        // Exactly one of the three may be set. Skipped with extra "5" sums to 2, and a product
        // with none of them sums to 0; both are refused.
        if (int(e.skipped) + int(e.given) + int(!e.extraMl.empty()) != 1)
            return Problem{"extra",
                           "A dose that departs from the plan is either skipped or an "
                           "extra one of so many ml; one given as planned is neither."};
    } else if (e.skipped || e.given || !e.extraMl.empty()) {
        return Problem{"extra", "A skipped, given or extra dose names its product."};
    }
    if (!says) return Problem{"entry", "The entry holds no test, water change, dose or note."};
    return std::nullopt;
}

double valueOr(std::u16string_view text, char16_t separator, double none) {
    // There is no catch here: a text the checks did not pass can throw NumError from
    // convertToDouble, which readNumber catches.
    return isEmpty(text) ? none : convertToDouble(text, separator);
}

std::optional<double> readNumber(std::u16string_view text, char16_t separator) {
    if (isEmpty(text)) return std::nullopt;
    try {
        return convertToDouble(text, separator);
    } catch (const NumError&) {
        return std::nullopt;
    }
}

std::optional<std::pair<double, double>> bandValues(std::u16string_view band, char16_t separator) {
    // The band is split at its first dash with no further checks, so it must be one
    // settingsProblem let through. A band with no dash also gives nothing.
    const std::size_t dash = band.find(u'-');
    if (band.empty() || dash == std::u16string_view::npos) return std::nullopt;
    return std::pair{convertToDouble(band.substr(0, dash), separator),
                     convertToDouble(band.substr(dash + 1), separator)};
}

TankSettings settingsIn(const TankSettings& settings, char16_t separator) {
    TankSettings s = settings;
    const char16_t from = settings.separator;
    // Only the numeric texts are swapped; variant, changeDay and planSince carry over as they are.
    s.changePercent = swapped(s.changePercent, from, separator);
    for (std::size_t n = 0; n < kNutrients; ++n) {
        s.tap[n] = swapped(s.tap[n], from, separator);
        s.band[n] = swapped(s.band[n], from, separator);
        s.step[n] = swapped(s.step[n], from, separator);
    }
    s.separator = separator;
    return s;
}

LogEntry entryIn(const LogEntry& entry, char16_t separator) {
    LogEntry e = entry;
    const char16_t from = entry.separator;
    // The note is not rewritten, so a comma in a note stays a comma under any separator.
    for (std::u16string& t : e.tests) t = swapped(t, from, separator);
    e.change = swapped(e.change, from, separator);
    e.extraMl = swapped(e.extraMl, from, separator);
    e.separator = separator;
    return e;
}

}  // namespace zel
