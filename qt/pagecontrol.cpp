/*
 * Draws a tab widget in the design's look rather than the desktop style. CutCornerTabBar sizes
 * each tab to its caption, paints it as a polygon with a bevelled top-right corner, and keeps the
 * tab under the mouse in hovered_ so it can repaint that tab in the hover colour. PageControl
 * installs that bar and paints the pane itself. After the base class lays out its children on
 * show, resize, layout, style and font events, PageControl moves the bar and the page stack back
 * to the design's places. addPage gives each page the page colour, as its background and as the
 * tab data the bar fills its tab with.
 */
#include "qt/pagecontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QToolButton>

#include "layout/looks.h"

namespace zel::ui {
namespace {
QColor colour(layout::Rgb c) {
    return QColor(c.r, c.g, c.b);
}
using layout::kTabHeight;
using layout::kTabRow;
// The bevel's size, used both to widen each tab in tabSizeHint and to cut the corner and the
// caption's rect in paintEvent.
constexpr int kCut = kTabRow.cut;
}  // namespace

CutCornerTabBar::CutCornerTabBar(QWidget* parent) : QTabBar(parent) {
    setMouseTracking(true);
    setDrawBase(false);
    setExpanding(false);
    // The scroll buttons (shown only when the tabs overflow) in money green.
    for (QToolButton* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        QPalette pal = button->palette();
        pal.setColor(QPalette::Button, colour(kTabRow.scrollArrows));
        button->setPalette(pal);
    }
}

QSize CutCornerTabBar::tabSizeHint(int index) const {
    const int textWidth = fontMetrics().horizontalAdvance(tabText(index));
    // The width keeps the padding on both sides of the caption plus room for the bevel, which
    // paintEvent trims off the text rect: a 40 px caption with padding p is 40 + 2p + kCut wide.
    return {textWidth + 2 * kTabRow.padding + kCut, kTabHeight};
}

void CutCornerTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < count(); ++i) {
        // One pixel off the right, so the bevelled edge and the right side are drawn a column
        // inside the tab's rect.
        QRect r = tabRect(i).adjusted(0, 0, -1, 0);
        const bool current = i == currentIndex();
        // Tabs other than the current one start lower by kTabRow.lowered, so the current tab
        // stands taller.
        if (!current) r.adjust(0, kTabRow.lowered, 0, 0);
        QPolygon shape;
        shape << QPoint(r.left(), r.bottom()) << QPoint(r.left(), r.top())
              << QPoint(r.right() - kCut, r.top()) << QPoint(r.right(), r.top() + kCut)
              << QPoint(r.right(), r.bottom());
        // addPage stores the page colour here; a tab without a QColor falls back to the page
        // colour.
        QColor fill = tabData(i).value<QColor>();
        if (!fill.isValid()) fill = colour(kTabRow.pageColour);
        // The hover colour replaces even the page's own colour, but never on the current tab.
        if (i == hovered_ && !current) fill = colour(kTabRow.hovered);
        p.setPen(colour(kTabRow.outline));
        p.setBrush(fill);
        p.drawPolygon(shape);
        if (current) {  // open into the page below
            // Overdraws the bottom outline between the two corners in the fill colour, so the
            // current tab joins the pane whose top line runs under the tab row's last row.
            p.setPen(fill);
            p.drawLine(r.left() + 1, r.bottom(), r.right() - 1, r.bottom());
        }
        p.setPen(palette().color(QPalette::WindowText));
        // The text rect loses the bevel on the right, so the caption centres in the full-height
        // part of the tab.
        p.drawText(r.adjusted(2, 0, -kCut, 0), Qt::AlignCenter, tabText(i));
    }
}

void CutCornerTabBar::mouseMoveEvent(QMouseEvent* e) {
    // tabAt gives -1 over the bar's empty space, which clears the hover as leaving does.
    const int i = tabAt(e->position().toPoint());
    // Repaints only when the hovered tab changes, not on every move.
    if (i != hovered_) {
        hovered_ = i;
        update();
    }
    QTabBar::mouseMoveEvent(e);
}

void CutCornerTabBar::leaveEvent(QEvent* e) {
    hovered_ = -1;
    update();
    QTabBar::leaveEvent(e);
}

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {
    // QTabWidget accepts a new bar only before any tab is added, so the bar is replaced here in
    // the constructor.
    setTabBar(new CutCornerTabBar(this));
    setDocumentMode(false);
}

QRect PageControl::paneRect() const {
    // The pane's top line runs under the tab row's last pixel row.
    return QRect(0, kTabHeight - 1, width(), height() - kTabHeight + 1);
}

void PageControl::placeParts() {
    // The tab row at the top left, the pages inside the pane's one-pixel frame.
    QTabBar* bar = tabBar();
    // The bar is as wide as its tabs want, capped at the widget's width; when capped, the bar
    // shows its scroll buttons.
    bar->setGeometry(0, 0, std::min(bar->sizeHint().width(), width()), kTabHeight);
    // The stack is the tab widget's own direct child. Inset by one pixel, it leaves the outline
    // painted by paintEvent visible.
    if (auto* stack = findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly))
        stack->setGeometry(paneRect().adjusted(1, 1, -1, -1));
}

bool PageControl::event(QEvent* e) {
    // The base class runs first so that its own placement is done; placeParts then overrides it.
    // The other order would let the style move the parts back.
    const bool handled = QTabWidget::event(e);
    // The tab widget lays out its tab row and pages by the desktop style on
    // these events; the design's places follow.
    switch (e->type()) {
        case QEvent::Show:
        case QEvent::Resize:
        case QEvent::LayoutRequest:
        case QEvent::StyleChange:
        case QEvent::FontChange:
            placeParts();
            break;
        default:
            break;
    }
    return handled;
}

void PageControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect pane = paneRect();
    p.fillRect(pane, colour(kTabRow.pageColour));
    p.setPen(colour(kTabRow.outline));
    // Shrunk by one, because an aliased rect outline covers one column and one row beyond its
    // rect; this keeps the frame on the pane's last column and row.
    p.drawRect(pane.adjusted(0, 0, -1, -1));
}

QWidget* PageControl::addPage(const QString& name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(name);
    // Without autofill, the Window colour set below would not be painted behind the page's
    // children.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, colour(kTabRow.pageColour));
    page->setPalette(pal);
    const int index = addTab(page, caption);
    // The bar's paintEvent reads this colour back to fill the page's tab.
    tabBar()->setTabData(index, colour(kTabRow.pageColour));
    return page;
}

}  // namespace zel::ui
