// The logbook tab's presenter: what each button and each reload shows.

#include "layout/logview.h"

#include <utility>

namespace zel::layout {
namespace {

// Whether the settings the tab shows are the same in both: the kits' steps
// and the day of the plan are not on the tab.
bool sameShown(const TankSettings& a, const TankSettings& b) {
    const TankSettings x = settingsIn(a, b.separator);
    return x.variant == b.variant && x.changePercent == b.changePercent &&
           x.changeDay == b.changeDay && x.tap == b.tap && x.band == b.band;
}

}  // namespace

LogPresenter::LogPresenter(LogDesk& desk, LogView& view) : desk_(desk), view_(view) {
    desk_.onReload([this] { show(); });
}

void LogPresenter::refresh() {
    // The tab shown anew shows the settings as stored.
    fresh_ = true;
    reload();
}

void LogPresenter::reload() {
    followed_ = desk_.tanks().openName();
    generation_ = desk_.tanks().generation();
    done(desk_.reload(view_.separator(), view_.today()));
}

void LogPresenter::tick() {
    // Another tank opened, the file changed elsewhere, or midnight passed.
    if (followed_ != desk_.tanks().openName() || generation_ != desk_.tanks().generation() ||
        (desk_.tank() && view_.today() != desk_.today()))
        reload();
    else
        // The header may have been typed into since: whether there is
        // anything to apply.
        view_.showUptake(nutrient_);
}

std::optional<TankCharts> LogPresenter::printedCharts() {
    // A desk of its own: the tab keeps what it shows, and the page takes
    // what another window may have logged since.
    LogDesk fresh(desk_.tanks());
    if (!done(fresh.reload(view_.separator(), view_.today())) || !fresh.tank()) return std::nullopt;
    TankCharts out{*fresh.tank(), {}};
    for (std::size_t n = 0; n < kNutrients; ++n) out.charts[n] = fresh.chart(int(n));
    return out;
}

void LogPresenter::show() {
    const char16_t sep = view_.separator();
    if (selected_ && !desk_.entry(selected_)) selected_ = 0;
    std::vector<LogRow> rows;
    for (const LogEntry& e : desk_.entries()) rows.push_back({e.id, logCells(e, sep)});
    view_.showRows(rows, selected_);
    // The settings typed into stay as typed until saved, or another tank
    // is opened.
    if (fresh_ || settingsOf_ != desk_.tank() || sameShown(shownSettings_, view_.typedSettings())) {
        shownSettings_ = desk_.settings();
        settingsOf_ = desk_.tank();
        view_.showSettings(shownSettings_);
    }
    fresh_ = false;
    view_.showChart(desk_.tank() ? desk_.chart(nutrient_) : Chart{});
    showState();
}

void LogPresenter::showState() {
    LogState s;
    s.status = desk_.status();
    s.open = desk_.tank().has_value();
    s.picked = s.open && selected_ && desk_.entry(selected_);
    s.canUndo = s.open && desk_.canUndo();
    view_.showState(s);
    view_.showUptake(nutrient_);
}

bool LogPresenter::done(const TankOutcome& outcome) {
    if (!outcome.ok) view_.showError(outcome.problem);
    return outcome.ok;
}

void LogPresenter::pickChart(int nutrient) {
    nutrient_ = nutrient < 0 || nutrient >= int(kNutrients) ? 0 : nutrient;
    view_.showChart(desk_.tank() ? desk_.chart(nutrient_) : Chart{});
    view_.showUptake(nutrient_);
}

void LogPresenter::select(std::int64_t id) {
    selected_ = id;
    showState();
}

void LogPresenter::add() {
    if (!desk_.tank()) return;
    // The date of the moment the editor opens, past midnight too.
    view_.openEditor(kNewEntryCaption, desk_.newEntry(view_.today()));
}

void LogPresenter::edit(std::int64_t id) {
    if (const LogEntry* e = desk_.entry(id))
        view_.openEditor(kEditEntryCaption, entryIn(*e, view_.separator()));
}

bool LogPresenter::store(const LogEntry& typed) {
    if (typed.id) selected_ = typed.id;
    return done(typed.id ? desk_.update(typed) : desk_.add(typed));
}

void LogPresenter::askRemove(std::int64_t id) {
    if (const LogEntry* e = desk_.entry(id)) view_.confirmRemove(id, confirmDeleteEntry(*e));
}

void LogPresenter::remove(std::int64_t id) {
    if (selected_ == id) selected_ = 0;
    done(desk_.remove(id));
}

void LogPresenter::undo() {
    done(desk_.undoRemove());
}

void LogPresenter::saveSettings(const TankSettings& typed) {
    // Stored, the tab shows the settings as stored: the user's with what
    // was saved elsewhere meanwhile. Refused, they stay as typed to mend.
    fresh_ = true;
    if (!done(desk_.saveSettings(typed, shownSettings_))) fresh_ = false;
}

Date localDate(int year, unsigned month, unsigned day) {
    using namespace std::chrono;
    return sys_days(
        year_month_day(std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)));
}

}  // namespace zel::layout
