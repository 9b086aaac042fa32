// window_test.exe: drives the real Win32 window through its messages, as a
// user and the system would (WM_CHAR, WM_SETTEXT, BM_CLICK, tab selection,
// mouse presses, Tab), and reads every result back with WM_GETTEXT. The
// error box, the browser and the tanks' dialogs are replaced by recorders
// that answer as the test says; Timer1 is stopped and its ticks are sent as
// WM_TIMER, so nothing waits on the clock and no check depends on whether a
// second has passed on a busy machine. Each window keeps its tanks in a file
// of its own under the temporary folder, made only when a tank is saved.
//
// Expected texts are the worked examples of the dosing tables and the
// calculators, written with a comma and compared in the separator of the
// regional settings. Prints every failure and closes with "N passed, N failed".

#include <windows.h>
// The tab control's messages and what accessibility tools call; need
// windows.h first.
#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "calc/planwriters.h"
#include "layout/links.h"
#include "layout/logbook.h"
#include "layout/page.h"
#include "layout/tanks.h"
#include "numrules/errors.h"
#include "storage/store.h"
#include "tests/scenarios/scenarios.h"
#include "win/logbook.h"
#include "win/namedialog.h"
#include "win/window.h"

using namespace zel;
using zel::win::TForm2;

namespace {

int passed = 0, failed = 0;

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

void check(bool ok, const std::string& what, const std::wstring& got = L"", bool showGot = false) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAIL %s%s%s\n", what.c_str(), showGot ? ", got " : "", utf8(got).c_str());
}

// Where this run's tanks files go: a folder of its own under the temporary
// folder, removed at the end.
std::filesystem::path testFolder() {
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (L"zelcalc-window-test-" + std::to_wstring(GetCurrentProcessId()));
    return folder;
}

// A tanks file for one window, in a folder that does not exist yet.
std::filesystem::path freshStore() {
    static int made = 0;
    return testFolder() / (L"store" + std::to_wstring(++made)) / L"zelcalc.db";
}

// One window with recorders in place of the error box, the browser and the
// tanks' dialogs, its Timer1 stopped unless the test runs on the clock.
class Window {
  public:
    explicit Window(bool clock = false, std::filesystem::path tanks = freshStore())
        : store(tanks), w_(GetModuleHandleW(nullptr), std::move(tanks)) {
        if (!clock) KillTimer(w_.hwnd(), 1);
        separator = win::regionalDecimalSeparator();
        w_.setErrorBox([this](HWND, const std::wstring& caption, const std::wstring& text) {
            boxes.push_back(text);
            captions.push_back(caption);
        });
        w_.setUrlOpener([this](HWND owner, const char* address) {
            opened.push_back(address);
            owners.push_back(owner);
        });
        w_.setNameDialog([this](HWND owner, const std::wstring& caption, const std::wstring& prompt,
                                const std::wstring& initial) {
            asked.push_back({owner, caption, prompt, initial});
            return name;
        });
        w_.setConfirmBox([this](HWND owner, const std::wstring& caption, const std::wstring& text) {
            asked.push_back({owner, caption, text, L""});
            return yes;
        });
        // A save's question, shown among the boxes, answered "over".
        w_.setQuestionBox([this](HWND, const std::wstring&, const std::wstring& text,
                                 const std::array<std::wstring, 3>&) {
            boxes.push_back(text);
            return 0;
        });
        w_.setExchangeDialog([this](HWND owner, bool exporting, const std::wstring& suggested) {
            asked.push_back({owner, exporting ? L"export" : L"import", suggested, L""});
            return file;
        });
        w_.show(SW_SHOWNORMAL);
        pump();
    }

    HWND control(const char* name) const { return w_.control(name); }
    HWND edit(int field) const { return w_.edit(Field(field)); }

    // A worked-example text in the regional separator: "2,667" -> "2.667".
    std::wstring local(std::wstring text) const {
        for (wchar_t& c : text)
            if (c == L',') c = wchar_t(separator);
        return text;
    }

    std::wstring text(HWND h) const {
        wchar_t buffer[256] = {};
        SendMessageW(h, WM_GETTEXT, 256, LPARAM(buffer));
        return buffer;
    }
    std::wstring text(int field) const { return text(edit(field)); }

