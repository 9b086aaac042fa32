// zelcalc-cli.exe: the command line on Windows, a console program (the
// window program has no console). Arguments arrive as UTF-16 and are passed
// on as UTF-8. The output is UTF-8: to a console it is written as UTF-16,
// whatever the console's code page; to a file or a pipe as UTF-8 bytes with
// Windows line ends ("\n" -> "\r\n").

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "win/x87.h"

namespace {

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    return s;
}

std::wstring utf16(const std::string& s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

// The decimal separator of the user's regional settings; "." when it cannot
// be read or is longer than one character.
char16_t regionalSeparator() {
    wchar_t buf[8] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buf, 8);
    return n == 2 ? static_cast<char16_t>(buf[0]) : u'.';
}

void write(DWORD which, const std::string& text) {
    if (text.empty()) return;
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) return;
    DWORD mode, done;
    if (GetConsoleMode(h, &mode)) {
        const std::wstring w = utf16(text);
        WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &done, nullptr);
        return;
    }
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (!zel::win::useExtendedPrecision()) {
        write(STD_ERROR_HANDLE, "zelcalc: the x87 unit does not keep 64-bit precision\n");
        return zel::cli::kNumberError;
    }
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(utf8(argv[i]));
    if (args.empty()) args.push_back("--help");
    std::ostringstream out, err;
    const int status = zel::cli::run(args, regionalSeparator(), out, err);
    write(STD_OUTPUT_HANDLE, out.str());
    write(STD_ERROR_HANDLE, err.str());
    return status;
}
