#pragma once
// The stand-alone calculators of the other-calculations tab that answer on
// their own inputs: the corrective doses (phosphate and nitrate columns) and
// the remineralization reagent, plus the refresh that a mouse press over the
// page control runs.
//
// Every step has the same shape: any empty input -> "нет данных" in the
// result field and stop; else convert each input into its state variable,
// compute, round to hundredths, show. Errors (a pasted text that does not
// convert, a rounding out of range) propagate as NumError and end the whole
// chain at the failing step.
//
//   defaults 1 / 0 / 100 and 13,3 / 0 / 100 -> Edit75 "4,93", Edit78 "5"
//   defaults 4,5 and 6                      -> Edit84 "1,23"

#include "calc/form.h"

namespace zel {

// Phosphate column: (Edit71 - Edit73) * Edit76 / 20.3 -> Edit75. A changed
// Edit75 chains the nitrate column through Edit75Change.
void Edit71Change(Form& form);
void Edit73Change(Form& form);
void Edit76Change(Form& form);

// Nitrate column: (Edit72 - Edit74) * Edit77 / 265.8 -> Edit78. Edit75Change
// runs it too, on every change of the phosphate result's text, typed or
// written.
void Edit72Change(Form& form);
void Edit74Change(Form& form);
void Edit77Change(Form& form);
void Edit75Change(Form& form);

// Remineralization: 16 * Edit83 / 3.5 * Edit82 / 100 -> Edit84.
void Edit82Change(Form& form);
void Edit83Change(Form& form);

// The refresh of a mouse press over the page control, in this order:
//  1. Edit82 or Edit83 empty -> "нет данных" in Edit84, and nothing more;
//  2. the reagent amount into Edit84;
//  3. the phosphate column (which may chain the nitrate column);
//  4. the nitrate column.
void RzPageControl1MouseActivate(Form& form);

}  // namespace zel
