#pragma once
// What the command line takes from the Qt face: --pdf, the only command that
// needs Qt, for the fonts of the printed page (it makes its own application
// object on the offscreen platform, so it needs no display; every other
// command runs without one), and the window's whole-or-nothing file writer
// for the files it writes (export FILE).

#include <optional>
#include <string>

#include "calc/plansheet.h"
#include "layout/page.h"

namespace zel::app {

// Writes the printed page of the plans to `path` ("-": standard output),
// the page of `charts` after it when given, whole or not at all, on `paper`
// or the locale's; returns why it failed, or an empty text.
std::string writePlanPdfOffscreen(const PlanSheet& sheet, const std::string& path,
                                  std::optional<Paper> paper, const TankCharts* charts);

// Writes `bytes` to `path` as the window saves its files (ui::saveWhole):
// whole or not at all; returns why not in English, or an empty text.
//   writeFileWhole("/full/t.json", text) -> "No space left on device"
std::string writeFileWhole(const std::string& path, const std::string& bytes);

}  // namespace zel::app
