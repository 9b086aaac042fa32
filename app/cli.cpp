#include "app/cli.h"

#include <optional>
#include <utility>

#include "calc/form.h"
#include "calc/report.h"
#include "numrules/errors.h"

namespace zel::cli {
namespace {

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
    }
    u += "\n"
         "Common options:\n"
         "  --json         one JSON object on one line: quantity -> text, or null\n"
         "  --separator C  decimal separator, one character (default: the locale's)\n"
         "  --help         show this text\n"
         "  --version      show the version\n"
         "\n"
         "Each T is read as the window reads that field's text. An omitted option\n"
         "takes the window's start text (in brackets); \"\" is an empty field.\n"
         "An option's value is always the next argument: --po4-test -1 is allowed.\n"
         "Exit status: 0 done, 1 a number error (the error box's text on stderr),\n"
         "2 a wrong command line.\n";
    return u;
}

struct Options {
    const Report* report = nullptr;
    bool json = false, help = false, version = false;
    std::optional<char16_t> separator;
    std::vector<std::pair<Field, std::u16string>> texts;  // in command-line order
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

// Grammar: [COMMAND] then options. Without a command only the common options
// are known (for `zelcalc --help` and `zelcalc --version`). An option takes
// its value as `--name=T` or as the next argument, whatever that argument
// looks like; a repeated option keeps its last value.
Options parse(const std::vector<std::string>& args) {
    Options o;
    std::size_t i = 0;
    if (!args[0].starts_with("--")) {
        o.report = findReport(args[0]);
        if (!o.report) throw UsageError{"unknown command '" + args[0] + "'"};
        i = 1;
    }
    for (; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) throw UsageError{"unexpected argument '" + arg + "'"};
        std::string name = arg.substr(2);
        std::optional<std::string> value;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        auto takeValue = [&] {
            if (value) return *value;
            if (i + 1 >= args.size()) throw UsageError{"option '--" + name + "' needs a value"};
            return args[++i];
        };

        if (name == "json" || name == "help" || name == "version") {
            if (value) throw UsageError{"option '--" + name + "' takes no value"};
            (name == "json" ? o.json : name == "help" ? o.help : o.version) = true;
        } else if (name == "separator") {
            const std::u16string sep = fromUtf8(takeValue());
            // A field holds 16-bit characters: one of them, not half a pair.
            if (sep.size() != 1 || (sep[0] >= 0xD800 && sep[0] < 0xE000))
                throw UsageError{"option '--separator' takes a single character"};
            o.separator = sep[0];
        } else if (const ReportInput* in = o.report ? findInput(*o.report, name) : nullptr) {
            o.texts.emplace_back(in->field, fromUtf8(takeValue()));
        } else {
            throw UsageError{"unknown option '--" + name + "'" +
                             (o.report ? " for '" + std::string(o.report->command) + "'" : "")};
        }
    }
    if (!o.report && !o.help && !o.version) throw UsageError{"no command given"};
    return o;
}

}  // namespace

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
        std::ostream& err) {
    Options o;
    try {
        o = parse(args);
    } catch (const UsageError& e) {
        err << "zelcalc: " << e.message << "\n\n" << usage(localeSeparator);
        return kUsageError;
    }
    const char16_t sep = o.separator.value_or(localeSeparator);
    if (o.help) {
        out << usage(sep);
        return kOk;
    }
    if (o.version) {
        out << "zelcalc " ZELCALC_VERSION "\n";
        return kOk;
    }

    Form form(sep);
    setDesignTexts(form, *o.report);
    for (const auto& [field, text] : o.texts) form.setInitial(field, text);
    try {
        const Quantities q = o.report->compute(form);
        out << (o.json ? renderJson(q) + "\n" : toUtf8(o.report->renderText(q)));
    } catch (const NumError& e) {
        err << toUtf8(errorBoxText(e.message())) << '\n';
        return kNumberError;
    }
    return kOk;
}

}  // namespace zel::cli
