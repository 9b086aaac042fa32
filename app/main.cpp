// zelcalc: the program entry. Creates the one main window and runs it.

#include <QApplication>

#include "ui/platform.h"
#include "ui/tform2.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    zel::ui::loadTahoma();
    zel::ui::TForm2 form2;
    form2.show();
    return app.exec();
}
