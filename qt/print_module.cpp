// zelcalc-print: Qt's print dialog and printer, loaded by the window on the
// first print (qt/printer.h). Its one entry runs the dialog and, on OK, hands
// the printer chosen to the window's page writer.

#include <QPrintDialog>
#include <QPrinter>

#include "qt/qtprinter.h"

extern "C" Q_DECL_EXPORT void zelcalcPrintDialog(
    QWidget* parent, const zel::ui::PrintSetup& setup,
    const std::function<void(zel::ui::Printer&)>& print) {
    QPrinter printer(QPrinter::HighResolution);
    // The locale's paper until the dialog chooses another.
    printer.setPageSize(
        QPageSize(setup.paperPoints, QPageSize::Point, QString(), QPageSize::FuzzyMatch));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(setup.documentName);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(setup.title);
    if (dialog.exec() != QDialog::Accepted) return;
    zel::ui::QtPrinter chosen(printer);
    print(chosen);
}
