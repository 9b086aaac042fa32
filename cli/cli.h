#pragma once
// The command line: `zelcalc COMMAND [options]` prints a plan or a
// calculator's result instead of opening the window, and keeps the user's
// named tanks in the store's file (--data FILE, or the platform's place).
// No Qt in here; the caller passes the locale's decimal separator in, and
// the few things that need more than the standard library (drawing the PDF
// page, writing a file whole, the clock) through Services. The commands
// themselves are the table in cli/commands.h.
//
//   zelcalc remineral --water 10 --hardness 4   ->  "Необходимое количества реактива: 1,83"
//   zelcalc phosphate --json                    ->  {"dopvnes":"1,55"}
//   zelcalc plan --csv                          ->  "Вариант;Строка;Пн;...;Повышение, мг/л\r\n..."
//   zelcalc tank save Нано --volume 60          ->  (nothing; the tank is kept)
//   zelcalc plan --tank Нано --json             ->  the plan of Нано's texts and mode

#include <chrono>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "calc/plansheet.h"
#include "layout/page.h"

namespace zel::cli {

// Exit statuses.
inline constexpr int kOk = 0;
inline constexpr int kNumberError = 1;  // the error box's text went to `err`
inline constexpr int kWriteError = 1;   // the output could not be written
inline constexpr int kStoreError = 1;   // the store refused or failed: one line on `err`
inline constexpr int kUsageError = 2;   // the problem and the usage went to `err`

struct Services {
    // Writes the printed page of the plans to `path` ("-" for standard
    // output) on `paper` (none: the locale's), the page of `charts` after it
    // when given (--charts), whole or not at all; returns why it failed, or
    // an empty text. Without it --pdf is refused.
    std::function<std::string(const PlanSheet& sheet, const std::string& path,
                              std::optional<Paper> paper, const TankCharts* charts)>
        writePdf;
    // Writes `bytes` to the file `path` whole or not at all (never "-");
    // returns why it failed, or an empty text. Without it a plain writer
    // stands in: a temporary file beside the target, renamed over it.
    std::function<std::string(const std::string& path, const std::string& bytes)> writeFile;
    // Where `import -` reads the file from; standard input when null.
    std::istream* input = nullptr;
    // A program that is the command line alone (Windows' zelcalc-cli.exe)
    // opens no window: its help says none, and lists --pdf only with writePdf.
    bool commandLineOnly = false;
    // Put before the spreadsheet table: UTF-8's byte-order mark on Windows,
    // where a spreadsheet reads UTF-8 without one in the ANSI code page.
    std::string csvPrefix;
    // The user's local date, for the calendar's default week.
    std::function<std::chrono::sys_days()> today = localToday;
    // The moment of writing, for the calendar's time stamps.
    std::function<std::chrono::sys_seconds()> now = [] {
        return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    };

    static std::chrono::sys_days localToday();
};

// Whether the arguments (after the program name) are the command line's:
// anything but none at all or only the toolkit's own arguments with their
// values (-style Fusion, --style=Fusion, -session ID from a desktop
// restoring its session, -platform, -display, -reverse ...), which open the
// window. So a typo (--hlep, -x, --volume without a command) is answered by
// the command line, never handed to the toolkit.
//   {"plan", "--volume", "60"} -> true;  {"-session", "1a2b"} -> false
//   {"--hlep"} -> true;  {"-style"} -> true (its value is missing)
// `--data FILE` (or --data=FILE) names the store's file for the window as
// well: {"--data", "t.db"} -> false, and windowDataFile gives "t.db".
bool ownsArguments(const std::vector<std::string>& args);
// The store's file that the window's arguments name, if any.
std::optional<std::string> windowDataFile(const std::vector<std::string>& args);

// args: the arguments after the program name (at least one), UTF-8.
int run(const std::vector<std::string>& args, char16_t localeSeparator, std::ostream& out,
        std::ostream& err, const Services& services = {});

}  // namespace zel::cli