    // A text put in from outside the keyboard, as a paste of the whole field.
    void paste(int field, const std::wstring& t) {
        SendMessageW(edit(field), WM_SETTEXT, 0, LPARAM(t.c_str()));
    }
    // Typed over the whole text, key by key.
    void type(int field, const std::wstring& keys) {
        SendMessageW(edit(field), EM_SETSEL, 0, -1);
        keystrokes(field, keys);
    }
    // Typed at the end of the text.
    void append(int field, const std::wstring& keys) {
        SendMessageW(edit(field), EM_SETSEL, 0x7fff, 0x7fff);
        keystrokes(field, keys);
    }
    void keystrokes(int field, const std::wstring& keys) {
        for (wchar_t k : keys) SendMessageW(edit(field), WM_CHAR, k, 0);
    }
    void tick() { SendMessageW(w_.hwnd(), WM_TIMER, 1, 0); }
    void click(const char* name) { SendMessageW(control(name), BM_CLICK, 0, 0); }
    void openTab(int index) {
        HWND tabs = w_.pageControl();
        SendMessageW(tabs, TCM_SETCURSEL, index, 0);
        NMHDR n{tabs, UINT_PTR(GetDlgCtrlID(tabs)), UINT(TCN_SELCHANGE)};
        SendMessageW(w_.hwnd(), WM_NOTIFY, n.idFrom, LPARAM(&n));
    }
    // A left click posted to a control, through the message loop.
    void press(HWND h) {
        PostMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        pump();
    }
    // A key pressed on the focused control, through the message loop.
    void key(UINT vk) {
        PostMessageW(GetFocus(), WM_KEYDOWN, vk, 0);
        PostMessageW(GetFocus(), WM_KEYUP, vk, 0xC0000000);
        pump();
    }
    // A key pressed with modifiers held (VK_CONTROL, VK_SHIFT), through the
    // message loop: the thread's key state says they are down meanwhile.
    void chord(std::initializer_list<BYTE> held, UINT vk) {
        BYTE state[256] = {};
        GetKeyboardState(state);
        BYTE pressed[256];
        std::copy(std::begin(state), std::end(state), pressed);
        for (BYTE h : held) pressed[h] = 0x80;
        SetKeyboardState(pressed);
        PostMessageW(GetFocus(), WM_KEYDOWN, vk, 0);
        PostMessageW(GetFocus(), WM_KEYUP, vk, 0xC0000000);
        pump();
        SetKeyboardState(state);
    }
    // A right click's context menu on a control, at its top-left corner.
    void contextMenu(HWND on) {
        RECT r;
        GetWindowRect(on, &r);
        SendMessageW(on, WM_CONTEXTMENU, WPARAM(on), MAKELPARAM(r.left + 2, r.top + 2));
        pump();
    }
    // The tanks tab.
    std::wstring title() const { return text(w_.hwnd()); }
    std::vector<std::wstring> listed() const {
        HWND list = control(layout::kTankList);
        std::vector<std::wstring> names;
        for (int i = 0; i < int(SendMessageW(list, LB_GETCOUNT, 0, 0)); ++i) {
            std::wstring n(size_t(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            n.resize(size_t(SendMessageW(list, LB_GETTEXT, i, LPARAM(n.data()))));
            names.push_back(n);
        }
        return names;
    }
    std::wstring selected() const {
        const LRESULT at = SendMessageW(control(layout::kTankList), LB_GETCURSEL, 0, 0);
        return at == LB_ERR ? L"" : listed()[size_t(at)];
    }
    // A tank selected in the list as a click selects it: the selection, and
    // the notice the list sends its parent.
    void selectTank(const std::wstring& tank) {
        HWND list = control(layout::kTankList);
        const LRESULT at = SendMessageW(list, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(tank.c_str()));
        SendMessageW(list, LB_SETCURSEL, WPARAM(at), 0);
        SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     LPARAM(list));
    }
    bool enabled(const char* name) const { return IsWindowEnabled(control(name)); }

    TForm2& window() { return w_; }
    void pump() { win::processPendingMessages(w_); }
    bool shown(const char* name) const { return IsWindowVisible(control(name)); }
    bool shownEdit(int field) const { return IsWindowVisible(edit(field)); }
    bool enabled(int field) const { return IsWindowEnabled(edit(field)); }
    void settingChanged() { SendMessageW(w_.hwnd(), WM_SETTINGCHANGE, 0, LPARAM(L"intl")); }
    void separatorFrom(std::function<char16_t()> source) {
        w_.setSeparatorSource(std::move(source));
    }

    char16_t separator;
    std::vector<std::wstring> boxes, captions;
    std::vector<std::string> opened;
    std::vector<HWND> owners;
    // The tanks' dialogs: what each asked, and the answers they give.
    struct Asked {
        HWND owner;
        std::wstring caption, text, initial;  // a file dialog: "export" or "import", the suggestion
    };
    std::vector<Asked> asked;
    std::optional<std::wstring> name;  // typed into the name dialog; nothing: Cancel
    bool yes = false;                  // the answer to a question
    std::wstring file;                 // chosen in a file dialog; empty: Cancel
    const std::filesystem::path store;

  private:
    TForm2 w_;
};

struct Cell {
    int field;
    const wchar_t* text;
};

void expectCells(const Window& x, std::initializer_list<Cell> cells, const std::string& when) {
    for (const Cell& c : cells) {
        const std::wstring got = x.text(c.field);
        check(got == x.local(c.text), when + ": Edit" + std::to_string(c.field), got, true);
    }
}

// Each dosing mode: the Macro captions, which target is enabled and which
// Macro rows show; a click on the selected button changes nothing.
void dosingModes() {
    struct Row {
        const char* button;
        const wchar_t* no3Caption;
        const wchar_t* po4Caption;
        bool edit2, edit3, no3Rows, po4Rows;
    };
    const Row rows[] = {
        {"RzRadioButton2", L"ZEL Macro, по NO3, ml", L"ZEL Macro, по PO4 ml", false, true, false,
         true},
        {"RzRadioButton3", L"Zel Macro N+\u041A ml", L"Zel Macro P+\u041A ml", true, true, true,
         true},
        {"RzRadioButton3", L"Zel Macro N+\u041A ml", L"Zel Macro P+\u041A ml", true, true, true,
         true},
        {"RzRadioButton1", L"ZEL Macro, по NO3, ml", L"ZEL Macro, по PO4 ml", true, false, true,
         false},
    };
    Window x;
    check(x.enabled(2) && !x.enabled(3) && x.shownEdit(26) && !x.shownEdit(33),
          "start: nitrate mode");
    for (const Row& r : rows) {
        x.click(r.button);
        const std::string name = r.button;
        check(SendMessageW(x.control(r.button), BM_GETCHECK, 0, 0) == BST_CHECKED,
              name + " selected");
        for (int f : {7, 86})
            check(x.text(f) == r.no3Caption, name + " NO3 caption", x.text(f), true);
        for (int f : {8, 87})
            check(x.text(f) == r.po4Caption, name + " PO4 caption", x.text(f), true);
        check(x.enabled(2) == r.edit2 && x.enabled(3) == r.edit3, name + " enabled targets");
        for (int f : {7, 26, 31, 60}) check(x.shownEdit(f) == r.no3Rows, name + " NO3 row shown");
        for (int f : {8, 33, 38, 61}) check(x.shownEdit(f) == r.po4Rows, name + " PO4 row shown");
    }
    x.openTab(1);
    check(x.shownEdit(104) && !x.shownEdit(111), "nitrate mode in Variant 2");
}

// The error box is captioned with the application title, and the pasted text
// stays in its field.
void errorBoxCaption() {
    Window x;
    x.tick();
    x.paste(2, L"1a");
    check(x.text(2) == L"1a", "the pasted text stays", x.text(2), true);
    check(x.captions.size() == 1 && x.captions[0] == L"window_test",
          "box caption: the application title", x.captions.empty() ? L"" : x.captions[0], true);
}

// A press on the header, outside the page control, refreshes no calculator.
void pressOutsideThePages() {
    Window x;
    x.openTab(2);
    x.press(x.control("TabSheet7"));
    SendMessageW(x.edit(84), WM_SETTEXT, 0, LPARAM(L"typed over"));
    x.press(x.edit(1));
    check(x.text(84) == L"typed over", "a press on the header refreshes nothing", x.text(84), true);
    check(x.boxes.empty(), "calculators: no error box");
}

namespace sc = zel::scenarios;

std::vector<std::vector<std::wstring>> logTable(const Window& x);
void selectLogRow(Window& x, int row);

// The notes of the logbook table's rows, in its order.
std::vector<std::wstring> logNotes(const Window& x) {
    std::vector<std::wstring> notes;
    for (const auto& row : logTable(x)) notes.push_back(row.back());
    return notes;
}

// One step of the shared table, through the window's messages: keys as
// WM_CHAR, pastes as WM_SETTEXT, the mode and tank buttons as BM_CLICK, the
// tabs as TCN_SELCHANGE, Timer1 as WM_TIMER, a press over the pages, a tank
// selected as the list reports a click; the name dialog answers the step's
// name and a deletion is confirmed.
void run(Window& x, const sc::Step& step) {
    const std::wstring text(step.text.begin(), step.text.end());
    switch (step.act) {
        case sc::Act::Tick:
            x.tick();
            break;
        case sc::Act::Type:
            x.type(step.field, text);
            break;
        case sc::Act::Append:
            x.append(step.field, text);
            break;
        case sc::Act::Paste: {
            const std::u16string t = sc::local(step.text, x.separator);
            x.paste(step.field, std::wstring(t.begin(), t.end()));
            break;
        }
        case sc::Act::Mode: {
            const char* buttons[] = {"RzRadioButton1", "RzRadioButton2", "RzRadioButton3"};
            x.click(buttons[step.index]);
            break;
        }
        case sc::Act::Tab:
            x.openTab(step.index);
            break;
        case sc::Act::Press:
            x.press(x.control("TabSheet7"));
            break;
        case sc::Act::TankSaveAs:
        case sc::Act::TankSave:
        case sc::Act::TankRename:
            x.name = text;
            x.click(step.act == sc::Act::TankSaveAs ? layout::kTankSaveAs
                    : step.act == sc::Act::TankSave ? layout::kTankSave
                                                    : layout::kTankRename);
            break;
        case sc::Act::TankSelect:
            x.selectTank(text);
            break;
        case sc::Act::TankOpen:
            x.click(layout::kTankOpen);
            break;
        case sc::Act::TankDelete:
            x.yes = true;
            x.click(layout::kTankDelete);
            break;
        case sc::Act::TankUndo:
            x.click(layout::kTankUndo);
            break;
        case sc::Act::TankDefaults:
            x.click(layout::kTankDefaults);
            break;
        case sc::Act::LogNo3:
        case sc::Act::LogSettings: {
            // The tab opened, as the user would, reads the open tank.
            x.openTab(5);
            win::LogTab& log = x.window().logbook();
            const auto [first, second] = sc::words(step.text);
            layout::TankOutcome done;
            if (step.act == sc::Act::LogNo3) {
                LogEntry e;
                e.date = zel::toUtf8(first);
                e.tests[kTestNo3] = sc::local(second, x.separator);
                e.separator = x.separator;
                done = log.desk().add(e);
            } else {
                TankSettings s = log.desk().settings();
                s.changePercent = sc::local(first, x.separator);
                s.band[0] = sc::local(second, x.separator);
                s.separator = x.separator;
                done = log.desk().saveSettings(s);
            }
            check(done.ok, "scenario: the logbook took the record",
                  std::wstring(done.problem.begin(), done.problem.end()), true);
            log.presenter().refresh();
            break;
        }
        case sc::Act::UptakeApply:
        case sc::Act::UptakeUndo: {
            x.openTab(5);
            const char* button =
                step.act == sc::Act::UptakeApply ? layout::kUptakeApply : layout::kUptakeUndo;
            check(x.enabled(button), std::string("scenario: ") + button + " enabled");
            x.click(button);
            break;
        }
        case sc::Act::LogOpen:
            x.openTab(5);
            break;
        case sc::Act::LogNote: {
            x.openTab(5);
            const auto [date, note] = sc::words(step.text);
            LogEntry e;
            e.date = zel::toUtf8(date);
            e.tests[kTestNo3] = u"10";
            e.note = note;
            e.separator = x.separator;
            const layout::TankOutcome done = x.window().logbook().desk().add(e);
            check(done.ok, "scenario: the logbook took the entry",
                  std::wstring(done.problem.begin(), done.problem.end()), true);
            break;
        }
        case sc::Act::LogSaveSettings:
            if (!step.text.empty()) {
                const std::u16string band = sc::local(step.text, x.separator);
                SetWindowTextW(x.control(layout::kSetBand[0]),
                               std::wstring(band.begin(), band.end()).c_str());
            }
            check(x.enabled(layout::kSetSave), "scenario: the settings' Save enabled");
            x.click(layout::kSetSave);
            break;
        case sc::Act::LogDeleteNoted: {
            const std::vector<std::wstring> notes = logNotes(x);
            const auto at = std::find(notes.begin(), notes.end(), text);
            check(at != notes.end(), "scenario: the row to delete is shown", text, true);
            if (at == notes.end()) break;
            selectLogRow(x, int(at - notes.begin()));
            x.yes = true;
            check(x.enabled(layout::kLogDelete), "scenario: Delete enabled");
            x.click(layout::kLogDelete);
            break;
        }
        case sc::Act::OtherVolume:
        case sc::Act::OtherSettings:
        case sc::Act::OtherNote:
            sc::otherProgram(step, x.store);
            break;
    }
}

// The shared table of scenarios, each in a window of its own on an empty
// tanks file.
void sharedScenarios() {
    for (const sc::Scenario& s : sc::all()) {
        Window x;
        const std::string name = s.name;
        for (const sc::Step& step : s.steps) run(x, step);
        for (const sc::Cell& c : s.cells) {
            const std::u16string want = sc::local(c.text, x.separator);
            const std::wstring got = x.text(c.field);
            check(got == std::wstring(want.begin(), want.end()),
                  name + ": Edit" + std::to_string(int(c.field)), got, true);
        }
        std::vector<std::wstring> boxes;
        for (std::u16string_view b : s.boxes) boxes.emplace_back(b.begin(), b.end());
        check(x.boxes == boxes, name + ": error boxes", std::to_wstring(x.boxes.size()) + L" shown",
              true);
        if (s.tanks) {
            check(x.title() == std::wstring(s.title.begin(), s.title.end()), name + ": the title",
                  x.title(), true);
            std::vector<std::wstring> listed;
            for (std::u16string_view n : s.listed) listed.emplace_back(n.begin(), n.end());
            check(x.listed() == listed, name + ": the tanks listed",
                  std::to_wstring(x.listed().size()) + L" listed", true);
        }
        if (!s.stored.empty()) {
            const std::u16string stored = sc::storedSummary(x.store);
            check(stored == s.stored, name + ": the file holds",
                  std::wstring(stored.begin(), stored.end()), true);
            std::vector<std::wstring> notes;
            for (std::u16string_view n : s.notes) notes.emplace_back(n.begin(), n.end());
            check(logNotes(x) == notes, name + ": the logbook's rows",
                  std::to_wstring(logNotes(x).size()) + L" rows", true);
        }
        // Every other field as the Qt window shows it after the same actions.
        const std::u16string_view* every = sc::everyField(s.name);
        check(every != nullptr, name + ": texts recorded for every field");
        if (!every) continue;
        for (int f = 1; f < kFieldCount; ++f) {
            if (!x.edit(f)) continue;  // Edit63 and Edit141 do not exist
            const std::u16string want = sc::local(every[f - 1], x.separator);
            const std::wstring got = x.text(f);
            if (got != std::wstring(want.begin(), want.end()))
                check(false, name + ": every field, Edit" + std::to_string(f), got, true);
        }
    }
}

// The heading shows with the plan tabs only; Tab walks the window's order,
// skipping the disabled Edit3; the links open their fixed addresses; a
// settings change brings a new separator.
void frame() {
    Window x;
    // A tool-window caption with a close box only, fixed size, and still a
    // task-bar button of its own.
    HWND w = GetAncestor(x.edit(1), GA_ROOT);
    const LONG_PTR style = GetWindowLongPtrW(w, GWL_STYLE);
    const LONG_PTR exStyle = GetWindowLongPtrW(w, GWL_EXSTYLE);
    check((exStyle & WS_EX_TOOLWINDOW) && (exStyle & WS_EX_APPWINDOW),
          "tool window, task-bar button");
    check((style & WS_SYSMENU) && !(style & (WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX)),
          "close box only, fixed size");
    check(x.text(w) == L"Калькулятор удобрений ZEL  ulvora beta  0.2 ", "caption", x.text(w), true);
    check(GetFocus() == x.edit(1), "Edit1 has the focus at start");
    check(x.shown("GroupBox3") && x.shown("Image1"), "heading shown at start");
    const std::pair<int, bool> tabs[] = {{2, false}, {0, true},  {3, false},
                                         {1, true},  {4, false}, {0, true}};
    for (auto [tab, heading] : tabs) {
        x.openTab(tab);
        check(x.shown("GroupBox3") == heading && x.shown("Image1") == heading,
              "heading after opening tab " + std::to_string(tab));
        check(x.shown(layout::pageRows()[size_t(tab)].name),
              "page shown: tab " + std::to_string(tab));
    }

    x.openTab(0);
    SetFocus(x.edit(1));
    const int order[] = {2, 4, 5};
    for (int f : order) {
        x.key(VK_TAB);
        check(GetFocus() == x.edit(f), "Tab reaches Edit" + std::to_string(f));
    }
    x.key(VK_TAB);
    check(GetFocus() == x.control("RzPageControl1"), "Tab reaches the page control");

    x.openTab(3);
    const std::pair<const char*, const char*> links[] = {
        {"Label8", layout::kLinks.discussionThread},
        {"Label44", layout::kLinks.discussionThread},
        {"Label38", layout::kLinks.lineSite},
        {"Label41", layout::kLinks.firstForum},
    };
    for (auto [label, address] : links) {
        x.opened.clear();
        x.press(x.control(label));
        check(x.opened.size() == 1 && x.opened[0] == address,
              std::string(label) + " opens its page");
        check(x.owners.size() == 1 && x.owners[0] == w, std::string(label) + ": owned by Form2");
        x.owners.clear();
    }
    check(x.text(x.control("Label42")) == L"www.aquaflora.example", "Label42 shows its host");
    // The pointing hand over a link, the arrow over a plain label.
    const auto cursorOver = [&](const char* label) {
        SendMessageW(x.control(label), WM_SETCURSOR, WPARAM(x.control(label)),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    check(cursorOver("Label8") == LoadCursorW(nullptr, IDC_HAND), "hand over Label8");
    check(cursorOver("Label40") != LoadCursorW(nullptr, IDC_HAND), "no hand over Label40");

    char16_t sep = u',';
    x.separatorFrom([&sep] { return sep; });
    sep = u'.';
    x.settingChanged();
    x.openTab(2);
    x.type(73, L"1.5");
    check(x.text(75) == L"-2.46", "a settings change brings the full stop", x.text(75), true);
}

// Moved to a display of 144 dpi, the window keeps the design scaled by one
// and a half, halves rounded up: client 788 x 486 -> 1182 x 729, Edit1 at
// 492, 9 (74 x 21) -> 738, 14 (111 x 32), the page control at 8, 161
// (772 x 312) -> 12, 242 (1158 x 468); the texts stay.
// How far right the ink of a control's text reaches, drawn at 0 in the
// control's font on a wide white bitmap.
int inkRightOf(HWND h) {
    wchar_t text[256] = {};
    GetWindowTextW(h, text, 256);
    const int width = 2000, height = 80;
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, HFONT(SendMessageW(h, WM_GETFONT, 0, 0)));
    RECT all{0, 0, width, height};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 0, 0, text, lstrlenW(text));
    GdiFlush();
    const auto* px = static_cast<const DWORD*>(bits);
    int right = 0;
    for (int y = 0; y < height; ++y)
        for (int x = right; x < width; ++x)
            if ((px[y * width + x] & 0xFFFFFF) != 0xFFFFFF) right = x + 1;
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return right;
}

void otherResolution() {
    Window x;
    x.tick();
    HWND w = GetAncestor(x.edit(1), GA_ROOT);
    // The frame the system suggests: the window's own frame around the new
    // client size.
    RECT frame, inner;
    GetWindowRect(w, &frame);
    GetClientRect(w, &inner);
    RECT suggested{frame.left, frame.top, frame.right + 1182 - inner.right,
                   frame.bottom + 729 - inner.bottom};
    SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(144, 144), LPARAM(&suggested));
    const auto placed = [&](HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    RECT client;
    GetClientRect(w, &client);
    check(client.right == 1182 && client.bottom == 729, "144 dpi: client 1182 x 729",
          std::to_wstring(client.right) + L" x " + std::to_wstring(client.bottom), true);
    const struct {
        const char* name;
        RECT want;
    } rows[] = {
        {"Edit1", {738, 14, 738 + 111, 14 + 32}},
        {"RzPageControl1", {12, 242, 12 + 1158, 242 + 468}},
        {"GroupBox3", {864, 26, 864 + 294, 26 + 155}},
    };
    for (const auto& r : rows) {
        const RECT got = placed(x.control(r.name));
        check(EqualRect(&got, &r.want), std::string("144 dpi: ") + r.name,
              std::to_wstring(got.left) + L"," + std::to_wstring(got.top) + L" " +
                  std::to_wstring(got.right - got.left) + L"x" +
                  std::to_wstring(got.bottom - got.top),
              true);
    }
    expectCells(x, {{1, L"100"}, {26, L"1"}}, "144 dpi");

    // Every header caption is shown to its last glyph: the label is as wide
    // as the ink of its text, drawn in its font ("мг/л" lost its "л").
    for (const char* name : {"Label1", "Label2", "Label3", "Label5", "Label6", "Label43"}) {
        HWND label = x.control(name);
        RECT r;
        GetClientRect(label, &r);
        const int ink = inkRightOf(label);
        check(ink <= r.right, std::string("144 dpi: ") + name + " shows its whole caption",
              std::to_wstring(ink) + L" px of ink in " + std::to_wstring(r.right), true);
        // ... and ends before the button or field right of it on its line,
        // as at 96 dpi (type rounded up ran "мг/л" under them).
        const RECT at = placed(label);
        int next = INT_MAX;
        for (HWND c = GetWindow(GetParent(label), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            const RECT o = placed(c);
            const int middle = (o.top + o.bottom) / 2;
            if (c != label && IsWindowVisible(c) && o.left > at.left && middle > at.top &&
                middle < at.bottom)
                next = std::min(next, int(o.left));
        }
        check(next == INT_MAX || at.left + ink <= next,
              std::string("144 dpi: ") + name + "'s caption ends before the control right of it",
              std::to_wstring(at.left + ink) + L" against " + std::to_wstring(next), true);
    }
}

// Timer1 runs by itself once a second: whenever its ticks come, the second
// one fills the plan (this holds however busy the machine is).
void timerRuns() {
    // The earlier windows' ends asked the thread to quit; that request would
    // stop the pump before any timer message.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    Window x(true);
    const DWORD start = GetTickCount();
    while (x.text(26).empty() && GetTickCount() - start < 60000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        x.pump();
    }
    check(x.text(26) == L"1", "Timer1 fills the plan by itself", x.text(26), true);
}

// The focus leaves with the window and comes back to the same control when
// the window is activated again (after an error box, or another program).
void focusComesBack() {
    Window x;
    HWND w = GetAncestor(x.edit(1), GA_ROOT);
    for (int f : {4, 73}) {
        x.openTab(f == 73 ? 2 : 0);
        SetFocus(x.edit(f));
        SendMessageW(w, WM_ACTIVATE, WA_INACTIVE, 0);
        SetFocus(nullptr);  // what the system does when another window is activated
        SendMessageW(w, WM_ACTIVATE, WA_ACTIVE, 0);
        check(GetFocus() == x.edit(f), "focus back on Edit" + std::to_string(f));
    }
    // Through the system: another window of the program is activated and
    // then the calculator again; a key typed then reaches the field.
    x.openTab(0);
    SetFocus(x.edit(5));
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetActiveWindow(other);
    x.pump();
    SetActiveWindow(w);
    x.pump();
    check(GetFocus() == x.edit(5), "focus back on Edit5 after another window");
    DestroyWindow(other);
    x.pump();
    // A first activation with nothing kept: the first control of the order.
    Window y;
    HWND wy = GetAncestor(y.edit(1), GA_ROOT);
    SendMessageW(wy, WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(nullptr);
    y.openTab(3);  // the info tab: nothing on it takes the focus
    SendMessageW(wy, WM_ACTIVATE, WA_ACTIVE, 0);
    check(GetFocus() != wy && GetFocus() != nullptr,
          "activation never leaves the focus on the window");
}

// The arrow keys on the focused mode button move the selection round the
// three modes, as in a dialog's radio group, and apply the mode.
void modeArrows() {
    Window x;
    const struct {
        UINT key;
        const char* selected;
        bool edit2, edit3;
    } steps[] = {
        {VK_DOWN, "RzRadioButton2", false, true}, {VK_RIGHT, "RzRadioButton3", true, true},
        {VK_DOWN, "RzRadioButton1", true, false}, {VK_UP, "RzRadioButton3", true, true},
        {VK_LEFT, "RzRadioButton2", false, true},
    };
    SetFocus(x.control("RzRadioButton1"));
    for (const auto& s : steps) {
        x.key(s.key);
        const std::string name = std::string("arrow to ") + s.selected;
        check(GetFocus() == x.control(s.selected), name + ": focused");
        int checked = 0;
        for (const char* b : {"RzRadioButton1", "RzRadioButton2", "RzRadioButton3"})
            checked += SendMessageW(x.control(b), BM_GETCHECK, 0, 0) == BST_CHECKED;
        check(checked == 1 && SendMessageW(x.control(s.selected), BM_GETCHECK, 0, 0) == BST_CHECKED,
              name + ": the only one selected");
        check(x.enabled(2) == s.edit2 && x.enabled(3) == s.edit3, name + ": its mode applied");
    }
    check(x.boxes.empty(), "mode arrows: no error box");
}

// Where the exports are left for the parsers of exports_check.py: the folder
// of ZEL_EXPORT_DIR (a path of the build machine, seen through Wine's Z:), or
// the temporary folder.
std::wstring exportFolder() {
    wchar_t buffer[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"ZEL_EXPORT_DIR", buffer, MAX_PATH)) {
        std::wstring path = std::wstring(L"Z:") + buffer;
        std::replace(path.begin(), path.end(), L'/', L'\\');
        CreateDirectoryW(path.c_str(), nullptr);
        return path;
    }
    GetTempPathW(MAX_PATH, buffer);
    return std::wstring(buffer) + L"zelcalc-exports";
}

std::wstring clipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"(clipboard busy)";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(GlobalLock(h));
        GlobalUnlock(h);
    }
    CloseClipboard();
    return text;
}

