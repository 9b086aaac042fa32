/*
 * Keeps the field texts and runs change handlers on writes from code and from the user, while the
 * observer mirrors each new text to the window.
 */
#include "calc/form.h"

#include "numrules/numbers.h"

namespace zel {

Form::Form(char16_t separator) : separator_(separator) {}

void Form::write(Field f, std::u16string_view text) {
    // The equality check ends handler chains: rewriting the text a field already holds runs
    // nothing.
    if (texts_[f] == text) return;
    texts_[f] = text;
    // The observer sees the new text before the handler runs, so nested writes reach the window in
    // order.
    if (observer_) observer_(f, texts_[f]);
    if (handlers_[f]) handlers_[f](*this);
}

void Form::setInitial(Field f, std::u16string_view text) {
    texts_[f] = text;
    if (observer_) observer_(f, texts_[f]);
}

double Form::convert(Field f) const {
    return convertToDouble(texts_[f], separator_);
}

void Form::show(double value, std::initializer_list<Field> cells) {
    const std::u16string text = display(value, separator_);
    for (Field f : cells) write(f, text);
}

void Form::showText(std::u16string_view text, std::initializer_list<Field> cells) {
    for (Field f : cells) write(f, text);
}

std::u16string designDecimal(std::u16string_view commaText, char16_t separator) {
    std::u16string out(commaText);
    for (auto& c : out)
        if (c == u',') c = separator;
    return out;
}

}  // namespace zel
