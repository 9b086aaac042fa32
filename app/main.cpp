// zelcalc: the program entry. Creates the one main window and runs it.

#include <QApplication>
#include <QIcon>

#include "ui/platform.h"
#include "ui/tform2.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    zel::ui::loadTahoma();
    // The icon of the window and task bar; the desktop entry zelcalc.desktop
    // names the same icon for menus and launchers.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/zelcalc.png")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelcalc"));
    zel::ui::TForm2 form2;
    form2.show();
    return app.exec();
}
