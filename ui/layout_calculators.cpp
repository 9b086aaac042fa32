// The other-calculations tab: the corrective-dose calculator on the left
// (GroupBox2) and the remineralization calculator at the bottom right
// (GroupBox4). The space above GroupBox4 (346, 5) holds the phosphate-dose
// calculator, GroupBox5.

#include <QLineEdit>

#include "ui/layout.h"
#include "ui/tform2.h"

namespace zel::ui {

std::span<const WidgetSpec> calculatorsLayout() {
    return layout::calculatorRows();
}

void wireCalculators(TForm2& form) {
    // Tab order on the page: the corrective doses, then the phosphate-dose
    // calculator when it is there, then the remineralization.
    QWidget* previous = nullptr;
    for (Field f : layout::kCalculatorFocusOrder) {
        QWidget* e = form.edit(f);
        if (!e) continue;
        if (previous) QWidget::setTabOrder(previous, e);
        previous = e;
    }
}

}  // namespace zel::ui
