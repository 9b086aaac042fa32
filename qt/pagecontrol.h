#pragma once
// The tabbed page control of the window, drawn as layout::kTabRow says: tabs
// with one bevelled (cut) corner, each in its page's colour, silver when the
// mouse is over them, a silver frame, money-green scroll buttons and a tab
// row layout::kTabHeight pixels high.

#include <QTabBar>
#include <QTabWidget>

namespace zel::ui {

class CutCornerTabBar : public QTabBar {
    Q_OBJECT
  public:
    explicit CutCornerTabBar(QWidget* parent = nullptr);

  protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

  private:
    int hovered_ = -1;
};

class PageControl : public QTabWidget {
    Q_OBJECT
  public:
    explicit PageControl(QWidget* parent = nullptr);
    // A page with a white background under the given tab caption.
    QWidget* addPage(const QString& name, const QString& caption);

  protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;

  private:
    QRect paneRect() const;
    void placeParts();
};

}  // namespace zel::ui
