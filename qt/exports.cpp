/*
 * Writes a byte buffer to a path whole or not at all, turns the failure's errno into a reason in
 * Russian, and builds the plan tabs' commands. saveWhole chooses by stat: character devices and
 * pipes get a straight stream, regular files and new names get a temporary file beside the target
 * that is synced and renamed over it, and a refused temporary falls back to writing in place.
 * PlanExport makes four window actions and enables them by the open tab. It puts them in the
 * context menus of TabSheet5 and TabSheet6 and everything on them. Each command reads the sheet
 * fresh from the window's fields: printing goes through the print dialog to print(), and PDF and
 * calendar files go through the whole-or-nothing writers. Failures go to failureBox_, which a test
 * can replace.
 */
#include "qt/exports.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>

#include "calc/planwriters.h"
#include "layout/tanks.h"
#include "qt/logbook.h"
#include "qt/pagecontrol.h"
#include "qt/platform.h"
#include "qt/printer.h"
#include "qt/printpage.h"
#include "qt/tanks.h"
#include "qt/window.h"

namespace zel::ui {
namespace {

// Writes all of `bytes` at `offset` on, retrying short writes; false with
// errno set on the first failure.
bool writeAll(int fd, const QByteArray& bytes, off_t offset, bool seekable) {
    // done counts the bytes already taken; each retry asks only for the rest, at offset+done when
    // seekable, so 100 bytes taken 60 then 40 land at offset and offset+60.
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            seekable ? ::pwrite(fd, bytes.constData() + done, bytes.size() - done, offset + done)
                     : ::write(fd, bytes.constData() + done, bytes.size() - done);
        // An interrupted call wrote nothing and is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing would loop forever; it is reported as EIO so the caller
            // always finds a nonzero errno.
            if (n == 0) errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

std::optional<SaveFailure> failed() {
    // errno is read at the call; a zero becomes EIO, so a failure built here never carries 0.
    return SaveFailure{errno ? errno : EIO};
}

// A device or a pipe takes the bytes as they come.
std::optional<SaveFailure> writeStream(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failed();
    const bool ok = writeAll(fd, bytes, 0, false);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    // A close error counts only when every write succeeded; otherwise the write's own error is the
    // one reported.
    if (::close(fd) != 0 && ok) return failed();
    if (!ok) return SaveFailure{error};
    return std::nullopt;
}

// In place, for a file in a folder where nothing new can be made: the room
// for the new text is reserved first, and the old text is put back if a
// write still fails.
std::optional<SaveFailure> writeInPlace(const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return failed();
    auto fail = [fd](int error) {
        ::close(fd);
        return SaveFailure{error};
    };
    QByteArray old;
    // The whole old content is kept in memory first so it can be written back if the new text
    // fails.
    for (char buf[65536];;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(errno);
        if (n == 0) break;
        old.append(buf, n);
    }
    // posix_fallocate returns its error instead of setting errno, and a length of 0 is refused,
    // hence at least 1. A failed reservation may have grown the file, so it is cut back to the old
    // length.
    if (const int e = ::posix_fallocate(fd, 0, std::max<off_t>(bytes.size(), 1)); e != 0) {
        (void)::ftruncate(fd, old.size());
        return fail(e);
    }
    // The truncate drops the old tail when the new text is shorter: old 500 bytes, new 300, bytes
    // 300 to 499 go.
    if (!writeAll(fd, bytes, 0, true) || ::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0) {
        // Taken before the restoring calls change errno.
        const int error = errno;
        // The old text fits in the blocks it had.
        (void)writeAll(fd, old, 0, true);
        (void)::ftruncate(fd, old.size());
        (void)::fsync(fd);
        return fail(error);
    }
    if (::close(fd) != 0) return failed();
    return std::nullopt;
}

}  // namespace

std::optional<SaveFailure> saveWhole(const QString& path, const QByteArray& bytes) {
    // The path in the file system's encoding, as the POSIX calls need it.
    QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // stat follows symbolic links, so a link to a FIFO is written as a stream.
    const bool exists = ::stat(name.constData(), &st) == 0;
    if (exists) {
        if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return writeStream(name, bytes);
        if (!S_ISREG(st.st_mode)) return SaveFailure{0, true};
        // The file a link points to is the one replaced, the link stays.
        name = QFile::encodeName(QFileInfo(path).canonicalFilePath());
    } else if (errno != ENOENT) {
        return failed();
    }

    // mkostemp fills the six X's in place. The temporary sits in the target's folder, so the
    // rename stays on one file system.
    QByteArray temporary = name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // Only a permission refusal on an existing file that access() reports writable falls back
        // to writing in place.
        if (exists && (error == EACCES || error == EPERM) && ::access(name.constData(), W_OK) == 0)
            return writeInPlace(name, bytes);
        return SaveFailure{error};
    }
    // Every later failure closes and removes the temporary, so no stray file is left.
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return SaveFailure{error};
    };
    // The new file keeps the old one's permissions, or takes the usual ones.
    mode_t mode = st.st_mode & 07777;
    if (!exists) {
        // The umask can only be read by setting it, so it is restored at once; a mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // mkostemp creates the file private to its owner, so the wanted mode is set explicitly.
    if (::fchmod(fd, mode) != 0) return fail(errno);
    // The data reaches the disk before the name moves, so a full disk fails here with the old file
    // intact.
    if (!writeAll(fd, bytes, 0, true) || ::fsync(fd) != 0) return fail(errno);
    // fail() would close the descriptor a second time, so the temporary is removed here directly.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SaveFailure{error};
    }
    // rename replaces the old file in one step; when it fails, the old file is untouched.
    if (::rename(temporary.constData(), name.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SaveFailure{error};
    }
    return std::nullopt;
}

QString failureText(const SaveFailure& f) {
    // Checked first because such a failure carries error 0.
    if (f.notRegular) return QStringLiteral("это не файл, а папка или устройство");
    switch (f.error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("на диске не хватает места");
        case EACCES:
        case EPERM:
            return QStringLiteral("нет прав на запись");
        case EROFS:
            return QStringLiteral("диск доступен только для чтения");
        case ENOENT:
            return QStringLiteral("такой папки нет");
        case ENOTDIR:
            return QStringLiteral("путь проходит через файл, а не папку");
        case ENAMETOOLONG:
            return QStringLiteral("слишком длинное имя");
        case EIO:
            return QStringLiteral("ошибка ввода-вывода");
        default:
            // Any other error shows its number.
            return QStringLiteral("ошибка записи (код %1)").arg(f.error);
    }
}

QString cannotSave(const QString& path, const SaveFailure& failure) {
    return QStringLiteral("Не удалось сохранить «%1»: %2").arg(path, failureText(failure));
}

namespace {

QString askSavePath(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить в календарь"), suggested,
                                        QStringLiteral("Календарь iCalendar (*.ics)"));
}

void showWarning(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::warning(parent, caption, text);
}

// The plan tab that is open: 0 for "Вариант 1", 1 for "Вариант 2", -1 otherwise.
int openPlan(const TForm2& w) {
    const int index = w.RzPageControl1->currentIndex();
    return index == 0 || index == 1 ? index : -1;
}

}  // namespace

