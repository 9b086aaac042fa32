#include "qt/accessibility.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "calc/plangrid.h"
#include "layout/tanks.h"
#include "qt/window.h"

namespace zel::ui {
namespace {

const QString kRisePhrase = QStringLiteral("повышение концентрации после разовой дозы, мг/л");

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

void nameFieldsForAccessibility(TForm2& w) {
    const Registry& r = w.controls();
    const auto field = [&](int f) { return r.edit(f); };
    const auto label = [&](const char* n) { return labelText(r, n); };

    // Header inputs and the mode buttons, by the label on their row.
    setName(field(Edit1), label("Label1"));
    setName(field(Edit2), label("Label2"));
    setName(field(Edit3), label("Label3"));
    setName(field(Edit4), label("Label5"));
    setName(field(Edit5), label("Label6"));
    setName(w.RzRadioButton1, label("Label2"));
    setName(w.RzRadioButton2, label("Label3"));
    setName(w.RzRadioButton3, label("Label43"));

    // Corrective doses: the caption above the row, then the column.
    const QString phosphate = label("Label14"), nitrate = label("Label15");
    setName(field(Edit71), joined({label("Label12"), phosphate}));
    setName(field(Edit72), joined({label("Label12"), nitrate}));
    setName(field(Edit73), joined({label("Label13"), phosphate}));
    setName(field(Edit74), joined({label("Label13"), nitrate}));
    setName(field(Edit76), joined({label("Label16"), phosphate}));
    setName(field(Edit77), joined({label("Label16"), nitrate}));
    setName(field(Edit75), joined({label("Label19"), phosphate}));
    setName(field(Edit78), joined({label("Label19"), nitrate}));

    // Phosphate dose and remineralization: the caption on the left.
    setName(field(Edit79), label("Label20"));
    setName(field(Edit80), label("Label21"));
    setName(field(Edit81), label("Label22"));
    setName(field(Edit82), label("Label31"));
    setName(field(Edit83), label("Label32"));
    setName(field(Edit84), label("Label33"));

    nameGrid(r, 0);
    nameGrid(r, 1);

    // The tanks' list, by the caption over it.
    setName(r.widget(QString::fromLatin1(layout::kTankList)), label("TankListLabel"));
}

}  // namespace zel::ui
