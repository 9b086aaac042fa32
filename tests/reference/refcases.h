#pragma once
// The generated cases: header inputs for the plans, inputs of the corrective
// doses and the reagent calculator, inputs of the phosphate dose. A fixed
// seed gives the same cases on every machine (only the engine's raw output
// is used, never a library distribution).
//
// Most cases put one result per input on, or within a few units of the last
// place of, a half-way point of its decimal rounding: each formula is linear
// in its input, so the input that lands the exact result on the half-way
// point is solved for and written as a decimal text (exactly where it has
// few enough digits, else to 16-19 significant digits and nudged a few units
// either way). The rest are ordinary short decimals, very large and very
// small numbers, empty fields and texts that fail.

#include <string>
#include <utility>
#include <vector>

#include "tests/reference/refmodel.h"

namespace ref {

struct Case {
    enum Kind { Plan, Calculators, PhosphateDose } kind;
    char16_t sep;
    std::vector<std::pair<int, std::u16string>> inputs;  // field number, text
    std::vector<const Quantity*> targeted;               // aimed at a half-way point
};

std::vector<Case> generateCases(Case::Kind kind, int count, unsigned long long seed);

// The text of n * 10^e, plain ("0,0125") or scientific ("1,25e-2").
std::u16string decimalText(const mpz_class& n, long e, char16_t sep, bool scientific = false);

}  // namespace ref
