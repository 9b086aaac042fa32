// log add, list, delete, import: a tank's logbook; projection: where its
// levels are heading. Numbers are typed as the window's fields take them,
// with the separator in force; a refused value names its option and stores
// nothing (exit 1).

#include <optional>

#include "calc/csvcell.h"
#include "calc/json.h"
#include "calc/logcsv.h"
#include "calc/projection.h"
#include "calc/uptake.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "layout/chart.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel::cli {
namespace {

// A record's problem after its option: "--change: '120' is not a percentage
// from 0 to 100."
int refused(const Problem& p, std::ostream& err) {
    // Writes "--field: message" and returns the number error. Callers use it before the store is
    // opened, so a refused entry stores nothing.
    err << "--" << p.field << ": " << p.message << '\n';
    return kNumberError;
}

// A date that does not exist is a refused value, as a percentage over 100.
std::string dateValue(Option& o) {
    // Both a malformed date and one that does not exist (such as 2026-02-30, if validDate checks
    // the calendar) throw ValueRefused, with the option as spelled and the text escaped.
    const std::string d = o.value();
    if (!validDate(d))
        throw ValueRefused{o.spelled() + ": '" + escaped(d) +
                           "' is not a date YYYY-MM-DD that exists."};
    return d;
}

// An unknown product key is a usage error, not a refused value, and names the option as spelled.
Product productValue(Option& o, const std::string& key) {
    const std::optional<Product> p = productFromKey(key);
    if (!p)
        throw UsageError{"option '" + o.spelled() +
                         "' takes macro, macro-nk, macro-pk, femn, antistress or micro"};
    return *p;
}

// Writes only the fields the entry holds. Each number is read with the entry's own stored
// separator, falling back to 0. The product's flags and extra dose appear only with a product, and
// the flags only when they are true.
Json entryJson(const LogEntry& e) {
    Json o = Json::object();
    o.add("id", Json::number(static_cast<long long>(e.id)));
    o.add("date", Json::string(e.date));
    for (std::size_t t = 0; t < kTests; ++t)
        if (!e.tests[t].empty())
            o.add(std::string(kTestKeys[t]), jsonNumber(valueOr(e.tests[t], e.separator, 0)));
    if (!e.change.empty()) o.add("change", jsonNumber(valueOr(e.change, e.separator, 0)));
    if (e.product) {
        o.add("product", Json::string(std::string(productKey(*e.product))));
        if (e.skipped) o.add("skipped", Json::boolean(true));
        if (e.given) o.add("given", Json::boolean(true));
        if (!e.extraMl.empty()) o.add("extra", jsonNumber(valueOr(e.extraMl, e.separator, 0)));
    }
    if (!e.note.empty()) o.add("note", Json::string(toUtf8(e.note)));
    return o;
}

// The three charts of a projection, one under another, as one SVG file.
std::string projectionSvg(const std::u16string& tank, const TankSettings& settings,
                          const Projection& p, Date today, char16_t sep) {
    // Each nutrient's chart is laid out at 720 by 300, and chartSvg stacks them under the tank's
    // name.
    std::vector<ChartLayout> charts;
    for (std::size_t n = 0; n < kNutrients; ++n)
        charts.push_back(layoutChart(chartOf(p, settings, int(n), today, sep), 720, 300));
    return chartSvg(charts, tank);
}

// One line per entry:
//   "#3 2026-12-01: NO3 12,5; PO4 0,8; подмена 50 %; ZEL Micro пропущен; заметка: ..."
std::string entryText(const LogEntry& entry, char16_t sep) {
    // These names must stay in the same order as kTestKeys and the entry's tests array, because
    // both are indexed by t.
    static constexpr std::u16string_view kTestNames[kTests] = {u"NO3", u"PO4", u"Fe",
                                                               u"K",   u"GH",  u"KH"};
    // Works on the copy that entryIn gives for sep, not on the stored entry.
    const LogEntry e = entryIn(entry, sep);
    std::u16string parts;
    // Joins the parts with "; " and puts nothing before the first.
    auto part = [&](std::u16string_view text) {
        if (!parts.empty()) parts += u"; ";
        parts += text;
    };
    for (std::size_t t = 0; t < kTests; ++t)
        if (!e.tests[t].empty()) part(std::u16string(kTestNames[t]) + u" " + e.tests[t]);
    if (!e.change.empty()) part(u"подмена " + e.change + u" %");
    if (e.product && e.skipped) part(std::u16string(productName(*e.product)) + u" пропущен");
    if (e.product && e.given) part(std::u16string(productName(*e.product)) + u" дан");
    if (e.product && !e.extraMl.empty())
        part(std::u16string(productName(*e.product)) + u" +" + e.extraMl + u" мл");
    // A note stored before controls were refused is shown, not obeyed.
    if (!e.note.empty()) part(u"заметка: " + fromUtf8(escaped(toUtf8(e.note))));
    // Each entry begins with "#id date:", the number that 'log delete' takes.
    return "#" + std::to_string(e.id) + " " + e.date + ": " + toUtf8(parts) + "\n";
}

}  // namespace

