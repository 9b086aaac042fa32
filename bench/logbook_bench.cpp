// What a tank with a long logbook costs when the window opens it: a store
// of one tank with 5,000 entries (tests, water changes, departures from the
// plan, notes over about fourteen years), then, each timed apart, reading
// the logbook from the file, writing every entry as the table's texts (the
// spreadsheet writer stands in for the table), the projection from the last
// tests eight weeks ahead, the uptake and the suggested targets, and the
// three charts laid out. Prints the median
// and the slowest of the runs in milliseconds; all of it together is what
// the user waits for, which must stay well under the 100 ms a pause becomes
// visible at.
//   bench/logbook_bench [entries] [runs]      (default 5000 entries, 31 runs)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "calc/logcsv.h"
#include "calc/projection.h"
#include "calc/uptake.h"
#include "layout/chart.h"
#include "storage/store.h"

using namespace zel;

namespace {

double ms(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

std::vector<LogEntry> entries(int count, Date last) {
    std::vector<LogEntry> out;
    for (int i = 0; i < count; ++i) {
        LogEntry e;
        e.date = formatDate(last - std::chrono::days(count - 1 - i));
        switch (i % 4) {
            case 0:
                e.tests[kTestNo3] = u"1" + std::u16string(1, char16_t(u'0' + i % 7)) + u",5";
                e.tests[kTestPo4] = u"0,8";
                e.tests[kTestFe] = u"0,05";
                break;
            case 1:
                e.change = u"30";
                break;
            case 2:
                e.product = Product::Micro;
                e.skipped = true;
                break;
            default:
                e.note = u"подрезал растения, почистил фильтр";
                break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 31;
    const Date today = *parseDate("2026-12-14");

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelcalc-logbook-bench-" + std::to_string(count));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::u16string name = u"Нано";
    {
        storage::Store s(dir / "tanks.db");
        s.create(name, designInputs(u','));
        TankSettings settings;
        settings.changePercent = u"30";
        settings.band = {u"10-20", u"0,5-1,5", u"0,05-0,1"};
        s.setSettings(name, settings);
        s.addEntries(name, entries(count, today));
    }

    std::vector<double> read, table, projection, uptake, charts, total;
    for (int r = 0; r < runs; ++r) {
        storage::Store s(dir / "tanks.db");
        storage::Tank tank;
        std::vector<LogEntry> log;
        std::string csv;
        Projection p;
        std::vector<ChartLayout> layouts;
        read.push_back(ms([&] {
            tank = *s.find(name);
            log = s.log(name);
        }));
        table.push_back(ms([&] { csv = logCsv(log, u','); }));
        projection.push_back(ms([&] {
            p = project(projectionSetup(tank.inputs, tank.settings, log, today), today, 8 * 7);
        }));
        uptake.push_back(ms([&] {
            if (!estimateUptake(tank.inputs, tank.settings, log, today).nutrients[0].estimate)
                std::exit(1);
        }));
        charts.push_back(ms([&] {
            for (int n = 0; n < 3; ++n)
                layouts.push_back(layoutChart(chartOf(p, tank.settings, n, today, u','), 720, 300));
        }));
        total.push_back(read.back() + table.back() + projection.back() + uptake.back() +
                        charts.back());
        if (log.size() != std::size_t(count) || layouts.size() != 3) return 1;
    }
    std::filesystem::remove_all(dir);

    auto report = [&](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::printf("%-34s median %7.2f ms  slowest %7.2f ms\n", what, v[v.size() / 2], v.back());
    };
    std::printf("logbook of %d entries, %d runs\n", count, runs);
    report("read from the file", read);
    report("written as the table's texts", table);
    report("projection, 8 weeks", projection);
    report("uptake and suggested targets", uptake);
    report("three charts laid out", charts);
    report("together", total);
    return 0;
}
