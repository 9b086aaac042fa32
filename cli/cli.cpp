/*
 * Builds the help text from the command table, decides whether the program's arguments belong to
 * the command line or to the window, and runs a command line. run() passes the arguments to
 * readLine, which skips leading --data options and matches the longest command name in the table,
 * or only a group's first word such as "tank". It then hands the remaining arguments to that
 * command's run function inside a Context. When no full command matched, only --help and --version
 * are accepted. A UsageError or ValueRefused thrown anywhere below run() becomes exit status 2 or
 * 1, with a message on err.
 */
#include "cli/cli.h"

#include <algorithm>
#include <ctime>
#include <optional>

#include "calc/form.h"
#include "calc/report.h"
#include "cli/commands.h"
#include "numrules/errors.h"

namespace zel::cli {
namespace {

// The options that readArguments settles for every command, printed by usage() after all the
// command lines; the platform decides at compile time which default path the help names.
constexpr const char* kCommonOptions =
    "\n"
    "Common options:\n"
#ifdef _WIN32
    "  --data FILE    the tanks' file (%LOCALAPPDATA%\\zelcalc\\zelcalc.db)\n"
#else
    "  --data FILE    the tanks' file (~/.local/share/zelcalc/zelcalc.db, or\n"
    "                 zelcalc/zelcalc.db under $XDG_DATA_HOME when set)\n"
#endif
    "  --json         one JSON object on one line: each quantity's text by\n"
    "                 name, its number, label and unit under \"quantities\",\n"
    "                 and for the plan the grids under \"plan\" (zelcalc(1));\n"
    "                 each tank as export writes it for tank list and show\n"
    "  --separator C  decimal separator, one character that no number holds\n"
    "                 (not a digit, sign, e, E or blank; default: the locale's)\n"
    "  --help, -h     show this text\n"
    "  --version, -v  show the version\n";

constexpr const char* kReading =
    "\n"
    "Each T is read as the window reads that field's text, and holds only what\n"
    "can be typed into the field: digits, and outside --volume (whole litres)\n"
    "one decimal separator; no sign, blank or exponent. An omitted option\n"
    "takes the window's start text (in brackets); \"\" is an empty field.\n"
    "Every T given is read, in the order given, before anything is computed.\n"
    "An option's value is the next argument unless that starts with \"--\",\n"
    "or follows \"=\" (--water=4,5).\n";

// The exit statuses named here are the constants in cli.h: kNumberError, kWriteError and
// kStoreError are all 1, and kUsageError is 2.
constexpr const char* kMeaning =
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
    "after the option whose text caused it), an output that could not be\n"
    "written, or the tanks' file refusing or failing the command (one line\n"
    "naming the file; nothing changed), 2 a wrong command line.\n"
    "\n"
    "Examples:\n"
    "    zelcalc plan --volume 60 --no3 10\n"
    "    zelcalc plan --mode phosphate --csv > plan.csv\n"
    "    zelcalc remineral --water 20 --hardness 4 --json | jq .quantities.khrez.value\n";

// A command's lines in the help: its name and arguments, its summary from
// column `column` (on the next line when they reach it), then its options.
//   "  tank show NAME          the tank's five texts under ..."
std::string commandLines(const Command& c, std::size_t column, char16_t sep,
                         const Services& services) {
    std::string label = "  " + std::string(c.name);
    if (!c.usage.empty()) label += " " + std::string(c.usage);
    std::string lines = "\n" + label;
    std::size_t used = label.size();
    // When fewer than two blanks would be left before `column`, the summary moves to a new line
    // and `used` is reset so it is indented by the full column. Example at column 24: "  tank save
    // NAME" is 16 wide and 16+2 ≤ 24, so the summary follows 8 blanks; "  log import NAME FILE|-"
    // is 24 wide and 24+2 > 24, so the summary starts on the next line.
    if (used + 2 > column) lines += '\n', used = 0;
    std::string_view summary = c.summary;
    // The calculation commands have an empty summary in the table, so their text comes from the
    // report of the same name.
    if (summary.empty()) summary = findReport(c.name)->description;
    // Each summary line is padded out to `column`: the first line after the label's width, every
    // later line from zero, because the loop's step resets `used`. When no '\n' is found, find's
    // npos is clamped to the summary's end, so the last line needs no trailing newline.
    for (std::size_t at = 0; at < summary.size(); used = 0) {
        const std::size_t end = std::min(summary.find('\n', at), summary.size());
        lines.append(column - used, ' ');
        lines += summary.substr(at, end - at);
        lines += '\n';
        at = end + 1;
    }
    // Only some commands have an options function; for a null one nothing more is added.
    if (c.options) lines += c.options(c.name, sep, services);
    return lines;
}

}  // namespace

// The usage message, built from the command table so that every command,
// its options and their design texts are listed from one source. Design
// texts are shown with the separator in force: "(0,6)" under a comma
// locale, "(0.6)" under ".".
std::string usage(char16_t sep, const Services& services) {
    // commandLineOnly changes only the opening lines, so a program that has no window never
    // mentions one.
    std::string u = services.commandLineOnly ? "Usage: zelcalc COMMAND [options]\n"
                                               "\n"
                                               "A command prints its results:\n"
                                             : "Usage: zelcalc [COMMAND [options]]\n"
                                               "\n"
                                               "Without arguments zelcalc opens the calculator "
                                               "window. A command prints\n"
                                               "its results instead:\n";
    // The groups in their printed order, each heading printed before its commands; Calculations
    // has an empty heading because it comes first.
    constexpr std::pair<Group, const char*> kHeadings[] = {
        {Group::Calculations, ""},
        {Group::Tanks,
         "\nNamed tanks, each the five texts and the mode of the window's top, kept\n"
         "in the tanks' file (--data):\n"},
        {Group::Exchange, "\nThe tanks as a file of their own (zelcalc(1) describes it):\n"},
        {Group::Logbook,
         "\nA tank's logbook (water tests, water changes, doses that depart from the\n"
         "plan, notes) and where its NO3, PO4 and Fe are heading:\n"},
        {Group::Today, "\nWhat to dose today in every tank, the bottles, the daily reminder:\n"},
    };
    for (const auto& [group, heading] : kHeadings) {
        u += heading;
        // Commands keep their table order within a group. Calculations align their summaries at
        // column 14, and every other group at column 24.
        for (const Command& c : commands())
            if (c.group == group)
                u += commandLines(c, group == Group::Calculations ? 14 : 24, sep, services);
    }
    // The fixed texts come after all the commands, always in the same order: common options, how
    // values are read, and what the results mean.
    return u + kCommonOptions + kReading + kMeaning;
}

std::chrono::sys_days Services::localToday() {
    // One thread, one call: the shared result of std::localtime is safe here.
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    // tm_year counts from 1900 and tm_mon counts from 0, hence the +1900 and +1. The time of day
    // is dropped, leaving only the calendar day.
    return std::chrono::sys_days(std::chrono::year_month_day{
        std::chrono::year(local.tm_year + 1900), std::chrono::month(local.tm_mon + 1),
        std::chrono::day(local.tm_mday)});
}

// Walks the arguments as a chain of window options, each step taking the 1 or 2 arguments that
// windowArgumentLength accepts. The first argument it cannot place makes the whole line the
// command line's. An empty list, or a chain used up to its end, returns false. Example:
// {"--data","t.db","-style","Fusion"} takes 2 and then 2, and gives false.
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
    // Each match overwrites `file`, so the last --data wins. ++i consumes a separate value, so a
    // value spelled "--data=x" is not read again as an option. A trailing --data with nothing
    // after it is ignored, and "--data=" yields an empty text.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data" && i + 1 < args.size())
            file = args[++i];
        else if (args[i].starts_with("--data="))
            file = args[i].substr(7);
    }
    return file;
}

