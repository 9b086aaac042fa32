/*
 * Builds the window's controls from layout rows and draws the ones with custom looks. buildWidgets
 * walks the rows in order. For each row it finds the parent by name in the Registry, creates the
 * widget for the row's kind, and sets its font, text, look, geometry and state. It then registers
 * the widget, so later rows can name it as their parent. FlatEdit and FlatBox paint their own
 * frames, FitLabel and RowsLabel fit their width to the caption on first show, PictureLabel loads
 * its picture on first show, and the pick list and table turn Enter or a left double-click into a
 * chosen signal. ChartView and paintChart draw a laid-out chart of rectangles, polylines, circles
 * and text.
 */
#include "qt/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>

#include "layout/looks.h"
#include "qt/pagecontrol.h"
#include "qt/pictures.h"
#include "qt/platform.h"

namespace zel::ui {
namespace {

QColor colour(layout::Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// One edge of a frame as a filled quadrilateral, mitred at the corners.
void fillEdge(QPainter& p, const QPolygonF& quad, const QColor& colour) {
    p.setBrush(colour);
    p.drawConvexPolygon(quad);
}

// The raised frame of the single-dose cells: light top and left edges, the
// edge colour at bottom and right, mitred (and smoothed) at the corners.
// Drawn bottom, right, left, top, so the light edges win where they meet.
void drawRaisedFrame(QPainter& p, const QRect& r, int width) {
    // Only the width and height of r are used: the frame is drawn in the widget's own coordinates
    // from (0,0).
    const qreal w = r.width(), h = r.height(), f = width;
    const QColor edge = colour(layout::kRaisedEdge), light = colour(layout::kRaisedLight);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Each quad joins an outer edge to the inner edge inset by f, so the ends slant into mitres.
    // For a 40 by 20 cell with width 2 the bottom quad is (2,18),(0,20),(40,20),(38,18).
    fillEdge(p, QPolygonF({{f, h - f}, {0, h}, {w, h}, {w - f, h - f}}), edge);
    fillEdge(p, QPolygonF({{w - f, f}, {w - f, h - f}, {w, h}, {w, 0}}), edge);
    fillEdge(p, QPolygonF({{0, 0}, {0, h}, {f, h - f}, {f, f}}), light);
    fillEdge(p, QPolygonF({{0, 0}, {f, f}, {w - f, f}, {w, 0}}), light);
}

// The top and bottom strips span the full width. The side strips run only from f to h-f, so no
// pixel is filled twice.
void drawFlatFrame(QPainter& p, const QRect& r, int f, const QColor& colour) {
    const int w = r.width(), h = r.height();
    p.fillRect(0, 0, w, f, colour);
    p.fillRect(0, h - f, w, f, colour);
    p.fillRect(0, f, f, h - 2 * f, colour);
    p.fillRect(w - f, f, f, h - 2 * f, colour);
}

// A one-pixel frame with corners rounded by two pixels, smoothed: straight
// edges between the corners, then a quarter circle at each corner, half of
// it drawn with each of the two edges that meet there.
void drawRoundedFrame(QPainter& p, const QRect& r, const QColor& colour) {
    constexpr qreal kRadius = 2;
    const qreal w = r.width(), h = r.height();
    // The 3 by 3 arc box starts at half a pixel, so a one-pixel pen lands on pixel centres. For w
    // = 40 the right-hand boxes start at 36.5 and end on the centre of column 39.
    const QRectF topLeft(0.5, 0.5, 2 * kRadius - 1, 2 * kRadius - 1);
    const QRectF topRight = topLeft.translated(w - 2 * kRadius, 0);
    const QRectF bottomLeft = topLeft.translated(0, h - 2 * kRadius);
    const QRectF bottomRight = topLeft.translated(w - 2 * kRadius, h - 2 * kRadius);
    QPen pen(colour, 1, Qt::SolidLine, Qt::SquareCap);
    p.setRenderHint(QPainter::Antialiasing);
    // The straight part is filled as a rectangle with no pen, then the two half-corners are
    // stroked. drawArc takes sixteenths of a degree, with 0 at three o'clock and positive spans
    // counter-clockwise.
    const auto edge = [&](const QRectF& line, const QRectF& arc1, int start1, int span1,
                          const QRectF& arc2, int start2, int span2) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRect(line);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawArc(arc1, start1 * 16, span1 * 16);
        p.drawArc(arc2, start2 * 16, span2 * 16);
    };
    // Every corner's quarter circle is split between its two edges. The bottom-left corner gets
    // 270 to 225 degrees here and 180 to 225 from the left edge; the bottom-right gets 270 to 315
    // here and 315 to 360 from the right edge.
    edge(QRectF(kRadius, h - 1, w - 2 * kRadius, 1), bottomLeft, -90, -45, bottomRight, -90, 45);
    edge(QRectF(w - 1, kRadius, 1, h - 2 * kRadius), topRight, 45, -45, bottomRight, 315, 45);
    edge(QRectF(0, kRadius, 1, h - 2 * kRadius), topLeft, 135, 45, bottomLeft, 180, 45);
    edge(QRectF(kRadius, 0, w - 2 * kRadius, 1), topLeft, 135, -45, topRight, 45, 45);
}

}  // namespace

FlatEdit::FlatEdit(QWidget* parent) : QLineEdit(parent) {
    // The native frame is switched off because paintEvent draws the frame itself.
    setFrame(false);
}

void FlatEdit::setFrameLook(int width, bool raised) {
    frameWidth_ = width;
    raised_ = raised;
    // The text keeps clear of the frame, as it would of a native border.
    setTextMargins(width, width, width, width);
    update();
}

void FlatEdit::paintEvent(QPaintEvent* e) {
    // The base class paints first, so the frame is drawn over the field's edges. The text margins
    // keep the text clear of it.
    QLineEdit::paintEvent(e);  // background (the palette's base) and text
    QPainter p(this);
    if (raised_)
        drawRaisedFrame(p, rect(), frameWidth_);
    else
        drawFlatFrame(p, rect(), frameWidth_, colour(layout::kFrame));
}

void FlatBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The box fills its whole rect with the window background, so anything behind it is hidden.
    // Its rounded frame then goes on top.
    p.fillRect(rect(), colour(layout::kWindowColours.background.rgb));
    drawRoundedFrame(p, rect(), colour(layout::kBoxFrame));
}

