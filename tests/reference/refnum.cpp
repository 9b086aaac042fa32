#include "tests/reference/refnum.h"

#include <algorithm>
#include <vector>

namespace ref {
namespace {

// The exponent E with 10^E <= a < 10^(E+1), for a > 0.
long decimalExponent(const mpq_class& a) {
    long e = static_cast<long>(mpz_sizeinbase(a.get_num_mpz_t(), 10)) -
             static_cast<long>(mpz_sizeinbase(a.get_den_mpz_t(), 10));
    while (a < powerOfTen(e)) --e;
    while (a >= powerOfTen(e + 1)) ++e;
    return e;
}

mpq_class computePowerOfTen(long n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n < 0 ? -n : n));
    return n < 0 ? mpq_class(1, p) : mpq_class(p);
}
constexpr long kCommonPowers = 64;

X checked(const mpq_class& exact) {
    mpq_class r;
    if (!roundTo(kExtended, exact, r)) fail(Fault::Overflow);
    return X::exact(r);
}

}  // namespace

void fail(Fault fault, std::u16string_view convertedText) {
    switch (fault) {
        case Fault::Conversion:
            throw Failure{fault, u"'" + std::u16string(convertedText) +
                                     u"' is not a valid floating point value"};
        case Fault::DivisionByZero:
            throw Failure{fault, u"Floating point division by zero"};
        case Fault::InvalidOperation:
            throw Failure{fault, u"Invalid floating point operation"};
        case Fault::Overflow:
            throw Failure{fault, u"Floating point overflow"};
    }
    throw Failure{fault, {}};
}

