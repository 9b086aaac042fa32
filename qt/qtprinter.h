#pragma once
// A Printer over Qt's QPrinter: the print module's, and the tests' that
// print without the dialog. Only what links Qt's print support includes it.

#include <QPrinter>

#include "qt/printer.h"

namespace zel::ui {

class QtPrinter : public Printer {
  public:
    explicit QtPrinter(QPrinter& printer) : printer_(printer) {}
    QSizeF paperPoints() const override {
        return printer_.pageLayout().pageSize().size(QPageSize::Point);
    }
    QString pdfFile() const override {
        return printer_.outputFormat() == QPrinter::PdfFormat ? printer_.outputFileName()
                                                              : QString();
    }
    void useFullPage() override { printer_.setFullPage(true); }
    QPagedPaintDevice& device() override { return printer_; }
    QRectF paperRect() const override { return printer_.paperRect(QPrinter::DevicePixel); }

  private:
    QPrinter& printer_;
};

}  // namespace zel::ui