void setClipboardText(const std::wstring& text) {
    HGLOBAL m = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(m)));
    GlobalUnlock(m);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, m);
    CloseClipboard();
}

std::vector<std::wstring> split(const std::wstring& text, const std::wstring& by) {
    std::vector<std::wstring> parts;
    size_t at = 0;
    for (size_t next; (next = text.find(by, at)) != std::wstring::npos; at = next + by.size())
        parts.push_back(text.substr(at, next - at));
    parts.push_back(text.substr(at));
    return parts;
}

// What a page painter drew into an enhanced metafile: its texts in order and
// the colours of its brushes.
struct Drawn {
    std::vector<std::wstring> texts;
    std::vector<COLORREF> brushes;
    RECT bounds{};
};

Drawn drawnIn(HENHMETAFILE emf) {
    Drawn d;
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    d.bounds = {header.rclBounds.left, header.rclBounds.top, header.rclBounds.right,
                header.rclBounds.bottom};
    EnumEnhMetaFile(
        nullptr, emf,
        [](HDC, HANDLETABLE*, const ENHMETARECORD* r, int, LPARAM data) -> int {
            auto& d = *reinterpret_cast<Drawn*>(data);
            if (r->iType == EMR_EXTTEXTOUTW) {
                const auto* t = reinterpret_cast<const EMREXTTEXTOUTW*>(r);
                const auto* chars = reinterpret_cast<const wchar_t*>(
                    reinterpret_cast<const BYTE*>(r) + t->emrtext.offString);
                d.texts.emplace_back(chars, t->emrtext.nChars);
            } else if (r->iType == EMR_CREATEBRUSHINDIRECT) {
                d.brushes.push_back(reinterpret_cast<const EMRCREATEBRUSHINDIRECT*>(r)->lb.lbColor);
            }
            return 1;
        },
        &d, nullptr);
    return d;
}

