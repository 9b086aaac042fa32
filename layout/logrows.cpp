// The logbook tab as data: its controls, the entry editor's, the table's
// columns and cells, the texts of its boxes and its keystroke rules. No
// store here: the desk behind the buttons is logdesk.cpp.

#include "layout/logbook.h"
#include "numrules/errors.h"

namespace zel::layout {
namespace {

// The editor's list of products: "нет", then each product as calc names it,
// one an item.
const std::u16string& productItems() {
    // Built once on first call and kept for the whole run, which keeps valid the c_str() pointer
    // that entryRows stores in its static table.
    static const std::u16string items = [] {
        std::u16string text = u"нет";
        // Item 0 is the leading entry and item i is kProducts[i - 1], one per line; productOfItem
        // reads the list by this layout.
        for (const Product p : kProducts) text += u"\n" + std::u16string(productName(p));
        return text;
    }();
    return items;
}

// ASCII digits only; digits of other scripts do not pass.
constexpr bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

}  // namespace

// The table is static, so the returned span stays valid for the whole run; every row naming
// kSettingsBox after its own name comes after the box's row, and the box's row comes after the
// page's.
std::span<const ControlRow> logRows() {
    // On the left the tank's settings, the logbook's buttons and the pick of
    // the chart; on the right the open tank over the logbook and the chart.
    static const ControlRow kRows[] = {
        {kLogPage, "RzPageControl1", 1, kTabHeight, 770, 291, Kind::Page, kLogCaption},
        {kSettingsBox, kLogPage, 6, 4, 262, 170, Kind::GroupBox},
        {"SetHeading", kSettingsBox, 8, 5, 246, 16, Kind::Label, u"Настройки аквариума",
         Look::Plain, 11, true},
        {"SetVariantLabel", kSettingsBox, 8, 27, 94, 16, Kind::Label, u"План:"},
        {kSetVariant, kSettingsBox, 104, 24, 150, 21, Kind::Combo, u"Вариант 1\nВариант 2"},
        {"SetChangeLabel", kSettingsBox, 8, 51, 94, 16, Kind::Label, u"Подмена воды, %:"},
        {kSetChange, kSettingsBox, 104, 49, 40, 21, Kind::Edit, u"", Look::Input},
        {kSetChangeDay, kSettingsBox, 148, 49, 106, 21, Kind::Combo,
         u"понедельник\nвторник\nсреда\nчетверг\nпятница\nсуббота\nвоскресенье"},
        // The nutrients in columns, the unit over the captions.
        {"SetUnitHeading", kSettingsBox, 8, 75, 94, 16, Kind::Label, u"мг/л"},
        {"SetNo3Heading", kSettingsBox, 104, 75, 50, 16, Kind::Label, u"NO3"},
        {"SetPo4Heading", kSettingsBox, 156, 75, 50, 16, Kind::Label, u"PO4"},
        {"SetFeHeading", kSettingsBox, 208, 75, 50, 16, Kind::Label, u"Fe"},
        {"SetTapLabel", kSettingsBox, 8, 95, 94, 16, Kind::Label, u"Из-под крана:"},
        {kSetTap[0], kSettingsBox, 104, 93, 50, 21, Kind::Edit, u"", Look::Input},
        {kSetTap[1], kSettingsBox, 156, 93, 50, 21, Kind::Edit, u"", Look::Input},
        {kSetTap[2], kSettingsBox, 208, 93, 50, 21, Kind::Edit, u"", Look::Input},
        {"SetBandLabel", kSettingsBox, 8, 119, 94, 16, Kind::Label, u"Диапазон:"},
        {kSetBand[0], kSettingsBox, 104, 117, 50, 21, Kind::Edit, u"", Look::Input},
        {kSetBand[1], kSettingsBox, 156, 117, 50, 21, Kind::Edit, u"", Look::Input},
        {kSetBand[2], kSettingsBox, 208, 117, 50, 21, Kind::Edit, u"", Look::Input},
        {kSetSave, kSettingsBox, 104, 142, 150, 24, Kind::Button, u"Сохранить настройки"},
        {kLogAdd, kLogPage, 6, 180, 129, 25, Kind::Button, u"Добавить запись…"},
        {kLogEdit, kLogPage, 139, 180, 129, 25, Kind::Button, u"Изменить…"},
        {kLogDelete, kLogPage, 6, 209, 129, 25, Kind::Button, u"Удалить…"},
        {kLogUndo, kLogPage, 139, 209, 129, 25, Kind::Button, u"Вернуть удалённую", Look::Plain, 11,
         false, false, false, true},
        {"LogChartLabel", kLogPage, 6, 245, 60, 16, Kind::Label, u"График:"},
        {kLogChartPick, kLogPage, 70, 242, 80, 21, Kind::Combo, u"NO3\nPO4\nFe"},
        {kLogStatus, kLogPage, 276, 4, 488, 16, Kind::Label, u""},
        {kLogTable, kLogPage, 276, 22, 488, 120, Kind::Table},
        {kLogChart, kLogPage, 276, 146, 300, 141, Kind::Chart},
        // Beside the chart, what the tank consumes of the nutrient charted.
        {kUptakeText, kLogPage, 582, 146, 182, 110, Kind::Label, u""},
        {kUptakeApply, kLogPage, 582, 262, 89, 25, Kind::Button, u"Применить"},
        {kUptakeUndo, kLogPage, 675, 262, 89, 25, Kind::Button, u"Отменить", Look::Plain, 11, false,
         false, false, true},
    };
    return kRows;
}

// The six test edits come in kEntryTests order, their labels matching the test columns of
// logColumns; the product combo takes its items from productItems.
std::span<const ControlRow> entryRows() {
    // The date, the water test in two rows of three, the change, the dose
    // that departs from the plan, the note, and the two buttons.
    static const ControlRow kRows[] = {
        {"EntryDateLabel", kEntryDialog, 12, 14, 150, 16, Kind::Label, u"Дата (ГГГГ-ММ-ДД):"},
        {kEntryDate, kEntryDialog, 170, 12, 90, 21, Kind::Edit, u"", Look::Input},
        {"EntryTestLabel", kEntryDialog, 12, 42, 200, 16, Kind::Label, u"Тест воды:", Look::Plain,
         11, true},
        {"EntryNo3Label", kEntryDialog, 12, 66, 60, 16, Kind::Label, u"NO3, мг/л"},
        {kEntryTests[0], kEntryDialog, 74, 64, 50, 21, Kind::Edit, u"", Look::Input},
        {"EntryPo4Label", kEntryDialog, 136, 66, 60, 16, Kind::Label, u"PO4, мг/л"},
        {kEntryTests[1], kEntryDialog, 198, 64, 50, 21, Kind::Edit, u"", Look::Input},
        {"EntryFeLabel", kEntryDialog, 260, 66, 56, 16, Kind::Label, u"Fe, мг/л"},
        {kEntryTests[2], kEntryDialog, 318, 64, 50, 21, Kind::Edit, u"", Look::Input},
        {"EntryKLabel", kEntryDialog, 12, 92, 60, 16, Kind::Label, u"K, мг/л"},
        {kEntryTests[3], kEntryDialog, 74, 90, 50, 21, Kind::Edit, u"", Look::Input},
        {"EntryGhLabel", kEntryDialog, 136, 92, 60, 16, Kind::Label, u"GH, °dH"},
        {kEntryTests[4], kEntryDialog, 198, 90, 50, 21, Kind::Edit, u"", Look::Input},
        {"EntryKhLabel", kEntryDialog, 260, 92, 56, 16, Kind::Label, u"KH, °dH"},
        {kEntryTests[5], kEntryDialog, 318, 90, 50, 21, Kind::Edit, u"", Look::Input},
        {"EntryChangeLabel", kEntryDialog, 12, 124, 150, 16, Kind::Label, u"Подмена воды, %:"},
        {kEntryChange, kEntryDialog, 170, 122, 50, 21, Kind::Edit, u"", Look::Input},
        {"EntryProductLabel", kEntryDialog, 12, 152, 150, 16, Kind::Label, u"Доза вне плана:"},
        {kEntryProduct, kEntryDialog, 170, 149, 198, 21, Kind::Combo, productItems().c_str()},
        {kEntrySkipped, kEntryDialog, 170, 175, 198, 20, Kind::Check, u"пропущена"},
        {"EntryExtraLabel", kEntryDialog, 12, 202, 156, 16, Kind::Label,
         u"или внесено сверх плана, мл:"},
        {kEntryExtra, kEntryDialog, 170, 200, 50, 21, Kind::Edit, u"", Look::Input},
        {"EntryNoteLabel", kEntryDialog, 12, 232, 60, 16, Kind::Label, u"Заметка:"},
        {kEntryNote, kEntryDialog, 74, 230, 294, 21, Kind::Edit, u"", Look::Input},
        {kEntryOk, kEntryDialog, 188, 264, 86, 25, Kind::Button, u"Сохранить"},
        {kEntryCancel, kEntryDialog, 282, 264, 86, 25, Kind::Button, u"Отмена"},
    };
    return kRows;
}

// Item 0 stands for no product; a product maps to its enum value plus one, so a product of value 2
// is item 3.
int productItem(const std::optional<Product>& product) {
    return product ? int(*product) + 1 : 0;
}

// Item 0, a negative item, or one past the last product gives no product; item 1 gives
// kProducts[0]. The bounds check keeps the index inside kProducts.
std::optional<Product> productOfItem(int item) {
    if (item < 1 || item > int(kProducts.size())) return std::nullopt;
    return kProducts[std::size_t(item - 1)];
}

// Ten columns, in the order that logCells fills them: the date, the six tests, the change, the
// off-plan dose and the note.
const std::array<LogColumn, kLogColumns>& logColumns() {
    static const std::array<LogColumn, kLogColumns> kColumns = {{
        {u"Дата", 72, false},
        {u"NO3", 36, true},
        {u"PO4", 36, true},
        {u"Fe", 40, true},
        {u"K", 30, true},
        {u"GH", 30, true},
        {u"KH", 30, true},
        {u"Подмена, %", 68, true},
        {u"Доза вне плана", 124, false},
        {u"Заметка", 150, false},
    }};
    return kColumns;
}

// The entry is converted to the separator asked for first, so the decimals in the cells read as
// the tab types them.
std::array<std::u16string, kLogColumns> logCells(const LogEntry& entry, char16_t separator) {
    const LogEntry e = entryIn(entry, separator);
    std::array<std::u16string, kLogColumns> cells;
    cells[0] = fromUtf8(e.date);
    // Test t lands in column 1 + t, filling columns 1 to 6.
    for (std::size_t t = 0; t < kTests; ++t) cells[1 + t] = e.tests[t];
    cells[7] = e.change;
    // The dose cell stays empty with no product. With one, skipped wins over given, and the extra
    // amount shows only when neither is set: product P, not skipped, not given, extraMl 5 reads P:
    // +5 мл.
    if (e.product)
        cells[8] =
            std::u16string(productName(*e.product)) + (e.skipped ? std::u16string(u": пропуск")
                                                       : e.given ? std::u16string(u": дано")
                                                                 : u": +" + e.extraMl + u" мл");
    cells[9] = e.note;
    return cells;
}

// The date is shown as stored; the second line names the undo button's caption as it appears in
// logRows.
std::u16string confirmDeleteEntry(const LogEntry& entry) {
    return u"Удалить запись журнала от " + fromUtf8(entry.date) +
           u"?\nПока окно открыто, её можно вернуть кнопкой «Вернуть удалённую».";
}

// Turns a problem's field key into the caption the user sees: the fixed keys first, then the test
// keys, then the per-nutrient keys built as tap-, band- or step- plus the nutrient's key. A key
// matching none comes back unchanged, converted from UTF-8.
std::u16string fieldCaption(std::string_view field) {
    static constexpr std::array<std::u16string_view, kTests> kTestCaptions = {
        u"NO3, мг/л", u"PO4, мг/л", u"Fe, мг/л", u"K, мг/л", u"GH, °dH", u"KH, °dH"};
    if (field == "date") return u"Дата";
    if (field == "change") return u"Подмена воды, %";
    if (field == "change-day") return u"День подмены";
    if (field == "variant") return u"План";
    if (field == "extra") return u"Доза вне плана";
    for (std::size_t t = 0; t < kTests; ++t)
        if (field == kTestKeys[t]) return std::u16string(kTestCaptions[t]);
    for (std::size_t n = 0; n < kNutrients; ++n) {
        const std::u16string name(kNutrientNames[n]);
        if (field == "tap-" + std::string(kNutrientKeys[n]))
            return u"Из-под крана " + name + u", мг/л";
        if (field == "band-" + std::string(kNutrientKeys[n]))
            return u"Диапазон " + name + u", мг/л";
        if (field == "step-" + std::string(kNutrientKeys[n])) return u"Шаг " + name + u", мг/л";
    }
    return fromUtf8(field);
}

// The field entry gets a whole-record message with no caption; extra keeps its caption but has its
// validator's message replaced by a fixed instruction; any other field reads as its caption, the
// problem's message, then the outcome sentence.
std::u16string refusal(const Problem& problem, std::u16string_view outcome) {
    // A record that says nothing has no field to name.
    if (problem.field == "entry")
        return u"В записи нет ни теста, ни подмены, ни дозы, ни заметки. " +
               std::u16string(outcome);
    std::u16string reason = fromUtf8(problem.message);
    if (problem.field == "extra")
        reason =
            u"выберите препарат и отметьте пропуск либо укажите дополнительные мл (одно из "
            u"двух).";
    return u"Поле «" + fieldCaption(problem.field) + u"»: " + reason + u" " +
           std::u16string(outcome);
}

// Lists the edits whose keystrokes logKey checks: the date, both change fields, the extra amount,
// the six tests, and each nutrient's tap and band. Every other control takes keys as typed.
bool logKeyFiltered(std::string_view control) {
    if (control == kEntryDate || control == kEntryChange || control == kEntryExtra ||
        control == kSetChange)
        return true;
    for (const char* name : kEntryTests)
        if (control == name) return true;
    for (std::size_t n = 0; n < kNutrients; ++n)
        if (control == kSetTap[n] || control == kSetBand[n]) return true;
    return false;
}

KeyOutcome logKey(std::string_view control, std::u16string_view text, char16_t typed,
                  char16_t separator) {
    if (!logKeyFiltered(control)) return {typed};
    // The date edit takes digits, the dash and backspace; any other key comes back as 0 in place
    // of the key.
    if (control == kEntryDate) {
        const bool passes = isDigit(typed) || typed == u'-' || typed == kBackspace;
        return {passes ? typed : char16_t(0)};
    }
    for (std::size_t n = 0; n < kNutrients; ++n) {
        if (control != kSetBand[n]) continue;
        // One dash between the ends; each end a decimal number of its own.
        const std::size_t dash = text.find(u'-');
        // A dash is let through only while the text holds none, so a band keeps at most one dash.
        if (typed == u'-') return {dash == std::u16string_view::npos ? typed : char16_t(0)};
        // Only the part after the dash goes to filterKey, so each end is checked as a number of
        // its own: with text 5-1 and 2 typed, the key is judged against 1 alone. With no dash, the
        // whole text is the first end.
        const std::u16string_view end =
            dash == std::u16string_view::npos ? text : text.substr(dash + 1);
        KeyOutcome out = filterKey(Edit2, end, typed, separator);
        // clearFirst is turned off whatever filterKey set, since the end it judged is not the
        // whole text of the edit.
        out.clearFirst = false;
        return out;
    }
    // The tap edits, tests, both change fields and the extra amount all go through the same filter
    // on their whole text.
    return filterKey(Edit2, text, typed, separator);
}

}  // namespace zel::layout
