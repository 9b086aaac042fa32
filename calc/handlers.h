#pragma once
// Registers every field's change handler on a Form.

#include "calc/form.h"

namespace zel {

void installHandlers(Form& form);

}  // namespace zel
