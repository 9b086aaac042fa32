// The two weekly plan grids: "Вариант 1" on TabSheet5 (GroupBox1) and
// "Вариант 2" on TabSheet6 (GroupBox6); their rows are in layout/plans.cpp.

#include <QLineEdit>

#include "ui/layout.h"
#include "ui/tform2.h"

namespace zel::ui {

std::span<const WidgetSpec> planLayout() {
    return layout::planRows();
}

void wirePlanFocus(TForm2& w) {
    for (const std::vector<int>& order : layout::planFocusOrders())
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            QWidget::setTabOrder(w.controls().edit(order[i]), w.controls().edit(order[i + 1]));
}

}  // namespace zel::ui
