#pragma once
// The logbook tab of the open tank: its settings, its logbook and the chart
// of where its levels are heading. What each button does, what is refused
// and why, and the chart's data are the desk's (layout/logbook.h); this side
// carries the fields' texts in and out, asks for an entry and for a
// confirmation, and paints the chart.
//
// The tab follows the tank the tanks tab has open: it reads the store again
// when the tab is shown and when another tank is opened; with none open it
// says so and its controls are disabled.

#include <QDialog>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "calc/logbook.h"
#include "calc/projection.h"
#include "layout/logview.h"
#include "layout/page.h"
#include "qt/controls.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zel::layout {
class LogDesk;
class TankDesk;
}  // namespace zel::layout

namespace zel::ui {

class TForm2;
class UptakePanel;

// The entry editor, built from layout::entryRows(). Its Save button hands
// the entry to `accept`; the dialog closes only when that takes it.
class EntryDialog : public QDialog {
  public:
    EntryDialog(QWidget* parent, const QString& caption, const LogEntry& entry, char16_t separator,
                std::function<bool(const LogEntry&)> accept);

    // The entry as the fields say it (the id of the one edited).
    LogEntry entry() const;
    QLineEdit* field(const char* name) const;
    const Registry& controls() const { return registry_; }

  private:
    Registry registry_;
    std::int64_t id_;
    char16_t separator_;
};

// The tab's widgets as a layout::LogView: what each button does and what
// the tab shows after it are the presenter's (layout/logview.h).
class LogTab : public QObject, private layout::LogView {
    Q_OBJECT
  public:
    LogTab(TForm2& window, layout::TankDesk& tanks);
    ~LogTab() override;

    // Runs the entry editor; true when it was accepted. Tests fill it in.
    using EntryRun = std::function<bool(EntryDialog& dialog)>;
    using ConfirmBox = std::function<bool(QWidget* parent, const QString& text)>;
    // The local date the projection starts from.
    using Today = std::function<Date()>;
    void setEntryRun(EntryRun run) { entryRun_ = std::move(run); }
    void setConfirmBox(ConfirmBox box) { confirmBox_ = std::move(box); }
    void setToday(Today today) { today_ = std::move(today); }

    layout::LogDesk& desk() { return *desk_; }
    // Beside the chart: the uptake of the nutrient charted.
    UptakePanel& uptake() { return *uptake_; }

    // What the tab does and shows: the window reports to it when the tab
    // is shown (refresh), each tick, and for the printed charts.
    layout::LogPresenter& presenter() { return *presenter_; }

    QLabel* status = nullptr;
    PickTable* table = nullptr;
    ChartView* chart = nullptr;
    QComboBox* chartPick = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* undoButton = nullptr;
    QPushButton* saveButton = nullptr;
    QComboBox* variant = nullptr;
    QLineEdit* change = nullptr;
    QComboBox* changeDay = nullptr;
    std::array<QLineEdit*, kNutrients> tap{};
    std::array<QLineEdit*, kNutrients> band{};

    // The entry of the row selected, 0 for none.
    std::int64_t selectedId() const;
    // The settings' fields as they stand.
    TankSettings typedSettings() const override;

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
    UptakePanel* uptake_ = nullptr;  // a child of the window
    EntryRun entryRun_;
    ConfirmBox confirmBox_;
    Today today_;
    std::vector<QWidget*> controls_;  // disabled with no tank open
    std::unique_ptr<layout::LogPresenter> presenter_;
};

}  // namespace zel::ui
