#pragma once
// The recalculation pass, run on every tick of Timer1.

#include "calc/form.h"

namespace zel {

void Timer1Timer(Form& form);

}  // namespace zel
