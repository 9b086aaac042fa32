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
#include "layout/logview.h"
#include "layout/page.h"

namespace zel::layout {
class LogDesk;
class TankDesk;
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

// The tab's controls as a layout::LogView: what each button does and what
// the tab shows after it are the presenter's (layout/logview.h).
class LogTab : private layout::LogView {
  public:
    using Today = std::function<Date()>;

    LogTab(TForm2& window, layout::TankDesk& tanks);
    ~LogTab() override;
    LogTab(const LogTab&) = delete;
    LogTab& operator=(const LogTab&) = delete;

    layout::LogDesk& desk() { return *desk_; }
    UptakePanel& uptake() { return *uptake_; }
    void setToday(Today today) { today_ = std::move(today); }

    // What the tab does and shows: the window reports to it when the tab
    // is shown (refresh), each tick, and for the printed charts.
    layout::LogPresenter& presenter() { return *presenter_; }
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

    // The entry of the row selected, 0 for none.
    std::int64_t selectedId() const;
    // The settings' fields as they stand.
    TankSettings typedSettings() const override;

    // The chart control's window procedure (class kChartClass): paints the
    // chart its record points to.
    static LRESULT CALLBACK chartProc(HWND, UINT, WPARAM, LPARAM);

  private:
    // layout::LogView
    char16_t separator() const override;
    Date today() const override { return today_(); }
    void showRows(const std::vector<layout::LogRow>& rows, std::int64_t selected) override;
    void showSettings(const TankSettings& settings) override;
    void showChart(const Chart& chart) override;
    void showState(const layout::LogState& state) override;
    void showUptake(int nutrient) override;
    void showError(const std::u16string& text) override;
    void openEditor(const std::u16string& caption, const LogEntry& entry) override;
    void confirmRemove(std::int64_t id, const std::u16string& text) override;

    TForm2& window_;
    std::unique_ptr<layout::LogDesk> desk_;
    std::unique_ptr<UptakePanel> uptake_;  // beside the chart
    Today today_;
    HWND table_ = nullptr, chart_ = nullptr, status_ = nullptr;
    std::vector<HWND> controls_;  // disabled with no tank open
    Chart shown_;                 // what the chart control paints
    std::unique_ptr<layout::LogPresenter> presenter_;
    HWND editor_ = nullptr;  // the entry editor while it stores
    bool filling_ = false;   // the table's own changes are no selection
};

}  // namespace zel::win
