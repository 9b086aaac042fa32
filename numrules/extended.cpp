#include "numrules/extended.h"

#include <cmath>

#include "numrules/errors.h"

namespace zel {
namespace {

using Raw = Ext::Raw;

Ext checked(Raw r) {
    if (std::isnan(r)) throwInvalidOperation();
    if (std::isinf(r)) throwOverflow();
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
    if (b.raw() == 0) {
        if (a.raw() == 0 || std::isnan(a.raw())) throwInvalidOperation();
        throwDivisionByZero();
    }
    return checked(a.raw() / b.raw());
}

double store(Ext x) {
    const Raw r = x.raw();
    if (std::isnan(r)) throwInvalidOperation();
    const double d = static_cast<double>(r);
    if (std::isinf(d)) throwOverflow();
    return d;
}

std::int64_t roundToInt64(Ext x) {
    const Raw r = std::nearbyint(x.raw());  // current mode: nearest, ties to even
    // 2^63 is exact in extended; the valid range is [-2^63, 2^63).
    constexpr Raw kLimit = 9223372036854775808.0L;
    if (std::isnan(r) || r >= kLimit || r < -kLimit) throwInvalidOperation();
    return static_cast<std::int64_t>(r);
}

Ext scaleByPowerOfTen(Ext x, int e) {
    static constexpr Raw kSmall[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                       1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                       1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                       1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
    static constexpr Raw kMedium[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                        1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                        1e384L, 1e416L, 1e448L, 1e480L};
    static constexpr Raw kLarge[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                       1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};
    Raw r = x.raw();
    const bool divide = e < 0;
    unsigned m = divide ? -static_cast<unsigned>(e) : static_cast<unsigned>(e);
    const auto apply = [&](Raw p) { r = divide ? r / p : r * p; };
    if (m % 32 != 0) apply(kSmall[m % 32]);
    m /= 32;
    if (m % 16 != 0) apply(kMedium[m % 16]);
    m /= 16;
    if (m != 0) {
        if (m >= 10) return Ext::fromRaw(divide ? 0.0L : HUGE_VALL);
        apply(kLarge[m]);
    }
    return Ext::fromRaw(r);
}

}  // namespace zel
