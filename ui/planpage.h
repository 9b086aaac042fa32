#pragma once
// The printed page of the plans: one A4 page with the five header inputs,
// the dosing mode and both weekly plans laid out like the grids (day columns,
// the Saturday control column in yellow, dosing days in the window's money
// green, the single-dose rises on the right). The window's print and the
// command line's --pdf both draw it here.

#include <QRectF>
#include <QString>

#include "calc/plansheet.h"

class QPainter;

namespace zel::ui {

// Draws the page into `paper`, the whole sheet of paper in the painter's
// coordinates (an A4 shape; another shape is fitted, keeping proportions).
void paintPlanPage(QPainter& painter, const QRectF& paper, const PlanSheet& sheet);

// Writes the page as a one-page A4 PDF at `path` through a temporary file
// beside it, renamed on success: a failed write leaves no file behind (and an
// earlier file at `path` untouched). Returns why it failed, or an empty text.
QString writePlanPdf(const PlanSheet& sheet, const QString& path);

}  // namespace zel::ui
