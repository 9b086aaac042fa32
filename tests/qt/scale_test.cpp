// Bold stays bold at any scale: every bold caption of the window (the
// calculators' titles, the info tab's links and headings) draws more ink
// than the same caption in the regular weight, at 1x, 1.5x and 2x, and as
// the screen shows it (scale_test.x2 runs under QT_SCALE_FACTOR=2, where
// the window's own grab is the 2x one).

#include <QLabel>
#include <QPixmap>
#include <QtTest>
#include <map>

#include "layout/controls.h"
#include "qt/pagecontrol.h"
#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {

// The pixels of a picture that differ from its most frequent colour.
int ink(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    int most = 0;
    for (auto [rgb, n] : counts) most = std::max(most, n);
    return int(image.width()) * int(image.height()) - most;
}

// The label drawn at `ratio` device pixels a pixel; 0 means as the screen
// draws it.
QImage drawn(QWidget* label, qreal ratio) {
    if (ratio == 0) return label->grab().toImage();
    QPixmap picture(label->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    label->render(&picture);
    return picture.toImage();
}

}  // namespace

class ScaleTest : public QObject {
    Q_OBJECT
  private slots:
    void boldStaysBold_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << qreal(1);
        QTest::newRow("1.5x") << qreal(1.5);
        QTest::newRow("2x") << qreal(2);
        QTest::newRow("as the screen shows it") << qreal(0);
    }
    void boldStaysBold() {
        QFETCH(qreal, ratio);
        TForm2 w;
        w.Timer1->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QStringList thin;
        int compared = 0;
        for (int page = 0; page < 4; ++page) {
            w.RzPageControl1->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const layout::ControlRow& row : layout::windowRows()) {
                auto* label = qobject_cast<QLabel*>(w.controls().widget(row.name));
                if (!row.bold || !label || !label->isVisible()) continue;
                // Then the same label in the regular weight.
                const QString name = QString::fromLatin1(row.name);
                QFont font = label->font();
                const int boldInk = ink(drawn(label, ratio));
                font.setBold(false);
                label->setFont(font);
                const int regularInk = ink(drawn(label, ratio));
                font.setBold(true);
                label->setFont(font);
                ++compared;
                if (boldInk < regularInk * 1.2)
                    thin << QString("%1: %2 pixels of ink bold, %3 regular")
                                .arg(name)
                                .arg(boldInk)
                                .arg(regularInk);
            }
        }
        QVERIFY2(compared >= 15, qPrintable(QString::number(compared)));
        QVERIFY2(thin.isEmpty(), qPrintable(thin.join('\n')));
    }
};

QTEST_MAIN(ScaleTest)
#include "scale_test.moc"
