/*
 * Holds the command table and the argument-reading pieces shared by every command. findCommand
 * matches argument words against the table's multi-word names. readArguments walks a command's
 * remaining arguments: it settles the common options itself and passes the rest to the command's
 * own handler and positional callback. windowArgumentLength decides which arguments belong to the
 * toolkit's window. The store helpers form a chain: onTank calls withStore, which finds the file
 * through storeFile, opens the store for the given use, and turns a StoreError into one line on
 * err and kStoreError through storeFailed.
 */
#include "cli/commands.h"

#include <cerrno>
#include <cstring>

#include "calc/tankinputs.h"
#include "numrules/errors.h"
#include "storage/location.h"

namespace zel::cli {
namespace {

// Name, group, arguments, summary (for the help), the options' help, run.
constexpr Command kCommands[] = {
    {"plan", Group::Calculations, "", "", reportOptions, runReport},
    {"correct", Group::Calculations, "", "", reportOptions, runReport},
    {"phosphate", Group::Calculations, "", "", reportOptions, runReport},
    {"remineral", Group::Calculations, "", "", reportOptions, runReport},
    {"tank list", Group::Tanks, "",
     "the tanks' names, one per line (--json: each\n"
     "tank whole)",
     nullptr, runTankList},
    {"tank show", Group::Tanks, "NAME",
     "the tank's five texts under the window's captions\n"
     "(with the separator in force), its mode, when it\n"
     "was made and last saved",
     nullptr, runTankShow},
    {"tank save", Group::Tanks, "NAME",
     "keep texts, a mode and settings under NAME: a\n"
     "new tank, or new ones for that tank. What is not\n"
     "given stays as it was (a new tank's: the window's\n"
     "start text, no settings)",
     tankSaveOptions, runTankSave},
    {"tank rename", Group::Tanks, "OLD NEW", "give the tank OLD the name NEW", nullptr,
     runTankRename},
    {"tank delete", Group::Tanks, "NAME", "remove the tank for good", nullptr, runTankDelete},
    {"export", Group::Exchange, "[FILE|-]",
     "the tanks as a JSON file, for a backup or another\n"
     "computer: to FILE (whole or not at all), or to\n"
     "standard output without one or with -",
     exportOptions, runExport},
    {"import", Group::Exchange, "FILE|-",
     "add the tanks of an export file (- reads standard\n"
     "input): all of them or, when one cannot be taken,\n"
     "none",
     importOptions, runImport},
    {"log add", Group::Logbook, "NAME",
     "add an entry to the tank's logbook and print its\n"
     "number; the plan counts as followed unless an\n"
     "entry says otherwise",
     logAddOptions, runLogAdd},
    {"log list", Group::Logbook, "NAME", "the tank's logbook by date", logListOptions, runLogList},
    {"log delete", Group::Logbook, "NAME ID", "remove the entry numbered ID", nullptr,
     runLogDelete},
    {"log import", Group::Logbook, "NAME FILE|-",
     "add the entries of a 'log list --csv' table: all\n"
     "of them or, when one cannot be taken, none",
     nullptr, runLogImport},
    {"projection", Group::Logbook, "NAME",
     "each morning's NO3, PO4 and Fe for the coming\n"
     "weeks, from the last tests, and where the weekly\n"
     "cycle settles",
     projectionOptions, runProjection},
    {"uptake", Group::Logbook, "NAME",
     "how much NO3, PO4 and Fe the tank consumes, from\n"
     "its last two tests at least 4 days apart, and the\n"
     "weekly targets that keep each level in its band",
     uptakeOptions, runUptake},
    {"log given", Group::Logbook, "NAME [PRODUCT...]",
     "record the day's planned doses given: all of them\n"
     "(and the water change), or the named products'",
     logGivenOptions, runLogGiven},
    {"today", Group::Today, "",
     "every tank's doses, water change and tests of the\n"
     "day, each given, skipped or not yet, and the\n"
     "bottles that run out within a week",
     todayOptions, runToday},
    {"bottle list", Group::Today, "",
     "each product's bottle: what is left and the day\n"
     "it runs out, every tank's plan followed",
     bottleListOptions, runBottleList},
    {"bottle open", Group::Today, "PRODUCT",
     "a new bottle of PRODUCT (macro, macro-nk,\n"
     "macro-pk, femn, antistress, micro), replacing the\n"
     "one before",
     bottleOpenOptions, runBottleOpen},
    {"remind", Group::Today, "",
     "a desktop notification every day of what is still\n"
     "due (a systemd user timer running 'today --notify')",
     remindOptions, runRemind},
};

// The toolkit's own arguments, which open the window.
enum class WindowValue { None, Next, NextOrEquals, Equals };
// A toolkit option's name without its dashes, and the way it takes its value.
struct WindowOption {
    std::string_view name;
    WindowValue value;
};
// None is a bare flag, Next takes the following argument, NextOrEquals takes either that or
// "=value", and Equals takes only "name=value".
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

// The toolkit's option that `arg` starts (-style, --style=Fusion), if it is
// one.
const WindowOption* windowOption(std::string_view arg) {
    // -style and --style are looked up alike, and "=" cuts the name, so --style=Fusion finds
    // "style". A lone "-" or "--" leaves an empty name, which matches no entry.
    if (!arg.starts_with('-')) return nullptr;
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    const std::string_view name = arg.substr(0, arg.find('='));
    for (const WindowOption& w : kWindowOptions)
        if (w.name == name) return &w;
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

// A text that holds the other of ',' and '.': one line on the separator in
// force and how to read the other. A number holds no other character than
// digits, blanks, a sign, an exponent and its separator, so such a text is
// one that does not convert.
std::string separatorHint(std::u16string_view text, char16_t sep) {
    // A hint is given only when ',' or '.' is the separator in force. Example: with sep ',' and
    // the text "4.5", the line names --separator . as the way to read a full stop.
    const char16_t other = sep == u',' ? u'.' : sep == u'.' ? u',' : 0;
    if (other == 0 || text.find(other) == std::u16string_view::npos) return {};
    return std::string("zelcalc: the decimal separator here is \"") + static_cast<char>(sep) +
           "\"; --separator " + static_cast<char>(other) + " reads " +
           (other == u'.' ? "a full stop" : "a comma") + "\n";
}

}  // namespace

std::span<const Command> commands() {
    // The span views the static table, so it stays valid for the whole program.
    return kCommands;
}

// Each name is split at blanks and its words are compared with the arguments from `from` on. The
// longest full match wins; on a tie the earlier entry is kept, since only a larger count replaces
// it. Example: {"tank","show","Нано"} from 0 fails "tank list" on its second word and matches
// "tank show" with words 2. With no match, command stays null and words stays 0.
FoundCommand findCommand(const std::vector<std::string>& args, std::size_t from) {
    FoundCommand found;
    for (const Command& c : kCommands) {
        std::size_t words = 0;
        bool matches = true;
        for (std::string_view rest = c.name; matches && !rest.empty(); ++words) {
            const std::size_t blank = rest.find(' ');
            matches = from + words < args.size() && args[from + words] == rest.substr(0, blank);
            rest = blank == std::string_view::npos ? "" : rest.substr(blank + 1);
        }
        if (matches && words > found.words) found = {&c, words};
    }
    return found;
}

// Returns how many arguments (1 or 2) the window option at i uses, or 0 when args[i] is not one or
// its value is missing or given in the wrong form. Examples: {"-session","1a2b"} gives 2,
// {"-reverse=x"} gives 0, and a lone {"-style"} gives 0.
std::size_t windowArgumentLength(const std::vector<std::string>& args, std::size_t i) {
    // The store's file goes with the window too: `zelcalc --data FILE`.
    if (args[i] == "--data") return i + 1 < args.size() && !args[i + 1].empty() ? 2 : 0;
    if (args[i].starts_with("--data=")) return args[i].size() > 7 ? 1 : 0;
    const WindowOption* w = windowOption(args[i]);
    if (!w) return 0;
    // An '=' anywhere in the argument counts as an attached value.
    const bool equals = args[i].find('=') != std::string::npos;
    switch (w->value) {
        case WindowValue::None:
            return equals ? 0 : 1;
        case WindowValue::Equals:
            return equals ? 1 : 0;
        case WindowValue::Next:
            // A Next option never takes "=value", so "-display=:0" gives 0.
            return equals || i + 1 >= args.size() ? 0 : 2;
        case WindowValue::NextOrEquals:
            return equals ? 1 : i + 1 < args.size() ? 2 : 0;
    }
    return 0;
}

// Repeating the same format option is allowed, but a different one after a non-Text format throws.
// formatOption keeps the spelling that was used, for the message.
void CommonOptions::chooseFormat(Format f, const std::string& option) {
    if (format != Format::Text && formatOption != option)
        throw UsageError{"options '" + formatOption + "' and '" + option + "' cannot be combined"};
    format = f;
    formatOption = option;
}

// A value after '=' is used as it is, even when empty. Otherwise the next argument is taken and
// at_ is moved past it. A next argument that starts with "--" is refused, but one starting with a
// single '-' (such as "-") is taken.
std::string Option::value() {
    if (given_) return *given_;
    if (at_ + 1 >= args_.size() || args_[at_ + 1].starts_with("--"))
        throw UsageError{"option '" + spelled() + "' needs a value"};
    return args_[++at_];
}

// Refuses a value attached with '=' ("--json=x"); the bare form passes.
void Option::flag() const {
    if (given_) throw UsageError{"option '" + spelled() + "' takes no value"};
}

void readArguments(const std::vector<std::string>& args, std::string_view command,
                   CommonOptions& common, const std::function<bool(Option&)>& own,
                   const std::function<bool(const std::string&)>& positional) {
    const std::string forCommand = command.empty() ? "" : " for '" + std::string(command) + "'";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // -h and -v are matched before any other check, so they are accepted anywhere and with any
        // command.
        if (arg == "-h" || arg == "-v") {
            (arg == "-h" ? common.help : common.version) = true;
            continue;
        }
        // Without a command, a toolkit option is refused. The message gives its missing or
        // misplaced value when windowArgumentLength cannot place it, and otherwise says that it
        // goes with no other option.
        if (const WindowOption* w = windowOption(arg); w && command.empty()) {
            if (windowArgumentLength(args, i) == 0)
                throw UsageError{
                    "option '" + escaped(arg.substr(0, arg.find('='))) +
                    (w->value == WindowValue::None ? "' takes no value" : "' needs a value")};
            throw UsageError{"option '" + escaped(arg.substr(0, arg.find('='))) +
                             "' opens the window and goes with no other option"};
        }
        // "-" alone names standard input or output where a command takes a
        // file.
        if (arg == "-" && positional && positional(arg)) continue;
        if (arg.starts_with("-") && !arg.starts_with("--"))
            throw UsageError{"unknown option '" + escaped(arg) + "'" + forCommand};
        if (!arg.starts_with("--")) {
            if (positional && positional(arg)) continue;
            throw UsageError{"unexpected argument '" + escaped(arg) + "'"};
        }
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        // The name is cut at the first '=', so "--water=4,5" gives the name "water" and the value
        // "4,5". "--data=" gives an empty value, which the --data branch then refuses.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        Option o(args, i, name, value);
        if (name == "help") {
            o.flag();
            common.help = true;
        } else if (name == "version") {
            o.flag();
            common.version = true;
        } else if (name == "json") {
            o.flag();
            common.chooseFormat(Format::Json, "--json");
        } else if (name == "separator") {
            // The value must convert to exactly one UTF-16 unit that separatorAllowed accepts, so
            // "--separator ab" and "--separator 5" are both refused.
            const std::u16string sep = fromUtf8(o.value());
            if (sep.size() != 1 || !separatorAllowed(sep[0]))
                throw UsageError{
                    "option '--separator' takes a single character that no number holds"};
            common.separator = sep[0];
        } else if (name == "data") {
            common.dataFile = o.value();
            if (common.dataFile->empty()) throw UsageError{"option '--data' needs a file name"};
        } else if (!own || !own(o)) {
            throw UsageError{"unknown option '" + escaped(o.spelled()) + "'" + forCommand};
        }
    }
}

DosingMode modeValue(Option& option) {
    // Any text other than the three keys named in the message yields no mode and is refused.
    const std::optional<DosingMode> mode = modeFromKey(option.value());
    if (!mode) throw UsageError{"option '--mode' takes nitrate, phosphate or separate"};
    return *mode;
}

// Help wins when both help and version are asked. The help uses the --separator value if one was
// read, and the locale's otherwise. Returns no value when neither was asked, so the caller carries
// on with its command.
std::optional<int> helpOrVersion(const Context& c, const CommonOptions& common) {
    if (common.help)
        return emit(c.out, c.err, usage(common.separator.value_or(c.localeSeparator), c.services));
    if (common.version) return emit(c.out, c.err, "zelcalc " ZELCALC_VERSION "\n");
    return std::nullopt;
}

// errno is cleared first, so that after a failed write a code set during the write can be named.
// When the stream fails without setting errno, only the plain message is printed. The flush makes
// a failed write show up before the stream's state is checked.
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

// A sequence of 2 to 4 bytes passes whole when isUtf8 accepts it. Any other byte below 0x20 or
// from 0x7F up becomes \xHH. Example: "a\tб" gives "a\x09б", and a lone 0xD0 at the end gives
// "\xD0", since its two-byte length runs past the text.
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

// Two checks in order: the bytes must be UTF-8, then inputProblem judges the text as the window's
// field would. The hint about the other separator is added only when --separator was not given.
// Returns false after printing, and leaves the exit status to the caller.
bool textAccepted(const std::string& option, const std::string& bytes, Field field, char16_t sep,
                  bool separatorGiven, std::ostream& err) {
    if (!isUtf8(bytes)) {
        err << option << ": '" << escaped(bytes) << "' is not UTF-8 text.\n";
        return false;
    }
    const std::u16string text = fromUtf8(bytes);
    const std::optional<std::string> problem = inputProblem(field, text, sep);
    if (!problem) return true;
    err << option << ": " << *problem << '\n';
    if (!separatorGiven) err << separatorHint(text, sep);
    return false;
}

std::optional<StoreFile> storeFile(const CommonOptions& common, std::ostream& err) {
    // --data comes before the platform's default. An empty default path means the environment
    // variable is unset, and the command fails with one line before any store is opened. `name` is
    // the path as UTF-8, for later messages.
    std::filesystem::path path =
        common.dataFile ? filePath(*common.dataFile) : storage::defaultStorePath();
    if (path.empty()) {
        err << "zelcalc: no folder for the tanks' file: the environment sets no "
#ifdef _WIN32
               "LOCALAPPDATA"
#else
               "HOME"
#endif
               "; name the file with --data FILE\n";
        return std::nullopt;
    }
    return StoreFile{path, storage::utf8Path(path)};
}

// A store message may carry a detail line after its first '\n'. A leading "FILE: " is removed from
// the first line because the file is printed separately. Example: "t.db: locked\nby another" with
// file "t.db" prints "zelcalc: t.db: locked", then "  by another". A BadName line omits the file.
int storeFailed(const storage::StoreError& e, const std::string& file, std::ostream& err) {
    std::string what = e.what(), detail;
    if (const auto cut = what.find('\n'); cut != std::string::npos) {
        detail = what.substr(cut + 1);
        what.erase(cut);
    }
    if (what.starts_with(file + ": ")) what.erase(0, file.size() + 2);
    // A damaged file is only ever read here (the window moves it aside).
    if (e.fault() == storage::Fault::Damaged) what = "damaged, left as it is";
    // Each on one line, whatever names a file or a tank holds.
    err << "zelcalc: ";
    if (e.fault() != storage::Fault::BadName) err << escaped(file) << ": ";
    err << escaped(what) << '\n';
    if (!detail.empty()) err << "  " << escaped(detail) << '\n';
    return kStoreError;
}

int withStore(const CommonOptions& common, Context& c, storage::Store::Use use,
              const std::function<void(storage::Store&)>& work) {
    const std::optional<StoreFile> file = storeFile(common, c.err);
    if (!file) return kStoreError;
    // Only StoreError is caught here. A UsageError or ValueRefused thrown inside `work` passes on
    // to run()'s handlers. kOk is returned only when `work` finishes.
    try {
        storage::Store s(file->path, 5000, use);
        work(s);
    } catch (const storage::StoreError& e) {
        return storeFailed(e, file->name, c.err);
    }
    return kOk;
}

// A name that is not UTF-8 is refused as a BadName store error, so storeFailed prints it without a
// file.
std::u16string tankNameArgument(const std::string& bytes) {
    if (!isUtf8(bytes))
        throw storage::StoreError(storage::Fault::BadName,
                                  "the tank's name '" + escaped(bytes) + "' is not UTF-8 text");
    return storage::tankName(fromUtf8(bytes));
}

std::function<bool(const std::string&)> namesInto(std::vector<std::string>& got,
                                                  std::size_t count) {
    // Takes up to `count` plain arguments into `got` and refuses the next one, which readArguments
    // then reports as an unexpected argument. `got` is captured by reference, so it must outlive
    // the callback.
    return [&got, count](const std::string& arg) {
        if (got.size() == count) return false;
        got.push_back(arg);
        return true;
    };
}

void requireNames(const Context& c, const std::vector<std::string>& got,
                  std::vector<std::string_view> names) {
    // Names the missing positional arguments in order, joined by " and ". With names {"OLD","NEW"}
    // and one argument given, the message is "'tank rename' needs NEW"; with none given, it is
    // "needs OLD and NEW".
    if (got.size() >= names.size()) return;
    std::string missing;
    for (std::size_t i = got.size(); i < names.size(); ++i)
        missing += (i == got.size() ? "" : " and ") + std::string(names[i]);
    throw UsageError{"'" + std::string(c.command) + "' needs " + missing};
}

storage::Tank existing(storage::Store& s, std::u16string_view name) {
    std::optional<storage::Tank> tank = s.find(name);
    // The error thrown for a missing tank leaves through `work` to withStore, which prints it as
    // one line.
    if (!tank) throw storage::noTank(name);
    return *tank;
}

int onTank(const CommonOptions& common, Context& c, const std::string& tank,
           const std::function<void(storage::Store&, const storage::Tank&)>& work,
           storage::Store::Use use) {
    // The tank's name is checked and looked up inside the store's session. A bad or unknown name
    // therefore fails as a store error only after the store has opened, with exit status
    // kStoreError.
    return withStore(common, c, use,
                     [&](storage::Store& s) { work(s, existing(s, tankNameArgument(tank))); });
}

}  // namespace zel::cli
