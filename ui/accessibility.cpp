/*
 * Gives the form's input fields and radio buttons accessible names, built from the visible text of
 * labels and of caption and header fields, so a screen reader can say what each field holds.
 * Single fields take one label's text. Corrective doses join a row caption and a column caption.
 * The two plan grids are named by nameGrid from their own corner, caption and header cells. Names
 * are read once, when this runs, so later changes to those texts are not reflected.
 */
#include "ui/accessibility.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ui/tform2.h"

namespace zel::ui {
namespace {

const QString kRisePhrase = QStringLiteral("повышение концентрации после разовой дозы, мг/л");

// A missing label gives an empty string; simplified collapses line breaks and runs of spaces, so a
// two-line label reads as one phrase.
QString labelText(const Registry& r, const char* name) {
    const QLabel* l = r.get<QLabel>(QString::fromLatin1(name));
    return l ? l->text().trimmed().simplified() : QString();
}

void setName(QWidget* w, const QString& name) {
    // An empty name is ignored, so a missing label never wipes a name the widget already has.
    if (w && !name.isEmpty()) w->setAccessibleName(name);
}

QString joined(std::initializer_list<QString> parts) {
    // Empty parts are dropped, so {"A", "", "B"} gives "A, B" and {"", ""} gives "".
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty()) kept << p;
    return kept.join(QStringLiteral(", "));
}

// A plan grid: captions run down the left, day headers across the top; every
// other field of the box is named by the caption on its row and the header
// over its column, the single-dose cells beside the box by their row.
void nameGrid(const Registry& r, const char* boxName, const char* sheetName, int corner,
              int firstCaption, int lastCaption, int firstHeader) {
    auto* box = r.get<QGroupBox>(QString::fromLatin1(boxName));
    QWidget* sheet = r.widget(QString::fromLatin1(sheetName));
    QLineEdit* cornerCell = r.edit(corner);
    if (!box || !sheet || !cornerCell) return;
    // The corner cell's text prefixes every name in the grid, its captions and headers included.
    const QString variant = cornerCell->text();
    cornerCell->setAccessibleName(variant);
    QList<QLineEdit*> captions, headers;
    for (int f = firstCaption; f <= lastCaption; ++f)
        if (QLineEdit* e = r.edit(f)) captions << e;
    // Headers are the seven consecutive fields from firstHeader; absent ones are skipped.
    for (int f = firstHeader; f < firstHeader + 7; ++f)
        if (QLineEdit* e = r.edit(f)) headers << e;
    for (QLineEdit* c : captions) c->setAccessibleName(joined({variant, c->text()}));
    for (QLineEdit* h : headers) h->setAccessibleName(joined({variant, h->text()}));

    for (QLineEdit* cell : box->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        if (cell == cornerCell || captions.contains(cell) || headers.contains(cell)) continue;
        QString row, day;
        // Matching is by exact pixel position: same y for the caption, same x for the header, and
        // the last match wins. With no match, that part is left out of the name.
        for (const QLineEdit* c : captions)
            if (c->y() == cell->y()) row = c->text();
        for (const QLineEdit* h : headers)
            if (h->x() == cell->x()) day = h->text();
        cell->setAccessibleName(joined({variant, row, day}));
    }
    for (QLineEdit* cell : sheet->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly)) {
        QString row;
        for (const QLineEdit* c : captions)
            if (box->y() + c->y() == cell->y()) row = c->text();
        cell->setAccessibleName(joined({variant, row, kRisePhrase}));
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

    // Arguments: the corner field, the first and last row captions, and the first of seven day
    // headers.
    nameGrid(r, "GroupBox1", "TabSheet5", Edit6, Edit7, Edit17, Edit18);
    nameGrid(r, "GroupBox6", "TabSheet6", Edit85, Edit86, Edit96, Edit97);
}

}  // namespace zel::ui
