/*
 * Handles the command line's files: turning UTF-8 arguments into paths, writing a file whole
 * through a temporary, reading a file or standard input into bytes, and checking whether an output
 * file would land on the store. readSource builds on readFile and readAll, and outputOverStore on
 * sameFile. Failures come back as an error text or an empty optional rather than exceptions, for
 * the commands to print.
 */
#include "cli/files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "cli/commands.h"
#include "cli/stdio.h"
#include "storage/location.h"

namespace zel::cli {

std::filesystem::path filePath(const std::string& utf8) {
#ifdef _WIN32
    // On Windows the bytes go through u8string so they are read as UTF-8 rather than in the local
    // code page.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
    return std::filesystem::path(utf8);
#endif
}

std::string writeBeside(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target = filePath(path);
    std::filesystem::path part = target;
    part += ".part";
    // errno is cleared first so that the message reports this write's failure and not an older
    // one; EIO stands in when the stream set none.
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
    // Renaming "FILE.part" over FILE means the target is replaced only once every byte has been
    // written.
    std::filesystem::rename(part, target, ec);
    if (!ec) return {};
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    return ec.message();
}

std::optional<std::string> readAll(std::istream& in, std::string& problem) {
    errno = 0;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only bad() counts as failure: reaching the end sets eof and fail, which is the normal way
    // the read ends.
    if (!in.bad()) return bytes;
    problem = std::strerror(errno ? errno : EIO);
    return std::nullopt;
}

std::optional<std::string> readFile(const std::string& name, std::string& problem) {
    const std::filesystem::path path = filePath(name);
    std::error_code ec;
    // A directory is caught first so it gets its own EISDIR message rather than a failed open or
    // read.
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

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // equivalent needs both files to exist; for an output not yet created, the normalized absolute
    // paths are compared instead.
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    // A file not there yet is the other where both name one place.
    const auto place = [](const std::filesystem::path& p) {
        std::error_code ignored;
        const std::filesystem::path full = std::filesystem::weakly_canonical(p, ignored);
        return ignored ? std::filesystem::absolute(p, ignored).lexically_normal() : full;
    };
    return place(a) == place(b);
}

bool outputOverStore(const std::string& output, const CommonOptions& common, std::ostream& err) {
    if (output == "-") return false;
    const std::filesystem::path store =
        common.dataFile ? filePath(*common.dataFile) : storage::defaultStorePath();
    // An empty path means there is no default store location, so no file can collide with it.
    if (store.empty()) return false;
    std::filesystem::path journal = store;
    // The "-journal" suffix names SQLite's rollback journal beside the store, which is guarded as
    // well.
    journal += "-journal";
    const std::filesystem::path target = filePath(output);
    for (const std::filesystem::path& file : {store, journal}) {
        if (!sameFile(target, file)) continue;
        err << "zelcalc: '" << escaped(output) << "' is the tanks' file "
            << escaped(storage::utf8Path(file))
            << ": writing it would replace every tank; name another file\n";
        return true;
    }
    return false;
}

}  // namespace zel::cli
