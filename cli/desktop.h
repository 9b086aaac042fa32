#pragma once
// What the command line asks of a Linux desktop: the reminder's
// notification on the session bus, and the reminder itself as a systemd
// user timer. Elsewhere each says, in its problem, that it is not there.
//
//   sendTodayNotification(u"Нано: ZEL Micro 1,67 мл")  -> "" (sent)
//   setReminder("20:00", {})  -> writes zelcalc-remind.timer and .service
//                                under ~/.config/systemd/user/ and starts it

#include <optional>
#include <string>

namespace zel::cli {

// Sends one notification of `body` (notificationText's lines) through
// org.freedesktop.Notifications, with the action "default" that opens the
// window. Returns why it could not, in one line, or an empty text.
std::string sendTodayNotification(const std::u16string& body);

// "HH:MM", 00:00 to 23:59.
bool reminderTimeValid(const std::string& at);

struct ReminderResult {
    std::string said;     // for standard output, lines ending in "\n"
    std::string problem;  // one line when it failed
};
// Writes the timer and its service (running this program's
// `today --notify`, with --data FILE when `dataFile` is given) into
// $XDG_CONFIG_HOME/systemd/user/ (~/.config/systemd/user/), then enables
// and starts the timer through `systemctl --user`; a user manager that
// cannot be reached is said in one line, the files written all the same;
// one that refuses the timer is a problem, the files left in place.
ReminderResult setReminder(const std::string& at, const std::optional<std::string>& dataFile);
// Stops and disables the timer where a user manager is reachable, and
// removes both files.
ReminderResult removeReminder();
// The time set and whether the timer is active, or that none is set.
ReminderResult reminderStatus();

}  // namespace zel::cli
