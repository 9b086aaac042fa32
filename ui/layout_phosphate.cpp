// The phosphate-dose calculator on TabSheet7: the extra phosphate to add on
// top of ZEL Macro for a richer phosphate:nitrate proportion.

#include "ui/layout.h"

namespace zel::ui {

std::span<const WidgetSpec> phosphateLayout() {
    // Title lines are Tahoma 8 pt bold (11 px), captions 10 pt (13 px); the
    // fields use the window's 8 pt.
    static const WidgetSpec kPhosphate[] = {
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
    return kPhosphate;
}

}  // namespace zel::ui
