// The window as one list of rows, and what the rows give the form at start.

#include <algorithm>

#include "calc/form.h"
#include "layout/controls.h"

namespace zel::layout {

// Takes the first unbroken run of Page rows in the header; a Page row after another kind of row is
// not included, and a header with no Page row gives an empty span.
std::span<const ControlRow> pageRows() {
    const std::span<const ControlRow> header = headerRows();
    const auto first = std::find_if(header.begin(), header.end(),
                                    [](const ControlRow& r) { return r.kind == Kind::Page; });
    const auto end =
        std::find_if(first, header.end(), [](const ControlRow& r) { return r.kind != Kind::Page; });
    return {first, end};
}

std::span<const ControlRow> windowRows() {
    // Built once, on the first call, by joining the areas in this order; setStartTexts visits rows
    // in the same order.
    static const std::vector<ControlRow> kWindow = [] {
        std::vector<ControlRow> rows;
        for (auto area :
             {headerRows(), planRows(), phosphateRows(), calculatorRows(), infoRows(), tankRows()})
            rows.insert(rows.end(), area.begin(), area.end());
        return rows;
    }();
    return kWindow;
}

std::vector<std::u16string> comboItems(const ControlRow& row) {
    std::vector<std::u16string> items;
    std::u16string_view text = row.text;
    // Each newline-separated line becomes one item: an empty text gives one empty item, and a
    // trailing newline gives a trailing empty item.
    for (;;) {
        const std::size_t end = text.find(u'\n');
        items.emplace_back(text.substr(0, end));
        if (end == std::u16string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return items;
}

std::u16string_view shownCaption(std::u16string_view caption) {
    while (!caption.empty() && caption.back() == u'\t') caption.remove_suffix(1);
    return caption;
}

void setStartTexts(Form& form) {
    for (const ControlRow& row : windowRows()) {
        if (!row.field) continue;
        // The inputs' design decimals follow the separator: "0,6" or "0.6".
        const std::u16string_view text = row.text;
        // Input rows have their design decimals rewritten for the form's separator; other rows
        // take their text as it stands.
        form.setInitial(row.field, row.look == Look::Input ? designDecimal(text, form.separator())
                                                           : std::u16string(text));
    }
}

}  // namespace zel::layout
