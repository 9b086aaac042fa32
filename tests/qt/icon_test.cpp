// The application icon: one picture per size of the icon theme, each drawn
// on its own pixel grid, and the window's icon offering those up to 128 px.

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QtTest>

#include "qt/pictures.h"

using namespace zel::ui;

namespace {

QString iconFile(int px) {
    return px == 128 ? QStringLiteral(":/assets/zelcalc.png")
                     : QStringLiteral(":/assets/zelcalc-%1.png").arg(px);
}

}  // namespace

class IconTest : public QObject {
    Q_OBJECT
  private slots:
    void sizes_data() {
        QTest::addColumn<int>("px");
        for (const int px : {ZEL_ICON_SIZES})
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(px))) << px;
    }

    // Each size is its own 8-bit RGBA picture, transparent in the corner, with
    // the calculator's left and top edges on whole pixels: a picture scaled
    // from another size would show a half-covered edge there.
    void sizes() {
        QFETCH(int, px);
        QFile file(iconFile(px));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray png = file.readAll();
        QCOMPARE(int(png.at(24)), 8);  // bit depth
        QCOMPARE(int(png.at(25)), 6);  // colour type: RGB with alpha
        const QImage image = QImage::fromData(png);
        QCOMPARE(image.size(), QSize(px, px));
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(px / 2, px / 2)), 255);

        const auto firstOpaque = [&](QPoint from, QPoint step) {
            QPoint p = from;
            while (qAlpha(image.pixel(p)) == 0) p += step;
            return qAlpha(image.pixel(p));
        };
        QCOMPARE(firstOpaque({0, px / 2}, {1, 0}), 255);  // left edge
        QCOMPARE(firstOpaque({px / 2, 0}, {0, 1}), 255);  // top edge
    }

    // The window's icon has each of its sizes as drawn, none scaled from
    // another; the larger ones are the icon theme's alone.
    void windowIcon_data() {
        QTest::addColumn<int>("px");
        for (const int px : {ZEL_WINDOW_ICON_SIZES})
            QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(px))) << px;
    }
    void windowIcon() {
        QFETCH(int, px);
        const QIcon icon = applicationIcon();
        QVERIFY(icon.availableSizes().contains(QSize(px, px)));
        const QImage shown = icon.pixmap(QSize(px, px), 1.0).toImage();
        // (Compared premultiplied, as a pixmap holds a picture with alpha.)
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 QImage(iconFile(px)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
};

QTEST_MAIN(IconTest)
#include "icon_test.moc"
