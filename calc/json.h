#pragma once
// One JSON reader and writer for everything the program reads or writes as
// JSON: the command line's --json, the store's export and import.
//
// A value keeps its object members in the order they were added or read, so
// that what is read and written again comes out in the same order. Numbers
// are kept as their literal text (the writer never reformats "1.67" into
// "1.6699999999999999"), strings as UTF-8.
//
//   Json o = Json::object();
//   o.add("name", Json::string("Аквариум"));
//   o.add("volume", Json::number("240"));
//   o.dump()                                  -> {"name":"Аквариум","volume":240}
//   Json::parse(R"({"a":[1,true,null]})").at("a").items()[1].boolean() -> true

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zel {

// A text that is not JSON, or not the JSON expected: what is wrong and
// where (the byte offset of the input, counted from 0, for a parse error).
class JsonError : public std::runtime_error {
  public:
    JsonError(const std::string& what, std::size_t offset = std::string::npos)
        : std::runtime_error(what), offset_(offset) {}
    std::size_t offset() const { return offset_; }

  private:
    std::size_t offset_;
};

class Json {
  public:
    enum class Type { Null, Boolean, Number, String, Array, Object };
    using Member = std::pair<std::string, Json>;

    Json() = default;  // null
    static Json boolean(bool b);
    // `literal` must be a JSON number ("240", "-1.5E-5").
    static Json number(std::string literal);
    static Json number(long long n) { return number(std::to_string(n)); }
    static Json string(std::string utf8);
    static Json array();
    static Json object();

    // The whole text must be one value, blanks around it allowed; objects
    // with a repeated name, bytes that are not UTF-8, lone surrogates and
    // nesting deeper than 64 are refused. Raises JsonError.
    static Json parse(std::string_view text);

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }
    bool isNumber() const { return type_ == Type::Number; }
    bool isBoolean() const { return type_ == Type::Boolean; }

    // The scalar's text: a string's UTF-8, a number's literal.
    const std::string& text() const { return text_; }
    bool boolean() const { return boolean_; }
    const std::vector<Json>& items() const { return items_; }
    const std::vector<Member>& members() const { return members_; }

    // An object's member, or nullptr.
    const Json* find(std::string_view name) const;

    Json& push(Json value);
    Json& add(std::string name, Json value);

    // One line, no blanks.
    std::string dump() const;
    // Two blanks of indent per level, one member or item per line; an empty
    // array or object stays "[]" or "{}". No newline at the end.
    std::string pretty() const;

  private:
    void write(std::string& out, int indent, int depth) const;

    Type type_ = Type::Null;
    bool boolean_ = false;
    std::string text_;
    std::vector<Json> items_;
    std::vector<Member> members_;
};

// A JSON string literal of UTF-8 text, quotes included: quotes, backslashes
// and control characters escaped, everything else as it is.
//   jsonQuoted("a\"b") -> "\"a\\\"b\""
std::string jsonQuoted(std::string_view utf8);

}  // namespace zel
