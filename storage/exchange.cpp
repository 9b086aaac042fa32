/*
 * Turns tanks into a JSON text tagged with a format name and version, and reads such a text back
 * into tanks. Export sorts the tanks by name and each logbook by date, then writes every member.
 * Import strips a byte-order mark, parses the text, checks the format, the version and the
 * top-level members, then reads each tank as that version knew it. Each member is checked against
 * the logbook's own rules, and tanks named twice are refused. Every failure is a StoreError of
 * Fault::BadImport whose text starts with the path of the member at fault, such as
 * tanks[2].log[0].date.
 */
#include "storage/exchange.h"

#include <algorithm>
#include <chrono>

#include "calc/json.h"
#include "numrules/errors.h"

namespace zel::storage {
namespace {

// The five inputs under their command-line names, in the header's order.
constexpr std::string_view kInputNames[] = {"volume", "no3", "po4", "micro-fe", "femn-fe"};
// Adding a tank field without a name here fails to compile, so the name list and the fields cannot
// drift apart.
static_assert(std::size(kInputNames) == kTankFields.size());

[[noreturn]] void bad(const std::string& where, const std::string& what) {
    // An empty where is a failure of the whole file, so the text is the message alone;
    // "tanks[0].mode" gives "tanks[0].mode: " before it.
    throw StoreError(Fault::BadImport, (where.empty() ? "" : where + ": ") + what);
}

const Json& member(const Json& object, std::string_view name, const std::string& where) {
    // A missing member raises at once, so callers always get a reference to read from.
    const Json* m = object.find(name);
    if (!m) bad(where, "\"" + std::string(name) + "\" is missing");
    return *m;
}

const std::string& text(const Json& object, std::string_view name, const std::string& where) {
    const Json& m = member(object, name, where);
    if (!m.isString()) bad(where + "." + std::string(name), "a text in quotes expected");
    return m.text();
}

// 2026-12-14T09:30:00Z, a real date and time.
bool isStamp(const std::string& s) {
    // The length and the fixed separator positions are checked first, so every later index is
    // within the string.
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':' || s[19] != 'Z')
        return false;
    // Each digit position is checked before stoi runs, so the stoi calls below see only digits and
    // cannot throw.
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (s[i] < '0' || s[i] > '9') return false;
    const auto n = [&](std::size_t at, std::size_t len) { return std::stoi(s.substr(at, len)); };
    // ok() rejects a month of 13 and a day past the month's end, leap years included.
    const std::chrono::year_month_day ymd{std::chrono::year(n(0, 4)),
                                          std::chrono::month(unsigned(n(5, 2))),
                                          std::chrono::day(unsigned(n(8, 2)))};
    // Seconds must be below 60, so a leap second written as :60 is refused.
    return ymd.ok() && n(11, 2) < 24 && n(14, 2) < 60 && n(17, 2) < 60;
}

bool separatorAllowed(const std::u16string& sep) {
    // Exactly one UTF-16 unit, so a character outside the basic plane (two units) is refused.
    if (sep.size() != 1) return false;
    const char16_t c = sep[0];
    // Digits, signs, exponent letters and the space can all be part of a number as typed, so none
    // can separate.
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E' || c == u' ')
        return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD) return false;
    // A lone surrogate half is not a character on its own.
    return c < 0xD800 || c >= 0xE000;
}

// Refuses any member of `object` that is not in `known`: a newer file's
// data is never dropped unseen.
void onlyKnown(const Json& object, const std::vector<std::string>& known,
               const std::string& where) {
    for (const auto& [name, value] : object.members())
        if (std::find(known.begin(), known.end(), name) == known.end())
            bad(where + "." + name, "not a member this version of zelcalc knows");
}

char16_t separator(const Json& object, const std::string& where) {
    const std::u16string sep = fromUtf8(text(object, "separator", where));
    if (!separatorAllowed(sep))
        bad(where + ".separator", "one character that no number holds expected");
    // Safe to index: separatorAllowed accepted only a size of one.
    return sep[0];
}

// A problem the logbook's rules found, at its member ("entry" is the whole
// record).
[[noreturn]] void bad(const std::string& where, const Problem& p) {
    // A problem with field "entry" concerns the whole record, so the path is not extended.
    bad(p.field == "entry" ? where : where + "." + p.field, p.message);
}

