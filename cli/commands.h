#pragma once
// The command line's commands as one table, and what every command shares:
// reading its options, writing its output, opening the store and saying its
// faults. Each group of commands lives in a file of its own:
//   plan_commands.cpp      plan, correct, phosphate, remineral
//   tank_commands.cpp      tank list, show, save, rename, delete
//   exchange_commands.cpp  export, import
//   log_commands.cpp       log add, list, delete, import; projection
//   uptake_command.cpp     uptake
//   today_commands.cpp     today, log given, bottle list, bottle open, remind
// and cli.cpp finds the command a line names and builds the help from the
// table.
//
//   findCommand({"tank", "show", "Нано"}, 0) -> {&the "tank show" row, 2 words}
//   findCommand({"plan", "--json"}, 0)       -> {&the "plan" row, 1 word}

#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/fields.h"
#include "calc/modes.h"
#include "cli/cli.h"
#include "cli/files.h"
#include "storage/store.h"

namespace zel::cli {

// A wrong command line: the problem, said before "Try 'zelcalc --help'."
// (exit 2). Raised while a command reads its arguments, before it does
// anything.
struct UsageError {
    std::string message;
};

// A value its option refuses, as a field would (a date that does not
// exist): the problem after the option, "--date: '2026-02-30' is not ...",
// and exit 1 with nothing done. Raised while a command reads its arguments.
struct ValueRefused {
    std::string message;
};

enum class Format { Text, Json, Csv, Ics, Pdf };

// What any command line may hold beside its command's own options.
struct CommonOptions {
    bool help = false, version = false;
    Format format = Format::Text;
    std::string formatOption;  // the option that chose the format, "--csv"
    std::optional<char16_t> separator;
    std::optional<std::string> dataFile;  // --data FILE, as given

    // A second, different format is a usage error:
    //   chooseFormat(Csv, "--csv"); chooseFormat(Json, "--json")
    //   -> "options '--csv' and '--json' cannot be combined"
    void chooseFormat(Format f, const std::string& option);
};

// One option of a command line: --name=VALUE, --name VALUE or --name.
class Option {
  public:
    const std::string& name() const { return name_; }  // "volume"
    std::string spelled() const { return "--" + name_; }
    // Its value: after "=", or the next argument unless that starts with
    // "--" (no number starts with two signs, so "--water --hardness 4" is a
    // forgotten value, not the text "--hardness"). Raises UsageError
    // "option '--water' needs a value".
    std::string value();
    // For an option that takes none: "--json=yes" -> UsageError
    // "option '--json' takes no value".
    void flag() const;

