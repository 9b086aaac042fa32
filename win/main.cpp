// zelcalc.exe: the calculator window on the Win32 API.

#include <windows.h>

#include <stdexcept>

#include "win/window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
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
