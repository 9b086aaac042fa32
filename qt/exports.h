#pragma once
// The plan tabs' commands: "Копировать план" (Ctrl+Shift+C), "Печать…"
// (Ctrl+P) and "Сохранить в календарь…", in a context menu on both grids
// (after an edit field's own entries) and as shortcuts that work wherever the
// focus is while a plan tab is open. Each takes the plans as the window shows
// them at that moment: the grid texts, the header texts and the mode.

#include <QObject>
#include <QString>
#include <functional>

#include "calc/plansheet.h"

class QAction;
class QPoint;
class QWidget;

namespace zel::ui {

class TForm2;

class PlanExport : public QObject {
    Q_OBJECT
  public:
    explicit PlanExport(TForm2& window);

    // Asks where to save the calendar: the parent, the suggested path; an
    // empty answer cancels. Tests replace the file dialog.
    using SaveDialog = std::function<QString(QWidget* parent, const QString& suggested)>;
    void setSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
    // Reports a file that could not be written. Tests replace the message box.
    using FailureBox =
        std::function<void(QWidget* parent, const QString& caption, const QString& text)>;
    void setFailureBox(FailureBox box) { failureBox_ = std::move(box); }

    PlanSheet sheet() const;
    DosingMode mode() const;

    void copyPlan();
    void printPlan();
    void saveCalendar();

    QAction* copyAction = nullptr;
    QAction* printAction = nullptr;
    QAction* calendarAction = nullptr;

  private:
    void showMenu(QWidget* on, const QPoint& pos);
    void fail(const QString& text);

    TForm2& window_;
    SaveDialog saveDialog_;
    FailureBox failureBox_;
};

// Builds the commands on the window; called once from its constructor.
void wirePlanExport(TForm2& window);

}  // namespace zel::ui
