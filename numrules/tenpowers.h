#pragma once
// The power-of-ten scaling of number conversion, written once for both
// representations of Ext (hardware long double and SoftExt): each supplies
// its table of 10^0..10^31, 10^(32k) for k < 16 and 10^(512k) for k < 10.
//
//   scaleByTenPowers(x, -35, tables)   // (x / 1e3) / 1e32

namespace zel {

template <class R>
struct TenPowers {
    const R (&small)[32];   // 10^0 .. 10^31
    const R (&medium)[16];  // 10^0, 10^32 .. 10^480
    const R (&large)[10];   // 10^0, 10^512 .. 10^4608
    R zero;
    R infinity;
};

// x * 10^e (e > 0) or x / 10^-e (e < 0) in up to three rounded steps: the
// part below 32, then the multiple of 32 below 512, then the multiple of 512.
// A power beyond the table gives +infinity (multiplication) or +0
// (division), except that an infinite x stays infinite: digits whose
// integer overflowed while it accumulated never fit the range, however far
// they are scaled down ("0," and 5,200 digits is not a number).
template <class R>
R scaleByTenPowers(R x, int e, const TenPowers<R>& p) {
    const bool divide = e < 0;
    unsigned m = divide ? 0u - static_cast<unsigned>(e) : static_cast<unsigned>(e);
    const auto apply = [&](const R& power) { x = divide ? x / power : x * power; };
    if (m % 32 != 0) apply(p.small[m % 32]);
    m /= 32;
    if (m % 16 != 0) apply(p.medium[m % 16]);
    m /= 16;
    if (m != 0) {
        if (m >= 10) return divide && !(x == p.infinity) ? p.zero : p.infinity;
        apply(p.large[m]);
    }
    return x;
}

}  // namespace zel
