// today: every saved tank's items of the day, with the bottles' warnings,
// and --notify, the reminder's desktop notification; log given: the day's
// planned doses recorded as given; bottle list, bottle open: the bottles;
// remind: the daily timer that runs `zelcalc today --notify`. The texts are
// calc/today.h's and calc/bottles.h's; nothing here words them again.

#include <algorithm>
#include <optional>

#include "calc/bottles.h"
#include "calc/today.h"
#include "cli/commands.h"
#include "cli/desktop.h"
#include "numrules/errors.h"

namespace zel::cli {
namespace {

// A date that does not exist is a refused value, as in 'log add'.
Date dateValue(Option& o) {
    const std::string d = o.value();
    // Only a string that validDate passes is parsed, so a malformed string and a date that does
    // not exist both end in the same ValueRefused below.
    const std::optional<Date> date = validDate(d) ? parseDate(d) : std::nullopt;
    if (!date)
        throw ValueRefused{o.spelled() + ": '" + escaped(d) +
                           "' is not a date YYYY-MM-DD that exists."};
    return *date;
}

// An unknown key is a usage error rather than a refused value; `what` names the argument in the
// message, so the user can tell which word was rejected.
Product productArgument(const std::string& key, std::string_view what) {
    const std::optional<Product> p = productFromKey(key);
    if (!p)
        throw UsageError{std::string(what) + " '" + escaped(key) +
                         "' is none of macro, macro-nk, macro-pk, femn, antistress, micro"};
    return *p;
}

// Reads the tank's log from the open store, so this must run inside a withStore callback.
TankRecord recordOf(storage::Store& s, const storage::Tank& tank) {
    return TankRecord{tank.name, tank.inputs, tank.settings, s.log(tank.name)};
}

// Keeps the order in which s.tanks() lists the tanks, and reads one log per tank.
std::vector<TankRecord> allRecords(storage::Store& s) {
    std::vector<TankRecord> out;
    for (const storage::Tank& t : s.tanks()) out.push_back(recordOf(s, t));
    return out;
}

}  // namespace

// The help text for the command's own options; the unused parameters keep the signature shared
// with the other option functions.
std::string todayOptions(std::string_view, char16_t, const Services&) {
    return "    --date YYYY-MM-DD   the day (today)\n"
           "    --tank NAME         that tank alone\n"
           "    --notify            a desktop notification of what is still due, and\n"
           "                        nothing printed; none when nothing is due\n";
}

std::string logGivenOptions(std::string_view, char16_t, const Services&) {
    return "    --date YYYY-MM-DD   the day (today)\n";
}

std::string bottleListOptions(std::string_view, char16_t, const Services&) {
    return "    --date YYYY-MM-DD   the day to count to (today)\n";
}

std::string bottleOpenOptions(std::string_view, char16_t, const Services&) {
    return "    --ml N              the new bottle's size, ml\n"
           "    --date YYYY-MM-DD   the day it was opened (today)\n";
}

std::string remindOptions(std::string_view, char16_t, const Services&) {
    return "    --at HH:MM          remind every day at this time\n"
           "    --off               remind no more: the timer is removed\n"
           "    --status            the time set, and whether the timer is active\n";
}

int runToday(Context& c) {
    CommonOptions common;
    std::optional<Date> date;
    std::optional<std::string> tank;
    bool notify = false;
    // Each handler returns true when it has taken the option; returning false leaves the option
    // unclaimed.
    readArguments(c.args, c.command, common, [&](Option& o) {
        if (o.name() == "date") {
            date = dateValue(o);
        } else if (o.name() == "tank") {
            tank = o.value();
            if (tank->empty()) throw UsageError{"option '--tank' needs a tank's name"};
        } else if (o.name() == "notify") {
            o.flag();
            notify = true;
        } else {
            return false;
        }
        return true;
    });
    if (const auto done = helpOrVersion(c, common)) return *done;
    // --notify prints nothing on standard output, so there would be no output for --json to shape.
    if (notify && common.format == Format::Json)
        throw UsageError{"options '--notify' and '--json' cannot be combined"};

    const char16_t sep = common.separator.value_or(c.localeSeparator);
    const Date day = date.value_or(c.services.today());
    std::vector<TankRecord> records, everyTank;
    std::vector<Bottle> bottles;
    // everyTank is always filled, even with --tank, because the bottle warnings count every tank's
    // use. Records are matched by the found tank's stored name rather than by the argument as
    // typed.
    const auto read = [&](storage::Store& s) {
        everyTank = allRecords(s);
        bottles = s.bottles();
        if (!tank) {
            records = everyTank;
            return;
        }
        const storage::Tank found = existing(s, tankNameArgument(*tank));
        for (const TankRecord& r : everyTank)
            if (r.name == found.name) records.push_back(r);
    };
    // Any nonzero status from the store is returned before anything is computed or printed.
    if (const int status = withStore(common, c, storage::Store::Use::Read, read)) return status;

    const std::vector<TodayTank> tanks = todayOf(records, day, sep);
    // The bottles serve every tank: their warnings whichever is shown.
    const std::vector<BottleStatus> statuses = bottleStatuses(bottles, everyTank, day, sep);
    // With --notify, the exit status is kOk both when nothing is still due (no notification is
    // sent) and when sending succeeds. An empty problem string means the notification was sent.
    if (notify) {
        if (!stillDue(tanks)) return kOk;
        const std::string problem = sendTodayNotification(notificationText(tanks));
        if (problem.empty()) return kOk;
        c.err << "zelcalc: " << problem << '\n';
        return kStoreError;
    }
    // The JSON form adds the same bottle warnings that the text form passes to todayText.
    if (common.format == Format::Json) {
        Json j = todayJson(tanks, day);
        j.add("warnings", [&] {
            Json list = Json::array();
            for (const std::u16string& w : bottleWarnings(statuses))
                list.push(Json::string(toUtf8(w)));
            return list;
        }());
        return emit(c.out, c.err, j.dump() + "\n");
    }
    return emit(c.out, c.err, toUtf8(todayText(tanks, day, bottleWarnings(statuses))));
}

int runLogGiven(Context& c) {
    CommonOptions common;
    std::vector<std::string> args;
    std::optional<Date> date;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() != "date") return false;
            date = dateValue(o);
            return true;
        },
        namesInto(args, std::size_t(-1)));
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, args, {"NAME"});
    std::vector<Product> products;
    // Repeated products are dropped and first-seen order is kept, e.g. "macro femn macro" yields
    // macro, femn.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const Product p = productArgument(args[i], "product");
        if (std::find(products.begin(), products.end(), p) == products.end()) products.push_back(p);
    }

    const char16_t sep = common.separator.value_or(c.localeSeparator);
    const Date day = date.value_or(c.services.today());
    // Read and written in one transaction: what another program records
    // meanwhile is seen before anything is added.
    std::optional<std::string> notPlanned;
    std::vector<LogEntry> added;
    // withStore's own status and the notPlanned refusal are reported separately, after the
    // transaction ends.
    const int status = withStore(common, c, storage::Store::Use::ReadWrite, [&](storage::Store& s) {
        const storage::Tank found = existing(s, tankNameArgument(args[0]));
        // The callback sees the tank as stored inside this transaction, and the entries it returns
        // are what `added` receives.
        added = s.addEntries(found.name, [&](const storage::Tank& t) {
            const TodayTank today =
                todayOf(TankRecord{t.name, t.inputs, t.settings, t.log}, day, sep);
            // With no products named, every entry that dayGivenEntries derives from the day is
            // recorded.
            if (products.empty()) return dayGivenEntries(today);
            std::vector<LogEntry> entries;
            for (const Product p : products) {
                const TodayItem* item = nullptr;
                // If several Dose items match the product, the last one is kept.
                for (const TodayItem& i : today.items)
                    if (i.kind == TodayKind::Dose && i.product == p) item = &i;
                // One unplanned product empties the whole result, so entries already collected for
                // other products are not recorded either.
                if (!item) {
                    notPlanned = std::string(productKey(p));
                    return std::vector<LogEntry>{};
                }
                // A planned dose that is not Due is skipped without an error.
                if (item->state != TodayState::Due) continue;
                if (auto e = givenEntry(today, *item)) entries.push_back(std::move(*e));
            }
            return entries;
        });
    });
    if (status != kOk) return status;
    // notPlanned is set only on the path that returned no entries, so the message's "nothing
    // recorded" holds.
    if (notPlanned) {
        c.err << "zelcalc: " << *notPlanned << " is not planned for " << formatDate(day)
              << " in tank '" << toUtf8(tankNameArgument(args[0])) << "'; nothing recorded\n";
        return kNumberError;
    }
    // The new entries' numbers, for 'log delete'.
    std::string ids;
    // One id per line, in the order that addEntries returned them.
    for (const LogEntry& e : added) ids += std::to_string(e.id) + "\n";
    return emit(c.out, c.err, ids);
}

