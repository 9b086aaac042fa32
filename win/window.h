#pragma once
// The one main window on the Win32 API. It builds its controls from the
// layout tables (layout/), keeps the Form (texts, state, handlers) and
// carries texts between the two, exactly as the Qt window does:
//
//  - a user's change of a field (typed, pasted, WM_SETTEXT from outside)
//    arrives as EN_CHANGE and goes in through Form::edited;
//  - a write from code comes back through the Form's observer, which sets
//    the field's text with its EN_CHANGE suppressed: the Form has already
//    run the change handler, nested inside the write, so it runs once;
//  - every event entry point runs its calc/ work through guarded(): a
//    NumError ends the handler chain there and is reported in one error box
//    at a time (ErrorGate), captioned with the application title.
//
// Controls keep the design's names: control("Edit26"), control("GroupBox3").
//
// The tanks tab keeps the header's five inputs and the mode in the store's
// file through layout::TankDesk (tanks.cpp): the window asks for names,
// confirmations and files, and shows what the desk tells it.

#include <windows.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "calc/errorgate.h"
#include "calc/form.h"
#include "calc/modes.h"
#include "calc/plansheet.h"
#include "calc/tankinputs.h"
#include "layout/controls.h"
#include "layout/page.h"
#include "win/platform.h"

namespace zel::layout {
class TankDesk;
struct TankOutcome;
}  // namespace zel::layout

namespace zel::win {

struct Bitmap;
class LogTab;

class TForm2 {
  public:
    // Shows an error box: owner, caption (the application title), text.
    using ErrorBox =
        std::function<void(HWND owner, const std::wstring& caption, const std::wstring& text)>;
    // Hands one of the fixed addresses of layout/links.h to the desktop,
    // with the main window as the owner of whatever the shell shows.
    using UrlOpener = std::function<void(HWND owner, const char* address)>;
    // Asks where to save a calendar, suggesting a full path: the chosen
    // path, or empty when the user cancels.
    using SaveDialog = std::function<std::wstring(HWND owner, const std::wstring& suggested)>;
    // Asks for a printer and its paper: a device context that the caller
    // deletes, or nullptr when the user cancels. An enhanced-metafile
    // context (the tests') is painted as one page, without a print job, and
    // stays its giver's.
    using PrintDialog = std::function<HDC(HWND owner)>;
    // Shows a context menu at a screen point: the command chosen, 0 for none.
    using MenuShower = std::function<UINT(HWND owner, HMENU menu, POINT at)>;
    // Asks a tank's name: caption, prompt, the text the field starts with;
    // the text typed, or nothing when the user cancels.
    using NameDialog = std::function<std::optional<std::wstring>(
        HWND owner, const std::wstring& caption, const std::wstring& prompt,
        const std::wstring& initial)>;
    // Asks a question answered Yes or No: true for Yes.
    using ConfirmBox =
        std::function<bool(HWND owner, const std::wstring& caption, const std::wstring& text)>;
    // Asks a question with three answers: caption, text, the answers' texts;
    // the index of the one chosen (the last: cancelled).
    using QuestionBox =
        std::function<int(HWND owner, const std::wstring& caption, const std::wstring& text,
                          const std::array<std::wstring, 3>& answers)>;
    // Asks for the tanks' exchange file: where to export to (`exporting`,
    // suggesting a full path) or which file to import; empty on cancel.
    using ExchangeDialog =
        std::function<std::wstring(HWND owner, bool exporting, const std::wstring& suggested)>;

    // Creates the window, hidden, with every control and Timer1 running,
    // its tanks kept in `store` (empty: no place for them). With a tank
    // opened last in that file, its texts and mode are in the fields before
    // the first recalculation; without, the window is as designed.
    // Throws std::runtime_error("Not enough timers available") when the
    // system has no timer left.
    TForm2(HINSTANCE instance, std::filesystem::path store);
    ~TForm2();
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    HWND hwnd() const { return hwnd_; }
    // A control by its design name; nullptr for a name the window lacks.
    HWND control(std::string_view name) const;
    HWND edit(Field f) const { return f > 0 && f < kFieldCount ? edits_[f] : nullptr; }
    HWND pageControl() const { return RzPageControl1; }
    // Where the tab row draws its tabs, in the page control's coordinates:
    // side by side from its left edge, each as wide as its caption, the
    // padding on both sides and the bevelled corner, as on Linux.
    const std::vector<RECT>& tabPlaces() const { return tabPlaces_; }

