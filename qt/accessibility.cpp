#include "qt/accessibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "calc/plangrid.h"
#include "layout/labels.h"
#include "layout/logbook.h"
#include "layout/tanks.h"
#include "qt/window.h"

namespace zel::ui {
namespace {

const QString kRisePhrase = QString::fromUtf16(layout::kRisePhrase);

QString labelText(const Registry& r, const char* name) {
    const QLabel* l = r.get<QLabel>(QString::fromLatin1(name));
    return l ? l->text().trimmed().simplified() : QString();
}

void setName(QWidget* w, const QString& name) {
    if (w && !name.isEmpty()) w->setAccessibleName(name);
}

QString joined(std::initializer_list<QString> parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty()) kept << p;
    return kept.join(QStringLiteral(", "));
}

// A plan grid: each field is named by the variant, the caption of its row
// and the day header over its column, or "повышение ..." for the single-dose
// cell, as the plan grid's table (calc/plangrid.h) places it.
void nameGrid(const Registry& r, int variant) {
    const GridHead& head = kGridHeads[variant];
    QLineEdit* cornerCell = r.edit(head.corner);
    if (!cornerCell) return;
    const QString title = cornerCell->text();
    cornerCell->setAccessibleName(title);
    const auto text = [&](int field) {
        const QLineEdit* e = r.edit(field);
        return e ? e->text() : QString();
    };
    for (int d = 0; d < 7; ++d)
        setName(r.edit(head.firstDayHeader + d), joined({title, text(head.firstDayHeader + d)}));
    for (const GridLine& line : kPlanGrid) {
        const GridCells& cells = line.variants[variant];
        const QString row = text(cells.caption);
        setName(r.edit(cells.caption), joined({title, row}));
        if (cells.hasDays())
            for (int d = 0; d < 7; ++d)
                setName(r.edit(cells.days[d]), joined({title, row, text(head.firstDayHeader + d)}));
        if (cells.hasRise()) setName(r.edit(cells.rise), joined({title, row, kRisePhrase}));
    }
}

}  // namespace

void nameByLabels(const Registry& r, std::span<const layout::NamedBy> named) {
    const auto label = [&](const char* n) { return labelText(r, n); };
    for (const layout::NamedBy& n : named)
        setName(r.widget(QString::fromLatin1(n.control)),
                joined({label(n.labels[0]), n.labels[1] ? label(n.labels[1]) : QString()}));
}

void nameFieldsForAccessibility(TForm2& w) {
    const Registry& r = w.controls();
    const auto label = [&](const char* n) { return labelText(r, n); };

    // Inputs, results and mode buttons, by the captions the layout names.
    nameByLabels(r, layout::kNamedBy);
    nameGrid(r, 0);
    nameGrid(r, 1);

    // The tanks' list, by the caption over it.
    setName(r.widget(QString::fromLatin1(layout::kTankList)), label("TankListLabel"));
    // The logbook tab's settings.
    nameByLabels(r, layout::kLogNamedBy);
    // The logbook and its chart, by the tab's caption.
    const QString logbook = QString::fromUtf16(layout::kLogCaption);
    setName(r.widget(QString::fromLatin1(layout::kLogTable)), logbook);
    setName(r.widget(QString::fromLatin1(layout::kLogChart)),
            logbook + QStringLiteral(", ") + label("LogChartLabel"));
}

}  // namespace zel::ui
