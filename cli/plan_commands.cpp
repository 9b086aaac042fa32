// plan, correct, phosphate, remineral: the window's plans and calculators,
// computed from texts given as options (or a saved tank's, for the plan)
// and written as text, JSON, CSV, iCalendar or the printed page.

#include <chrono>
#include <optional>

#include "calc/form.h"
#include "calc/planwriters.h"
#include "calc/projection.h"
#include "calc/report.h"
#include "calc/tankinputs.h"
#include "calc/today.h"
#include "cli/commands.h"
#include "cli/json.h"
#include "layout/logbook.h"
#include "numrules/errors.h"

namespace zel::cli {
namespace {

// The plan's own options, listed under its inputs in the usage message.
constexpr const char* kTankOption =
    "    --tank NAME         the texts and mode of the saved tank NAME (zelcalc\n"
    "                        tank save), each option given overriding one\n";
// These options are listed only for the plan, after the report's own inputs.
constexpr const char* kPlanOptions =
    "    --mode nitrate|phosphate|separate\n"
    "                        which Macro rows show, as the window's three buttons\n"
    "                        (nitrate)\n"
    "    --csv               both plans as a spreadsheet table (RFC 4180, UTF-8;\n"
    "                        ';' between cells under a decimal comma, ',' otherwise)\n"
    "    --ics               one plan as an iCalendar file: an all-day event every\n"
    "                        week on each weekday, a reminder at 09:00 on a day\n"
    "                        with a dose or the control, the others cancelled\n"
    "    --all-tanks         with --ics: every saved tank's plan in one calendar,\n"
    "                        each tank's name in its events\n"
    "    --variant 1|2       the plan that --ics writes (1; with --all-tanks, each\n"
    "                        tank's own)\n"
    "    --start YYYY-MM-DD  --ics begins in the week of this date (this week),\n"
    "                        from 1900-01-01 to 9999-12-26\n";
// reportOptions adds these only where a PDF writer exists or the program is not command-line-only.
constexpr const char* kPdfOption =
    "    --pdf FILE          write the printed page of both plans to FILE (- for\n"
    "                        standard output)\n"
    "    --paper a4|letter   the paper of --pdf (the locale's, LC_PAPER)\n"
    "    --charts            with --tank and --pdf: a second page, the tank's charts\n"
    "                        of NO3, PO4 and Fe as its logbook tab shows them\n";

// Holds the parsed command line. texts keeps every input option in command-line order, repeats
// included, which is what makes the last value win and lets culprit test each text alone.
struct Options {
    const Report* report = nullptr;
    CommonOptions common;
    std::string pdfPath;
    std::optional<Paper> paper;
    std::optional<DosingMode> mode;
    std::optional<int> variant;
    std::optional<std::chrono::sys_days> start;
    std::optional<std::string> tank;  // --tank NAME, as given
    bool charts = false;
    bool allTanks = false;
    struct Text {
        std::string option;
        Field field;
        std::string bytes;  // as given
        std::u16string text;
    };
    std::vector<Text> texts;  // in command-line order
};

// Gives null when the report has no input with this option name, which leaves the option unknown
// to the command.
const ReportInput* findInput(const Report& r, std::string_view option) {
    for (const ReportInput& in : r.inputs)
        if (in.option == option) return &in;
    return nullptr;
}

// The report's options, then the plan's formats: the inputs by their
// option names, each text kept as given.
Options parse(const Context& c) {
    // The plan's own options are taken only when the command is "plan". Every command takes its
    // report's inputs, each kept both as the given bytes and as decoded text.
    Options o;
    o.report = findReport(c.command);
    const bool plan = c.command == "plan";
    readArguments(c.args, c.command, o.common, [&](Option& opt) {
        const std::string& name = opt.name();
        if (plan && name == "csv") {
            opt.flag();
            o.common.chooseFormat(Format::Csv, opt.spelled());
        } else if (plan && name == "ics") {
            opt.flag();
            o.common.chooseFormat(Format::Ics, opt.spelled());
        } else if (plan && name == "pdf") {
            o.pdfPath = opt.value();
            if (o.pdfPath.empty()) throw UsageError{"option '--pdf' needs a file name"};
            o.common.chooseFormat(Format::Pdf, opt.spelled());
        } else if (plan && name == "paper") {
            const std::string p = opt.value();
            if (p != "a4" && p != "letter") throw UsageError{"option '--paper' takes a4 or letter"};
            o.paper = p == "a4" ? kA4 : kLetter;
        } else if (plan && name == "mode") {
            o.mode = modeValue(opt);
        } else if (plan && name == "variant") {
            const std::string v = opt.value();
            if (v != "1" && v != "2") throw UsageError{"option '--variant' takes 1 or 2"};
            // The variant is stored from 0, so "--variant 2" becomes index 1.
            o.variant = v == "1" ? 0 : 1;
        } else if (plan && name == "start") {
            o.start = parseDate(opt.value());
            if (!o.start) throw UsageError{"option '--start' takes a date YYYY-MM-DD"};
            // A calendar holds four-digit years only, the whole week included.
            if (!calendarDateAllowed(*o.start))
                throw UsageError{"option '--start' takes a date from 1900-01-01 to 9999-12-26"};
        } else if (plan && name == "charts") {
            opt.flag();
            o.charts = true;
        } else if (plan && name == "all-tanks") {
            opt.flag();
            o.allTanks = true;
        } else if (plan && name == "tank") {
            o.tank = opt.value();
            if (o.tank->empty()) throw UsageError{"option '--tank' needs a tank's name"};
        } else if (const ReportInput* in = findInput(*o.report, name)) {
            const std::string bytes = opt.value();
            o.texts.push_back({opt.spelled(), in->field, bytes, fromUtf8(bytes)});
        } else {
            return false;
        }
        return true;
    });
    // Combinations are checked only after every option is read, so their order on the line does
    // not matter.
    if (o.common.format != Format::Ics) {
        if (o.variant) throw UsageError{"option '--variant' goes with '--ics'"};
        if (o.start) throw UsageError{"option '--start' goes with '--ics'"};
    }
    if (o.paper && o.common.format != Format::Pdf)
        throw UsageError{"option '--paper' goes with '--pdf'"};
    if (o.charts && o.common.format != Format::Pdf)
        throw UsageError{"option '--charts' goes with '--pdf'"};
    if (o.charts && !o.tank) throw UsageError{"option '--charts' goes with '--tank'"};
    if (o.allTanks && o.common.format != Format::Ics)
        throw UsageError{"option '--all-tanks' goes with '--ics'"};
    // --all-tanks takes each saved tank as it is, so no tank, mode or text may override it.
    if (o.allTanks && (o.tank || o.mode || !o.texts.empty()))
        throw UsageError{"option '--all-tanks' takes the saved tanks' texts as they are"};
    return o;
}

// The tank's charts as its logbook tab shows them today: from the last
// weeks' tests to kProjectionWeeks ahead.
TankCharts chartsOf(const storage::Tank& tank, std::vector<LogEntry> log, Date today,
                    char16_t sep) {
    // Charts the tank's log from today over layout::kProjectionWeeks, with one chart per nutrient.
    const Projection p =
        chartedProjection(projectionSetup(tank.inputs, tank.settings, std::move(log), today), today,
                          layout::kProjectionWeeks);
    TankCharts out{tank.name, {}};
    for (std::size_t n = 0; n < kNutrients; ++n)
        out.charts[n] = chartOf(p, tank.settings, int(n), today, sep);
    return out;
}

int runPlanFormat(const Options& o, const PlanSheet& sheet, const std::optional<TankCharts>& charts,
                  const Context& c) {
    switch (o.common.format) {
        case Format::Csv:
            return emit(c.out, c.err, c.services.csvPrefix + planCsv(sheet));
        case Format::Ics: {
            // The calendar uses variant 1 unless --variant names another, and starts in today's
            // week when --start is absent.
            const auto start = o.start ? *o.start : c.services.today();
            return emit(c.out, c.err,
                        planIcs(sheet, o.variant.value_or(0), start, c.services.now()));
        }
        case Format::Pdf: {
            const std::string problem =
                c.services.writePdf
                    ? c.services.writePdf(sheet, o.pdfPath, o.paper, charts ? &*charts : nullptr)
                    : std::string("PDF output is not available");
            if (problem.empty()) return kOk;
            c.err << "zelcalc: cannot write '" << o.pdfPath << "': " << problem << '\n';
            return kWriteError;
        }
        default:
            return emit(c.out, c.err, toUtf8(planText(sheet)));
    }
}

// The form of the report's design texts, then the tank's texts over them.
Form baseForm(const Report& report, const std::optional<TankInputs>& tank, char16_t sep) {
    // Design texts first, then the tank's inputs over them. Callers lay the command line's texts
    // on top.
    Form form(sep);
    setDesignTexts(form, report);
    if (tank) setInputs(form, *tank);
    return form;
}

// True only when computing throws a NumError with exactly this message. A clean result, or another
// error, gives false.
bool raises(const Report& report, Form& form, const std::u16string& message) {
    try {
        (void)report.compute(form);
    } catch (const NumError& e) {
        return e.message() == message;
    }
    return false;
}

// The option whose text alone, beside the other fields' start texts (or
// the tank's), raises the same error as the whole command line: the one to
// name in the message. "--tank" where the tank's own texts raise it; none
// where the error needs several texts together.
std::optional<std::string> culprit(const Options& o, const std::optional<TankInputs>& tank,
                                   char16_t sep, const std::u16string& message) {
    // The tank's own texts are tried first. If they raise the error, no option is tried and
    // "--tank" is named. Otherwise each option's last value is tried alone over the base, and the
    // first that raises the error is named.
    Form base = baseForm(*o.report, tank, sep);
    const bool tankRaises = tank && raises(*o.report, base, message);
    for (std::size_t i = 0; i < o.texts.size() && !tankRaises; ++i) {
        const auto& t = o.texts[i];
        bool later = false;  // a repeated option keeps its last value
        // With "--x 1 --x z", only the later "z" is tested, since the earlier value never reached
        // the form.
        for (std::size_t j = i + 1; j < o.texts.size(); ++j) later |= o.texts[j].field == t.field;
        if (later) continue;
        Form alone = baseForm(*o.report, tank, sep);
        alone.setInitial(t.field, t.text);
        if (raises(*o.report, alone, message)) return t.option;
    }
    if (tankRaises) return std::string("--tank");
    return std::nullopt;
}

// One calendar of every saved tank's plan, each in its variant unless
// --variant names one. A tank whose texts do not compute is left out, and
// said.
int runAllTanksIcs(const Options& o, Context& c, char16_t sep) {
    std::vector<storage::Tank> tanks;
    // The store is opened for reading and the tanks are copied out before any plan is built.
    if (const int failed = withStore(o.common, c, storage::Store::Use::Read,
                                     [&](storage::Store& s) { tanks = s.tanks(); }))
        return failed;
    std::vector<TankPlan> plans;
    for (const storage::Tank& t : tanks) {
        std::optional<PlanSheet> sheet = tankPlanSheet(t.inputs, sep);
        if (!sheet) {
            c.err << "zelcalc: tank '" << toUtf8(t.name)
                  << "' is left out: its plan does not compute from its texts\n";
            continue;
        }
        // A tank's saved variant counts from 1, while --variant is already stored from 0.
        plans.push_back({t.name, std::move(*sheet), o.variant.value_or(t.settings.variant - 1)});
    }
    const auto start = o.start ? *o.start : c.services.today();
    return emit(c.out, c.err, tanksIcs(plans, start, c.services.now()));
}

}  // namespace

// Pads the option column to 24 characters, with at least one space. "    --khrez T" is 13
// characters, so 11 spaces follow, then the description and the design value written with sep.
std::string reportInputLines(std::string_view command, char16_t sep) {
    std::string lines;
    for (const ReportInput& in : findReport(command)->inputs) {
        std::string opt = "    --" + std::string(in.option) + " T";
        opt.append(opt.size() < 24 ? 24 - opt.size() : 1, ' ');
        lines += opt;
        lines += in.description;
        lines += " (" + toUtf8(designDecimal(in.design, sep)) + ")\n";
    }
    return lines;
}

std::string reportOptions(std::string_view command, char16_t sep, const Services& services) {
    std::string lines = reportInputLines(command, sep);
    if (command != "plan") return lines;
    lines += kTankOption;
    lines += kPlanOptions;
    if (services.writePdf || !services.commandLineOnly) lines += kPdfOption;
    return lines;
}

// Parses the options, answers help, checks that PDF is available and that its path passes
// outputOverStore, and checks every text. It then either writes every tank's calendar or loads the
// tank, computes the form, and writes the result in the chosen format.
int runReport(Context& c) {
    const Options o = parse(c);
    const char16_t sep = o.common.separator.value_or(c.localeSeparator);
    // Help is answered before the PDF check, so "--pdf x --help" still prints usage where PDF
    // cannot be written.
    if (o.common.help) return *helpOrVersion(c, o.common);
    if (o.common.format == Format::Pdf && c.services.commandLineOnly && !c.services.writePdf) {
        c.err << "zelcalc: option '--pdf' is not available in this program; print from the "
                 "calculator window\nTry 'zelcalc --help'.\n";
        return kUsageError;
    }
    if (const auto done = helpOrVersion(c, o.common)) return *done;
    if (o.common.format == Format::Pdf && outputOverStore(o.pdfPath, o.common, c.err))
        return kWriteError;

    // Every text given is read before anything is computed, so a typo is
    // reported by its option even where the window would only show "нет
    // данных" (an empty volume beside it) or never read it.
    for (const auto& t : o.texts)
        if (!textAccepted(t.option, t.bytes, t.field, sep, o.common.separator.has_value(), c.err))
            return kNumberError;

    // --all-tanks has already refused texts and --tank, so the checks above cover everything it
    // needs.
    if (o.allTanks) return runAllTanksIcs(o, c, sep);

    std::optional<TankInputs> tank;
    std::optional<TankCharts> charts;
    if (o.tank) {
        if (const int failed = onTank(
                o.common, c, *o.tank,
                [&](storage::Store& s, const storage::Tank& found) {
                    tank = found.inputs;
                    if (o.charts)
                        charts = chartsOf(found, s.log(found.name), c.services.today(), sep);
                },
                storage::Store::Use::Read))
            return failed;
    }
    // The mode comes from --mode, else from the tank's saved mode, else nitrate.
    const DosingMode mode = o.mode.value_or(tank ? tank->mode : DosingMode::Nitrate);

    Form form = baseForm(*o.report, tank, sep);
    // Texts are set in command-line order, so a repeated option ends with its last value.
    for (const auto& t : o.texts) form.setInitial(t.field, t.text);
    Quantities q;
    try {
        q = o.report->compute(form);
    } catch (const NumError& e) {
        const std::optional<std::string> option = culprit(o, tank, sep, e.message());
        // When a culprit is found, its option prefixes the error box's text. Otherwise the text is
        // printed alone.
        c.err << (option ? *option + ": " : std::string()) << toUtf8(errorBoxText(e.message()))
              << '\n';
        return kNumberError;
    }
    std::optional<PlanSheet> sheet;
    if (o.report->command == "plan") {
        // The plan grid is filled from the quantities first, because buildPlanSheet reads the
        // grid's texts back from the form.
        fillPlanGrid(form, q, mode);
        sheet = buildPlanSheet([&](Field f) { return form.text(f); }, mode, sep);
    }
    // JSON works for every report and carries a plan only for the plan command.
    if (o.common.format == Format::Json)
        return emit(c.out, c.err, scriptJson(*o.report, q, sheet ? &*sheet : nullptr, sep) + "\n");
    if (sheet) return runPlanFormat(o, *sheet, charts, c);
    // The other calculators print their report's rendered text.
    return emit(c.out, c.err, toUtf8(o.report->renderText(q)));
}

}  // namespace zel::cli
