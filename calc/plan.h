#pragma once
// The change handlers of the header inputs and of the phosphate-dose
// calculator. Each recomputes at once the doses that depend on its field, or
// writes the short marker "нет" into its cells when a field it needs is
// empty; single-dose rises are left to the next tick of the pass.

#include "calc/form.h"

namespace zel {

void Edit1Change(Form& form);  // tank volume
void Edit2Change(Form& form);  // weekly NO3 target
void Edit3Change(Form& form);  // weekly PO4 target
void Edit4Change(Form& form);  // weekly Fe through ZEL Micro
void Edit5Change(Form& form);  // weekly Fe through ZEL Fe+Mn

// The phosphate dose for a corrected proportion: "нет данных" in Edit81 when
// an input is empty, the text "0", or a proportion of value 0 ("0," while
// typing 0,5); otherwise the amount, rounded to hundredths.
void Edit79Change(Form& form);
void Edit80Change(Form& form);

// The same computation as the recalculation pass runs it: it never writes the
// marker. Returns false when the pass must stop here (an input is the text
// "0" or the proportion is 0 in value); true otherwise, also when an input is
// empty and nothing was done.
bool phosphateDoseStep(Form& form);

}  // namespace zel
