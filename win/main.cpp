// zelcalc.exe: the calculator window on the Win32 API.

#include <windows.h>
// Needs windows.h first.
#include <objbase.h>

#include <stdexcept>

#include "win/window.h"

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
        zel::win::TForm2 Form2(instance);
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
