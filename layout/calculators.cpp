// The other-calculations tab: the corrective-dose calculator on the left
// (GroupBox2), the phosphate-dose calculator at the top right (GroupBox5) and
// the remineralization calculator below it (GroupBox4).

#include "layout/controls.h"

namespace zel::layout {

// Each row names its parent after itself, with the group box under TabSheet7 and every field under
// GroupBox5, and the parent comes first. The number after the look is the type's pixel size, 11
// for titles and 13 for captions, and a trailing true marks the bold titles. The box at 346,5, 418
// wide, starts right of GroupBox2, since 3+337=340 is less than 346.
std::span<const ControlRow> phosphateRows() {
    // Title lines are Tahoma 8 pt bold (11 px), captions 10 pt (13 px); the
    // fields use the window's 8 pt.
    static const ControlRow kPhosphate[] = {
        {"GroupBox5", "TabSheet7", 346, 5, 418, 160, Kind::GroupBox},
        {"Label23", "GroupBox5", 144, 12, 131, 13, Kind::Label, u"Расчет дозы фосфата", Look::Plain,
         11, true},
        {"Label30", "GroupBox5", 72, 31, 308, 13, Kind::Label,
         u" для внесения его по откорректированой пропорции", Look::Plain, 11, true},
        {"Label24", "GroupBox5", 146, 50, 146, 13, Kind::Label, u" PO4/NO3 от 1:1 до 1:13,1",
         Look::Plain, 11, true},
        {"Label20", "GroupBox5", 19, 85, 196, 16, Kind::Label, u"Объем вносимого ZEL Macro, мл.",
         Look::Plain, 13},
        {"Edit79", "GroupBox5", 285, 84, 76, 21, Kind::Edit, u"5", Look::Input},
        {"Label21", "GroupBox5", 19, 108, 260, 16, Kind::Label,
         u"Необходимая пропорция фосфат/нитрат, 1:", Look::Plain, 13},
        {"Edit80", "GroupBox5", 285, 107, 76, 21, Kind::Edit, u"10", Look::Input},
        {"Label22", "GroupBox5", 19, 131, 216, 16, Kind::Label, u"Дополнительно внести фосфата, мл",
         Look::Plain, 13},
        {"Edit81", "GroupBox5", 285, 130, 76, 21, Kind::Edit, u"", Look::Result},
    };
    // The span points into a function-local static array, so it stays valid for the program's
    // whole run.
    return kPhosphate;
}

// Holds the corrective-dose box and the remineralization box; the phosphate box comes from
// phosphateRows. The numbered fields form two columns: phosphate at x 94 beside its label at 36,
// and nitrate at x 171 beside its label at 248.
std::span<const ControlRow> calculatorRows() {
    // Captions of the rows are Tahoma 8 pt, the "Фосфат"/"Нитрат" side labels
    // and the remineralization captions 10 pt.
    static const ControlRow kCalculators[] = {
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
    // Like phosphateRows, this returns a span over a static array.
    return kCalculators;
}

}  // namespace zel::layout