// The plan tabs' commands: the context menu of a plan tab's field and label,
// Ctrl+Shift+C into the clipboard, the calendar through the Save dialog,
// Ctrl+P onto a page; none of them on the calculators' tab.
void planExports() {
    Window x;
    // The plans filled: the second pass reads what the first one left.
    x.tick();
    x.tick();
    const std::wstring folder = exportFolder();
    CreateDirectoryW(folder.c_str(), nullptr);

    std::vector<std::wstring> saveSuggestions;
    std::wstring savePath;
    x.window().setSaveDialog([&](HWND owner, const std::wstring& suggested) {
        saveSuggestions.push_back(suggested);
        check(owner == x.window().hwnd(), "the Save dialog is owned by the window");
        return savePath;
    });
    HDC page = nullptr;
    int printDialogs = 0;
    x.window().setPrintDialog([&](HWND owner) {
        ++printDialogs;
        check(owner == x.window().hwnd(), "the Print dialog is owned by the window");
        return page;
    });
    std::vector<std::wstring> menuItems, grayedItems;
    std::wstring choose;
    int menus = 0;
    x.window().setMenuShower([&](HWND, HMENU menu, POINT) -> UINT {
        ++menus;
        menuItems.clear();
        grayedItems.clear();
        UINT chosen = 0;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t item[128] = {};
            GetMenuStringW(menu, UINT(i), item, 128, MF_BYPOSITION);
            menuItems.push_back(split(item, L"\t")[0]);
            const bool grayed = GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED;
            if (grayed) grayedItems.push_back(menuItems.back());
            if (menuItems.back() == choose && !grayed) chosen = GetMenuItemID(menu, i);
        }
        return chosen;
    });

    // Ctrl+Shift+C on Вариант 1: the table of both plans, one line per row.
    x.openTab(0);
    SetFocus(x.edit(1));
    setClipboardText(L"untouched");
    x.chord({VK_CONTROL, VK_SHIFT}, 'C');
    const std::wstring table = clipboardText();
    const std::vector<std::wstring> rows = split(table, L"\r\n");
    check(rows.size() == 1 + 2 * 10 + 1 && rows.back().empty(),
          "Ctrl+Shift+C: heading, 20 rows, CRLF after each", table, true);
    check(rows[0] == L"Вариант\tСтрока\tПн\tВт\tСр\tЧт\tПт\tСб\tВс\tПовышение, мг/л",
          "Ctrl+Shift+C: the heading", rows[0], true);
    const std::wstring macro =
        L"1\tZEL Macro, по NO3, ml\t\t1\t\t1\t\tКонтроль\t1\t" + x.local(L"2,667");
    check(rows.size() > 1 && rows[1] == macro, "Ctrl+Shift+C: Macro of Variant 1",
          rows.size() > 1 ? rows[1] : L"", true);
    {
        std::ofstream out(std::filesystem::path(folder + L"\\clipboard.txt"), std::ios::binary);
        const std::string bytes = utf8(table);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // The separator the window ran with, for the parsers' expected amounts.
        std::ofstream(std::filesystem::path(folder + L"\\separator.txt")) << char(x.separator);
    }

    // The context menu of a plan field: the field's own entries, then the plan's.
    choose = L"Копировать план";
    setClipboardText(L"untouched");
    x.contextMenu(x.edit(26));
    const std::vector<std::wstring> planItems = {L"Копировать план", L"Печать…",
                                                 L"Печать с графиками…", L"Сохранить в календарь…"};
    check(menus == 1 && menuItems.size() >= planItems.size() &&
              std::equal(planItems.begin(), planItems.end(), menuItems.end() - 4),
          "a plan field's menu ends with the plan's commands");
    check(std::find(grayedItems.begin(), grayedItems.end(), L"Печать с графиками…") !=
              grayedItems.end(),
          "no tank open: Печать с графиками… waits for one");
    check(std::find(menuItems.begin(), menuItems.end(), L"&Копировать") != menuItems.end(),
          "a plan field's menu keeps the field's Copy");
    check(clipboardText() == table, "the menu's Копировать план copies the same table");

    // Сохранить в календарь… on Вариант 2, from a label of its page.
    x.openTab(1);
    choose = L"Сохранить в календарь…";
    for (int variant : {1, 2}) {
        x.openTab(variant - 1);
        savePath = folder + L"\\plan" + std::to_wstring(variant) + L".ics";
        DeleteFileW(savePath.c_str());
        x.contextMenu(x.edit(variant == 1 ? 26 : 104));
        std::ifstream in(std::filesystem::path(savePath), std::ios::binary);
        const std::string ics{std::istreambuf_iterator<char>(in), {}};
        check(ics.rfind("BEGIN:VCALENDAR\r\n", 0) == 0 &&
                  ics.find("END:VCALENDAR") != std::string::npos,
              "variant " + std::to_string(variant) + ": the calendar saved whole");
        check(!saveSuggestions.empty() && saveSuggestions.back().ends_with(
                                              L"ZEL вариант " + std::to_wstring(variant) + L".ics"),
              "variant " + std::to_string(variant) + ": the suggested name",
              saveSuggestions.empty() ? L"" : saveSuggestions.back(), true);
    }
    // A cancelled dialog writes nothing; a folder that does not exist is one box.
    x.openTab(0);
    savePath.clear();
    const size_t suggestions = saveSuggestions.size();
    x.contextMenu(x.edit(26));
    check(saveSuggestions.size() == suggestions + 1 && x.boxes.empty(), "a cancelled save: no box");
    savePath = folder + L"\\no such folder\\plan.ics";
    x.contextMenu(x.edit(26));
    check(x.boxes.size() == 1 &&
              x.boxes[0].starts_with(L"Не удалось сохранить «" + savePath + L"»: "),
          "a save into a missing folder: one box", x.boxes.empty() ? L"" : x.boxes[0], true);
    x.boxes.clear();

    // Ctrl+P: the shared page of both plans, painted onto the dialog's page.
    x.openTab(0);
    SetFocus(x.edit(1));
    page = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    x.chord({VK_CONTROL}, 'P');
    HENHMETAFILE emf = CloseEnhMetaFile(page);
    page = nullptr;
    const Drawn drawn = drawnIn(emf);
    DeleteEnhMetaFile(emf);
    check(printDialogs == 1, "Ctrl+P asks for a printer once");
    const Page want = planPage(x.window().planSheet(), kA4);
    // Every box's text is drawn, in the page's order: whole, cut short with
    // "…" where it does not fit, or (wrapped) its first word on a line.
    size_t at = 0, missing = 0;
    std::wstring firstMissing;
    for (const PageBox& b : want.boxes) {
        if (b.text.empty()) continue;
        const std::wstring text(b.text.begin(), b.text.end());
        const auto fits = [&](const std::wstring& d) {
            if (b.fit == TextFit::Wrap) return text.starts_with(d.substr(0, d.find(L' ')));
            if (d == text) return true;
            return d.ends_with(L"…") && d.size() > 1 && text.starts_with(d.substr(0, d.size() - 1));
        };
        const auto found = std::find_if(drawn.texts.begin() + long(at), drawn.texts.end(), fits);
        if (found == drawn.texts.end()) {
            if (!missing++) firstMissing = text;
            continue;
        }
        at = size_t(found - drawn.texts.begin()) + 1;
    }
    check(missing == 0 && !drawn.texts.empty(), "Ctrl+P: every text of the page drawn in order",
          firstMissing, true);
    check(std::find(drawn.texts.begin(), drawn.texts.end(), L"Калькулятор удобрений ZEL") !=
              drawn.texts.end(),
          "Ctrl+P: the page's title");
    for (auto [name, fill] :
         {std::pair{"yellow", layout::kYellow}, {"money green", layout::kMoneyGreen}})
        check(std::find(drawn.brushes.begin(), drawn.brushes.end(), RGB(fill.r, fill.g, fill.b)) !=
                  drawn.brushes.end(),
              std::string("Ctrl+P: cells filled ") + name);

    // On the calculators' tab the plan's commands are not there.
    x.openTab(2);
    SetFocus(x.edit(80));
    setClipboardText(L"untouched");
    x.chord({VK_CONTROL, VK_SHIFT}, 'C');
    x.chord({VK_CONTROL}, 'P');
    // Its own menu would be the system's, modal: a label of the page instead.
    x.contextMenu(x.control("GroupBox5"));
    check(clipboardText() == L"untouched" && printDialogs == 1 && menus == 5,
          "calculators' tab: no plan command");

    // Printing with the charts, once a tank is open: the plans' page, then
    // the page of the tank's charts under its name, every text of it in
    // order; the plain Печать… keeps to the plans.
    check(!x.window().logbook().presenter().printedCharts(), "no tank open: no charts to print");
    x.name = L"Печатный";
    x.click(layout::kTankSaveAs);
    x.openTab(0);
    choose = L"Печать с графиками…";
    page = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    x.contextMenu(x.edit(26));
    emf = CloseEnhMetaFile(page);
    page = nullptr;
    const Drawn both = drawnIn(emf);
    DeleteEnhMetaFile(emf);
    std::vector<std::wstring> chartTexts;
    const auto tank = [&] { return std::find(both.texts.begin(), both.texts.end(), L"Печатный"); };
    const std::optional<TankCharts> printed = x.window().logbook().presenter().printedCharts();
    if (printed)
        for (const PageChart& c : chartPage(*printed, kA4).charts)
            for (const ChartShape& shape : c.layout.shapes)
                if (const auto* t = std::get_if<ChartText>(&shape))
                    chartTexts.emplace_back(t->text.begin(), t->text.end());
    check(printed && printDialogs == 2 &&
              std::find(grayedItems.begin(), grayedItems.end(), choose) == grayedItems.end() &&
              tank() != both.texts.end() &&
              std::find(both.texts.begin(), tank(), L"Калькулятор удобрений ZEL") != tank() &&
              std::vector(tank() + 1, both.texts.end()) == chartTexts,
          "Печать с графиками…: the plans, then the tank's name and its charts' texts",
          both.texts.empty() ? L"" : both.texts.back(), true);
    check(std::find(drawn.texts.begin(), drawn.texts.end(), L"NO3, мг/л") == drawn.texts.end(),
          "Печать… prints no chart");
    check(x.boxes.empty(), "plan exports: no error box");
}

// A tab's caption as the tab control keeps it.
std::wstring tabCaption(HWND tabs, int tab) {
    wchar_t caption[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = 64;
    SendMessageW(tabs, TCM_GETITEMW, tab, LPARAM(&item));
    return caption;
}

// Where the tab row's tabs belong at 96 dpi, by the Linux window's rule:
// side by side from the left edge, each its caption's width in the row's
// font, the padding on both sides and the bevelled corner wide.
std::vector<RECT> tabPlaces(HWND tabs) {
    HDC dc = GetDC(tabs);
    HGDIOBJ old = SelectObject(dc, HFONT(SendMessageW(tabs, WM_GETFONT, 0, 0)));
    std::vector<RECT> places;
    for (int i = 0, x = 0; i < int(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)); ++i) {
        const std::wstring caption = tabCaption(tabs, i);
        SIZE size{};
        GetTextExtentPoint32W(dc, caption.c_str(), int(caption.size()), &size);
        const int w = int(size.cx) + 2 * layout::kTabRow.padding + layout::kTabRow.cut;
        places.push_back({x, 0, x + w, layout::kTabHeight});
        x += w;
    }
    SelectObject(dc, old);
    ReleaseDC(tabs, dc);
    return places;
}

