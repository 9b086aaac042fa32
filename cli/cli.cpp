#include "cli/cli.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "calc/form.h"
#include "calc/keyfilter.h"
#include "calc/planwriters.h"
#include "calc/report.h"
#include "cli/json.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel::cli {
namespace {

// The plan's own options, listed under it in the usage message.
constexpr const char* kPlanOptions =
    "    --mode nitrate|phosphate|separate\n"
    "                        which Macro rows show, as the window's three buttons\n"
    "                        (nitrate)\n"
    "    --csv               both plans as a spreadsheet table (RFC 4180, UTF-8;\n"
    "                        ';' between cells under a decimal comma, ',' otherwise)\n"
    "    --ics               one plan as an iCalendar file: an all-day event every\n"
    "                        week on each weekday, a reminder at 09:00 on a day\n"
    "                        with a dose or the control, the others cancelled\n"
    "    --variant 1|2       the plan that --ics writes (1)\n"
    "    --start YYYY-MM-DD  --ics begins in the week of this date (this week),\n"
    "                        from 1900-01-01 to 9999-12-26\n";
constexpr const char* kPdfOption =
    "    --pdf FILE          write the printed page of both plans to FILE (- for\n"
    "                        standard output)\n"
    "    --paper a4|letter   the paper of --pdf (the locale's, LC_PAPER)\n";

// The usage message, built from the report table so that every option and
// its design text are listed from one source. Design texts are shown with
// the separator in force: "(0,6)" under a comma locale, "(0.6)" under ".".
std::string usage(char16_t sep, const Services& services) {
    std::string u = services.commandLineOnly ? "Usage: zelcalc COMMAND [options]\n"
                                               "\n"
                                               "A command prints its results:\n"
                                             : "Usage: zelcalc [COMMAND [options]]\n"
                                               "\n"
                                               "Without arguments zelcalc opens the calculator "
                                               "window. A command prints\n"
                                               "its results instead:\n";
    for (const Report& r : reports()) {
        u += "\n  ";
        u += r.command;
        u.append(12 - r.command.size(), ' ');
        u += r.description;
        u += '\n';
        for (const ReportInput& in : r.inputs) {
            std::string opt = "    --" + std::string(in.option) + " T";
            opt.append(opt.size() < 24 ? 24 - opt.size() : 1, ' ');
            u += opt;
            u += in.description;
            u += " (" + toUtf8(designDecimal(in.design, sep)) + ")\n";
        }
        if (r.command == "plan") u += kPlanOptions;
        if (r.command == "plan" && (services.writePdf || !services.commandLineOnly)) u += kPdfOption;
    }
    u += "\n"
         "Common options:\n"
         "  --json         one JSON object on one line: each quantity's text by\n"
         "                 name, its number, label and unit under \"quantities\",\n"
         "                 and for the plan the grids under \"plan\" (zelcalc(1))\n"
         "  --separator C  decimal separator, one character that no number holds\n"
         "                 (not a digit, sign, e, E or blank; default: the locale's)\n"
         "  --help, -h     show this text\n"
         "  --version, -v  show the version\n"
         "\n"
         "Each T is read as the window reads that field's text, and holds only what\n"
         "can be typed into the field: digits, and outside --volume (whole litres)\n"
         "one decimal separator; no sign, blank or exponent. An omitted option\n"
         "takes the window's start text (in brackets); \"\" is an empty field.\n"
         "Every T given is read, in the order given, before anything is computed.\n"
         "An option's value is the next argument unless that starts with \"--\",\n"
         "or follows \"=\" (--water=4,5).\n"
         "\n"
         "What the results mean:\n"
         "    plan: two weekly plans sharing the same weekly amounts, variant 1 on\n"
         "    fewer days than variant 2. For each product, the millilitres to add on\n"
         "    each dosing day; Saturday is the control day (no dose: test the water).\n"
         "    The rise is how much one single dose raises that nutrient or trace\n"
         "    element in the tank, in mg/l. \"нет\" marks a row whose input is empty.\n"
         "    correct: the millilitres to add that bring PO4 and NO3 from the test\n"
         "    results up to the required concentrations (below 0: already above).\n"
         "    phosphate: the millilitres of phosphate to add on top of that much ZEL\n"
         "    Macro for the PO4:NO3 proportion 1:x.\n"
         "    remineral: the amount of reagent that brings that much fresh water to\n"
         "    the required hardness (the window names no unit).\n"
         "    \"нет данных\" marks a result whose input is empty.\n"
         "\n"
         "Exit status: 0 done, 1 a number error (the error box's text on stderr,\n"
         "after the option whose text caused it) or an output that could not be\n"
         "written, 2 a wrong command line.\n"
         "\n"
         "Examples:\n"
         "    zelcalc plan --volume 60 --no3 10\n"
         "    zelcalc plan --mode phosphate --csv > plan.csv\n"
         "    zelcalc remineral --water 20 --hardness 4 --json | jq .quantities.khrez.value\n";
    return u;
}

enum class Format { Text, Json, Csv, Ics, Pdf };

struct Options {
    const Report* report = nullptr;
    bool help = false, version = false;
    Format format = Format::Text;
    std::string formatOption;  // the option that chose the format, "--csv"
    std::string pdfPath;
    std::optional<Paper> paper;
    DosingMode mode = DosingMode::Nitrate;
    std::optional<int> variant;
    std::optional<std::chrono::sys_days> start;
    std::optional<char16_t> separator;
    struct Text {
        std::string option;
        Field field;
        std::string bytes;  // as given
        std::u16string text;
    };
    std::vector<Text> texts;  // in command-line order
};

// A problem with the command line: its message, for the usage error.
struct UsageError {
    std::string message;
};

// An argument as a message may quote it: bytes that are not UTF-8 and
// control characters as \xNN, never raw.  "dose\xC0" -> "dose\\xC0"
std::string escaped(std::string_view arg) {
    std::string out;
    for (std::size_t i = 0; i < arg.size();) {
        const auto b = static_cast<unsigned char>(arg[i]);
        const std::size_t len = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (b >= 0x80 && i + len <= arg.size() && isUtf8(arg.substr(i, len))) {
            out += arg.substr(i, len);
            i += len;
            continue;
        }
        if (b < 0x20 || b >= 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += static_cast<char>(b);
        }
        ++i;
    }
    return out;
}

// The toolkit's own arguments, which open the window: `-style Fusion`,
// `--style=Fusion`, `-session ID` from a desktop restoring its session.
enum class WindowValue { None, Next, NextOrEquals, Equals };
struct WindowOption {
    std::string_view name;
    WindowValue value;
};
constexpr WindowOption kWindowOptions[] = {
    {"style", WindowValue::NextOrEquals},
    {"stylesheet", WindowValue::NextOrEquals},
    {"platform", WindowValue::Next},
    {"platformpluginpath", WindowValue::Next},
    {"platformtheme", WindowValue::Next},
    {"plugin", WindowValue::Next},
    {"display", WindowValue::Next},
    {"geometry", WindowValue::Next},
    {"qwindowgeometry", WindowValue::Next},
    {"qwindowicon", WindowValue::Next},
    {"qwindowtitle", WindowValue::Next},
    {"session", WindowValue::Next},
    {"name", WindowValue::Next},
    {"title", WindowValue::Next},
    {"reverse", WindowValue::None},
    {"widgetcount", WindowValue::None},
    {"nograb", WindowValue::None},
    {"dograb", WindowValue::None},
    {"sync", WindowValue::None},
    {"qmljsdebugger", WindowValue::Equals},
};

// The toolkit's option that args[i] starts (-style, --style=Fusion), if it
// is one.
const WindowOption* windowOption(std::string_view arg) {
    if (!arg.starts_with('-')) return nullptr;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const std::string_view name = arg.substr(0, arg.find('='));
    for (const WindowOption& w : kWindowOptions)
        if (w.name == name) return &w;
    return nullptr;
}

// How many arguments the toolkit's option at args[i] takes with its value;
// 0 when it is none or lacks its value.
std::size_t windowArgumentLength(const std::vector<std::string>& args, std::size_t i) {
    // The store's file goes with the window too: `zelcalc --data FILE`.
    if (args[i] == "--data") return i + 1 < args.size() && !args[i + 1].empty() ? 2 : 0;
    if (args[i].starts_with("--data=")) return args[i].size() > 7 ? 1 : 0;
    const WindowOption* w = windowOption(args[i]);
    if (!w) return 0;
    const bool equals = args[i].find('=') != std::string::npos;
    switch (w->value) {
        case WindowValue::None:
            return equals ? 0 : 1;
        case WindowValue::Equals:
            return equals ? 1 : 0;
        case WindowValue::Next:
            return equals || i + 1 >= args.size() ? 0 : 2;
        case WindowValue::NextOrEquals:
            return equals ? 1 : i + 1 < args.size() ? 2 : 0;
    }
    return 0;
}

const ReportInput* findInput(const Report& r, std::string_view option) {
    for (const ReportInput& in : r.inputs)
        if (in.option == option) return &in;
    return nullptr;
}

// A decimal separator must not be a character that a number can hold, or
// "3" with --separator 3 would read as a number of another value.
bool separatorAllowed(char16_t c) {
    if (c >= u'0' && c <= u'9') return false;
    if (c == u'+' || c == u'-' || c == u'e' || c == u'E' || c == u' ') return false;
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;  // control characters
    if (c == 0xFFFD) return false;     // what a byte that is not UTF-8 becomes
    return c < 0xD800 || c >= 0xE000;  // a field holds 16-bit characters, not half a pair
}

// "2026-12-14" and nothing else; the date must exist.
std::optional<std::chrono::sys_days> parseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(std::stoi(text.substr(0, 4))),
                                          std::chrono::month(std::stoul(text.substr(5, 2))),
                                          std::chrono::day(std::stoul(text.substr(8, 2)))};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days(ymd);
}