int runBottleList(Context& c) {
    CommonOptions common;
    std::optional<Date> date;
    readArguments(c.args, c.command, common, [&](Option& o) {
        if (o.name() != "date") return false;
        date = dateValue(o);
        return true;
    });
    if (const auto done = helpOrVersion(c, common)) return *done;
    const char16_t sep = common.separator.value_or(c.localeSeparator);
    std::vector<TankRecord> tanks;
    std::vector<Bottle> bottles;
    if (const int status = withStore(common, c, storage::Store::Use::Read, [&](storage::Store& s) {
            tanks = allRecords(s);
            bottles = s.bottles();
        }))
        return status;
    // The statuses are counted over all tanks up to --date, or up to today when no date is given.
    const std::vector<BottleStatus> statuses =
        bottleStatuses(bottles, tanks, date.value_or(c.services.today()), sep);
    if (common.format == Format::Json)
        return emit(c.out, c.err, bottlesJson(statuses).dump() + "\n");
    std::string text;
    for (const BottleStatus& b : statuses) text += toUtf8(b.line) + "\n";
    return emit(c.out, c.err, text);
}

int runBottleOpen(Context& c) {
    CommonOptions common;
    std::vector<std::string> names;
    std::optional<std::string> ml;
    std::optional<Date> date;
    readArguments(
        c.args, c.command, common,
        [&](Option& o) {
            if (o.name() == "ml") {
                ml = o.value();
            } else if (o.name() == "date") {
                date = dateValue(o);
            } else {
                return false;
            }
            return true;
        },
        namesInto(names, 1));
    if (const auto done = helpOrVersion(c, common)) return *done;
    requireNames(c, names, {"PRODUCT"});
    // The product, the presence of --ml, the --ml text and then bottleProblem are all checked
    // before the store is opened. A refusal therefore writes nothing.
    const Product product = productArgument(names[0], "product");
    if (!ml) throw UsageError{"'bottle open' needs --ml"};
    const char16_t sep = common.separator.value_or(c.localeSeparator);
    if (!textAccepted("--ml", *ml, Edit2, sep, common.separator.has_value(), c.err))
        return kNumberError;
    // The opening day is stored as formatted text, together with the separator in force.
    const Bottle bottle{product, fromUtf8(*ml), formatDate(date.value_or(c.services.today())), sep};
    if (const auto p = bottleProblem(bottle)) {
        c.err << "--" << p->field << ": " << p->message << '\n';
        return kNumberError;
    }
    return withStore(common, c, storage::Store::Use::ReadWrite,
                     [&](storage::Store& s) { s.openBottle(bottle); });
}

