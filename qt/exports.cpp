#include "qt/exports.h"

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
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QSaveFile>
#include <QStandardPaths>

#include "calc/planwriters.h"
#include "qt/pagecontrol.h"
#include "qt/printpage.h"
#include "qt/platform.h"
#include "qt/window.h"

namespace zel::ui {
namespace {

QString askSavePath(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Сохранить в календарь"), suggested,
                                        QStringLiteral("Календарь iCalendar (*.ics)"));
}

void showWarning(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox::warning(parent, caption, text);
}

QString cannotSave(const QString& path, const QString& reason) {
    return QStringLiteral("Не удалось сохранить «%1»: %2").arg(path, reason);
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
    auto action = [&](const QString& text, const QKeySequence& keys, void (PlanExport::*run)()) {
        auto* a = new QAction(text, &window);
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, run);
        window.addAction(a);
        return a;
    };
    copyAction = action(QStringLiteral("Копировать план"),
                        QKeySequence(QStringLiteral("Ctrl+Shift+C")), &PlanExport::copyPlan);
    printAction = action(QStringLiteral("Печать…"), QKeySequence(QStringLiteral("Ctrl+P")),
                         &PlanExport::printPlan);
    calendarAction =
        action(QStringLiteral("Сохранить в календарь…"), QKeySequence(), &PlanExport::saveCalendar);

    // The commands belong to the plan tabs.
    auto enable = [this] {
        const bool plan = openPlan(window_) >= 0;
        for (QAction* a : {copyAction, printAction, calendarAction}) a->setEnabled(plan);
    };
    connect(window.RzPageControl1, &QTabWidget::currentChanged, this, enable);
    enable();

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

void PlanExport::showMenu(QWidget* on, const QPoint& pos) {
    // An edit field keeps its own entries (undo, copy, paste, ...) on top.
    auto* edit = qobject_cast<QLineEdit*>(on);
    QMenu* menu = edit ? edit->createStandardContextMenu() : new QMenu(on);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (edit) menu->addSeparator();
    menu->addActions({copyAction, printAction, calendarAction});
    menu->popup(on->mapToGlobal(pos));
}

DosingMode PlanExport::mode() const {
    if (window_.RzRadioButton2->isChecked()) return DosingMode::Phosphate;
    if (window_.RzRadioButton3->isChecked()) return DosingMode::SeparateMacro;
    return DosingMode::Nitrate;
}

PlanSheet PlanExport::sheet() const {
    return buildPlanSheet([this](Field f) { return window_.edit(f)->text().toStdU16String(); },
                          mode(), window_.form().separator());
}

void PlanExport::copyPlan() {
    QGuiApplication::clipboard()->setText(QString::fromStdString(planClipboardTable(sheet())));
}

void PlanExport::printPlan() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(QStringLiteral("ZEL: недельные планы внесения"));
    QPrintDialog dialog(&printer, &window_);
    dialog.setWindowTitle(QStringLiteral("Печать"));
    if (dialog.exec() != QDialog::Accepted) return;
    // The dialog's PDF printer: the same file as --pdf writes, through a
    // temporary file beside it, so a failure leaves no partial file.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        const QString path = printer.outputFileName();
        const QString problem = writePlanPdf(sheet(), path);
        if (!problem.isEmpty()) fail(cannotSave(path, problem));
        return;
    }
    // The page keeps its own margins from the edge of the paper.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        fail(QStringLiteral("Не удалось начать печать."));
        return;
    }
    paintPlanPage(painter, printer.paperRect(QPrinter::DevicePixel), sheet());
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
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".ics");

    const QDate today = QDate::currentDate();
    const auto start = std::chrono::sys_days(std::chrono::year_month_day(
        std::chrono::year(today.year()), std::chrono::month(today.month()),
        std::chrono::day(today.day())));
    const auto stamp =
        std::chrono::sys_seconds(std::chrono::seconds(QDateTime::currentSecsSinceEpoch()));
    const std::string ics = planIcs(sheet(), variant, start, stamp);

    // Written beside the target and renamed at the end: a failure leaves no
    // half-written calendar.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(ics.data(), qint64(ics.size())) != qint64(ics.size()) || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        fail(cannotSave(path, reason));
    }
}

void PlanExport::fail(const QString& text) {
    failureBox_(&window_, applicationTitle(QCoreApplication::applicationFilePath()), text);
}

void wirePlanExport(TForm2& window) {
    new PlanExport(window);
}

}  // namespace zel::ui
