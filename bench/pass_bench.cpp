// Time of one full evaluation of the weekly plans: the five header texts
// converted and stored, then every plan quantity computed, stored and
// rounded. Prints the median over many timed batches, and which extended
// type the build uses, so two builds (x87 and -DZEL_SOFT_EXTENDED=ON) can be
// compared: tools/pass-bench.sh runs both and prints the ratio.
//   bench/pass_bench [batches]      (default 301 batches of 1000 passes)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "calc/formulas.h"
#include "numrules/numbers.h"

using namespace zel;

namespace {

double pass(State& s) {
    // The design texts of the header inputs.
    s.litr = convertToDouble(u"100", u',');
    s.ndno3 = convertToDouble(u"8", u',');
    s.ndpo4 = convertToDouble(u"0,6", u',');
    s.zelmicro = convertToDouble(u"0,1", u',');
    s.nkmf = convertToDouble(u"0,1", u',');
    double sum = 0;
    for (const PlanQuantity& q : planQuantities()) {
        q.compute(s);
        sum += s.*q.var;
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const int batches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 301;
    constexpr int kPasses = 1000;
    State s;
    volatile double sink = 0;
    for (int i = 0; i < kPasses; ++i) sink = sink + pass(s);  // warm up

    std::vector<double> perPass;
    perPass.reserve(batches);
    for (int b = 0; b < batches; ++b) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPasses; ++i) sink = sink + pass(s);
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        perPass.push_back(took.count() / kPasses);
    }
    std::sort(perPass.begin(), perPass.end());
    std::printf("extended type: %s\n", ZEL_SOFT_EXTENDED ? "software" : "x87");
    std::printf(
        "plan quantities: %zu, one pass: median %.0f ns (fastest batch %.0f ns, slowest %.0f ns)\n",
        planQuantities().size(), perPass[perPass.size() / 2], perPass.front(), perPass.back());
    return 0;
}
