#include "ui/layout.h"

namespace zel::ui {

std::vector<std::span<const WidgetSpec>> layoutTables() { return {}; }

std::vector<std::function<void(TForm2&)>> layoutWirings() { return {}; }

}  // namespace zel::ui