mpz_class nearestInteger(const mpq_class& q) {
    mpz_class n, r;
    mpz_fdiv_qr(n.get_mpz_t(), r.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    // q = n + r / den with 0 <= r < den.
    const int c = cmp(mpz_class(2 * r), mpz_class(q.get_den()));
    if (c > 0 || (c == 0 && mpz_odd_p(n.get_mpz_t()))) ++n;
    return n;
}

bool roundTo(const Format& f, const mpq_class& q, mpq_class& out) {
    if (sgn(q) == 0) {
        out = 0;
        return true;
    }
    // |q| = num / den, in [2^e, 2^(e+1)).
    mpz_class num = abs(q.get_num()), den = q.get_den();
    long e = static_cast<long>(mpz_sizeinbase(num.get_mpz_t(), 2)) -
             static_cast<long>(mpz_sizeinbase(den.get_mpz_t(), 2));
    if (e >= 0 ? num < (den << static_cast<mp_bitcnt_t>(e))
               : (num << static_cast<mp_bitcnt_t>(-e)) < den)
        --e;
    // The value of the last significand bit; subnormals keep the smallest.
    const long quantum = std::max(e, f.minExponent) - (f.precision - 1);
    if (quantum < 0)
        num <<= static_cast<mp_bitcnt_t>(-quantum);
    else
        den <<= static_cast<mp_bitcnt_t>(quantum);
    // |q| / 2^quantum to the nearest integer, ties to even.
    mpz_class n, r;
    mpz_tdiv_qr(n.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    r <<= 1;
    const int c = cmp(r, den);
    if (c > 0 || (c == 0 && mpz_odd_p(n.get_mpz_t()))) ++n;
    // Beyond the range: n * 2^quantum >= 2^(maxExponent + 1).
    if (static_cast<long>(mpz_sizeinbase(n.get_mpz_t(), 2)) + quantum > f.maxExponent + 1)
        return false;
    if (sgn(q) < 0) n = -n;
    out = n;
    if (quantum >= 0)
        mpq_mul_2exp(out.get_mpq_t(), out.get_mpq_t(), static_cast<mp_bitcnt_t>(quantum));
    else
        mpq_div_2exp(out.get_mpq_t(), out.get_mpq_t(), static_cast<mp_bitcnt_t>(-quantum));
    return true;
}

X X::nearest(const mpq_class& q) {
    return checked(q);
}

X operator+(const X& a, const X& b) {
    return checked(a.v_ + b.v_);
}
X operator-(const X& a, const X& b) {
    return checked(a.v_ - b.v_);
}
X operator*(const X& a, const X& b) {
    return checked(a.v_ * b.v_);
}
X operator/(const X& a, const X& b) {
    if (sgn(b.v_) == 0) fail(sgn(a.v_) == 0 ? Fault::InvalidOperation : Fault::DivisionByZero);
    return checked(a.v_ / b.v_);
}

mpq_class store(const X& x) {
    mpq_class d;
    if (!roundTo(kDouble, x.value(), d)) fail(Fault::Overflow);
    return d;
}

mpq_class powerOfTen(long n) {
    // Displays and roundings ask for the same few powers over and over.
    static const std::vector<mpq_class> common = [] {
        std::vector<mpq_class> v;
        for (long k = -kCommonPowers; k <= kCommonPowers; ++k) v.push_back(computePowerOfTen(k));
        return v;
    }();
    if (n >= -kCommonPowers && n <= kCommonPowers)
        return common[static_cast<std::size_t>(n + kCommonPowers)];
    return computePowerOfTen(n);
}

mpq_class decimal(std::string_view s) {
    mpz_class digits;
    long places = 0;
    bool fraction = false, negative = false;
    for (char c : s) {
        if (c == '-') negative = true;
        if (c == '.') fraction = true;
        if (c < '0' || c > '9') continue;
        digits = digits * 10 + (c - '0');
        if (fraction) ++places;
    }
    mpq_class q = mpq_class(digits) * powerOfTen(-places);
    q.canonicalize();
    return negative ? mpq_class(-q) : q;
}

// Number conversion, step by step:
//  1. leading blanks (code 32 only); 2. a sign; 3. digits; 4. the separator
//  and fraction digits; 5. nothing read -> invalid; 6. "E"/"e", a sign and
//  exponent digits, read while the magnitude is below 500; 7. trailing
//  blanks; 8. anything left -> invalid; 9. the digits accumulated one by
//  one in extended (each x * 10 and each + digit rounded), scaled by
//  10^(exponent - fraction digits) in up to three extended steps (the part
//  below 32, then multiples of 32, then of 512, each power the extended
//  value nearest to it), negated; beyond the extended range -> invalid.
X convert(std::u16string_view t, char16_t sep) {
    const std::size_t n = t.size();
    std::size_t i = 0;
    auto digitAt = [&](std::size_t k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    while (i < n && t[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) negative = t[i++] == u'-';
    try {
        X integer(0);
        bool readSomething = false;
        long fractionDigits = 0;
        for (; digitAt(i); ++i, readSomething = true) integer = integer * 10 + X(t[i] - u'0');
        if (i < n && t[i] == sep) {
            readSomething = true;
            for (++i; digitAt(i); ++i, ++fractionDigits) integer = integer * 10 + X(t[i] - u'0');
        }
        if (!readSomething) fail(Fault::Conversion, t);
        long exponent = 0;
        if (i < n && (t[i] == u'E' || t[i] == u'e')) {
            ++i;
            bool expNegative = false;
            if (i < n && (t[i] == u'+' || t[i] == u'-')) expNegative = t[i++] == u'-';
            for (long magnitude = 0; digitAt(i) && magnitude < 500; ++i) {
                magnitude = magnitude * 10 + (t[i] - u'0');
                exponent = expNegative ? -magnitude : magnitude;
            }
        }
        while (i < n && t[i] == u' ') ++i;
        if (i != n) fail(Fault::Conversion, t);

        const long power = exponent - fractionDigits;
        const bool divide = power < 0;
        long m = divide ? -power : power;
        X value = integer;
        const long parts[3] = {m % 32, (m / 32) % 16 * 32, m / 512 * 512};
        for (long part : parts) {
            if (part == 0) continue;
            mpq_class p;
            if (!roundTo(kExtended, powerOfTen(part), p)) {
                // The power itself is beyond the format: x / inf is 0, x * inf
                // does not fit.
                if (divide) return X(0);
                fail(Fault::Conversion, t);
            }
            value = divide ? value / X::exact(p) : value * X::exact(p);
        }
        return negative ? X(0) - value : value;
    } catch (const Failure& f) {
        if (f.fault == Fault::Overflow) fail(Fault::Conversion, t);
        throw;
    }
}

// Decimal rounding: x * 10^k in extended, to the nearest integer (ties to
// even) that must fit a signed 64-bit integer, divided by 10^k in extended,
// stored.
mpq_class roundPlaces(const mpq_class& x, int k) {
    const X scale(static_cast<long>(mpz_class(powerOfTen(k)).get_si()));
    const mpz_class units = nearestInteger((X::exact(x) * scale).value());
    const mpz_class limit = mpz_class(1) << 63;
    if (units >= limit || units < -limit) fail(Fault::InvalidOperation);
    return store(X::exact(mpq_class(units)) / scale);
}

// Number display: the magnitude's first 18 significant digits (ties to
// even), then 15 of them, half up on the 16th, trailing zeros dropped;
// 0.d1d2...dm x 10^E in plain form for -3 <= E <= 15, else d1,d2...dmE(E-1).
std::u16string display(const mpq_class& v, char16_t sep) {
    if (sgn(v) == 0) return u"0";
    const mpq_class a = abs(v);
    long p = 17 - decimalExponent(a);  // 10^17 <= a * 10^p < 10^18
    mpz_class n18 = nearestInteger(a * powerOfTen(p));
    if (n18 == mpz_class(powerOfTen(18))) {
        n18 /= 10;
        --p;
    }
    long e = 18 - p;
    const std::string s18 = n18.get_str();
    mpz_class n15(s18.substr(0, 15));
    if (s18[15] >= '5') ++n15;
    if (n15 == mpz_class(powerOfTen(15))) {
        n15 /= 10;
        ++e;
    }
    std::string d = n15.get_str();
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    const long m = static_cast<long>(d.size());

    std::u16string out;
    if (sgn(v) < 0) out += u'-';
    auto put = [&](std::string_view digits) {
        for (char c : digits) out += static_cast<char16_t>(c);
    };
    if (e > 15 || e < -3) {
        put(d.substr(0, 1));
        if (m > 1) {
            out += sep;
            put(std::string_view(d).substr(1));
        }
        out += u'E';
        if (e - 1 < 0) out += u'-';
        put(std::to_string(e - 1 < 0 ? 1 - e : e - 1));
    } else if (e <= 0) {
        out += u'0';
        out += sep;
        put(std::string(static_cast<std::size_t>(-e), '0'));
        put(d);
    } else {
        for (long k = 0; k < e; ++k) out += static_cast<char16_t>(k < m ? d[k] : '0');
        if (m > e) {
            out += sep;
            put(std::string_view(d).substr(static_cast<std::size_t>(e)));
        }
    }
    return out;
}

}  // namespace ref
