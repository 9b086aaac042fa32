#include "win/platform.h"

#include <shellapi.h>

#include "layout/controls.h"
#include "win/window.h"

namespace zel::win {

char16_t regionalDecimalSeparator() {
    wchar_t buffer[8] = {};
    const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 8);
    return n == 2 ? char16_t(buffer[0]) : u'.';  // n counts the terminating zero
}

std::wstring applicationTitle(std::wstring_view path) {
    const auto slash = path.find_last_of(L"\\/");
    if (slash != std::wstring_view::npos) path.remove_prefix(slash + 1);
    const std::u16string title = layout::applicationTitle(
        std::u16string(path.begin(), path.end()), [](std::u16string_view s) {
            std::wstring w(s.begin(), s.end());
            CharLowerBuffW(w.data(), DWORD(w.size()));
            return std::u16string(w.begin(), w.end());
        });
    return std::wstring(title.begin(), title.end());
}

void openInBrowser(HWND owner, const char* address) {
    const std::string a(address);
    ShellExecuteW(owner, L"open", std::wstring(a.begin(), a.end()).c_str(), nullptr, nullptr,
                  SW_SHOW);
}

void showErrorBox(HWND owner, const std::wstring& caption, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

bool askYesNo(HWND owner, const std::wstring& caption, const std::wstring& text) {
    return MessageBoxW(owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void registerClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc, HCURSOR cursor,
                   bool withIcon) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    if (withIcon) {
        // The executable's icon (the first icon of its resources).
        wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    }
    RegisterClassExW(&wc);  // already registered by an earlier window: fine
}

void processPendingMessages(TForm2& window) {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(int(m.wParam));
            return;
        }
        if (window.preTranslate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

int runMessageLoop(TForm2& window) {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (window.preTranslate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return int(m.wParam);
}

}  // namespace zel::win
