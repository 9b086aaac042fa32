#pragma once
// The window's fixed-position controls are built in a loop from the rows of
// layout/ (shared with the Win32 window). Handlers reach the built controls
// by name through the registry, never by their visible text.

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QString>
#include <QTableWidget>
#include <array>
#include <span>

#include "calc/fields.h"
#include "layout/chart.h"
#include "layout/controls.h"

class QPainter;
class QWidget;

namespace zel::ui {

using layout::ControlRow;
using layout::Kind;
using layout::Look;

// Name -> control, filled as the tables are built. Edit fields are also
// reachable through their Field number.
class Registry {
  public:
    void add(const QString& name, QWidget* w, Field field = Field(0));
    QWidget* widget(const QString& name) const { return widgets_.value(name); }
    template <class T>
    T* get(const QString& name) const {
        return qobject_cast<T*>(widgets_.value(name));
    }
    // Edit<field>, found without building its name: every write of a
    // field's text from code comes through here.
    QLineEdit* edit(int field) const {
        return field > 0 && field < kFieldCount ? edits_[field] : nullptr;
    }

  private:
    QHash<QString, QWidget*> widgets_;
    std::array<QLineEdit*, kFieldCount> edits_{};
};

// Creates the controls of `rows` in order (creation order decides what is
// drawn on top) under parents already in the registry, and registers them.
void buildWidgets(std::span<const ControlRow> rows, Registry& registry);

// The window's palette: `desktop` with the window's colours (black on the
// fixed white, layout/looks.h), enabled or not.
QPalette windowPalette(QPalette desktop);

// The dosing-mode radio buttons' palette: `desktop` with the design's pair
// (layout/looks.h), a white disc with a black dot on any desktop.
QPalette radioPalette(QPalette desktop);

// The colours, alignment and (on a FlatEdit) frame of an edit field's row,
// as layout/looks.h gives them: a colour of the design is set in the
// field's palette, a desktop colour is left to the desktop's palette and
// follows it when it changes. Disabled, the field keeps its background and
// greys its text (the design's grey, or the desktop's disabled text).
void applyLook(QLineEdit* edit, const ControlRow& row);

// The edit fields of the tables: the background and text colours come from
// the palette, and the field draws its own flat frame (solid, or raised for
// the single-dose cells) instead of the desktop style's sunken border, the
// text kept clear of it.
class FlatEdit : public QLineEdit {
  public:
    explicit FlatEdit(QWidget* parent = nullptr);
    void setFrameLook(int width, bool raised);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    int frameWidth_ = 1;
    bool raised_ = false;
};

// A label that sizes itself to its caption when it is first shown, so the
// labels of a tab are measured only once the tab is opened (their width
// matters to nobody before). It keeps at least its design width, wider where
// the font runs wider than the design's; a link label fits its caption
// exactly, so that it reacts over its text only. Trailing tabs only widen a
// caption in the design; they never count here.
class FitLabel : public QLabel {
  public:
    // Design: the design's size whatever the caption, for a text the window
    // writes while it runs (it wraps inside the label).
    enum class Fit { AtLeastDesign, Caption, Design };
    explicit FitLabel(QWidget* parent = nullptr);
    void setFit(Fit fit);

  protected:
    void showEvent(QShowEvent*) override;
    // Bold stays bold at any scale (overstrikesBold): the caption is drawn
    // twice, a device pixel apart, where the face alone would draw it thin.
    void paintEvent(QPaintEvent*) override;
    // The width the caption needs in the label's font, a pixel to spare.
    virtual int captionWidth() const;

  private:
    void fitNow();
    Fit fit_ = Fit::AtLeastDesign;
    bool fitted_ = false;
};

// A plain label of several lines drawn at a fixed pitch, one line per row of
// `pitch` pixels (the font's own line spacing is tighter than the design's
// rows), each line standing on the bottom of its row: "a\nb" at pitch 13
// draws "b" 13 pixels below "a".
class RowsLabel : public FitLabel {
  public:
    explicit RowsLabel(int pitch, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    int captionWidth() const override;

  private:
    int pitch_;
};

// A picture box that reads its picture (a resource path) when it is first
// shown: the pictures of a tab are decoded only once the tab is opened.
class PictureLabel : public QLabel {
  public:
    PictureLabel(const QString& source, QWidget* parent = nullptr);

  protected:
    void showEvent(QShowEvent*) override;

  private:
    QString source_;
};

// A list of texts, one selected at a time; a double click or Enter on the
// selected one chooses it (opens it), whatever the desktop's single-click
// setting, so that a click only ever selects.
class PickList : public QListWidget {
    Q_OBJECT
  public:
    explicit PickList(QWidget* parent = nullptr);

  signals:
    void chosen(QListWidgetItem* item);

  protected:
    void keyPressEvent(QKeyEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
};

// A table of texts, read-only, one row selected at a time; a double click or
// Enter on the selected row chooses it (edits it), as PickList does.
class PickTable : public QTableWidget {
    Q_OBJECT
  public:
    explicit PickTable(QWidget* parent = nullptr);

  signals:
    void chosen(int row);

  protected:
    void keyPressEvent(QKeyEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
};

// Paints a chart's shapes, laid out on its own size whenever it is painted;
// nothing of the chart is computed here. A chart without a line (no tank)
// is the chart's white alone.
class ChartView : public QWidget {
  public:
    explicit ChartView(QWidget* parent = nullptr);
    void setChart(Chart chart);
    const Chart& chart() const { return chart_; }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    Chart chart_;
};

// The type of a chart's text of `size` (the painter's units), bold or not.
using ChartFont = QFont (*)(double size, bool bold);
// The window's: Tahoma at the nearest whole pixel size, its letters spaced
// as drawn, never snapped to whole pixels.
QFont windowChartFont(double size, bool bold);

// The shapes of a chart layout, in their order, in the painter's units: the
// window's chart on its own size and the printed page's charts in points.
void paintChart(QPainter& p, const ChartLayout& chart, ChartFont font = windowChartFont);

// A group box without caption: white, in a thin frame with rounded corners.
class FlatBox : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace zel::ui
