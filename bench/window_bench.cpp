// Start-up, response and memory of the calculator window, beside a bare Qt
// window with the same number of fields so the figures read as ratios.
//
//   window_bench startup-zel     one start: prints microseconds from process
//                                start to the window shown, and peak RSS (KiB)
//   window_bench startup-bare    the same for the bare window
//   window_bench handlers        medians of the pass, a header edit and the
//                                page-activation refresh, in microseconds
// bench/run-window-bench.sh runs the starts many times and takes medians.

#include <sys/resource.h>
#include <unistd.h>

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

#include "calc/pass.h"
#include "qt/window.h"

namespace {

// Microseconds since this process was started by the kernel.
double sinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    std::istringstream in(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) {
        in >> field;
        if (i == 22) break;
    }
    const double startTicks = std::stod(field);
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double nowUs = boot.tv_sec * 1e6 + boot.tv_nsec / 1e3;
    return nowUs - startTicks * 1e6 / sysconf(_SC_CLK_TCK);
}

long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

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
    if (mode == "startup-zel" || mode == "startup-bare") {
        QWidget* window = nullptr;
        if (mode == "startup-zel") {
            window = new zel::ui::TForm2;
        } else {
            // The same number of fields and labels, placed in a grid.
            window = new QWidget;
            window->setFixedSize(788, 486);
            for (int i = 0; i < 160; ++i) {
                auto* e = new QLineEdit(QString::number(i), window);
                e->setGeometry(4 + (i % 10) * 78, 4 + (i / 10) * 24, 74, 21);
            }
            for (int i = 0; i < 60; ++i) new QLabel(QStringLiteral("Label %1").arg(i), window);
        }
        window->show();
        QTest::qWaitForWindowExposed(window);
        std::printf("%.0f %ld %d\n", sinceProcessStart(), peakRssKiB(), countEdits(window));
        return 0;
    }

    zel::ui::TForm2 w;
    w.show();
    QTest::qWaitForWindowExposed(&w);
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
