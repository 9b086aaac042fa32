// The other-calculations tab: the corrective-dose calculator on the left
// (GroupBox2) and the remineralization calculator at the bottom right
// (GroupBox4). The space above GroupBox4 (346, 5) holds the phosphate-dose
// calculator, GroupBox5.

#include <QLineEdit>

#include "ui/layout.h"
#include "ui/tform2.h"

namespace zel::ui {

std::span<const WidgetSpec> calculatorsLayout() {
    // Captions of the rows are Tahoma 8 pt, the "Фосфат"/"Нитрат" side labels
    // and the remineralization captions 10 pt.
    static const WidgetSpec kCalculators[] = {
        {"GroupBox2", "TabSheet7", 3, 5, 337, 278, Kind::GroupBox},
        {"Label25", "GroupBox2", 79, 12, 172, 13, Kind::Label, u"Расчет корректирующих доз",
         Look::Plain, 11, true},
        {"Label27", "GroupBox2", 47, 31, 229, 13, Kind::Label,
         u" для выравнивания перекосов PO4:NO3", Look::Plain, 11, true},
        {"Label12", "GroupBox2", 85, 74, 171, 13, Kind::Label, u"Необходимая концентрация, мг/л"},
        {"Label14", "GroupBox2", 36, 93, 52, 16, Kind::Label, u"Фосфат", Look::Plain, 13, true},
        {"Edit71", "GroupBox2", 94, 93, 71, 21, Kind::Edit, u"1", Look::Input},
        {"Edit72", "GroupBox2", 171, 93, 71, 21, Kind::Edit, u"13,3", Look::Input},
        {"Label15", "GroupBox2", 248, 93, 46, 16, Kind::Label, u"Нитрат", Look::Plain, 13, true},
        {"Label13", "GroupBox2", 116, 120, 115, 13, Kind::Label, u"Данные по тесту, мг/л"},
        {"Label28", "GroupBox2", 36, 141, 52, 16, Kind::Label, u"Фосфат", Look::Plain, 13, true},
        {"Edit73", "GroupBox2", 94, 139, 71, 21, Kind::Edit, u"0", Look::Input},
        {"Edit74", "GroupBox2", 171, 139, 71, 21, Kind::Edit, u"0", Look::Input},
        {"Label29", "GroupBox2", 248, 141, 46, 16, Kind::Label, u"Нитрат", Look::Plain, 13, true},
        {"Label16", "GroupBox2", 116, 162, 96, 13, Kind::Label, u"Литраж аквариума"},
        {"Edit76", "GroupBox2", 94, 181, 71, 21, Kind::Edit, u"100", Look::Input},
        {"Edit77", "GroupBox2", 171, 181, 71, 21, Kind::Edit, u"100", Look::Input},
        {"Label19", "GroupBox2", 108, 208, 140, 13, Kind::Label, u"Необходимо внести, мл.",
         Look::Plain, 11, true},
        {"Label17", "GroupBox2", 36, 232, 52, 16, Kind::Label, u"Фосфат", Look::Plain, 13, true},
        {"Edit75", "GroupBox2", 94, 227, 71, 21, Kind::Edit, u"", Look::Result},
        {"Edit78", "GroupBox2", 171, 227, 71, 21, Kind::Edit, u"", Look::Result},
        {"Label18", "GroupBox2", 248, 232, 46, 16, Kind::Label, u"Нитрат", Look::Plain, 13, true},

        {"GroupBox4", "TabSheet7", 346, 171, 418, 112, Kind::GroupBox},
        {"Label26", "GroupBox4", 13, 16, 389, 13, Kind::Label,
         u"Расчет необходимого количества реактива для реминерализации", Look::Plain, 11, true},
        {"Label31", "GroupBox4", 19, 39, 169, 16, Kind::Label, u"Обьем подмениваемой воды",
         Look::Plain, 13},
        {"Edit82", "GroupBox4", 285, 38, 76, 21, Kind::Edit, u"4,5", Look::Input},
        {"Label32", "GroupBox4", 19, 62, 143, 16, Kind::Label, u"Необходимая жесткость",
         Look::Plain, 13},
        {"Edit83", "GroupBox4", 285, 61, 76, 21, Kind::Edit, u"6", Look::Input},
        {"Label33", "GroupBox4", 19, 85, 207, 16, Kind::Label, u"Необходимое количества реактива",
         Look::Plain, 13},
        {"Edit84", "GroupBox4", 285, 84, 76, 21, Kind::Edit, u"", Look::Result},
    };
    return kCalculators;
}

void wireCalculators(TForm2& form) {
    // Tab order on the page: the corrective doses, then the phosphate-dose
    // calculator when it is there, then the remineralization.
    const Field order[] = {Edit71, Edit72, Edit73, Edit74, Edit76, Edit77, Edit75,
                           Edit78, Edit79, Edit80, Edit81, Edit82, Edit83, Edit84};
    QWidget* previous = nullptr;
    for (Field f : order) {
        QWidget* e = form.edit(f);
        if (!e) continue;
        if (previous) QWidget::setTabOrder(previous, e);
        previous = e;
    }
}

}  // namespace zel::ui
