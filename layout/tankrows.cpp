// The tanks tab as data: its controls, the texts of its dialogs and the
// window's title. No store here: the desk behind the buttons is tanks.cpp.

#include "layout/controls.h"
#include "layout/tanks.h"

namespace zel::layout {
namespace {

std::u16string quotedName(std::u16string_view name) {
    return u"«" + std::u16string(name) + u"»";
}

}  // namespace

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

std::u16string confirmReplace(const std::vector<std::u16string>& names) {
    std::u16string list;
    for (const auto& n : names) list += (list.empty() ? u"" : u", ") + quotedName(n);
    return u"Такие аквариумы уже есть: " + list +
           u".\nЗаменить их аквариумами из файла? «Нет» — ничего не импортировать.";
}

std::u16string windowTitle(const std::optional<std::u16string>& tank, bool modified) {
    std::u16string title = kCaption;
    if (tank) title += u"— " + *tank + (modified ? u" *" : u"");
    return title;
}

}  // namespace zel::layout