  private:
    friend void readArguments(const std::vector<std::string>&, std::string_view, CommonOptions&,
                              const std::function<bool(Option&)>&,
                              const std::function<bool(const std::string&)>&);
    Option(const std::vector<std::string>& args, std::size_t& at, std::string name,
           std::optional<std::string> given)
        : args_(args), at_(at), name_(std::move(name)), given_(std::move(given)) {}
    const std::vector<std::string>& args_;
    std::size_t& at_;
    std::string name_;
    std::optional<std::string> given_;
};

// Reads `args` (the line without its command's words) in order: -h, -v and
// the common options (--help --version --json --separator --data) into
// `common`; every other option through `own`, which returns false for one
// its command does not know; every argument that is not an option through
// `positional`, which returns false for one too many. `command` names the
// command in messages ("unknown option '--water' for 'plan'"); empty: none
// was given, and only the common options and the toolkit's own (which then
// open the window and go alone) are known. A repeated option keeps its last
// value. Raises UsageError at the first problem.
void readArguments(const std::vector<std::string>& args, std::string_view command,
                   CommonOptions& common, const std::function<bool(Option&)>& own,
                   const std::function<bool(const std::string&)>& positional = {});

// The toolkit's own arguments, which open the window: `-style Fusion`,
// `--style=Fusion`, `-session ID` from a desktop restoring its session, and
// the store's file that goes with them, `--data FILE`.
//   windowArgumentLength({"-style", "Fusion", "x"}, 0) -> 2
//   windowArgumentLength({"-style"}, 0) -> 0 (its value is missing)
//   windowArgumentLength({"plan"}, 0)   -> 0 (not the toolkit's)
std::size_t windowArgumentLength(const std::vector<std::string>& args, std::size_t i);

// Everything a command gets.
struct Context {
    std::string_view command;       // "tank show"
    std::vector<std::string> args;  // the line without the command's words
    char16_t localeSeparator;
    std::ostream& out;
    std::ostream& err;
    const Services& services;
};

enum class Group {
    Calculations,  // the window's plans and calculators
    Tanks,         // the named tanks in the store
    Exchange,      // the store's tanks as a file
    Logbook,       // a tank's logbook and where its levels are heading
    Today,         // what is due today, the bottles, the reminder
};

struct Command {
    std::string_view name;  // "tank show"
    Group group;
    std::string_view usage;  // what follows the name in the help: "NAME"
    // What it does, for the help (lines of at most 50 characters, "\n"
    // between them); none for the calculations, whose reports say it
    // (calc/report.h).
    std::string_view summary;
    // The help's lines of the command's own options, each "    --name ARG"
    // and its description, ending in "\n"; none when it has none.
    std::string (*options)(std::string_view command, char16_t sep, const Services& services);
    int (*run)(Context& context);
};

std::span<const Command> commands();

// The command whose words start args at `from`, and how many words it has;
// nothing when args[from] is no command's first word.
struct FoundCommand {
    const Command* command = nullptr;
    std::size_t words = 0;
};
FoundCommand findCommand(const std::vector<std::string>& args, std::size_t from);

// The commands of each group and their options' help (defined in the
// group's file).
int runReport(Context& context);
std::string reportOptions(std::string_view command, char16_t sep, const Services& services);
std::string tankSaveOptions(std::string_view command, char16_t sep, const Services& services);
// The help's lines of a report's inputs, each with its design text:
//   "    --po4 T                 weekly PO4 target, mg/l (0,6)\n"
std::string reportInputLines(std::string_view command, char16_t sep);
std::string exportOptions(std::string_view command, char16_t sep, const Services& services);
std::string importOptions(std::string_view command, char16_t sep, const Services& services);
int runTankList(Context& context);
int runTankShow(Context& context);
int runTankSave(Context& context);
int runTankRename(Context& context);
int runTankDelete(Context& context);
int runExport(Context& context);
int runImport(Context& context);
std::string logAddOptions(std::string_view command, char16_t sep, const Services& services);
std::string logListOptions(std::string_view command, char16_t sep, const Services& services);
std::string projectionOptions(std::string_view command, char16_t sep, const Services& services);
int runLogAdd(Context& context);
int runLogList(Context& context);
int runLogDelete(Context& context);
int runLogImport(Context& context);
int runProjection(Context& context);
std::string uptakeOptions(std::string_view command, char16_t sep, const Services& services);
int runUptake(Context& context);
std::string todayOptions(std::string_view command, char16_t sep, const Services& services);
std::string logGivenOptions(std::string_view command, char16_t sep, const Services& services);
std::string bottleOpenOptions(std::string_view command, char16_t sep, const Services& services);
std::string bottleListOptions(std::string_view command, char16_t sep, const Services& services);
std::string remindOptions(std::string_view command, char16_t sep, const Services& services);
int runToday(Context& context);
int runLogGiven(Context& context);
int runBottleList(Context& context);
int runBottleOpen(Context& context);
int runRemind(Context& context);

// The usage message (cli.cpp), with the design texts written with `sep`.
std::string usage(char16_t sep, const Services& services);
// --help or --version when either was given: the text written and its
// status; nothing otherwise.
std::optional<int> helpOrVersion(const Context& context, const CommonOptions& common);

// The value of --mode: nitrate, phosphate or separate; raises UsageError.
DosingMode modeValue(Option& option);

// Everything for standard output is written here and flushed, so that a
// full disk or a closed output is seen before the exit status is chosen.
int emit(std::ostream& out, std::ostream& err, const std::string& text);

// An argument as a message may quote it: bytes that are not UTF-8 and
// control characters as \xNN, never raw.  "dose\xC0" -> "dose\\xC0"
std::string escaped(std::string_view arg);

// A text given for a field, read as the window's field would take it: bytes
// that are not UTF-8, a number that does not convert, a character the keys
// would refuse. False after writing the problem to `err` after the option:
//   "--po4: '0,6' is not a valid floating point value.\n" and, under a full
//   stop without --separator, a line on "--separator ,".
bool textAccepted(const std::string& option, const std::string& bytes, Field field, char16_t sep,
                  bool separatorGiven, std::ostream& err);

// The store a command line names: --data FILE, or the platform's place.
struct StoreFile {
    std::filesystem::path path;
    std::string name;  // as messages say it
};
// Nothing, after saying why on `err`, when --data names none and the
// platform has no place for one (no HOME).
std::optional<StoreFile> storeFile(const CommonOptions& common, std::ostream& err);

// Whether an output file given on the command line (not "-") is the
// store's file or its journal, which writing it would destroy: then says
// so on `err`, naming both (exit 1).
bool outputOverStore(const std::string& output, const CommonOptions& common, std::ostream& err);

// A store fault in words naming the file, and SQLite's own words (or the
// system's) on a line of their own where there are any (exit 1):
//   "zelcalc: /home/me/t.db: no tank named 'Нано'"
//   "zelcalc: /home/me/t.db: the disk is full; nothing was saved
//      SQLite: database or disk is full"
int storeFailed(const storage::StoreError& e, const std::string& file, std::ostream& err);
// Opens the store the common options name and runs `work` on it; a fault is
// said by storeFailed. A command that only reads passes Use::Read: the file
// is opened read-only and no journal is written beside it. The exit
// status: kOk, or kStoreError after saying why.
int withStore(const CommonOptions& common, Context& c, storage::Store::Use use,
              const std::function<void(storage::Store&)>& work);

// A tank's name as given: UTF-8, blanks at the ends trimmed. Raises
// StoreError(BadName).
std::u16string tankNameArgument(const std::string& bytes);

// Takes the command's names in order, `count` at most: two for
// "tank rename OLD NEW".
std::function<bool(const std::string&)> namesInto(std::vector<std::string>& got, std::size_t count);
// After --help and --version: the names the command still lacks.
//   "'tank rename' needs OLD and NEW"
void requireNames(const Context& c, const std::vector<std::string>& got,
                  std::vector<std::string_view> names);
// The stored tank of that name: StoreError(NoTank) when there is none.
storage::Tank existing(storage::Store& s, std::u16string_view name);
// withStore() with the tank the argument names (which must exist).
int onTank(const CommonOptions& common, Context& c, const std::string& tank,
           const std::function<void(storage::Store&, const storage::Tank&)>& work,
           storage::Store::Use use = storage::Store::Use::ReadWrite);
// The whole of FILE, or of standard input for "-"; nothing after saying
// why on `err`. `name` is set to how messages name it.
std::optional<std::string> readSource(const Context& c, const std::string& source,
                                      std::string& name);

}  // namespace zel::cli
