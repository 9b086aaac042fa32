#pragma once
// The logbook tab's decisions, once for every face: LogPresenter reads the
// desk (LogDesk) and tells a LogView what to show, as plain data (rows of
// cells with the entry each row shows, the status line, the chart, which
// controls act, the settings' texts); the view reports what the user did,
// entries named by their ids, never by a row.
//
//   struct Tab : LogView { ... };               // a window's controls
//   LogPresenter p(desk, tab);
//   p.refresh();                                -> tab.showRows({{7, {"2026-12-01", ...}}}, 0)
//   p.select(7); p.askRemove(7);                -> tab.confirmRemove(7, "Удалить запись от ...")
//   p.remove(7);                                // the entry of id 7, whatever the rows show now
//
// Every reload of the desk refills the view, whoever asked for it, so a
// table never stands over a logbook read since.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/logbook.h"
#include "calc/projection.h"
#include "layout/chart.h"
#include "layout/logbook.h"
#include "layout/page.h"

namespace zel::layout {

// One row of the logbook table: the entry it shows and its cells.
struct LogRow {
    std::int64_t id = 0;
    std::array<std::u16string, kLogColumns> cells;

    friend bool operator==(const LogRow&, const LogRow&) = default;
};

// Which of the tab's controls act, and the status line.
struct LogState {
    std::u16string status;
    bool open = false;     // a tank is open: every control but the status line acts
    bool picked = false;   // an entry is selected: Edit and Delete act
    bool canUndo = false;  // an entry deleted in this window can be put back
};

// What a face implements. The show* calls hand it what to show; the ask*
// calls ask the user, and the face reports the answer by calling the
// presenter (a modal window does so before it returns; a page may later).
class LogView {
  public:
    virtual ~LogView() = default;

    // --- What the presenter reads from the face ---
    virtual char16_t separator() const = 0;
    // The face's local date now.
    virtual Date today() const = 0;
    // The settings' fields as they stand, typed into or not.
    virtual TankSettings typedSettings() const = 0;

    // --- What the face shows ---
    // The table's rows; the row of `selected` (an entry id, 0 for none)
    // selected.
    virtual void showRows(const std::vector<LogRow>& rows, std::int64_t selected) = 0;
    virtual void showSettings(const TankSettings& settings) = 0;
    // The chart of the nutrient picked, laid out by the face on its size
    // (layoutChart); no tank: an empty chart, its white alone.
    virtual void showChart(const Chart& chart) = 0;
    virtual void showState(const LogState& state) = 0;
    // The uptake beside the chart, of nutrient 0, 1 or 2.
    virtual void showUptake(int nutrient) = 0;
    // A box with the text of a refusal or a fault, over the editor while it
    // is open.
    virtual void showError(const std::u16string& text) = 0;

    // --- What the face asks ---
    // The entry editor with `entry` in its fields; its Save hands the entry
    // typed to LogPresenter::store, and the editor closes when that takes it.
    virtual void openEditor(const std::u16string& caption, const LogEntry& entry) = 0;
    // Whether to delete; Yes calls LogPresenter::remove(id).
    virtual void confirmRemove(std::int64_t id, const std::u16string& text) = 0;
};

// A face's local date from its platform's calendar: localDate(2026, 12, 14).
Date localDate(int year, unsigned month, unsigned day);

class LogPresenter {
  public:
    // The view shows the desk from now on: after every reload of it.
    LogPresenter(LogDesk& desk, LogView& view);
    LogPresenter(const LogPresenter&) = delete;
    LogPresenter& operator=(const LogPresenter&) = delete;

    // The tab shown: reads the open tank's settings and logbook again, and
    // shows the settings as stored.
    void refresh();
    // Each tick: reads again when another tank was opened, another program
    // changed the file (TankDesk::generation()) or the face's date passed
    // midnight; the settings the user is typing stay as typed.
    void tick();
    // The open tank's charts as they stand in the store now, for the page
    // printed after the plans; none with no tank open or when the store
    // fails (said in a box).
    std::optional<TankCharts> printedCharts();

    // --- What the user did ---
    void pickChart(int nutrient);
    void select(std::int64_t id);  // 0: no row selected
    void add();
    void edit(std::int64_t id);
    // The editor's Save: true when the entry was stored (the editor closes).
    bool store(const LogEntry& typed);
    void askRemove(std::int64_t id);
    void remove(std::int64_t id);
    void undo();
    void saveSettings(const TankSettings& typed);

    std::int64_t selected() const { return selected_; }
    int nutrient() const { return nutrient_; }

  private:
    // Reads the desk again; the settings typed stay unless fresh_.
    void reload();
    // What the desk holds now, into the view.
    void show();
    void showState();
    bool done(const TankOutcome& outcome);

    LogDesk& desk_;
    LogView& view_;
    std::int64_t selected_ = 0;
    int nutrient_ = 0;
    // The tank the tab last read (or failed to read, said once), and the
    // store's generation then.
    std::optional<std::u16string> followed_;
    std::uint64_t generation_ = 0;
    // The settings as the view was last given them: what the user typed is
    // what differs from them.
    std::optional<std::u16string> settingsOf_;
    TankSettings shownSettings_;
    bool fresh_ = false;  // the next show() gives the settings anew
};

}  // namespace zel::layout
