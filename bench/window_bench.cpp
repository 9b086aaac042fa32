// Start-up, response and memory of the calculator window, beside a bare Qt
// window with the same number of fields so the figures read as ratios.
//
//   window_bench startup-zel     one start: prints microseconds from process
//                                start to the window shown, and peak RSS (KiB)
//   bare_window_bench            the same for the bare window, a program of
//                                its own that links Qt's widgets and nothing
//                                more, as a bare Qt program would
//   window_bench handlers        medians of the pass, a header edit and the
//                                page-activation refresh, in microseconds
// bench/run-window-bench.sh runs the starts many times and takes medians.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/startup.h"
#include "calc/pass.h"
#include "qt/window.h"

namespace {

int countEdits(QWidget* w) {
    return w->findChildren<QLineEdit*>().size();
}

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
    const std::string mode = argc > 1 ? argv[1] : "handlers";
    QApplication app(argc, argv);
    if (mode == "startup-zel") {
        zel::ui::TForm2 window;
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) return 1;
        std::printf("%.0f %ld %d\n", sinceProcessStart(), peakRssKiB(), countEdits(&window));
        return 0;
    }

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
