// The software extended type against the x87 unit, bit for bit: every
// operation over seeded random operands of each kind that can go wrong
// (whole exponent range, cancellation, exact and near ties, denormal and
// overflowing results, subnormal doubles, special values). Built only where
// Ext itself runs on the hardware, which is the reference.
//
// ZEL_SOFTEXT_SAMPLES sets the operands per row (default 200000, about
// 12 million compared results in all); a failure names the row, the sample
// and the operands in hex.

#include "numrules/softext.h"

#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "numrules/extended.h"

using namespace zel;

static_assert(!ZEL_SOFT_EXTENDED && ZEL_HOST_LONG_DOUBLE_IS_X87);

namespace {

using u64 = std::uint64_t;
using Rng = std::mt19937_64;
constexpr int kBias = 16383;

enum class Op { Add, Sub, Mul, Div, Equal, Less };
enum class Kind {
    WholeRange,  // any exponent, denormals included
    Typical,     // magnitudes of everyday numbers
    Close,       // nearby exponents and shared leading bits: cancellation
    Halfway,     // exact ties and results just beside them
    Tiny,        // results in or near the denormal range
    Huge,        // results at the overflow threshold
    Doubles,     // widened doubles, subnormal doubles included
    Specials,    // zeros, infinities, NaNs, extreme finite values
};

QString hex(SoftExt x) {
    return QString::asprintf("%c%04X:%016llX", x.negative() ? '-' : '+', x.biasedExponent(),
                             static_cast<unsigned long long>(x.significand()));
}
bool sameBits(SoftExt a, SoftExt b) {
    return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
           a.significand() == b.significand();
}

long double ld(bool negative, int biased, u64 sig) {
    return SoftExt::fromFields(negative, static_cast<unsigned>(biased), sig).toLongDouble();
}

int uniform(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}
bool coin(Rng& rng) {
    return (rng() & 1) != 0;
}

// A finite value with biased exponent e (clamped to 0..0x7FFE); exponent 0
// gives a denormal.
long double withExponent(Rng& rng, int e, bool negative) {
    e = std::clamp(e, 0, 0x7FFE);
    u64 sig = rng();
    if (rng() % 4 == 0) sig &= ~u64{0} << uniform(rng, 1, 63);  // short significands
    sig = e == 0 ? sig >> 1 : sig | SoftExt::kIntegerBit;
    return ld(negative, e, sig);
}

long double randomDouble(Rng& rng) {
    // Exponent field uniform so subnormals (field 0) and huge values are common.
    const u64 e = static_cast<u64>(uniform(rng, 0, 2046));
    u64 frac = rng() & ((u64{1} << 52) - 1);
    if (rng() % 4 == 0) frac &= ~u64{0} << uniform(rng, 1, 52);
    return std::bit_cast<double>((rng() & (u64{1} << 63)) | (e << 52) | frac);
}

long double special(Rng& rng) {
    const bool neg = coin(rng);
    switch (rng() % 10) {
        case 0:
            return neg ? -0.0L : 0.0L;
        case 1:
            return ld(neg, 0x7FFF, SoftExt::kIntegerBit);  // infinity
        case 2:
            return ld(neg, 0x7FFF, SoftExt::kIntegerBit | rng() | (u64{1} << 62));  // NaN
        case 3:
            return ld(neg, 0x7FFE, ~u64{0});  // largest
        case 4:
            return ld(neg, 1, SoftExt::kIntegerBit);  // smallest normal
        case 5:
            return ld(neg, 0, 1);  // smallest denormal
        case 6:
            return ld(neg, 0, rng() >> 1);  // denormal
        case 7:
            return neg ? -1.0L : 1.0L;
        case 8:
            return ld(neg, 0x7FFF, SoftExt::kIntegerBit | (rng() >> 2) | 1);  // signaling NaN
        default:
            return withExponent(rng, uniform(rng, 1, 0x7FFE), neg);
    }
}

// An odd integer of exactly `bits` bits.
u64 oddOfBits(Rng& rng, int bits) {
    const u64 top = u64{1} << (bits - 1);
    return top | (rng() & (top - 1)) | 1;
}
long double fromInteger(u64 m, int scale, bool negative) {
    const long double v = std::ldexp(static_cast<long double>(m), scale);
    return negative ? -v : v;
}

// Integers A, B below 2^64 whose quotient lies a tiny distance d / (B 2^65)
// below or above the midpoint c / 2^65 of two neighbouring 64-bit values
// (c odd, 65 bits): B = -+d / c modulo 2^65 makes B c +- d a multiple of
// 2^65, and A is that multiple. Division never hits a midpoint exactly; this
// comes as close as it can.
std::pair<long double, long double> nearMidpointQuotient(Rng& rng) {
    using u128 = unsigned __int128;
    constexpr u128 low65 = (u128{1} << 65) - 1, low64 = (u128{1} << 64) - 1;
    for (;;) {
        const u128 c = (u128{1} << 64) | (u128{rng()} << 1) | 1;
        u128 inverse = c;  // Newton's iteration for 1 / c modulo 2^128
        for (int k = 0; k < 7; ++k) inverse *= 2 - c * inverse;
        const u64 d = 1 + rng() % 1000;
        const bool above = coin(rng);
        const u128 b = (inverse * (above ? (u128{1} << 65) - d : u128{d})) & low65;
        if (b == 0 || b >> 64 != 0) continue;
        // B c as 129 bits, (carry, sum), then +- d.
        const u128 product = b * (c & low64);
        const u128 sum = product + (b << 64);
        u128 carry = sum < product ? 1 : 0;
        u128 exact = sum;
        if (above) {
            exact += d;
            carry += exact < sum ? 1 : 0;
        } else {
            exact -= d;  // no borrow: sum = d (mod 2^65)
        }
        const u128 a = (exact >> 65) | (carry << 63);
        if (a == 0) continue;
        return {static_cast<long double>(static_cast<u64>(a)),
                static_cast<long double>(static_cast<u64>(b))};
    }
}

std::pair<long double, long double> operands(Rng& rng, Op op, Kind kind) {
    const bool na = coin(rng), nb = coin(rng);
    switch (kind) {
        case Kind::WholeRange:
            return {withExponent(rng, uniform(rng, 0, 0x7FFE), na),
                    withExponent(rng, uniform(rng, 0, 0x7FFE), nb)};
        case Kind::Typical:
            return {withExponent(rng, kBias + uniform(rng, -40, 40), na),
                    withExponent(rng, kBias + uniform(rng, -40, 40), nb)};
        case Kind::Close: {
            const int e = uniform(rng, 2, 0x7FFC);
            const long double a = withExponent(rng, e, na);
            if (coin(rng)) return {a, withExponent(rng, e + uniform(rng, -130, 130), nb)};
            // Same exponent, only the low bits differ.
            const SoftExt s(a);
            const u64 sig = s.significand() ^ (rng() >> uniform(rng, 1, 63));
            return {a, ld(nb, static_cast<int>(s.biasedExponent()), sig | SoftExt::kIntegerBit)};
        }
        case Kind::Halfway: {
            if (op == Op::Mul) {
                // Odd 33-bit times odd 33-bit: a 65-bit odd product is an exact tie.
                return {fromInteger(oddOfBits(rng, 33), uniform(rng, -200, 200), na),
                        fromInteger(oddOfBits(rng, 33), uniform(rng, -200, 200), nb)};
            }
            if (op == Op::Div) {
                const auto [a, b] = nearMidpointQuotient(rng);
                const int shift = uniform(rng, -300, 300);
                return {std::ldexp(na ? -a : a, shift),
                        std::ldexp(nb ? -b : b, uniform(rng, -300, 300))};
            }
            if (coin(rng)) {
                // a power of two minus a little: the difference drops below the
                // binade, and the bits shifted out of the window decide the rounding.
                const int e = uniform(rng, 70, 0x7FFE);
                const u64 sig = coin(rng) ? SoftExt::kIntegerBit | (u64{1} << uniform(rng, 0, 62))
                                          : rng() | SoftExt::kIntegerBit;
                const bool bNegative = (op == Op::Add) != na;  // magnitudes subtract
                return {ld(na, e, SoftExt::kIntegerBit),
                        ld(bNegative, e - uniform(rng, 62, 67), sig)};
            }
            // b is half a unit in the last place of a, or a small odd multiple of that.
            const int e = uniform(rng, 70, 0x7FFE);
            const long double a = withExponent(rng, e, na);
            const u64 multiple = coin(rng) ? 1 : oddOfBits(rng, uniform(rng, 2, 8));
            const long double b = fromInteger(multiple, e - kBias - 64, nb);
            return {a, b};
        }
        case Kind::Tiny: {
            const int ea = uniform(rng, 0, 0x7FFE);
            int eb;
            if (op == Op::Mul)
                eb = 2 * kBias - ea + uniform(rng, -16382 - 80, -16382 + 4);
            else if (op == Op::Div)
                eb = ea + 16382 + uniform(rng, -4, 80);
            else
                return {withExponent(rng, uniform(rng, 0, 70), na),
                        withExponent(rng, uniform(rng, 0, 70), nb)};
            return {withExponent(rng, ea, na), withExponent(rng, eb, nb)};
        }
        case Kind::Huge: {
            const int ea = uniform(rng, 1, 0x7FFE);
            int eb;
            if (op == Op::Mul)
                eb = 2 * kBias + 16383 - ea + uniform(rng, -2, 1);
            else if (op == Op::Div)
                eb = ea - 16383 + uniform(rng, -1, 2);
            else
                return {withExponent(rng, 0x7FFE - uniform(rng, 0, 2), na),
                        withExponent(rng, 0x7FFE - uniform(rng, 0, 66), nb)};
            return {withExponent(rng, ea, na), withExponent(rng, eb, nb)};
        }
        case Kind::Doubles:
            return {randomDouble(rng), randomDouble(rng)};
        case Kind::Specials:
            return {special(rng),
                    coin(rng) ? special(rng) : withExponent(rng, uniform(rng, 0, 0x7FFE), nb)};
    }
    return {0, 0};
}

int samples() {
    const QByteArray env = qgetenv("ZEL_SOFTEXT_SAMPLES");
    return env.isEmpty() ? 200000 : env.toInt();
}

// The same operands on every run, different for every row.
Rng rngForRow() {
    u64 h = 1469598103934665603u;
    for (const char* p = QTest::currentDataTag(); p && *p; ++p)
        h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211u;
    return Rng(h);
}

}  // namespace

Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(zel::SoftExt)

