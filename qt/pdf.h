#pragma once
// --pdf of the command line: the only command that needs Qt, for the fonts of
// the printed page. It makes its own application object on the offscreen
// platform, so it needs no display; every other command runs without one.

#include <optional>
#include <string>

#include "calc/plansheet.h"
#include "layout/page.h"

namespace zel::app {

// Writes the printed page of the plans to `path` ("-": standard output),
// whole or not at all, on `paper` or the locale's; returns why it failed, or
// an empty text.
std::string writePlanPdfOffscreen(const PlanSheet& sheet, const std::string& path,
                                  std::optional<Paper> paper);

}  // namespace zel::app
