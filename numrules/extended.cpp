#include "numrules/extended.h"

#include <cmath>

#include "numrules/errors.h"
#include "numrules/tenpowers.h"

namespace zel {
namespace {

using Raw = Ext::Raw;

#if ZEL_SOFT_EXTENDED
// SoftExt brings isNaN, isInf, toDouble, nearbyInt and toInt64 itself.
constexpr Raw kTwoTo63 = SoftExt::fromFields(false, SoftExt::kBias + 63, SoftExt::kIntegerBit);
#else
bool isNaN(Raw r) {
    return std::isnan(r);
}
bool isInf(Raw r) {
    return std::isinf(r);
}
double toDouble(Raw r) {
    return static_cast<double>(r);
}
std::int64_t toInt64(Raw r) {
    return static_cast<std::int64_t>(r);
}
// The current mode, never changed: nearest, ties to even. rint gives the same
// value as nearbyint, which also saves and restores the whole floating-point
// environment only to keep the inexact flag that nothing here reads, at about
// a hundred times the cost.
Raw nearbyInt(Raw r) {
    return std::rint(r);
}
constexpr Raw kTwoTo63 = 9223372036854775808.0L;

constexpr Raw kSmall[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                            1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                            1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                            1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr Raw kMedium[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
                             1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
constexpr Raw kLarge[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                            1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};
const TenPowers<Raw> kTenPowers{kSmall, kMedium, kLarge, 0.0L, HUGE_VALL};
#endif

Ext checked(Raw r) {
    if (isNaN(r)) throwInvalidOperation();
    if (isInf(r)) throwOverflow();
    return Ext::fromRaw(r);
}

}  // namespace

Ext operator+(Ext a, Ext b) {
    return checked(a.raw() + b.raw());
}
Ext operator-(Ext a, Ext b) {
    return checked(a.raw() - b.raw());
}
Ext operator*(Ext a, Ext b) {
    return checked(a.raw() * b.raw());
}

Ext operator/(Ext a, Ext b) {
    if (b.raw() == Raw{}) {
        if (a.raw() == Raw{} || isNaN(a.raw())) throwInvalidOperation();
        throwDivisionByZero();
    }
    return checked(a.raw() / b.raw());
}

Ext Ext::timesTenPlus(int digit) const {
    return fromRaw(v_ * widen(std::int64_t{10}) + widen(std::int64_t{digit}));
}

bool Ext::isFinite() const {
    return !isNaN(v_) && !isInf(v_);
}

double store(Ext x) {
    const Raw r = x.raw();
    if (isNaN(r)) throwInvalidOperation();
    const double d = toDouble(r);
    if (std::isinf(d)) throwOverflow();
    return d;
}

std::int64_t roundToInt64(Ext x) {
    const Raw r = nearbyInt(x.raw());
    // 2^63 is exact in extended; the valid range is [-2^63, 2^63).
    if (isNaN(r) || r >= kTwoTo63 || r < -kTwoTo63) throwInvalidOperation();
    return toInt64(r);
}

Ext scaleByPowerOfTen(Ext x, int e) {
#if ZEL_SOFT_EXTENDED
    return Ext::fromRaw(scaleByPowerOfTen(x.raw(), e));
#else
    return Ext::fromRaw(scaleByTenPowers(x.raw(), e, kTenPowers));
#endif
}

}  // namespace zel
