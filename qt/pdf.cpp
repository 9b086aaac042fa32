#include "qt/pdf.h"

#include <QGuiApplication>
#include <cstdio>
#include <optional>

#include "qt/printpage.h"
#include "qt/platform.h"

namespace zel::app {

std::string writePlanPdfOffscreen(const PlanSheet& sheet, const std::string& path) {
    static char name[] = "zelcalc", platform[] = "-platform", offscreen[] = "offscreen";
    static char* argv[] = {name, platform, offscreen, nullptr};
    static int argc = 3;
    // Qt's notes about the session (no XDG_RUNTIME_DIR, no display) are no
    // business of a command that writes a file; its errors still show.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    // An application object made by the caller serves as well.
    std::optional<QGuiApplication> app;
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    ui::loadTahoma();
    return ui::writePlanPdf(sheet, QString::fromStdString(path)).toStdString();
}

}  // namespace zel::app
