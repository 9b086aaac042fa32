#pragma once
// The printed page of the plans (layout/page.h) painted with QPainter. The
// window's print and the command line's --pdf both draw it here; what is on
// the page, where and in which colours, is the page's data, and this painter
// only measures text to cut it short or wrap it.

#include <QRectF>
#include <QString>

#include "layout/page.h"
#include "calc/plansheet.h"

class QPainter;

namespace zel::ui {

// Draws the page into `paper`, the whole sheet of paper in the painter's
// coordinates (the page's paper shape; another shape is fitted, keeping
// proportions).
void paintPlanPage(QPainter& painter, const QRectF& paper, const Page& page);
// The A4 page of the sheet.
void paintPlanPage(QPainter& painter, const QRectF& paper, const PlanSheet& sheet);

// Writes the page as a one-page A4 PDF at `path` through a temporary file
// beside it, renamed on success: a failed write leaves no file behind (and an
// earlier file at `path` untouched). Returns why it failed, or an empty text.
QString writePlanPdf(const PlanSheet& sheet, const QString& path);

}  // namespace zel::ui