// Grammar: [COMMAND] then options. Without a command only the common options
// are known (for `zelcalc --help` and `zelcalc --version`). An option takes
// its value as `--name=T` or as the next argument unless that is an option
// itself; a repeated option keeps its last value.
Options parse(const std::vector<std::string>& args) {
    Options o;
    std::size_t i = 0;
    if (!args[0].starts_with("-")) {
        o.report = findReport(args[0]);
        if (!o.report) throw UsageError{"unknown command '" + escaped(args[0]) + "'"};
        i = 1;
    }
    const bool plan = o.report && o.report->command == "plan";
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "-v") {
            (arg == "-h" ? o.help : o.version) = true;
            continue;
        }
        if (const WindowOption* w = windowOption(arg); w && !o.report) {
            if (windowArgumentLength(args, i) == 0)
                throw UsageError{
                    "option '" + escaped(arg.substr(0, arg.find('='))) +
                    (w->value == WindowValue::None ? "' takes no value" : "' needs a value")};
            throw UsageError{"option '" + escaped(arg.substr(0, arg.find('='))) +
                             "' opens the window and goes with no other option"};
        }
        if (arg.starts_with("-") && !arg.starts_with("--"))
            throw UsageError{"unknown option '" + escaped(arg) + "'" +
                             (o.report ? " for '" + std::string(o.report->command) + "'" : "")};
        if (!arg.starts_with("--")) throw UsageError{"unexpected argument '" + escaped(arg) + "'"};
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        const std::string option = "--" + name;
        auto takeValue = [&] {
            if (value) return *value;
            // No number starts with two signs, so "--water --hardness 4" is
            // a forgotten value, not the text "--hardness".
            if (i + 1 >= args.size() || args[i + 1].starts_with("--"))
                throw UsageError{"option '" + option + "' needs a value"};
            return args[++i];
        };
        auto chooseFormat = [&](Format f) {
            if (o.format != Format::Text && o.formatOption != option)
                throw UsageError{"options '" + o.formatOption + "' and '" + option +
                                 "' cannot be combined"};
            o.format = f;
            o.formatOption = option;
        };
        const bool flag = name == "json" || name == "help" || name == "version" ||
                          (plan && (name == "csv" || name == "ics"));
        if (flag && value) throw UsageError{"option '" + option + "' takes no value"};

        if (name == "help") {
            o.help = true;
        } else if (name == "version") {
            o.version = true;
        } else if (name == "json") {
            chooseFormat(Format::Json);
        } else if (plan && name == "csv") {
            chooseFormat(Format::Csv);
        } else if (plan && name == "ics") {
            chooseFormat(Format::Ics);
        } else if (plan && name == "pdf") {
            o.pdfPath = takeValue();
            if (o.pdfPath.empty()) throw UsageError{"option '--pdf' needs a file name"};
            chooseFormat(Format::Pdf);
        } else if (plan && name == "paper") {
            const std::string p = takeValue();
            if (p != "a4" && p != "letter") throw UsageError{"option '--paper' takes a4 or letter"};
            o.paper = p == "a4" ? kA4 : kLetter;
        } else if (plan && name == "mode") {
            const std::string m = takeValue();
            if (m == "nitrate")
                o.mode = DosingMode::Nitrate;
            else if (m == "phosphate")
                o.mode = DosingMode::Phosphate;
            else if (m == "separate")
                o.mode = DosingMode::SeparateMacro;
            else
                throw UsageError{"option '--mode' takes nitrate, phosphate or separate"};
        } else if (plan && name == "variant") {
            const std::string v = takeValue();
            if (v != "1" && v != "2") throw UsageError{"option '--variant' takes 1 or 2"};
            o.variant = v == "1" ? 0 : 1;
        } else if (plan && name == "start") {
            o.start = parseDate(takeValue());
            if (!o.start) throw UsageError{"option '--start' takes a date YYYY-MM-DD"};
            // A calendar holds four-digit years only, the whole week included.
            if (!calendarDateAllowed(*o.start))
                throw UsageError{"option '--start' takes a date from 1900-01-01 to 9999-12-26"};
        } else if (name == "separator") {
            const std::u16string sep = fromUtf8(takeValue());
            if (sep.size() != 1 || !separatorAllowed(sep[0]))
                throw UsageError{
                    "option '--separator' takes a single character that no number holds"};
            o.separator = sep[0];
        } else if (const ReportInput* in = o.report ? findInput(*o.report, name) : nullptr) {
            const std::string bytes = takeValue();
            o.texts.push_back({option, in->field, bytes, fromUtf8(bytes)});
        } else {
            throw UsageError{"unknown option '" + escaped(option) + "'" +
                             (o.report ? " for '" + std::string(o.report->command) + "'" : "")};
        }
    }
    if (!o.report && !o.help && !o.version) throw UsageError{"no command given"};
    if (o.format != Format::Ics) {
        if (o.variant) throw UsageError{"option '--variant' goes with '--ics'"};
        if (o.start) throw UsageError{"option '--start' goes with '--ics'"};
    }
    if (o.paper && o.format != Format::Pdf) throw UsageError{"option '--paper' goes with '--pdf'"};
    return o;
}