// The unnamed parameters keep the signature that reportOptions shares with these help listers.
std::string logAddOptions(std::string_view, char16_t, const Services&) {
    return "    --date YYYY-MM-DD   the day of the entry (today)\n"
           "    --no3 T             a water test's NO3, mg/l\n"
           "    --po4 T             its PO4, mg/l\n"
           "    --fe T              its Fe, mg/l\n"
           "    --k T               its K, mg/l\n"
           "    --gh T              its GH, °dH\n"
           "    --kh T              its KH, °dH\n"
           "    --change PERCENT    a water change\n"
           "    --skip PRODUCT      the day's planned dose of PRODUCT skipped (macro,\n"
           "                        macro-nk, macro-pk, femn, antistress, micro)\n"
           "    --extra PRODUCT=ML  an extra dose\n"
           "    --note TEXT         a note\n";
}

std::string logListOptions(std::string_view, char16_t, const Services&) {
    return "    --from YYYY-MM-DD   the entries of this day and after alone\n"
           "    --to YYYY-MM-DD     the entries of this day and before alone\n"
           "    --csv               a spreadsheet table, which 'log import' reads\n";
}

std::string projectionOptions(std::string_view, char16_t, const Services&) {
    return "    --weeks N           how many weeks ahead (8; 1 to 520)\n"
           "    --start YYYY-MM-DD  the first day (today)\n"
           "    --csv               a spreadsheet table of the days\n"
           "    --svg FILE          the charts of NO3, PO4 and Fe as an SVG picture\n";
}

// Reads the options into one entry, then checks every number text, then applies the whole entry's
// rules, and only then opens the store to add it and prints the new id. A failure at any step
// before onTank leaves the log untouched.
int runLogAdd(Context& c) {
    CommonOptions common;
    std::vector<std::string> names;
    LogEntry e;
    struct Given {
        std::string option;
        std::string bytes;
    };
    // The raw bytes are kept because the separator is known only after all options are read, since
    // --separator may come later on the line.
    std::vector<Given> numbers;  // checked as a field takes them, in order
    std::optional<std::string> date;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            // A repeated test option replaces the entry's text, but each given text is still
            // checked later.
            for (std::size_t t = 0; t < kTests; ++t)
                if (o.name() == kTestKeys[t]) {
                    numbers.push_back({o.spelled(), o.value()});
                    e.tests[t] = fromUtf8(numbers.back().bytes);
                    return true;
                }
            if (o.name() == "date") {
                date = dateValue(o);
            } else if (o.name() == "change") {
                numbers.push_back({o.spelled(), o.value()});
                e.change = fromUtf8(numbers.back().bytes);
            } else if (o.name() == "skip") {
                // --skip and --extra share one product slot, so the last of them wins: --skip
                // clears an earlier extra dose.
                e.product = productValue(o, o.value());
                e.skipped = true;
                e.extraMl.clear();
            } else if (o.name() == "extra") {
                const std::string v = o.value();
                // Splits at the first '='. The ML part may be empty and is left for textAccepted
                // to judge.
                const std::size_t eq = v.find('=');
                if (eq == std::string::npos)
                    throw UsageError{"option '--extra' takes PRODUCT=ML, e.g. micro=2"};
                e.product = productValue(o, v.substr(0, eq));
                // The dose text is still queued for checking even if a later --skip clears it.
                e.skipped = false;
                numbers.push_back({o.spelled(), v.substr(eq + 1)});
                e.extraMl = fromUtf8(numbers.back().bytes);
            } else if (o.name() == "note") {
                // Bytes that are not UTF-8 read as U+FFFD, which the note's
                // rule refuses as it does in every import.
                e.note = fromUtf8(o.value());
            } else {
                // Returning false leaves the option to readArguments, which treats it as one this
                // command does not take.
                return false;
            }
            return true;
        },
        namesInto(names, 1));
    // Help and version are answered before the name is required, so "log add --help" needs no
    // tank.
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, names, {"NAME"});

    const char16_t sep = common.separator.value_or(c.localeSeparator);
    // The first text refused stops the command. textAccepted writes its own message, naming the
    // option as spelled.
    for (const Given& g : numbers)
        if (!textAccepted(g.option, g.bytes, Edit2, sep, common.separator.has_value(), c.err))
            return kNumberError;
    e.separator = sep;
    // With no --date, the entry takes today's date from the services.
    e.date = date ? *date : formatDate(c.services.today());
    // entryProblem applies the whole entry's rules after each number has passed on its own.
    if (const auto p = entryProblem(e)) return refused(*p, c.err);

    LogEntry added;
    // onTank's nonzero status, such as a missing tank or a store failure, is passed straight out.
    if (const int status =
            onTank(common, c, names[0], [&](storage::Store& s, const storage::Tank& tank) {
                added = s.addEntry(tank.name, e);
            }))
        return status;
    // The new entry's number, for 'log delete'. Stored whatever becomes of
    // the output: said, so that nobody adds it again.
    const std::string id = std::to_string(added.id);
    const int status = emit(c.out, c.err, id + "\n");
    if (status != kOk)
        c.err << "zelcalc: the entry was stored all the same, as number " << id
              << " ('log delete' removes it)\n";
    return status;
}

