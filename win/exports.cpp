// The plan tabs' commands of the Win32 window, as the Linux window has them:
// the plans copied as a table, saved as a calendar, printed (on request with
// the page of the open tank's charts after them). Each command
// builds the plan sheet from the grid fields' texts and hands it to a shared
// writer (calc/planwriters.h) or to the page (layout/page.h); nothing here
// computes a figure.

#include "win/controls.h"
// The system's dialogs and folders; need windows.h first.
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "calc/planwriters.h"
#include "layout/tanks.h"
#include "win/logbook.h"
#include "win/printpage.h"

namespace zel::win {
namespace {

// The ids of the plan menu's entries, counting up by one from the first. The menu returns the
// chosen id, or 0 when dismissed, and 0 matches no entry here.
enum Command : UINT {
    kCopyPlan = 0x7101,
    kPrint,
    kPrintCharts,
    kCalendar,
    kUndo,
    kCut,
    kCopy,
    kPaste,
    kDelete,
    kSelectAll,
};

// Two passes: the first asks for the length in wide characters, the second converts into a buffer
// of that size. For an empty or unconvertible input, n is 0 and the result is empty.
std::wstring fromUtf8(const std::string& s) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(size_t(std::max(n, 0)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), int(s.size()), w.data(), n);
    return w;
}

// The common Save dialog for a calendar file, starting at `suggested`.
std::wstring askSavePath(HWND owner, const std::wstring& suggested) {
    // Splits the suggestion at its last backslash: "C:\Docs\ZEL вариант 1.ics" gives the folder
    // "C:\Docs" and the name "ZEL вариант 1.ics". Without a backslash, slash is npos, slash + 1
    // wraps to 0, and the whole suggestion is the name.
    const size_t slash = suggested.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? L"" : suggested.substr(0, slash);
    // The dialog writes the chosen path into this zero-filled buffer. The copy is capped one short
    // of its size, so the name is always followed by a terminating zero.
    std::wstring file(32768, L'\0');
    suggested.copy(file.data(), std::min(suggested.size() - (slash + 1), file.size() - 1),
                   slash + 1);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    // Description and pattern, each ending in a zero; the literal's own terminator ends the list.
    ofn.lpstrFilter = L"Календарь iCalendar (*.ics)\0*.ics\0";
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = L"Сохранить в календарь";
    ofn.lpstrDefExt = L"ics";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    // A cancelled or failed dialog gives an empty path, which saveCalendar takes as nothing to
    // save.
    if (!GetSaveFileNameW(&ofn)) return {};
    // Cut at the first zero, dropping the rest of the buffer.
    return file.c_str();
}

// The common Print dialog: the chosen printer's context with its paper.
HDC askPrinter(HWND owner) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    // Asks for a device context back and offers no page range or selection, since the plan is
    // printed whole.
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    pd.nCopies = 1;
    const BOOL ok = PrintDlgW(&pd);
    // The dialog hands back two global memory blocks, freed here whether or not it succeeded. Only
    // the device context goes to the caller.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    return ok ? pd.hDC : nullptr;
}

// With TPM_RETURNCMD the chosen id is returned rather than sent as WM_COMMAND, and it is 0 when
// the menu is dismissed.
UINT trackMenu(HWND owner, HMENU menu, POINT at) {
    return UINT(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0,
                               owner, nullptr));
}

}  // namespace

std::wstring cannotSave(const std::wstring& path, const std::wstring& reason) {
    return L"Не удалось сохранить «" + path + L"»: " + reason;
}

