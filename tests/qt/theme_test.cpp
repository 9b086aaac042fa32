// Every text of the window stays readable under a light and a dark desktop
// palette: measured on what is drawn, each label, field and tab caption
// reaches a contrast of at least 3:1 with the background it is drawn on.

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <map>

#include "qt/pagecontrol.h"
#include "qt/window.h"

using namespace zel;
using namespace zel::ui;

namespace {

// A dark desktop theme, as GNOME's Adwaita dark gives it to Qt.
QPalette darkPalette() {
    QPalette p;
    const auto set = [&](QPalette::ColorRole role, const char* colour) {
        p.setColor(QPalette::All, role, QColor(colour));
    };
    set(QPalette::Window, "#353535");
    set(QPalette::WindowText, "#eeeeec");
    set(QPalette::Base, "#2d2d2d");
    set(QPalette::AlternateBase, "#353535");
    set(QPalette::Text, "#ffffff");
    set(QPalette::Button, "#353535");
    set(QPalette::ButtonText, "#eeeeec");
    set(QPalette::Highlight, "#15539e");
    set(QPalette::HighlightedText, "#ffffff");
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor("#919190"));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor("#919190"));
    return p;
}

// WCAG relative luminance and contrast ratio.
double luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// In a patch of the window as drawn: the background is its most frequent
// colour, the text its next most frequent one (text is drawn unsmoothed, in
// one colour). Returns the contrast, or 0 when nothing is drawn on it.
double drawnContrast(const QImage& shot, const QRect& patch, QString* colours) {
    std::map<QRgb, int> counts;
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x) ++counts[shot.pixel(x, y) | 0xff000000];
    if (counts.size() < 2) return 0;
    std::vector<std::pair<int, QRgb>> byCount;
    for (auto [rgb, n] : counts) byCount.emplace_back(n, rgb);
    std::sort(byCount.rbegin(), byCount.rend());
    const QRgb background = byCount[0].second, ink = byCount[1].second;
    *colours = QColor(ink).name() + " on " + QColor(background).name();
    return contrast(ink, background);
}

}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT
  private slots:
    void cleanup() { QApplication::setPalette(QPalette()); }

    // Every page, in the separate Macro mode (all grid rows shown), after a
    // pass has filled the cells.
    void everyTextIsReadable_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("switchedWhileOpen");
        QTest::newRow("light desktop") << false << false;
        QTest::newRow("dark desktop") << true << false;
        QTest::newRow("dark desktop, switched to while open") << true << true;
    }
    void everyTextIsReadable() {
        QFETCH(bool, dark);
        QFETCH(bool, switchedWhileOpen);
        if (dark && !switchedWhileOpen) QApplication::setPalette(darkPalette());
        TForm2 w;
        if (dark && switchedWhileOpen) QApplication::setPalette(darkPalette());
        w.Timer1->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.RzRadioButton3, Qt::LeftButton);
        w.Timer1Timer();
        QStringList unreadable;
        int measured = 0;
        const auto check = [&](const QImage& shot, const QString& what, const QRect& patch) {
            QString colours;
            const double c = drawnContrast(shot, patch, &colours);
            if (c == 0) return;
            ++measured;
            if (c < 3.0)
                unreadable << QString("%1: %2, %3:1").arg(what, colours).arg(c, 0, 'f', 2);
        };
        for (int page = 0; page < 4; ++page) {
            w.RzPageControl1->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QImage shot = w.grab().toImage();
            for (QLabel* l : w.findChildren<QLabel*>()) {
                if (!l->isVisible() || l->text().trimmed().isEmpty()) continue;
                check(shot, l->objectName(), QRect(l->mapTo(&w, QPoint(0, 0)), l->size()));
            }
            for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
                if (!e->isVisible() || e->text().trimmed().isEmpty()) continue;
                // Inside the frame (at most 2 pixels) and clear of it.
                const QRect inside(e->mapTo(&w, QPoint(3, 3)), e->size() - QSize(6, 6));
                check(shot, e->objectName(), inside);
            }
            QTabBar* bar = w.RzPageControl1->tabBar();
            for (int t = 0; t < bar->count(); ++t) {
                const QRect r = bar->tabRect(t).adjusted(3, 4, -8, -2);
                check(shot, "tab " + bar->tabText(t), r.translated(bar->mapTo(&w, QPoint(0, 0))));
            }
        }
        QVERIFY(measured > 150);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join('\n')));
    }

    // The design's colours stay where the design fixes them; the desktop's
    // edit colour comes with the desktop's text colour.
    void colourPairs_data() { everyTextIsReadable_data(); }
    void colourPairs() {
        QFETCH(bool, dark);
        QFETCH(bool, switchedWhileOpen);
        const QPalette desktop = dark ? darkPalette() : QPalette();
        if (!switchedWhileOpen) QApplication::setPalette(desktop);
        TForm2 w;
        if (switchedWhileOpen) {
            QApplication::setPalette(desktop);
            QCoreApplication::processEvents();
        }
        const auto colour = [](QWidget* x, QPalette::ColorRole role) {
            return x->palette().color(QPalette::Active, role);
        };
        QWidget* label = w.controls().widget("Label1");
        QCOMPARE(colour(label, QPalette::WindowText), QColor(Qt::black));
        QCOMPARE(colour(&w, QPalette::Window), QColor(Qt::white));
        QCOMPARE(colour(w.RzPageControl1->tabBar(), QPalette::WindowText), QColor(Qt::black));
        // Edit1: cream with black text; Edit17, a grid caption, and Edit18,
        // a day header: the desktop's edit colour and text colour.
        QCOMPARE(colour(w.edit(Edit1), QPalette::Text), QColor(Qt::black));
        QCOMPARE(colour(w.edit(Edit1), QPalette::Base), QColor(255, 251, 240));
        for (Field f : {Edit17, Edit18}) {
            QCOMPARE(colour(w.edit(f), QPalette::Text), desktop.color(QPalette::Text));
            QCOMPARE(colour(w.edit(f), QPalette::Base), desktop.color(QPalette::Base));
        }
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