FitLabel::FitLabel(QWidget* parent) : QLabel(parent) {
    // Captions are plain text, never read as rich text.
    setTextFormat(Qt::PlainText);
}

// Before the first fit this only stores the mode. After it, the label is refitted at once.
void FitLabel::setFit(Fit fit) {
    fit_ = fit;
    if (fitted_) fitNow();
}

void FitLabel::showEvent(QShowEvent* e) {
    // Fitting waits for the first show, when buildWidgets has already set the font and text.
    // Because fitted_ is then true, later shows never resize the label again.
    if (!fitted_) fitNow();
    QLabel::showEvent(e);
}

void FitLabel::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    // The device drawn on: the screen's, or a picture's when the label is
    // rendered into one.
    const qreal ratio = p.paintEngine()->paintDevice()->devicePixelRatioF();
    if (!overstrikesBold(font(), ratio)) {
        // The painter is ended before QLabel paints, because QLabel::paintEvent opens its own
        // painter on this widget and only one can be active at a time.
        p.end();
        QLabel::paintEvent(e);
        return;
    }
    // A plain caption, as QLabel draws one; a second time a device pixel
    // to the right.
    const int flags = QStyle::visualAlignment(layoutDirection(), alignment());
    // The second strike is shifted by 1/ratio logical units, which is one device pixel. At ratio 2
    // that is half a logical pixel.
    for (int strike = 0; strike < 2; ++strike) {
        style()->drawItemText(&p, contentsRect(), flags, palette(), isEnabled(), text(),
                              foregroundRole());
        p.translate(1 / ratio, 0);
    }
}

int FitLabel::captionWidth() const {
    const QString caption = text();
    // Only the first `shown` characters of the caption are measured: the prefix that shownCaption
    // keeps.
    const auto shown = qsizetype(layout::shownCaption(caption.toStdU16String()).size());
    // One pixel more: the ink of the last letter may touch its advance.
    return fontMetrics().horizontalAdvance(caption, int(shown)) + 1;
}

