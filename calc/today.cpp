/*
 * Builds each tank's to-do list for one date, and its text, notification and JSON forms. todayOf
 * collects that day's logbook entries in id order. It then adds items in the day's order:
 * Saturday's control tests, the water change on the settings' change day, each dose the plan sheet
 * shows for the weekday, and each extra logged that day. Matching entries mark an item given or
 * skipped, and their ids are kept. The TodayTank keeps the date and display separator so that
 * givenEntry, skippedEntry and dayGivenEntries can turn its items into new log entries.
 */
#include "calc/today.h"

#include <algorithm>

#include "calc/form.h"
#include "calc/plangrid.h"
#include "calc/report.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

constexpr std::u16string_view kWeekdayNames[7] = {
    u"Понедельник", u"Вторник", u"Среда", u"Четверг", u"Пятница", u"Суббота", u"Воскресенье"};

// Widens each byte to one code unit, which reads right only for ASCII such as the digits
// std::to_string gives here.
std::u16string ascii(std::string_view text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string withSeparator(std::u16string text, char16_t from, char16_t to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Whether an entry's dose of `entryProduct` speaks for the planned dose of
// `planned`: the same product, or ZEL Macro for either of its two parts.
bool speaksFor(Product entryProduct, Product planned) {
    // A logged ZEL Macro speaks for a planned N+К or P+К dose, but a logged N+К does not speak for
    // a planned ZEL Macro.
    return entryProduct == planned ||
           (entryProduct == Product::Macro &&
            (planned == Product::MacroNK || planned == Product::MacroPK));
}

std::u16string_view stateWord(const TodayItem& item) {
    switch (item.kind) {
        case TodayKind::Extra:
            return u"дано сверх плана";
        case TodayKind::Tests:
            return item.state == TodayState::Due ? u"не сделаны" : u"сделаны";
        case TodayKind::WaterChange:
            return item.state == TodayState::Due ? u"не сделана" : u"сделана";
        case TodayKind::Dose:
            break;
    }
    // Only doses reach this point, with three states: due, given or skipped.
    return item.state == TodayState::Due     ? u"не дано"
           : item.state == TodayState::Given ? u"дано"
                                             : u"пропущено";
}

void finish(TodayItem& item) {
    // The shown text is the label, kStateSeparator, then the state word, so finish must run after
    // the state is settled.
    item.text = item.label + kStateSeparator + std::u16string(stateWord(item));
}

std::vector<const LogEntry*> entriesOf(const std::vector<LogEntry>& log, const std::string& date) {
    std::vector<const LogEntry*> out;
    for (const LogEntry& e : log)
        if (e.date == date) out.push_back(&e);
    // Dates are compared as formatted strings. The stable sort by id puts the day's entries in the
    // order they were logged.
    std::stable_sort(out.begin(), out.end(),
                     [](const LogEntry* a, const LogEntry* b) { return a->id < b->id; });
    return out;
}

bool anyTest(const LogEntry& e) {
    // One entry with any of its NO3, PO4 or Fe test texts filled counts as the tests.
    return !e.tests[kTestNo3].empty() || !e.tests[kTestPo4].empty() || !e.tests[kTestFe].empty();
}

TodayItem doneBy(TodayItem item, const std::vector<const LogEntry*>& day,
                 bool (*done)(const LogEntry&)) {
    // Every entry that `done` accepts marks the item given and adds its id. With no match, the
    // item keeps the state it came with.
    for (const LogEntry* e : day)
        if (done(*e)) {
            item.state = TodayState::Given;
            item.entries.push_back(e->id);
        }
    finish(item);
    return item;
}

TodayItem doseItem(Product product, std::u16string ml, const std::vector<const LogEntry*>& day) {
    TodayItem item;
    item.kind = TodayKind::Dose;
    item.product = product;
    item.label = std::u16string(productName(product)) + u" " + ml + u" мл";
    item.amount = std::move(ml);
    std::vector<std::int64_t> skips, givens;
    for (const LogEntry* e : day) {
        // Entries with no product, or with a product that does not speak for this one, are
        // ignored. An entry flagged both skipped and given lands in both lists.
        if (!e->product || !speaksFor(*e->product, product)) continue;
        if (e->skipped) skips.push_back(e->id);
        if (e->given) givens.push_back(e->id);
    }
    // A skip wins: a day logging both a skip and a given for the dose shows it skipped, with only
    // the skip ids.
    if (!skips.empty()) {
        item.state = TodayState::Skipped;
        item.entries = std::move(skips);
    } else if (!givens.empty()) {
        item.state = TodayState::Given;
        item.entries = std::move(givens);
    }
    finish(item);
    return item;
}

std::u16string tankLine(const TodayTank& t) {
    std::size_t planned = 0, open = 0;
    for (const TodayItem& item : t.items) {
        // Extras are not counted as planned. With two planned items and one still due, the line
        // reads "осталось 1 из 2".
        if (item.kind == TodayKind::Extra) continue;
        ++planned;
        if (item.state == TodayState::Due) ++open;
    }
    std::u16string line = t.name + u": ";
    // With nothing planned, planComputed decides between "nothing today" and "plan not computed".
    // Tests and a change can still be planned without a plan, and then the note follows the
    // counts.
    if (planned == 0)
        return line + std::u16string(t.planComputed ? kNothingToday : kPlanNotComputed);
    if (open == 0)
        line += kAllDone;
    else
        line +=
            u"осталось " + ascii(std::to_string(open)) + u" из " + ascii(std::to_string(planned));
    if (!t.planComputed) line += u"; " + std::u16string(kPlanNotComputed);
    return line;
}

LogEntry entryOf(const TodayTank& tank) {
    LogEntry e;
    // A new entry carries the item's formatted date and the display separator, so amounts copied
    // from items read under it.
    e.date = tank.date;
    e.separator = tank.separator;
    return e;
}

}  // namespace

std::string_view todayKindKey(TodayKind kind) {
    switch (kind) {
        case TodayKind::Tests:
            return "tests";
        case TodayKind::WaterChange:
            return "change";
        case TodayKind::Extra:
            return "extra";
        case TodayKind::Dose:
            break;
    }
    return "dose";
}

std::string_view todayStateKey(TodayState state) {
    switch (state) {
        case TodayState::Given:
            return "given";
        case TodayState::Skipped:
            return "skipped";
        case TodayState::Due:
            break;
    }
    return "due";
}

TodayTank todayOf(const TankRecord& tank, Date date, char16_t separator) {
    TodayTank t;
    t.name = tank.name;
    t.date = formatDate(date);
    t.separator = separator;
    const int weekday = weekdayOf(date);
    const std::vector<const LogEntry*> day = entriesOf(tank.log, t.date);

    // In the order of the day: tested in the morning, the water changed,
    // then dosed.
    if (weekday == kSaturday) {
        TodayItem tests;
        tests.kind = TodayKind::Tests;
        tests.label = kControlTests;
        t.items.push_back(doneBy(std::move(tests), day, anyTest));
    }
    const TankSettings& s = tank.settings;
    // The change is due only when its percent, read under the settings' separator, is above 0. A
    // text that does not read counts as 0.
    if (weekday == s.changeDay && readNumber(s.changePercent, s.separator).value_or(0) > 0) {
        TodayItem change;
        change.kind = TodayKind::WaterChange;
        // The percent is rewritten from the settings' separator into the display separator.
        change.amount = withSeparator(s.changePercent, s.separator, separator);
        change.label = u"Подмена воды " + change.amount + u" %";
        t.items.push_back(
            doneBy(std::move(change), day, [](const LogEntry& e) { return !e.change.empty(); }));
    }

    const std::optional<PlanSheet> sheet = tankPlanSheet(tank.inputs, separator);
    t.planComputed = sheet.has_value();
    if (sheet) {
        // Variant 2 takes the sheet's second variant, and any other value the first.
        const int v = s.variant == 2 ? 1 : 0;
        for (const PlanRow& row : sheet->variants[v].rows) {
            // rowProduct gives nothing for trace-element rows, so those rows never become items.
            const std::optional<Product> product = rowProduct(row, s.variant, sheet->mode);
            const PlanCell& cell = row.days[weekday];
            if (!product || cell.kind != DayKind::Dose) continue;
            // A cell shows a dose only if it reads above 0 under the display separator.
            if (readNumber(cell.text, separator).value_or(0) <= 0) continue;  // "нет", 0
            t.items.push_back(doseItem(*product, cell.text, day));
        }
    }

    // Each logged entry with a product and extra ml adds its own extra item, already given,
    // whether or not that product is planned today.
    for (const LogEntry* e : day) {
        if (!e->product || e->extraMl.empty()) continue;
        TodayItem extra;
        extra.kind = TodayKind::Extra;
        extra.state = TodayState::Given;
        extra.product = e->product;
        extra.amount = withSeparator(e->extraMl, e->separator, separator);
        extra.label = std::u16string(productName(*e->product)) + u" +" + extra.amount + u" мл";
        extra.entries = {e->id};
        finish(extra);
        t.items.push_back(std::move(extra));
    }
    // The summary line is built last, from the finished items.
    t.line = tankLine(t);
    return t;
}

std::vector<TodayTank> todayOf(const std::vector<TankRecord>& tanks, Date date,
                               char16_t separator) {
    std::vector<TodayTank> out;
    out.reserve(tanks.size());
    for (const TankRecord& tank : tanks) out.push_back(todayOf(tank, date, separator));
    return out;
}

bool stillDue(const TodayTank& tank) {
    return std::any_of(tank.items.begin(), tank.items.end(),
                       [](const TodayItem& i) { return i.state == TodayState::Due; });
}

bool stillDue(const std::vector<TodayTank>& tanks) {
    return std::any_of(tanks.begin(), tanks.end(), [](const TodayTank& t) { return stillDue(t); });
}

std::u16string notificationLine(const TodayTank& tank) {
    std::u16string due;
    for (const TodayItem& item : tank.items) {
        if (item.state != TodayState::Due) continue;
        if (!due.empty()) due += u", ";
        due += item.label;
    }
    // Empty when nothing is due, so notificationText leaves that tank out with no blank line.
    return due.empty() ? due : tank.name + u": " + due;
}

std::u16string notificationText(const std::vector<TodayTank>& tanks) {
    std::u16string text;
    for (const TodayTank& t : tanks) {
        const std::u16string line = notificationLine(t);
        if (line.empty()) continue;
        if (!text.empty()) text += u"\n";
        text += line;
    }
    return text;
}

std::u16string todayHeading(Date date) {
    return std::u16string(kWeekdayNames[weekdayOf(date)]) + u", " + dottedDate(date, true);
}

std::u16string todayText(const std::vector<TodayTank>& tanks, Date date,
                         const std::vector<std::u16string>& warnings) {
    // The heading is followed by each tank's summary line, then its items indented by two spaces,
    // and the warnings come last.
    std::u16string text = todayHeading(date) + u"\n";
    for (const TodayTank& t : tanks) {
        text += t.line + u"\n";
        for (const TodayItem& item : t.items) text += u"  " + item.text + u"\n";
    }
    for (const std::u16string& w : warnings) text += w + u"\n";
    return text;
}

Json todayJson(const std::vector<TodayTank>& tanks, Date date) {
    Json out = Json::object();
    out.add("date", Json::string(formatDate(date)));
    out.add("due", Json::boolean(stillDue(tanks)));
    Json list = Json::array();
    for (const TodayTank& t : tanks) {
        Json tank = Json::object();
        tank.add("name", Json::string(toUtf8(t.name)));
        tank.add("plan", Json::boolean(t.planComputed));
        tank.add("due", Json::boolean(stillDue(t)));
        tank.add("line", Json::string(toUtf8(t.line)));
        Json items = Json::array();
        for (const TodayItem& item : t.items) {
            Json i = Json::object();
            i.add("kind", Json::string(std::string(todayKindKey(item.kind))));
            i.add("state", Json::string(std::string(todayStateKey(item.state))));
            // The amounts are numbers as display() writes them: with '.'
            // they are JSON's.
            const std::string amount = toUtf8(withSeparator(item.amount, t.separator, u'.'));
            // Doses and extras give their ml, a water change its percent, and the tests neither.
            if (item.product) {
                i.add("product", Json::string(std::string(productKey(*item.product))));
                i.add("ml", Json::number(amount));
            } else if (item.kind == TodayKind::WaterChange) {
                i.add("percent", Json::number(amount));
            }
            i.add("text", Json::string(toUtf8(item.text)));
            Json ids = Json::array();
            for (const std::int64_t id : item.entries) ids.push(Json::number(id));
            i.add("entries", std::move(ids));
            items.push(std::move(i));
        }
        tank.add("items", std::move(items));
        list.push(std::move(tank));
    }
    out.add("tanks", std::move(list));
    return out;
}

std::optional<LogEntry> givenEntry(const TodayTank& tank, const TodayItem& item) {
    LogEntry e = entryOf(tank);
    // A dose becomes a given entry of its product. A water change logs its percent, already under
    // the display separator, as the change text.
    if (item.kind == TodayKind::Dose) {
        e.product = item.product;
        e.given = true;
        return e;
    }
    if (item.kind == TodayKind::WaterChange) {
        e.change = item.amount;
        return e;
    }
    return std::nullopt;
}

std::optional<LogEntry> skippedEntry(const TodayTank& tank, const TodayItem& item) {
    // Only a planned dose can be logged as skipped.
    if (item.kind != TodayKind::Dose) return std::nullopt;
    LogEntry e = entryOf(tank);
    e.product = item.product;
    e.skipped = true;
    return e;
}

std::vector<LogEntry> dayGivenEntries(const TodayTank& tank) {
    std::vector<LogEntry> out;
    for (const TodayItem& item : tank.items)
        if (item.state == TodayState::Due)
            if (auto e = givenEntry(tank, item)) out.push_back(std::move(*e));
    return out;
}

}  // namespace zel