// The settings' members, named as the command line's options name them.
std::string tapName(std::size_t n) {
    // The nutrient's key after a fixed prefix, the same for band and step below.
    return "tap-" + std::string(kNutrientKeys[n]);
}
std::string bandName(std::size_t n) {
    return "band-" + std::string(kNutrientKeys[n]);
}
std::string stepName(std::size_t n) {
    return "step-" + std::string(kNutrientKeys[n]);
}

// A file of format `version`: version 2 knew no day of the plan.
TankSettings readSettings(const Json& j, const std::string& where, int version) {
    if (!j.isObject()) bad(where, "the settings in braces expected");
    // plan-since is known only from version 3, so a version 2 file holding it is refused as
    // unknown.
    std::vector<std::string> known = {"variant", "change", "change-day", "separator"};
    if (version >= 3) known.push_back("plan-since");
    for (std::size_t n = 0; n < kNutrients; ++n)
        for (const std::string& name : {tapName(n), bandName(n), stepName(n)})
            known.push_back(name);
    onlyKnown(j, known, where);
    TankSettings s;
    s.separator = separator(j, where);
    // A variant or day that is not one of the choices reads as none, which
    // the settings' own rule then names.
    const Json& variant = member(j, "variant", where);
    // The number's text must be exactly "1" or "2": the number 1 gives '1' minus '0', which is 1,
    // while 3 or 1.0 give 0.
    s.variant = variant.isNumber() && (variant.text() == "1" || variant.text() == "2")
                    ? variant.text()[0] - '0'
                    : 0;
    s.changePercent = fromUtf8(text(j, "change", where));
    // A weekday key that is not known reads as -1.
    s.changeDay = weekdayFromKey(text(j, "change-day", where)).value_or(-1);
    for (std::size_t n = 0; n < kNutrients; ++n) {
        s.tap[n] = fromUtf8(text(j, tapName(n), where));
        s.band[n] = fromUtf8(text(j, bandName(n), where));
        s.step[n] = fromUtf8(text(j, stepName(n), where));
    }
    if (version >= 3) {
        s.planSince = text(j, "plan-since", where);
        // An empty plan-since is allowed and means no day of the plan.
        if (!s.planSince.empty() && !validDate(s.planSince))
            bad(where + ".plan-since", "a date YYYY-MM-DD or nothing expected");
    }
    // Checked only once every member is read, so a rule that spans several members sees them all.
    if (const auto problem = settingsProblem(s)) bad(where, *problem);
    return s;
}

// "macro, macro-nk, macro-pk, femn, antistress or micro"
std::string productChoices() {
    std::string out;
    for (std::size_t i = 0; i < kProducts.size(); ++i) {
        // Commas between items, " or " before the last: three products a, b, c give "a, b or c".
        if (i > 0) out += i + 1 < kProducts.size() ? ", " : " or ";
        out += productKey(kProducts[i]);
    }
    return out;
}

// An entry's members; all but the date and the separator may be left out.
LogEntry readEntry(const Json& j, const std::string& where) {
    if (!j.isObject()) bad(where, "an entry in braces expected");
    std::vector<std::string> known = {"date",  "change", "product", "skipped",
                                      "given", "extra",  "note",    "separator"};
    known.insert(known.end(), kTestKeys.begin(), kTestKeys.end());
    onlyKnown(j, known, where);
    const auto optionalText = [&](std::string_view name) {
        // Absent gives empty text, but a member that is present and not a string still raises
        // through text.
        return j.find(name) ? fromUtf8(text(j, name, where)) : std::u16string();
    };
    LogEntry e;
    e.separator = separator(j, where);
    e.date = text(j, "date", where);
    for (std::size_t i = 0; i < kTests; ++i) e.tests[i] = optionalText(kTestKeys[i]);
    e.change = optionalText("change");
    if (j.find("product")) {
        e.product = productFromKey(text(j, "product", where));
        // A product key that is present but unknown lists every choice in the message.
        if (!e.product) bad(where + ".product", productChoices() + " expected");
    }
    if (const Json* skipped = j.find("skipped")) {
        // Must be a JSON boolean. When absent, the LogEntry's own default stands, and the same
        // holds for given.
        if (!skipped->isBoolean()) bad(where + ".skipped", "true or false expected");
        e.skipped = skipped->boolean();
    }
    if (const Json* given = j.find("given")) {
        if (!given->isBoolean()) bad(where + ".given", "true or false expected");
        e.given = given->boolean();
    }
    e.extraMl = optionalText("extra");
    e.note = optionalText("note");
    // The entry's rules run after every member is read, so a rule that spans several members sees
    // them all.
    if (const auto problem = entryProblem(e)) bad(where, *problem);
    return e;
}

