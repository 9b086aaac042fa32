#pragma once
// The window's behaviour without the window: the text of every edit field,
// the state variables, the decimal separator and the change handlers.
//
// A write changes a field only when the text differs, and a changed text runs
// that field's change handler at once, nested inside the writer. Handlers
// raise NumError; an error unwinds through every nested write up to whoever
// started the chain (the window's event entry points, or a test), so the
// outer handler ends at the step whose write failed, exactly like the inner
// one. Nothing here touches Qt: the window mirrors texts through the
// observer and feeds user edits in through edited().
//
//   Form f(u',');
//   f.setChangeHandler(Edit75, [](Form& f) { /* nitrate column */ });
//   f.write(Edit75, u"4,93");   // runs the handler; writing "4,93" again does not

#include <array>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "calc/fields.h"
#include "calc/state.h"

namespace zel {

class Form {
  public:
    using Handler = void (*)(Form&);
    using Observer = std::function<void(Field, const std::u16string&)>;

    explicit Form(char16_t separator = u',');

    State s;
    // The step a multi-step handler has reached (the recalculation pass
    // numbers its steps 1 to 9); a debugger shows where a pass failed.
    int step = 0;

    char16_t separator() const { return separator_; }
    void setSeparator(char16_t sep) { separator_ = sep; }

    const std::u16string& text(Field f) const { return texts_[f]; }
    bool empty(Field f) const { return texts_[f].empty(); }
    // Both fields hold some text.
    bool filled(Field a, Field b) const { return !empty(a) && !empty(b); }

    // A write from code: no effect when the text is the same; otherwise the
    // observer sees the new text and the field's change handler runs.
    void write(Field f, std::u16string_view text);
    // The user changed the field's text (typing, deleting, pasting): the
    // window already shows it; the change handler runs when it differs.
    void edited(Field f, std::u16string_view text) { write(f, text); }
    // A design text, set while the window is built: runs nothing.
    void setInitial(Field f, std::u16string_view text);

    void setChangeHandler(Field f, Handler h) { handlers_[f] = h; }
    Handler changeHandler(Field f) const { return handlers_[f]; }
    void setObserver(Observer o) { observer_ = std::move(o); }

    // The recurring computing steps.
    // Number conversion of a field's text, stored as a double.
    double convert(Field f) const;
    // Number display of a value into each listed cell, in order.
    void show(double value, std::initializer_list<Field> cells);
    void showText(std::u16string_view text, std::initializer_list<Field> cells);

  private:
    char16_t separator_;
    std::array<std::u16string, kFieldCount> texts_{};
    std::array<Handler, kFieldCount> handlers_{};
    Observer observer_;
};

// The design text of a decimal input is written with the user's separator:
// designDecimal(u"0,6", u'.') -> "0.6".
std::u16string designDecimal(std::u16string_view commaText, char16_t separator);

}  // namespace zel
