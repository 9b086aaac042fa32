// zelcalc.exe: the calculator window on the Win32 API.
//   zelcalc.exe [--data FILE]     the tanks in FILE instead of
//                                 %LOCALAPPDATA%\zelcalc\zelcalc.db

#include <windows.h>
// Need windows.h first.
#include <objbase.h>
#include <shellapi.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "storage/location.h"
#include "win/window.h"

namespace {

std::string utf8(const wchar_t* w) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
    s.pop_back();  // the terminating zero
    return s;
}

std::wstring wide(const std::string& s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

// The store's file: --data FILE (the command line's rule, over the
// arguments as UTF-8), or the user's own place.
std::filesystem::path storePath() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 1; argv && i < argc; ++i) args.push_back(utf8(argv[i]));
    LocalFree(argv);
    const std::optional<std::string> data = zel::cli::windowDataFile(args);
    if (!data) return zel::storage::defaultStorePath();
    const std::filesystem::path file(wide(*data));
    // Absolute, so that the status line names it whole.
    std::error_code ec;
    const std::filesystem::path whole = file.empty() ? file : std::filesystem::absolute(file, ec);
    return ec ? file : whole;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    // A single-threaded apartment: accessibility tools reach the window's
    // objects through COM, and the shell's handlers expect one.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    struct ComEnd {
        bool started;
        ~ComEnd() {
            if (started) CoUninitialize();
        }
    } comEnd{SUCCEEDED(com)};
    try {
        zel::win::TForm2 Form2(instance, storePath());
        Form2.show(showCommand);
        return zel::win::runMessageLoop(Form2) == 0 ? 0 : 1;
    } catch (const std::runtime_error& e) {
        // No timer left: the window is not created and the program ends.
        const std::string what = e.what();
        MessageBoxW(nullptr, std::wstring(what.begin(), what.end()).c_str(),
                    zel::win::applicationTitle(L"zelcalc").c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
}
