#pragma once
// A running FNV-1a digest of extended results, bit for bit: the checks that
// compare the software extended type with the x87 unit (softext_digest) and
// with the calculator's own type on a 53-bit thread (tests/win/ext_digest.cpp)
// fold a million results into one number this way.

#include <cstdint>

#include "numrules/softext.h"

namespace zel::testing {

struct Digest {
    std::uint64_t h = 1469598103934665603u;  // FNV-1a
    void add(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211u;
    }
    void add(SoftExt x) {
        add(x.significand(), 8);
        add((x.negative() ? 0x8000u : 0u) | x.biasedExponent(), 2);
    }
};

}  // namespace zel::testing