// The tab row as the Linux window draws it (layout::kTabRow), painted into a
// bitmap: the open tab's bevelled corner and silver outline opening into the
// white page, the other tabs two pixels lower, white right of the tabs (no
// system grey), the pane in a silver frame; and its keys.
void tabRow() {
    Window x;
    HWND tabs = x.control("RzPageControl1");
    RECT client;
    GetClientRect(tabs, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(tabs, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    const auto at = [&](int px, int py) { return GetPixel(dc, px, py); };
    const COLORREF silver = RGB(192, 192, 192), white = RGB(255, 255, 255);
    const std::vector<RECT> places = tabPlaces(tabs);
    const int rowH = layout::kTabHeight;
    const int l0 = int(places[0].left), r0 = int(places[0].right) - 2, l1 = int(places[1].left);
    struct Pixel {
        const char* what;
        int x, y;
        COLORREF want;
    } pixels[] = {
        {"the open tab's left edge is silver", l0, 8, silver},
        {"the open tab's top is silver", l0 + 10, 0, silver},
        {"the open tab's cut corner is white outside", r0, 0, white},
        {"the open tab's cut corner is drawn", r0 - 3, 3, silver},
        {"the open tab opens into its page", l0 + 10, rowH - 1, white},
        {"a closed tab stands two pixels lower", l1 + 10, 0, white},
        {"a closed tab's top", l1 + 10, 2, silver},
        {"a closed tab's foot on the pane's frame", l1 + 10, rowH - 1, silver},
        {"the second tab's left edge, after the first's width", l1, 8, silver},
        {"a gap of one pixel between the tabs", l1 - 1, 8, white},
        {"the last tab's right edge, after the widths of all", int(places.back().right) - 2, 8,
         silver},
        {"white right of the tabs", int(places.back().right) + 20, 5, white},
        {"the pane's left frame", 0, rowH + 20, silver},
        {"the pane's bottom frame", 40, client.bottom - 1, silver},
        {"the pane inside", 3, rowH + 3, white},
    };
    for (const Pixel& p : pixels) {
        const COLORREF got = at(p.x, p.y);
        check(got == p.want, std::string("tab row: ") + p.what,
              std::to_wstring(GetRValue(got)) + L"," + std::to_wstring(GetGValue(got)) + L"," +
                  std::to_wstring(GetBValue(got)),
              true);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);

    // The tab names stay in the system's control, where the row's
    // accessible object reads them.
    const wchar_t* names[] = {L"Вариант 1", L"Вариант 2", L"Другие расчёты",
                              L"Инфо",      L"Аквариумы", L"Журнал"};
    check(places.size() == std::size(names), "tab row: a place for every tab");
    for (int i = 0; i < int(std::size(names)); ++i) {
        const std::wstring caption = tabCaption(tabs, i);
        check(caption == names[i], "tab name " + std::to_string(i), caption, true);
    }

    // Ctrl+Tab, Ctrl+PgDn forward, Ctrl+Shift+Tab, Ctrl+PgUp back, round the
    // row, from a field of the header; the arrows on the focused tab row.
    const auto page = [&] { return int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); };
    SetFocus(x.edit(1));
    struct Step {
        const char* keys;
        std::initializer_list<BYTE> held;
        UINT vk;
        int page;
    } steps[] = {
        {"Ctrl+Tab", {VK_CONTROL}, VK_TAB, 1},
        {"Ctrl+PgDn", {VK_CONTROL}, VK_NEXT, 2},
        {"Ctrl+PgDn", {VK_CONTROL}, VK_NEXT, 3},
        {"Ctrl+Tab", {VK_CONTROL}, VK_TAB, 4},
        {"Ctrl+PgDn", {VK_CONTROL}, VK_NEXT, 5},
        {"Ctrl+Tab round", {VK_CONTROL}, VK_TAB, 0},
        {"Ctrl+Shift+Tab round", {VK_CONTROL, VK_SHIFT}, VK_TAB, 5},
        {"Ctrl+PgUp", {VK_CONTROL}, VK_PRIOR, 4},
        {"Ctrl+PgUp", {VK_CONTROL}, VK_PRIOR, 3},
    };
    // The logbook's page comes after the window's own.
    const auto pageName = [](int i) {
        return size_t(i) < layout::pageRows().size() ? layout::pageRows()[size_t(i)].name
                                                     : layout::kLogPage;
    };
    for (const Step& s : steps) {
        x.chord(s.held, s.vk);
        check(page() == s.page, std::string(s.keys) + " opens page " + std::to_string(s.page),
              std::to_wstring(page()), true);
        check(x.shown(pageName(s.page)), std::string(s.keys) + ": its page shown");
    }
    check(GetFocus() == x.edit(1), "Ctrl+Tab keeps the focus on a header field");
    SetFocus(tabs);
    x.key(VK_LEFT);
    check(page() == 2, "Left on the tab row opens the page before", std::to_wstring(page()), true);
    check(x.shown(layout::pageRows()[2].name), "Left: its page shown");
    check(x.boxes.empty(), "tab row: no error box");
}

// Events an accessibility tool hears from the window, recorded by a hook
// that the message loop calls.
struct Heard {
    DWORD event;
    HWND hwnd;
    LONG object, child;
};
std::vector<Heard> heard;
void CALLBACK hear(HWINEVENTHOOK, DWORD event, HWND h, LONG object, LONG child, DWORD, DWORD) {
    heard.push_back({event, h, object, child});
}

// The tab row as a screen reader reads it, through the system's
// accessibility interface (MSAA, which UI Automation bridges): a page-tab
// list of five named tabs, the open one selected, each where it is drawn,
// opened by its default action or by taking the selection; and the events
// of a tab opened from the keyboard.
void tabRowReadAloud() {
    Window x;
    HWND tabs = x.control("RzPageControl1");
    IAccessible* row = nullptr;
    const HRESULT got = AccessibleObjectFromWindow(tabs, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                   reinterpret_cast<void**>(&row));
    check(SUCCEEDED(got) && row, "tab row: an accessible object");
    if (!row) return;
    const auto child = [](LONG id) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = id;
        return v;
    };
    const auto role = [&](LONG id) {
        VARIANT r;
        VariantInit(&r);
        row->get_accRole(child(id), &r);
        return r.vt == VT_I4 ? r.lVal : -1;
    };
    const auto state = [&](LONG id) {
        VARIANT r;
        VariantInit(&r);
        row->get_accState(child(id), &r);
        return r.vt == VT_I4 ? r.lVal : 0;
    };
    // A text the object gives, or "" when it gives none.
    const auto text = [&](auto method, LONG id) {
        BSTR b = nullptr;
        const HRESULT h = (row->*method)(child(id), &b);
        std::wstring t = SUCCEEDED(h) && b ? std::wstring(b, SysStringLen(b)) : L"";
        SysFreeString(b);
        return t;
    };
    const auto page = [&] { return int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); };

    long count = 0;
    row->get_accChildCount(&count);
    check(count == 6, "tab row: six tabs", std::to_wstring(count), true);
    check(role(CHILDID_SELF) == ROLE_SYSTEM_PAGETABLIST, "tab row: a page-tab list");
    const wchar_t* names[] = {L"Вариант 1", L"Вариант 2", L"Другие расчёты",
                              L"Инфо",      L"Аквариумы", L"Журнал"};
    for (LONG i = 1; i <= LONG(std::size(names)); ++i) {
        const std::wstring name = text(&IAccessible::get_accName, i);
        const std::string which = "tab " + std::to_string(i);
        check(name == names[i - 1], which + ": its name", name, true);
        check(role(i) == ROLE_SYSTEM_PAGETAB, which + ": a page tab");
        check(bool(state(i) & STATE_SYSTEM_SELECTED) == (i == page() + 1),
              which + ": selected when open");
        check(bool(state(i) & STATE_SYSTEM_SELECTABLE), which + ": selectable");
    }
    check(text(&IAccessible::get_accDefaultAction, 3) == L"Переключить", "a tab's default action");

    // Where a tab is drawn, and the tab there.
    long l = 0, t = 0, w = 0, h = 0;
    row->accLocation(&l, &t, &w, &h, child(2));
    RECT drawn = tabPlaces(tabs)[1];
    MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&drawn), 2);
    check(l == drawn.left && t == drawn.top && w == drawn.right - drawn.left && w > 0 &&
              h == drawn.bottom - drawn.top,
          "tab 2: its place on the screen");
    VARIANT hit;
    VariantInit(&hit);
    row->accHitTest(l + w / 2, t + h / 2, &hit);
    check(hit.vt == VT_I4 && hit.lVal == 2, "tab 2: found at its middle");

    // Opened by the tool: the page and its show handler, as a press.
    check(row->accDoDefaultAction(child(3)) == S_OK && page() == 2,
          "tab 3's default action opens it", std::to_wstring(page()), true);
    check(x.shown(layout::pageRows()[2].name), "tab 3's default action: its page shown");
    check(row->accSelect(SELFLAG_TAKESELECTION, child(1)) == S_OK && page() == 0,
          "taking tab 1's selection opens it", std::to_wstring(page()), true);
    check(x.shown(layout::pageRows()[0].name), "taking tab 1's selection: its page shown");
    VARIANT selection;
    VariantInit(&selection);
    row->get_accSelection(&selection);
    check(selection.vt == VT_I4 && selection.lVal == 1, "the selection is the open tab");
    check(row->accSelect(SELFLAG_ADDSELECTION, child(2)) == E_INVALIDARG && page() == 0,
          "one tab open at a time: adding to the selection is refused");

    // A tab opened from the keyboard is announced: selection, and the focus
    // on it while the row has the focus.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, hear,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    SetFocus(tabs);
    heard.clear();
    x.key(VK_RIGHT);
    x.pump();
    UnhookWinEvent(hook);
    const auto announced = [&](DWORD event) {
        return std::any_of(heard.begin(), heard.end(), [&](const Heard& e) {
            return e.event == event && e.hwnd == tabs && e.object == OBJID_CLIENT && e.child == 2;
        });
    };
    check(page() == 1, "Right on the tab row opens tab 2", std::to_wstring(page()), true);
    check(announced(EVENT_OBJECT_SELECTION), "tab 2 announced as selected");
    check(announced(EVENT_OBJECT_FOCUS), "tab 2 announced as focused");
    check(bool(state(2) & STATE_SYSTEM_FOCUSED), "tab 2 is focused");
    row->Release();
    check(x.boxes.empty(), "tab row read aloud: no error box");
}

// --- The tanks tab ---

namespace fs = std::filesystem;

const std::wstring kNoTankTitle = L"Калькулятор удобрений ZEL  ulvora beta  0.2 ";

std::wstring wide(std::u16string_view s) {
    return std::wstring(s.begin(), s.end());
}

