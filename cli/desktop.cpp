/*
 * Sends the daily notification over the user's session bus and installs, removes or reports the
 * reminder as a systemd user timer with its service. The three reminder calls share one unit
 * folder and the two unit file names, and drive the user manager through `systemctl --user`.
 * setReminder writes both files before asking the manager to load them, and removeReminder stops
 * the timer before deleting them. On systems other than Linux every reminder call returns a
 * problem and does nothing.
 */
#include "cli/desktop.h"

#include "calc/today.h"
#include "numrules/errors.h"

#if defined(__linux__)
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#endif
#if defined(ZEL_SD_BUS)
#include <systemd/sd-bus.h>
#endif

namespace zel::cli {

// Accepts exactly two digits, a colon and two digits: "23:59" passes because 23 < 24 and '5' <
// '6', while "24:00", "7:30" and "12:60" fail.
bool reminderTimeValid(const std::string& at) {
    if (at.size() != 5 || at[2] != ':') return false;
    for (const std::size_t i : {0u, 1u, 3u, 4u})
        if (at[i] < '0' || at[i] > '9') return false;
    return (at[0] - '0') * 10 + (at[1] - '0') < 24 && at[3] < '6';
}

#if defined(ZEL_SD_BUS)
// sd-bus from libsystemd: the command line has no toolkit, Debian ships the
// library with every systemd, and one call carries the whole message.
std::string sendTodayNotification(const std::u16string& body) {
    sd_bus* bus = nullptr;
    // sd-bus returns a negated errno, so strerror(-r) gives its words.
    int r = sd_bus_open_user(&bus);
    if (r < 0)
        return "no session bus to send the notification on (" + std::string(std::strerror(-r)) +
               ")";
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const std::string summary = toUtf8(kNotificationSummary);
    const std::string text = toUtf8(body);
    const std::string open = toUtf8(kNotificationOpen);
    // The "susssasa{sv}i" arguments are the app name, replace id 0 (a new notification), icon,
    // summary, body, two action strings (key "default" and its label), an empty hints dictionary
    // and expiry -1 (the server's default).
    r = sd_bus_call_method(bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                           "org.freedesktop.Notifications", "Notify", &error, &reply,
                           "susssasa{sv}i", "zelcalc", 0u, "zelcalc", summary.c_str(), text.c_str(),
                           2, "default", open.c_str(), 0, -1);
    std::string problem;
    if (r < 0)
        problem = "the notification was not sent: " +
                  std::string(error.message ? error.message : std::strerror(-r));
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(bus);
    return problem;
}
#else
std::string sendTodayNotification(const std::u16string&) {
    return "desktop notifications are not available in this program";
}
#endif

#if defined(__linux__)
namespace {

namespace fs = std::filesystem;
constexpr const char* kTimer = "zelcalc-remind.timer";
constexpr const char* kService = "zelcalc-remind.service";

fs::path unitFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME is used; a relative or empty one falls back to ~/.config.
    if (config && *config == '/') return fs::path(config) / "systemd" / "user";
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : "") / ".config" / "systemd" / "user";
}

// An argument of ExecStart= in systemd's quoting.
std::string unitArgument(const std::string& arg) {
    // Wraps the argument in double quotes, escapes '"' and '\' with a backslash, and doubles '%'
    // and '$' so systemd expands neither: /opt/a$b%c becomes "/opt/a$$b%%c".
    std::string out = "\"";
    for (const char c : arg) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        if (c == '$') out += '$';
        out += c;
    }
    return out + "\"";
}

// Writes the file whole or not at all; why not, or an empty text.
std::string writeWhole(const fs::path& path, const std::string& text) {
    // Writing to "NAME.new" and then renaming means a reader sees either the old file or the whole
    // new one, never a half-written one.
    fs::path temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) return "cannot write " + temporary.string();
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) {
        // The temporary is removed when the rename fails, so no ".new" file is left behind.
        fs::remove(temporary, ec);
        return "cannot write " + path.string();
    }
    return {};
}

// `systemctl --user ARGS`, its output gathered; its exit status (-1 when it
// did not run).
int systemctl(const std::string& args, std::string* output = nullptr) {
    // Standard error is discarded so that systemctl's complaints never reach the user; only the
    // exit status and standard output are used.
    const std::string line = "systemctl --user " + args + " 2>/dev/null";
    FILE* p = popen(line.c_str(), "r");
    if (!p) return -1;
    char buffer[256];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0)
        if (output) output->append(buffer, n);
    const int status = pclose(p);
    // A killed or signalled systemctl counts as -1, the same as one that never ran.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