namespace {

// A command line as run() reads it: the command its words name, or the
// first word of some ("tank") alone, and the other arguments in order.
//   {"--data", "t.db", "tank", "show", "Нано"}
//     -> {"tank show", "", {"--data", "t.db", "Нано"}}
struct Line {
    // Null when no full command matched. `group` then holds the shared first word, or stays empty
    // when the line gave no command word.
    const Command* command = nullptr;
    std::string_view group;
    std::vector<std::string> rest;
};

// Grammar: [--data FILE]... [COMMAND WORDS] then options and the command's
// arguments in any order. Without a command only the common options are
// known (for `zelcalc --help` and `zelcalc --version`).
Line readLine(const std::vector<std::string>& args) {
    // The store's file may come before the command: `--data t.db tank list`.
    std::size_t at = 0;
    // A separate --data skips two arguments and --data=FILE skips one. A trailing --data can push
    // `at` one past the end, so the next step clamps it back to args.size().
    while (at < args.size() && (args[at] == "--data" || args[at].starts_with("--data=")))
        at += args[at] == "--data" ? 2 : 1;
    at = std::min(at, args.size());
    Line line;
    std::size_t words = 0;
    // The first argument after the leading --data options is taken as the command only if it does
    // not start with '-'. Otherwise there is no command and every argument goes to `rest`.
    if (at < args.size() && !args[at].starts_with("-")) {
        const FoundCommand found = findCommand(args, at);
        line.command = found.command;
        words = found.words;
        if (!found.command) {
            // A word that is not a whole command counts as a group only if some name starts with
            // it plus a blank, as "tank" does for "tank list". `group` views the table's static
            // name, so it stays valid after `args` is gone.
            for (const Command& c : commands())
                if (c.name.starts_with(args[at] + " "))
                    line.group = c.name.substr(0, args[at].size());
            // A known group followed by another plain word is a wrong subcommand ("tank shwo") and
            // is reported with both words. A group followed by an option, or by nothing, is kept
            // so that run() can answer --help or list the subcommands.
            if (line.group.empty() || (at + 1 < args.size() && !args[at + 1].starts_with("-")))
                throw UsageError{"unknown command '" + escaped(args[at]) +
                                 (line.group.empty() ? "" : " " + escaped(args[at + 1])) + "'"};
            // Only the group word is dropped from `rest`.
            words = 1;
        }
    }
    // `rest` keeps the leading --data options first, then everything after the command words, all
    // in their original order.
    line.rest.assign(args.begin(), args.begin() + std::ptrdiff_t(at));
    line.rest.insert(line.rest.end(), args.begin() + std::ptrdiff_t(at + words), args.end());
    return line;
}

}  // namespace