// A failed lookup leaves the folder empty. The path is freed in either case, since CoTaskMemFree
// accepts null.
std::wstring documentsFolder() {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

// The bytes go to the path with ".part" appended and are flushed. The target is replaced only
// after the write and flush both succeed. Any failure deletes the part file and returns the
// system's text; success returns empty.
std::wstring writeWhole(const std::wstring& path, const std::string& bytes) {
    const std::wstring part = path + L".part";
    HANDLE h = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return systemMessage(GetLastError());
    DWORD done = 0;
    const bool written = WriteFile(h, bytes.data(), DWORD(bytes.size()), &done, nullptr) &&
                         done == bytes.size() && FlushFileBuffers(h);
    // Taken before CloseHandle, which could overwrite the last error of the failed write.
    const DWORD code = GetLastError();
    CloseHandle(h);
    if (written && MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
    // After a good write, the failure is the move's; otherwise it is the write's.
    const DWORD reason = written ? GetLastError() : code;
    DeleteFileW(part.c_str());
    // A short write without a system error leaves code 0, so ERROR_WRITE_FAULT stands in as the
    // reason.
    return systemMessage(reason ? reason : ERROR_WRITE_FAULT);
}

// The dialogs are the system's unless a test puts its own in.
void TForm2::installExportDialogs() {
    // The commands reach the Save and Print dialogs and the popup menu only through these three
    // members.
    saveDialog_ = askSavePath;
    printDialog_ = askPrinter;
    menuShower_ = trackMenu;
}

// Tabs 0 and 1 are the two plans. Any other tab, or -1 when no tab is selected, gives -1.
int TForm2::openPlan() const {
    const int index = int(SendMessageW(RzPageControl1, TCM_GETCURSEL, 0, 0));
    return index == 0 || index == 1 ? index : -1;
}

// Built anew on each call from the texts the grid fields hold at that moment.
PlanSheet TForm2::planSheet() const {
    return buildPlanSheet([this](Field f) { return textOf(edit(f)); }, mode(), form_.separator());
}

// The error box's title comes from the running program's path.
void TForm2::commandFailed(const std::wstring& text) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    errorBox_(hwnd_, applicationTitle(path), text);
}

void TForm2::copyPlan() {
    // The Linux window's clipboard table with the line ends Windows programs
    // paste: every cell as its grid field holds it, tab-separated.
    const std::wstring table = fromUtf8(planTable(planSheet(), u'\t', "\r\n"));
    // One more character for the terminating zero that CF_UNICODETEXT needs.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (table.size() + 1) * sizeof(wchar_t));
    if (!memory)
        return commandFailed(L"Не удалось скопировать план: " + systemMessage(GetLastError()));
    auto* at = static_cast<wchar_t*>(GlobalLock(memory));
    table.copy(at, table.size());
    at[table.size()] = L'\0';
    GlobalUnlock(memory);
    if (!OpenClipboard(hwnd_)) {
        GlobalFree(memory);
        return commandFailed(L"Не удалось скопировать план: " + systemMessage(GetLastError()));
    }
    // Emptying makes this window the clipboard's owner, which SetClipboardData requires. The
    // clipboard keeps the memory only if SetClipboardData succeeds; otherwise it is freed here.
    EmptyClipboard();
    if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
    CloseClipboard();
}

void TForm2::saveCalendar() {
    const int variant = openPlan();
    if (variant < 0) return;
    const std::wstring folder = documentsFolder();
    // Tab 0 suggests "ZEL вариант 1.ics" in the Documents folder, or the bare name when that
    // folder is not found.
    const std::wstring name = L"ZEL вариант " + std::to_wstring(variant + 1) + L".ics";
    const std::wstring path = saveDialog_(hwnd_, folder.empty() ? name : folder + L"\\" + name);
    if (path.empty()) return;

    const Date start = localToday();
    // The creation stamp is cut to whole seconds.
    const auto stamp = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    const std::wstring problem = writeWhole(path, planIcs(planSheet(), variant, start, stamp));
    if (!problem.empty()) commandFailed(cannotSave(path, problem));
}

void TForm2::printPlan() {
    if (openPlan() >= 0) print(nullptr);
}

// Prints nothing when the presenter returns no charts.
void TForm2::printWithCharts() {
    if (openPlan() < 0) return;
    if (const std::optional<TankCharts> charts = logbook_->presenter().printedCharts())
        print(&*charts);
}

void TForm2::print(const TankCharts* charts) {
    HDC dc = printDialog_(hwnd_);
    if (!dc) return;
    const PlanSheet sheet = planSheet();
    const auto pagesOn = [&](const Paper& paper) {
        std::vector<Page> pages{planPage(sheet, paper)};
        if (charts) pages.push_back(chartPage(*charts, paper));
        return pages;
    };
    // A metafile context has no pages, so every page is drawn into one tall picture instead of
    // through StartPage and EndPage.
    if (GetObjectType(dc) == OBJ_ENHMETADC) {
        // Drawn at a printer's 600 dpi, shown on the reference device; a
        // metafile has no pages, and holds them one under another.
        const std::vector<Page> pages = pagesOn(kA4);
        const int dpi = 600, n = int(pages.size());
        // Paper sizes over 72 give logical units at 600 dpi: a width of 595 gives 4958.
        const int w = int(std::lround(kA4.width * dpi / 72)),
                  h = int(std::lround(kA4.height * dpi / 72));
        const RECT paper = paperRect(dc, kA4);
        SetMapMode(dc, MM_ANISOTROPIC);
        // The logical area of n pages stacked vertically maps onto n paper heights, so page i
        // fills band i.
        SetWindowExtEx(dc, w, h * n, nullptr);
        SetViewportExtEx(dc, paper.right - paper.left, (paper.bottom - paper.top) * n, nullptr);
        for (int i = 0; i < n; ++i) paintPlanPage(dc, {0, h * i, w, h * (i + 1)}, pages[size_t(i)]);
        return;
    }
    const Paper paper = paperOf(dc);
    DOCINFOW doc{};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = L"ZEL: недельные планы внесения";
    bool ok = StartDocW(dc, &doc) > 0;
    if (ok) {
        for (const Page& page : pagesOn(paper)) {
            // After the first failure no further page is started, and the document is aborted
            // instead of ended. The context is deleted either way, and one message reports any
            // failure, including StartDocW's.
            ok = ok && StartPage(dc) > 0;
            if (ok) paintPlanPage(dc, paperRect(dc, paper), page);
            ok = ok && EndPage(dc) > 0;
        }
        if (ok)
            EndDoc(dc);
        else
            AbortDoc(dc);
    }
    DeleteDC(dc);
    if (!ok) commandFailed(L"Не удалось начать печать.");
}

bool TForm2::planMenu(HWND on, POINT at) {
    const int plan = openPlan();
    // Only a control on the open plan's page, or the page itself, gets this menu. Returning false
    // lets editProc fall through to the field's default handling.
    if (plan < 0 || !on || (on != pages_[plan] && !IsChild(pages_[plan], on))) return false;
    // The point (-1, -1) means the menu key or Shift+F10 opened the menu.
    if (at.x == -1 && at.y == -1) {  // from the keyboard: under the control's top-left corner
        RECT r;
        GetWindowRect(on, &r);
        at = {r.left + 4, r.bottom};
    }
    HMENU menu = CreatePopupMenu();
    const auto it = byHwnd_.find(on);
    // Only controls with a form field get the edit entries.
    const bool field = it != byHwnd_.end() && it->second->field;
    if (field) {
        // The edit field's own entries on top, as the system's menu has them.
        const bool readOnly = GetWindowLongPtrW(on, GWL_STYLE) & ES_READONLY;
        DWORD from = 0, to = 0;
        SendMessageW(on, EM_GETSEL, WPARAM(&from), LPARAM(&to));
        const bool selected = from != to;
        // Undo needs a writable field with something to undo. Cut and Delete need a writable field
        // and a selection. Copy needs only a selection. Paste needs a writable field and Unicode
        // text on the clipboard.
        const UINT canUndo = !readOnly && SendMessageW(on, EM_CANUNDO, 0, 0) ? 0 : MF_GRAYED;
        const UINT cut = !readOnly && selected ? 0 : MF_GRAYED;
        const UINT paste = !readOnly && IsClipboardFormatAvailable(CF_UNICODETEXT) ? 0 : MF_GRAYED;
        AppendMenuW(menu, MF_STRING | canUndo, kUndo, L"&Отменить");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | cut, kCut, L"&Вырезать");
        AppendMenuW(menu, MF_STRING | (selected ? 0 : MF_GRAYED), kCopy, L"&Копировать");
        AppendMenuW(menu, MF_STRING | paste, kPaste, L"Вст&авить");
        AppendMenuW(menu, MF_STRING | cut, kDelete, L"&Удалить");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kSelectAll, L"Выделить &все");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
    AppendMenuW(menu, MF_STRING, kCopyPlan, L"Копировать план\tCtrl+Shift+C");
    AppendMenuW(menu, MF_STRING, kPrint, L"Печать…\tCtrl+P");
    // The charts wait for a tank.
    AppendMenuW(menu, MF_STRING | (desk_->openName() ? 0 : MF_GRAYED), kPrintCharts,
                L"Печать с графиками…");
    AppendMenuW(menu, MF_STRING, kCalendar, L"Сохранить в календарь…");
    // The menu is destroyed before the choice is carried out. A dismissed menu returns 0, which
    // runs nothing, yet planMenu still returns true because the menu was shown.
    const UINT chosen = menuShower_(hwnd_, menu, at);
    DestroyMenu(menu);
    switch (chosen) {
        case kCopyPlan:
            copyPlan();
            break;
        case kPrint:
            printPlan();
            break;
        case kPrintCharts:
            printWithCharts();
            break;
        case kCalendar:
            saveCalendar();
            break;
        case kUndo:
            SendMessageW(on, EM_UNDO, 0, 0);
            break;
        case kCut:
            SendMessageW(on, WM_CUT, 0, 0);
            break;
        case kCopy:
            SendMessageW(on, WM_COPY, 0, 0);
            break;
        case kPaste:
            SendMessageW(on, WM_PASTE, 0, 0);
            break;
        case kDelete:
            SendMessageW(on, WM_CLEAR, 0, 0);
            break;
        case kSelectAll:
            // A start of 0 and an end of -1 select the whole text.
            SendMessageW(on, EM_SETSEL, 0, -1);
            break;
    }
    return true;
}

bool TForm2::planShortcut(const MSG& msg) {
    // Only key presses while a plan tab is open are considered.
    if (msg.message != WM_KEYDOWN || openPlan() < 0) return false;
    // A negative GetKeyState means the key is down. Alt must be up, so Ctrl+Alt combinations, such
    // as AltGr, pass through.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
    if (!ctrl || GetKeyState(VK_MENU) < 0) return false;
    if (msg.wParam == 'C' && shift) {
        copyPlan();
        return true;
    }
    if (msg.wParam == 'P' && !shift) {
        printPlan();
        return true;
    }
    // True means the key was used here; false leaves it to the window.
    return false;
}

}  // namespace zel::win
