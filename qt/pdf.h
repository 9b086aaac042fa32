#pragma once
// --pdf of the command line: the only command that needs Qt, for the fonts of
// the printed page. It makes its own application object on the offscreen
// platform, so it needs no display; every other command runs without one.

#include <string>

#include "calc/plansheet.h"

namespace zel::app {

// Writes the printed page of the plans to `path`; returns why it failed, or
// an empty text.
std::string writePlanPdfOffscreen(const PlanSheet& sheet, const std::string& path);

}  // namespace zel::app
