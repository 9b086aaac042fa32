#pragma once
// What the Win32 window takes from the system: the regional decimal
// separator, the application title, the browser, the error box, the Yes/No
// question and the message loop.

#include <windows.h>

#include <array>
#include <string>
#include <string_view>

#include "calc/projection.h"

namespace zel::win {

class TForm2;

// The decimal separator of the user's regional settings (LOCALE_SDECIMAL);
// "." when it is not exactly one character.
char16_t regionalDecimalSeparator();

// The application title: the executable's file name without its folder and
// without everything from its first full stop, every character after the
// first in lower case: "C:\\Program Files\\ZelCalc.Exe" -> "Zelcalc".
std::wstring applicationTitle(std::wstring_view executablePath);

// Hands one of the fixed addresses of layout/links.h to the default browser:
// the shell's "open" verb, owned by the main window, shown with SW_SHOW (5).
void openInBrowser(HWND owner, const char* address);
// The local date now, as the system's calendar has it: where the logbook's
// projection and a new entry start, and the calendar file's first day.
Date localToday();
// The modal error box: owner, caption, text.
void showErrorBox(HWND owner, const std::wstring& caption, const std::wstring& text);
// The modal question answered Yes or No: true for Yes.
bool askYesNo(HWND owner, const std::wstring& caption, const std::wstring& text);
// The modal question with three answers of their own (a task dialog's
// buttons, the last one Cancel): the index of the answer chosen.
int askQuestion(HWND owner, const std::wstring& caption, const std::wstring& text,
                const std::array<std::wstring, 3>& answers);
// Registers one of the window's classes (already registered: fine).
void registerClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc, HCURSOR cursor,
                   bool withIcon = false);

// The system's text for an error code, without the line end:
// ERROR_DISK_FULL -> "There is not enough space on the disk."
inline std::wstring systemMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring w(text ? text : L"", text ? n : 0);
    LocalFree(text);
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L' ')) w.pop_back();
    return w.empty() ? L"error " + std::to_wstring(code) : w;
}

// Runs the message loop of the window until it is closed; the exit code.
int runMessageLoop(TForm2& window);
// Handles every message already waiting, as the loop would, and returns.
void processPendingMessages(TForm2& window);

}  // namespace zel::win