// Everything for standard output is written here and flushed, so that a
// full disk or a closed output is seen before the exit status is chosen.
int emit(std::ostream& out, std::ostream& err, const std::string& text) {
    errno = 0;
    out << text;
    out.flush();
    if (out) return kOk;
    const int code = errno;
    err << "zelcalc: cannot write to standard output"
        << (code ? std::string(": ") + std::strerror(code) : std::string()) << '\n';
    return kWriteError;
}

int runPlanFormat(const Options& o, const PlanSheet& sheet, std::ostream& out, std::ostream& err,
                  const Services& services) {
    switch (o.format) {
        case Format::Csv:
            return emit(out, err, services.csvPrefix + planCsv(sheet));
        case Format::Ics: {
            const auto start = o.start ? *o.start : services.today();
            return emit(out, err, planIcs(sheet, o.variant.value_or(0), start, services.now()));
        }
        case Format::Pdf: {
            const std::string problem = services.writePdf
                                            ? services.writePdf(sheet, o.pdfPath, o.paper)
                                            : std::string("PDF output is not available");
            if (problem.empty()) return kOk;
            err << "zelcalc: cannot write '" << o.pdfPath << "': " << problem << '\n';
            return kWriteError;
        }
        default:
            return emit(out, err, toUtf8(planText(sheet)));
    }
}

