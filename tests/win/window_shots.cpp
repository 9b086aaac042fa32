// window_shots.exe FOLDER [DPI]: pictures of the window, one per tab, as
// 24-bit BMP files (tab1.bmp ... tab6.bmp) in FOLDER, at 96 dpi or, moved to
// a display of DPI, at that resolution; the plans filled by two ticks, the
// tanks tab with three tanks saved through its buttons into a store in the
// temporary folder, the logbook tab with a few entries of the last one
// (2026-12-14 its today). For setting them beside the Linux window's by eye
// (tools/windows-shots.sh).

#include <windows.h>
// The tab control's messages; needs windows.h first.
#include <commctrl.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "layout/logbook.h"
#include "win/logbook.h"
#include "win/window.h"

namespace {

bool saveBmp(HWND w, const std::wstring& path) {
    RECT r;
    GetClientRect(w, &r);
    const int width = r.right, height = r.bottom;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;  // bottom row first, as BMP files keep it
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The window as it shows on the screen.
    BitBlt(dc, 0, 0, width, height, GetDC(w), 0, 0, SRCCOPY);
    GdiFlush();
    const DWORD stride = DWORD((width * 3 + 3) & ~3), size = stride * DWORD(height);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + size;
    FILE* f = _wfopen(path.c_str(), L"wb");
    bool ok = f && fwrite(&fh, sizeof fh, 1, f) == 1 &&
              fwrite(&bi.bmiHeader, sizeof bi.bmiHeader, 1, f) == 1 &&
              fwrite(bits, size, 1, f) == 1;
    if (f) ok = fclose(f) == 0 && ok;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ok;
}

// The pictures of every tab into FOLDER; the number that could not be written.
int shoot(const std::wstring& folder, int dpi, const std::filesystem::path& store) {
    zel::win::TForm2 w(GetModuleHandleW(nullptr), store);
    KillTimer(w.hwnd(), 1);
    w.show(SW_SHOWNORMAL);
    // Two ticks: the second pass reads what the first one left.
    SendMessageW(w.hwnd(), WM_TIMER, 1, 0);
    SendMessageW(w.hwnd(), WM_TIMER, 1, 0);
    if (dpi != 96) {
        RECT frame, inner;
        GetWindowRect(w.hwnd(), &frame);
        GetClientRect(w.hwnd(), &inner);
        RECT suggested{
            frame.left, frame.top,
            frame.left + MulDiv(inner.right, dpi, 96) + (frame.right - frame.left - inner.right),
            frame.top + MulDiv(inner.bottom, dpi, 96) + (frame.bottom - frame.top - inner.bottom)};
        SendMessageW(w.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), LPARAM(&suggested));
    }
    HWND tabs = w.pageControl();
    int failed = 0;
    for (int i = 0; i < 6; ++i) {
        SendMessageW(tabs, TCM_SETCURSEL, i, 0);
        NMHDR n{tabs, UINT_PTR(GetDlgCtrlID(tabs)), UINT(TCN_SELCHANGE)};
        SendMessageW(w.hwnd(), WM_NOTIFY, n.idFrom, LPARAM(&n));
        if (i == 5) {
            // A fortnight of tests, a water change and a skipped dose, the
            // NO3 band set; the last entry selected.
            zel::win::LogTab& log = w.logbook();
            log.setToday([] { return *zel::parseDate("2026-12-14"); });
            zel::layout::LogDesk& desk = log.desk();
            log.presenter().refresh();
            zel::TankSettings s = desk.settings();
            s.band = {u"10-20", u"0.5-1.5", u"0.05-0.2"};
            s.separator = u'.';
            desk.saveSettings(s);
            const struct {
                const char* date;
                const char16_t *no3, *po4, *fe, *change, *note;
                bool skipped;
            } entries[] = {
                {"2026-11-30", u"8", u"0.6", u"0.05", u"", u"", false},
                {"2026-12-03", u"12.5", u"0.9", u"0.1", u"", u"", false},
                {"2026-12-07", u"17", u"1.2", u"", u"50", u"подмена после чистки", false},
                {"2026-12-10", u"9", u"0.7", u"0.08", u"", u"", true},
            };
            for (const auto& e : entries) {
                zel::LogEntry entry;
                entry.separator = u'.';
                entry.date = e.date;
                entry.tests[0] = e.no3;
                entry.tests[1] = e.po4;
                entry.tests[2] = e.fe;
                entry.change = e.change;
                entry.note = e.note;
                if (e.skipped) {
                    entry.product = zel::kProducts[3];
                    entry.skipped = true;
                }
                desk.add(entry);
            }
            log.presenter().refresh();
        }
        if (i == 4) {
            // Three tanks saved as a user saves them, the last one open.
            const std::pair<const wchar_t*, const wchar_t*> tanks[] = {
                {L"Нано-куб 30 л", L"30"}, {L"Креветочник", L"60"}, {L"Травник 200 л", L"200"}};
            for (auto [name, volume] : tanks) {
                w.setNameDialog(
                    [name](HWND, const std::wstring&, const std::wstring&, const std::wstring&) {
                        return std::optional<std::wstring>(name);
                    });
                SendMessageW(w.edit(zel::Edit1), WM_SETTEXT, 0, LPARAM(volume));
                SendMessageW(w.control("TankSaveAs"), BM_CLICK, 0, 0);
            }
        }
        RedrawWindow(w.hwnd(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        zel::win::processPendingMessages(w);
        Sleep(300);
        zel::win::processPendingMessages(w);
        const std::wstring path = folder + L"\\tab" + std::to_wstring(i + 1) + L".bmp";
        if (!saveBmp(w.hwnd(), path)) {
            std::fprintf(stderr, "window_shots: cannot write tab%d.bmp\n", i + 1);
            ++failed;
        }
    }
    return failed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_shots FOLDER [DPI]\n");
        return 2;
    }
    const std::filesystem::path store = std::filesystem::temp_directory_path() / L"zelcalc-shots";
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
    const int failed = shoot(argv[1], argc > 2 ? _wtoi(argv[2]) : 96, store / L"zelcalc.db");
    std::filesystem::remove_all(store, ec);
    return failed ? 1 : 0;
}
