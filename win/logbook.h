#pragma once
// The logbook tab of the Win32 window: the open tank's settings, its
// logbook and the chart of where its levels are heading. What each button
// does, what is refused and why, and the chart's data are the desk's
// (layout/logbook.h); this side carries the fields' texts in and out, asks
// for an entry (the entry editor, a modal dialog built from
// layout::entryRows()) and for a confirmation, and paints the chart.
//
// The tab follows the tank the tanks tab has open: it reads the store again
// when the tab is shown and, on each tick, when another tank was opened;
// with none open it says so and its controls are disabled.

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/logbook.h"
#include "calc/projection.h"
#include "layout/chart.h"
#include "layout/page.h"

namespace zel::layout {
class LogDesk;
class TankDesk;
struct TankOutcome;
}  // namespace zel::layout

namespace zel::win {

class TForm2;
class UptakePanel;

// The class of the entry editor's window, and of the chart's.
constexpr wchar_t kEntryDialogClass[] = L"ZelLogEntry";
constexpr wchar_t kChartClass[] = L"ZelChart";

// A control of the open entry editor by its row's name (layout::entryRows());
// nullptr for another name:
//   entryControl(dialog, layout::kEntryTests[0]) -> the NO3 field
HWND entryControl(HWND dialog, std::string_view name);

// Paints a chart onto `area` of `dc`, laid out at the area's size in the
// design's pixels and drawn `zoom` times that (the window's resolution over
// 96 dpi), so that its type grows with the window's; no chart (no line)
// leaves the chart's white alone.
void paintChart(HDC dc, const RECT& area, const Chart& chart, double zoom = 1);
// Paints a chart already laid out, its top-left corner at `corner` of `dc`
// and each unit of its layout `zoom` units of the context: the window's
// pixels, or a page's points on a printer (paintPlanPage). On a screen its
// type is smoothed; elsewhere it is the device's own text.
void paintChart(HDC dc, POINT corner, const ChartLayout& laid, double zoom);

class LogTab {
  public:
    using Today = std::function<Date()>;

    LogTab(TForm2& window, layout::TankDesk& tanks);
    ~LogTab();
    LogTab(const LogTab&) = delete;
    LogTab& operator=(const LogTab&) = delete;

    layout::LogDesk& desk() { return *desk_; }
    UptakePanel& uptake() { return *uptake_; }
    void setToday(Today today) { today_ = std::move(today); }

    // Reads the open tank's settings and logbook again and shows them.
    void refresh();
    // The open tank's charts as they stand in the store now, for the page
    // printed after the plans; none with no tank open, or when the store
    // fails (said in a box).
    std::optional<TankCharts> printedCharts();
    // The logbook's columns at the window's resolution, after the window
    // has placed its controls anew.
    void layOut();
    // Each tick: again when another tank was opened.
    void tick();
    // A control's notice (WM_COMMAND, from `from`); true when it was the tab's.
    bool command(HWND from, int code);
    // A notice of the logbook table (WM_NOTIFY); true when it was.
    bool notify(const NMHDR& n);
    // Enter on the logbook table edits the selected entry; true when it did.
    bool enter(HWND on);

    // The buttons, each as its click.
    void addEntry();
    void editEntry();  // also a double click or Enter in the table
    void removeEntry();
    void undoRemove();
    void saveSettings();

    // The chart control's window procedure (class kChartClass): paints the
    // chart its record points to.
    static LRESULT CALLBACK chartProc(HWND, UINT, WPARAM, LPARAM);

  private:
    char16_t separator() const;
    const LogEntry* selected() const;
    void edit(const std::u16string& caption, const LogEntry& entry, bool fresh);
    bool done(const layout::TankOutcome& outcome, HWND owner);
    void fillTable(std::int64_t select);
    void fillSettings();
    void showChart();
    void showState();

    TForm2& window_;
    std::unique_ptr<layout::LogDesk> desk_;
    std::unique_ptr<UptakePanel> uptake_;  // beside the chart
    Today today_;
    HWND table_ = nullptr, chart_ = nullptr, status_ = nullptr;
    std::vector<HWND> controls_;  // disabled with no tank open
    Chart shown_;                 // what the chart control paints
    std::optional<std::u16string> followed_;
};

}  // namespace zel::win
