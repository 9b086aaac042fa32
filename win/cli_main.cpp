// zelcalc-cli.exe: the command line on Windows, a console program (the
// window program has no console). Arguments arrive as UTF-16 and are passed
// on as UTF-8. The output is UTF-8: to a console it is written as UTF-16,
// whatever the console's code page; to a file or a pipe as the same bytes as
// on Linux (lines end in "\n", CSV and iCalendar lines in "\r\n" as their
// formats ask), but for the byte-order mark that starts a CSV table. A failed
// write of the results is exit status 1, as there.

#include <windows.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "win/controls.h"
#include "win/platform.h"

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

// Writes all of `text` to the standard handle; false with GetLastError()
// set when it cannot.
bool write(DWORD which, const std::string& text) {
    const HANDLE h = GetStdHandle(which);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) {
        SetLastError(ERROR_INVALID_HANDLE);
        return text.empty();
    }
    DWORD mode, done = 0;
    if (GetConsoleMode(h, &mode)) {
        const std::wstring w = utf16(text);
        return w.empty() ||
               (WriteConsoleW(h, w.data(), static_cast<DWORD>(w.size()), &done, nullptr) &&
                done == w.size());
    }
    for (std::size_t at = 0; at < text.size(); at += done) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 1 << 20));
        if (!WriteFile(h, text.data() + at, chunk, &done, nullptr)) return false;
        if (done == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
    }
    return true;
}

// The exit status of output that could not be written, as on Linux.
constexpr int kWriteFailed = 1;

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(utf8(argv[i]));
    if (args.empty()) args.push_back("--help");
    std::ostringstream out, err;
    // The console program opens no window and writes no PDF (the window
    // prints); its spreadsheet table starts with UTF-8's byte-order mark; a
    // file it writes (export FILE) is written as the window saves one.
    zel::cli::Services services;
    services.commandLineOnly = true;
    services.csvPrefix = "\xEF\xBB\xBF";
    services.writeFile = [](const std::string& path, const std::string& bytes) {
        return utf8(zel::win::writeWhole(utf16(path), bytes).c_str());
    };
    int status = zel::cli::run(args, regionalSeparator(), out, err, services);
    if (!write(STD_OUTPUT_HANDLE, out.str())) {
        err << "zelcalc: cannot write to standard output: "
            << utf8(zel::win::systemMessage(GetLastError()).c_str()) << '\n';
        status = kWriteFailed;
    }
    write(STD_ERROR_HANDLE, err.str());
    return status;
}
