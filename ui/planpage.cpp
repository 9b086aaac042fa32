/*
 * Draws the one-page plan sheet with QPainter in a fixed page space of tenths of a millimetre, and
 * writes it out as a PDF. paintPlanPage scales that space onto whatever rectangle it is given. It
 * prints the title, then one framed row per header input plus the mode, then calls paintGrid for
 * each variant; paintGrid stacks rows downward and returns the next free y. Every framed box goes
 * through cell, which sets its own pen, brush and elision, so callers only choose the font before
 * a run of cells. writePlanPdf runs the painting on a QPdfWriter over a QSaveFile.
 */
#include "ui/planpage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include "ui/platform.h"

namespace zel::ui {
namespace {

// The page is laid out in tenths of a millimetre on A4 (2100 x 2970) with
// margins of 15 mm; fonts are sized in the same unit (32 = 9 pt).
constexpr double kPaperW = 2100, kPaperH = 2970, kMargin = 150;
// 1800 units of content width: 2100 minus two margins of 150.
constexpr double kContentW = kPaperW - 2 * kMargin;
// The rise column takes what is left: 1800 - 490 - 7 * 148 = 274.
constexpr double kCaptionW = 490, kDayW = 148, kRiseW = kContentW - kCaptionW - 7 * kDayW;
// Rows are 6 mm tall; kPad insets cell text from the frame, and kLine is the frame pen width.
constexpr double kRowH = 60, kPad = 10, kLine = 2;

const QColor kMoneyGreen(192, 220, 192);
const QColor kYellow(255, 255, 0);
const QColor kHeadingFill(235, 235, 235);
const QColor kFrame(96, 96, 96);

// Only the family of the platform's Tahoma choice is used; the size is in page units given as
// pixels, so text scales with the painter just like the geometry.
QFont pageFont(int size, bool bold = false) {
    QFont f(tahoma(11).family());
    f.setPixelSize(size);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The sheet's texts are UTF-16 views that need not end in a null, so the length is passed
// explicitly.
QString q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// A framed cell with its text, elided when it does not fit.
void cell(QPainter& p, const QRectF& r, const QColor& fill, const QString& text,
          Qt::Alignment align, const QColor& ink = Qt::black) {
    // Pen and brush are reset on every call, so a cell never inherits the previous cell's colours.
    p.setPen(QPen(kFrame, kLine));
    p.setBrush(fill);
    p.drawRect(r);
    // An empty text still leaves the framed, filled box, as in the blank corner of the heading
    // row.
    if (text.isEmpty()) return;
    p.setPen(ink);
    const QRectF inner = r.adjusted(kPad, 0, -kPad, 0);
    // Text wider than the padded cell is cut with an ellipsis at the right rather than spilling
    // into the next cell.
    const QString shown = QFontMetricsF(p.font()).elidedText(text, Qt::ElideRight, inner.width());
    p.drawText(inner, align | Qt::AlignVCenter, shown);
}

// One variant's grid from `top`; returns the y below it.
double paintGrid(QPainter& p, double top, const PlanVariant& plan) {
    p.setFont(pageFont(38, true));
    p.setPen(Qt::black);
    p.drawText(QRectF(kMargin, top, kContentW, 60), Qt::AlignLeft | Qt::AlignVCenter,
               q(plan.title));
    // 70 units leave 10 below the 60-tall title before the heading row.
    double y = top + 70;

    p.setFont(pageFont(30, true));
    const double days = kMargin + kCaptionW;
    cell(p, QRectF(kMargin, y, kCaptionW, kRowH), kHeadingFill, QString(), Qt::AlignLeft);
    // Index 5 of the seven day columns is yellow in the heading, matching the control colouring of
    // the cells below.
    for (int d = 0; d < 7; ++d)
        cell(p, QRectF(days + d * kDayW, y, kDayW, kRowH), d == 5 ? kYellow : kHeadingFill,
             q(kDayNames[d]), Qt::AlignHCenter);
    p.setFont(pageFont(26, true));
    cell(p, QRectF(days + 7 * kDayW, y, kRiseW, kRowH), kHeadingFill, q(kRiseHeading),
         Qt::AlignHCenter);
    y += kRowH;

    p.setFont(pageFont(29));
    for (const PlanRow& row : plan.rows) {
        // row.red changes only the caption's ink; the day and rise cells keep black text.
        const QColor ink = row.red ? QColor(255, 0, 0) : QColor(Qt::black);
        if (row.hasDays) {
            cell(p, QRectF(kMargin, y, kCaptionW, kRowH), Qt::white, q(row.caption), Qt::AlignLeft,
                 ink);
            for (int d = 0; d < 7; ++d) {
                const PlanCell& c = row.days[d];
                // Dosing days are green, any kind isControl accepts is yellow, and everything else
                // is white.
                const QColor fill = c.kind == DayKind::Dose ? kMoneyGreen
                                    : isControl(c.kind)     ? kYellow
                                                            : QColor(Qt::white);
                cell(p, QRectF(days + d * kDayW, y, kDayW, kRowH), fill, q(c.text),
                     Qt::AlignHCenter);
            }
        } else {
            // The trace-element captions reach across the seven days, as in the grid.
            cell(p, QRectF(kMargin, y, kCaptionW + 7 * kDayW, kRowH), Qt::white, q(row.caption),
                 Qt::AlignLeft, ink);
        }
        // Every row, with days or without, gets a rise cell so the right column stays unbroken; it
        // is blank and white when the row has no rise.
        cell(p, QRectF(days + 7 * kDayW, y, kRiseW, kRowH), row.hasRise ? kMoneyGreen : Qt::white,
             row.hasRise ? q(row.rise) : QString(), Qt::AlignHCenter);
        y += kRowH;
    }
    return y;
}

}  // namespace

void paintPlanPage(QPainter& p, const QRectF& paper, const PlanSheet& sheet) {
    // save and restore leave the caller's painter state, transform included, as it was before the
    // page was drawn.
    p.save();
    // The smaller ratio wins so the page keeps its proportions; a 600-dpi A4 PDF of about 4961 x
    // 7016 pixels scales by about 2.36 either way.
    const double scale = std::min(paper.width() / kPaperW, paper.height() / kPaperH);
    p.translate(paper.topLeft());
    p.scale(scale, scale);
    // Frame lines are drawn without antialiasing and text with it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    double y = kMargin;
    p.setPen(Qt::black);
    p.setFont(pageFont(52, true));
    p.drawText(QRectF(kMargin, y, kContentW, 80), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Калькулятор удобрений ZEL"));
    y += 110;

    // The header inputs as the window lists them, then the mode.
    constexpr double kLabelW = 1150, kValueW = kContentW - kLabelW, kInputH = 54;
    p.setFont(pageFont(32));
    for (const PlanInput& in : sheet.inputs) {
        cell(p, QRectF(kMargin, y, kLabelW, kInputH), Qt::white, q(in.label), Qt::AlignLeft);
        cell(p, QRectF(kMargin + kLabelW, y, kValueW, kInputH), QColor(255, 251, 240), q(in.text),
             Qt::AlignHCenter);
        y += kInputH;
    }
    cell(p, QRectF(kMargin, y, kLabelW, kInputH), Qt::white,
         QStringLiteral("Режим внесения ZEL Macro"), Qt::AlignLeft);
    cell(p, QRectF(kMargin + kLabelW, y, kValueW, kInputH), QColor(255, 251, 240),
         q(modeName(sheet.mode)), Qt::AlignHCenter);
    // 70 units separate the mode row from the first grid, the same gap as between grids.
    y += kInputH + 70;

    // Each grid starts where the previous one ended plus 70, so after the loop y lies just below
    // the last grid's gap.
    for (const PlanVariant& plan : sheet.variants) y = paintGrid(p, y, plan) + 70;

    p.setFont(pageFont(28));
    p.setPen(Qt::black);
    // The footnote gets a 200-unit-tall box and wraps at the content width.
    p.drawText(QRectF(kMargin, y, kContentW, 200), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Дозы в мл на день внесения. Сб — контрольный день, удобрения не "
                              "вносятся.\nПовышение концентрации после внесения разовой дозы, "
                              "мг/л — последний столбец."));
    p.restore();
}

QString writePlanPdf(const PlanSheet& sheet, const QString& path) {
    // QSaveFile writes to a temporary file and only renames it over path on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    {
        // The inner scope ends the painter and the writer before the file is committed.
        QPdfWriter pdf(&file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        // Zero margins make the rectangle painted below the full page; the visible margins come
        // from kMargin instead.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 600 dpi the A4 page is about 4961 x 7016 device pixels.
        pdf.setResolution(600);
        pdf.setTitle(QStringLiteral("ZEL: недельные планы внесения"));
        pdf.setCreator(QStringLiteral("zelcalc"));
        QPainter painter;
        // cancelWriting makes the save file discard its temporary file, leaving path as it was.
        if (!painter.begin(&pdf)) {
            file.cancelWriting();
            return QStringLiteral("the PDF page could not be started");
        }
        // With zero margins, pdf.width() and height() are the device pixels of the whole page.
        paintPlanPage(painter, QRectF(0, 0, pdf.width(), pdf.height()), sheet);
        painter.end();
    }
    // A failed commit also leaves no new file; an empty return text means success.
    if (!file.commit()) return file.errorString();
    return QString();
}

}  // namespace zel::ui