    Form& form() { return form_; }
    ErrorGate& errorGate() { return gate_; }
    // Tests replace the modal box and the browser with recorders.
    void setErrorBox(ErrorBox box) { errorBox_ = std::move(box); }
    void setUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
    void setSaveDialog(SaveDialog dialog) { saveDialog_ = std::move(dialog); }
    void setPrintDialog(PrintDialog dialog) { printDialog_ = std::move(dialog); }
    void setMenuShower(MenuShower shower) { menuShower_ = std::move(shower); }
    void setNameDialog(NameDialog dialog) { nameDialog_ = std::move(dialog); }
    void setConfirmBox(ConfirmBox box) { confirmBox_ = std::move(box); }
    void setQuestionBox(QuestionBox box) { questionBox_ = std::move(box); }
    void setExchangeDialog(ExchangeDialog dialog) { exchangeDialog_ = std::move(dialog); }
    // How the decimal separator is read (the user's regional settings by
    // default); read again on WM_SETTINGCHANGE.
    void setSeparatorSource(std::function<char16_t()> source);

    // Shows the window for the first time: the open page's show handler
    // runs and Edit1 takes the keyboard focus; a store found damaged or
    // unreadable at start is then said in one error box.
    void show(int showCommand);
    // What the message loop does before dispatching a message: the Tab
    // order of the window and the page-activation refresh of a mouse press.
    // True when the message was consumed.
    bool preTranslate(const MSG& msg);

    // Runs calc/ work for an event; reports a NumError and returns false.
    bool guarded(Origin origin, const std::function<void()>& work);

    // Event handlers, named as in the design.
    void Timer1Timer();
    void TabSheet5Show();
    void TabSheet6Show();
    void TabSheet7Show();
    void TabSheet8Show();
    void TabSheet9Show();
    void TabSheet10Show();
    void RzRadioButton1Click();
    void RzRadioButton2Click();
    void RzRadioButton3Click();
    void RzPageControl1MouseActivate();

    // The plan tabs' commands, as the Linux window has them: on the context
    // menu of the plan tabs, and as shortcuts while one of them is open.
    // "Копировать план" (Ctrl+Shift+C): both plans as a tab-separated table
    // (CF_UNICODETEXT, CRLF line ends).
    void copyPlan();
    // "Печать…" (Ctrl+P): the common Print dialog, then the printed page of
    // both plans on the chosen paper.
    void printPlan();
    // "Печать с графиками…", while a tank is open: the same, and after the
    // plans the page of the tank's charts as they stand in the store now.
    void printWithCharts();
    // "Сохранить в календарь…": the open plan as an iCalendar file, through
    // the common Save dialog; written whole or not at all.
    void saveCalendar();
    // The plans as the grids show them, in the selected mode.
    PlanSheet planSheet() const;
    // The mode of the selected mode button.
    DosingMode mode() const;
    // The open plan tab: 0 for "Вариант 1", 1 for "Вариант 2", -1 otherwise.
    int openPlan() const;
    // The keystroke filter of every filtered field (Edit1KeyPress ...
    // Edit83KeyPress behave alike): may keep, replace or discard (0) Key.
    void EditKeyPress(Field field, char16_t& Key);

    HWND RzPageControl1 = nullptr;

    // The logbook tab (logbook.cpp).
    LogTab& logbook() { return *logbook_; }

  private:
    struct Control;
    // The logbook tab reads the tanks desk, the dialogs and the controls'
    // records as the tanks tab does.
    friend class LogTab;

    static LRESULT CALLBACK windowProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK panelProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK pictureProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK rowsProc(HWND, UINT, WPARAM, LPARAM);
    static LRESULT CALLBACK editProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK labelProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    static LRESULT CALLBACK pageControlProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    // Opens another page as a press on its tab does (TCN_SELCHANGE);
    // counts round: -1 is the last page.
    void switchPage(int index);
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp);

    void build();
    void buildRows(std::span<const layout::ControlRow> rows);
    void buildPageRow(const layout::ControlRow& row);
    void layOut();
    HWND parentOf(const char* name) const;
    HFONT font(int px, bool bold);
    int scale(int v) const { return MulDiv(v, dpi_, 96); }

