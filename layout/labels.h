#pragma once
// Which captions name each input, result and mode button of the window:
// the labels on its row, or the caption above its row and then the column's.
// A face joins the labels' texts with ", " for the control's name (a screen
// reader's, a page's <label>); the plan grids are named from the plan grid's
// own table (calc/plangrid.h) instead.
//
//   {"Edit71", {"Label12", "Label14"}} -> "Необходимая концентрация, мг/л, Фосфат"

#include <array>

namespace zel::layout {

struct NamedBy {
    const char* control;
    std::array<const char*, 2> labels;  // the second may be null
};

inline constexpr NamedBy kNamedBy[] = {
    // Header inputs and the mode buttons, by the label on their row.
    {"Edit1", {"Label1"}},
    {"Edit2", {"Label2"}},
    {"Edit3", {"Label3"}},
    {"Edit4", {"Label5"}},
    {"Edit5", {"Label6"}},
    {"RzRadioButton1", {"Label2"}},
    {"RzRadioButton2", {"Label3"}},
    {"RzRadioButton3", {"Label43"}},
    // Corrective doses: the caption above the row, then the column.
    {"Edit71", {"Label12", "Label14"}},
    {"Edit72", {"Label12", "Label15"}},
    {"Edit73", {"Label13", "Label14"}},
    {"Edit74", {"Label13", "Label15"}},
    {"Edit76", {"Label16", "Label14"}},
    {"Edit77", {"Label16", "Label15"}},
    {"Edit75", {"Label19", "Label14"}},
    {"Edit78", {"Label19", "Label15"}},
    // Phosphate dose and remineralization: the caption on the left.
    {"Edit79", {"Label20"}},
    {"Edit80", {"Label21"}},
    {"Edit81", {"Label22"}},
    {"Edit82", {"Label31"}},
    {"Edit83", {"Label32"}},
    {"Edit84", {"Label33"}},
};

// What a single-dose cell is called after its variant and row.
inline constexpr char16_t kRisePhrase[] = u"повышение концентрации после разовой дозы, мг/л";

}  // namespace zel::layout