// Reads the tank's entries for the date range with the store opened for reading, then writes them
// as JSON, CSV or text lines.
int runLogList(Context& c) {
    CommonOptions common;
    std::vector<std::string> names;
    std::string from, to;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() == "from") {
                from = dateValue(o);
            } else if (o.name() == "to") {
                to = dateValue(o);
            } else if (o.name() == "csv") {
                o.flag();
                common.chooseFormat(Format::Csv, "--csv");
            } else {
                return false;
            }
            return true;
        },
        namesInto(names, 1));
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, names, {"NAME"});

    std::vector<LogEntry> entries;
    if (const int status = onTank(
            common, c, names[0],
            [&](storage::Store& s, const storage::Tank& tank) {
                entries = s.log(tank.name, from, to);
            },
            storage::Store::Use::Read))
        return status;
    const char16_t sep = common.separator.value_or(c.localeSeparator);
    // JSON is one array of entryJson objects. An empty log prints "[]".
    if (common.format == Format::Json) {
        Json list = Json::array();
        for (const LogEntry& e : entries) list.push(entryJson(e));
        return emit(c.out, c.err, list.dump() + "\n");
    }
    if (common.format == Format::Csv)
        return emit(c.out, c.err, c.services.csvPrefix + logCsv(entries, sep));
    std::string text;
    for (const LogEntry& e : entries) text += entryText(e, sep);
    return emit(c.out, c.err, text);
}

int runLogDelete(Context& c) {
    CommonOptions common;
    std::vector<std::string> args;
    readArguments(c.args, c.command, common, {}, namesInto(args, 2));
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, args, {"NAME", "ID"});
    const std::string& id = args[1];
    // Only 1 to 18 digits are allowed, so stoll cannot overflow: 999999999999999999 is below
    // 9223372036854775807.
    if (id.empty() || id.size() > 18 || id.find_first_not_of("0123456789") != std::string::npos)
        throw UsageError{"'" + escaped(id) + "' is not an entry's number ('log list' shows them)"};

    return onTank(common, c, args[0], [&](storage::Store& s, const storage::Tank& tank) {
        s.removeEntry(tank.name, std::stoll(id));
    });
}

// Reads the source and parses the whole CSV before the store is opened, so a malformed file stores
// nothing.
int runLogImport(Context& c) {
    CommonOptions common;
    std::vector<std::string> args;
    readArguments(c.args, c.command, common, {}, namesInto(args, 2));
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, args, {"NAME", "FILE"});

    std::string sourceName;
    const std::optional<std::string> bytes = readSource(c, args[1], sourceName);
    // readSource has already said what went wrong.
    if (!bytes) return kStoreError;
    std::vector<LogEntry> entries;
    try {
        entries = readLogCsv(*bytes);
    } catch (const LogCsvError& e) {
        c.err << "zelcalc: " << sourceName << ": " << escaped(e.what()) << '\n';
        return kStoreError;
    }
    return onTank(common, c, args[0], [&](storage::Store& s, const storage::Tank& tank) {
        // An empty table makes no call to the store.
        if (!entries.empty()) s.addEntries(tank.name, entries);
    });
}

