// The info tab: what the calculator is, whom it comes from, the no-warranty
// notice, two pictures and seven link labels. It computes nothing.

#include "layout/controls.h"

namespace zel::layout {
namespace {

// Tahoma 8 pt throughout: bold for the links, Label4 and Label7.
constexpr int k8pt = 11;
constexpr bool kBold = true;
constexpr bool kRegular = false;

// One line of the notice per 13-pixel row.
constexpr int kNoticeRow = 13;

// Seven lines, four sentences: lines 1-2, 3, 4 and 5-7.
constexpr char16_t kNotice[] =
    u"Автор предоставляет данное программное обеспечение «как есть»\n"
    u"и не берёт на себя обязательств по бесплатной поддержке пользователя.\n"
    u"Автор отказывается от любых гарантий, явных или подразумеваемых.\n"
    u"Весь риск использования программного обеспечения пользователь берёт на себя.\n"
    u"Автор не несёт ответственности за любые убытки, прямые или косвенные,\n"
    u"возникшие в результате использования программного обеспечения,\n"
    u"даже если пользователь сообщил о возможности таких убытков.";

}  // namespace

std::span<const ControlRow> infoRows() {
    // Creation order of the design. The widths are those of the design's
    // captions; every label is sized to its own caption when wired.
    static const ControlRow kInfo[] = {
        {"Image2", "TabSheet8", 27, 11, 86, 86, Kind::Picture, u":/assets/bulb.jpg"},
        {"Label4", "TabSheet8", 192, 27, 455, 13, Kind::Label,
         u"Калькулятор для удобрений Zelvanta (ZEL) от VESKOR ", Look::Plain, k8pt, kBold},
        {"Label7", "TabSheet8", 192, 46, 297, 13, Kind::Label,
         u"Основан на  \"veskor calc for ZEL final\" от 20.08.2011 ", Look::Plain, k8pt, kBold},
        {"Label8", "TabSheet8", 20, 246, 158, 13, Kind::Label, u"Мини FAQ по калькулятору",
         Look::Plain, k8pt, kBold},
        {"Label34", "TabSheet8", 192, 65, 470, 7 * kNoticeRow, Kind::Rows, kNotice, Look::Plain,
         k8pt, kRegular},
        {"Label35", "TabSheet8", 192, 189, 194, 13, Kind::Label,
         u"В калькуляторе могут быть ОШИБКИ.", Look::Plain, k8pt, kRegular},
        {"Label36", "TabSheet8", 192, 170, 244, 13, Kind::Label,
         u"Рекомендую постоянно проверять обновления!", Look::Plain, k8pt, kRegular},
        {"Label37", "TabSheet8", 43, 103, 45, 13, Kind::Label, u"ulvora", Look::Plain, k8pt, kBold},
        {"Label38", "TabSheet8", 280, 265, 223, 13, Kind::Label, u"Zelvanta (ZEL)", Look::Plain,
         k8pt, kBold},
        {"Label39", "TabSheet8", 51, 215, 37, 13, Kind::Label, u"VESKOR", Look::Plain, k8pt, kBold},
        {"Image3", "TabSheet8", 20, 133, 102, 76, Kind::Picture, u":/assets/emblem.jpg"},
        {"Label40", "TabSheet8", 661, 265, 95, 13, Kind::Label, u"ulvora 14.08.2012", Look::Plain,
         k8pt, kRegular},
        // Label41 and Label42 show the forums' host names (set from the links).
        {"Label41", "TabSheet8", 624, 236, 109, 13, Kind::Label, u"", Look::Plain, k8pt, kBold},
        {"Label42", "TabSheet8", 624, 217, 132, 13, Kind::Label, u"", Look::Plain, k8pt, kBold},
        {"Label44", "TabSheet8", 20, 265, 162, 13, Kind::Label, u"Обсуждение калькулятора",
         Look::Plain, k8pt, kBold},
    };
    return kInfo;
}

}  // namespace zel::layout