// The logbook by date; entries of one date keep their order.
void sortByDate(std::vector<LogEntry>& log) {
    // The dates are compared as text. The stable sort keeps entries of one date in the order they
    // came in.
    std::stable_sort(log.begin(), log.end(),
                     [](const LogEntry& a, const LogEntry& b) { return a.date < b.date; });
}

// A tank of a file of format `version`: version 1 knew no settings and no
// logbook.
Tank readTank(const Json& j, const std::string& where, int version) {
    if (!j.isObject()) bad(where, "a tank in braces expected");
    for (const auto& [name, value] : j.members()) {
        // Checked by hand rather than with onlyKnown, so that a version 1 file gets its own
        // message and settings and log are accepted only from version 2.
        const bool known = name == "name" || name == "separator" || name == "mode" ||
                           name == "created" || name == "updated" ||
                           (version >= 2 && (name == "settings" || name == "log")) ||
                           std::find(std::begin(kInputNames), std::end(kInputNames), name) !=
                               std::end(kInputNames);
        if (!known)
            bad(where + "." + name, version >= 2 ? "not a member this version of zelcalc knows"
                                                 : "not a member of a format version 1 file");
    }
    Tank t;
    try {
        t.name = tankName(fromUtf8(text(j, "name", where)));
    } catch (const StoreError& e) {
        // Rewrapped so that the fault becomes BadImport and the message carries the member's path.
        bad(where + ".name", e.what());
    }
    t.inputs.separator = separator(j, where);
    for (std::size_t i = 0; i < kTankFields.size(); ++i) {
        const std::string field = where + "." + std::string(kInputNames[i]);
        t.inputs.texts[i] = fromUtf8(text(j, kInputNames[i], where));
        // Each input is checked against the tank's own separator, which is read first for that
        // reason.
        if (const auto problem =
                inputProblem(kTankFields[i], t.inputs.texts[i], t.inputs.separator))
            bad(field, *problem);
    }
    const auto mode = modeFromKey(text(j, "mode", where));
    if (!mode) bad(where + ".mode", "nitrate, phosphate or separate expected");
    t.inputs.mode = *mode;
    t.created = text(j, "created", where);
    t.updated = text(j, "updated", where);
    for (const auto& [name, stamp] : {std::pair{"created", &t.created}, {"updated", &t.updated}})
        if (!isStamp(*stamp)) bad(where + "." + name, "a time YYYY-MM-DDTHH:MM:SSZ expected");
    // A version 1 tank keeps default settings, but with the separator its inputs use.
    t.settings.separator = t.inputs.separator;  // as a tank without settings reads
    if (version < 2) return t;
    // From version 2 on, settings and log are required: member raises when either is missing.
    t.settings = readSettings(member(j, "settings", where), where + ".settings", version);
    const Json& log = member(j, "log", where);
    if (!log.isArray()) bad(where + ".log", "a list in brackets expected");
    for (std::size_t k = 0; k < log.items().size(); ++k)
        t.log.push_back(readEntry(log.items()[k], where + ".log[" + std::to_string(k) + "]"));
    // Sorted after reading, so the entries' order in the file does not matter.
    sortByDate(t.log);
    return t;
}

Json settingsObject(const TankSettings& s) {
    Json o = Json::object();
    o.add("variant", Json::number(s.variant));
    o.add("change", Json::string(toUtf8(s.changePercent)));
    // A day outside 0 to 6 is written as empty text.
    o.add("change-day", Json::string(s.changeDay >= 0 && s.changeDay < 7
                                         ? std::string(kWeekdayKeys[std::size_t(s.changeDay)])
                                         : std::string()));
    for (std::size_t n = 0; n < kNutrients; ++n) o.add(tapName(n), Json::string(toUtf8(s.tap[n])));
    for (std::size_t n = 0; n < kNutrients; ++n)
        o.add(bandName(n), Json::string(toUtf8(s.band[n])));
    for (std::size_t n = 0; n < kNutrients; ++n)
        o.add(stepName(n), Json::string(toUtf8(s.step[n])));
    o.add("separator", Json::string(toUtf8(std::u16string(1, s.separator))));
    // Written even when empty, since a version 3 reader requires the member.
    o.add("plan-since", Json::string(s.planSince));
    return o;
}

