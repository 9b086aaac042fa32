#include "tests/reference/refcases.h"

#include <array>
#include <cmath>
#include <random>

namespace ref {
namespace {

class Rng {
  public:
    explicit Rng(unsigned long long seed) : e_(seed) {}
    unsigned long below(unsigned long n) { return static_cast<unsigned long>(e_() % n); }
    bool chance(int percent) { return below(100) < static_cast<unsigned>(percent); }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[below(v.size())];
    }

  private:
    std::mt19937_64 e_;
};

mpz_class tenTo(long n) {
    return mpz_class(powerOfTen(n));
}

// q as n * 10^e when it is a decimal of at most 19 significant digits.
bool asShortDecimal(const mpq_class& q, mpz_class& n, long& e) {
    mpz_class den = q.get_den();
    long twos = 0, fives = 0;
    while (mpz_divisible_ui_p(den.get_mpz_t(), 2)) den /= 2, ++twos;
    while (mpz_divisible_ui_p(den.get_mpz_t(), 5)) den /= 5, ++fives;
    if (den != 1) return false;
    e = -std::max(twos, fives);
    n = mpz_class(q * powerOfTen(-e));
    while (n != 0 && mpz_divisible_ui_p(n.get_mpz_t(), 10)) n /= 10, ++e;
    return mpz_sizeinbase(n.get_mpz_t(), 10) <= 19;
}

// q to `digits` significant digits, as n * 10^e.
void toDigits(const mpq_class& q, int digits, mpz_class& n, long& e) {
    const mpq_class a = abs(q);
    long exp10 = static_cast<long>(mpz_sizeinbase(a.get_num_mpz_t(), 10)) -
                 static_cast<long>(mpz_sizeinbase(a.get_den_mpz_t(), 10));
    while (a < powerOfTen(exp10)) --exp10;
    while (a >= powerOfTen(exp10 + 1)) ++exp10;
    e = exp10 - (digits - 1);
    n = nearestInteger(q * powerOfTen(-e));
}

struct Generator {
    Rng rng;
    char16_t sep;

    std::u16string text(const mpz_class& n, long e) {
        return decimalText(n, e, sep, rng.chance(10));
    }

    // A short decimal such as a user types: 1 to 5 digits, 0 to 3 places.
    mpq_class ordinary(std::u16string& out) {
        const mpz_class n(static_cast<unsigned long>(rng.below(tenTo(1 + rng.below(5)).get_ui())));
        const long e = -static_cast<long>(rng.below(4));
        out = text(n, e);
        return mpq_class(n) * powerOfTen(e);
    }

    // A volume that is never zero: "nice" ones that make the solved inputs
    // short decimals, ordinary ones and long ones.
    mpq_class volume(std::u16string& out) {
        static const std::vector<long> nice = {1,  2,  4,  5,   8,   10,  16,  20,  25,  32,  40,
                                               50, 64, 80, 100, 125, 160, 200, 250, 400, 500, 1000};
        mpz_class n;
        long e = 0;
        switch (rng.below(3)) {
            case 0:
                n = rng.pick(nice);
                e = -static_cast<long>(rng.below(2));
                break;
            case 1:
                n = 1 + rng.below(20000);
                e = -static_cast<long>(rng.below(3));
                break;
            default:
                toDigits(mpq_class(1 + rng.below(1000000), 1 + rng.below(1000)), 17, n, e);
        }
        out = text(n, e);
        return mpq_class(n) * powerOfTen(e);
    }

    // A half-way point of a rounding to `places`: (m + 1/2) / 10^places.
    mpq_class halfway(int places, bool mayBeNegative) {
        const mpz_class m(static_cast<unsigned long>(rng.below(tenTo(1 + rng.below(7)).get_ui())));
        mpq_class h = (mpq_class(m) + mpq_class(1, 2)) * powerOfTen(-places);
        if (mayBeNegative && rng.chance(30)) h = -h;
        return h;
    }

    // The input t of q (all other inputs in v) that puts the exact result on
    // a half-way point, as a text; false when q does not depend on t.
    bool solve(const Quantity& q, ExactVar t, Vars<mpq_class> v, bool mayBeNegative,
               std::u16string& out) {
        const Constants<mpq_class>& k = exactConstants();
        v.*t = 0;
        const mpq_class b = q.exact(v, k);
        v.*t = 1;
        const mpq_class a = q.exact(v, k) - b;
        if (sgn(a) == 0) return false;
        const mpq_class solved = (halfway(q.places, mayBeNegative) - b) / a;
        mpz_class n;
        long e;
        if (sgn(solved) == 0 || !asShortDecimal(solved, n, e) || rng.chance(40)) {
            toDigits(solved, 16 + static_cast<int>(rng.below(4)), n, e);
            n += static_cast<long>(rng.below(7)) - 3;
        }
        out = text(n, e);
        return true;
    }

