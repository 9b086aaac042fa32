#pragma once
// What a start-up benchmark reports of its own process: the time since the
// kernel started it, and its peak memory.

#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Microseconds since this process was started by the kernel.
inline double sinceProcessStart() {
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

inline long peakRssKiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

}  // namespace
