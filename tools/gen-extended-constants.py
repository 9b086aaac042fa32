#!/usr/bin/env python3
"""Prints the 80-bit extended bit patterns of the software extended type's
constants: the formula constants (nearest extended value to each decimal) and
the powers of ten used by number conversion, as C++ initializers for
numrules/softext.h and numrules/softext.cpp.

Exact rational arithmetic, rounding to nearest with ties to even on a 64-bit
significand, so the output does not depend on the machine that runs it.
On x86-64 the softext_test compares every pattern with the compiler's own
long double literal.

  python3 tools/gen-extended-constants.py
"""
from fractions import Fraction

BIAS = 16383


def nearest_extended(value: Fraction):
    """(negative, biased exponent, significand) of the nearest normal value."""
    assert value > 0
    k = value.numerator.bit_length() - value.denominator.bit_length()
    # Find k with 2^63 <= value / 2^(k-63) < 2^64.
    while value >= Fraction(2) ** (k + 1):
        k += 1
    while value < Fraction(2) ** k:
        k -= 1
    scaled = value / (Fraction(2) ** (k - 63))
    m, rem = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * rem
    if twice > scaled.denominator or (twice == scaled.denominator and m % 2 == 1):
        m += 1
    if m == 1 << 64:
        m = 1 << 63
        k += 1
    return False, k + BIAS, m


def literal(value: Fraction) -> str:
    neg, e, m = nearest_extended(value)
    return f"SoftExt::fromFields({'true' if neg else 'false'}, 0x{e:04X}, 0x{m:016X}u)"


def main():
    print("// Formula constants: the nearest extended value to each decimal.")
    for text in ["265.8", "20.3", "0.8", "0.11", "0.09", "0.29", "0.03", "0.02", "1.5", "3.5"]:
        name = "k" + text.replace(".", "_")
        print(f"inline constexpr SoftExt {name} = {literal(Fraction(text))};  // {text}")
    print()
    for name, powers in [("kSmall", range(0, 32)), ("kMedium", range(0, 512, 32)),
                         ("kLarge", range(0, 5120, 512))]:
        print(f"constexpr SoftExt {name}[{len(powers)}] = {{")
        for p in powers:
            print(f"    {literal(Fraction(10) ** p)},  // 1e{p}")
        print("};")


if __name__ == "__main__":
    main()
