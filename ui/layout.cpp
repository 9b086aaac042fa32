#include "ui/layout.h"

#include <QPainter>

namespace zel::ui {

std::vector<std::span<const WidgetSpec>> layoutTables() {
    std::vector<std::span<const WidgetSpec>> tables;
    // --- Weekly plan grids, phosphate-dose calculator ---
    tables.push_back(planLayout());
    tables.push_back(phosphateLayout());
    return tables;
}

std::vector<std::function<void(TForm2&)>> layoutWirings() {
    std::vector<std::function<void(TForm2&)>> wirings;
    // --- Weekly plan grids, dosing modes ---
    wirings.push_back(wirePlanFocus);
    wirings.push_back(wireDosingModes);
    return wirings;
}

void drawLogoPlaceholder(QPixmap& pm) {
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(60, 150, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(20, 5, 60, 60));
    p.setPen(QColor(40, 130, 40));
    p.setFont(QFont(QStringLiteral("Sans"), 20, QFont::Bold));
    p.drawText(QRect(0, 65, 100, 30), Qt::AlignCenter, QStringLiteral("ZEL"));
}

void drawArrowPlaceholder(QPixmap& pm) {
    QPainter p(&pm);
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawRect(17, 0, 15, 50);
    p.drawPolygon(QPolygon({QPoint(2, 48), QPoint(47, 48), QPoint(24, 78)}));
}

}  // namespace zel::ui
