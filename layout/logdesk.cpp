// The desk behind the logbook tab's buttons, over the tanks desk's store.

#include <algorithm>
#include <utility>

#include "layout/logbook.h"
#include "numrules/errors.h"

namespace zel::layout {
namespace {

constexpr char16_t kEntryNotStored[] = u"Запись не сохранена.";
constexpr char16_t kSettingsNotStored[] = u"Настройки не сохранены.";

// Builds a failed outcome that carries only the message to show; both optional members stay empty.
TankOutcome refused(std::u16string message) {
    return {false, std::move(message), std::nullopt, std::nullopt};
}

}  // namespace

LogDesk::LogDesk(TankDesk& tanks) : tanks_(tanks) {}

// Turns a store fault into a failed outcome, its text worded by faultMessage together with the
// store's path.
TankOutcome LogDesk::failed(const storage::StoreError& e) const {
    return refused(faultMessage(e, tanks_.path()));
}

// Clears every cached view of the tank before reading, so an unusable store or a failed read never
// leaves an older tank's data showing; listeners run on every way out (success, no tank, fault).
// The undo stacks removed_ and applied_ are not touched here.
TankOutcome LogDesk::reload(char16_t separator, Date today) {
    separator_ = separator;
    today_ = today;
    tank_ = tanks_.openName();
    settings_ = TankSettings{};
    entries_.clear();
    projection_ = Projection{};
    uptake_ = UptakeReport{};
    // With no tank name, or a store that cannot be used, tank_ is emptied, so status() shows
    // kNoTankOpen and every edit is refused.
    if (!tank_ || !tanks_.usable()) {
        tank_.reset();
        for (const auto& listener : listeners_) listener();
        return {};
    }
    try {
        storage::Store& store = tanks_.store();
        const std::optional<storage::Tank> tank = store.find(*tank_);
        // A name that is open but absent from the store takes the same path as any other store
        // fault.
        if (!tank) throw storage::StoreError(storage::Fault::NoTank, "no tank");
        settings_ = settingsIn(store.settings(*tank_), separator);
        std::vector<LogEntry> log = store.log(*tank_);
        // The projection as the command line computes it: the saved inputs,
        // the settings and the logbook as stored.
        projection_ = chartedProjection(projectionSetup(tank->inputs, settings_, log, today), today,
                                        kProjectionWeeks);
        saved_ = inputsIn(tank->inputs, separator);
        // The projection and the uptake take the logbook as stored; only afterwards is each entry
        // rewritten in place for the tab's separator.
        uptake_ = estimateUptake(saved_, settings_, log, today);
        for (LogEntry& e : log) e = entryIn(e, separator);
        entries_ = std::move(log);
        for (const auto& listener : listeners_) listener();
        return {};
    } catch (const storage::StoreError& e) {
        tank_.reset();
        settings_ = TankSettings{};
        for (const auto& listener : listeners_) listener();
        return failed(e);
    }
}

// For a tank with 12 entries this reads its name, 12, the fixed number of projection weeks and the
// date of the last reload.
std::u16string LogDesk::status() const {
    if (!tank_) return kNoTankOpen;
    return u"Журнал аквариума «" + *tank_ + u"», записей: " +
           fromUtf8(std::to_string(entries_.size())) + u". Прогноз на " +
           fromUtf8(std::to_string(kProjectionWeeks)) + u" недель от " +
           fromUtf8(formatDate(today_)) + u".";
}

LogEntry LogDesk::newEntry(std::optional<Date> today) const {
    LogEntry e;
    e.date = formatDate(today.value_or(today_));
    e.separator = separator_;
    return e;
}

// Linear search by id, null when no entry has it; the pointer points into entries_ and holds only
// until a reload replaces that vector.
const LogEntry* LogDesk::entry(std::int64_t id) const {
    const auto at = std::find_if(entries_.begin(), entries_.end(),
                                 [id](const LogEntry& e) { return e.id == id; });
    return at == entries_.end() ? nullptr : &*at;
}

Chart LogDesk::chart(int nutrient) const {
    return chartOf(projection_, settings_, nutrient, today_, separator_);
}

// Reads again with the separator and date of the last reload, so every successful write ends with
// the listeners redrawing.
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
        // The entry that removeEntry returns is pushed with its tank's name, and only when the
        // call does not throw, so undoRemove puts it back into that tank even after another one is
        // opened.
        removed_.push_back({*tank_, tanks_.store().removeEntry(*tank_, id)});
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
    return stored();
}

// Last removed, first restored; the entry leaves the stack only after restoreEntry succeeds, so a
// failed restore can be tried again.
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
    // Starts at index 1, so the field at index 0 is never proposed; a field is proposed only where
    // the suggestion differs from the saved text.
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

// True only when at least one pending write would change the field's current text; with nothing
// pending it is false.
bool LogDesk::canApply(const FieldReader& current) const {
    const auto writes = pending();
    return std::any_of(writes.begin(), writes.end(),
                       [&](const FieldText& w) { return current(w.field) != w.text; });
}

// Returns the writes for the caller to perform, and records each field's text before them as one
// batch for undoApply.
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

TankOutcome LogDesk::saveSettings(const TankSettings& typed) {
    return saveSettings(typed, settings_);
}

// Merges three sides: read is what the tab started from, typed is what the user has now, and
// stored is read inside the transaction; only fields where typed differs from read overwrite
// stored ones. Example: the tab read change 20, the user types 25, and another window stored a new
// day meanwhile; the result holds 25 and that new day.
TankOutcome LogDesk::saveSettings(const TankSettings& typed, const TankSettings& read) {
    if (!tank_) return refused(kNoTankOpen);
    const char16_t sep = typed.separator;
    const TankSettings base = settingsIn(read, sep);
    // Checked as it would be written over what the tab read; written over
    // what is stored when the transaction reads it.
    TankSettings checked = typed;
    // The step is not on the tab, so it is taken from the read settings, and the check never
    // judges a value the user could not edit.
    checked.step = base.step;
    if (const auto p = settingsProblem(checked)) return refused(refusal(*p, kSettingsNotStored));
    std::optional<Problem> mergedProblem;
    try {
        tanks_.store().change(*tank_, [&](std::optional<storage::Tank>& tank) {
            if (!tank) throw storage::StoreError(storage::Fault::NoTank, "no tank");
            TankSettings s = settingsIn(tank->settings, sep);
            if (typed.variant != base.variant) s.variant = typed.variant;
            if (typed.changePercent != base.changePercent) s.changePercent = typed.changePercent;
            if (typed.changeDay != base.changeDay) s.changeDay = typed.changeDay;
            for (std::size_t n = 0; n < kNutrients; ++n) {
                if (typed.tap[n] != base.tap[n]) s.tap[n] = typed.tap[n];
                if (typed.band[n] != base.band[n]) s.band[n] = typed.band[n];
            }
            if (s == settingsIn(tank->settings, sep)) {
                tank.reset();  // nothing of the user's to write
                return;
            }
            // Each side sound, yet not together (a band's two ends): nothing.
            if ((mergedProblem = settingsProblem(s))) {
                tank.reset();
                return;
            }
            tank->settings = s;
        });
    } catch (const storage::StoreError& e) {
        return failed(e);
    }
    // The merged problem is reported only after change returns, since the callback can only record
    // it.
    if (mergedProblem) return refused(refusal(*mergedProblem, kSettingsNotStored));
    return stored();
}

}  // namespace zel::layout
