/*
 * Thin wrappers over the Win32 calls the window needs from the system: the locale's decimal
 * separator, a title built from the executable's name, the shell's open verb, the message and task
 * dialogs, window-class registration and the two message loops. None of them keeps state. Both
 * loops give the window's preTranslate the first look at every message, and only messages it
 * declines are translated and dispatched.
 */
#include "win/platform.h"

#include <shellapi.h>
// The task dialog; needs windows.h first.
#include <commctrl.h>

#include "layout/controls.h"
#include "layout/logview.h"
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
            // On Windows, wchar_t holds UTF-16 like char16_t, so copying unit by unit keeps the
            // text, and CharLowerBuffW lowers it in place.
            std::wstring w(s.begin(), s.end());
            CharLowerBuffW(w.data(), DWORD(w.size()));
            return std::u16string(w.begin(), w.end());
        });
    return std::wstring(title.begin(), title.end());
}

void openInBrowser(HWND owner, const char* address) {
    // Each byte becomes one wide character, so only ASCII addresses pass through unchanged.
    const std::string a(address);
    ShellExecuteW(owner, L"open", std::wstring(a.begin(), a.end()).c_str(), nullptr, nullptr,
                  SW_SHOW);
}

Date localToday() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    return layout::localDate(t.wYear, t.wMonth, t.wDay);
}

void showErrorBox(HWND owner, const std::wstring& caption, const std::wstring& text) {
    MessageBoxW(owner, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

bool askYesNo(HWND owner, const std::wstring& caption, const std::wstring& text) {
    return MessageBoxW(owner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

int askQuestion(HWND owner, const std::wstring& caption, const std::wstring& text,
                const std::array<std::wstring, 3>& answers) {
    // The first two are the dialog's own buttons; the last is its Cancel,
    // which Esc and the close box answer too.
    const TASKDIALOG_BUTTON buttons[] = {{100, answers[0].c_str()}, {101, answers[1].c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszContent = text.c_str();
    config.cButtons = 2;
    config.pButtons = buttons;
    config.nDefaultButton = IDCANCEL;
    int pressed = IDCANCEL;
    // A dialog that fails to show counts as Cancel, index 2, the same as Esc or the close box.
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) return 2;
    // Button IDs map to answer indices: 100 gives 0, 101 gives 1, and IDCANCEL or anything else
    // gives 2.
    return pressed == 100 ? 0 : pressed == 101 ? 1 : 2;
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
        // WM_QUIT is posted again so the outer runMessageLoop still sees it and ends; swallowing
        // it here would keep the application running.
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
    // GetMessageW returns 0 on WM_QUIT and -1 on failure, and both end the loop.
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (window.preTranslate(m)) continue;
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    // After WM_QUIT, wParam holds the code that PostQuitMessage was given.
    return int(m.wParam);
}

}  // namespace zel::win
