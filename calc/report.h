#pragma once
// The weekly plans and the three calculators as reports, for the command line.
//
// A report reads the texts of its input fields exactly as the window reads
// them (the Form's number conversion with its separator) and computes each of
// its quantities with the window's own formulas (calc/formulas.h), giving for
// every quantity its state-variable name and the text the window would show,
// or nothing where the window shows a marker ("нет", "нет данных").
//
//   Form f(u',');
//   const Report& r = *findReport("remineral");
//   setDesignTexts(f, r);                 // Edit82 "4,5", Edit83 "6"
//   r.compute(f);                         // {{"khrez", u"1,23"}}
//   f.setInitial(Edit82, u"");
//   r.compute(f);                         // {{"khrez", nothing}}

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/fields.h"
#include "calc/form.h"
#include "calc/state.h"

namespace zel {

// One result: the quantity's state-variable name and its display text, or
// nothing where it has no value; a plan quantity also carries its state
// variable, by which the plan's grid cells find it.
struct Quantity {
    std::string_view name;
    std::optional<std::u16string> text;
    double State::*var = nullptr;
};
using Quantities = std::vector<Quantity>;

// One input of a report: the option that sets it ("volume" for --volume), the
// field whose text it stands for, that field's design text as written with a
// comma, and a short description for the usage message.
struct ReportInput {
    std::string_view option;
    Field field;
    std::u16string_view design;
    std::string_view description;
};

struct Report {
    std::string_view command;  // "plan", "correct", "phosphate", "remineral"
    std::string_view description;
    std::span<const ReportInput> inputs;
    // Reads the input fields of the form; raises NumError like the window's
    // handlers (conversion, division by zero, invalid operation, overflow).
    Quantities (*compute)(Form& form);
    // The human-readable layout of the results, one line per row, each line
    // ending in "\n"; none for the plan, whose writers take its sheet
    // (calc/plansheet.h).
    std::u16string (*renderText)(const Quantities& quantities);
};

std::span<const Report> reports();
// nullptr for an unknown command.
const Report* findReport(std::string_view command);

// Gives every input field of the report its design text, the decimal comma
// written as the form's separator ("0,6" -> "0.6" under a full stop).
void setDesignTexts(Form& form, const Report& report);

// One JSON object on one line (no newline): names in report order, display
// texts as strings, null for no value.
//   {"po4rez":"4,93","no3rez":null}
std::string renderJson(const Quantities& quantities);

// Display width of a text: one column per code point, so a Cyrillic letter
// counts as one column like a Latin one (a surrogate pair is one code point).
std::size_t displayWidth(std::u16string_view text);

}  // namespace zel
