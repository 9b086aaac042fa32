#include "ui/layout.h"

namespace zel::ui {

std::vector<std::span<const WidgetSpec>> layoutTables() {
    return {
        infoLayout(),  // --- Info tab ---
    };
}

std::vector<std::function<void(TForm2&)>> layoutWirings() {
    return {
        wireInfo,  // --- Info tab ---
    };
}

}  // namespace zel::ui