class SoftExtTest : public QObject {
    Q_OBJECT
  private slots:
    void constants_data() {
        QTest::addColumn<SoftExt>("soft");
        QTest::addColumn<SoftExt>("hardware");  // the compiler's long double literal
        QTest::newRow("265.8") << soft::k265_8 << SoftExt(265.8L);
        QTest::newRow("20.3") << soft::k20_3 << SoftExt(20.3L);
        QTest::newRow("0.8") << soft::k0_8 << SoftExt(0.8L);
        QTest::newRow("0.11") << soft::k0_11 << SoftExt(0.11L);
        QTest::newRow("0.09") << soft::k0_09 << SoftExt(0.09L);
        QTest::newRow("0.29") << soft::k0_29 << SoftExt(0.29L);
        QTest::newRow("0.03") << soft::k0_03 << SoftExt(0.03L);
        QTest::newRow("0.02") << soft::k0_02 << SoftExt(0.02L);
        QTest::newRow("1.5") << soft::k1_5 << SoftExt(1.5L);
        QTest::newRow("3.5") << soft::k3_5 << SoftExt(3.5L);
    }
    void constants() {
        QFETCH(SoftExt, soft);
        QFETCH(SoftExt, hardware);
        QCOMPARE(hex(soft), hex(hardware));
    }