    // Texts far from the usual: huge, tiny, odd forms, empty, invalid.
    std::u16string unusual() {
        static const std::vector<std::u16string> texts = {u"",
                                                          u" ",
                                                          u"1S2S3",
                                                          u"1O5",
                                                          u"12a",
                                                          u"\t5",
                                                          u"1 000",
                                                          u"1e5000",
                                                          u"+",
                                                          u"-",
                                                          u"e5",
                                                          u"5e+-1",
                                                          u"SS",
                                                          u"1e400",
                                                          u"-1e309",
                                                          u"1e300",
                                                          u"9S99e307",
                                                          u"123456789012345678901234567",
                                                          u"1e20",
                                                          u"1e-320",
                                                          u"4S9e-324",
                                                          u"1e-300",
                                                          u"2e-310",
                                                          u"S5",
                                                          u"5S",
                                                          u"+3",
                                                          u" 12 ",
                                                          u"1e",
                                                          u"3E2",
                                                          u"-2S5",
                                                          u"1e-400",
                                                          u"98765432109876543210S5",
                                                          u"0S000000000000000000000012345",
                                                          u"9223372036854775807",
                                                          u"1e17",
                                                          u"-1e17"};
        std::u16string t = rng.pick(texts);
        const char16_t other = sep == u',' ? u'.' : u',';
        for (auto& c : t) c = c == u'S' ? sep : c == u'O' ? other : c;
        return t;
    }

    // A volume and a Micro target whose product, litr * zelmicro, rounds to
    // 64 bits exactly onto a double half-way point it does not sit on, next
    // to a hundredths half-way point of zelmicropofe2 = product / 2 / 2: the
    // store then settles that tie to even, where one rounding to double
    // would go to the product's side. Such products are about one in a
    // thousand, so this searches (bit patterns of the exact product first,
    // the reference only for the candidates).
    bool productProbe(std::u16string& litrText, mpq_class& litr, std::u16string& targetText) {
        for (int tries = 0; tries < 200000; ++tries) {
            const mpq_class h = halfway(2, false);
            const mpz_class n(static_cast<unsigned long>(1 + rng.below(200000)));
            const long e = -1 - static_cast<long>(rng.below(3));
            const mpq_class exactLitr = mpq_class(n) * powerOfTen(e);
            mpq_class l;
            roundTo(kDouble, exactLitr, l);
            double z = mpq_class(4 * h / l).get_d();
            for (int j = 0; j < 3; ++j, z = std::nextafter(z, 1e300)) {
                if (!productTiesInExtended(l.get_d(), z)) continue;
                const mpq_class p = l * mpq_class(z);
                mpq_class p64, once, twice;
                roundTo(kExtended, p, p64);
                roundTo(kDouble, p64, twice);
                roundTo(kDouble, p, once);
                if (roundPlaces(twice / 4, 2) == roundPlaces(once / 4, 2)) continue;
                mpz_class zn;
                long ze;
                toDigits(mpq_class(z), 17, zn, ze);
                const std::u16string zt = decimalText(zn, ze, sep);
                litrText = decimalText(n, e, sep);
                if (convertAndStore(zt, sep) != mpq_class(z) || convertAndStore(litrText, sep) != l)
                    continue;
                litr = exactLitr;
                targetText = zt;
                return true;
            }
        }
        return false;
    }

    // The exact product of two positive doubles rounds to 64 significant
    // bits onto a double half-way point (low 11 of the 64 bits 10000000000)
    // without being exactly that value.
    static bool productTiesInExtended(double a, double b) {
        int ea, eb;
        const mpz_class p = mpz_class(std::ldexp(std::frexp(a, &ea), 53)) *
                            mpz_class(std::ldexp(std::frexp(b, &eb), 53));
        const auto dropped = static_cast<mp_bitcnt_t>(mpz_sizeinbase(p.get_mpz_t(), 2) - 64);
        mpz_class top, low;
        mpz_fdiv_q_2exp(top.get_mpz_t(), p.get_mpz_t(), dropped);
        mpz_fdiv_r_2exp(low.get_mpz_t(), p.get_mpz_t(), dropped);
        if (low == 0) return false;
        const mpz_class half = mpz_class(1) << (dropped - 1);
        if (low > half || (low == half && mpz_odd_p(top.get_mpz_t()))) ++top;
        mpz_class last11;
        mpz_fdiv_r_2exp(last11.get_mpz_t(), top.get_mpz_t(), 11);
        return last11 == 1024;
    }

