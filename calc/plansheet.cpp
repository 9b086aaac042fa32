#include "calc/plansheet.h"

#include <optional>
#include <stdexcept>

#include "numrules/numbers.h"

namespace zel {
namespace {

// One row of both grids: which field is which cell, which quantity the
// window writes there, and which weekly target the row needs. `days` has one
// character per day Пн..Вс: 'D' a dosing day, 'K' the control day that reads
// "Контроль", 'C' a control day left empty, '.' a blank day. The trace rows
// have no days and no dose; the Antistress row has no rise.
struct GridVariant {
    Field caption;
    std::string_view dose;
    std::u16string_view days;
    std::array<Field, 7> dayFields;
    std::string_view rise;
    Field riseField;
};
enum class MacroRow { None, No3, Po4 };
struct GridRow {
    std::u16string_view caption;  // the design caption; the Macro rows' follow the mode
    std::u16string_view product;
    MacroRow macro;
    std::optional<Field> target;
    bool red;
    GridVariant variant[2];
};

constexpr std::array<Field, 7> kNoDays{};
constexpr Field kNoRise{};

// "Micro по В < kH4" has a Cyrillic В; the numbering of the Saturday cells and
// of the Variant 1 boron rises (Edit68 above Edit67) is the window's own.
// One line of the table per grid row and variant, as the grids read.
// clang-format off
const GridRow kGrid[] = {
    {u"ZEL Macro, по NO3, ml", u"ZEL Macro", MacroRow::No3, Edit2, false,
     {{Edit7, "pmpono3", u".D.D.KD", {Edit25, Edit26, Edit27, Edit28, Edit29, Edit30, Edit31},
       "ppmpono3", Edit60},
      {Edit86, "pmpono32", u"DDDDDKD",
       {Edit104, Edit105, Edit106, Edit107, Edit108, Edit109, Edit110}, "ppmpono32", Edit139}}},
    {u"ZEL Macro, по PO4 ml", u"ZEL Macro", MacroRow::Po4, Edit3, false,
     {{Edit8, "pmppo4", u".D.D.KD", {Edit32, Edit33, Edit34, Edit35, Edit36, Edit37, Edit38},
       "ppmppo4", Edit61},
      {Edit87, "pmppo42", u"DDDDDKD",
       {Edit111, Edit112, Edit113, Edit114, Edit115, Edit116, Edit117}, "ppmppo42", Edit140}}},
    {u"ZEL Fe+Mn, по Fe", u"ZEL Fe+Mn", MacroRow::None, Edit5, false,
     {{Edit9, "pmf", u"..D...D", {Edit39, Edit40, Edit41, Edit42, Edit43, Edit51, Edit45}, "pnkmf",
       Edit62},
      {Edit88, "pmf2", u"DD.DD..", {Edit118, Edit119, Edit120, Edit121, Edit122, Edit129, Edit123},
       "pnkmf2", Edit142}}},
    {u"ZEL Antistress", u"ZEL Antistress", MacroRow::None, std::nullopt, false,
     {{Edit10, "antistress", u".....CD", {Edit46, Edit47, Edit48, Edit49, Edit50, Edit44, Edit52},
       "", kNoRise},
      {Edit89, "antistress", u".....CD",
       {Edit124, Edit125, Edit126, Edit127, Edit128, Edit137, Edit130}, "", kNoRise}}},
    {u"ZEL Micro по Fe", u"ZEL Micro", MacroRow::None, Edit4, false,
     {{Edit11, "zelmicropofe", u"D.D.DC.", {Edit53, Edit54, Edit55, Edit56, Edit57, Edit58, Edit59},
       "pzelmicro", Edit64},
      {Edit90, "zelmicropofe2", u"..D..CD",
       {Edit131, Edit132, Edit133, Edit134, Edit135, Edit138, Edit136}, "pzelmicro2", Edit143}}},
    {u"Micro по Mn", u"", MacroRow::None, Edit4, false,
     {{Edit12, "", u"", kNoDays, "pzelmicromn", Edit65},
      {Edit91, "", u"", kNoDays, "pzelmicromn2", Edit144}}},
    {u"Micro по Zn", u"", MacroRow::None, Edit4, false,
     {{Edit13, "", u"", kNoDays, "pzelmicrozn", Edit66},
      {Edit92, "", u"", kNoDays, "pzelmicrozn2", Edit145}}},
    {u"Micro по В < kH4", u"", MacroRow::None, Edit4, true,
     {{Edit14, "", u"", kNoDays, "pzelmicrobm", Edit68},
      {Edit93, "", u"", kNoDays, "pzelmicrobm2", Edit146}}},
    {u"Micro по B > kH4", u"", MacroRow::None, Edit4, false,
     {{Edit15, "", u"", kNoDays, "pzelmicrobb", Edit67},
      {Edit94, "", u"", kNoDays, "pzelmicrobb2", Edit147}}},
    {u"Micro по Cu", u"", MacroRow::None, Edit4, false,
     {{Edit16, "", u"", kNoDays, "pzelmicrocu", Edit69},
      {Edit95, "", u"", kNoDays, "pzelmicrocu2", Edit148}}},
    {u"Micro по Mo", u"", MacroRow::None, Edit4, false,
     {{Edit17, "", u"", kNoDays, "pzelmicromo", Edit70},
      {Edit96, "", u"", kNoDays, "pzelmicromo2", Edit149}}},
};
// clang-format on

constexpr std::u16string_view kVariantTitles[2] = {u"Вариант 1", u"Вариант 2"};

// The header labels as the window writes them, without the tabs that only
// widen Label1 and Label3.
constexpr std::u16string_view kInputLabels[5] = {
    u"Объем воды в аквариуме, л.",
    u"Необходимая недельная дозировка по NO3, мг/л",
    u"или необходимая недельная дозировка по PO4, мг/л",
    u"Необходимая недельная дозировка ZEL Micro по Fe, мг/л",
    u"Необходимая недельная дозировка ZEL Fe+Mn по Fe, мг/л",
};
constexpr Field kInputFields[5] = {Edit1, Edit2, Edit3, Edit4, Edit5};

bool shown(const GridRow& row, const ModeSettings& m) {
    return row.macro == MacroRow::No3   ? m.showNo3Rows
           : row.macro == MacroRow::Po4 ? m.showPo4Rows
                                        : true;
}

std::u16string_view captionOf(const GridRow& row, const ModeSettings& m) {
    return row.macro == MacroRow::No3   ? m.no3Caption
           : row.macro == MacroRow::Po4 ? m.po4Caption
                                        : row.caption;
}

// In the separate-Macro mode the two Macro rows are two products.
std::u16string productOf(const GridRow& row, DosingMode mode) {
    std::u16string product(row.product);
    if (mode == DosingMode::SeparateMacro && row.macro != MacroRow::None)
        product += row.macro == MacroRow::No3 ? u" N+\u041A" : u" P+\u041A";
    return product;
}

}  // namespace

std::u16string_view modeName(DosingMode mode) {
    switch (mode) {
        case DosingMode::Nitrate:
            return u"ZEL Macro по NO3";
        case DosingMode::Phosphate:
            return u"ZEL Macro по PO4";
        case DosingMode::SeparateMacro:
            return u"раздельное внесение Macro (N+\u041A и P+\u041A)";
    }
    return {};
}

PlanSheet buildPlanSheet(const std::function<std::u16string(Field)>& text, DosingMode mode,
                         char16_t separator) {
    const ModeSettings& m = modeSettings(mode);
    PlanSheet sheet;
    sheet.mode = mode;
    sheet.separator = separator;
    for (int i = 0; i < 5; ++i)
        sheet.inputs[i] = {std::u16string(kInputLabels[i]), text(kInputFields[i])};
    for (int v = 0; v < 2; ++v) {
        PlanVariant& out = sheet.variants[v];
        out.title = kVariantTitles[v];
        for (const GridRow& row : kGrid) {
            if (!shown(row, m)) continue;
            const GridVariant& gv = row.variant[v];
            PlanRow r;
            r.caption = text(gv.caption);
            r.product = productOf(row, mode);
            r.red = row.red;
            r.hasDays = !gv.days.empty();
            for (std::size_t d = 0; d < gv.days.size(); ++d) {
                r.days[d].text = text(gv.dayFields[d]);
                r.days[d].kind = gv.days[d] == u'D'   ? CellKind::Dose
                                 : gv.days[d] == u'.' ? CellKind::Blank
                                                      : CellKind::Control;
            }
            r.hasRise = gv.riseField != kNoRise;
            if (r.hasRise) r.rise = text(gv.riseField);
            out.rows.push_back(std::move(r));
        }
    }
    return sheet;
}

void fillPlanGrid(Form& form, const Quantities& quantities, DosingMode mode) {
    const ModeSettings& m = modeSettings(mode);
    auto shownText = [&](std::string_view name) {
        for (const Quantity& q : quantities)
            if (q.name == name && q.text) return *q.text;
        return std::u16string(kNo);
    };
    for (const GridRow& row : kGrid)
        for (const GridVariant& gv : row.variant) {
            form.setInitial(gv.caption, captionOf(row, m));
            for (std::size_t d = 0; d < gv.days.size(); ++d) {
                if (gv.days[d] == u'D') form.setInitial(gv.dayFields[d], shownText(gv.dose));
                if (gv.days[d] == u'K') form.setInitial(gv.dayFields[d], kControlText);
            }
            if (gv.riseField != kNoRise) form.setInitial(gv.riseField, shownText(gv.rise));
        }
}

PlanNeeds planNeeds(std::string_view name) {
    for (const GridRow& row : kGrid)
        for (const GridVariant& v : row.variant) {
            if (v.dose == name) return {row.target, false};
            if (v.rise == name) return {row.target, true};
        }
    throw std::logic_error("plan quantity without a grid row");
}

}  // namespace zel