// A file's bytes, or "(none)" when there is no file.
std::string bytesOf(const fs::path& file) {
    if (!fs::exists(file)) return "(none)";
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// What the window starts with, by what its tanks file holds: the design
// with no file, with a file of no tank, or with a damaged file (said in one
// box and moved aside whole); the tank opened last, with its mode, its
// texts in the fields and no pass run yet. Starting writes nothing.
void tankStart() {
    using storage::Store;
    struct Case {
        const char* what;
        void (*make)(const fs::path& file);
        const wchar_t* volume;  // Edit1
        const char* mode;       // the selected mode button
        std::optional<std::u16string> open;
        std::vector<std::wstring> listed;
        bool damaged = false;
    };
    const Case cases[] = {
        {"no file", [](const fs::path&) {}, L"100", "RzRadioButton1", {}, {}},
        {"a file without tanks",
         [](const fs::path& file) {
             Store s(file);
             s.create(u"Нано", designInputs(u','));
             s.remove(u"Нано");
         },
         L"100",
         "RzRadioButton1",
         {},
         {}},
        {"two tanks, one opened last",
         [](const fs::path& file) {
             Store s(file);
             TankInputs nano = designInputs(u',');
             nano.texts[0] = u"60";
             nano.texts[1] = u"10";
             nano.mode = DosingMode::Phosphate;
             s.create(u"Нано", nano);
             s.create(u"Большой", designInputs(u','));
             s.setLastOpened(u"Нано");
         },
         L"60",
         "RzRadioButton2",
         u"Нано",
         {L"Большой", L"Нано"}},
        {"a damaged file",
         [](const fs::path& file) {
             fs::create_directories(file.parent_path());
             std::ofstream(file, std::ios::binary) << "zelcalc tanks\n" << std::string(5000, 'x');
         },
         L"100",
         "RzRadioButton1",
         {},
         {},
         true},
    };
    for (const Case& c : cases) {
        const fs::path file = freshStore();
        c.make(file);
        const std::string before = bytesOf(file);
        const std::string what = std::string("start, ") + c.what;
        {
            Window x(false, file);
            check(x.text(1) == c.volume && x.text(26).empty(),
                  what + ": Edit1 before the first pass", x.text(1), true);
            check(SendMessageW(x.control(c.mode), BM_GETCHECK, 0, 0) == BST_CHECKED,
                  what + ": the mode selected");
            check(x.enabled(2) == (c.mode != std::string("RzRadioButton2")),
                  what + ": the mode applied");
            check(x.title() == wide(layout::windowTitle(c.open, false)), what + ": the title",
                  x.title(), true);
            check(x.listed() == c.listed, what + ": the tanks listed");
            check(x.selected() == (c.open ? wide(*c.open) : L""), what + ": the open tank selected",
                  x.selected(), true);
            if (c.damaged) {
                const std::wstring said = L"Файл аквариумов «" + file.wstring() + L"» повреждён";
                check(x.boxes.size() == 1 && x.boxes[0].starts_with(said), what + ": one box",
                      x.boxes.empty() ? L"" : x.boxes[0], true);
                size_t aside = 0;
                for (const auto& e : fs::directory_iterator(file.parent_path()))
                    aside += e.path() != file && bytesOf(e.path()) == before;
                check(!fs::exists(file) && aside == 1, what + ": moved aside whole");
            } else {
                check(x.boxes.empty(), what + ": no box", std::to_wstring(x.boxes.size()), true);
            }
            // A user's first seconds: the passes run, the tanks file stays.
            x.tick();
            x.tick();
        }
        if (!c.damaged)
            check(bytesOf(file) == before && (fs::exists(file.parent_path()) || before == "(none)"),
                  what + ": nothing written");
    }
}

// Two windows on one file: what one saves or deletes, the other lists at
// its next tick.
void twoWindowsOneFile() {
    const fs::path file = freshStore();
    Window a(false, file), b(false, file);
    a.name = L"Общий";
    a.click(layout::kTankSaveAs);
    b.tick();
    check(b.listed() == std::vector<std::wstring>{L"Общий"} && b.title() == kNoTankTitle,
          "two windows: a tank saved in one is listed in the other at its tick");
    b.selectTank(L"Общий");
    b.yes = true;
    b.click(layout::kTankDelete);
    a.tick();
    check(a.listed().empty() && a.title() == kNoTankTitle,
          "two windows: the open tank deleted in the other is gone from list and title", a.title(),
          true);
    check(a.boxes.empty() && b.boxes.empty(), "two windows: no error box");
}

// The tanks tab's buttons and dialogs beyond the shared table: what each
// dialog asks and of whom, a cancelled dialog changing nothing, the
// buttons that need a selection or a deletion, the status line, a double
// click, and the exchange file out and back in; each failure one box, the
// tanks as they were.
void tankButtons() {
    using namespace layout;
    Window x;
    const HWND w = x.window().hwnd();
    HWND list = x.control(kTankList);
    const std::wstring dataFile = L"\nФайл данных: " + x.store.wstring();
    const auto status = [&] { return x.text(x.control(kTankStatus)); };
    const auto savedVolume = [&](const std::wstring& tank) {
        const auto t = storage::Store(x.store).find(std::u16string(tank.begin(), tank.end()));
        return t ? wide(t->inputs.texts[0]) : L"(none)";
    };
    check(!x.enabled(kTankOpen) && !x.enabled(kTankRename) && !x.enabled(kTankDelete) &&
              !x.enabled(kTankUndo) && x.enabled(kTankSave) && x.enabled(kTankSaveAs),
          "tanks: what needs a selection or a deletion waits");
    check(status() == L"Аквариум не открыт: поля не сохраняются." + dataFile,
          "tanks: the status with no tank open", status(), true);

    // "Сохранить" with no tank open asks a name; Cancel saves nothing.
    x.click(kTankSave);
    check(x.asked.size() == 1 && x.asked[0].owner == w && x.asked[0].caption == L"Аквариумы" &&
              x.asked[0].text == L"Название нового аквариума:" && x.asked[0].initial.empty(),
          "tanks: saving with none open asks a new name");
    check(x.listed().empty() && !fs::exists(x.store.parent_path()),
          "tanks: a cancelled name saves nothing, makes no file");

    // Any Unicode name: listed, selected, open.
    const std::wstring nano = L"Нано «ночь» \U0001F41F";
    x.name = nano;
    x.click(kTankSaveAs);
    check(x.listed() == std::vector<std::wstring>{nano} && x.selected() == nano &&
              x.title() == kNoTankTitle + L"— " + nano,
          "tanks: saved as new, listed, selected, in the title", x.title(), true);
    check(status() == L"Открыт аквариум «" + nano + L"»" + dataFile, "tanks: the status names it",
          status(), true);
    check(x.enabled(kTankOpen) && x.enabled(kTankRename) && x.enabled(kTankDelete),
          "tanks: a selected tank can be opened, renamed, deleted");

    // Renaming asks with the name in the prompt and in the field.
    x.asked.clear();
    x.name.reset();
    x.click(kTankRename);
    check(x.asked.size() == 1 &&
              x.asked[0].text == wide(askRename(std::u16string(nano.begin(), nano.end()))) &&
              x.asked[0].initial == nano && x.listed() == std::vector<std::wstring>{nano},
          "tanks: renaming asks with the old name; Cancel keeps it");

    // Deleting asks once: No keeps the tank, Yes deletes it until Undo.
    x.asked.clear();
    x.click(kTankDelete);
    check(x.asked.size() == 1 && x.asked[0].owner == w &&
              x.asked[0].text == wide(confirmDelete(std::u16string(nano.begin(), nano.end()))) &&
              x.listed().size() == 1,
          "tanks: deleting asks; No keeps the tank");
    x.yes = true;
    x.openTab(4);
    SetFocus(x.control(kTankDelete));
    x.click(kTankDelete);
    check(x.listed().empty() && x.enabled(kTankUndo) && !x.enabled(kTankOpen) &&
              x.title() == kNoTankTitle,
          "tanks: Yes deletes it; Undo can put it back");
    check(GetFocus() == list, "tanks: the focus leaves the greyed Delete for the list");
    x.click(kTankUndo);
    check(x.listed() == std::vector<std::wstring>{nano} && x.selected() == nano &&
              !x.enabled(kTankUndo),
          "tanks: put back, selected");

    // A double click opens the selected tank: a what-if edit undone.
    x.click(kTankOpen);
    x.type(1, L"75");
    check(x.title() == kNoTankTitle + L"— " + nano + L" *", "tanks: a what-if edit stars the title",
          x.title(), true);
    SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_DBLCLK),
                 LPARAM(list));
    check(x.text(1) == L"100" && x.title() == kNoTankTitle + L"— " + nano,
          "tanks: a double click opens the tank as saved", x.text(1), true);

    // Export: the Save dialog suggests the layout's name; the file whole.
    const fs::path exported = testFolder() / L"tanks.json";
    x.asked.clear();
    x.file = exported.wstring();
    x.click(kTankExport);
    const std::string bytes = bytesOf(exported);
    check(x.asked.size() == 1 && x.asked[0].caption == L"export" &&
              x.asked[0].text.ends_with(L"\\zelcalc-tanks.json"),
          "tanks: the export dialog suggests zelcalc-tanks.json",
          x.asked.empty() ? L"" : x.asked[0].text, true);
    check(bytes.find("\"zelcalc-tanks\"") != std::string::npos &&
              bytes.find("\"Нано «ночь» \xF0\x9F\x90\x9F\"") != std::string::npos &&
              bytes.ends_with("}\n"),
          "tanks: exported whole, the name in UTF-8");

    // Import over a name that exists: asked once; No imports nothing, Yes
    // replaces it with the file's.
    x.type(1, L"80");
    x.click(kTankSave);
    x.asked.clear();
    x.yes = false;
    x.click(kTankImport);
    check(x.asked.size() == 2 && x.asked[0].caption == L"import" &&
              x.asked[1].caption == L"Импорт аквариумов" &&
              x.asked[1].text == wide(confirmReplace({std::u16string(nano.begin(), nano.end())})),
          "tanks: importing existing names asks once");
    check(savedVolume(nano) == L"80", "tanks: No imports nothing", savedVolume(nano), true);
    x.yes = true;
    x.click(kTankImport);
    check(savedVolume(nano) == L"100", "tanks: Yes replaces it from the file", savedVolume(nano),
          true);
    check(x.boxes.empty(), "tanks: no error box so far", x.boxes.empty() ? L"" : x.boxes[0], true);

    // Each failure: one box with its text, the tanks as they were.
    std::ofstream(testFolder() / L"not-an-export.json") << "{not json";
    const struct {
        const char* what;
        const char* button;
        std::wstring file;
        std::wstring said;
    } failures[] = {
        {"an export into a missing folder", kTankExport,
         (testFolder() / L"no such folder" / L"t.json").wstring(), L"Не удалось сохранить «"},
        {"an import of a file that is not an export", kTankImport,
         (testFolder() / L"not-an-export.json").wstring(),
         L"Файл не импортирован, ничего не изменено: "},
        {"an import of a missing file", kTankImport, (testFolder() / L"missing.json").wstring(),
         L"Не удалось прочитать «"},
        {"a name taken", kTankSaveAs, L"", L"Аквариум с таким названием уже есть."},
    };
    x.name = nano;
    for (const auto& f : failures) {
        x.boxes.clear();
        x.file = f.file;
        x.click(f.button);
        check(x.boxes.size() == 1 && x.boxes[0].starts_with(f.said),
              std::string("tanks: ") + f.what + ": one box", x.boxes.empty() ? L"" : x.boxes[0],
              true);
        check(x.listed() == std::vector<std::wstring>{nano} && savedVolume(nano) == L"100",
              std::string("tanks: ") + f.what + ": nothing changed");
    }

    // Cancelled file dialogs do nothing.
    x.boxes.clear();
    x.file.clear();
    x.click(kTankExport);
    x.click(kTankImport);
    check(x.boxes.empty() && x.listed().size() == 1, "tanks: cancelled file dialogs do nothing");
}

