#pragma once
// The plan tabs' commands: "Копировать план" (Ctrl+Shift+C), "Печать…"
// (Ctrl+P), "Печать с графиками…" and "Сохранить в календарь…", in a context
// menu on both grids (after an edit field's own entries) and as shortcuts
// that work wherever the focus is while a plan tab is open. Each takes the
// plans as the window shows them at that moment: the grid texts, the header
// texts and the mode. Printing with the charts adds the page of the open
// tank's charts (layout/page.h) after the plans; it waits for a tank.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "calc/plansheet.h"
#include "layout/page.h"

class QAction;
class QPoint;
class QWidget;

namespace zel::ui {

class Printer;
class TForm2;

// Why a file could not be written: the system's error number, or a target
// that is neither a regular file, a character device nor a pipe.
struct SaveFailure {
    int error = 0;  // errno; 0 with notRegular
    bool notRegular = false;
};

// Writes `bytes` to `path` whole or not at all, and says why not: every write
// is checked and flushed to the disk before the file takes the name, so a full
// disk leaves the earlier file as it was.
//  - A regular file or a new name: written to a temporary file beside it and
//    renamed over it (keeping the old file's permissions). Where no file can
//    be made beside it (a read-only folder), an existing writable file is
//    written in place with its room reserved first, and put back as it was
//    if a write fails.
//  - A character device or a pipe (/dev/stdout, a FIFO): written in place,
//    never replaced.
//  - Anything else (a folder, a socket, a block device): refused, untouched.
// A symbolic link is followed: the file it points to is written.
//   saveWhole("/tmp/full/plan.pdf", pdf) -> SaveFailure{ENOSPC}, old plan.pdf whole
std::optional<SaveFailure> saveWhole(const QString& path, const QByteArray& bytes);

// The reason in the window's language: "на диске не хватает места".
QString failureText(const SaveFailure& failure);
// The whole message of a file not saved:
//   cannotSave("/tmp/full/a.ics", {ENOSPC}) -> "Не удалось сохранить «/tmp/full/a.ics»: на диске не
//   хватает места"
QString cannotSave(const QString& path, const SaveFailure& failure);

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
    // The print dialog for the plans and the open tank's charts as they
    // stand in the store now; nothing with no tank open.
    void printWithCharts();
    // What the print dialog's OK does: the page on the printer's paper, or
    // the PDF file its PDF printer names; the page of `charts` after it.
    void print(Printer& printer, const TankCharts* charts = nullptr);
    void saveCalendar();

    QAction* copyAction = nullptr;
    QAction* printAction = nullptr;
    QAction* printChartsAction = nullptr;
    QAction* calendarAction = nullptr;

  private:
    void showMenu(QWidget* on, const QPoint& pos);
    // On a plan tab; printing with the charts also with a tank open.
    void enable();
    void runPrintDialog(const TankCharts* charts);
    void fail(const QString& text);

    TForm2& window_;
    SaveDialog saveDialog_;
    FailureBox failureBox_;
};

// Builds the commands on the window; called once from its constructor.
void wirePlanExport(TForm2& window);

}  // namespace zel::ui
