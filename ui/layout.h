#pragma once
// The layout tables of the window, one per area, and the wiring each area
// needs once its controls exist.

#include <functional>
#include <span>
#include <vector>

#include "ui/widgettable.h"

namespace zel::ui {

class TForm2;

// The header area: logo, labels, Edit1-Edit5, the single-dose heading and
// the radio buttons (the page control is built by the window itself).
std::span<const WidgetSpec> headerLayout();

// The areas inside the page control, in creation order.
std::vector<std::span<const WidgetSpec>> layoutTables();
// Per-area wiring (signals, initial visibility), run after all tables exist.
std::vector<std::function<void(TForm2&)>> layoutWirings();

// --- Info tab (ui/layout_info.cpp) ---
std::span<const WidgetSpec> infoLayout();
void wireInfo(TForm2& window);

}  // namespace zel::ui
