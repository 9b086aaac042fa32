// Response of the calculator window: medians of the pass, a header edit and
// the page-activation refresh, in microseconds. Its start-up and memory are
// bench/startup_bench.py's, which starts the real program.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "calc/pass.h"
#include "qt/window.h"

namespace {

template <class F>
double medianMicros(int runs, F&& f) {
    std::vector<double> t;
    t.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        const auto b = std::chrono::steady_clock::now();
        t.push_back(std::chrono::duration<double, std::micro>(b - a).count());
    }
    std::nth_element(t.begin(), t.begin() + runs / 2, t.end());
    return t[runs / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    zel::ui::TForm2 w;
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return 1;
    w.Timer1->stop();
    zel::Form& form = w.form();
    w.Timer1Timer();
    w.Timer1Timer();
    const int runs = 2001;
    const double pass = medianMicros(runs, [&] { zel::Timer1Timer(form); });
    int flip = 0;
    const double header = medianMicros(runs, [&] {
        w.guarded(zel::Origin::User, [&] { form.edited(zel::Edit2, (++flip % 2) ? u"9" : u"8"); });
    });
    // The refresh of a press over the page control, with a reagent input
    // that changes between presses so every result is written again.
    const double refresh = medianMicros(runs, [&] {
        form.setInitial(zel::Edit83, (++flip % 2) ? u"7" : u"6");
        form.setInitial(zel::Edit73, (flip % 2) ? u"1" : u"0");
        w.RzPageControl1MouseActivate();
    });
    std::printf("pass_us %.2f\nheader_edit_us %.2f\npage_refresh_us %.2f\n", pass, header, refresh);
    return 0;
}
