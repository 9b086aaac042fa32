#pragma once
// The printed pages painted with GDI: the boxes of layout/page.h in order,
// then its charts (the page of a tank's charts), on a printer's page or any
// other device context. Text is fitted here, as the Linux window's painter
// fits it: one line cut short with "…", or wrapped at word breaks; a chart
// is the logbook tab's painter's (paintChart).

#include <windows.h>

#include "layout/page.h"

namespace zel::win {

// Paints `page` with its paper filling `paper` (device units; the scale keeps
// the page's proportions and its top-left corner at the paper's).
//   paintPlanPage(dc, {0, 0, 4961, 7016}, planPage(sheet))   // A4 at 600 dpi
void paintPlanPage(HDC dc, const RECT& paper, const Page& page);

// The paper of a printer's device context in points, portrait or landscape
// as chosen; A4 where the context is no printer's (PHYSICALWIDTH is 0).
Paper paperOf(HDC dc);
// The paper of a device context in its own units, from the page's edge: a
// printer's origin is the corner of its printable area, so the paper starts
// left of and above it.
RECT paperRect(HDC dc, const Paper& paper);

}  // namespace zel::win