void FitLabel::fitNow() {
    // Caption sets the width to the size hint. AtLeastDesign widens the label to the caption but
    // never narrows it below its design width. Any other mode leaves the size unchanged but still
    // counts as fitted.
    if (fit_ == Fit::Caption)
        resize(sizeHint().width(), height());
    else if (fit_ == Fit::AtLeastDesign)
        resize(std::max(width(), captionWidth()), height());
    fitted_ = true;
}

// pitch_ is the height of one row in pixels. buildWidgets derives it from the row's height and
// line count: 39 pixels and three lines give 13.
RowsLabel::RowsLabel(int pitch, QWidget* parent) : FitLabel(parent), pitch_(pitch) {}

int RowsLabel::captionWidth() const {
    int width = 0;
    // The widest line plus one pixel. Empty text splits into one empty line, which gives 1.
    for (const QString& line : text().split(u'\n'))
        width = std::max(width, fontMetrics().horizontalAdvance(line) + 1);
    return width;
}

QSize RowsLabel::sizeHint() const {
    // The hint height is the number of lines times the pitch: three lines at pitch 13 give 39.
    return QSize(captionWidth(), int(text().count(u'\n') + 1) * pitch_);
}

void RowsLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // The device drawn on: the screen's, or a picture's when the label is
    // rendered into one.
    const qreal ratio = p.paintEngine()->paintDevice()->devicePixelRatioF();
    const int strikes = overstrikesBold(font(), ratio) ? 2 : 1;
    // Each line stands on the bottom of its row, its descenders inside it.
    for (int strike = 0; strike < strikes; ++strike) {
        // The baseline is the bottom of the row less the font's descent. With pitch 13 and descent
        // 3 the baselines are 10, 23 and 36.
        int baseline = pitch_ - fontMetrics().descent();
        for (const QString& line : text().split(u'\n')) {
            // The second strike, if any, is one device pixel to the right of the first.
            p.drawText(QPointF(strike / ratio, baseline), line);
            baseline += pitch_;
        }
    }
}

PictureLabel::PictureLabel(const QString& source, QWidget* parent)
    : QLabel(parent), source_(source) {
    // The picture is drawn at its own size from the top-left corner, never stretched.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void PictureLabel::showEvent(QShowEvent* e) {
    if (!source_.isEmpty()) {
        // The picture is loaded only on first show, and the source is then cleared so later shows
        // do not load it again. An empty source never loads anything.
        setPixmap(loadPicture(source_));
        source_.clear();
    }
    QLabel::showEvent(e);
}

PickList::PickList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void PickList::keyPressEvent(QKeyEvent* e) {
    // Enter chooses only an item that is both current and selected. Returning here keeps the base
    // class from handling the key too. Any other key goes to the base class.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem() &&
        currentItem()->isSelected()) {
        emit chosen(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

void PickList::mouseDoubleClickEvent(QMouseEvent* e) {
    // The base class runs first, so the selection has already moved to the clicked item. Only a
    // left double-click on an item emits chosen.
    QListWidget::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton) return;
    if (QListWidgetItem* item = itemAt(e->position().toPoint())) emit chosen(item);
}

// A read-only table that selects one whole row at a time, with 18-pixel rows and no row header.
PickTable::PickTable(QWidget* parent) : QTableWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
}

void PickTable::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentRow() >= 0 &&
        selectionModel()->isRowSelected(currentRow(), QModelIndex())) {
        emit chosen(currentRow());
        return;
    }
    QTableWidget::keyPressEvent(e);
}

void PickTable::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableWidget::mouseDoubleClickEvent(e);
    if (e->button() != Qt::LeftButton) return;
    // rowAt gives -1 below the last row, so a double-click on empty space chooses nothing.
    const int row = rowAt(int(e->position().y()));
    if (row >= 0) emit chosen(row);
}

ChartView::ChartView(QWidget* parent) : QWidget(parent) {}

void ChartView::setChart(Chart chart) {
    chart_ = std::move(chart);
    update();
}

