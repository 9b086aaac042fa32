#pragma once
// The printer as the plans' page needs it. Qt's print support (QPrinter and
// its dialog) lives in a module of its own, zelcalc-print, loaded on the
// first print: linked into the window it was mapped and relocated at every
// start, a third of a megabyte before the first frame, for the few users who
// print.

#include <QPagedPaintDevice>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>

class QWidget;

namespace zel::ui {

class Printer {
  public:
    virtual ~Printer() = default;
    // The paper chosen, in points, as the dialog left it.
    virtual QSizeF paperPoints() const = 0;
    // The file of the dialog's PDF printer; empty for a real printer.
    virtual QString pdfFile() const = 0;
    // The page keeps its own margins from the edge of the paper.
    virtual void useFullPage() = 0;
    virtual QPagedPaintDevice& device() = 0;
    // The whole sheet in device pixels.
    virtual QRectF paperRect() const = 0;
};

// What the print dialog opens with.
struct PrintSetup {
    QSizeF paperPoints;    // portrait
    QString documentName;  // also the PDF printer's file name
    QString title;         // the dialog's caption
};

// Opens the print dialog over `parent`; on OK `print` gets the printer
// chosen. Returns why the dialog could not open (the print module is
// missing or damaged), else an empty text.
QString runPrintDialog(QWidget* parent, const PrintSetup& setup,
                       const std::function<void(Printer&)>& print);

// Another folder to look for the module in, before the program's own
// (a test's program is not beside it).
void addPrintModuleFolder(const QString& folder);

}  // namespace zel::ui
