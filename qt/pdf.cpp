#include "qt/pdf.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <optional>

#include "qt/printpage.h"
#include "qt/platform.h"

namespace zel::app {

std::string writePlanPdfOffscreen(const PlanSheet& sheet, const std::string& path,
                                  std::optional<Paper> paper) {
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
    // "-" is standard output, as a character device or a pipe is written.
    const QString target =
        path == "-" ? QStringLiteral("/dev/stdout") : QString::fromStdString(path);
    const auto failure = ui::writePlanPdf(sheet, target, paper.value_or(ui::localePaper()));
    if (!failure) return {};
    if (failure->notRegular) return "not a regular file, a character device or a pipe";
    // The command line speaks English throughout; the application object has
    // set the locale, and strerror() would answer in the user's language.
    const char* reason = ::strerrordesc_np(failure->error);
    return reason ? reason : "error " + std::to_string(failure->error);
}

}  // namespace zel::app
