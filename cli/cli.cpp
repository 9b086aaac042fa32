#include "cli/cli.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>
#include <utility>

#include "calc/form.h"
#include "calc/planwriters.h"
#include "calc/report.h"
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
    "                        from 1900-01-01 to 9999-12-26\n"
    "    --pdf FILE          write the printed page of both plans to FILE (- for\n"
    "                        standard output)\n"
    "    --paper a4|letter   the paper of --pdf (the locale's, LC_PAPER)\n";

// The usage message, built from the report table so that every option and
// its design text are listed from one source. Design texts are shown with
// the separator in force: "(0,6)" under a comma locale, "(0.6)" under ".".
std::string usage(char16_t sep) {
    std::string u =
        "Usage: zelcalc [COMMAND [options]]\n"
        "\n"
        "Without arguments zelcalc opens the calculator window. A command prints\n"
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
    }
    u += "\n"
         "Common options:\n"
         "  --json         one JSON object on one line: quantity -> text, or null\n"
         "  --separator C  decimal separator, one character that no number holds\n"
         "                 (not a digit, sign, e, E or blank; default: the locale's)\n"
         "  --help         show this text\n"
         "  --version      show the version\n"
         "\n"
         "Each T is read as the window reads that field's text. An omitted option\n"
         "takes the window's start text (in brackets); \"\" is an empty field.\n"
         "Every T given is read, in the order given, before anything is computed.\n"
         "An option's value is the next argument unless that starts with \"--\":\n"
         "--po4-test -1 is allowed, and --name=T takes any text.\n"
         "Exit status: 0 done, 1 a number error (the error box's text on stderr)\n"
         "or an output that could not be written, 2 a wrong command line.\n";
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
        std::u16string text;
    };
    std::vector<Text> texts;  // in command-line order
};

// A problem with the command line: its message, for the usage error.
struct UsageError {
    std::string message;
};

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
    if (!args[0].starts_with("--")) {
        o.report = findReport(args[0]);
        if (!o.report) throw UsageError{"unknown command '" + args[0] + "'"};
        i = 1;
    }
    const bool plan = o.report && o.report->command == "plan";
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) throw UsageError{"unexpected argument '" + arg + "'"};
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
            o.texts.push_back({option, in->field, fromUtf8(takeValue())});
        } else {
            throw UsageError{"unknown option '" + option + "'" +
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

int runPlanFormat(const Options& o, Form& form, const Quantities& q, std::ostream& out,
                  std::ostream& err, const Services& services) {
    fillPlanGrid(form, q, o.mode);
    const PlanSheet sheet =
        buildPlanSheet([&](Field f) { return form.text(f); }, o.mode, form.separator());
    switch (o.format) {
        case Format::Csv:
            return emit(out, err, planCsv(sheet));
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
    if (args.empty()) return false;
    const std::string& first = args[0];
    if (!first.starts_with('-')) return true;
    const std::string_view name = std::string_view(first).substr(0, first.find('='));
    for (const std::string_view own : {"--help", "--version", "--json", "--separator"})
        if (name == own) return true;
    return false;
}

int run(const std::vector<std::string>& args, char16_t localeSeparator, std::ostream& out,
        std::ostream& err, const Services& services) {
    Options o;
    try {
        o = parse(args);
    } catch (const UsageError& e) {
        err << "zelcalc: " << e.message << "\n\n" << usage(localeSeparator);
        return kUsageError;
    }
    const char16_t sep = o.separator.value_or(localeSeparator);
    if (o.help) return emit(out, err, usage(sep));
    if (o.version) return emit(out, err, "zelcalc " ZELCALC_VERSION "\n");

    Form form(sep);
    setDesignTexts(form, *o.report);
    for (const auto& t : o.texts) form.setInitial(t.field, t.text);
    // Every text given is read before anything is computed, so a typo is
    // reported by its option even where the window would only show "нет
    // данных" (an empty volume beside it) or never read it.
    for (const auto& t : o.texts) {
        if (isEmpty(t.text)) continue;
        try {
            (void)convertToDouble(t.text, sep);
        } catch (const NumError& e) {
            err << t.option << ": " << toUtf8(errorBoxText(e.message())) << '\n';
            return kNumberError;
        }
    }
    Quantities q;
    try {
        q = o.report->compute(form);
    } catch (const NumError& e) {
        err << toUtf8(errorBoxText(e.message())) << '\n';
        return kNumberError;
    }
    if (o.format == Format::Json) return emit(out, err, renderJson(q) + "\n");
    if (o.report->command == "plan") return runPlanFormat(o, form, q, out, err, services);
    return emit(out, err, toUtf8(o.report->renderText(q)));
}

}  // namespace zel::cli