Json entryObject(const LogEntry& e) {
    Json o = Json::object();
    const auto add = [&](std::string name, std::u16string_view value) {
        // Empty texts are left out, matching the members that readEntry treats as optional.
        if (!value.empty()) o.add(std::move(name), Json::string(toUtf8(value)));
    };
    o.add("date", Json::string(e.date));
    for (std::size_t i = 0; i < kTests; ++i) add(std::string(kTestKeys[i]), e.tests[i]);
    add("change", e.change);
    if (e.product) o.add("product", Json::string(std::string(productKey(*e.product))));
    // Only true is written. A missing flag reads back with the LogEntry's default.
    if (e.skipped) o.add("skipped", Json::boolean(true));
    if (e.given) o.add("given", Json::boolean(true));
    add("extra", e.extraMl);
    add("note", e.note);
    o.add("separator", Json::string(toUtf8(std::u16string(1, e.separator))));
    return o;
}

}  // namespace

// The tanks are taken by value, so sorting leaves the caller's list as it was. Names are compared
// as UTF-8 bytes.
std::string exportTanks(std::vector<Tank> tanks) {
    std::sort(tanks.begin(), tanks.end(),
              [](const Tank& a, const Tank& b) { return toUtf8(a.name) < toUtf8(b.name); });
    Json file = Json::object();
    file.add("format", Json::string(std::string(kExchangeFormat)));
    file.add("version", Json::number(kExchangeVersion));
    Json& list = file.add("tanks", Json::array());
    for (const Tank& t : tanks) {
        Json& o = list.push(Json::object());
        o.add("name", Json::string(toUtf8(t.name)));
        for (std::size_t i = 0; i < kTankFields.size(); ++i)
            o.add(std::string(kInputNames[i]), Json::string(toUtf8(t.inputs.texts[i])));
        o.add("separator", Json::string(toUtf8(std::u16string(1, t.inputs.separator))));
        o.add("mode", Json::string(std::string(modeKey(t.inputs.mode))));
        o.add("created", Json::string(t.created));
        o.add("updated", Json::string(t.updated));
        o.add("settings", settingsObject(t.settings));
        Json& log = o.add("log", Json::array());
        // A copy is sorted because the tank is const.
        std::vector<LogEntry> entries = t.log;
        sortByDate(entries);
        for (const LogEntry& e : entries) log.push(entryObject(e));
    }
    // The file ends in a newline.
    return file.pretty() + "\n";
}

std::vector<Tank> importTanks(std::string_view data) {
    // A byte-order mark, as an editor on Windows may add, is not the text.
    if (data.starts_with("\xEF\xBB\xBF")) data.remove_prefix(3);
    Json file;
    try {
        file = Json::parse(data);
    } catch (const JsonError& e) {
        bad("", std::string("not JSON: ") + e.what());
    }
    // The format is checked before the other members, so that a JSON file of another kind gets
    // this message rather than one about an unknown member.
    const Json* format = file.isObject() ? file.find("format") : nullptr;
    if (!format || !format->isString() || format->text() != kExchangeFormat)
        bad("", "not a zelcalc tanks file (no \"format\": \"zelcalc-tanks\")");
    for (const auto& [name, value] : file.members())
        if (name != "format" && name != "version" && name != "tanks")
            bad(name, "not a member this version of zelcalc knows");
    const Json& version = member(file, "version", "");
    const std::string& v = version.text();
    // Digits only, no leading zero and at most 9 of them, so stoi cannot overflow an int: "3"
    // passes, while "03", "2.0", "-1" and ten digits are refused.
    if (!version.isNumber() || v.empty() || v.size() > 9 ||
        v.find_first_not_of("0123456789") != std::string::npos || v[0] == '0')
        bad("version", "a whole number from 1 expected");
    // A newer file is refused before any tank is read, so none of its data is read in part.
    if (std::stoi(v) > kExchangeVersion)
        bad("version", "made by a newer zelcalc (format version " + v + "; this one reads up to " +
                           std::to_string(kExchangeVersion) + ")");
    const Json& list = member(file, "tanks", "");
    if (!list.isArray()) bad("tanks", "a list in brackets expected");
    std::vector<Tank> tanks;
    for (std::size_t i = 0; i < list.items().size(); ++i) {
        const std::string where = "tanks[" + std::to_string(i) + "]";
        Tank t = readTank(list.items()[i], where, std::stoi(v));
        // Each tank is compared with those before it, so the message names the later of the two.
        for (const Tank& earlier : tanks)
            if (earlier.name == t.name)
                bad(where + ".name", "'" + toUtf8(t.name) + "' is named twice in the file");
        tanks.push_back(std::move(t));
    }
    return tanks;
}

}  // namespace zel::storage
