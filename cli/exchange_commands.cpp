// export and import: the store's tanks as the exchange file
// (storage/exchange.h), for backups and for another computer. Exporting and
// importing into an empty store gives a store that exports the same bytes.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "cli/commands.h"
#include "cli/stdio.h"
#include "numrules/errors.h"
#include "storage/exchange.h"

namespace zel::cli {

std::string writeBeside(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target = filePath(path);
    std::filesystem::path part = target;
    part += ".part";
    errno = 0;
    std::ofstream file(part, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    file.close();
    std::error_code ec;
    if (!file) {
        const int code = errno ? errno : EIO;
        std::filesystem::remove(part, ec);
        return std::strerror(code);
    }
    std::filesystem::rename(part, target, ec);
    if (!ec) return {};
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return ec.message();
}

std::optional<std::string> readAll(std::istream& in, std::string& problem) {
    errno = 0;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.bad()) return bytes;
    problem = std::strerror(errno ? errno : EIO);
    return std::nullopt;
}

std::optional<std::string> readFile(const std::string& name, std::string& problem) {
    const std::filesystem::path path = filePath(name);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        problem = std::strerror(EISDIR);
        return std::nullopt;
    }
    errno = 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        problem = std::strerror(errno ? errno : ENOENT);
        return std::nullopt;
    }
    return readAll(file, problem);
}

std::optional<std::string> readSource(const Context& c, const std::string& source,
                                      std::string& name) {
    name = source == "-" ? "standard input" : escaped(source);
    std::string problem;
    std::optional<std::string> bytes =
        source == "-" ? readAll(c.services.input ? *c.services.input : standardInput(), problem)
                      : readFile(source, problem);
    if (!bytes)
        c.err << "zelcalc: cannot read " << (source == "-" ? name : "'" + name + "'") << ": "
              << problem << '\n';
    return bytes;
}

std::string exportOptions(std::string_view, char16_t, const Services&) {
    return "    --tank NAME         that tank alone\n";
}

std::string importOptions(std::string_view, char16_t, const Services&) {
    return "    --replace           a tank of a name in use replaces the stored one (else\n"
           "                        nothing is imported)\n";
}

int runExport(Context& c) {
    CommonOptions common;
    std::optional<std::string> tank;
    std::vector<std::string> targets;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() != "tank") return false;
            tank = o.value();
            if (tank->empty()) throw UsageError{"option '--tank' needs a tank's name"};
            return true;
        },
        [&](const std::string& arg) {
            if (!targets.empty()) return false;
            targets.push_back(arg);
            return true;
        });
    if (const auto done = helpOrVersion(c, common)) return *done;

    const std::optional<StoreFile> file = storeFile(common, c.err);
    if (!file) return kStoreError;
    std::string text;
    try {
        storage::Store s(file->path);
        std::vector<storage::Tank> tanks;
        // Each tank whole: its settings and logbook go with it.
        tanks = s.wholeTanks();
        if (tank) {
            const std::u16string name = tankNameArgument(*tank);
            std::erase_if(tanks, [&](const storage::Tank& t) { return t.name != name; });
            if (tanks.empty())
                throw storage::StoreError(storage::Fault::NoTank,
                                          "no tank named '" + toUtf8(name) + "'");
        }
        text = storage::exportTanks(std::move(tanks));
    } catch (const storage::StoreError& e) {
        return storeFailed(e, file->name, c.err);
    }
    if (targets.empty() || targets[0] == "-") return emit(c.out, c.err, text);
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
    if (sources.empty()) throw UsageError{"'import' needs FILE (- for standard input)"};

    std::string sourceName;
    const std::optional<std::string> bytes = readSource(c, sources[0], sourceName);
    if (!bytes) return kStoreError;
    std::vector<storage::Tank> tanks;
    try {
        tanks = storage::importTanks(*bytes);
    } catch (const storage::StoreError& e) {
        return storeFailed(e, sourceName, c.err);
    }

    const std::optional<StoreFile> file = storeFile(common, c.err);
    if (!file) return kStoreError;
    try {
        storage::Store s(file->path);
        // Names in use are refused before the store is opened for writing,
        // so that a refused import leaves even an older schema as it was.
        if (!replace)
            for (const storage::Tank& t : tanks)
                if (s.find(t.name))
                    throw storage::StoreError(storage::Fault::NameTaken,
                                              "a tank named '" + toUtf8(t.name) +
                                                  "' exists already (--replace replaces it)");
        // A file of no tanks makes no store.
        if (!tanks.empty()) s.import(tanks, replace);
    } catch (const storage::StoreError& e) {
        return storeFailed(e, file->name, c.err);
    }
    return kOk;
}

}  // namespace zel::cli