void ChartView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The chart is laid out again on every paint from the current size, so resizing the view lays
    // it out anew.
    paintChart(p, layoutChart(chart_, width(), height()));
}

QFont windowChartFont(double size, bool bold) {
    QFont font = tahoma(11, bold);
    // The size is rounded to the nearest pixel and is at least 1: 7.5 gives 8 and 0.3 gives 1. It
    // replaces the 11 given to tahoma.
    font.setPixelSize(std::max(1, int(size + 0.5)));
    // The chart's small type keeps its letters' own spacing, never snapped
    // to whole pixels apart.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintChart(QPainter& p, const ChartLayout& chart, ChartFont chartFont) {
    // save and restore keep the pen, brush, font and render hints set here from reaching the
    // caller. Shapes are drawn in list order, so later ones cover earlier ones.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const auto point = [](const ChartPoint& c) { return QPointF(c.x, c.y); };
    for (const ChartShape& shape : chart.shapes) {
        if (const auto* r = std::get_if<ChartRect>(&shape)) {
            p.fillRect(QRectF(r->x, r->y, r->w, r->h), colour(r->fill));
        } else if (const auto* l = std::get_if<ChartLine>(&shape)) {
            QPen pen(colour(l->colour), l->width, l->dashed ? Qt::DashLine : Qt::SolidLine,
                     Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPolygonF line;
            for (const ChartPoint& c : l->points) line << point(c);
            p.drawPolyline(line);
        } else if (const auto* c = std::get_if<ChartCircle>(&shape)) {
            // An edge width of zero or less draws the circle with no outline.
            p.setPen(c->edgeWidth > 0 ? QPen(colour(c->edge), c->edgeWidth) : QPen(Qt::NoPen));
            p.setBrush(colour(c->fill));
            p.drawEllipse(point(c->centre), c->radius, c->radius);
        } else if (const auto* t = std::get_if<ChartText>(&shape)) {
            const QFont font = chartFont(t->size, t->bold);
            p.setFont(font);
            p.setPen(colour(t->ink));
            const QString text = QString::fromStdU16String(t->text);
            // at is the baseline point. For text 30 wide at x = 100, Middle starts it at 85 and
            // End at 70.
            const qreal width = QFontMetricsF(font).horizontalAdvance(text);
            qreal x = t->at.x;
            if (t->anchor == TextAnchor::Middle) x -= width / 2;
            if (t->anchor == TextAnchor::End) x -= width;
            p.drawText(QPointF(x, t->at.y), text);
        }
    }
    p.restore();
}

void Registry::add(const QString& name, QWidget* w, Field field) {
    widgets_.insert(name, w);
    // Only rows with a field get an entry in edits_. qobject_cast stores null there if the widget
    // is not a line edit.
    if (field) edits_[field] = qobject_cast<QLineEdit*>(w);
}

QPalette windowPalette(QPalette desktop) {
    // Only the Window and WindowText roles change, in every colour group. Everything else keeps
    // the desktop's colours.
    desktop.setColor(QPalette::All, QPalette::Window,
                     colour(layout::kWindowColours.background.rgb));
    desktop.setColor(QPalette::All, QPalette::WindowText, colour(layout::kWindowColours.text.rgb));
    return desktop;
}

QPalette radioPalette(QPalette desktop) {
    // The style fills the disc with the base colour and draws the dot in
    // the text colour; the window behind it is the design's white as well.
    const QColor disc = colour(layout::kRadioColours.background.rgb);
    const QColor dot = colour(layout::kRadioColours.text.rgb);
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        desktop.setColor(QPalette::All, role, disc);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        desktop.setColor(QPalette::All, role, dot);
    return desktop;
}

void applyLook(QLineEdit* e, const ControlRow& row) {
    const layout::LookStyle style = layout::lookStyle(row.look);
    const layout::ColourPair colours = layout::coloursOf(row, true);
    const layout::Colour disabledText = layout::coloursOf(row, false).text;
    QPalette pal;
    // Colours marked desktop are left unset, so the field keeps the system's colour for them.
    if (!colours.background.desktop)
        pal.setColor(QPalette::All, QPalette::Base, colour(colours.background.rgb));
    if (!colours.text.desktop) {
        // Active and inactive fields share the enabled text colour. Disabled fields get the colour
        // coloursOf gives for the disabled state.
        pal.setColor(QPalette::Active, QPalette::Text, colour(colours.text.rgb));
        pal.setColor(QPalette::Inactive, QPalette::Text, colour(colours.text.rgb));
    }
    if (!disabledText.desktop)
        pal.setColor(QPalette::Disabled, QPalette::Text, colour(disabledText.rgb));
    // The palette is applied only if at least one colour was set. A field whose colours are all
    // desktop ones keeps inheriting its parent's palette.
    if (pal.resolveMask() != 0) e->setPalette(pal);
    if (auto* flat = dynamic_cast<FlatEdit*>(e)) flat->setFrameLook(style.frame, style.raised);
    const Qt::Alignment align =
        style.align == layout::Align::Left ? Qt::AlignLeft : Qt::AlignHCenter;
    e->setAlignment(align | Qt::AlignVCenter);
}

// Rows must list each parent before its children: the parent is looked up among the widgets
// registered so far. Each widget is created as a child of its parent, which then owns it.
void buildWidgets(std::span<const ControlRow> rows, Registry& registry) {
    for (const ControlRow& s : rows) {
        QWidget* parent = registry.widget(QString::fromLatin1(s.parent));
        Q_ASSERT_X(parent, "buildWidgets", s.parent);
        const QString text = QString::fromUtf16(s.text);
        const QFont font = tahoma(s.fontPx, s.bold);
        QWidget* w = nullptr;
        switch (s.kind) {
            case Kind::Label:
                w = new FitLabel(parent);
                break;
            case Kind::Edit:
                w = new FlatEdit(parent);
                break;
            case Kind::GroupBox:
                w = new FlatBox(parent);
                break;
            case Kind::Picture:
                w = new PictureLabel(text, parent);
                break;
            case Kind::Radio:
                w = new QRadioButton(parent);
                w->setPalette(radioPalette(w->palette()));
                break;
            case Kind::Rows:
                // The row height is split evenly over the caption's lines, with integer division.
                w = new RowsLabel(int(s.h / (text.count(u'\n') + 1)), parent);
                break;
            case Kind::PageControl:
                w = new PageControl(parent);
                break;
            case Kind::Page:
                // The page control places its pages itself.
                w = static_cast<PageControl*>(parent)->addPage(QString::fromLatin1(s.name), text);
                break;
            case Kind::Button:
                w = new QPushButton(text, parent);
                break;
            case Kind::List:
                w = new PickList(parent);
                break;
            case Kind::Combo: {
                auto* combo = new QComboBox(parent);
                for (const std::u16string& item : layout::comboItems(s))
                    combo->addItem(QString::fromStdU16String(item));
                w = combo;
                break;
            }
            case Kind::Check:
                w = new QCheckBox(text, parent);
                break;
            case Kind::Table:
                w = new PickTable(parent);
                break;
            case Kind::Chart:
                w = new ChartView(parent);
                break;
        }
        // A control keeps its parent's font unless its row gives another; the
        // font comes before the text, so that a field lays its text out once.
        if (w->font() != font) w->setFont(font);
        // A Picture row's text is its picture source, so it is not shown as a caption.
        if (auto* label = qobject_cast<QLabel*>(w); label && s.kind != Kind::Picture)
            label->setText(text);
        // dynamic_cast also accepts RowsLabel, which derives from FitLabel.
        if (auto* label = dynamic_cast<FitLabel*>(w); label && layout::fitsCaptionExactly(s))
            label->setFit(FitLabel::Fit::Caption);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            applyLook(edit, s);
            if (!text.isEmpty()) edit->setText(text);
        }
        w->setObjectName(QString::fromLatin1(s.name));
        if (s.kind != Kind::Page) w->setGeometry(s.x, s.y, s.w, s.h);
        if (s.disabled) w->setEnabled(false);
        if (s.hidden) w->setVisible(false);
        // The widget is registered under its object name, so later rows can use it as their
        // parent.
        registry.add(w->objectName(), w, s.field);
    }
}

}  // namespace zel::ui
