#pragma once
// Accessible names for every input and result field, taken from what a
// sighted user reads beside it, so a screen reader can find each one:
//   Edit1   -> "Объем воды в аквариуме, л."
//   Edit26  -> "Вариант 1, ZEL Macro, по NO3, ml, Вт"
//   Edit144 -> "Вариант 2, Micro по Mn, повышение концентрации после разовой дозы, мг/л"

#include <span>

#include "layout/labels.h"

namespace zel::ui {

class Registry;
class TForm2;

// Names every field from the labels, grid captions and day headers as they
// read now; the window calls it again when a dosing mode renames a row and
// when a tab's controls are built (a control not built yet is passed over).
void nameFieldsForAccessibility(TForm2& window);
// Names each control of the list in `r` by its labels' texts, joined with ", "
// (a control or label not in `r` is passed over).
void nameByLabels(const Registry& r, std::span<const layout::NamedBy> named);

}  // namespace zel::ui