    // A reagent volume whose text sits where number conversion decides the
    // stored double: the double half-way point m next to a hundredths
    // half-way point h, written to 19-24 digits (beyond 19 the digits
    // accumulate with rounding) or with trailing zeros and an exponent past
    // 10^-32 (two scaling steps, one by a power that is not exact). The
    // conversion rounds to extended first and may land on m exactly, which
    // the store then settles to even. With the hardness 21,875 the formula
    // gives back the stored volume unchanged, so the shown amount is its
    // hundredths rounding and tells which double the conversion chose.
    std::u16string conversionProbe() {
        const mpq_class h = halfway(2, false);
        mpq_class d;
        roundTo(kDouble, h, d);
        const long e = std::max(-1022L, static_cast<long>(std::ilogb(d.get_d()))) - 52;
        mpq_class ulp(1);
        if (e >= 0)
            mpq_mul_2exp(ulp.get_mpq_t(), ulp.get_mpq_t(), static_cast<mp_bitcnt_t>(e));
        else
            mpq_div_2exp(ulp.get_mpq_t(), ulp.get_mpq_t(), static_cast<mp_bitcnt_t>(-e));
        const mpq_class m = d < h ? mpq_class(d + ulp / 2) : mpq_class(d - ulp / 2);
        mpz_class n;
        long exp10;
        if (rng.chance(70)) {
            toDigits(m, 19 + static_cast<int>(rng.below(6)), n, exp10);
            n += static_cast<long>(rng.below(5)) - 2;
            return decimalText(n, exp10, sep);
        }
        toDigits(m, 19, n, exp10);
        const long zeros = 14 + static_cast<long>(rng.below(10));
        std::string digits = n.get_str() + std::string(static_cast<std::size_t>(zeros), '0');
        std::u16string t(digits.begin(), digits.end());
        return t + u"e" + decimalText(mpz_class(exp10 - zeros), 0, sep);
    }

    // An input that is not the solved one: mostly ordinary, sometimes unusual.
    mpq_class other(std::u16string& out, bool allowUnusual) {
        if (allowUnusual && rng.chance(4)) {
            out = unusual();
            return 1;  // only used for solving; the unusual text decides the case anyway
        }
        return ordinary(out);
    }
};

// The value a text converts to, or nullopt when it does not convert.
std::optional<mpq_class> value(const std::u16string& t, char16_t sep) {
    if (t.empty()) return std::nullopt;
    try {
        return convertAndStore(t, sep);
    } catch (const Failure&) {
        return std::nullopt;
    }
}

}  // namespace

std::u16string decimalText(const mpz_class& n, long e, char16_t sep, bool scientific) {
    std::string d = mpz_class(abs(n)).get_str();
    std::string s = n < 0 ? "-" : "";
    if (scientific) {
        s += d.substr(0, 1);
        if (d.size() > 1) s += "S" + d.substr(1);
        s += "e" + std::to_string(e + static_cast<long>(d.size()) - 1);
    } else if (e >= 0) {
        s += d + std::string(static_cast<std::size_t>(e), '0');
    } else {
        const std::size_t places = static_cast<std::size_t>(-e);
        if (d.size() <= places) d = std::string(places - d.size() + 1, '0') + d;
        s += d.substr(0, d.size() - places) + "S" + d.substr(d.size() - places);
    }
    std::u16string out;
    for (char c : s) out += c == 'S' ? sep : static_cast<char16_t>(c);
    return out;
}

// The rounded plan quantities an input field feeds.
const std::vector<const Quantity*>& feeding(int field) {
    static const auto all = [] {
        std::array<std::vector<const Quantity*>, 6> byField;
        for (const Quantity& q : planQuantities())
            if (q.places > 0)
                byField[static_cast<std::size_t>(q.inputFields.front())].push_back(&q);
        return byField;
    }();
    return all[static_cast<std::size_t>(field)];
}

