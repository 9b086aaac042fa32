// Runs a portable check (built with -Dmain=zel_check_main) on a thread whose
// x87 unit starts as a Windows x64 thread's does, at 53-bit precision, after
// useExtendedPrecision(); the digits must be the x87's all the same. With
// --without-setting the check runs at 53 bits: the hardware digest must then
// differ, or the check could not see the unit's state at all.

#include <cstdio>
#include <cstring>
#include <thread>

#include "win/x87.h"

int zel_check_main();

int main(int argc, char* argv[]) {
    const bool set = !(argc > 1 && std::strcmp(argv[1], "--without-setting") == 0);
    int status = 1;
    std::thread([&] {
        zel::win::setX87ControlWord(0x007F | zel::win::kX87Precision53);
        if (set && !zel::win::useExtendedPrecision()) {
            std::printf("FAIL could not set 64-bit precision\n");
            return;
        }
        status = zel_check_main();
    }).join();
    return status;
}