int run(const std::vector<std::string>& args, char16_t localeSeparator, std::ostream& out,
        std::ostream& err, const Services& services) {
    try {
        Line line = readLine(args);
        // The full command name, or the group word alone, is what readArguments and requireNames
        // quote in their messages.
        const std::string_view command = line.command ? line.command->name : line.group;
        Context context{command, std::move(line.rest), localeSeparator, out, err, services};
        if (line.command) return line.command->run(context);

        // No command, or "tank" without one of its own: --help, --version or
        // a wrong line.
        CommonOptions common;
        // With no handler of its own, anything but a common option is refused here. -h or --help
        // still works after a group word ("tank --help").
        readArguments(context.args, line.group, common, {});
        if (const auto done = helpOrVersion(context, common)) return *done;
        // An options-only line such as "--json", with neither help nor version asked.
        if (line.group.empty()) throw UsageError{"no command given"};
        // Lists the group's subcommands in table order; for "tank" this gives "list, show, save,
        // rename, delete".
        std::string words;
        for (const Command& c : commands())
            if (c.name.starts_with(std::string(line.group) + " "))
                words +=
                    (words.empty() ? "" : ", ") + std::string(c.name.substr(line.group.size() + 1));
        throw UsageError{"'" + std::string(line.group) + "' needs one of: " + words};
    } catch (const UsageError& e) {
        // A wrong command line exits with 2, after the message and a pointer to the help.
        err << "zelcalc: " << e.message << "\nTry 'zelcalc --help'.\n";
        return kUsageError;
    } catch (const ValueRefused& e) {
        // The error box's text is printed as it is, without the program-name prefix, and the exit
        // status is 1.
        err << e.message << '\n';
        return kNumberError;
    }
}

}  // namespace zel::cli
