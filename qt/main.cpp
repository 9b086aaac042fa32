// zelcalc: the program entry. With anything but the toolkit's own arguments
// it is the command line (cli/cli.h), which creates no window and no
// application object (--pdf excepted, whose page needs fonts: qt/pdf.h), so a
// mistyped option is answered rather than handed to the toolkit; otherwise it
// creates the one main window and runs it, the toolkit taking its own
// arguments (-session, -style, -platform ...).

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/stdio.h"
#include "qt/pdf.h"
#include "qt/pictures.h"
#include "qt/platform.h"
#include "qt/window.h"
#include "storage/location.h"

namespace {

// What the toolkit says while it looks for a display: kept back, because
// when no window can open the user gets one line instead of the plugin
// loader's report and an abort; when the window opens it is passed on.
QStringList startMessages;
const char* platformArgument = nullptr;  // -platform NAME, when given

void holdStartMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        startMessages << text;
        return;
    }
    QByteArray platform =
        platformArgument ? QByteArray(platformArgument) : qgetenv("QT_QPA_PLATFORM");
    if (const qsizetype colon = platform.indexOf(':'); colon >= 0) platform.truncate(colon);
    std::string reason;
    if (!platform.isEmpty() && platform != "xcb" && platform != "wayland")
        reason = "the display platform '" + platform.toStdString() + "' is not available";
    else if (qEnvironmentVariableIsEmpty("DISPLAY") &&
             qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        reason = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    else if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        reason =
            "cannot connect to the display '" + qEnvironmentVariable("DISPLAY").toStdString() + "'";
    else
        reason = "cannot connect to the Wayland display '" +
                 qEnvironmentVariable("WAYLAND_DISPLAY").toStdString() + "'";
    std::fprintf(stderr,
                 "zelcalc: cannot open the window: %s; the commands work without one, see "
                 "'zelcalc --help'\n",
                 reason.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (zel::cli::ownsArguments(args)) {
        zel::cli::Services services;
        services.writePdf = zel::app::writePlanPdfOffscreen;
        services.writeFile = zel::app::writeFileWhole;
        return zel::cli::run(args, zel::ui::systemDecimalSeparator(), zel::cli::standardOutput(),
                             zel::cli::standardError(), services);
    }
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "-platform" || std::string_view(argv[i]) == "--platform")
            platformArgument = argv[i + 1];
    const QtMessageHandler standard = qInstallMessageHandler(holdStartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(standard);
    for (const QString& text : std::as_const(startMessages)) qWarning().noquote() << text;
    startMessages.clear();
    zel::ui::loadTahoma();
    zel::ui::loadQtTranslations();
    // The icon of the window and task bar; the desktop entry
    // org.example.zelcalc.desktop names the same icon for menus and launchers
    // and, on Wayland, is found by this name.
    QApplication::setWindowIcon(zel::ui::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zelcalc"));
    // The tanks' file: --data FILE, or the platform's place for it.
    const std::optional<std::string> data = zel::cli::windowDataFile(args);
    zel::ui::TForm2 form2(data ? std::filesystem::path(*data) : zel::storage::defaultStorePath());
    form2.show();
    return app.exec();
}