    void arithmetic_data() {
        QTest::addColumn<Op>("op");
        QTest::addColumn<Kind>("kind");
        const std::pair<const char*, Op> ops[] = {{"add", Op::Add},     {"sub", Op::Sub},
                                                  {"mul", Op::Mul},     {"div", Op::Div},
                                                  {"equal", Op::Equal}, {"less", Op::Less}};
        const std::pair<const char*, Kind> kinds[] = {
            {"whole exponent range", Kind::WholeRange},
            {"typical magnitudes", Kind::Typical},
            {"close exponents, cancellation", Kind::Close},
            {"ties and near ties", Kind::Halfway},
            {"denormal results", Kind::Tiny},
            {"overflow threshold", Kind::Huge},
            {"widened doubles with subnormals", Kind::Doubles},
            {"special values", Kind::Specials}};
        for (auto [opName, op] : ops)
            for (auto [kindName, kind] : kinds) {
                if ((op == Op::Equal || op == Op::Less) &&
                    (kind == Kind::Halfway || kind == Kind::Tiny || kind == Kind::Huge))
                    continue;
                QTest::newRow(qPrintable(QString("%1: %2").arg(opName, kindName))) << op << kind;
            }
    }
    void arithmetic() {
        QFETCH(Op, op);
        QFETCH(Kind, kind);
        Rng rng = rngForRow();
        const int n = samples();
        for (int i = 0; i < n; ++i) {
            auto [a, b] = operands(rng, op, kind);
            if ((op == Op::Equal || op == Op::Less) && rng() % 4 == 0) b = coin(rng) ? a : -a;
            const SoftExt sa(a), sb(b);
            SoftExt soft, hard;
            switch (op) {
                case Op::Add:
                    soft = sa + sb, hard = a + b;
                    break;
                case Op::Sub:
                    soft = sa - sb, hard = a - b;
                    break;
                case Op::Mul:
                    soft = sa * sb, hard = a * b;
                    break;
                case Op::Div:
                    soft = sa / sb, hard = a / b;
                    break;
                case Op::Equal:
                    soft = SoftExt::fromInt64(sa == sb), hard = SoftExt::fromInt64(a == b);
                    break;
                case Op::Less:
                    soft = SoftExt::fromInt64(sa < sb), hard = SoftExt::fromInt64(a < b);
                    break;
            }
            if (!sameBits(soft, hard))
                QFAIL(qPrintable(QString("sample %1: %2, %3 -> software %4, x87 %5")
                                     .arg(i)
                                     .arg(hex(sa), hex(sb), hex(soft), hex(hard))));
        }
    }

