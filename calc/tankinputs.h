#pragma once
// What a tank keeps of the window: the header's five input texts as typed,
// the decimal separator they were typed with, and the dosing mode. Opening a
// tank gives a fresh form these texts (in the form's own separator) and the
// window its mode, so that the window shows what `zelcalc plan --tank`
// prints.
//
//   TankInputs t = designInputs(u',');          // "100", "8", "0,6", "0,1", "0,1"
//   textIn(t, 2, u'.')                          -> "0.6"
//   inputProblem(Edit1, u"2,5", u',')           -> "'2,5' holds ',', which cannot be
//                                                   typed into that field (whole litres: digits
//                                                   only)."

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calc/fields.h"
#include "calc/form.h"
#include "calc/modes.h"

namespace zel {

// The header inputs a tank keeps, in their order on the screen.
inline constexpr std::array<Field, 5> kTankFields = {Edit1, Edit2, Edit3, Edit4, Edit5};

struct TankInputs {
    std::array<std::u16string, 5> texts;  // Edit1 .. Edit5, as typed
    char16_t separator = u',';            // the separator they were typed with
    DosingMode mode = DosingMode::Nitrate;

    friend bool operator==(const TankInputs&, const TankInputs&) = default;
};

// The window's start texts and mode, written with `separator`.
TankInputs designInputs(char16_t separator);
// What the form's header fields hold now, with the window's mode.
TankInputs inputsOf(const Form& form, DosingMode mode);
// Text i as typed under `separator`: the separator it was typed with
// becomes this one ("0,6" typed under ',' reads "0.6" under '.').
std::u16string textIn(const TankInputs& inputs, std::size_t i, char16_t separator);
// The same inputs written under `separator`.
TankInputs inputsIn(const TankInputs& inputs, char16_t separator);
// Whether two sets of inputs show the same in a window under `separator`.
bool sameInputs(const TankInputs& a, const TankInputs& b, char16_t separator);
// Gives a form its five texts (as design texts: no handler runs) under the
// form's separator. With a fresh form this is a tank opened.
void setInputs(Form& form, const TankInputs& inputs);

// Why a text cannot stand in a field (English, one sentence with its full
// stop), or nothing when it can: empty, or what the field's keys can type
// and its number rules read. The error box's text for a number that does
// not convert; the first character the keys would refuse otherwise.
std::optional<std::string> inputProblem(Field field, std::u16string_view text, char16_t separator);

}  // namespace zel
