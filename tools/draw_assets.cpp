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
//   zelcalc-16.png ... zelcalc-256.png   the same icon drawn at 16, 24, 32, 48,
//                           64 and 256 px for the icon theme (see drawIcon)
//   zelcalc.svg             the same icon, scalable

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <cstdio>
#include <iterator>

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

// The application icon: a light-green pocket calculator with a display and
// a keypad, drawn for each size on that size's own pixel grid, so that every
// edge of the body, the display and the keys falls on a pixel boundary. A
// frame is a filled outer shape with the face filled inside it, never a stroke
// straddling a pixel; the small sizes keep fewer keys and drop the digits and
// the signs. The 256 px icon is the 128 px one at twice the scale, and the
// scalable icon is the 128 px one written as SVG.
struct IconLayout {
    int size;
    QRect body;
    int bodyRadius, frame, shadow;  // frame: body and display frame width
    QRect display;
    int displayRadius;
    int digits;  // pixel size of "12,5" on the display; 0 a bar for the digits; -1 nothing
    int cols, rows;
    QSize key;
    int gap;
    QPoint keypad;  // top left of the first key
    int keyRadius, keyFrame;
    qreal sign;  // pen width of the signs on the operation keys; 0 no signs
};

// clang-format off
constexpr IconLayout kIconLayouts[] = {
    // size, body, radius, frame, shadow, display, radius, digits, cols, rows, key, gap, keypad,
    // key radius, key frame, sign
    {16,  {2, 0, 12, 16},   2,  1, 0, {4, 2, 8, 3},     0, -1, 3, 3, {2, 2},   1, {4, 6},   0, 0, 0},
    {24,  {3, 0, 18, 24},   3,  1, 0, {5, 2, 14, 6},    1, 0,  3, 3, {4, 3},   1, {5, 10},  0, 0, 0},
    {32,  {5, 1, 22, 30},   4,  1, 1, {8, 3, 16, 7},    1, 0,  3, 3, {4, 4},   2, {8, 12},  0, 0, 0},
    {48,  {7, 1, 34, 46},   5,  1, 1, {11, 5, 26, 9},   2, 0,  4, 4, {5, 5},   2, {11, 17}, 1, 1, 0},
    {64,  {10, 1, 44, 60},  7,  1, 2, {15, 6, 34, 14},  3, 10, 4, 4, {7, 7},   2, {15, 23}, 1, 1, 1},
    {128, {20, 3, 88, 122}, 14, 2, 3, {30, 13, 68, 28}, 5, 18, 4, 4, {14, 14}, 4, {30, 49}, 3, 1, 2},
};
// clang-format on

// One filled shape of the icon; the picture is these shapes filled in order.
struct Shape {
    QPainterPath path;
    QBrush brush;
};

QPainterPath roundedRect(const QRectF& r, qreal radius) {
    QPainterPath p;
    if (radius > 0)
        p.addRoundedRect(r, radius, radius);
    else
        p.addRect(r);
    return p;
}

// A framed rounded rectangle: the frame colour over the whole of `r`, then
// the face inset by `frame` pixels.
void framed(QList<Shape>& shapes, const QRect& r, int radius, int frame, const QColor& edge,
            const QBrush& face) {
    if (frame > 0) shapes.append({roundedRect(r, radius), edge});
    shapes.append(
        {roundedRect(QRectF(r).adjusted(frame, frame, -frame, -frame), qMax(0, radius - frame)),
         face});
}

