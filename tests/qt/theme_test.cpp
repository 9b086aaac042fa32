// Every text of the window stays readable under a light and a dark desktop
// palette: measured on what is drawn, each label, field and tab caption
// reaches a contrast of at least 3:1 with the background it is drawn on. The
// selected mode button is the one that looks selected, every grid cell has
// the colour of its kind, and a disabled field looks disabled.

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "calc/plangrid.h"
#include "layout/controls.h"
#include "qt/pagecontrol.h"
#include "qt/window.h"
#include "storage/store.h"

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

// On a shaded face (a push button's gradient) the next most frequent colour
// may be a shade: the ink is the colour of at least a few pixels that stands
// out most from the most frequent one.
double shadedContrast(const QImage& shot, const QRect& patch, QString* colours) {
    std::map<QRgb, int> counts;
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x) ++counts[shot.pixel(x, y) | 0xff000000];
    QRgb background = 0;
    int most = 0;
    for (auto [rgb, n] : counts)
        if (n > most) most = n, background = rgb;
    double best = 0;
    for (auto [rgb, n] : counts) {
        if (n < 4 || contrast(rgb, background) <= best) continue;
        best = contrast(rgb, background);
        *colours = QColor(rgb).name() + " on " + QColor(background).name();
    }
    return best;
}

// The background and the ink of a patch as drawn (its most and next most
// frequent colours); the ink is the background when nothing is drawn on it.
std::pair<QRgb, QRgb> drawnColours(const QImage& shot, const QRect& patch) {
    std::map<QRgb, int> counts;
    for (int y = patch.top(); y <= patch.bottom(); ++y)
        for (int x = patch.left(); x <= patch.right(); ++x) ++counts[shot.pixel(x, y) | 0xff000000];
    std::vector<std::pair<int, QRgb>> byCount;
    for (auto [rgb, n] : counts) byCount.emplace_back(n, rgb);
    std::sort(byCount.rbegin(), byCount.rend());
    return {byCount[0].second, byCount.size() > 1 ? byCount[1].second : byCount[0].second};
}

// An edit field's inside, clear of its frame (at most 2 pixels), in the
// window's coordinates.
QRect inside(const QWidget& window, const QWidget* e) {
    return QRect(e->mapTo(&window, QPoint(3, 3)), e->size() - QSize(6, 6));
}

// The kind of a grid cell as the user meets it: an empty day is an empty
// day, whichever colour the design's table gave it.
QString cellKind(const zel::layout::ControlRow& row) {
    using zel::layout::Look;
    const Look look = row.look == Look::EmptyWhite ? Look::Empty : row.look;
    return QString::number(int(look));
}

struct Desktop {
    bool dark;
    bool switchedWhileOpen;
};