    void toDouble_data() {
        QTest::addColumn<int>("lowExponent");
        QTest::addColumn<int>("highExponent");
        QTest::addColumn<bool>("ties");
        QTest::newRow("whole range") << 0 << 0x7FFE << false;
        QTest::newRow("normal doubles") << kBias - 1022 << kBias + 1023 << false;
        QTest::newRow("normal doubles, ties at 53 bits") << kBias - 1022 << kBias + 1023 << true;
        QTest::newRow("overflow threshold") << kBias + 1023 << kBias + 1024 << false;
        QTest::newRow("overflow threshold, ties") << kBias + 1023 << kBias + 1024 << true;
        QTest::newRow("subnormal doubles") << kBias - 1022 - 55 << kBias - 1022 << false;
        QTest::newRow("subnormal doubles, ties") << kBias - 1022 - 55 << kBias - 1022 << true;
    }
    void toDouble() {
        QFETCH(int, lowExponent);
        QFETCH(int, highExponent);
        QFETCH(bool, ties);
        Rng rng = rngForRow();
        const int n = samples();
        for (int i = 0; i < n; ++i) {
            const int e = uniform(rng, lowExponent, highExponent);
            long double x = withExponent(rng, e, coin(rng));
            if (ties) {
                // Cut the significand just below the double's last kept bit,
                // then put back exactly half of that bit.
                const int doubleExp = e - kBias + 1023;
                const int dropped = doubleExp >= 1 ? 11 : std::min(64, 11 + 1 - doubleExp);
                const SoftExt s(x);
                u64 sig = dropped == 64 ? 0 : s.significand() & (~u64{0} << dropped);
                sig |= u64{1} << (dropped - 1);
                x = ld(s.negative(), e, sig | SoftExt::kIntegerBit);
            }
            if (rng() % 64 == 0) x = special(rng);
            const double soft = zel::toDouble(SoftExt(x)), hard = static_cast<double>(x);
            if (std::bit_cast<u64>(soft) != std::bit_cast<u64>(hard))
                QFAIL(qPrintable(QString("sample %1: %2 -> software %3, x87 %4")
                                     .arg(i)
                                     .arg(hex(SoftExt(x)))
                                     .arg(std::bit_cast<u64>(soft), 16, 16, QChar('0'))
                                     .arg(std::bit_cast<u64>(hard), 16, 16, QChar('0'))));
        }
    }

