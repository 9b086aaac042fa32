// zelcalc: the program entry. Without arguments it creates the one main
// window and runs it; with arguments it is the command line (app/cli.h),
// which creates no window and no application object (--pdf excepted, whose
// page needs fonts: app/pdfout.h).

#include <QApplication>
#include <QIcon>
#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/pdfout.h"
#include "ui/pictures.h"
#include "ui/platform.h"
#include "ui/tform2.h"

int main(int argc, char* argv[]) {
    if (argc > 1) {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return zel::cli::run(args, zel::ui::systemDecimalSeparator(), std::cout, std::cerr,
                             {.writePdf = zel::app::writePlanPdfOffscreen});
    }
    QApplication app(argc, argv);
    zel::ui::loadTahoma();
    // The icon of the window and task bar; the desktop entry
    // org.example.zelcalc.desktop names the same icon for menus and launchers
    // and, on Wayland, is found by this name.
    QApplication::setWindowIcon(zel::ui::applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.zelcalc"));
    zel::ui::TForm2 form2;
    form2.show();
    return app.exec();
}
