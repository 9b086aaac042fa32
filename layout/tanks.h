#pragma once
// The tanks tab and what both windows say about tanks: the tab's controls
// (tankRows() in controls.h), the texts of its dialogs and messages, the
// window title, and the desk that does the work behind every button, so
// that a window only asks for a name or a file and shows what it is told.
//
//   TankDesk desk(storePath);
//   const TankStart start = desk.start();          // the last tank opened, if any
//   desk.saveAs(u"Нано", inputsOf(form, mode));    // the title now names it
//   windowTitle(u"Нано", false) -> "Калькулятор удобрений ZEL  ulvora beta  0.2 — Нано"
//   windowTitle(u"Нано", true)  -> "... — Нано *"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "calc/form.h"
#include "calc/tankinputs.h"
#include "storage/store.h"

namespace zel::layout {

// --- The tab's controls, by name ---
inline constexpr char kTankPage[] = "TabSheet9";
inline constexpr char kTankList[] = "TankList";
inline constexpr char kTankStatus[] = "TankStatus";  // the open tank and the data file
// The buttons, each with the desk's action of the same name.
inline constexpr char kTankOpen[] = "TankOpen";
inline constexpr char kTankSave[] = "TankSave";
inline constexpr char kTankSaveAs[] = "TankSaveAs";
inline constexpr char kTankRename[] = "TankRename";
inline constexpr char kTankDelete[] = "TankDelete";
inline constexpr char kTankUndo[] = "TankUndo";
inline constexpr char kTankDefaults[] = "TankDefaults";
inline constexpr char kTankExport[] = "TankExport";
inline constexpr char kTankImport[] = "TankImport";

// --- Dialogs ---
inline constexpr char16_t kTanksCaption[] = u"Аквариумы";
inline constexpr char16_t kAskNewName[] = u"Название нового аквариума:";
std::u16string askRename(std::u16string_view name);  // "Новое название аквариума «Нано»:"
std::u16string confirmDelete(std::u16string_view name);  // "Удалить аквариум «Нано»?"
inline constexpr char16_t kExportCaption[] = u"Экспорт аквариумов";
inline constexpr char16_t kImportCaption[] = u"Импорт аквариумов";
// The file dialogs' filter and the export's suggested name.
inline constexpr char16_t kExchangeFilterName[] = u"Аквариумы zelcalc (*.json)";
inline constexpr char16_t kExchangePattern[] = u"*.json";
inline constexpr char16_t kExportFileName[] = u"zelcalc-tanks.json";
// Importing names that exist already: replace them, or import nothing.
std::u16string confirmReplace(const std::vector<std::u16string>& names);

// The window's title: the design's caption, then the open tank and a star
// while the fields differ from it, and a note when another program saved
// the tank since the fields were typed. No tank open: the caption alone.
//   windowTitle(u"A", true, true) -> "... — A * (сохранён другой программой)"
std::u16string windowTitle(const std::optional<std::u16string>& tank, bool modified,
                           bool changedElsewhere = false);

// A question with three answers, as a box asks it: the windows show it,
// the page may show it as a row of buttons. The answer is its index.
struct Question {
    std::u16string caption;
    std::u16string text;
    std::array<std::u16string, 3> answers;
};
// The answers of a save that meets a tank another program saved meanwhile.
enum class Answer { Overwrite = 0, TakeStored = 1, Cancel = 2 };
// "Аквариум «A» изменён другой программой: объём 250." with "Сохранить ваши
// значения поверх", "Взять сохранённые", "Отмена"; `changes` as
// changedFields() says them.
Question staleSave(std::u16string_view tank, std::u16string_view changes);
// What differs between two saves of a tank, in words, under `separator`:
//   changedFields(100 l, 250 l, u',') -> "объём 250"
//   ... and the mode too             -> "объём 250, режим ZEL Macro по PO4"
std::u16string changedFields(const TankInputs& before, const TankInputs& after, char16_t separator);

// Which tank the list selects once its names went from `before` to `now`:
// the one tank the user's own action added (a save as new, a rename, an
// undo: `byUser`), else the one selected before while it is listed, else
// the open tank. Another window's additions leave the selection be.
//   listSelection({"A"}, {"A", "B"}, "A", "A", true)  -> "B"
//   listSelection({"A"}, {"A", "B"}, "A", "A", false) -> "A"
std::optional<std::u16string> listSelection(const std::vector<std::u16string>& before,
                                            const std::vector<std::u16string>& now,
                                            const std::optional<std::u16string>& selected,
                                            const std::optional<std::u16string>& open, bool byUser);

// What the window opens with.
struct TankStart {
    // The last tank the user opened: its inputs go into the fresh form
    // before the first recalculation.
    std::optional<TankInputs> inputs;
    // A damaged or unreadable file, said once in a box.
    std::u16string problem;
};

// What an action did: a message for a box when it failed (nothing changed
// then), or the inputs the window now opens into a fresh form.
struct TankOutcome {
    bool ok = true;
    std::u16string problem;
    std::optional<TankInputs> open;
    // Nothing was written: the user is asked first (TankDesk::answer).
    std::optional<Question> question;
};

class TankDesk {
  public:
    // `path`: the store's file (--data, or the platform's place); empty
    // when there is no place for one: saving then says so.
    explicit TankDesk(std::filesystem::path path, int busyMs = 5000);

