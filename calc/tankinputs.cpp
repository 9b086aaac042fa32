/*
 * Moves a tank's five header texts between the window, a stored tank and other decimal separators,
 * and checks whether a text may stand in a field. designInputs takes the plan report's design
 * texts, and inputsOf reads them off a form. textIn, inputsIn, sameInputs and setInputs rewrite
 * the separator the texts were typed with into another one before they are compared or put into a
 * form. inputProblem first tries the field's number conversion, then replays the text key by key
 * through the field's key filter.
 */
#include "calc/tankinputs.h"

#include "calc/keyfilter.h"
#include "calc/report.h"
#include "numrules/errors.h"
#include "numrules/numbers.h"

namespace zel {
namespace {

// A text as a message may quote it: control characters as \xNN.
std::string quotable(std::u16string_view text) {
    // Works on the UTF-8 bytes. Every byte of a multibyte character is 0x80 or above and passes
    // unchanged, so Cyrillic stays readable while a tab becomes "\x09".
    std::string out;
    for (char c : toUtf8(text)) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            constexpr char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// The first character of a text that the field's keys would refuse, typed
// in order into an empty field. A separator that is neither ',' nor '.' is
// typed with either key.
std::optional<char16_t> refusedKey(Field field, std::u16string_view text, char16_t sep) {
    std::u16string typed;
    for (const char16_t c : text) {
        // Mapping the text's own separator to ',' lets a separator other than ',' or '.' go
        // through the filter as the comma key would.
        const KeyOutcome k = filterKey(field, typed, c == sep ? u',' : c, sep);
        // Backspace and Enter count as refused whatever the filter returns, because typing them
        // would not leave that character in the text.
        if (k.key == 0 || c == kBackspace || c == kEnter) return c;
        // When the outcome asks for the field to be cleared first, the typed text restarts from
        // the accepted key alone.
        if (k.clearFirst) typed.clear();
        typed += k.key;
    }
    return std::nullopt;
}

}  // namespace

TankInputs designInputs(char16_t separator) {
    TankInputs t;
    t.separator = separator;
    // Each plan input's design text lands in the slot of kTankFields that holds its field, its
    // comma rewritten as `separator`. The mode stays Nitrate.
    for (const ReportInput& in : findReport("plan")->inputs)
        for (std::size_t i = 0; i < kTankFields.size(); ++i)
            if (kTankFields[i] == in.field) t.texts[i] = designDecimal(in.design, separator);
    return t;
}

TankInputs inputsOf(const Form& form, DosingMode mode) {
    TankInputs t;
    t.separator = form.separator();
    t.mode = mode;
    for (std::size_t i = 0; i < kTankFields.size(); ++i) t.texts[i] = form.text(kTankFields[i]);
    return t;
}

std::u16string textIn(const TankInputs& inputs, std::size_t i, char16_t separator) {
    std::u16string text = inputs.texts[i];
    // Only characters equal to the stored separator change. With equal separators the text comes
    // back as stored.
    if (inputs.separator != separator)
        for (char16_t& c : text)
            if (c == inputs.separator) c = separator;
    return text;
}

TankInputs inputsIn(const TankInputs& inputs, char16_t separator) {
    TankInputs t = inputs;
    for (std::size_t i = 0; i < t.texts.size(); ++i) t.texts[i] = textIn(inputs, i, separator);
    t.separator = separator;
    return t;
}

bool sameInputs(const TankInputs& a, const TankInputs& b, char16_t separator) {
    // Both sides are rewritten under one separator, which also sets both separator fields alike.
    // So "0,6" typed under ',' equals "0.6" typed under '.', while texts and mode must still
    // match.
    return inputsIn(a, separator) == inputsIn(b, separator);
}

void setInputs(Form& form, const TankInputs& inputs) {
    for (std::size_t i = 0; i < kTankFields.size(); ++i)
        form.setInitial(kTankFields[i], textIn(inputs, i, form.separator()));
}

std::optional<std::string> inputProblem(Field field, std::u16string_view text, char16_t separator) {
    // An empty text is accepted before any conversion is tried.
    if (isEmpty(text)) return std::nullopt;
    // Conversion comes first, so a text that does not convert reports the error box's message
    // rather than a refused key.
    try {
        (void)convertToDouble(text, separator);
    } catch (const NumError& e) {
        return toUtf8(errorBoxText(e.message()));
    }
    // Reached only by a text that converts. "2,5" in Edit1 converts, but the integer filter
    // refuses its ',', giving the message "whole litres: digits only".
    if (const auto refused = refusedKey(field, text, separator))
        return "'" + quotable(text) + "' holds '" + quotable(std::u16string(1, *refused)) +
               "', which cannot be typed into that field (" +
               (keyRules(field).filter == KeyFilter::Integer
                    ? "whole litres: digits only"
                    : "digits and one decimal separator only") +
               ").";
    return std::nullopt;
}

}  // namespace zel