PlanExport::PlanExport(TForm2& window)
    : QObject(&window), window_(window), saveDialog_(askSavePath), failureBox_(showWarning) {
    setObjectName(QStringLiteral("PlanExport"));
    // Each action belongs to the window with a window-wide shortcut context, so its shortcut works
    // from any focused child, with or without a menu.
    auto action = [&](const QString& text, const QKeySequence& keys, void (PlanExport::*run)()) {
        auto* a = new QAction(text, &window);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, run);
        window.addAction(a);
        return a;
    };
    copyAction = action(QStringLiteral("Копировать план"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &PlanExport::copyPlan);
    printAction = action(QStringLiteral("Печать…"), QKeySequence(Qt::CTRL | Qt::Key_P),
                         &PlanExport::printPlan);
    printChartsAction =
        action(QStringLiteral("Печать с графиками…"), QKeySequence(), &PlanExport::printWithCharts);
    calendarAction =
        action(QStringLiteral("Сохранить в календарь…"), QKeySequence(), &PlanExport::saveCalendar);

    // Re-evaluated on every tab change, then once for the tab open now.
    connect(window.RzPageControl1, &QTabWidget::currentChanged, this, &PlanExport::enable);
    enable();

    // Only the page and the widgets on it when this runs get the menu.
    for (QWidget* page : {window.TabSheet5, window.TabSheet6}) {
        QList<QWidget*> targets = page->findChildren<QWidget*>();
        targets.prepend(page);
        for (QWidget* target : targets) {
            target->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(target, &QWidget::customContextMenuRequested, this,
                    [this, target](const QPoint& pos) { showMenu(target, pos); });
        }
    }
}

void PlanExport::enable() {
    // The commands belong to the plan tabs.
    const bool plan = openPlan(window_) >= 0;
    for (QAction* a : {copyAction, printAction, calendarAction}) a->setEnabled(plan);
    // The chart print also needs an open tank.
    printChartsAction->setEnabled(plan && window_.tankDesk().openName().has_value());
}

