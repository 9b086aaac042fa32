// The desk behind the logbook tab's buttons, over the tanks desk's store.

#include <algorithm>
#include <utility>

#include "layout/logbook.h"
#include "numrules/errors.h"

namespace zel::layout {
namespace {

constexpr char16_t kEntryNotStored[] = u"Запись не сохранена.";
constexpr char16_t kSettingsNotStored[] = u"Настройки не сохранены.";

TankOutcome refused(std::u16string message) {
    return {false, std::move(message), std::nullopt};
}

}  // namespace

LogDesk::LogDesk(TankDesk& tanks) : tanks_(tanks) {}

TankOutcome LogDesk::failed(const storage::StoreError& e) const {
    return refused(faultMessage(e, tanks_.path()));
}

TankOutcome LogDesk::reload(char16_t separator, Date today) {
    separator_ = separator;
    today_ = today;
    tank_ = tanks_.openName();
    settings_ = TankSettings{};
    entries_.clear();
    projection_ = Projection{};
    uptake_ = UptakeReport{};
    if (!tank_ || !tanks_.usable()) {
        tank_.reset();
        return {};
    }
    try {
        storage::Store& store = tanks_.store();
        const std::optional<storage::Tank> tank = store.find(*tank_);
        if (!tank) throw storage::StoreError(storage::Fault::NoTank, "no tank");
        settings_ = settingsIn(store.settings(*tank_), separator);
        std::vector<LogEntry> log = store.log(*tank_);
        // The projection as the command line computes it: the saved inputs,
        // the settings and the logbook as stored.
        projection_ = chartedProjection(projectionSetup(tank->inputs, settings_, log, today), today,
                                        kProjectionWeeks);
        saved_ = inputsIn(tank->inputs, separator);
        uptake_ = estimateUptake(saved_, settings_, log, today);
        for (LogEntry& e : log) e = entryIn(e, separator);
        entries_ = std::move(log);
        return {};
    } catch (const storage::StoreError& e) {
        tank_.reset();
        settings_ = TankSettings{};
        return failed(e);
    }
}

std::u16string LogDesk::status() const {
    if (!tank_) return kNoTankOpen;
    return u"Журнал аквариума «" + *tank_ + u"», записей: " +
           fromUtf8(std::to_string(entries_.size())) + u". Прогноз на " +
           fromUtf8(std::to_string(kProjectionWeeks)) + u" недель от " +
           fromUtf8(formatDate(today_)) + u".";
}

LogEntry LogDesk::newEntry() const {
    LogEntry e;
    e.date = formatDate(today_);
    e.separator = separator_;
    return e;
}

Chart LogDesk::chart(int nutrient) const {
    return chartOf(projection_, settings_, nutrient, today_, separator_);
}

TankOutcome LogDesk::stored() {
    return reload(separator_, today_);
}

TankOutcome LogDesk::add(const LogEntry& entry) {
    if (!tank_) return refused(kNoTankOpen);
    if (const auto p = entryProblem(entry)) return refused(refusal(*p, kEntryNotStored));
    try {
        LogEntry fresh = entry;
        fresh.id = 0;
        tanks_.store().addEntry(*tank_, fresh);
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
    return stored();
}

TankOutcome LogDesk::update(const LogEntry& entry) {
    if (!tank_) return refused(kNoTankOpen);
    if (const auto p = entryProblem(entry)) return refused(refusal(*p, kEntryNotStored));
    try {
        tanks_.store().updateEntry(*tank_, entry);
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
    return stored();
}

TankOutcome LogDesk::remove(std::int64_t id) {
    if (!tank_) return refused(kNoTankOpen);
    try {
        removed_.push_back({*tank_, tanks_.store().removeEntry(*tank_, id)});
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
    return stored();
}

TankOutcome LogDesk::undoRemove() {
    if (removed_.empty()) return refused(u"Нечего возвращать.");
    try {
        tanks_.store().restoreEntry(removed_.back().tank, removed_.back().entry);
        removed_.pop_back();
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
    return stored();
}

std::u16string LogDesk::uptakeText(int nutrient) const {
    if (!tank_ || nutrient < 0 || nutrient >= int(kNutrients)) return {};
    std::u16string text;
    for (const std::u16string& line : uptakeLines(uptake_, std::size_t(nutrient), separator_))
        text += (text.empty() ? u"" : u"\n") + line;
    return text;
}

std::vector<LogDesk::FieldText> LogDesk::pending() const {
    std::vector<FieldText> writes;
    if (!tank_) return writes;
    for (std::size_t i = 1; i < kTankFields.size(); ++i)
        if (uptake_.suggested.texts[i] != saved_.texts[i])
            writes.push_back({kTankFields[i], uptake_.suggested.texts[i]});
    for (const CorrectiveFill& c : uptake_.corrective) {
        writes.push_back({c.wanted, c.wantedText});
        writes.push_back({c.tested, c.testedText});
        writes.push_back({c.litres, c.litresText});
    }
    return writes;
}

bool LogDesk::canApply(const FieldReader& current) const {
    const auto writes = pending();
    return std::any_of(writes.begin(), writes.end(),
                       [&](const FieldText& w) { return current(w.field) != w.text; });
}

std::vector<LogDesk::FieldText> LogDesk::apply(const FieldReader& current) {
    if (!canApply(current)) return {};
    const std::vector<FieldText> writes = pending();
    std::vector<FieldText> before;
    for (const FieldText& w : writes) before.push_back({w.field, current(w.field)});
    if (!writes.empty()) applied_.push_back(std::move(before));
    return writes;
}

std::vector<LogDesk::FieldText> LogDesk::undoApply() {
    if (applied_.empty()) return {};
    std::vector<FieldText> back = std::move(applied_.back());
    applied_.pop_back();
    // Written back in the reverse order, so a field written twice ends as
    // it was first.
    std::reverse(back.begin(), back.end());
    return back;
}

TankOutcome LogDesk::saveSettings(const TankSettings& shown) {
    if (!tank_) return refused(kNoTankOpen);
    TankSettings s = shown;
    // The steps are not on the tab: kept as they were, in the shown separator.
    s.step = settingsIn(settings_, shown.separator).step;
    if (const auto p = settingsProblem(s)) return refused(refusal(*p, kSettingsNotStored));
    try {
        tanks_.store().setSettings(*tank_, s);
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
    return stored();
}

}  // namespace zel::layout
