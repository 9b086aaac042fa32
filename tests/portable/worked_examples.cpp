// The worked examples of the number rules and the dose formulas, in plain
// C++ (no Qt), so that targets without Qt can run them: the ARM64 cross build
// runs this under qemu. Expected texts are those of the reference tables.
// Prints every failure and closes with "N passed, N failed".

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "calc/formulas.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

using namespace zel;

namespace {

// Counters shared by every group below; main prints them at the end and turns any failure into
// exit status 1.
int passed = 0, failed = 0;

// Counts one result. On failure it prints the label and, only when got is non-empty, ", got "
// followed by got in UTF-8, so checks that pass no text print just the label.
void check(bool ok, const std::string& what, const std::u16string& got = u"") {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL %s%s%s\n", what.c_str(), got.empty() ? "" : ", got ", toUtf8(got).c_str());
}

// The error a step raises, or nothing.
struct Raised {
    bool any = false;
    ErrorKind kind{};
    std::u16string message;
};
// Runs step and catches only NumError, returning its kind and message with any set. A step that
// returns normally gives a default Raised: any false, empty message. Exceptions of other types
// pass through to the caller.
Raised raisedBy(const std::function<void()>& step) {
    try {
        step();
    } catch (const NumError& e) {
        return {true, e.kind(), e.message()};
    }
    return {};
}

// Each row must convert without raising and give exactly the listed double. For example, "3e" and
// "3e+" read as 3, and "1e-400" stores as 0 rather than raising.
void conversion() {
    struct Row {
        const char* name;
        std::u16string_view text;
        char16_t sep;
        double value;
    };
    const Row rows[] = {
        {"12 with blanks around", u" 12 ", u',', 12},
        {"+3", u"+3", u',', 3},
        {"-2,5", u"-2,5", u',', -2.5},
        {"3,", u"3,", u',', 3},
        {",5", u",5", u',', 0.5},
        {"lone comma", u",", u',', 0},
        {"minus and comma", u"-,", u',', 0},
        {"3e2", u"3e2", u',', 300},
        {"3E2", u"3E2", u',', 300},
        {"3e", u"3e", u',', 3},
        {"3e+", u"3e+", u',', 3},
        {"1e-400 stores as 0", u"1e-400", u',', 0},
        {"1.5 with full stop", u"1.5", u'.', 1.5},
        {"0,6", u"0,6", u',', 0.6},
        {"13,3", u"13,3", u',', 13.3},
        {"0,1e1", u"0,1e1", u',', 1},
        {"25e-3", u"25e-3", u',', 0.025},
        {"leading zeros", u"007", u',', 7},
    };
    // value starts at -1, so a row only passes if the conversion actually assigned the expected
    // value.
    for (const Row& r : rows) {
        double value = -1;
        const Raised e = raisedBy([&] { value = convertToDouble(r.text, r.sep); });
        check(!e.any && value == r.value, std::string("conversion ") + r.name, e.message);
    }

    // These go through convert with a comma separator, so "1.5" is invalid here although the
    // full-stop row above accepts it. Each must raise a Conversion error whose message quotes the
    // text between apostrophes.
    const std::u16string_view invalid[] = {u" ",     u"",    u"1 2",    u"1,2,3",  u"1.5",
                                           u"1 000", u"12a", u"1e5000", u"1e4999", u"\t5",
                                           u"-",     u"e5",  u"\u0665", u"abc"};
    for (std::u16string_view text : invalid) {
        const Raised e = raisedBy([&] { convert(text, u','); });
        const std::u16string want =
            u"'" + std::u16string(text) + u"' is not a valid floating point value";
        check(e.any && e.kind == ErrorKind::Conversion && e.message == want,
              "conversion error for '" + toUtf8(text) + "'", e.message);
    }
    // Unlike "1e5000" above, which is a Conversion error, "1e400" is expected to raise Overflow,
    // with the check's label placing it at the store to double.
    const Raised over = raisedBy([] { convertToDouble(u"1e400", u','); });
    check(
        over.any && over.kind == ErrorKind::Overflow && over.message == u"Floating point overflow",
        "1e400 overflows when stored", over.message);
}

// Results pass through display with a comma, so a trailing zero drops: 1.005 shows "1". Exact
// binary halves go to the even digit: 0.125 gives "0,12", 0.375 gives "0,38", 0.625 gives "0,62".
// A negative result that rounds to zero shows "0".
void rounding() {
    struct Row {
        double value;
        int places;
        std::u16string_view shown;
    };
    const Row rows[] = {
        {0.125, 2, u"0,12"},   {0.375, 2, u"0,38"},    {0.625, 2, u"0,62"},     {2.675, 2, u"2,67"},
        {1.005, 2, u"1"},      {0.005, 2, u"0,01"},    {0.025, 2, u"0,03"},     {-0.0024, 2, u"0"},
        {-2.463, 2, u"-2,46"}, {8.0 / 3, 3, u"2,667"}, {0.1 / 3, 4, u"0,0333"},
    };
    for (const Row& r : rows) {
        const std::u16string got = display(roundDecimal(r.value, r.places), u',');
        check(got == r.shown, "rounding to " + toUtf8(r.shown), got);
    }
    // Scaling by 100 must fit a signed 64-bit integer. 9.3e16 gives 9.3e18, which exceeds about
    // 9.223e18 and raises InvalidOperation. 9.2e16 gives 9.2e18, which still fits.
    for (double v : {1e17, -1e17, 9.3e16}) {
        const Raised e = raisedBy([&] { roundDecimal(v, 2); });
        check(e.any && e.kind == ErrorKind::InvalidOperation &&
                  e.message == u"Invalid floating point operation",
              "rounding beyond the integer range: " + std::to_string(v), e.message);
    }
    check(roundDecimal(9.2e16, 2) == 9.2e16, "9.2e18 still fits a 64-bit integer");
}

// These rows pin the display rules. Up to 15 significant digits are kept: 123456789012345.67 shows
// "...346" and 0.1 + 0.2 shows "0,3". 1e15 and 0.00001 switch to exponent form while 0.0001 does
// not. Negative zero shows "0".
void numberDisplay() {
    struct Row {
        double value;
        std::u16string_view text;
    };
    const Row rows[] = {
        {2, u"2"},
        {1500, u"1500"},
        {12.3, u"12,3"},
        {1.5, u"1,5"},
        {-1.5, u"-1,5"},
        {0.1, u"0,1"},
        {0.05, u"0,05"},
        {0.0001, u"0,0001"},
        {0.0, u"0"},
        {-0.0, u"0"},
        {999999999999999.0, u"999999999999999"},
        {123456789012345.67, u"123456789012346"},
        {1e15, u"1E15"},
        {0.000015, u"1,5E-5"},
        {0.00001, u"1E-5"},
        {1.0 / 3, u"0,333333333333333"},
        {2.0 / 3, u"0,666666666666667"},
        {0.1 + 0.2, u"0,3"},
        {9.9999999999999995, u"10"},
        {1e-300, u"1E-300"},
        {-1.234e20, u"-1,234E20"},
        {1.7976931348623157e308, u"1,79769313486232E308"},
    };
    for (const Row& r : rows) {
        const std::u16string got = display(r.value, u',');
        check(got == r.text, "display " + toUtf8(r.text), got);
    }
    check(display(4.93, u'.') == u"4.93", "display with a full stop");
}

// 1e308 * 10 fits the extended type and only overflows in store, while 1e4900 squared overflows
// the extended range itself. A product too tiny for a double stores as 0 without any error.
void errors() {
    const auto kindOf = [](const std::function<void()>& step) { return raisedBy(step); };
    const Raised div = kindOf([] { (void)(Ext(1.0) / Ext(0.0)); });
    check(div.any && div.kind == ErrorKind::DivisionByZero &&
              div.message == u"Floating point division by zero",
          "1 / 0", div.message);
    const Raised inv = kindOf([] { (void)(Ext(0.0) / Ext(0.0)); });
    check(inv.any && inv.kind == ErrorKind::InvalidOperation, "0 / 0", inv.message);
    const Raised over = kindOf([] { (void)store(Ext(1e308) * 10); });
    check(over.any && over.kind == ErrorKind::Overflow, "1e308 * 10 stored", over.message);
    const Ext big = scaleByPowerOfTen(Ext(1), 4900);
    const Raised extOver = kindOf([&] { (void)(big * big); });
    check(extOver.any && extOver.kind == ErrorKind::Overflow, "1e4900 squared", extOver.message);
    check(store(Ext(1e-300) * 1e-300) == 0, "a tiny product is no error");

    // The full stop is added unless the text already ends in a full stop or a comma; a slash still
    // gets one.
    check(errorBoxText(u"Floating point division by zero") == u"Floating point division by zero.",
          "error box adds a full stop");
    check(errorBoxText(u"Done.") == u"Done.", "no second full stop");
    check(errorBoxText(u"a,") == u"a,", "no full stop after a comma (code 44)");
    check(errorBoxText(u"a/") == u"a/.", "full stop after a slash (code 47)");
}

// The five plan inputs as typed text, all parsed with a comma separator.
struct Inputs {
    std::u16string_view litr, ndno3, ndpo4, zelmicro, nkmf;
};

// Fills the five inputs, then runs every quantity's compute on the same State in the order
// planQuantities lists them. A conversion error here is not caught and leaves the calling group.
State plan(const Inputs& in) {
    State s;
    s.litr = convertToDouble(in.litr, u',');
    s.ndno3 = convertToDouble(in.ndno3, u',');
    s.ndpo4 = convertToDouble(in.ndpo4, u',');
    s.zelmicro = convertToDouble(in.zelmicro, u',');
    s.nkmf = convertToDouble(in.nkmf, u',');
    for (const PlanQuantity& q : planQuantities()) q.compute(s);
    return s;
}

// Finds the quantity by name and displays the member its var points to. For an unknown name it
// returns a marker text that matches no expected value, so that check fails and prints the marker.
std::u16string shown(const State& s, std::string_view name) {
    for (const PlanQuantity& q : planQuantities())
        if (q.name == name) return display(s.*q.var, u',');
    return u"<unknown quantity>";
}

void plans() {
    // Default inputs in field order: litr 100, ndno3 8, ndpo4 0,6, zelmicro 0,1, nkmf 0,1.
    const State s = plan({u"100", u"8", u"0,6", u"0,1", u"0,1"});
    const std::pair<std::string_view, std::u16string_view> defaults[] = {
        {"pmpono3", u"1"},
        {"pmpono32", u"0,5"},
        {"ppmpono3", u"2,667"},
        {"ppmpono32", u"1,333"},
        {"pmppo4", u"0,99"},
        {"pmppo42", u"0,49"},
        {"ppmppo4", u"0,2"},
        {"ppmppo42", u"0,1"},
        {"pmf", u"0,5"},
        {"pmf2", u"0,25"},
        {"pnkmf", u"0,05"},
        {"pnkmf2", u"0,025"},
        {"antistress", u"10"},
        {"zelmicropofe", u"1,67"},
        {"zelmicropofe2", u"2,5"},
        {"pzelmicro", u"0,0333"},
        {"pzelmicro2", u"0,05"},
        {"pzelmicromn", u"0,0133"},
        {"pzelmicromn2", u"0,02"},
        {"pzelmicrozn", u"0,0018"},
        {"pzelmicrozn2", u"0,0028"},
        {"pzelmicrobm", u"0,0015"},
        // Just above a half-way point: only extended intermediates give ...23 and ...73.
        {"pzelmicrobm2", u"0,0023"},
        {"pzelmicrobb", u"0,0048"},
        {"pzelmicrobb2", u"0,0073"},
        {"pzelmicrocu", u"0,0005"},
        {"pzelmicrocu2", u"0,0008"},
        {"pzelmicromo", u"0,0003"},
        {"pzelmicromo2", u"0,0005"},
    };
    for (auto [name, text] : defaults)
        check(shown(s, name) == text, "default plan " + std::string(name), shown(s, name));

    struct Row {
        const char* name;
        Inputs in;
        std::string_view quantity;
        std::u16string_view text;
    };
    // The default inputs with one of them changed.
    const Inputs po4One{u"100", u"8", u"1", u"0,1", u"0,1"};
    const Inputs microOne{u"100", u"8", u"0,6", u"1", u"0,1"};
    const Inputs volume37{u"37", u"8", u"0,6", u"0,1", u"0,1"};
    const Inputs no3Zero{u"100", u"0", u"0,6", u"0,1", u"0,1"};
    const Row rows[] = {
        {"PO4 1: Variant 1 rise", po4One, "ppmppo4", u"0,3333"},
        {"PO4 1: Variant 2 rise", po4One, "ppmppo42", u"0,167"},
        {"Micro 1: Variant 1 dose", microOne, "zelmicropofe", u"16,67"},
        {"Micro 1: Variant 2 dose", microOne, "zelmicropofe2", u"25"},
        {"Micro 1: Variant 1 Mn", microOne, "pzelmicromn", u"0,1333"},
        {"Micro 1: Variant 2 Mn", microOne, "pzelmicromn2", u"0,2"},
        {"37 l: Variant 1 NO3 dose", volume37, "pmpono3", u"0,37"},
        {"37 l: Variant 2 NO3 dose", volume37, "pmpono32", u"0,19"},
        {"37 l: Variant 1 NO3 rise", volume37, "ppmpono3", u"2,667"},
        {"37 l: Variant 2 NO3 rise", volume37, "ppmpono32", u"1,333"},
        {"37 l: Antistress", volume37, "antistress", u"3,7"},
        {"target 0: dose", no3Zero, "pmpono3", u"0"},
        {"target 0: rise", no3Zero, "ppmpono32", u"0"},
    };
    for (const Row& r : rows) {
        const std::u16string got = shown(plan(r.in), r.quantity);
        check(got == r.text, r.name, got);
    }

    // Only ndno3 and ppmpono3 are set; the labels treat the volume State leaves as zero.
    State zero;
    zero.ndno3 = 8;
    zero.ppmpono3 = 5;
    computePmpono3(zero);
    check(zero.pmpono3 == 0, "zero volume: dose 0");
    // ppmpono3 must still be 5 afterwards, so computePpmpono3 has to raise before it assigns
    // anything.
    const Raised e = raisedBy([&] { computePpmpono3(zero); });
    check(e.any && e.kind == ErrorKind::InvalidOperation && zero.ppmpono3 == 5,
          "zero volume: rise is 0/0 and assigns nothing", e.message);
}

// A stand-alone calculator: its input variables, its formula, its result.
struct Calculator {
    // Up to three input members, filled in order by run; a null slot is skipped.
    double State::*inputs[3];
    void (*compute)(State&);
    double State::*result;
};
constexpr Calculator kPo4{
    {&State::po4conc, &State::testpo4, &State::litrpo4}, computePo4rez, &State::po4rez};
constexpr Calculator kNo3{
    {&State::no3conc, &State::testno3, &State::litrno3}, computeNo3rez, &State::no3rez};
// The phosphate and remineral calculators take two inputs, so run ignores its third value for
// them.
constexpr Calculator kPhosphate{
    {&State::obZELM, &State::propFN, nullptr}, computeDopvnes, &State::dopvnes};
constexpr Calculator kRemineral{{&State::ob, &State::kh, nullptr}, computeKhrez, &State::khrez};

// Uses a fresh State, writes a, b and d into the non-null input slots, runs compute, and reads the
// result member. Fields not listed keep State's defaults.
double run(const Calculator& c, double a, double b, double d = 0) {
    State s;
    const double values[] = {a, b, d};
    for (int i = 0; i < 3; ++i)
        if (c.inputs[i]) s.*c.inputs[i] = values[i];
    c.compute(s);
    return s.*c.result;
}

// Every run executes while the array is initialised, before any check. A NumError from one of them
// is not caught by raisedBy and ends the group.
void calculators() {
    const struct {
        const char* name;
        double result;
        std::u16string_view text;
    } rows[] = {
        {"phosphate correction 4,93", run(kPo4, 1, 0, 100), u"4,93"},
        {"phosphate over target", run(kPo4, 1, 1.5, 100), u"-2,46"},
        {"nitrate correction 5", run(kNo3, 13.3, 0, 100), u"5"},
        {"nitrate 37 l", run(kNo3, 13.3, 0, 37), u"1,85"},
        {"phosphate dose 1:10", run(kPhosphate, 5, 10), u"1,55"},
        {"phosphate dose 1:13", run(kPhosphate, 5, 13), u"0,04"},
        {"phosphate dose 1:13,1", run(kPhosphate, 5, 13.1), u"0"},
        {"phosphate dose 1:20", run(kPhosphate, 5, 20), u"-1,73"},
        {"phosphate dose 1:1", run(kPhosphate, 5, 1), u"60,47"},
        {"phosphate dose 1:0,5", run(kPhosphate, 5, 0.5), u"125,94"},
        {"remineral default", run(kRemineral, 4.5, 6), u"1,23"},
        {"remineral 10 at 4", run(kRemineral, 10, 4), u"1,83"},
        {"remineral hardness 0", run(kRemineral, 10, 0), u"0"},
    };
    for (const auto& r : rows) {
        const std::u16string got = display(r.result, u',');
        check(got == r.text, r.name, got);
    }
}

}  // namespace

// Prints which extended arithmetic the build uses, then runs the groups in this order. All groups
// add to the same counters, and the exit status is 0 only when nothing failed.
int main() {
    std::printf("extended arithmetic: %s\n",
                ZEL_SOFT_EXTENDED ? "software 80-bit type" : "x87 long double");
    conversion();
    rounding();
    numberDisplay();
    errors();
    plans();
    calculators();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
