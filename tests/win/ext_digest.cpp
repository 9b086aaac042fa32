// The calculator's extended arithmetic (Ext, the type the Windows programs
// compute with) on a thread whose x87 unit is left at 53-bit precision, as a
// Windows x64 thread starts and as an x87 emulator may compute whatever the
// control word says: the bits of every result must be those of the x87 unit
// at 64 bits, which numrules/softext.h reproduces (softext_digest checks that
// against the hardware). A long double at 53 bits rounds like a double and
// fails here. Prints "N passed, N failed".

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <thread>
#include <type_traits>

#include "numrules/extended.h"
#include "numrules/softext.h"
#include "tests/portable/digest.h"
#include "win/x87.h"

using namespace zel;

namespace {

using u64 = std::uint64_t;
constexpr int kSamples = 200000;

using testing::Digest;

SoftExt bitsOf(Ext x) {
    if constexpr (std::is_same_v<Ext::Raw, SoftExt>)
        return x.raw();
    else
        return SoftExt(x.raw());
}

// Everyday operands: doubles of any significand between about 1e-9 and 1e9,
// as the plans' doses, volumes and concentrations are.
double operand(std::mt19937_64& rng) {
    const u64 r = rng();
    const u64 exponent = 1023 - 30 + (r >> 52) % 61;
    return std::bit_cast<double>((r & 0x000FFFFFFFFFFFFFu) | exponent << 52 | (r >> 63) << 63);
}

// The same chains of operations in Ext and in the software type.
template <class Num, class Bits>
u64 digestOf(Num (*widen)(double), Bits bits, double (*narrow)(Num)) {
    std::mt19937_64 rng(20240611);
    Digest d;
    for (int i = 0; i < kSamples; ++i) {
        const Num a = widen(operand(rng)), b = widen(operand(rng)), c = widen(operand(rng));
        d.add(bits(a + b));
        d.add(bits(a - c));
        d.add(bits(a * b));
        d.add(bits(a / b));
        d.add(bits(a * b / c + a));
        d.add(std::bit_cast<u64>(narrow(a / c * b)), 8);
    }
    return d.h;
}

}  // namespace

int main() {
    const u64 want =
        digestOf<SoftExt>([](double x) { return SoftExt::fromDouble(x); },
                          [](SoftExt x) { return x; }, [](SoftExt x) { return toDouble(x); });
    u64 got = 0;
    std::thread([&] {
        // A Windows x64 thread's start state; nothing sets 64 bits here.
        zel::win::setX87ControlWord(0x007F | zel::win::kX87Precision53);
        got =
            digestOf<Ext>([](double x) { return Ext(x); }, bitsOf, [](Ext x) { return store(x); });
    }).join();
    const bool ok = got == want;
    if (!ok)
        std::printf(
            "FAIL the calculator's digits at 53-bit x87 precision: digest %016llx, "
            "x87 at 64 bits %016llx\n",
            static_cast<unsigned long long>(got), static_cast<unsigned long long>(want));
    std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
    return ok ? 0 : 1;
}
