#include "storage/exchange.h"

#include <algorithm>
#include <chrono>

#include "calc/json.h"
#include "numrules/errors.h"

namespace zel::storage {
namespace {

// The five inputs under their command-line names, in the header's order.
constexpr std::string_view kInputNames[] = {"volume", "no3", "po4", "micro-fe", "femn-fe"};
static_assert(std::size(kInputNames) == kTankFields.size());

[[noreturn]] void bad(const std::string& where, const std::string& what) {
    throw StoreError(Fault::BadImport, (where.empty() ? "" : where + ": ") + what);
}

const Json& member(const Json& object, std::string_view name, const std::string& where) {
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
    if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':' || s[19] != 'Z')
        return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
        if (s[i] < '0' || s[i] > '9') return false;
    const auto n = [&](std::size_t at, std::size_t len) { return std::stoi(s.substr(at, len)); };
    const std::chrono::year_month_day ymd{std::chrono::year(n(0, 4)),
                                          std::chrono::month(unsigned(n(5, 2))),
                                          std::chrono::day(unsigned(n(8, 2)))};
    return ymd.ok() && n(11, 2) < 24 && n(14, 2) < 60 && n(17, 2) < 60;
}

bool separatorAllowed(const std::u16string& sep) {
    if (sep.size() != 1) return false;
    const char16_t c = sep[0];
    if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E' ||
        c == u' ')
        return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xFFFD) return false;
    return c < 0xD800 || c >= 0xE000;
}

Tank readTank(const Json& j, const std::string& where) {
    if (!j.isObject()) bad(where, "a tank in braces expected");
    for (const auto& [name, value] : j.members()) {
        const bool known = name == "name" || name == "separator" || name == "mode" ||
                           name == "created" || name == "updated" ||
                           std::find(std::begin(kInputNames), std::end(kInputNames), name) !=
                               std::end(kInputNames);
        if (!known) bad(where + "." + name, "not a member this version of zelcalc knows");
    }
    Tank t;
    try {
        t.name = tankName(fromUtf8(text(j, "name", where)));
    } catch (const StoreError& e) {
        bad(where + ".name", e.what());
    }
    const std::u16string sep = fromUtf8(text(j, "separator", where));
    if (!separatorAllowed(sep))
        bad(where + ".separator", "one character that no number holds expected");
    t.inputs.separator = sep[0];
    for (std::size_t i = 0; i < kTankFields.size(); ++i) {
        const std::string field = where + "." + std::string(kInputNames[i]);
        t.inputs.texts[i] = fromUtf8(text(j, kInputNames[i], where));
        if (const auto problem = inputProblem(kTankFields[i], t.inputs.texts[i], sep[0]))
            bad(field, *problem);
    }
    const auto mode = modeFromKey(text(j, "mode", where));
    if (!mode) bad(where + ".mode", "nitrate, phosphate or separate expected");
    t.inputs.mode = *mode;
    t.created = text(j, "created", where);
    t.updated = text(j, "updated", where);
    for (const auto& [name, stamp] : {std::pair{"created", &t.created}, {"updated", &t.updated}})
        if (!isStamp(*stamp)) bad(where + "." + name, "a time YYYY-MM-DDTHH:MM:SSZ expected");
    return t;
}

}  // namespace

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
    }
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
    const Json* format = file.isObject() ? file.find("format") : nullptr;
    if (!format || !format->isString() || format->text() != kExchangeFormat)
        bad("", "not a zelcalc tanks file (no \"format\": \"zelcalc-tanks\")");
    for (const auto& [name, value] : file.members())
        if (name != "format" && name != "version" && name != "tanks")
            bad(name, "not a member this version of zelcalc knows");
    const Json& version = member(file, "version", "");
    const std::string& v = version.text();
    if (!version.isNumber() || v.empty() || v.size() > 9 ||
        v.find_first_not_of("0123456789") != std::string::npos || v[0] == '0')
        bad("version", "a whole number from 1 expected");
    if (std::stoi(v) > kExchangeVersion)
        bad("version", "made by a newer zelcalc (format version " + v +
                           "; this one reads up to " + std::to_string(kExchangeVersion) + ")");
    const Json& list = member(file, "tanks", "");
    if (!list.isArray()) bad("tanks", "a list in brackets expected");
    std::vector<Tank> tanks;
    for (std::size_t i = 0; i < list.items().size(); ++i) {
        const std::string where = "tanks[" + std::to_string(i) + "]";
        Tank t = readTank(list.items()[i], where);
        for (const Tank& earlier : tanks)
            if (earlier.name == t.name)
                bad(where + ".name", "'" + toUtf8(t.name) + "' is named twice in the file");
        tanks.push_back(std::move(t));
    }
    return tanks;
}

}  // namespace zel::storage