QBrush gradient(QPointF from, QPointF to, QColor a, QColor b) {
    QLinearGradient g(from, to);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QList<Shape> iconShapes(const IconLayout& l) {
    QList<Shape> shapes;
    if (l.shadow > 0)
        shapes.append({roundedRect(l.body.translated(l.shadow, l.shadow), l.bodyRadius),
                       QColor(0, 0, 0, 60)});
    const QRectF body(l.body);
    framed(
        shapes, l.body, l.bodyRadius, l.frame, QColor(64, 128, 54),
        gradient(body.topLeft(), body.bottomRight(), QColor(200, 240, 170), QColor(136, 204, 104)));

    const QRectF display(l.display);
    framed(shapes, l.display, l.displayRadius, l.frame, QColor(52, 76, 48),
           gradient(display.topLeft(), display.bottomLeft(), QColor(206, 222, 196),
                    QColor(172, 192, 160)));
    const QRect face = l.display.adjusted(l.frame, l.frame, -l.frame, -l.frame);
    const QColor ink(34, 52, 32);
    if (l.digits > 0) {
        QPainterPath digits;
        digits.addText(0, 0, font(l.digits, true), QStringLiteral("12,5"));
        const QRectF box = digits.boundingRect();
        const qreal pad = l.digits / 4;
        digits.translate(face.right() + 1 - pad - box.right(),
                         face.top() + (face.height() - box.height()) / 2 - box.top());
        shapes.append({digits, ink});
    } else if (l.digits == 0) {
        // The digits as one dark bar in the right half, a third of the face high.
        const int h = qMax(1, face.height() / 3);
        const int w = face.width() / 2;
        shapes.append(
            {roundedRect(QRect(face.right() - w, face.top() + (face.height() - h) / 2, w, h), 0),
             ink});
    }

    // The keypad; the right-hand column holds the operations.
    for (int row = 0; row < l.rows; ++row) {
        for (int col = 0; col < l.cols; ++col) {
            const QRect r(
                l.keypad + QPoint(col * (l.key.width() + l.gap), row * (l.key.height() + l.gap)),
                l.key);
            const bool operation = col == l.cols - 1;
            framed(shapes, r, l.keyRadius, l.keyFrame, QColor(64, 118, 56),
                   operation ? QColor(92, 160, 80) : QColor(246, 252, 240));
        }
    }
    if (l.sign > 0) {
        // +, -, x and = on the operation keys, top to bottom.
        const qreal k = l.key.width(), half = k * 2 / 7;
        const qreal cx = l.keypad.x() + (l.cols - 1) * (k + l.gap) + k / 2;
        const auto cy = [&](int row) { return l.keypad.y() + row * (k + l.gap) + k / 2; };
        QPainterPath signs;
        const auto line = [&](qreal x1, qreal y1, qreal x2, qreal y2) {
            signs.moveTo(x1, y1);
            signs.lineTo(x2, y2);
        };
        line(cx - half, cy(0), cx + half, cy(0));
        line(cx, cy(0) - half, cx, cy(0) + half);
        line(cx - half, cy(1), cx + half, cy(1));
        const qreal d = half * 0.8;
        line(cx - d, cy(2) - d, cx + d, cy(2) + d);
        line(cx - d, cy(2) + d, cx + d, cy(2) - d);
        const qreal apart = qMax(l.sign, half / 2);
        line(cx - half, cy(3) - apart, cx + half, cy(3) - apart);
        line(cx - half, cy(3) + apart, cx + half, cy(3) + apart);
        QPainterPathStroker pen;
        pen.setWidth(l.sign);
        pen.setCapStyle(Qt::FlatCap);
        shapes.append({pen.createStroke(signs), Qt::white});
    }
    return shapes;
}

const IconLayout& iconLayout(int size) {
    for (const IconLayout& l : kIconLayouts)
        if (l.size == size) return l;
    return kIconLayouts[std::size(kIconLayouts) - 1];
}

// The icon at `size` pixels: its own layout, or the 128 px layout scaled.
QImage drawIcon(int size) {
    const IconLayout& l = iconLayout(size);
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(qreal(size) / l.size, qreal(size) / l.size);
    for (const Shape& s : iconShapes(l)) p.fillPath(s.path, s.brush);
    return img;
}

QString svgNumber(qreal v) {
    QString s = QString::number(v, 'f', 3);
    while (s.endsWith(u'0')) s.chop(1);
    if (s.endsWith(u'.')) s.chop(1);
    return s == u"-0" ? QStringLiteral("0") : s;
}

QString svgColour(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// The 128 px icon as a scalable SVG of the same filled paths.
QByteArray iconSvg() {
    const IconLayout& l = iconLayout(128);
    QString defs, body;
    int gradients = 0;
    for (const Shape& s : iconShapes(l)) {
        QString d;
        for (int i = 0; i < s.path.elementCount(); ++i) {
            const QPainterPath::Element e = s.path.elementAt(i);
            const auto pt = [](const QPainterPath::Element& p) {
                return svgNumber(p.x) + u' ' + svgNumber(p.y);
            };
            if (e.isMoveTo()) {
                d += u'M' + pt(e);
            } else if (e.isLineTo()) {
                d += u'L' + pt(e);
            } else {  // a cubic curve: this element and the two after it
                d += u'C' + pt(e) + u' ' + pt(s.path.elementAt(i + 1)) + u' ' +
                     pt(s.path.elementAt(i + 2));
                i += 2;
            }
        }
        QString fill, opacity;
        if (const QGradient* g = s.brush.gradient()) {
            const auto* lg = static_cast<const QLinearGradient*>(g);
            const QString id = QStringLiteral("g%1").arg(gradients++);
            defs += QStringLiteral(
                        "<linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" "
                        "y1=\"%3\" x2=\"%4\" y2=\"%5\">")
                        .arg(id, svgNumber(lg->start().x()), svgNumber(lg->start().y()),
                             svgNumber(lg->finalStop().x()), svgNumber(lg->finalStop().y()));
            for (const QGradientStop& stop : lg->stops())
                defs += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\"/>")
                            .arg(svgNumber(stop.first), svgColour(stop.second));
            defs += QStringLiteral("</linearGradient>\n");
            fill = QStringLiteral("url(#%1)").arg(id);
        } else {
            fill = svgColour(s.brush.color());
            if (s.brush.color().alpha() < 255)
                opacity =
                    QStringLiteral(" fill-opacity=\"%1\"").arg(svgNumber(s.brush.color().alphaF()));
        }
        const QString rule = s.path.fillRule() == Qt::OddEvenFill ? QStringLiteral("evenodd")
                                                                  : QStringLiteral("nonzero");
        body += QStringLiteral("<path fill=\"%1\"%2 fill-rule=\"%3\" d=\"%4\"/>\n")
                    .arg(fill, opacity, rule, d);
    }
    const QString size = QString::number(l.size);
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                           "viewBox=\"0 0 %1 %1\">\n<defs>\n%2</defs>\n%3</svg>\n")
                .arg(size, defs, body))
        .toUtf8();
}

bool saveText(const QByteArray& text, const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) {
        std::fprintf(stderr, "draw_assets: %s: %s\n", qPrintable(path),
                     qPrintable(f.errorString()));
        return false;
    }
    return true;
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
        saveText(iconSvg(), out.filePath("zelcalc.svg"));
    if (!ok) return 1;
    // The 128 px icon is the window's own (zelcalc.png); the others go to the
    // icon theme's other sizes.
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString name = size == 128 ? QStringLiteral("zelcalc.png")
                                         : QStringLiteral("zelcalc-%1.png").arg(size);
        if (!save(drawIcon(size), out.filePath(name))) return 1;
    }
    return 0;
}