void PlanExport::showMenu(QWidget* on, const QPoint& pos) {
    // An edit field keeps its own entries (undo, copy, paste, ...) on top.
    auto* edit = qobject_cast<QLineEdit*>(on);
    QMenu* menu = edit ? edit->createStandardContextMenu() : new QMenu(on);
    // The menu, including a field's standard one made per request, deletes itself when closed; the
    // shared actions are not owned by it and survive.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (edit) menu->addSeparator();
    // A tank may have been opened or closed since the tab was.
    enable();
    menu->addActions({copyAction, printAction, printChartsAction, calendarAction});
    menu->popup(on->mapToGlobal(pos));
}

DosingMode PlanExport::mode() const {
    return window_.mode();
}

PlanSheet PlanExport::sheet() const {
    // Each field's text is read at the call, so the sheet always reflects the window as it stands.
    return buildPlanSheet([this](Field f) { return window_.edit(f)->text().toStdU16String(); },
                          mode(), window_.form().separator());
}

void PlanExport::copyPlan() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(planClipboardTable(sheet())));
}

void PlanExport::printPlan() {
    runPrintDialog(nullptr);
}

void PlanExport::printWithCharts() {
    // A direct call off the plan tabs does nothing, whatever the action's state.
    if (openPlan(window_) < 0) return;
    const std::optional<TankCharts> charts = window_.logbook().presenter().printedCharts();
    // No charts, no dialog.
    if (charts) runPrintDialog(&*charts);
}

void PlanExport::runPrintDialog(const TankCharts* charts) {
    // The locale's paper until the dialog chooses another.
    const Paper paper = localePaper();
    // The document's name is also the PDF printer's file name: no colon,
    // which Windows forbids.
    const PrintSetup setup{QSizeF(paper.width, paper.height),
                           QStringLiteral("ZEL — недельные планы внесения"),
                           QStringLiteral("Печать")};
    const QString problem =
        ui::runPrintDialog(&window_, setup, [&](Printer& printer) { print(printer, charts); });
    if (!problem.isEmpty()) fail(problem);
}

void PlanExport::print(Printer& printer, const TankCharts* charts) {
    // The page is laid out for the paper chosen, portrait; a landscape sheet
    // takes the portrait page scaled to fit.
    const QSizeF size = printer.paperPoints();
    // Smaller side as width: a landscape A4 of 842 by 595 points becomes Paper{595, 842}.
    const Paper paper{std::min(size.width(), size.height()), std::max(size.width(), size.height())};
    // The dialog's PDF printer: the same file as --pdf writes, whole or not
    // at all.
    if (const QString path = printer.pdfFile(); !path.isEmpty()) {
        // The PDF printer's file is written by writePlanPdf with the same whole-or-nothing rule,
        // not painted through the device.
        if (const auto failure = writePlanPdf(sheet(), path, paper, charts))
            fail(cannotSave(path, *failure));
        return;
    }
    // Painting then covers the whole sheet, margins included.
    printer.useFullPage();
    QPainter painter;
    if (!painter.begin(&printer.device())) {
        fail(QStringLiteral("Не удалось начать печать."));
        return;
    }
    const QRectF sheetOfPaper = printer.paperRect();
    paintPlanPage(painter, sheetOfPaper, sheet(), paper);
    if (charts) {
        // The charts take a second page after the plans.
        printer.device().newPage();
        paintPlanPage(painter, sheetOfPaper, chartPage(*charts, paper));
    }
    painter.end();
}

void PlanExport::saveCalendar() {
    const int variant = openPlan(window_);
    if (variant < 0) return;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(folder).filePath(QStringLiteral("ZEL вариант %1.ics").arg(variant + 1));
    QString path = saveDialog_(&window_, suggested);
    if (path.isEmpty()) return;
    // A suffix is added only when there is none: "plan" becomes "plan.ics", "plan.txt" stays.
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ics");

    const Date start = localToday();
    const auto stamp =
        std::chrono::sys_seconds(std::chrono::seconds(QDateTime::currentSecsSinceEpoch()));
    const std::string ics = planIcs(sheet(), variant, start, stamp);

    // Whole or not at all: a failure leaves the earlier calendar as it was.
    if (const auto failure = saveWhole(path, QByteArray::fromStdString(ics)))
        fail(cannotSave(path, *failure));
}

void PlanExport::fail(const QString& text) {
    // The caption is derived from the running program's path.
    failureBox_(&window_, applicationTitle(QCoreApplication::applicationFilePath()), text);
}

void wirePlanExport(TForm2& window) {
    // Parented to the window through QObject(&window), so the window deletes it; no pointer is
    // kept.
    new PlanExport(window);
}

}  // namespace zel::ui