// The name dialog itself, answered from a thread timer while it is up: it
// shows its caption, the prompt and the name it starts with (selected), and
// gives back what was typed (any Unicode) on Enter or OK, nothing on Esc.
struct NameAnswer {
    const wchar_t* typed;  // nullptr: keep the text
    UINT key;              // VK_RETURN, VK_ESCAPE, or 0 for a click on OK
};
struct NameSeen {
    std::wstring caption, prompt, field;
    DWORD selectedTo = 0;
};
const NameAnswer* answer = nullptr;
NameSeen seen;

void CALLBACK answerNameDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM found) {
            wchar_t cls[16] = {};
            GetClassNameW(h, cls, 16);
            if (std::wstring(cls) != L"#32770" || !IsWindowVisible(h)) return TRUE;
            *reinterpret_cast<HWND*>(found) = h;
            return FALSE;
        },
        LPARAM(&dialog));
    if (!dialog) return;
    KillTimer(nullptr, timer);
    const NameAnswer& a = *answer;
    NameSeen& seen = ::seen;
    const auto textOf = [](HWND h) {
        wchar_t t[256] = {};
        GetWindowTextW(h, t, 256);
        return std::wstring(t);
    };
    HWND field = FindWindowExW(dialog, nullptr, L"Edit", nullptr);
    seen.caption = textOf(dialog);
    seen.prompt = textOf(FindWindowExW(dialog, nullptr, L"Static", nullptr));
    seen.field = textOf(field);
    DWORD from = 0;
    SendMessageW(field, EM_GETSEL, WPARAM(&from), LPARAM(&seen.selectedTo));
    if (a.typed) SendMessageW(field, WM_SETTEXT, 0, LPARAM(a.typed));
    if (a.key) {
        PostMessageW(field, WM_KEYDOWN, a.key, 0);
        PostMessageW(field, WM_KEYUP, a.key, 0xC0000000);
    } else {
        SendMessageW(FindWindowExW(dialog, nullptr, L"Button", L"ОК"), BM_CLICK, 0, 0);
    }
}

void nameDialog() {
    const struct {
        const char* what;
        const wchar_t* initial;
        NameAnswer answer;
        std::optional<std::wstring> want;
    } cases[] = {
        {"Enter gives the name typed",
         L"",
         {L"Аквариум «Ω» \U0001F41F", VK_RETURN},
         L"Аквариум «Ω» \U0001F41F"},
        {"OK gives the name it started with", L"Нано", {nullptr, 0}, L"Нано"},
        {"Esc gives nothing", L"Нано", {L"Другое", VK_ESCAPE}, std::nullopt},
    };
    Window x;
    // The earlier windows' ends asked the thread to quit; a dialog's own
    // loop would end on that request at once.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    for (const auto& c : cases) {
        answer = &c.answer;
        seen = {};
        SetTimer(nullptr, 0, 20, answerNameDialog);
        const auto got = win::askName(x.window().hwnd(), L"Аквариумы", L"Название:", c.initial);
        const std::string what = std::string("name dialog: ") + c.what;
        check(got == c.want, what, got.value_or(L"(nothing)"), true);
        check(seen.caption == L"Аквариумы" && seen.prompt == L"Название:" &&
                  seen.field == c.initial && seen.selectedTo == wcslen(c.initial),
              what + ": caption, prompt and the name selected",
              seen.caption + L" | " + seen.prompt + L" | " + seen.field, true);
    }
    answer = nullptr;
}

// --- The logbook tab ---

// The entry editor, worked from a thread timer while it is up: `script`
// gets the dialog and does what a user would.
std::function<void(HWND)> editorScript;
bool editorSeen = false;

void CALLBACK workEditor(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND h, LPARAM found) {
            wchar_t cls[16] = {};
            GetClassNameW(h, cls, 16);
            if (std::wstring(cls) != L"#32770" || !IsWindowVisible(h)) return TRUE;
            *reinterpret_cast<HWND*>(found) = h;
            return FALSE;
        },
        LPARAM(&dialog));
    if (!dialog) return;
    KillTimer(nullptr, timer);
    editorSeen = true;
    editorScript(dialog);
}

// Runs `act` (a click, a key) with the editor worked by `script`; whether
// the editor came up.
bool withEditor(const std::function<void(HWND)>& script, const std::function<void()>& act) {
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    editorScript = script;
    editorSeen = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, workEditor);
    act();
    if (!editorSeen) KillTimer(nullptr, timer);
    return editorSeen;
}

std::wstring textIn(HWND h) {
    wchar_t t[256] = {};
    GetWindowTextW(h, t, 256);
    return t;
}

// The logbook table's rows, each its cells as the list view shows them.
std::vector<std::vector<std::wstring>> logTable(const Window& x) {
    HWND table = x.control(layout::kLogTable);
    std::vector<std::vector<std::wstring>> rows;
    for (int i = 0; i < int(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0)); ++i) {
        std::vector<std::wstring> cells;
        for (int c = 0; c < int(layout::kLogColumns); ++c) {
            wchar_t buffer[256] = {};
            LVITEMW item{};
            item.iSubItem = c;
            item.pszText = buffer;
            item.cchTextMax = 256;
            SendMessageW(table, LVM_GETITEMTEXTW, i, LPARAM(&item));
            cells.push_back(buffer);
        }
        rows.push_back(cells);
    }
    return rows;
}

// A control's client area as it shows on the screen, row by row, each
// pixel 0xRRGGBB; its width in `width`.
std::vector<DWORD> shownPixels(HWND h, int& width) {
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT r;
    GetClientRect(h, &r);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof bi.bmiHeader, r.right, -r.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(h);
    HDC dc = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const DWORD*>(bits);
    std::vector<DWORD> pixels(px, px + long(r.right) * r.bottom);
    for (DWORD& p : pixels) p &= 0xFFFFFF;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(h, screen);
    width = r.right;
    return pixels;
}

// The pixels of a control as it shows on the screen that are not white.
int inkOf(HWND h) {
    int width = 0;
    const std::vector<DWORD> pixels = shownPixels(h, width);
    return int(std::count_if(pixels.begin(), pixels.end(), [](DWORD p) { return p != 0xFFFFFF; }));
}

// A row of the logbook selected as a click selects it.
void selectLogRow(Window& x, int row) {
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(x.control(layout::kLogTable), LVM_SETITEMSTATE, row, LPARAM(&state));
}