int runRemind(Context& c) {
    CommonOptions common;
    std::optional<std::string> at;
    bool off = false, status = false;
    readArguments(c.args, c.command, common, [&](Option& o) {
        if (o.name() == "at") {
            at = o.value();
            if (!reminderTimeValid(*at))
                throw UsageError{"option '--at' takes a time HH:MM, 00:00 to 23:59"};
        } else if (o.name() == "off") {
            o.flag();
            off = true;
        } else if (o.name() == "status") {
            o.flag();
            status = true;
        } else {
            return false;
        }
        return true;
    });
    if (const auto done = helpOrVersion(c, common)) return *done;
    // Exactly one of the three options is accepted, e.g. --at 08:00 together with --off sums to 2
    // and is refused, and none at all sums to 0.
    if (int(at.has_value()) + int(off) + int(status) != 1)
        throw UsageError{"'remind' takes one of --at HH:MM, --off and --status"};
    ReminderResult r;
    if (at)
        r = setReminder(*at, common.dataFile);
    else if (off)
        r = removeReminder();
    else
        r = reminderStatus();
    // When there is a problem, whatever was said is still printed first, then the problem goes to
    // standard error, and the status is kStoreError.
    if (!r.problem.empty()) {
        if (!r.said.empty()) emit(c.out, c.err, r.said);
        c.err << "zelcalc: " << r.problem << '\n';
        return kStoreError;
    }
    return emit(c.out, c.err, r.said);
}

}  // namespace zel::cli
