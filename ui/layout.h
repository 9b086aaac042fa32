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

// --- Weekly plan grids, phosphate-dose calculator, dosing modes ---
// The grids of "Вариант 1" and "Вариант 2" with their single-dose columns.
std::span<const WidgetSpec> planLayout();
// Keyboard focus order inside both grids.
void wirePlanFocus(TForm2& w);
// GroupBox5 on TabSheet7: the phosphate dose for a corrected proportion.
std::span<const WidgetSpec> phosphateLayout();
// The dosing-mode radio buttons run their click handlers on selection.
void wireDosingModes(TForm2& w);

// --- Other calculations tab (ui/layout_calculators.cpp) ---
// GroupBox2 (corrective doses) and GroupBox4 (remineralization) on TabSheet7.
std::span<const WidgetSpec> calculatorsLayout();
// Tab order across the tab's three calculators.
void wireCalculators(TForm2& window);
// --- Keystroke filters and page-activation refresh (ui/tform2_input.cpp) ---
void wireInputHandlers(TForm2& window);

}  // namespace zel::ui
