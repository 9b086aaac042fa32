#include "qt/pdf.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <optional>

#include "qt/exports.h"
#include "qt/platform.h"
#include "qt/printpage.h"

namespace zel::app {
namespace {

// The command line speaks English throughout: strerror() would answer in
// the user's language once an application object has set the locale.
std::string reasonOf(const ui::SaveFailure& failure) {
    if (failure.notRegular) return "not a regular file, a character device or a pipe";
    const char* reason = ::strerrordesc_np(failure.error);
    return reason ? reason : "error " + std::to_string(failure.error);
}

}  // namespace

std::string writePlanPdfOffscreen(const PlanSheet& sheet, const std::string& path,
                                  std::optional<Paper> paper, const TankCharts* charts) {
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
    const auto failure = ui::writePlanPdf(sheet, target, paper.value_or(ui::localePaper()), charts);
    return failure ? reasonOf(*failure) : std::string();
}

std::string writeFileWhole(const std::string& path, const std::string& bytes) {
    const auto failure =
        ui::saveWhole(QString::fromStdString(path), QByteArray::fromStdString(bytes));
    return failure ? reasonOf(*failure) : std::string();
}

}  // namespace zel::app
