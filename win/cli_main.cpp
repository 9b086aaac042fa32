// zelcalc-cli.exe: the command line on Windows, a console program (the
// window program has no console). Arguments arrive as UTF-16 and are passed
// on as UTF-8; the output is UTF-8.

#include <windows.h>

#include <iostream>
#include <string>
#include <vector>

#include "app/cli.h"

namespace {

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// The decimal separator of the user's regional settings; "." when it cannot
// be read or is longer than one character.
char16_t regionalSeparator() {
    wchar_t buf[8] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8);
    return n == 2 ? static_cast<char16_t>(buf[0]) : u'.';
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(utf8(argv[i]));
    if (args.empty()) args.push_back("--help");
    return zel::cli::run(args, regionalSeparator(), std::cout, std::cerr);
}
