#pragma once
// The formulas, the recalculation pass and the calculators, modelled on the
// reference numbers of refnum.h. Every formula is written once, in the order
// its description gives, and evaluated two ways: exactly, with the decimal
// constants as exact fractions (to solve for inputs that put a result on a
// half-way point), and as the program must do it, each operation rounded to
// the extended format with the constants the nearest extended values.
//
// The model reads and writes field texts by field number (26 is Edit26) and
// keeps the state variables as exact rationals, like the window does with
// its doubles.

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/reference/refnum.h"

namespace ref {

// The input state variables the formulas read.
template <class N>
struct Vars {
    N litr{0}, ndno3{0}, ndpo4{0}, zelmicro{0}, nkmf{0};
    N po4conc{0}, testpo4{0}, litrpo4{0}, no3conc{0}, testno3{0}, litrno3{0};
    N obZELM{0}, propFN{0}, ob{0}, kh{0};
};

// The decimal constants: exact fractions, or the nearest extended values.
template <class N>
struct Constants {
    N c265_8, c20_3, c0_8, c0_11, c0_09, c0_29, c0_03, c0_02, c1_5, c3_5;
};
const Constants<mpq_class>& exactConstants();
const Constants<X>& extendedConstants();

using ExactVar = mpq_class Vars<mpq_class>::*;

struct Quantity {
    const char* name;
    int places;                     // 0: shown as computed
    std::vector<ExactVar> targets;  // inputs the result is linear in
    std::vector<int> inputFields;   // the fields of those inputs, same order
    std::vector<int> cells;         // where it is shown
    mpq_class (*exact)(const Vars<mpq_class>&, const Constants<mpq_class>&);
    X (*extended)(const Vars<X>&, const Constants<X>&);
};

// The 29 plan quantities, doses first, then the rises of both plans.
std::span<const Quantity> planQuantities();
// po4rez, no3rez, dopvnes, khrez.
const Quantity& po4rez();
const Quantity& no3rez();
const Quantity& dopvnes();
const Quantity& khrez();

// The window's fields and state, with the handlers the tests drive.
class Model {
  public:
    explicit Model(char16_t sep) : sep_(sep) {}
    std::array<std::u16string, 150> text{};
    Vars<X> s{};

    // A computed quantity: its stored value before any decimal rounding,
    // kept for measuring how close the cases come to a half-way point.
    std::function<void(const Quantity&, const mpq_class& stored)> onStored;

    void recalculationPass();     // one tick of Timer1
    void pageActivation();        // a mouse press over the pages
    void phosphateDoseChanged();  // Edit79Change / Edit80Change
    // A write from code or a user's edit: nothing when the text is the
    // same, else the field's change handler runs at once.
    void write(int field, const std::u16string& t);

  private:
    bool filled(int a, int b) const { return !text[a].empty() && !text[b].empty(); }
    X conv(int field) const { return X::exact(convertAndStore(text[field], sep_)); }
    void show(const Quantity& q);
    void marker(const std::u16string& m, std::initializer_list<int> cells);
    void phosphateColumn();
    void nitrateColumn();
    void reagent();
    bool column(std::initializer_list<std::pair<int, X Vars<X>::*>> inputs, const Quantity& q,
                int resultField);
    void phosphateDoseValue();

    char16_t sep_;
};

}  // namespace ref
