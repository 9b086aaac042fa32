// zelcalc: the program entry. With one of the command line's commands or
// options it is the command line (cli/cli.h), which creates no window and no
// application object (--pdf excepted, whose page needs fonts: qt/pdf.h);
// otherwise it creates the one main window and runs it, the toolkit taking
// its own arguments (-session, -style, -platform ...).

#include <QApplication>
#include <QIcon>
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "qt/pdf.h"
#include "qt/pictures.h"
#include "qt/platform.h"
#include "qt/window.h"

int main(int argc, char* argv[]) {
    if (const std::vector<std::string> args(argv + 1, argv + argc); zel::cli::ownsArguments(args))
        return zel::cli::run(args, zel::ui::systemDecimalSeparator(), std::cout, std::cerr,
                             {.writePdf = zel::app::writePlanPdfOffscreen});
    QApplication app(argc, argv);
    zel::ui::loadTahoma();
    zel::ui::loadQtTranslations();
    // The icon of the window and task bar; the desktop entry
    // org.example.zelcalc.desktop names the same icon for menus and launchers
    // and, on Wayland, is found by this name.
    QApplication::setWindowIcon(zel::ui::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zelcalc"));
    zel::ui::TForm2 form2;
    form2.show();
    return app.exec();
}
