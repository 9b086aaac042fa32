#include "calc/pass.h"

namespace zel {

void Timer1Timer(Form&) {}

}  // namespace zel