int runProjection(Context& c) {
    CommonOptions common;
    std::vector<std::string> names;
    int weeks = 8;
    std::optional<Date> start;
    std::optional<std::string> svg;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() == "weeks") {
                const std::string v = o.value();
                // The length test comes before stoi, so a long run of digits never overflows it.
                // "0520" is refused by its length, while "052" passes as 52.
                if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != v.npos ||
                    std::stoi(v) < 1 || std::stoi(v) > 520)
                    throw UsageError{"option '--weeks' takes a whole number from 1 to 520"};
                weeks = std::stoi(v);
            } else if (o.name() == "start") {
                start = parseDate(dateValue(o));
            } else if (o.name() == "csv") {
                o.flag();
                common.chooseFormat(Format::Csv, "--csv");
            } else if (o.name() == "svg") {
                svg = o.value();
                if (svg->empty()) throw UsageError{"option '--svg' needs a file name"};
            } else {
                return false;
            }
            return true;
        },
        namesInto(names, 1));
    // The format was chosen while the options were read, so --svg with --csv or JSON is refused
    // even before help is looked at.
    if (svg && common.format != Format::Text)
        throw UsageError{"options '--svg' and '" + common.formatOption + "' cannot be combined"};
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, names, {"NAME"});
    // outputOverStore is checked before the store is opened, so an SVG path it objects to ends the
    // command with kWriteError and nothing is read.
    if (svg && outputOverStore(*svg, common, c.err)) return kWriteError;

    storage::Tank tank;
    std::vector<LogEntry> log;
    if (const int status = onTank(
            common, c, names[0],
            [&](storage::Store& s, const storage::Tank& found) {
                // The tank is copied out of the callback so that it outlives the store's use.
                tank = found;
                log = s.log(found.name);
            },
            storage::Store::Use::Read))
        return status;
    const Date first = start.value_or(c.services.today());
    const ProjectionSetup setup =
        projectionSetup(tank.inputs, tank.settings, std::move(log), first);
    // The days for JSON, CSV and text come from project over weeks * 7 days. The SVG instead uses
    // chartedProjection on the same setup.
    const Projection p = project(setup, first, weeks * 7);
    const char16_t sep = common.separator.value_or(c.localeSeparator);

    if (svg) {
        const Projection shown = chartedProjection(setup, first, weeks);
        const std::string bytes = projectionSvg(tank.name, tank.settings, shown, first, sep);
        // "-" writes to standard output with no file. Otherwise the services' writer is used when
        // one is given, or else writeBeside. An empty answer means success.
        const std::string why = *svg == "-"            ? std::string()
                                : c.services.writeFile ? c.services.writeFile(*svg, bytes)
                                                       : writeBeside(*svg, bytes);
        if (*svg == "-") return emit(c.out, c.err, bytes);
        if (why.empty()) return kOk;
        c.err << "zelcalc: cannot write '" << escaped(*svg) << "': " << why << '\n';
        return kWriteError;
    }
    if (common.format == Format::Json) {
        Json days = Json::array();
        for (const ProjectedDay& d : p.days) {
            Json day = Json::object();
            day.add("date", Json::string(formatDate(d.date)));
            for (std::size_t n = 0; n < kNutrients; ++n)
                day.add(std::string(kNutrientKeys[n]), jsonNumber(d.morning[n]));
            days.push(std::move(day));
        }
        Json steady = Json::object();
        for (std::size_t n = 0; n < kNutrients; ++n) {
            // A nutrient without a steady state keeps the empty Json, written as null.
            Json one;
            if (const auto& st = p.steady[n]) {
                one = Json::object();
                one.add("morning", jsonNumber(st->morning));
                one.add("low", jsonNumber(st->low));
                one.add("high", jsonNumber(st->high));
                one.add("weeks95", Json::number(static_cast<long long>(st->weeks95)));
            }
            steady.add(std::string(kNutrientKeys[n]), std::move(one));
        }
        Json o = Json::object();
        o.add("tank", Json::string(toUtf8(tank.name)));
        o.add("days", std::move(days));
        o.add("steady", std::move(steady));
        return emit(c.out, c.err, o.dump() + "\n");
    }
    if (common.format == Format::Csv) {
        // Under a decimal comma the cells are split by ';', and otherwise by ','. csvCell quotes
        // any cell holding either character.
        const char16_t delimiter = sep == u',' ? u';' : u',';
        const std::string d = toUtf8(std::u16string(1, delimiter));
        auto cell = [&](double v) { return toUtf8(csvCell(display(v, sep), delimiter, u",;")); };
        // The header row is followed by rows ending in CRLF, as the plan's own CSV table does.
        std::string out = c.services.csvPrefix + "Дата" + d + "NO3" + d + "PO4" + d + "Fe\r\n";
        for (const ProjectedDay& day : p.days) {
            out += formatDate(day.date);
            for (std::size_t n = 0; n < kNutrients; ++n) out += d + cell(day.morning[n]);
            out += "\r\n";
        }
        return emit(c.out, c.err, out);
    }
    return emit(c.out, c.err, toUtf8(projectionText(p, tank.name, sep)));
}

}  // namespace zel::cli