// The logbook tab with no tank, then with one: entries added through the
// editor's keys, refusals in one box naming the field with the editor left
// open and nothing stored, an entry edited from Enter on its row, deleted
// after a Yes and put back.
void logbook() {
    using namespace layout;
    Window x;
    x.window().logbook().setToday([] { return *parseDate("2026-12-10"); });
    x.openTab(5);
    check(x.shown(kLogPage), "logbook: the sixth tab shows its page");
    check(x.text(x.control(kLogStatus)) == wide(kNoTankOpen) && !x.enabled(kLogAdd) &&
              !x.enabled(kLogTable) && !x.enabled(kSetSave) && x.enabled(kLogStatus),
          "logbook: no tank open, said, the controls disabled", x.text(x.control(kLogStatus)),
          true);
    check(inkOf(x.control(kLogChart)) == 0, "logbook: no tank, the chart's white alone");

    x.name = L"Лог";
    x.click(kTankSaveAs);
    check(x.enabled(kLogAdd) && x.enabled(kLogTable) && !x.enabled(kLogEdit) &&
              !x.enabled(kLogDelete) && !x.enabled(kLogUndo),
          "logbook: a tank opened on the tanks tab: Add works, Edit and Delete need a row");
    check(x.text(x.control(kLogStatus)).find(L"Лог") != std::wstring::npos,
          "logbook: the status names the tank", x.text(x.control(kLogStatus)), true);

    // Each case fills the new entry's fields key by key (the date's and the
    // numbers' rules), then OK.
    const std::wstring sep(1, wchar_t(x.separator));
    const struct {
        const char* what;
        std::vector<std::pair<const char*, std::wstring>> keys;
        std::wstring refused;  // the box's start; empty: stored
        std::vector<std::wstring> cells;
    } cases[] = {
        {"NO3 and PO4 typed with either separator, a letter dropped",
         {{kEntryDate, L"2026-12-01"},
          {kEntryTests[0], L"12.5x"},
          {kEntryTests[1], L"0,8"},
          {kEntryChange, L"50"}},
         L"",
         {L"2026-12-01", x.local(L"12,5"), x.local(L"0,8"), L"", L"", L"", L"", L"50", L"", L""}},
        {"a date's letters dropped, a note as typed",
         {{kEntryDate, L"2026-12-0a5"}, {kEntryTests[2], L"0.1"}, {kEntryNote, L"мутно, Ω"}},
         L"",
         {L"2026-12-05", L"", L"", x.local(L"0,1"), L"", L"", L"", L"", L"", L"мутно, Ω"}},
        {"a change over 100 refused",
         {{kEntryDate, L"2026-12-06"}, {kEntryChange, L"120"}},
         L"Поле «Подмена воды, %»",
         {}},
        {"a date that does not exist refused",
         {{kEntryDate, L"2026-02-30"}, {kEntryTests[0], L"5"}},
         L"Поле «Дата»",
         {}},
    };
    std::vector<std::vector<std::wstring>> want;
    for (const auto& c : cases) {
        const std::string what = std::string("logbook: ") + c.what;
        x.boxes.clear();
        bool stillOpen = false;
        std::wstring caption;
        const bool up = withEditor(
            [&](HWND dialog) {
                caption = textIn(dialog);
                for (const auto& [name, keys] : c.keys) {
                    HWND field = win::entryControl(dialog, name);
                    SendMessageW(field, WM_SETTEXT, 0, LPARAM(L""));
                    for (wchar_t k : keys) SendMessageW(field, WM_CHAR, k, 0);
                }
                SendMessageW(win::entryControl(dialog, kEntryOk), BM_CLICK, 0, 0);
                stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
                if (stillOpen)
                    SendMessageW(win::entryControl(dialog, kEntryCancel), BM_CLICK, 0, 0);
            },
            [&] { x.click(kLogAdd); });
        check(up && caption == wide(kNewEntryCaption), what + ": the editor comes up", caption,
              true);
        if (c.refused.empty()) {
            want.push_back(c.cells);
            std::sort(want.begin(), want.end());
            check(x.boxes.empty() && !stillOpen, what + ": taken, the editor closed",
                  x.boxes.empty() ? L"" : x.boxes[0], true);
        } else {
            check(x.boxes.size() == 1 && x.boxes[0].starts_with(c.refused) && stillOpen,
                  what + ": one box naming the field, the editor left open",
                  x.boxes.empty() ? L"" : x.boxes[0], true);
        }
        x.openTab(4);
        x.openTab(5);  // read from the store again
        check(logTable(x) == want, what + ": the logbook as stored");
    }

    // The numbers stand right in their columns, the other cells left, as
    // logColumns() says: the first row's text drawn in each cell's half.
    {
        HWND table = x.control(kLogTable);
        int width = 0;
        const std::vector<DWORD> pixels = shownPixels(table, width);
        const auto& columns = logColumns();
        for (int c = 0; c < int(kLogColumns); ++c) {
            if (want[0][size_t(c)].empty()) continue;
            RECT cell{LVIR_LABEL, c, 0, 0};
            SendMessageW(table, LVM_GETSUBITEMRECT, 0, LPARAM(&cell));
            long sum = 0, count = 0;
            for (int y = std::max(0L, cell.top); y < cell.bottom; ++y)
                for (int px = std::max(0L, cell.left); px < std::min(long(width), cell.right); ++px)
                    if (pixels[size_t(y) * size_t(width) + size_t(px)] != 0xFFFFFF) {
                        sum += px;
                        ++count;
                    }
            const bool right = count > 0 && sum / count > (cell.left + cell.right) / 2;
            check(right == columns[size_t(c)].number,
                  "logbook: column " + utf8(wide(columns[size_t(c)].heading)) +
                      (columns[size_t(c)].number ? " right-aligned" : " left-aligned"),
                  want[0][size_t(c)], true);
        }
    }

    // The chart of the tank's levels, on its own white.
    check(inkOf(x.control(kLogChart)) > 1000, "logbook: a tank's chart is drawn",
          std::to_wstring(inkOf(x.control(kLogChart))), true);

    // Enter on a row edits it: the editor shows the entry; Esc keeps it.
    selectLogRow(x, 0);
    check(x.enabled(kLogEdit) && x.enabled(kLogDelete), "logbook: a row selected can be edited");
    SetFocus(x.control(kLogTable));
    std::wstring caption, no3;
    const bool up = withEditor(
        [&](HWND dialog) {
            caption = textIn(dialog);
            no3 = textIn(win::entryControl(dialog, kEntryTests[0]));
            HWND change = win::entryControl(dialog, kEntryChange);
            SendMessageW(change, WM_SETTEXT, 0, LPARAM(L"30"));
            PostMessageW(change, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(change, WM_KEYUP, VK_ESCAPE, 0xC0000000);
        },
        [&] { x.key(VK_RETURN); });
    check(up && caption == wide(kEditEntryCaption) && no3 == x.local(L"12,5"),
          "logbook: Enter on a row opens it in the editor", caption + L" | " + no3, true);
    check(logTable(x) == want, "logbook: Esc changes nothing");

    // Enter in the editor is OK: the entry changed in place.
    withEditor(
        [&](HWND dialog) {
            HWND change = win::entryControl(dialog, kEntryChange);
            SendMessageW(change, WM_SETTEXT, 0, LPARAM(L"30"));
            SetFocus(change);
            PostMessageW(change, WM_KEYDOWN, VK_RETURN, 0);
            PostMessageW(change, WM_KEYUP, VK_RETURN, 0xC0000000);
        },
        [&] {
            SendMessageW(GetParent(x.control(kLogTable)), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                         LPARAM(x.control(kLogEdit)));
        });
    want[0][7] = L"30";
    check(logTable(x) == want, "logbook: Enter in the editor stores the change");

    // Delete asks; No keeps the entry, Yes deletes it until Undo.
    x.asked.clear();
    x.yes = false;
    selectLogRow(x, 0);
    x.click(kLogDelete);
    check(x.asked.size() == 1 &&
              x.asked[0].text ==
                  L"Удалить запись журнала от 2026-12-01?\nПока окно "
                  L"открыто, её можно вернуть кнопкой «Вернуть удалённую»." &&
              logTable(x) == want,
          "logbook: deleting asks; No keeps the entry");
    x.yes = true;
    x.click(kLogDelete);
    check(logTable(x) == std::vector(want.begin() + 1, want.end()) && x.enabled(kLogUndo),
          "logbook: Yes deletes it; Undo can put it back");
    x.click(kLogUndo);
    check(logTable(x) == want && !x.enabled(kLogUndo), "logbook: Undo puts it back");

    // Accessibility tools read each field by its labels, on the tab and in
    // the editor.
    const auto accName = [](HWND h) {
        IAccessible* object = nullptr;
        std::wstring name = L"(no object)";
        if (FAILED(AccessibleObjectFromWindow(h, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                              reinterpret_cast<void**>(&object))))
            return name;
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR b = nullptr;
        name =
            SUCCEEDED(object->get_accName(self, &b)) && b ? std::wstring(b, SysStringLen(b)) : L"";
        SysFreeString(b);
        object->Release();
        return name;
    };
    const std::pair<const char*, const wchar_t*> tabNames[] = {
        {kSetTap[1], L"Из-под крана:, PO4"},
        {kSetBand[2], L"Диапазон:, Fe"},
        {kSetChangeDay, L"Подмена воды, %:"},
        {kLogChartPick, L"График:"},
    };
    for (auto [control, name] : tabNames)
        check(accName(x.control(control)) == name, std::string("logbook: named ") + control,
              accName(x.control(control)), true);
    std::wstring editorName;
    withEditor(
        [&](HWND dialog) {
            editorName = accName(win::entryControl(dialog, kEntryTests[4]));
            SendMessageW(win::entryControl(dialog, kEntryCancel), BM_CLICK, 0, 0);
        },
        [&] { x.click(kLogAdd); });
    check(editorName == L"Тест воды:, GH, °dH", "logbook: an editor's field named", editorName,
          true);

    // The settings: a refused band one box, stored nothing.
    x.boxes.clear();
    SendMessageW(x.control(kSetBand[0]), WM_SETTEXT, 0, LPARAM(L""));
    for (wchar_t k : std::wstring(L"20-5")) SendMessageW(x.control(kSetBand[0]), WM_CHAR, k, 0);
    x.click(kSetSave);
    check(x.boxes.size() == 1 && x.boxes[0].starts_with(L"Поле «Диапазон NO3, мг/л»"),
          "logbook: a band upside down refused in one box", x.boxes.empty() ? L"" : x.boxes[0],
          true);
    x.openTab(4);
    x.openTab(5);
    check(x.text(x.control(kSetBand[0])).empty(), "logbook: the refused band not stored",
          x.text(x.control(kSetBand[0])), true);
    // The keys of a band: one dash, digits and a separator on each side.
    SendMessageW(x.control(kSetBand[0]), WM_SETTEXT, 0, LPARAM(L""));
    for (wchar_t k : std::wstring(L"5.5-2x0-")) SendMessageW(x.control(kSetBand[0]), WM_CHAR, k, 0);
    check(x.text(x.control(kSetBand[0])) == x.local(L"5,5-20"), "logbook: a band's keys",
          x.text(x.control(kSetBand[0])), true);
    x.boxes.clear();
    x.click(kSetSave);
    x.openTab(4);
    x.openTab(5);
    check(x.boxes.empty() && x.text(x.control(kSetBand[0])) == x.local(L"5,5-20"),
          "logbook: a band saved", x.text(x.control(kSetBand[0])), true);

    // A text that comes in other than by keys is taken as if typed, through
    // the same rules: what they refuse is left out, a full stop types the
    // separator, and what the text replaces goes first.
    enum class Way { Paste, ShiftInsert, Drop, InputMethod };
    const struct {
        const char* what;
        Way way;
        const char* field;
        const wchar_t* start;  // all of it selected
        std::wstring put;
        std::wstring want;
    } ways[] = {
        {"a paste (the menu's Вставить)", Way::Paste, kSetChange, L"", L"5x0%", L"50"},
        {"Shift+Insert", Way::ShiftInsert, kSetTap[1], L"", L"0.5,2", x.local(L"0,52")},
        {"a drop at the end", Way::Drop, kSetBand[0], L"5-", L"2-0x,5.1", x.local(L"5-20,51")},
        {"an input method's characters", Way::InputMethod, kSetTap[0], L"", L"1a2", L"12"},
        {"a paste over a number, the separator first", Way::Paste, kSetTap[2], L"1,5", L".25",
         x.local(L",25")},
    };
    for (const auto& w : ways) {
        HWND field = x.control(w.field);
        SendMessageW(field, WM_SETTEXT, 0, LPARAM(x.local(w.start).c_str()));
        SendMessageW(field, EM_SETSEL, w.way == Way::Drop ? 0x7fff : 0, -1);
        switch (w.way) {
            case Way::Paste:
                setClipboardText(w.put);
                SendMessageW(field, WM_PASTE, 0, 0);
                break;
            case Way::ShiftInsert:
                setClipboardText(w.put);
                SetFocus(field);
                x.chord({VK_SHIFT}, VK_INSERT);
                break;
            case Way::Drop:
                SendMessageW(field, EM_REPLACESEL, TRUE, LPARAM(w.put.c_str()));
                break;
            case Way::InputMethod:
                // The system may type them as WM_CHAR, posted.
                for (wchar_t k : w.put) SendMessageW(field, WM_IME_CHAR, k, 0);
                x.pump();
                break;
        }
        check(x.text(field) == w.want, std::string("logbook: ") + w.what + " keeps the keys' rules",
              x.text(field), true);
    }
    // Undo takes the whole paste back, and a second undo brings it again.
    HWND fe = x.control(kSetTap[2]);
    SendMessageW(fe, EM_UNDO, 0, 0);
    const std::wstring undone = x.text(fe);
    SendMessageW(fe, EM_UNDO, 0, 0);
    check(undone == x.local(L"1,5") && x.text(fe) == x.local(L",25"),
          "logbook: a paste undone and done again", undone + L" | " + x.text(fe), true);

    // The editor's fields keep their rules as the tab's do.
    std::wstring date, tested;
    withEditor(
        [&](HWND dialog) {
            HWND field = win::entryControl(dialog, kEntryDate);
            SendMessageW(field, EM_SETSEL, 0, -1);
            setClipboardText(L"2026-12-0x7 ");
            SendMessageW(field, WM_PASTE, 0, 0);
            date = textIn(field);
            field = win::entryControl(dialog, kEntryTests[0]);
            SendMessageW(field, EM_REPLACESEL, TRUE, LPARAM(L"1a.5,"));
            tested = textIn(field);
            SendMessageW(win::entryControl(dialog, kEntryCancel), BM_CLICK, 0, 0);
        },
        [&] { x.click(kLogAdd); });
    check(date == L"2026-12-07" && tested == x.local(L"1,5"),
          "logbook: a paste and a drop into the editor keep the keys' rules",
          date + L" | " + tested, true);
}

}  // namespace

int wmain() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    sharedScenarios();
    dosingModes();
    errorBoxCaption();
    pressOutsideThePages();
    frame();
    otherResolution();
    timerRuns();
    focusComesBack();
    modeArrows();
    planExports();
    tabRow();
    tabRowReadAloud();
    tankStart();
    twoWindowsOneFile();
    tankButtons();
    nameDialog();
    logbook();
    std::error_code ec;
    fs::remove_all(testFolder(), ec);
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
