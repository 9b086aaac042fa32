// The bare Qt window the calculator's start-up is measured against: as many
// fields and labels, placed in a grid, in a program that links Qt's widgets
// and nothing more. It runs like any program until it is ended;
// bench/frame_launch times its first frame from outside.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(788, 486);
    for (int i = 0; i < 160; ++i) {
        auto* e = new QLineEdit(QString::number(i), &window);
        e->setGeometry(4 + (i % 10) * 78, 4 + (i / 10) * 24, 74, 21);
    }
    for (int i = 0; i < 60; ++i) new QLabel(QStringLiteral("Label %1").arg(i), &window);
    window.show();
    return app.exec();
}
