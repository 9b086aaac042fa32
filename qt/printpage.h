#pragma once
// The printed page of the plans (layout/page.h) painted with QPainter. The
// window's print and the command line's --pdf both draw it here; what is on
// the page, where and in which colours, is the page's data, and this painter
// only measures text to cut it short or wrap it.

#include <QRectF>
#include <QString>

#include <optional>

#include "calc/plansheet.h"
#include "layout/page.h"
#include "qt/exports.h"

class QPainter;

namespace zel::ui {

// Draws the page into `paper`, the whole sheet of paper in the painter's
// coordinates (the page's paper shape; another shape is fitted, keeping
// proportions).
void paintPlanPage(QPainter& painter, const QRectF& paper, const Page& page);
// The sheet's page laid out for `paperSize` (portrait), drawn into `paper`.
void paintPlanPage(QPainter& painter, const QRectF& paper, const PlanSheet& sheet,
                   Paper paperSize = kA4);

// The page as a one-page PDF on `paperSize`, the type embedded.
QByteArray planPdf(const PlanSheet& sheet, Paper paperSize);

// Writes planPdf() to `path` whole or not at all (saveWhole).
std::optional<SaveFailure> writePlanPdf(const PlanSheet& sheet, const QString& path,
                                        Paper paperSize);

// The paper of the user's locale (LC_PAPER): Letter where it is Letter
// (en_US, en_CA ...), A4 otherwise.
Paper localePaper();

}  // namespace zel::ui
