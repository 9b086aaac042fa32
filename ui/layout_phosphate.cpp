// The phosphate-dose calculator on TabSheet7: the extra phosphate to add on
// top of ZEL Macro for a richer phosphate:nitrate proportion.

#include "ui/layout.h"

namespace zel::ui {

std::span<const WidgetSpec> phosphateLayout() {
    return layout::phosphateRows();
}

}  // namespace zel::ui