    void onCommand(HWND from, int code);
    void onEditChanged(Field f, HWND e);
    LRESULT colours(HDC dc, HWND from);
    void selectPage(int index);
    void pageShown(int index);
    // What a page shows when it opens: the single-dose heading or not.
    void applyPageRule(int index);
    void applyMode(DosingMode mode, int button);
    // Selects a mode's button and runs its click handler, as a click on it
    // does (whichever button was selected before).
    void selectMode(DosingMode mode);
    void setText(HWND h, const std::u16string& text);
    std::u16string textOf(HWND h) const;
    std::vector<HWND> focusOrder() const;
    // The arrow keys on the focused mode button select the next or the
    // previous mode, as in a dialog's group of radio buttons.
    bool modeArrow(HWND from, WPARAM key);
    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn, Ctrl+PgUp; true when one ran.
    bool pageKey(WPARAM key);
    // Focus leaves with the window and comes back with it: kept on
    // deactivation, given back on activation (after an error box too).
    void activated(bool active);
    // The context menu of a control on a plan tab (an edit field keeps its
    // own entries on top); false when `on` is not on a plan tab.
    bool planMenu(HWND on, POINT at);
    // The plan shortcuts, from the message loop; true when one ran.
    bool planShortcut(const MSG& msg);
    // The Print dialog, then the plans' page and, given charts, their page.
    void print(const TankCharts* charts);
    // One error box for a command that failed, captioned with the
    // application title.
    void commandFailed(const std::wstring& text);
    void installExportDialogs();

    // --- The tanks tab (tanks.cpp) ---
    // What a button of the tab runs when clicked, by its row's name.
    using Action = void (TForm2::*)();
    static Action tankAction(std::string_view name);
    void installTankDialogs();
    // Reads the store; opens the tank opened last, if any.
    void startTanks(std::filesystem::path store);
    // The buttons of the tab, each as a click runs it.
    void openTank();
    void saveTank();
    void saveTankAs();
    void renameTank();
    void deleteTank();
    void undoDelete();
    void openDefaults();
    void exportTanks();
    void importTanks();
    // Opens inputs into a fresh form, selects their mode and runs the pass
    // twice, so that the grids show the plan of those inputs at once.
    void openInputs(const TankInputs& inputs);
    // After an action: its failure in one box, or the inputs it opens; then
    // the list (selecting a tank it added) and the title.
    void settle(const layout::TankOutcome& outcome);
    // The selected tank of the list.
    std::optional<std::u16string> selectedTank() const;
    // The list read again from the desk; `followNew` selects a name the
    // user's own action added.
    void showTanks(bool followNew);
    // The title, the status line and which buttons can act now.
    void showTankState();

    HINSTANCE instance_;
    HWND hwnd_ = nullptr;
    int dpi_ = 96;
    Form form_;
    ErrorGate gate_;
    ErrorBox errorBox_;
    UrlOpener urlOpener_;
    SaveDialog saveDialog_;
    PrintDialog printDialog_;
    MenuShower menuShower_;
    NameDialog nameDialog_;
    ConfirmBox confirmBox_;
    QuestionBox questionBox_;
    ExchangeDialog exchangeDialog_;
    std::function<char16_t()> separatorSource_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::unordered_map<std::string, HWND> byName_;
    std::unordered_map<HWND, Control*> byHwnd_;
    std::array<HWND, kFieldCount> edits_{};
    std::vector<std::pair<int, HFONT>> fonts_;
    std::vector<HWND> pages_;
    const layout::ControlRow* pageControlRow_ = nullptr;
    std::vector<const layout::ControlRow*> pageRows_;
    int hoveredTab_ = -1;  // the tab under the mouse, drawn silver
    std::vector<RECT> tabPlaces_;
    HWND radios_[3] = {};
    std::unique_ptr<layout::TankDesk> desk_;
    std::unique_ptr<LogTab> logbook_;
    HWND tankList_ = nullptr;
    std::vector<std::u16string> listed_;  // the names the list shows
    std::u16string startProblem_;         // said once the window shows
    HWND savedFocus_ = nullptr;           // the control that had the focus when the window was left
    int programWrites_ = 0;               // > 0 while the window sets a text from code
    bool building_ = true;
};

}  // namespace zel::win
