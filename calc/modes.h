#pragma once
// The dosing mode: how ZEL Macro is dosed. It only renames, shows and hides
// the two Macro rows of both plans and enables the weekly targets the mode
// uses; the plans are computed the same way in every mode, hidden rows and
// disabled targets included.
//
//   modeSettings(DosingMode::Phosphate).edit2Enabled -> false (NO3 target
//   keeps its text and is still read by the pass)

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "calc/fields.h"
#include "calc/form.h"

namespace zel {

enum class DosingMode {
    Nitrate,        // by the weekly NO3 target
    Phosphate,      // by the weekly PO4 target
    SeparateMacro,  // two products: N+K and P+K
};

// The mode as the command line, its JSON and the store name it:
// modeKey(DosingMode::SeparateMacro) -> "separate"; modeFromKey("NO3") -> nothing.
constexpr std::string_view modeKey(DosingMode mode) {
    switch (mode) {
        case DosingMode::Phosphate:
            return "phosphate";
        case DosingMode::SeparateMacro:
            return "separate";
        case DosingMode::Nitrate:
            break;
    }
    return "nitrate";
}
constexpr std::optional<DosingMode> modeFromKey(std::string_view key) {
    for (DosingMode m : {DosingMode::Nitrate, DosingMode::Phosphate, DosingMode::SeparateMacro})
        if (modeKey(m) == key) return m;
    return std::nullopt;
}

struct ModeSettings {
    std::u16string_view no3Caption;  // Edit7, Edit86
    std::u16string_view po4Caption;  // Edit8, Edit87
    bool edit2Enabled;
    bool edit3Enabled;
    bool showNo3Rows;
    bool showPo4Rows;
};

// What each mode sets, in the order of DosingMode. The separate-Macro
// captions spell potassium with the Cyrillic Ka (U+041A).
inline constexpr ModeSettings kModeSettings[] = {
    {u"ZEL Macro, по NO3, ml", u"ZEL Macro, по PO4 ml", true, false, true, false},
    {u"ZEL Macro, по NO3, ml", u"ZEL Macro, по PO4 ml", false, true, false, true},
    {u"Zel Macro N+\u041A ml", u"Zel Macro P+\u041A ml", true, true, true, true},
};

constexpr const ModeSettings& modeSettings(DosingMode mode) {
    return kModeSettings[static_cast<int>(mode)];
}

// The caption fields of the Macro rows, Variant 1 then Variant 2.
inline constexpr std::array<Field, 2> kMacroNo3Captions = {Edit7, Edit86};
inline constexpr std::array<Field, 2> kMacroPo4Captions = {Edit8, Edit87};

// A Macro row is shown or hidden whole: caption, seven days (control day
// included) and single-dose cell, in both grids.
inline constexpr std::array<Field, 18> kMacroNo3Rows = {
    Edit7,  Edit25,  Edit26,  Edit27,  Edit28,  Edit29,  Edit30,  Edit31,  Edit60,
    Edit86, Edit104, Edit105, Edit106, Edit107, Edit108, Edit109, Edit110, Edit139};
inline constexpr std::array<Field, 18> kMacroPo4Rows = {
    Edit8,  Edit32,  Edit33,  Edit34,  Edit35,  Edit36,  Edit37,  Edit38,  Edit61,
    Edit87, Edit111, Edit112, Edit113, Edit114, Edit115, Edit116, Edit117, Edit140};

// What a mode does to the window, in the order both windows apply it: the
// captions of the Macro rows, written through the form (so that its texts
// and the controls agree); the weekly targets enabled or disabled; the Macro
// rows of both grids shown or hidden.
//
//   modeView(DosingMode::Phosphate).enabled -> {{Edit2, false}, {Edit3, true}}
struct FieldSwitch {
    Field field;
    bool on;
};
struct ModeView {
    std::array<std::pair<Field, std::u16string_view>, 4> captions;
    std::array<FieldSwitch, 2> enabled;
    std::array<FieldSwitch, 36> shown;
};

constexpr ModeView modeView(DosingMode mode) {
    const ModeSettings& m = modeSettings(mode);
    ModeView v{};
    std::size_t i = 0;
    for (Field f : kMacroNo3Captions) v.captions[i++] = {f, m.no3Caption};
    for (Field f : kMacroPo4Captions) v.captions[i++] = {f, m.po4Caption};
    v.enabled = {{{Edit2, m.edit2Enabled}, {Edit3, m.edit3Enabled}}};
    i = 0;
    for (Field f : kMacroNo3Rows) v.shown[i++] = {f, m.showNo3Rows};
    for (Field f : kMacroPo4Rows) v.shown[i++] = {f, m.showPo4Rows};
    return v;
}

// The captions of a mode, written through the form; a write may raise
// NumError through the change handlers it runs.
inline void writeModeCaptions(Form& form, const ModeView& view) {
    for (const auto& [field, caption] : view.captions) form.write(field, caption);
}

}  // namespace zel
