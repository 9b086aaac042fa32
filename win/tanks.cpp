// The tanks tab of the Win32 window: each button hands its work to
// layout::TankDesk, which keeps the store, and the window only asks what the
// desk needs (a name, a Yes, a file) and shows what it is told: the list,
// the title, the status line, or one error box with the desk's text.

#include "win/controls.h"
// The system's file dialogs; need windows.h first.
#include <commdlg.h>

#include <algorithm>

#include "calc/pass.h"
#include "layout/tanks.h"
#include "win/logbook.h"
#include "win/namedialog.h"

namespace zel::win {
namespace {

std::u16string narrow(const std::wstring& w) {
    return std::u16string(w.begin(), w.end());
}

// The common Save or Open dialog for the tanks' exchange file, with the
// layout's filter; the chosen path, or empty.
std::wstring askExchangeFile(HWND owner, bool exporting, const std::wstring& suggested) {
    const size_t slash = suggested.find_last_of(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? L"" : suggested.substr(0, slash);
    std::wstring file(32768, L'\0');
    if (exporting)
        suggested.copy(file.data(), std::min(suggested.size() - (slash + 1), file.size() - 1),
                       slash + 1);
    // "name\0pattern\0\0"
    std::wstring filter =
        wide(layout::kExchangeFilterName) + L'\0' + wide(layout::kExchangePattern) + L'\0';
    const std::wstring title = wide(exporting ? layout::kExportCaption : layout::kImportCaption);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = DWORD(file.size());
    ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    ofn.lpstrTitle = title.c_str();
    ofn.lpstrDefExt = L"json";
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (exporting) {
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        if (!GetSaveFileNameW(&ofn)) return {};
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST;
        if (!GetOpenFileNameW(&ofn)) return {};
    }
    return file.c_str();
}

// The whole file's bytes; the system's reason when it cannot be read.
std::wstring readWhole(const std::wstring& path, std::string* bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return systemMessage(GetLastError());
    // An exchange file is a few kilobytes; anything past 64 MiB is not one.
    LARGE_INTEGER size{};
    DWORD problem = 0;
    if (!GetFileSizeEx(h, &size)) {
        problem = GetLastError();
    } else if (size.QuadPart > (64 << 20)) {
        problem = ERROR_FILE_TOO_LARGE;
    } else {
        bytes->resize(size_t(size.QuadPart));
        DWORD done = 0;
        if (!ReadFile(h, bytes->data(), DWORD(bytes->size()), &done, nullptr))
            problem = GetLastError();
        else if (done != bytes->size())
            problem = ERROR_READ_FAULT;
    }
    CloseHandle(h);
    return problem ? systemMessage(problem) : std::wstring();
}

}  // namespace

TForm2::Action TForm2::tankAction(std::string_view name) {
    static const std::pair<std::string_view, Action> kActions[] = {
        {layout::kTankOpen, &TForm2::openTank},         {layout::kTankSave, &TForm2::saveTank},
        {layout::kTankSaveAs, &TForm2::saveTankAs},     {layout::kTankRename, &TForm2::renameTank},
        {layout::kTankDelete, &TForm2::deleteTank},     {layout::kTankUndo, &TForm2::undoDelete},
        {layout::kTankDefaults, &TForm2::openDefaults}, {layout::kTankExport, &TForm2::exportTanks},
        {layout::kTankImport, &TForm2::importTanks},
    };
    for (const auto& [button, action] : kActions)
        if (button == name) return action;
    return nullptr;
}

// The dialogs are the system's (and the window's own name dialog) unless a
// test puts its own in.
void TForm2::installTankDialogs() {
    nameDialog_ = askName;
    confirmBox_ = askYesNo;
    questionBox_ = askQuestion;
    exchangeDialog_ = askExchangeFile;
}

void TForm2::startTanks(std::filesystem::path store) {
    desk_ = std::make_unique<layout::TankDesk>(std::move(store));
    const layout::TankStart start = desk_->start();
    startProblem_ = start.problem;
    // The tank opened last, before the first recalculation: its texts and
    // its mode, no pass run yet.
    if (start.inputs) {
        layout::openInto(form_, *start.inputs);
        selectMode(start.inputs->mode);
    }
    showTanks(false);
}

void TForm2::openInputs(const TankInputs& inputs) {
    layout::openInto(form_, inputs);
    // The mode's handler runs even for the button already selected: the
    // fresh form has the design's captions.
    selectMode(inputs.mode);
    // Two passes at once, as two ticks: the second reads what the first left.
    guarded(Origin::Tick, [this] {
        zel::Timer1Timer(form_);
        zel::Timer1Timer(form_);
    });
}

void TForm2::settle(const layout::TankOutcome& outcome) {
    if (const auto& q = outcome.question) {
        // Saved elsewhere meanwhile, and typed into here: the user decides.
        const int answer =
            questionBox_(hwnd_, wide(q->caption), wide(q->text),
                         {wide(q->answers[0]), wide(q->answers[1]), wide(q->answers[2])});
        return settle(desk_->answer(layout::Answer(answer), inputsOf(form_, mode())));
    }
    if (!outcome.ok) {
        commandFailed(wide(outcome.problem));
    } else if (outcome.open) {
        openInputs(*outcome.open);
    }
    showTanks(true);
    // The logbook follows the tank now open.
    if (logbook_) logbook_->presenter().tick();
}

std::optional<std::u16string> TForm2::selectedTank() const {
    const LRESULT at = SendMessageW(tankList_, LB_GETCURSEL, 0, 0);
    if (at == LB_ERR || size_t(at) >= listed_.size()) return std::nullopt;
    return listed_[size_t(at)];
}

void TForm2::showTanks(bool followNew) {
    const std::vector<std::u16string>& names = desk_->names();
    if (names != listed_) {
        const std::optional<std::u16string> select =
            layout::listSelection(listed_, names, selectedTank(), desk_->openName(), followNew);
        SendMessageW(tankList_, WM_SETREDRAW, FALSE, 0);
        SendMessageW(tankList_, LB_RESETCONTENT, 0, 0);
        for (const std::u16string& n : names)
            SendMessageW(tankList_, LB_ADDSTRING, 0, LPARAM(wide(n).c_str()));
        listed_ = names;
        const auto at = select ? std::find(names.begin(), names.end(), *select) : names.end();
        SendMessageW(tankList_, LB_SETCURSEL,
                     at == names.end() ? WPARAM(-1) : WPARAM(at - names.begin()), 0);
        SendMessageW(tankList_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(tankList_, nullptr, TRUE);
    }
    showTankState();
}

void TForm2::showTankState() {
    if (!desk_) return;
    const TankInputs now = inputsOf(form_, mode());
    const std::u16string title = desk_->title(now);
    if (textOf(hwnd_) != title) SetWindowTextW(hwnd_, wide(title).c_str());
    HWND status = control(layout::kTankStatus);
    const std::u16string line = desk_->status(now);
    if (textOf(status) != line) SetWindowTextW(status, wide(line).c_str());
    // What needs a tank selected acts only with one; Undo only with a tank
    // deleted in this window. A button that goes grey with the focus (Delete
    // pressed from the keyboard) hands it to the list, where the keys still
    // work: the system would leave it nowhere.
    const HWND focus = GetFocus();
    const bool selected = selectedTank().has_value();
    for (const char* name : {layout::kTankOpen, layout::kTankRename, layout::kTankDelete})
        EnableWindow(control(name), selected);
    EnableWindow(control(layout::kTankUndo), desk_->canUndo());
    if (focus && GetParent(focus) == GetParent(tankList_) && !IsWindowEnabled(focus))
        SetFocus(tankList_);
}

void TForm2::openTank() {
    if (const auto name = selectedTank()) settle(desk_->open(*name));
}

void TForm2::saveTank() {
    if (!desk_->openName()) return saveTankAs();
    settle(desk_->save(inputsOf(form_, mode())));
}

void TForm2::saveTankAs() {
    const auto name =
        nameDialog_(hwnd_, wide(layout::kTanksCaption), wide(layout::kAskNewName), L"");
    if (name) settle(desk_->saveAs(narrow(*name), inputsOf(form_, mode())));
}

void TForm2::renameTank() {
    const auto from = selectedTank();
    if (!from) return;
    const auto to = nameDialog_(hwnd_, wide(layout::kTanksCaption), wide(layout::askRename(*from)),
                                wide(*from));
    if (to) settle(desk_->rename(*from, narrow(*to)));
}

void TForm2::deleteTank() {
    const auto name = selectedTank();
    if (name && confirmBox_(hwnd_, wide(layout::kTanksCaption), wide(layout::confirmDelete(*name))))
        settle(desk_->remove(*name));
}

void TForm2::undoDelete() {
    settle(desk_->undoRemove());
}

void TForm2::openDefaults() {
    settle(desk_->defaults(form_.separator()));
}

void TForm2::exportTanks() {
    const std::wstring folder = documentsFolder();
    const std::wstring name = wide(layout::kExportFileName);
    const std::wstring path =
        exchangeDialog_(hwnd_, true, folder.empty() ? name : folder + L"\\" + name);
    if (path.empty()) return;
    std::u16string problem;
    const std::optional<std::string> text = desk_->exportText(&problem);
    if (!text) return commandFailed(wide(problem));
    if (const std::wstring reason = writeWhole(path, *text); !reason.empty())
        commandFailed(cannotSave(path, reason));
}

void TForm2::importTanks() {
    const std::wstring folder = documentsFolder();
    const std::wstring path = exchangeDialog_(hwnd_, false, folder.empty() ? L"" : folder + L"\\");
    if (path.empty()) return;
    std::string text;
    if (const std::wstring reason = readWhole(path, &text); !reason.empty())
        return commandFailed(L"Не удалось прочитать «" + path + L"»: " + reason);
    // Names the store has already: replaced on Yes, nothing imported on No.
    std::vector<std::u16string> existing;
    const layout::TankOutcome names = desk_->importNames(text, &existing);
    if (!names.ok) return commandFailed(wide(names.problem));
    if (!existing.empty() &&
        !confirmBox_(hwnd_, wide(layout::kImportCaption), wide(layout::confirmReplace(existing))))
        return;
    settle(desk_->import(text, !existing.empty()));
}

}  // namespace zel::win
