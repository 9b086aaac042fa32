#include "calc/plansheet.h"
#include "layout/controls.h"

namespace zel::layout {
namespace {

// A page row and whether the single-dose heading shows while it is open.
constexpr ControlRow page(ControlRow row, bool heading) {
    row.heading = heading;
    return row;
}

}  // namespace

std::span<const ControlRow> headerRows() {
    // Header labels are Tahoma 10 pt (13 px); the inputs use the window's 8 pt.
    static const ControlRow kHeader[] = {
        {"logo", "TForm2", 8, 17, 105, 113, Kind::Picture, u":/assets/logo.jpg"},
        {"Label1", "TForm2", 136, 13, 336, 16, Kind::Label, kInputCaptions[0], Look::Plain, 13},
        {"Label2", "TForm2", 136, 36, 289, 16, Kind::Label, kInputCaptions[1], Look::Plain, 13},
        {"Label3", "TForm2", 136, 58, 336, 16, Kind::Label, kInputCaptions[2], Look::Plain, 13},
        {"Label5", "TForm2", 136, 104, 341, 16, Kind::Label, kInputCaptions[3], Look::Plain, 13},
        {"Label6", "TForm2", 136, 126, 349, 16, Kind::Label, kInputCaptions[4], Look::Plain, 13},
        {"Image1", "TForm2", 707, 77, 46, 78, Kind::Picture, u":/assets/arrow.png"},
        {"Label43", "TForm2", 136, 77, 171, 16, Kind::Label, u"Раздельное внесение Marco ",
         Look::Plain, 13},
        {"Edit1", "TForm2", 492, 9, 74, 21, Kind::Edit, u"100", Look::Input},
        {"Edit2", "TForm2", 492, 31, 74, 21, Kind::Edit, u"8", Look::Input},
        {"Edit3", "TForm2", 492, 53, 74, 21, Kind::Edit, u"0,6", Look::Input, 11, false, false,
         false, true},
        {"Edit4", "TForm2", 492, 99, 74, 21, Kind::Edit, u"0,1", Look::Input},
        {"Edit5", "TForm2", 492, 121, 74, 21, Kind::Edit, u"0,1", Look::Input},
        {"GroupBox3", "TForm2", 576, 17, 196, 103, Kind::GroupBox},
        {"Label9", "GroupBox3", 14, 22, 163, 16, Kind::Label, u"Повышение  концентрации ",
         Look::Plain, 13},
        {"Label10", "GroupBox3", 3, 44, 186, 16, Kind::Label, u" после внесения разовой дозы,",
         Look::Plain, 13},
        {"Label11", "GroupBox3", 80, 66, 29, 16, Kind::Label, u" мг/л", Look::Plain, 13},
        // The page control comes after GroupBox3 and before the radio
        // buttons, so that the buttons stay on top of it.
        {"RzPageControl1", "TForm2", 8, 161, 772, 312, Kind::PageControl},
        page({"TabSheet5", "RzPageControl1", 1, kTabHeight, 770, 291, Kind::Page, u"Вариант 1"},
             true),
        page({"TabSheet6", "RzPageControl1", 1, kTabHeight, 770, 291, Kind::Page, u"Вариант 2"},
             true),
        page(
            {"TabSheet7", "RzPageControl1", 1, kTabHeight, 770, 291, Kind::Page, u"Другие расчёты"},
            false),
        page({"TabSheet8", "RzPageControl1", 1, kTabHeight, 770, 291, Kind::Page, u"Инфо"}, false),
        // The user's tanks, after the calculator's four pages.
        page({"TabSheet9", "RzPageControl1", 1, kTabHeight, 770, 291, Kind::Page, u"Аквариумы"},
             false),
        {"RzRadioButton1", "TForm2", 467, 37, 19, 15, Kind::Radio},
        {"RzRadioButton2", "TForm2", 467, 58, 19, 15, Kind::Radio},
        {"RzRadioButton3", "TForm2", 467, 79, 19, 15, Kind::Radio},
    };
    return kHeader;
}

}  // namespace zel::layout
