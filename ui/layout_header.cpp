/*
 * Passes the header area's widget rows through from layout::headerRows unchanged.
 */
#include "ui/layout.h"

namespace zel::ui {

std::span<const WidgetSpec> headerLayout() {
    return layout::headerRows();
}

}  // namespace zel::ui
