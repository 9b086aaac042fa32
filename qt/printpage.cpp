#include "qt/printpage.h"

#include <langinfo.h>

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <clocale>
#include <cmath>

#include "qt/controls.h"
#include "qt/platform.h"

namespace zel::ui {
namespace {

// The painter draws in tenths of a millimetre, where every type size of the
// page falls on a whole pixel size (Qt rounds a font's pixel size). A length
// in points is rounded to a millionth of a tenth, so that the page's whole
// tenths come back whole: unit(pt(150)) -> 150, not 150.00000000000003.
constexpr double kUnitsPerPoint = 10 / kPointsPerMm;
double unit(double points) {
    return std::round(points * kUnitsPerPoint * 1e6) / 1e6;
}

// Tahoma's bold face is made for 11 and 13 px on screen and prints thin and
// spread out; the page's bold is DejaVu Sans Bold (fonts-dejavu-core),
// embedded in the PDF like the rest of the type.
QString boldFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
        const QStringList families =
            id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        return families.isEmpty() ? tahoma(11).family() : families.front();
    }();
    return family;
}

QFont pageFont(double typeUnits, bool bold) {
    QFont f(bold ? boldFamily() : tahoma(11).family());
    f.setPixelSize(std::max(1, qRound(typeUnits)));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QColor colour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

QRectF units(double x, double y, double w, double h) {
    return QRectF(unit(x), unit(y), unit(w), unit(h));
}

void paintBox(QPainter& p, const Page& page, const PageBox& b) {
    const QRectF r = units(b.x, b.y, b.w, b.h);
    if (b.framed) {
        p.setPen(QPen(colour(page.frame), unit(page.frameWidth)));
        p.setBrush(colour(b.fill));
        p.drawRect(r);
    }
    if (b.text.empty()) return;
    const double type = unit(b.typePt);
    p.setFont(pageFont(type, b.bold));
    p.setPen(colour(b.ink));
    const QRectF inner = r.adjusted(unit(b.pad), 0, -unit(b.pad), 0);
    const QString text = QString::fromStdU16String(b.text);
    const Qt::Alignment across = b.centred ? Qt::AlignHCenter : Qt::AlignLeft;
    if (b.fit == TextFit::Wrap) {
        p.drawText(inner, across | Qt::AlignTop | Qt::TextWordWrap, text);
        return;
    }
    if (b.fit == TextFit::Shrink) {
        // Smaller type on one line while it stays at least half its size,
        // then smaller still over as many lines as the box holds.
        for (double size = type; size >= type / 5; size *= 0.95) {
            p.setFont(pageFont(size, b.bold));
            const QFontMetricsF m(p.font());
            if (m.horizontalAdvance(text) <= inner.width()) {
                p.drawText(inner, across | Qt::AlignVCenter, text);
                return;
            }
            const int flags = across | Qt::AlignVCenter | Qt::TextWrapAnywhere;
            const QRectF needed = m.boundingRect(inner, flags, text);
            if (size <= type / 2 && needed.height() <= inner.height() &&
                needed.width() <= inner.width()) {
                p.drawText(inner, flags, text);
                return;
            }
        }
    }
    const QString shown = QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, inner.width());
    p.drawText(inner, across | Qt::AlignVCenter, shown);
}

}  // namespace

void paintPlanPage(QPainter& p, const QRectF& paper, const Page& page) {
    p.save();
    const double scale =
        std::min(paper.width() / unit(page.paper.width), paper.height() / unit(page.paper.height));
    p.translate(paper.topLeft());
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageBox& b : page.boxes) paintBox(p, page, b);
    // A chart's shapes are in points from its corner, its type in the
    // page's faces.
    for (const PageChart& c : page.charts) {
        p.save();
        p.translate(unit(c.x), unit(c.y));
        p.scale(kUnitsPerPoint, kUnitsPerPoint);
        paintChart(p, c.layout, pageFont);
        p.restore();
    }
    p.restore();
}

void paintPlanPage(QPainter& painter, const QRectF& paper, const PlanSheet& sheet,
                   Paper paperSize) {
    paintPlanPage(painter, paper, planPage(sheet, paperSize));
}

QByteArray planPdf(const PlanSheet& sheet, Paper paperSize, const TankCharts* charts) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageSize(QPageSize(QSizeF(paperSize.width, paperSize.height), QPageSize::Point,
                                  QString(), QPageSize::FuzzyMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(600);
        pdf.setTitle(QStringLiteral("ZEL — недельные планы внесения"));
        pdf.setCreator(QStringLiteral("zelcalc"));
        QPainter painter;
        if (!painter.begin(&pdf)) return {};
        const QRectF paper(0, 0, pdf.width(), pdf.height());
        paintPlanPage(painter, paper, sheet, paperSize);
        if (charts) {
            pdf.newPage();
            paintPlanPage(painter, paper, chartPage(*charts, paperSize));
        }
        painter.end();
    }
    return bytes;
}

std::optional<SaveFailure> writePlanPdf(const PlanSheet& sheet, const QString& path,
                                        Paper paperSize, const TankCharts* charts) {
    const QByteArray pdf = planPdf(sheet, paperSize, charts);
    if (pdf.isEmpty()) return SaveFailure{EIO};
    return saveWhole(path, pdf);
}

Paper localePaper() {
    // glibc keeps the paper of LC_PAPER in millimetres: 279 x 216 is Letter.
    const char* was = std::setlocale(LC_PAPER, nullptr);
    const std::string previous = was ? was : "C";
    std::setlocale(LC_PAPER, "");
    // The number sits in the low word of the pointer nl_langinfo returns.
    const auto word = [](nl_item item) {
        return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(nl_langinfo(item)));
    };
    const unsigned height = word(_NL_PAPER_HEIGHT), width = word(_NL_PAPER_WIDTH);
    std::setlocale(LC_PAPER, previous.c_str());
    return height == 279 && width == 216 ? kLetter : kA4;
}

}  // namespace zel::ui
