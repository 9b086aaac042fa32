#pragma once
// The printed page of the plans (layout/page.h) painted with QPainter, and
// on request the page of the open tank's charts after it. The window's print
// and the command line's --pdf both draw them here; what is on a page, where
// and in which colours, is the page's data, and this painter only measures
// text to cut it short or wrap it.

#include <QRectF>
#include <QString>
#include <optional>

#include "calc/plansheet.h"
#include "layout/page.h"
#include "qt/exports.h"

class QPainter;

namespace zel::ui {

// Draws the page (its boxes, then its charts) into `paper`, the whole sheet
// of paper in the painter's coordinates (the page's paper shape; another
// shape is fitted, keeping proportions).
void paintPlanPage(QPainter& painter, const QRectF& paper, const Page& page);
// The sheet's page laid out for `paperSize` (portrait), drawn into `paper`.
void paintPlanPage(QPainter& painter, const QRectF& paper, const PlanSheet& sheet,
                   Paper paperSize = kA4);

// The page as a PDF on `paperSize`, the type embedded: one page, or two
// with the page of `charts` after the plans.
QByteArray planPdf(const PlanSheet& sheet, Paper paperSize, const TankCharts* charts = nullptr);

// Writes planPdf() to `path` whole or not at all (saveWhole).
std::optional<SaveFailure> writePlanPdf(const PlanSheet& sheet, const QString& path,
                                        Paper paperSize, const TankCharts* charts = nullptr);

// The paper of the user's locale (LC_PAPER): Letter where it is Letter
// (en_US, en_CA ...), A4 otherwise.
Paper localePaper();

}  // namespace zel::ui