// The first character of a given text that the field's keystroke filter
// would refuse, typed in order into an empty field: '-' anywhere, a blank,
// an exponent; ',' or '.' in the volume; a second decimal separator. The
// field holds what the keys type: "4.5" under a decimal comma passes here
// (the full-stop key types ","), and conversion then refuses it.
std::optional<char16_t> refusedKey(Field field, std::u16string_view text, char16_t sep) {
    std::u16string typed;
    for (const char16_t c : text) {
        // A separator that is neither ',' nor '.' is typed with either key.
        const KeyOutcome k = filterKey(field, typed, c == sep ? u',' : c, sep);
        if (k.key == 0 || c == kBackspace || c == kEnter) return c;
        if (k.clearFirst) typed.clear();
        typed += k.key;
    }
    return std::nullopt;
}

// A text that does not convert but holds the other of ',' and '.': one line
// on the separator in force and how to read the other.
std::string separatorHint(std::u16string_view text, char16_t sep) {
    const char16_t other = sep == u',' ? u'.' : sep == u'.' ? u',' : 0;
    if (other == 0 || text.find(other) == std::u16string_view::npos) return {};
    return std::string("zelcalc: the decimal separator here is \"") + static_cast<char>(sep) +
           "\"; --separator " + static_cast<char>(other) + " reads " +
           (other == u'.' ? "a full stop" : "a comma") + "\n";
}