constexpr const char* kNoManager =
    "no systemd user manager is reachable: the timer starts with the next login "
    "('systemctl --user enable --now zelcalc-remind.timer' starts it now)\n";

}  // namespace

ReminderResult setReminder(const std::string& at, const std::optional<std::string>& dataFile) {
    ReminderResult r;
    std::error_code ec;
    // /proc/self/exe links to the running binary, so the service runs this exact program.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {{}, "cannot tell where this program is: " + ec.message()};
    std::string exec = unitArgument(self.string()) + " today --notify";
    // The data file is made absolute because the service does not run from the shell's working
    // directory.
    if (dataFile) exec += " --data " + unitArgument(fs::absolute(*dataFile, ec).string());
    const fs::path folder = unitFolder();
    fs::create_directories(folder, ec);
    if (ec) return {{}, "cannot make " + folder.string() + ": " + ec.message()};
    const std::string service =
        "[Unit]\n"
        "Description=zelcalc: what is still due in the tanks today\n"
        "\n"
        "[Service]\n"
        "Type=oneshot\n"
        "ExecStart=" +
        exec + "\n";
    const std::string timer =
        "[Unit]\n"
        "Description=zelcalc: the daily reminder of the doses\n"
        "\n"
        "[Timer]\n"
        "OnCalendar=*-*-* " +
        at +
        ":00\n"
        "Persistent=true\n"
        "\n"
        "[Install]\n"
        "WantedBy=timers.target\n";
    if (std::string p = writeWhole(folder / kService, service); !p.empty()) return {{}, p};
    if (std::string p = writeWhole(folder / kTimer, timer); !p.empty()) return {{}, p};
    r.said = "remind every day at " + at + ": " + (folder / kTimer).string() + "\n";
    // show-environment serves only as a probe: when it fails no manager is reachable, and the
    // files stay written for the next login.
    if (systemctl("show-environment") != 0) {
        r.said += kNoManager;
    } else if (systemctl("daemon-reload") != 0 ||
               systemctl(std::string("enable --now ") + kTimer) != 0 ||
               systemctl(std::string("restart ") + kTimer) != 0) {
        // Written, but the manager refused it: the files stay, and it is said.
        return {r.said, std::string("'systemctl --user enable --now ") + kTimer + "' failed"};
    }
    return r;
}

ReminderResult removeReminder() {
    const fs::path folder = unitFolder();
    std::error_code ec;
    // Either file alone counts as a reminder set, so a half-installed reminder is still removed.
    if (!fs::exists(folder / kTimer, ec) && !fs::exists(folder / kService, ec))
        return {"no reminder was set\n", {}};
    // The timer is stopped before its files go; when the manager cannot be reached, removal goes
    // ahead anyway.
    const bool reached = systemctl(std::string("disable --now ") + kTimer) == 0;
    for (const char* name : {kTimer, kService}) {
        fs::remove(folder / name, ec);
        if (ec) return {{}, "cannot remove " + (folder / name).string() + ": " + ec.message()};
    }
    if (reached) systemctl("daemon-reload");
    return {"the reminder is off\n", {}};
}

ReminderResult reminderStatus() {
    const fs::path file = unitFolder() / kTimer;
    std::ifstream in(file);
    if (!in) return {"no reminder is set\n", {}};
    std::string line, at;
    while (std::getline(in, line))
        if (line.starts_with("OnCalendar=*-*-* ") && line.size() >= 22) at = line.substr(17, 5);
    std::string active;
    const int status = systemctl(std::string("is-active ") + kTimer, &active);
    while (!active.empty() && (active.back() == '\n' || active.back() == ' ')) active.pop_back();
    std::string said = "remind every day at " + (at.empty() ? "?" : at) + "; the timer is ";
    if (status == 0)
        said += "active";
    else if (active.empty())
        said += "not known: no systemd user manager is reachable";
    else
        said += "not active (" + active + ")";
    return {said + "\n", {}};
}
#else
ReminderResult setReminder(const std::string&, const std::optional<std::string>&) {
    return {{}, "the reminder needs systemd, which this system lacks"};
}
ReminderResult removeReminder() {
    return {{}, "the reminder needs systemd, which this system lacks"};
}
ReminderResult reminderStatus() {
    return {{}, "the reminder needs systemd, which this system lacks"};
}
#endif

}  // namespace zel::cli
