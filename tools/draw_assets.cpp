// draw_assets: draws the calculator's pictures into a folder (assets/ by
// default). The files under assets/ are its output; run it again after a
// change here:
//
//   cmake -S . -B build -DZEL_DRAW_ASSETS=ON && cmake --build build --target redraw_assets
//
// Every picture is drawn with QPainter at its final size (nothing is scaled
// afterwards), with DejaVu Sans from fonts-dejavu-core for the few letters.
//
//   logo.jpg     100 x 111  the ZEL line's logo: green disc with white leaves,
//                           "ZEL" in large green letters, the web address below
//   arrow.png     49 x 79   solid black arrow pointing down, on white (24-bit)
//   bulb.jpg      80 x 82   clear light bulb on white, two orange fish inside
//   emblem.jpg   100 x 77   silver winged emblem on black lit yellow from below
//                           (progressive)
//   zelcalc.png  128 x 128  application icon: light-green pocket calculator
//                           with a display and a keypad, transparent around it

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

QString gFamily = QStringLiteral("DejaVu Sans");

void loadFonts() {
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(file));
        if (id >= 0) gFamily = QFontDatabase::applicationFontFamilies(id).value(0, gFamily);
    }
}

QFont font(int pixelSize, bool bold) {
    QFont f(gFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

bool save(const QImage& image, const QString& path, int quality = -1, bool progressive = false) {
    QImageWriter writer(path);
    if (quality >= 0) writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) {
        std::fprintf(stderr, "draw_assets: %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// A picture of `size` on `background`, painted by `paint` with antialiasing.
QImage draw(QSize size, QImage::Format format, QColor background, void (*paint)(QPainter&)) {
    QImage img(size, format);
    img.fill(background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return img;
}

// A leaf with its base at the origin pointing up (-y), `length` long.
QPainterPath leaf(qreal length, qreal width) {
    QPainterPath p;
    p.moveTo(0, 0);
    p.cubicTo(width, -length * 0.3, width * 0.8, -length * 0.8, 0, -length);
    p.cubicTo(-width * 0.8, -length * 0.8, -width, -length * 0.3, 0, 0);
    return p;
}

void paintLogo(QPainter& p) {
    const QPointF centre(50, 35);
    QRadialGradient disc(centre - QPointF(10, 12), 40);
    disc.setColorAt(0, QColor(118, 196, 72));
    disc.setColorAt(1, QColor(34, 128, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    p.drawEllipse(centre, 31, 31);

    // Three white leaves growing from one stem near the bottom of the disc.
    const QPointF base(50, 58);
    p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, base + QPointF(0, 4));
    const struct {
        qreal angle, length, width;
    } leaves[] = {{-48, 24, 9}, {48, 24, 9}, {0, 38, 11}};
    for (const auto& l : leaves) {
        p.save();
        p.translate(base);
        p.rotate(l.angle);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(leaf(l.length, l.width));
        p.setPen(QPen(QColor(70, 150, 60), 1.0));
        p.drawLine(QPointF(0, -3), QPointF(0, -l.length * 0.8));
        p.restore();
    }

    p.setPen(QColor(36, 140, 46));
    p.setFont(font(29, true));
    p.drawText(QRectF(0, 66, 100, 32), Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("ZEL"));

    p.setPen(QColor(30, 110, 38));
    p.setFont(font(8, false));
    p.drawText(QRectF(0, 98, 100, 12), Qt::AlignHCenter | Qt::AlignVCenter,
               QStringLiteral("www.zelvanta.example"));
}

void paintArrow(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPolygonF arrow({{16, 0}, {32, 0}, {32, 44}, {47, 44}, {24, 78}, {1, 44}, {16, 44}});
    p.drawPolygon(arrow);
}

// A fish facing right, centred on the origin.
void drawFish(QPainter& p, qreal length, qreal height) {
    QLinearGradient body(0, -height / 2, 0, height / 2);
    body.setColorAt(0, QColor(255, 170, 40));
    body.setColorAt(1, QColor(226, 88, 0));
    QPainterPath tail;
    tail.moveTo(-length * 0.35, 0);
    tail.lineTo(-length * 0.62, -height * 0.55);
    tail.quadTo(-length * 0.52, 0, -length * 0.62, height * 0.55);
    tail.closeSubpath();
    p.setPen(QPen(QColor(170, 70, 0), 0.7));
    p.setBrush(QColor(240, 120, 10));
    p.drawPath(tail);
    p.setBrush(body);
    p.drawEllipse(QPointF(length * 0.05, 0), length * 0.45, height / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(length * 0.28, -height * 0.12), 1.6, 1.6);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(length * 0.3, -height * 0.12), 0.9, 0.9);
}

void paintBulb(QPainter& p) {
    QPainterPath glass;
    glass.moveTo(29, 60);
    glass.cubicTo(29, 51, 13, 45, 13, 30);
    glass.arcTo(QRectF(13, 3, 54, 54), 180, -180);
    glass.cubicTo(67, 45, 51, 51, 51, 60);
    glass.closeSubpath();

    QRadialGradient clear(QPointF(34, 24), 36);
    clear.setColorAt(0, QColor(255, 255, 255));
    clear.setColorAt(1, QColor(214, 230, 242));
    p.setPen(Qt::NoPen);
    p.setBrush(clear);
    p.drawPath(glass);

    // Water in the lower part of the bulb, with the fish in it.
    p.save();
    p.setClipPath(glass);
    QLinearGradient water(0, 20, 0, 60);
    water.setColorAt(0, QColor(220, 238, 250));
    water.setColorAt(1, QColor(186, 216, 238));
    p.fillRect(QRectF(0, 20, 80, 45), water);
    p.setPen(QPen(QColor(170, 205, 232), 1.0));
    p.drawLine(QPointF(10, 20.5), QPointF(70, 20.5));
    p.setPen(QPen(QColor(150, 185, 215), 0.8));
    p.setBrush(Qt::NoBrush);
    for (const QPointF& c : {QPointF(47, 27), QPointF(50, 23), QPointF(26, 45)})
        p.drawEllipse(c, 1.5, 1.5);
    p.save();
    p.translate(31, 32);
    drawFish(p, 19, 9);
    p.restore();
    p.save();
    p.translate(49, 44);
    p.scale(-1, 1);
    drawFish(p, 16, 7.5);
    p.restore();
    p.restore();

    p.setPen(QPen(QColor(128, 152, 176), 1.3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(glass);
    p.setPen(QPen(QColor(255, 255, 255), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(19, 9, 32, 32), 100 * 16, 60 * 16);

    // Screw base: silver bands and the dark contact below them.
    QLinearGradient metal(28, 0, 52, 0);
    metal.setColorAt(0, QColor(150, 150, 155));
    metal.setColorAt(0.35, QColor(236, 236, 240));
    metal.setColorAt(1, QColor(120, 120, 128));
    p.setPen(QPen(QColor(100, 100, 108), 0.8));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(28, 60, 24, 15), 2, 2);
    p.setPen(QPen(QColor(110, 110, 118), 1.0));
    for (qreal y : {64.0, 67.5, 71.0}) p.drawLine(QPointF(29, y), QPointF(51, y + 1.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 66));
    p.drawRoundedRect(QRectF(34, 75, 12, 6), 3, 3);
}

void paintEmblem(QPainter& p) {
    QRadialGradient light(QPointF(50, 86), 74);
    light.setColorAt(0, QColor(255, 222, 80));
    light.setColorAt(0.3, QColor(214, 150, 24));
    light.setColorAt(0.65, QColor(70, 46, 10));
    light.setColorAt(1, QColor(14, 14, 18));
    p.fillRect(p.window(), light);

    const auto silver = [](QPointF from, QPointF to) {
        QLinearGradient g(from, to);
        g.setColorAt(0, QColor(246, 246, 250));
        g.setColorAt(0.5, QColor(176, 178, 188));
        g.setColorAt(1, QColor(224, 226, 232));
        return g;
    };
    const QPen edge(QColor(70, 72, 82), 0.8);

    // Spread wings: five feathers a side, fanned from the shoulder, the
    // longest on top, drawn from the bottom up so the upper ones overlap.
    for (int side : {-1, 1}) {
        const QPointF shoulder(50 + side * 7, 31);
        for (int i = 4; i >= 0; --i) {
            const qreal angle = 38 - i * 15;  // degrees above the horizontal
            const qreal length = 41 - i * 4.5;
            p.save();
            p.translate(shoulder);
            p.scale(side, 1);
            p.rotate(-angle);
            QPainterPath feather;
            feather.moveTo(0, -3.5);
            feather.cubicTo(length * 0.5, -5, length * 0.9, -4, length, 0);
            feather.cubicTo(length * 0.9, 3, length * 0.5, 4, 0, 3.5);
            feather.closeSubpath();
            p.setPen(edge);
            p.setBrush(silver({0, -4}, {0, 4}));
            p.drawPath(feather);
            p.setPen(QPen(QColor(120, 122, 134), 0.6));
            p.drawLine(QPointF(2, 0), QPointF(length * 0.85, 0));
            p.restore();
        }
    }

    // Body: a shield with a ring, and the head above it.
    QPainterPath shield;
    shield.moveTo(40, 24);
    shield.lineTo(60, 24);
    shield.cubicTo(60, 44, 56, 54, 50, 62);
    shield.cubicTo(44, 54, 40, 44, 40, 24);
    shield.closeSubpath();
    p.setPen(edge);
    p.setBrush(silver({40, 24}, {60, 60}));
    p.drawPath(shield);
    p.setPen(QPen(QColor(90, 92, 104), 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(50, 36), 5.5, 5.5);
    p.setPen(edge);
    p.setBrush(silver({44, 10}, {56, 22}));
    p.drawEllipse(QPointF(50, 17), 6, 6);
    QPainterPath beak;
    beak.moveTo(55, 16);
    beak.lineTo(60, 18);
    beak.lineTo(55, 20);
    beak.closeSubpath();
    p.drawPath(beak);
}

void paintIcon(QPainter& p) {
    const QRectF body(22, 5, 84, 116);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(body.translated(3, 3), 13, 13);
    QLinearGradient green(body.topLeft(), body.bottomRight());
    green.setColorAt(0, QColor(200, 240, 170));
    green.setColorAt(1, QColor(136, 204, 104));
    p.setPen(QPen(QColor(64, 128, 54), 2));
    p.setBrush(green);
    p.drawRoundedRect(body, 13, 13);

    const QRectF display(32, 15, 64, 27);
    QLinearGradient lcd(display.topLeft(), display.bottomLeft());
    lcd.setColorAt(0, QColor(206, 222, 196));
    lcd.setColorAt(1, QColor(172, 192, 160));
    p.setPen(QPen(QColor(52, 76, 48), 2));
    p.setBrush(lcd);
    p.drawRoundedRect(display, 4, 4);
    p.setPen(QColor(34, 52, 32));
    p.setFont(font(18, true));
    p.drawText(display.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("12,5"));

    // Keypad: four by four keys, the right-hand column the operations.
    const qreal key = 13, gap = 4, left = 32, top = 51;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const QRectF r(left + col * (key + gap), top + row * (key + gap), key, key);
            const bool operation = col == 3;
            p.setPen(QPen(QColor(64, 118, 56), 1.2));
            p.setBrush(operation ? QColor(92, 160, 80) : QColor(246, 252, 240));
            p.drawRoundedRect(r, 3, 3);
        }
    }
    // Signs on the operation keys: +, -, x, =.
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    const qreal cx = left + 3 * (key + gap) + key / 2;
    const auto rowY = [&](int row) { return top + row * (key + gap) + key / 2; };
    p.drawLine(QPointF(cx - 3.5, rowY(0)), QPointF(cx + 3.5, rowY(0)));
    p.drawLine(QPointF(cx, rowY(0) - 3.5), QPointF(cx, rowY(0) + 3.5));
    p.drawLine(QPointF(cx - 3.5, rowY(1)), QPointF(cx + 3.5, rowY(1)));
    p.drawLine(QPointF(cx - 3, rowY(2) - 3), QPointF(cx + 3, rowY(2) + 3));
    p.drawLine(QPointF(cx - 3, rowY(2) + 3), QPointF(cx + 3, rowY(2) - 3));
    p.drawLine(QPointF(cx - 3.5, rowY(3) - 2), QPointF(cx + 3.5, rowY(3) - 2));
    p.drawLine(QPointF(cx - 3.5, rowY(3) + 2), QPointF(cx + 3.5, rowY(3) + 2));
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    loadFonts();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets"));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "draw_assets: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    const auto rgb = QImage::Format_RGB32;  // written without alpha: 24-bit PNG, JPEG
    const bool ok =
        save(draw({100, 111}, rgb, Qt::white, paintLogo), out.filePath("logo.jpg"), 92) &&
        save(draw({49, 79}, rgb, Qt::white, paintArrow), out.filePath("arrow.png")) &&
        save(draw({80, 82}, rgb, Qt::white, paintBulb), out.filePath("bulb.jpg"), 92) &&
        save(draw({100, 77}, rgb, QColor(14, 14, 18), paintEmblem), out.filePath("emblem.jpg"), 92,
             true) &&
        save(draw({128, 128}, QImage::Format_ARGB32, Qt::transparent, paintIcon),
             out.filePath("zelcalc.png"));
    return ok ? 0 : 1;
}
