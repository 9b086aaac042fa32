// zelcalc.exe: the calculator window on the Win32 API.

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MessageBoxW(nullptr, L"zelcalc", L"Zelcalc", MB_OK);
    return 0;
}
