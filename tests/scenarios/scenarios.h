#pragma once
// What a user does in the window and what the window then shows, as one
// table that drives both windows: the Qt window's suite (offscreen) and the
// Win32 window's (through its messages under Wine) read the same rows, so the
// two faces answer the same actions with the same texts.
//
// Texts are written with a comma for the decimal separator; each suite puts
// the separator of its locale in its place. Keys are typed one by one through
// the keystroke filters ('\b' is Backspace); a paste replaces the whole text
// and passes no filter. Expected texts are worked examples of the dosing
// tables and the calculators, never taken from running the program.
//
//   {"Edit4 0,1 -> 1", {tick, tick, type(Edit4, u"1")},
//    {{Edit53, u"16,67"}, {Edit133, u"25"}}}

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/fields.h"

namespace zel::scenarios {

enum class Act {
    Tick,    // one tick of Timer1
    Type,    // select the whole text, then type the keys
    Append,  // the caret at the end, then type the keys
    Paste,   // the whole text replaced from outside the keyboard
    Mode,    // click the dosing-mode button `index` (0 nitrate, 1 phosphate, 2 separate)
    Tab,     // open the page at `index` (0 "Вариант 1" .. 3 "Инфо")
    Press,   // a mouse press over the pages of "Другие расчёты"
    // The tanks tab, on a store of its own in a temporary folder (empty at
    // the scenario's start). Each runs its button as a user does, dialogs
    // answered: a name typed and confirmed, a deletion confirmed.
    TankSaveAs,    // "Сохранить как новый…", the name `text`
    TankSave,      // "Сохранить"
    TankSelect,    // the tank `text` selected in the list
    TankOpen,      // "Открыть" on the selected tank
    TankRename,    // "Переименовать…" on the selected tank, the new name `text`
    TankDelete,    // "Удалить…" on the selected tank, confirmed
    TankUndo,      // "Вернуть удалённый"
    TankDefaults,  // "Значения по умолчанию"
    // The logbook tab of the open tank. The record is put in as the tab's
    // desk takes it (the editor's own keys are the logbook tests' part);
    // the buttons beside the chart are clicked as a user does.
    LogNo3,       // a NO3 test: `text` "2026-12-01 15" (date, level)
    LogSettings,  // the weekly change and the NO3 band: `text` "30 10-20"
    UptakeApply,  // "Применить": the suggested targets into the header
    UptakeUndo,   // "Отменить": back what was there
    LogOpen,      // the logbook tab opened (it reads the open tank)
    LogNote,      // an entry as LogNo3, with a note: `text` "2026-12-12 вторая A"
    // "Сохранить настройки" clicked, the NO3 band typed first: `text` "10-20"
    // (empty: nothing typed).
    LogSaveSettings,
    LogDeleteNoted,  // the row showing the note `text` selected, "Удалить…", confirmed
    // Another program saves into the file meanwhile (storage::Store, as the
    // command line does; otherProgram() below).
    OtherVolume,    // the tank's volume: `text` "Нано 250"
    OtherSettings,  // the open tank's weekly change and NO3 kit step: `text` "Нано 40 0,5"
    OtherNote,      // an entry with a note: `text` "Нано 2026-12-12 третья B"
};

struct Step {
    Act act;
    Field field = Field{};
    std::u16string_view text = {};
    int index = 0;
};

inline constexpr Step tick{Act::Tick};
inline constexpr Step press{Act::Press};
constexpr Step type(Field f, std::u16string_view keys) {
    return {Act::Type, f, keys};
}
constexpr Step append(Field f, std::u16string_view keys) {
    return {Act::Append, f, keys};
}
constexpr Step paste(Field f, std::u16string_view text) {
    return {Act::Paste, f, text};
}
constexpr Step mode(int index) {
    return {Act::Mode, Field{}, {}, index};
}
constexpr Step tab(int index) {
    return {Act::Tab, Field{}, {}, index};
}
constexpr Step tank(Act act, std::u16string_view name = {}) {
    return {act, Field{}, name};
}
constexpr Step logbook(Act act, std::u16string_view text = {}) {
    return {act, Field{}, text};
}
// The two words of a logbook step's text: "2026-12-01 15" -> "2026-12-01", "15".
inline std::pair<std::u16string_view, std::u16string_view> words(std::u16string_view text) {
    const std::size_t space = text.find(u' ');
    return {text.substr(0, space), text.substr(space + 1)};
}

struct Cell {
    Field field;
    std::u16string_view text;
};

struct Scenario {
    const char* name;
    std::vector<Step> steps;
    std::vector<Cell> cells;  // what these fields read after the last step
    // The error boxes' texts, in the order they were shown; most scenarios
    // show none.
    std::vector<std::u16string_view> boxes = {};
    // A scenario of the tanks tab: the window's title after the last step
    // and the tanks listed, in the list's order.
    bool tanks = false;
    std::u16string_view title = {};
    std::vector<std::u16string_view> listed = {};
    // What the file holds after the last step, as storedSummary() writes
    // it; empty: not checked. The save's questions are answered "over"
    // (the first answer) and shown among the boxes.
    std::u16string_view stored = {};
    // The notes of the logbook table's rows, in its order; checked with
    // `stored`.
    std::vector<std::u16string_view> notes = {};
};

std::span<const Scenario> all();

// Runs an Other* step against the file, as another program would.
void otherProgram(const Step& step, const std::filesystem::path& file);
// Each tank of the file: its volume and NO3, weekly change, NO3 kit step and
// band, and its entries' notes:
//   "Нано: 250 10; 40 0,5 10-20; вторая A"
std::u16string storedSummary(const std::filesystem::path& file);

// Every field's text (Edit1 .. Edit149, with a comma for the separator) after
// each scenario, as both windows must show it; nullptr for a scenario not yet
// recorded. The named cells above are the worked examples; this record holds
// the two windows to the same text in every other field too. It is written
// by the Qt suite under a comma locale:
//   ZEL_RECORD_FIELDS=tests/scenarios/every_field.inc ./build/tests/qt/scenario_test
const std::u16string_view* everyField(std::string_view scenario);

// A text of the table in the separator `separator`: "2,667" -> "2.667";
// "ZEL Macro, по NO3, ml" stays as it is.
std::u16string local(std::u16string_view commaText, char16_t separator);

}  // namespace zel::scenarios