// A window under the desktop palette of the current row (set before the
// window is made, or switched to while it is open), shown, with its timer
// stopped.
struct ThemedWindow {
    TForm2 w;
    explicit ThemedWindow(Desktop d) {
        if (d.switchedWhileOpen) QApplication::setPalette(d.dark ? darkPalette() : QPalette());
        w.Timer1->stop();
        w.show();
        if (!QTest::qWaitForWindowExposed(&w)) qFatal("the window was not shown");
    }
};

}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT

    Desktop desktop() {
        QFETCH(bool, dark);
        QFETCH(bool, switchedWhileOpen);
        if (dark && !switchedWhileOpen) QApplication::setPalette(darkPalette());
        return {dark, switchedWhileOpen};
    }

  private slots:
    void cleanup() { QApplication::setPalette(QPalette()); }

    // Every page, in the separate Macro mode (all grid rows shown), after a
    // pass has filled the cells, with a tank listed on the tanks tab.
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
        QTemporaryDir data;
        const std::filesystem::path store = data.filePath("zelcalc.db").toStdString();
        {
            // Open, with a logbook entry and its settings on the logbook tab.
            zel::storage::Store s(store);
            s.create(u"Нано", designInputs(u','));
            s.setLastOpened(u"Нано");
            zel::TankSettings settings;
            settings.changePercent = u"30";
            settings.band[0] = u"10-20";
            s.setSettings(u"Нано", settings);
            zel::LogEntry e;
            e.date = "2026-12-01";
            e.tests[zel::kTestNo3] = u"12";
            e.note = u"после чистки";
            s.addEntry(u"Нано", e);
        }
        TForm2 w(store);
        if (dark && switchedWhileOpen) QApplication::setPalette(darkPalette());
        w.Timer1->stop();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(w.RzRadioButton3, Qt::LeftButton);
        w.Timer1Timer();
        QStringList unreadable;
        int measured = 0;
        const auto check = [&](const QImage& shot, const QString& what, const QRect& patch,
                               bool shaded = false) {
            QString colours;
            const double c = shaded ? shadedContrast(shot, patch, &colours)
                                    : drawnContrast(shot, patch, &colours);
            if (c == 0) return;
            ++measured;
            if (c < 3.0) unreadable << QString("%1: %2, %3:1").arg(what, colours).arg(c, 0, 'f', 2);
        };
        for (int page = 0; page < w.RzPageControl1->count(); ++page) {
            w.RzPageControl1->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QImage shot = w.grab().toImage();
            // A button that can be pressed, inside its frame; a listed tank.
            for (QPushButton* b : w.findChildren<QPushButton*>()) {
                if (!b->isVisible() || !b->isEnabled()) continue;
                check(shot, b->objectName(),
                      QRect(b->mapTo(&w, QPoint(4, 4)), b->size() - QSize(8, 8)), true);
            }
            for (QListWidget* l : w.findChildren<QListWidget*>()) {
                if (!l->isVisible()) continue;
                for (int i = 0; i < l->count(); ++i) {
                    const QRect r = l->visualItemRect(l->item(i));
                    check(shot, l->objectName() + " " + l->item(i)->text(),
                          QRect(l->viewport()->mapTo(&w, r.topLeft()), r.size()));
                }
            }
            for (QTableWidget* t : w.findChildren<QTableWidget*>()) {
                if (!t->isVisible()) continue;
                for (int r = 0; r < t->rowCount(); ++r)
                    for (int c = 0; c < t->columnCount(); ++c) {
                        const QTableWidgetItem* item = t->item(r, c);
                        if (!item || item->text().isEmpty()) continue;
                        const QRect cell = t->visualItemRect(item).adjusted(1, 1, -1, -1);
                        check(shot, t->objectName() + " " + item->text(),
                              QRect(t->viewport()->mapTo(&w, cell.topLeft()), cell.size()));
                    }
                const QHeaderView* h = t->horizontalHeader();
                for (int c = 0; c < t->columnCount(); ++c) {
                    const QRect r(h->sectionViewportPosition(c) + 2, 2, h->sectionSize(c) - 4,
                                  h->height() - 4);
                    if (r.right() >= h->viewport()->width()) continue;
                    check(shot, t->objectName() + " heading " + QString::number(c),
                          QRect(h->viewport()->mapTo(&w, r.topLeft()), r.size()), true);
                }
            }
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

    // The mode buttons stand on the design's white: in every mode the
    // selected one's dot differs from the other two discs, which look alike,
    // and stands out from the white by at least 3:1.
    void selectedModeLooksSelected_data() { everyTextIsReadable_data(); }
    void selectedModeLooksSelected() {
        ThemedWindow x(desktop());
        QRadioButton* const buttons[] = {x.w.RzRadioButton1, x.w.RzRadioButton2,
                                         x.w.RzRadioButton3};
        for (int selected : {2, 1, 0}) {
            QTest::mouseClick(buttons[selected], Qt::LeftButton);
            QVERIFY(buttons[selected]->isChecked());
            const QImage shot = x.w.grab().toImage();
            QRgb centre[3];
            for (int b = 0; b < 3; ++b) {
                QStyleOptionButton option;
                option.initFrom(buttons[b]);
                const QRect mark = buttons[b]->style()->subElementRect(
                    QStyle::SE_RadioButtonIndicator, &option, buttons[b]);
                centre[b] = shot.pixel(buttons[b]->mapTo(&x.w, mark.center())) | 0xff000000;
            }
            const int a = (selected + 1) % 3, b = (selected + 2) % 3;
            const QString seen = QString("selected %1: %2, others %3 and %4")
                                     .arg(selected + 1)
                                     .arg(QColor(centre[selected]).name(), QColor(centre[a]).name(),
                                          QColor(centre[b]).name());
            QVERIFY2(centre[a] == centre[b], qPrintable(seen));
            QVERIFY2(centre[selected] != centre[a], qPrintable(seen));
            QVERIFY2(contrast(centre[selected], qRgb(255, 255, 255)) >= 3.0, qPrintable(seen));
        }
    }

    // Every cell of a grid is drawn in the colour of its kind (caption, day
    // header, dosing, control, empty, single-dose, corner), on both plans.
    void everyCellHasTheColourOfItsKind_data() { everyTextIsReadable_data(); }
    void everyCellHasTheColourOfItsKind() {
        ThemedWindow x(desktop());
        QTest::mouseClick(x.w.RzRadioButton3, Qt::LeftButton);  // every row shown
        std::map<QString, std::pair<QString, QRgb>> firstOfKind;
        QStringList strays;
        int compared = 0;
        for (int page = 0; page < 2; ++page) {
            x.w.RzPageControl1->setCurrentIndex(page);
            QCoreApplication::processEvents();
            const QImage shot = x.w.grab().toImage();
            for (const zel::layout::ControlRow& row : zel::layout::planRows()) {
                QLineEdit* e = row.field ? x.w.edit(row.field) : nullptr;
                if (!e || !e->isVisible()) continue;
                const QRgb background = drawnColours(shot, inside(x.w, e)).first;
                const auto [it, first] =
                    firstOfKind.try_emplace(cellKind(row), QString(row.name), background);
                ++compared;
                if (!first && it->second.second != background)
                    strays << QString("%1: %2, but %3 is %4")
                                  .arg(row.name, QColor(background).name(), it->second.first,
                                       QColor(it->second.second).name());
            }
        }
        QVERIFY2(compared > 120, qPrintable(QString::number(compared)));
        QVERIFY2(strays.isEmpty(), qPrintable(strays.join('\n')));
    }

    // A disabled target field keeps its background and greys its text, as
    // the desktop greys a disabled field's, still readable: Edit3 in the
    // nitrate mode, Edit2 in the phosphate mode, beside the enabled other.
    void disabledFieldLooksDisabled_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("switchedWhileOpen");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("disabled");
        QTest::addColumn<int>("enabled");
        for (auto [name, dark, switched] :
             {std::tuple{"light", false, false}, std::tuple{"dark", true, false},
              std::tuple{"dark, switched to while open", true, true}}) {
            QTest::addRow("%s, nitrate mode: Edit3 disabled", name)
                << dark << switched << 1 << int(Edit3) << int(Edit2);
            QTest::addRow("%s, phosphate mode: Edit2 disabled", name)
                << dark << switched << 2 << int(Edit2) << int(Edit3);
        }
    }
    void disabledFieldLooksDisabled() {
        QFETCH(int, mode);
        QFETCH(int, disabled);
        QFETCH(int, enabled);
        ThemedWindow x(desktop());
        QTest::mouseClick(mode == 1 ? x.w.RzRadioButton2 : x.w.RzRadioButton1, Qt::LeftButton);
        QTest::mouseClick(mode == 1 ? x.w.RzRadioButton1 : x.w.RzRadioButton2, Qt::LeftButton);
        QLineEdit* off = x.w.edit(Field(disabled));
        QLineEdit* on = x.w.edit(Field(enabled));
        QVERIFY(!off->isEnabled() && on->isEnabled());
        on->setText(off->text());  // the same text in both, drawn alike but for its colour
        const QImage shot = x.w.grab().toImage();
        const auto [offBackground, offInk] = drawnColours(shot, inside(x.w, off));
        const auto [onBackground, onInk] = drawnColours(shot, inside(x.w, on));
        const QString seen = QString("disabled %1 on %2, enabled %3 on %4")
                                 .arg(QColor(offInk).name(), QColor(offBackground).name(),
                                      QColor(onInk).name(), QColor(onBackground).name());
        QVERIFY2(offBackground == onBackground, qPrintable(seen));
        QVERIFY2(offInk != onInk, qPrintable(seen));
        QVERIFY2(contrast(offInk, offBackground) < contrast(onInk, onBackground), qPrintable(seen));
        QVERIFY2(contrast(offInk, offBackground) >= 3.0, qPrintable(seen));
    }
};

QTEST_MAIN(ThemeTest)
#include "theme_test.moc"
