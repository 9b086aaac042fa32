// export and import: the store's tanks as the exchange file
// (storage/exchange.h), for backups and for another computer. Exporting and
// importing into an empty store gives a store that exports the same bytes.

#include <optional>

#include "cli/commands.h"
#include "numrules/errors.h"
#include "storage/exchange.h"

namespace zel::cli {

// This goes into the help under "export"; the same lines are used whatever the separator and
// services.
std::string exportOptions(std::string_view, char16_t, const Services&) {
    return "    --tank NAME         that tank alone\n";
}

std::string importOptions(std::string_view, char16_t, const Services&) {
    return "    --replace           a tank of a name in use replaces the stored one (else\n"
           "                        nothing is imported)\n";
}

// Takes at most one positional argument, the output file; a second one is refused by readArguments
// as too many.
int runExport(Context& c) {
    CommonOptions common;
    std::optional<std::string> tank;
    std::vector<std::string> targets;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() != "tank") return false;
            tank = o.value();
            // "--tank=" with nothing after it reaches here as an empty value and is refused as a
            // usage error.
            if (tank->empty()) throw UsageError{"option '--tank' needs a tank's name"};
            return true;
        },
        [&](const std::string& arg) {
            if (!targets.empty()) return false;
            targets.push_back(arg);
            return true;
        });
    if (const auto done = helpOrVersion(c, common)) return *done;
    // Checked before the store is opened, so exporting onto the store file or its journal is
    // refused with nothing read or written.
    if (!targets.empty() && outputOverStore(targets[0], common, c.err)) return kWriteError;

    std::string text;
    if (const int failed = withStore(common, c, storage::Store::Use::Read, [&](storage::Store& s) {
            // Each tank whole: its settings and logbook go with it.
            std::vector<storage::Tank> tanks = s.wholeTanks();
            if (tank) {
                const std::u16string name = tankNameArgument(*tank);
                // Comparing names after tankNameArgument trims and converts the argument means "
                // Нано " finds the tank Нано.
                std::erase_if(tanks, [&](const storage::Tank& t) { return t.name != name; });
                // A name that matches no tank is a NoTank store fault, not an empty export.
                if (tanks.empty()) throw storage::noTank(name);
            }
            text = storage::exportTanks(std::move(tanks));
        }))
        return failed;
    // With no file given, or with "-", the text goes to standard output through emit, which sees
    // write failures.
    if (targets.empty() || targets[0] == "-") return emit(c.out, c.err, text);
    // A writeFile service, when set, takes the place of the disk write.
    const std::string problem = c.services.writeFile ? c.services.writeFile(targets[0], text)
                                                     : writeBeside(targets[0], text);
    if (problem.empty()) return kOk;
    c.err << "zelcalc: cannot write '" << escaped(targets[0]) << "': " << problem << '\n';
    return kWriteError;
}

int runImport(Context& c) {
    CommonOptions common;
    bool replace = false;
    std::vector<std::string> sources;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() != "replace") return false;
            o.flag();
            replace = true;
            return true;
        },
        [&](const std::string& arg) {
            if (!sources.empty()) return false;
            sources.push_back(arg);
            return true;
        });
    if (const auto done = helpOrVersion(c, common)) return *done;
    // Checked after helpOrVersion, so "import --help" works without a file.
    if (sources.empty()) throw UsageError{"'import' needs FILE (- for standard input)"};

    std::string sourceName;
    const std::optional<std::string> bytes = readSource(c, sources[0], sourceName);
    if (!bytes) return kStoreError;
    std::vector<storage::Tank> tanks;
    try {
        // The file is parsed before the store is opened, so a malformed file leaves the store
        // untouched and its fault names the source, not the store.
        tanks = storage::importTanks(*bytes);
    } catch (const storage::StoreError& e) {
        return storeFailed(e, sourceName, c.err);
    }

    // A file of no tanks makes no store.
    return withStore(common, c, storage::Store::Use::ReadWrite, [&](storage::Store& s) {
        // With replace false, a name already in use means nothing at all is imported.
        if (!tanks.empty()) s.import(tanks, replace);
    });
}

}  // namespace zel::cli
