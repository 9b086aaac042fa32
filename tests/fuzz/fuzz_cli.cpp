// The command line run in-process on any arguments (the input split at NUL
// bytes) but those of the tanks' file, at a fixed moment, with the page
// writer stubbed: the exit status is one of the three, a wrong command line
// writes only to the error stream and a result only to the output, the
// output is UTF-8, JSON is one line, and a calendar holds eight-digit dates
// and lines of at most 75 octets that never split a UTF-8 sequence.

#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "fuzz_output_checks.h"

using namespace zel;
using namespace std::chrono;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (std::size_t at = 0;;) {
        const std::size_t nul = input.find('\0', at);
        args.push_back(input.substr(at, nul - at));
        if (nul == std::string::npos) break;
        at = nul + 1;
    }
    if (!cli::ownsArguments(args)) return 0;
    // The tanks' file is a real file (the user's own, without --data): the
    // commands that read or write it are left to tanks_test.py, and the
    // import reader has a target of its own (fuzz_import).
    for (const std::string& arg : args)
        if (arg == "tank" || arg == "export" || arg == "import" || arg.starts_with("--tank"))
            return 0;

    bool pdfWritten = false;
    const cli::Services services{
        .writePdf = [&](const PlanSheet&, const std::string& path, std::optional<Paper>,
                        const TankCharts*) -> std::string {
            fuzz::check(!path.empty(), "--pdf with an empty path reached the writer", path);
            pdfWritten = true;
            return path == "full" ? "No space left on device" : "";
        },
        .today = [] { return sys_days(2026y / December / 16); },
        .now = [] { return sys_seconds(sys_days(2026y / December / 16)) + hours(10); },
    };
    std::ostringstream out, err;
    const int status = cli::run(args, input.size() % 2 ? u',' : u'.', out, err, services);
    const std::string o = out.str(), e = err.str();

    fuzz::check(status == cli::kOk || status == 1 || status == cli::kUsageError,
                "exit status not 0, 1 or 2", input);
    fuzz::check(fuzz::validUtf8(o), "output not UTF-8", o);
    if (status == cli::kUsageError) {
        fuzz::check(o.empty(), "a wrong command line wrote to the output", o);
        fuzz::check(!e.empty(), "a wrong command line said nothing", input);
        fuzz::check(!pdfWritten, "a wrong command line wrote a page", input);
        return 0;
    }
    if (status != cli::kOk) {
        fuzz::check(!e.empty(), "a failure said nothing", input);
        return 0;
    }
    fuzz::check(e.empty(), "a success wrote to the error stream", e);
    if (pdfWritten) {
        fuzz::check(o.empty(), "--pdf also wrote to the output", o);
        return 0;
    }
    fuzz::check(!o.empty(), "a success wrote nothing", input);
    if (o.starts_with("{")) {
        fuzz::check(o.find('\n') == o.size() - 1, "JSON not on one line", o);
        fuzz::check(o.ends_with("}\n"), "JSON not one object", o);
    }
    if (o.starts_with("BEGIN:VCALENDAR")) fuzz::checkIcs(o);
    return 0;
}
