// The tanks tab as data: its controls, the texts of its dialogs and the
// window's title. No store here: the desk behind the buttons is tanks.cpp.

#include <algorithm>

#include "calc/plansheet.h"
#include "layout/controls.h"
#include "layout/tanks.h"

namespace zel::layout {
namespace {

// Every dialog text below names a tank through this, so a name always appears between « and ».
std::u16string quotedName(std::u16string_view name) {
    return u"«" + std::u16string(name) + u"»";
}

}  // namespace

// The rows live in a static array, so the span returned stays valid for the whole program. The
// undo button is the only row that spells out its trailing fields.
std::span<const ControlRow> tankRows() {
    // The list on the left, the actions in two columns beside it, the open
    // tank and the data file under them.
    static const ControlRow kRows[] = {
        {"TankListLabel", kTankPage, 8, 8, 300, 16, Kind::Label, u"Сохранённые аквариумы:",
         Look::Plain, 13},
        {kTankList, kTankPage, 8, 28, 300, 254, Kind::List},
        {kTankOpen, kTankPage, 324, 28, 200, 25, Kind::Button, u"Открыть"},
        {kTankSave, kTankPage, 324, 58, 200, 25, Kind::Button, u"Сохранить"},
        {kTankSaveAs, kTankPage, 324, 88, 200, 25, Kind::Button, u"Сохранить как новый…"},
        {kTankRename, kTankPage, 324, 118, 200, 25, Kind::Button, u"Переименовать…"},
        {kTankDelete, kTankPage, 324, 148, 200, 25, Kind::Button, u"Удалить…"},
        {kTankUndo, kTankPage, 324, 178, 200, 25, Kind::Button, u"Вернуть удалённый", Look::Plain,
         11, false, false, false, true},
        {kTankDefaults, kTankPage, 324, 208, 200, 25, Kind::Button, u"Значения по умолчанию"},
        {kTankExport, kTankPage, 540, 28, 200, 25, Kind::Button, u"Экспорт…"},
        {kTankImport, kTankPage, 540, 58, 200, 25, Kind::Button, u"Импорт…"},
        {kTankStatus, kTankPage, 324, 240, 438, 42, Kind::Label, u""},
    };
    return kRows;
}

std::u16string askRename(std::u16string_view name) {
    return u"Новое название аквариума " + quotedName(name) + u":";
}

std::u16string confirmDelete(std::u16string_view name) {
    return u"Удалить аквариум " + quotedName(name) +
           u"?\nПока окно открыто, его можно вернуть кнопкой «Вернуть удалённый».";
}

// Names are joined with ", " placed only between them. For example {"A", "B"} gives "«A», «B»". An
// empty list leaves nothing between the colon and the full stop.
std::u16string confirmReplace(const std::vector<std::u16string>& names) {
    std::u16string list;
    for (const auto& n : names) list += (list.empty() ? u"" : u", ") + quotedName(n);
    return u"Такие аквариумы уже есть: " + list +
           u".\nЗаменить их аквариумами из файла? «Нет» — ничего не импортировать.";
}

// kCaption is followed directly by "— " with no space added here. With tank "Нано 30", modified
// and not changed elsewhere, the title is kCaption + "— Нано 30 *". Without an open tank it is
// kCaption alone.
std::u16string windowTitle(const std::optional<std::u16string>& tank, bool modified,
                           bool changedElsewhere) {
    std::u16string title = kCaption;
    if (tank)
        title += u"— " + *tank + (modified ? u" *" : u"") +
                 (changedElsewhere ? u" (сохранён другой программой)" : u"");
    return title;
}

std::optional<std::u16string> listSelection(const std::vector<std::u16string>& before,
                                            const std::vector<std::u16string>& now,
                                            const std::optional<std::u16string>& selected,
                                            const std::optional<std::u16string>& open,
                                            bool byUser) {
    const auto listed = [&now](const std::optional<std::u16string>& name) {
        return name && std::find(now.begin(), now.end(), *name) != now.end();
    };
    // After a user action that added exactly one name, that name is chosen. For example, before
    // {A} and now {A, B} gives B. Adding two or more, or adding none, falls through to the rules
    // below.
    if (byUser) {
        std::vector<std::u16string> added;
        for (const std::u16string& n : now)
            if (std::find(before.begin(), before.end(), n) == before.end()) added.push_back(n);
        if (added.size() == 1) return added.front();
    }
    // The selection wins over the open tank, but only while its name is still in the new list. If
    // neither name is listed, nothing is selected.
    if (listed(selected)) return selected;
    if (listed(open)) return open;
    return std::nullopt;
}

Question staleSave(std::u16string_view tank, std::u16string_view changes) {
    // The three answers are returned in this order: overwrite with the user's values, take the
    // stored values, cancel.
    return {kTanksCaption,
            u"Аквариум " + quotedName(tank) + u" изменён другой программой: " +
                std::u16string(changes) + u".",
            {u"Сохранить ваши значения поверх", u"Взять сохранённые", u"Отмена"}};
}

std::u16string changedFields(const TankInputs& before, const TankInputs& after,
                             char16_t separator) {
    static constexpr std::u16string_view kWords[] = {u"объём", u"NO3", u"PO4", u"Fe в Micro",
                                                     u"Fe в Fe+Mn"};
    // Both sides pass through inputsIn with the same separator before being compared, so the two
    // are compared in one form.
    const TankInputs a = inputsIn(before, separator), b = inputsIn(after, separator);
    std::u16string said;
    // Each change is reported with its new value, and an empty value is written as "пусто". A
    // changed volume of 40 gives "объём 40".
    const auto say = [&said](std::u16string_view what, std::u16string_view value) {
        said += (said.empty() ? u"" : u", ") + std::u16string(what) + u" " +
                (value.empty() ? std::u16string(u"пусто") : std::u16string(value));
    };
    // The loop indexes kWords by position, so it relies on texts holding at most five entries in
    // this order.
    for (std::size_t i = 0; i < b.texts.size(); ++i)
        if (a.texts[i] != b.texts[i]) say(kWords[i], b.texts[i]);
    // A change of mode is always listed last.
    if (a.mode != b.mode) say(u"режим", modeName(b.mode));
    return said;
}

}  // namespace zel::layout
