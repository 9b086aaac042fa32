#include "calc/handlers.h"

namespace zel {

void installHandlers(Form&) {}

}  // namespace zel
