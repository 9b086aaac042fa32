#pragma once
// The four failures a computation can meet. Each one ends the handler it is
// raised in; the window reports it in an error box with errorBoxText().

#include <exception>
#include <string>
#include <string_view>

namespace zel {

enum class ErrorKind { Conversion, DivisionByZero, InvalidOperation, Overflow };

class NumError : public std::exception {
  public:
    NumError(ErrorKind kind, std::u16string message);
    ErrorKind kind() const noexcept { return kind_; }
    const std::u16string& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    ErrorKind kind_;
    std::u16string message_;
    std::string utf8_;
};

// conversionError(u"1,2,3") -> "'1,2,3' is not a valid floating point value"
[[noreturn]] void throwConversionError(std::u16string_view text);
[[noreturn]] void throwDivisionByZero();    // "Floating point division by zero"
[[noreturn]] void throwInvalidOperation();  // "Invalid floating point operation"
[[noreturn]] void throwOverflow();          // "Floating point overflow"

// The text of the error box: a full stop is appended when the message's last
// character has a code above that of the full stop itself (46).
// errorBoxText(u"Floating point overflow") -> "Floating point overflow."
std::u16string errorBoxText(std::u16string_view message);

std::string toUtf8(std::u16string_view text);
// UTF-8 to UTF-16; each byte that does not start a well-formed sequence
// (overlong forms, surrogate halves and values beyond U+10FFFF included)
// becomes one U+FFFD:  fromUtf8("\xC0\xB6") -> u"\uFFFD\uFFFD", never u"6".
std::u16string fromUtf8(std::string_view text);
// Whether the text is well-formed UTF-8:  isUtf8("6,5") -> true,
// isUtf8("6\xC0\xAE5") -> false.
bool isUtf8(std::string_view text);

}  // namespace zel