    void widening() {
        Rng rng(7);
        for (int i = 0; i < 4 * samples(); ++i) {
            const double d =
                i % 2 ? std::bit_cast<double>(rng()) : static_cast<double>(randomDouble(rng));
            const volatile double vd = d;  // a run-time FLD, never folded
            const long double hard = vd;
            QVERIFY2(
                sameBits(SoftExt::fromDouble(d), SoftExt(hard)),
                qPrintable(QString("double %1").arg(std::bit_cast<u64>(d), 16, 16, QChar('0'))));
            const auto k = static_cast<std::int64_t>(rng() >> (rng() % 64));
            const std::int64_t signedK = coin(rng) ? k : -k;
            QVERIFY2(
                sameBits(SoftExt::fromInt64(signedK), SoftExt(static_cast<long double>(signedK))),
                qPrintable(QString::number(signedK)));
        }
        for (std::int64_t k : {INT64_MIN, INT64_MAX, std::int64_t{0}, std::int64_t{-1}})
            QVERIFY(sameBits(SoftExt::fromInt64(k), SoftExt(static_cast<long double>(k))));
    }

    void roundingToIntegers() {
        Rng rng(11);
        for (int i = 0; i < 4 * samples(); ++i) {
            long double x = withExponent(rng, kBias + uniform(rng, -3, 66), coin(rng));
            if (coin(rng)) x = std::floor(x) + 0.5L;  // exact halves (and ties beyond 2^63)
            const SoftExt soft = nearbyInt(SoftExt(x));
            const long double hard = std::nearbyint(x);
            QVERIFY2(sameBits(soft, SoftExt(hard)), qPrintable(hex(SoftExt(x))));
            if (hard >= -9223372036854775808.0L && hard < 9223372036854775808.0L)
                QCOMPARE(toInt64(soft), static_cast<std::int64_t>(hard));
        }
    }

    // Number conversion's steps: the digit accumulation and the power-of-ten scaling.
    void conversionSteps() {
        Rng rng(13);
        for (int i = 0; i < samples(); ++i) {
            Ext hard = 0;
            SoftExt soft;
            const int digits = uniform(rng, 1, 45);
            for (int k = 0; k < digits; ++k) {
                const int digit = uniform(rng, 0, 9);
                hard = hard.timesTenPlus(digit);
                soft = soft * SoftExt::fromInt64(10) + SoftExt::fromInt64(digit);
            }
            QVERIFY2(sameBits(soft, SoftExt(hard.raw())), qPrintable(hex(soft)));

            const int e = uniform(rng, -5200, 5200);
            const SoftExt scaled = scaleByPowerOfTen(soft, e);
            const long double reference = scaleByPowerOfTen(hard, e).raw();
            QVERIFY2(sameBits(scaled, SoftExt(reference)),
                     qPrintable(QString("%1 e%2").arg(hex(soft)).arg(e)));
        }
        for (int e = -5000; e <= 5000; ++e)  // every table entry on its own
            QVERIFY2(sameBits(scaleByPowerOfTen(SoftExt::fromInt64(1), e),
                              SoftExt(scaleByPowerOfTen(Ext(1), e).raw())),
                     qPrintable(QString("1e%1").arg(e)));
    }
};

QTEST_APPLESS_MAIN(SoftExtTest)
#include "softext_test.moc"