std::vector<Case> generateCases(Case::Kind kind, int count, unsigned long long seed) {
    Generator g{Rng(seed), u','};
    std::vector<Case> cases;
    // Round-robin over the quantities of each input, so that every formula
    // gets its share of half-way cases.
    for (int i = 0; i < count; ++i) {
        const auto turn = static_cast<std::size_t>(i);
        Case c{kind, i % 2 ? u'.' : u',', {}, {}};
        g.sep = c.sep;
        Vars<mpq_class> v;
        const bool halfway = !g.rng.chance(15);
        auto add = [&](int field, const std::u16string& t) { c.inputs.emplace_back(field, t); };

        if (kind == Case::Plan) {
            std::u16string litrText, microText;
            const Quantity& micro = *feeding(4)[turn % feeding(4).size()];
            if (halfway && std::string_view(micro.name) == "zelmicropofe2" && g.rng.chance(60) &&
                g.productProbe(litrText, v.litr, microText))
                c.targeted.push_back(&micro);
            else
                v.litr = g.volume(litrText);
            if (g.rng.chance(3)) litrText = g.unusual();
            // A volume of zero value ends the pass early or skips the rises:
            // that behaviour has its own tests (pass_test); here it would
            // only hide the formulas.
            const auto litr = value(litrText, c.sep);
            if (litr && sgn(*litr) == 0) litrText = u"100", v.litr = 100;
            add(1, litrText);
            // Each header target is solved for one of the quantities it feeds.
            const std::pair<int, ExactVar> targets[] = {{2, &Vars<mpq_class>::ndno3},
                                                        {3, &Vars<mpq_class>::ndpo4},
                                                        {4, &Vars<mpq_class>::zelmicro},
                                                        {5, &Vars<mpq_class>::nkmf}};
            for (auto [field, var] : targets) {
                const Quantity* q = feeding(field)[turn % feeding(field).size()];
                std::u16string t = field == 4 ? microText : u"";
                if (!t.empty()) {
                    // found by the product search above
                } else if (halfway && g.solve(*q, var, v, false, t))
                    c.targeted.push_back(q);
                else
                    g.other(t, true);
                add(field, t);
            }
        } else if (kind == Case::Calculators) {
            // The corrective doses and the reagent; each solved for one of the
            // inputs its result is linear in.
            struct Calc {
                const Quantity& q;
                std::vector<ExactVar> vars;
            } calcs[] = {
                {po4rez(),
                 {&Vars<mpq_class>::po4conc, &Vars<mpq_class>::testpo4, &Vars<mpq_class>::litrpo4}},
                {no3rez(),
                 {&Vars<mpq_class>::no3conc, &Vars<mpq_class>::testno3, &Vars<mpq_class>::litrno3}},
                {khrez(), {&Vars<mpq_class>::ob, &Vars<mpq_class>::kh}},
            };
            const bool probe = g.rng.chance(20);
            for (const Calc& calc : calcs) {
                if (probe && &calc.q == &khrez()) {
                    add(82, g.conversionProbe());
                    add(83, decimalText(21875, -3, c.sep));
                    c.targeted.push_back(&calc.q);
                    continue;
                }
                const std::size_t solved = g.rng.below(calc.vars.size());
                std::vector<std::u16string> texts(calc.vars.size());
                for (std::size_t j = 0; j < calc.vars.size(); ++j)
                    if (j != solved) v.*calc.vars[j] = g.other(texts[j], true);
                if (!(halfway && g.solve(calc.q, calc.vars[solved], v, true, texts[solved])))
                    g.other(texts[solved], true);
                else
                    c.targeted.push_back(&calc.q);
                for (std::size_t j = 0; j < texts.size(); ++j) add(calc.q.inputFields[j], texts[j]);
            }
        } else {
            std::u16string volumeText, proportionText;
            v.propFN = mpq_class(1 + g.rng.below(200), 1 + g.rng.below(10));
            mpz_class n;
            long e;
            toDigits(v.propFN, 1 + static_cast<int>(g.rng.below(4)), n, e);
            v.propFN = mpq_class(n) * powerOfTen(e);
            proportionText = g.text(n, e);
            if (g.rng.chance(4)) proportionText = g.rng.chance(50) ? u"0" : g.unusual();
            // A proportion of zero value other than the text "0" shows the
            // marker instead of failing; pass_test covers it.
            const auto prop = value(proportionText, c.sep);
            if (prop && sgn(*prop) == 0 && proportionText != u"0")
                proportionText = u"10", v.propFN = 10;
            if (halfway && sgn(v.propFN) != 0 &&
                g.solve(dopvnes(), &Vars<mpq_class>::obZELM, v, true, volumeText))
                c.targeted.push_back(&dopvnes());
            else
                g.other(volumeText, true);
            if (g.rng.chance(2)) volumeText = u"0";
            add(79, volumeText);
            add(80, proportionText);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

}  // namespace ref
