#include "ui/layout.h"

namespace zel::ui {

std::vector<std::span<const WidgetSpec>> layoutTables() {
    return {
        planLayout(),         // weekly plan grids
        phosphateLayout(),    // phosphate-dose calculator
        calculatorsLayout(),  // corrective doses and remineralization
        infoLayout(),         // info tab
    };
}

std::vector<std::function<void(TForm2&)>> layoutWirings() {
    return {
        wirePlanFocus,
        wireDosingModes,
        wireInfo,
        wireCalculators,
        wireInputHandlers,
    };
}

}  // namespace zel::ui
