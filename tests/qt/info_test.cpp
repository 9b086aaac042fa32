// The info tab: its texts, pictures and fonts, the link labels and the pages
// they hand to the desktop, and the pictures built into the program.

#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QUrlQuery>
#include <QtTest>

#include "qt/pagecontrol.h"
#include "qt/pictures.h"
#include "qt/window.h"

using namespace zel::ui;

namespace {

// The window open on the info tab, with the desktop replaced by a recorder.
struct InfoTab {
    TForm2 w;
    QList<QUrl> opened;

    InfoTab() {
        w.setUrlOpener([this](const QUrl& url) { opened.append(url); });
        w.show();
        w.RzPageControl1->setCurrentWidget(w.TabSheet8);
    }
    QLabel* label(const QString& name) const { return w.controls().get<QLabel>(name); }
    QUrl clickOnce(const QString& name) {
        opened.clear();
        QTest::mouseClick(label(name), Qt::LeftButton);
        return opened.size() == 1 ? opened.front() : QUrl();
    }
};

}  // namespace

class InfoTest : public QObject {
    Q_OBJECT
  private slots:
    // Each link's page: the forum it is on (the host its caption names), its
    // path and its one query key with a member or thread number.
    void linkAddresses_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("hostOf");  // the label whose caption is the host
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("Label37 ulvora -> member profile, first forum") << "Label37"
                                                                       << "Label41"
                                                                       << "/member.php"
                                                                       << "u";
        QTest::newRow("Label39 VESKOR -> member profile, first forum") << "Label39"
                                                                       << "Label41"
                                                                       << "/member.php"
                                                                       << "u";
        QTest::newRow("Label41 -> first forum front page") << "Label41"
                                                           << "Label41"
                                                           << ""
                                                           << "";
        QTest::newRow("Label42 -> member profile, second forum") << "Label42"
                                                                 << "Label42"
                                                                 << "/forum/index.php"
                                                                 << "showuser";
        QTest::newRow("Label8 FAQ -> thread, first forum") << "Label8"
                                                           << "Label41"
                                                           << "/showthread.php"
                                                           << "t";
        QTest::newRow("Label44 discussion -> thread, first forum") << "Label44"
                                                                   << "Label41"
                                                                   << "/showthread.php"
                                                                   << "t";
    }
    void linkAddresses() {
        QFETCH(QString, label);
        QFETCH(QString, hostOf);
        QFETCH(QString, path);
        QFETCH(QString, key);
        InfoTab tab;
        QVERIFY(QTest::qWaitForWindowExposed(&tab.w));
        const QUrl url = tab.clickOnce(label);
        QCOMPARE(tab.opened.size(), 1);
        QVERIFY2(url.isValid() && !url.isRelative(), qPrintable(url.toString()));
        QVERIFY(url.scheme() == "https" || url.scheme() == "http");
        QCOMPARE(url.host(), tab.label(hostOf)->text());
        QCOMPARE(url.path(), path);
        const QUrlQuery query(url);
        if (key.isEmpty()) {
            QVERIFY(!url.hasQuery());
        } else {
            QCOMPARE(query.queryItems().size(), 1);
            bool number = false;
            QVERIFY(query.queryItemValue(key).toUInt(&number) > 0 && number);
        }
    }

    void lineSiteRoot() {
        InfoTab tab;
        QVERIFY(QTest::qWaitForWindowExposed(&tab.w));
        const QUrl url = tab.clickOnce("Label38");
        QVERIFY2(url.isValid() && !url.isRelative(), qPrintable(url.toString()));
        QCOMPARE(url.path(), QString("/"));
        QVERIFY(!url.hasQuery());
        QVERIFY(url.host() != tab.label("Label41")->text());
        QVERIFY(url.host() != tab.label("Label42")->text());
    }

    // Twins open the same page; every other pair opens different pages.
    void twinsAndDistinctPages() {
        InfoTab tab;
        QVERIFY(QTest::qWaitForWindowExposed(&tab.w));
        QCOMPARE(tab.clickOnce("Label8"), tab.clickOnce("Label44"));
        QCOMPARE(tab.clickOnce("Label37"), tab.clickOnce("Label39"));
        const QStringList distinct = {"Label8", "Label37", "Label38", "Label41", "Label42"};
        QSet<QUrl> pages;
        for (const QString& name : distinct) pages.insert(tab.clickOnce(name));
        QCOMPARE(pages.size(), distinct.size());
    }

    void forumCaptionsAreHosts() {
        InfoTab tab;
        for (const char* name : {"Label41", "Label42"}) {
            const QString caption = tab.label(name)->text();
            QVERIFY2(caption.startsWith("www.") && caption.count('.') >= 2, qPrintable(caption));
        }
        QVERIFY(tab.label("Label41")->text() != tab.label("Label42")->text());
    }

    // Only a left click whose press and release are both over the label opens
    // the page; each click opens it again.
    void clickGestures() {
        InfoTab tab;
        QVERIFY(QTest::qWaitForWindowExposed(&tab.w));
        QLabel* link = tab.label("Label38");
        const QPoint inside = link->rect().center();

        QTest::mouseClick(link, Qt::LeftButton, {}, inside);
        QTest::mouseClick(link, Qt::LeftButton, {}, inside);
        QCOMPARE(tab.opened.size(), 2);
        QCOMPARE(tab.opened[0], tab.opened[1]);

        // A double click as the desktop delivers it: press, release, press,
        // double click, release.
        tab.opened.clear();
        for (QEvent::Type type :
             {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonPress,
              QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent e(type, QPointF(inside), link->mapToGlobal(QPointF(inside)), Qt::LeftButton,
                          down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(link, &e);
        }
        QCOMPARE(tab.opened.size(), 2);

        tab.opened.clear();
        QTest::mouseClick(link, Qt::RightButton, {}, inside);
        QTest::mouseClick(link, Qt::MiddleButton, {}, inside);
        QCOMPARE(tab.opened.size(), 0);

        QTest::mousePress(link, Qt::LeftButton, {}, inside);
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 30, inside.y()));
        QCOMPARE(tab.opened.size(), 0);
    }

    void plainLabelsAndPicturesDoNothing_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"Label4", "Label7", "Label34", "Label35", "Label36", "Label40", "Image2", "Image3"})
            QTest::newRow(name) << name;
    }
    void plainLabelsAndPicturesDoNothing() {
        QFETCH(QString, name);
        InfoTab tab;
        QVERIFY(QTest::qWaitForWindowExposed(&tab.w));
        QLabel* l = tab.label(name);
        QVERIFY(l);
        QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
        QCOMPARE(tab.opened.size(), 0);
        QCOMPARE(l->cursor().shape(), Qt::ArrowCursor);
    }

    // Place, font and caption of every label.
    void labels_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("link");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, QPoint at, bool link, bool bold, QString text) {
            QTest::newRow(name) << name << at << link << bold << text;
        };
        row("Label4", {192, 27}, false, true,
            QString::fromUtf16(u"Калькулятор для удобрений Zelvanta (ZEL) от VESKOR "));
        row("Label7", {192, 46}, false, true,
            QString::fromUtf16(u"Основан на  \"veskor calc for ZEL final\" от 20.08.2011 "));
        row("Label8", {20, 246}, true, true, QString::fromUtf16(u"Мини FAQ по калькулятору"));
        row("Label35", {192, 189}, false, false,
            QString::fromUtf16(u"В калькуляторе могут быть ОШИБКИ."));
        row("Label36", {192, 170}, false, false,
            QString::fromUtf16(u"Рекомендую постоянно проверять обновления!"));
        row("Label37", {43, 103}, true, true, "ulvora");
        row("Label38", {280, 265}, true, true, "Zelvanta (ZEL)");
        row("Label39", {51, 215}, true, true, "VESKOR");
        row("Label40", {661, 265}, false, false, "ulvora 14.08.2012");
        row("Label41", {624, 236}, true, true, QString());
        row("Label42", {624, 217}, true, true, QString());
        row("Label44", {20, 265}, true, true, QString::fromUtf16(u"Обсуждение калькулятора"));
    }
    void labels() {
        QFETCH(QString, name);
        QFETCH(QPoint, at);
        QFETCH(bool, link);
        QFETCH(bool, bold);
        QFETCH(QString, text);
        InfoTab tab;
        QLabel* l = tab.label(name);
        QVERIFY(l);
        QCOMPARE(l->parentWidget(), tab.w.TabSheet8);
        QCOMPARE(l->pos(), at);
        QCOMPARE(l->height(), 13);
        if (!text.isNull()) QCOMPARE(l->text(), text);
        // The whole caption shows: the label is as wide as its text.
        QVERIFY(l->width() >= l->fontMetrics().horizontalAdvance(l->text()));
        QVERIFY(l->x() + l->width() <= tab.w.TabSheet8->width());
        QCOMPARE(l->font().pixelSize(), 11);
        QCOMPARE(l->font().bold(), bold);
        QVERIFY(!l->font().underline());
        QCOMPARE(l->focusPolicy(), Qt::NoFocus);
        QCOMPARE(l->cursor().shape(), link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    // Label34: seven lines of 13 pixels, four sentences, no word wrap.
    void notice() {
        InfoTab tab;
        QLabel* l = tab.label("Label34");
        QCOMPARE(l->geometry().topLeft(), QPoint(192, 65));
        QCOMPARE(l->height(), 7 * 13);
        QVERIFY(!l->wordWrap());
        QVERIFY(!l->font().bold());
        QCOMPARE(l->textFormat(), Qt::PlainText);
        const QStringList rows = l->text().split(u'\n');
        QCOMPARE(rows.size(), 7);
        QVERIFY(rows[0].contains(QString::fromUtf16(u"как есть")));
        // Sentences end on lines 2, 3, 4 and 7 only.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(rows[i].endsWith(u'.'), i == 1 || i == 2 || i == 3 || i == 6);
        // Every row is drawn at the design's pitch.
        tab.w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab.w));
        const QImage shot = l->grab().toImage();
        for (int i = 0; i < 7; ++i) {
            bool ink = false;
            for (int y = i * 13; y < (i + 1) * 13 && !ink; ++y)
                for (int x = 0; x < shot.width() && !ink; ++x) ink = qGray(shot.pixel(x, y)) < 128;
            QVERIFY2(ink, qPrintable(QString("row %1 is blank").arg(i + 1)));
        }
    }

    void pictures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QSize>("picture");
        QTest::newRow("Image2 bulb") << "Image2" << QRect(27, 11, 86, 86) << QSize(80, 82);
        QTest::newRow("Image3 emblem, clipped")
            << "Image3" << QRect(20, 133, 102, 76) << QSize(100, 77);
    }
    void pictures() {
        QFETCH(QString, name);
        QFETCH(QRect, box);
        QFETCH(QSize, picture);
        InfoTab tab;
        QLabel* l = tab.label(name);
        QCOMPARE(l->parentWidget(), tab.w.TabSheet8);
        QCOMPARE(l->geometry(), box);
        QCOMPARE(l->pixmap().size(), picture);
        QCOMPARE(l->alignment(), Qt::AlignLeft | Qt::AlignTop);
        QVERIFY(!l->hasScaledContents());
    }

    // The files built into the program: format, size and colour depth.
    void resources_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("logo JPEG 100x111")
            << ":/assets/logo.jpg" << QByteArray("jpeg") << QSize(100, 111);
        QTest::newRow("arrow PNG 49x79")
            << ":/assets/arrow.png" << QByteArray("png") << QSize(49, 79);
        QTest::newRow("bulb JPEG 80x82")
            << ":/assets/bulb.jpg" << QByteArray("jpeg") << QSize(80, 82);
        QTest::newRow("emblem JPEG 100x77")
            << ":/assets/emblem.jpg" << QByteArray("jpeg") << QSize(100, 77);
        QTest::newRow("icon PNG 128x128")
            << ":/assets/zelcalc.png" << QByteArray("png") << QSize(128, 128);
    }
    void resources() {
        QFETCH(QString, path);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QImageReader reader(path);
        QCOMPARE(reader.format(), format);
        QCOMPARE(reader.size(), size);
        QVERIFY(!reader.read().isNull());
    }

    // What the window shows of each picture is the file's pixels, decoded
    // before the program runs.
    void picturesShowTheirFiles_data() {
        QTest::addColumn<QString>("path");
        for (const char* path : {":/assets/logo.jpg", ":/assets/arrow.png", ":/assets/bulb.jpg",
                                 ":/assets/emblem.jpg", ":/assets/zelcalc.png"})
            QTest::newRow(path) << path;
    }
    void picturesShowTheirFiles() {
        QFETCH(QString, path);
        const QImage shown = loadPicture(path).toImage();
        const QImage file(path);
        QVERIFY(!file.isNull());
        QCOMPARE(shown.size(), file.size());
        // Compared as drawn: premultiplied, the form a pixmap keeps. Turning
        // it back into straight alpha rounds, and how it rounds depends on the
        // processor's code path inside Qt.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 file.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }

    void pictureDetails() {
        const auto bytes = [](const char* path) {
            QFile f(QString::fromLatin1(path));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        // PNG colour type at byte 25 of the header: 2 = RGB, 6 = RGB with alpha;
        // bit depth at byte 24.
        const QByteArray arrow = bytes(":/assets/arrow.png");
        QCOMPARE(int(arrow.at(24)), 8);
        QCOMPARE(int(arrow.at(25)), 2);
        const QByteArray icon = bytes(":/assets/zelcalc.png");
        QCOMPARE(int(icon.at(24)), 8);
        QCOMPARE(int(icon.at(25)), 6);
        const QImage iconImage(QStringLiteral(":/assets/zelcalc.png"));
        QCOMPARE(qAlpha(iconImage.pixel(0, 0)), 0);      // transparent around the calculator
        QCOMPARE(qAlpha(iconImage.pixel(64, 64)), 255);  // opaque body
        // The emblem is a progressive JPEG (start-of-frame marker SOF2).
        const QByteArray emblem = bytes(":/assets/emblem.jpg");
        QVERIFY(emblem.contains(QByteArray("\xFF\xC2", 2)));
        QVERIFY(!emblem.contains(QByteArray("\xFF\xC0", 2)));
    }

    // The info tab hides the single-dose heading; a plan tab shows it again.
    // Tabs are clicked with the mouse in turn; after each click the box and
    // the arrow are both shown or both hidden.
    void headingFollowsTabs_data() {
        QTest::addColumn<QList<int>>("tabs");
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("Инфо hides, Вариант 2 shows again")
            << QList<int>{3, 1} << QList<bool>{false, true};
        QTest::newRow("Инфо hides, Вариант 1 shows again")
            << QList<int>{3, 0} << QList<bool>{false, true};
        QTest::newRow("Другие расчёты -> Инфо stays hidden")
            << QList<int>{2, 3, 0} << QList<bool>{false, false, true};
    }
    void headingFollowsTabs() {
        QFETCH(QList<int>, tabs);
        QFETCH(QList<bool>, shown);
        TForm2 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTabBar* bar = w.RzPageControl1->tabBar();
        for (qsizetype i = 0; i < tabs.size(); ++i) {
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs[i]).center());
            QCOMPARE(w.RzPageControl1->currentIndex(), tabs[i]);
            QCOMPARE(w.GroupBox3->isVisible(), shown[i]);
            QCOMPARE(w.Image1->isVisible(), shown[i]);
        }
    }

    // A click opens a page and nothing else: no field changes. Every press
    // over the page control also refreshes the corrective doses and the
    // reagent amount; one press on the page first lets that refresh fill
    // them, and it writes the same texts again at each click.
    void clickTouchesNoField() {
        InfoTab tab;
        QVERIFY(QTest::qWaitForWindowExposed(&tab.w));
        tab.w.Timer1->stop();
        QTest::mouseClick(tab.w.TabSheet8, Qt::LeftButton);
        const auto texts = [&] {
            QStringList all;
            for (int f = 1; f < zel::kFieldCount; ++f)
                if (QLineEdit* e = tab.w.controls().edit(f)) all << e->text();
            return all;
        };
        const QStringList before = texts();
        for (const char* name :
             {"Label8", "Label37", "Label38", "Label39", "Label41", "Label42", "Label44"})
            QTest::mouseClick(tab.label(name), Qt::LeftButton);
        QCOMPARE(tab.opened.size(), 7);
        QCOMPARE(texts(), before);
    }
};

QTEST_MAIN(InfoTest)
#include "info_test.moc"