// The option whose text alone, beside the other fields' start texts, raises
// the same error as the whole command line: the one to name in the message.
// None where the error needs several texts together.
std::optional<std::string> culprit(const Options& o, char16_t sep, const std::u16string& message) {
    for (std::size_t i = 0; i < o.texts.size(); ++i) {
        const auto& t = o.texts[i];
        bool later = false;  // a repeated option keeps its last value
        for (std::size_t j = i + 1; j < o.texts.size(); ++j) later |= o.texts[j].field == t.field;
        if (later) continue;
        Form alone(sep);
        setDesignTexts(alone, *o.report);
        alone.setInitial(t.field, t.text);
        try {
            (void)o.report->compute(alone);
        } catch (const NumError& e) {
            if (e.message() == message) return t.option;
        }
    }
    return std::nullopt;
}

}  // namespace

std::chrono::sys_days Services::localToday() {
    // One thread, one call: the shared result of std::localtime is safe here.
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    return std::chrono::sys_days(std::chrono::year_month_day{
        std::chrono::year(local.tm_year + 1900), std::chrono::month(local.tm_mon + 1),
        std::chrono::day(local.tm_mday)});
}

bool ownsArguments(const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size();) {
        const std::size_t n = windowArgumentLength(args, i);
        if (n == 0) return true;
        i += n;
    }
    return false;
}

std::optional<std::string> windowDataFile(const std::vector<std::string>& args) {
    std::optional<std::string> file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size())
            file = args[++i];
        else if (args[i].starts_with("--data="))
            file = args[i].substr(7);
    }
    return file;
}

int run(const std::vector<std::string>& args, char16_t localeSeparator, std::ostream& out,
        std::ostream& err, const Services& services) {
    Options o;
    try {
        o = parse(args);
    } catch (const UsageError& e) {
        err << "zelcalc: " << e.message << "\nTry 'zelcalc --help'.\n";
        return kUsageError;
    }
    const char16_t sep = o.separator.value_or(localeSeparator);
    if (o.help) return emit(out, err, usage(sep, services));
    if (o.format == Format::Pdf && services.commandLineOnly && !services.writePdf) {
        err << "zelcalc: option '--pdf' is not available in this program; print from the "
               "calculator window\nTry 'zelcalc --help'.\n";
        return kUsageError;
    }
    if (o.version) return emit(out, err, "zelcalc " ZELCALC_VERSION "\n");

    Form form(sep);
    setDesignTexts(form, *o.report);
    for (const auto& t : o.texts) form.setInitial(t.field, t.text);
    // Every text given is read before anything is computed, so a typo is
    // reported by its option even where the window would only show "нет
    // данных" (an empty volume beside it) or never read it.
    for (const auto& t : o.texts) {
        if (!isUtf8(t.bytes)) {
            err << t.option << ": '" << escaped(t.bytes) << "' is not UTF-8 text.\n";
            return kNumberError;
        }
        if (isEmpty(t.text)) continue;
        try {
            (void)convertToDouble(t.text, sep);
        } catch (const NumError& e) {
            err << t.option << ": " << toUtf8(errorBoxText(e.message())) << '\n';
            if (e.kind() == ErrorKind::Conversion && !o.separator)
                err << separatorHint(t.text, sep);
            return kNumberError;
        }
        if (const auto refused = refusedKey(t.field, t.text, sep)) {
            err << t.option << ": '" << escaped(toUtf8(t.text)) << "' holds '"
                << escaped(toUtf8(std::u16string(1, *refused)))
                << "', which cannot be typed into that field ("
                << (keyRules(t.field).filter == KeyFilter::Integer
                        ? "whole litres: digits only"
                        : "digits and one decimal separator only")
                << ").\n";
            return kNumberError;
        }
    }
    Quantities q;
    try {
        q = o.report->compute(form);
    } catch (const NumError& e) {
        const std::optional<std::string> option = culprit(o, sep, e.message());
        err << (option ? *option + ": " : std::string()) << toUtf8(errorBoxText(e.message()))
            << '\n';
        return kNumberError;
    }
    std::optional<PlanSheet> sheet;
    if (o.report->command == "plan") {
        fillPlanGrid(form, q, o.mode);
        sheet = buildPlanSheet([&](Field f) { return form.text(f); }, o.mode, sep);
    }
    if (o.format == Format::Json)
        return emit(out, err, scriptJson(*o.report, q, sheet ? &*sheet : nullptr, sep) + "\n");
    if (sheet) return runPlanFormat(o, *sheet, out, err, services);
    return emit(out, err, toUtf8(o.report->renderText(q)));
}

}  // namespace zel::cli