    const std::filesystem::path& path() const { return path_; }
    // Reads the store: the last tank opened, a damage found (the file is
    // then moved aside and a new one made only by the next save). Writes
    // nothing when there is no file or no tank.
    TankStart start();

    // The tanks' names in the list's order.
    const std::vector<std::u16string>& names() const { return names_; }
    const std::optional<std::u16string>& openName() const { return open_; }
    // Whether the fields differ from the open tank as the window last read
    // it (false with none open).
    bool modified(const TankInputs& current) const;
    // Whether another program saved the open tank since the window read it
    // (seen on a tick while the user had typed).
    bool changedElsewhere() const;
    std::u16string title(const TankInputs& current) const;
    // The status line under the buttons: the open tank and the file.
    std::u16string status(const TankInputs& current) const;

    // Every tick: reads the list again when another window changed the
    // file; true when the list or the open tank changed. When another
    // program saved the open tank and the fields are as the window read it
    // (`current`), its new inputs are in `take`, for the window to open; with
    // typing in the fields they stay, and the title says the tank changed.
    bool refresh(const TankInputs& current, std::optional<TankInputs>* take = nullptr);
    // Goes up by one each time refresh() finds the file changed by another
    // program, for the views that read the store to follow.
    std::uint64_t generation() const { return generation_; }

    TankOutcome open(std::u16string_view name);
    // Into the open tank; with none open the window asks a name and calls
    // saveAs. Writes the fields the user changed since the window read the
    // tank, over the tank as stored now, in one transaction: another
    // program's changes to the other fields stay. When the tank was saved
    // elsewhere meanwhile and the user typed, nothing is written and the
    // outcome's question asks (staleSave); the window then calls answer().
    // The outcome's `open` is what the fields then show, when that differs.
    TankOutcome save(const TankInputs& current);
    // The user's answer to a save's question.
    TankOutcome answer(Answer answer, const TankInputs& current);
    TankOutcome saveAs(std::u16string_view name, const TankInputs& current);
    TankOutcome rename(std::u16string_view from, std::u16string_view to);
    TankOutcome remove(std::u16string_view name);
    // Puts back the last tank deleted in this window.
    TankOutcome undoRemove();
    bool canUndo() const { return !removed_.empty(); }
    // The design's start texts and mode: the open tank stays open (and is
    // then shown as changed).
    TankOutcome defaults(char16_t separator);

    // The whole store as the export file, written by the window's own
    // whole-or-nothing file writer.
    std::optional<std::string> exportText(std::u16string* problem);
    // The names of an import file that exist already (to confirm), or a
    // problem with the file.
    TankOutcome importNames(const std::string& text, std::vector<std::u16string>* existing);
    TankOutcome import(const std::string& text, bool replace);

    // The store, for the logbook's desk (layout/logbook.h), and whether it
    // can be read at all (a file, not unreadable).
    storage::Store& store() { return store_; }
    bool usable() const { return !broken_ && !path_.empty(); }

  private:
    TankOutcome failed(const storage::StoreError& e) const;
    TankOutcome unreadable() const;
    void reload();
    TankOutcome write(const TankInputs& current, bool over);

    std::filesystem::path path_;
    storage::Store store_;
    std::vector<std::u16string> names_;
    std::optional<std::u16string> open_;
    std::optional<TankInputs> saved_;   // the open tank as the window read it
    std::optional<TankInputs> stored_;  // and as the store has it now
    std::int64_t revision_ = 0;         // the revision the window read
    std::int64_t storedRevision_ = 0;
    std::uint64_t generation_ = 0;
    std::vector<storage::Tank> removed_;
    bool broken_ = false;  // unreadable: nothing is read or written
};

// Opens a tank into a fresh form: the state as at start, every field's
// start text, then the tank's five texts; no handler runs (the window's
// observer sees every text). The window then selects the tank's mode.
void openInto(Form& form, const TankInputs& inputs);

// A store fault in the windows' words, naming the file.
std::u16string faultMessage(const storage::StoreError& e, const std::filesystem::path& path);

}  // namespace zel::layout
