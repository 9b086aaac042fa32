/*
 * Parses JSON text into a Json tree and writes trees back, compact or indented. Parser walks a
 * string_view with one byte offset and one method per grammar rule. Each method moves at_ past
 * what it accepts and throws JsonError with that offset on the first mismatch. Numbers stay as
 * their literal text, strings are decoded to UTF-8, and object members keep their input order.
 * jsonQuoted, dump and pretty all turn a tree back into text through write.
 */
#include "calc/json.h"

#include <cstdint>

#include "numrules/errors.h"

namespace zel {
namespace {

// The outermost value is at depth 0 and each container adds one, so 65 nested arrays parse and a
// 66th fails before recursing further.
constexpr int kMaxDepth = 64;

class Parser {
  public:
    explicit Parser(std::string_view text) : s_(text) {}

    Json document() {
        Json v = value(0);
        blanks();
        // Only whitespace may follow the value: "1 2" fails here at byte 2.
        if (at_ != s_.size()) fail("text after the end of the value");
        return v;
    }

  private:
    [[noreturn]] void fail(const std::string& what) const {
        throw JsonError(what + " at byte " + std::to_string(at_), at_);
    }

    void blanks() {
        while (at_ < s_.size() &&
               (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r'))
            ++at_;
    }

    // substr clamps at the end of the text, so a short tail compares unequal instead of reading
    // past it; at_ moves only on a match.
    bool take(std::string_view word) {
        if (s_.substr(at_, word.size()) != word) return false;
        at_ += word.size();
        return true;
    }

    Json value(int depth) {
        if (depth > kMaxDepth) fail("nesting deeper than " + std::to_string(kMaxDepth));
        blanks();
        if (at_ >= s_.size()) fail("unexpected end");
        const char c = s_[at_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') return Json::string(string());
        // A literal must match its whole word: "tru" fails as an unexpected character, while
        // "trueX" yields true and leaves X to the caller.
        if (take("true")) return Json::boolean(true);
        if (take("false")) return Json::boolean(false);
        if (take("null")) return Json();
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        fail("unexpected character");
    }

    Json object(int depth) {
        ++at_;
        Json o = Json::object();
        blanks();
        if (take("}")) return o;
        for (;;) {
            blanks();
            if (at_ >= s_.size() || s_[at_] != '"') fail("a member name expected");
            const std::size_t nameAt = at_;
            std::string name = string();
            if (o.find(name)) {
                // Moving back makes the error offset point at the repeated name's opening quote
                // rather than past the name.
                at_ = nameAt;
                fail("repeated member \"" + name + "\"");
            }
            blanks();
            if (!take(":")) fail("':' expected");
            o.add(std::move(name), value(depth + 1));
            blanks();
            if (take("}")) return o;
            // A trailing comma, as in {"a":1,}, fails on the next pass with "a member name
            // expected".
            if (!take(",")) fail("',' or '}' expected");
        }
    }

    Json array(int depth) {
        ++at_;
        Json a = Json::array();
        blanks();
        if (take("]")) return a;
        for (;;) {
            // "[1,]" reaches value() at the ']' and fails there as an unexpected character.
            a.push(value(depth + 1));
            blanks();
            if (take("]")) return a;
            if (!take(",")) fail("',' or ']' expected");
        }
    }

    // Checks the grammar without converting anything: an optional minus, a lone 0 or a run of
    // digits, an optional fraction and an optional signed exponent.
    Json number() {
        const std::size_t start = at_;
        auto digits = [&] {
            const std::size_t from = at_;
            while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
            return at_ - from;
        };
        take("-");
        // A leading 0 ends the integer part, so "01" returns "0" and the stray 1 fails in the
        // caller.
        if (take("0")) {
        } else if (digits() == 0) {
            fail("a digit expected");
        }
        if (take(".") && digits() == 0) fail("a digit expected");
        if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
            ++at_;
            if (!take("+")) take("-");
            if (digits() == 0) fail("a digit expected");
        }
        // The literal is kept byte for byte, so 1.50 is written back as 1.50.
        return Json::number(std::string(s_.substr(start, at_ - start)));
    }

    unsigned hex4() {
        unsigned v = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            if (at_ >= s_.size()) fail("unexpected end");
            const char c = s_[at_];
            // Each digit shifts in four bits, most significant first: "00e9" gives 0xE9.
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                v |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                v |= unsigned(c - 'A' + 10);
            else
                fail("four hex digits expected");
        }
        return v;
    }

    static void appendUtf8(std::string& out, std::uint32_t cp) {
        // Uses one to four bytes chosen by range: 0xE9 becomes 0xC3 0xA9, and 0x20AC becomes 0xE2
        // 0x82 0xAC.
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }

    std::string string() {
        ++at_;
        std::string out;
        for (;;) {
            if (at_ >= s_.size()) fail("unterminated string");
            const auto c = static_cast<unsigned char>(s_[at_]);
            if (c == '"') {
                ++at_;
                break;
            }
            // Raw tabs and line breaks are rejected inside strings; they have to arrive escaped.
            if (c < 0x20) fail("a control character in a string");
            if (c != '\\') {
                // A run of plain bytes, checked as UTF-8 as a whole.
                std::size_t end = at_;
                // The run stops at a quote, a backslash or a control byte, so a multi-byte
                // sequence is never split across two checks.
                while (end < s_.size() && s_[end] != '"' && s_[end] != '\\' &&
                       static_cast<unsigned char>(s_[end]) >= 0x20)
                    ++end;
                const std::string_view run = s_.substr(at_, end - at_);
                if (!isUtf8(run)) fail("bytes that are not UTF-8");
                out += run;
                at_ = end;
                continue;
            }
            ++at_;
            if (at_ >= s_.size()) fail("unterminated string");
            const char e = s_[at_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t cp = hex4();
                    if (cp >= 0xDC00 && cp <= 0xDFFF) fail("a lone low surrogate");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (!take("\\u")) fail("a lone high surrogate");
                        const std::uint32_t low = hex4();
                        if (low < 0xDC00 || low > 0xDFFF) fail("a lone high surrogate");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    // Stepping back makes the reported offset point at the unknown escape letter.
                    --at_;
                    fail("an unknown escape");
            }
        }
        return out;
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace

std::string jsonQuoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + '"';
}

Json Json::boolean(bool b) {
    // Each factory starts from a default Json and sets only the type and the payload that type
    // uses.
    Json j;
    j.type_ = Type::Boolean;
    j.boolean_ = b;
    return j;
}

Json Json::number(std::string literal) {
    Json j;
    j.type_ = Type::Number;
    j.text_ = std::move(literal);
    return j;
}

Json Json::string(std::string utf8) {
    Json j;
    j.type_ = Type::String;
    j.text_ = std::move(utf8);
    return j;
}

Json Json::array() {
    Json j;
    j.type_ = Type::Array;
    return j;
}

Json Json::object() {
    Json j;
    j.type_ = Type::Object;
    return j;
}

Json Json::parse(std::string_view text) {
    return Parser(text).document();
}

const Json* Json::find(std::string_view name) const {
    // A linear search that returns the first match; the parser rejects repeated names, but add
    // itself does not check for them.
    for (const Member& m : members_)
        if (m.first == name) return &m.second;
    return nullptr;
}

Json& Json::push(Json value) {
    items_.push_back(std::move(value));
    return items_.back();
}

Json& Json::add(std::string name, Json value) {
    members_.emplace_back(std::move(name), std::move(value));
    return members_.back().second;
}

void Json::write(std::string& out, int indent, int depth) const {
    // With indent 0 no line breaks or spaces are added, so dump and pretty differ only here and in
    // the ": " separator.
    auto newline = [&](int d) {
        if (indent == 0) return;
        out += '\n';
        out.append(std::size_t(indent * d), ' ');
    };
    switch (type_) {
        case Type::Null:
            out += "null";
            return;
        case Type::Boolean:
            out += boolean_ ? "true" : "false";
            return;
        case Type::Number:
            out += text_;
            return;
        case Type::String:
            out += jsonQuoted(text_);
            return;
        case Type::Array:
            out += '[';
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                items_[i].write(out, indent, depth + 1);
            }
            // Empty containers stay "[]" and "{}"; otherwise the closing bracket goes on its own
            // line at the parent's depth, so pretty() of {"a":[1]} puts 1 at four spaces and ] at
            // two.
            if (!items_.empty()) newline(depth);
            out += ']';
            return;
        case Type::Object:
            out += '{';
            for (std::size_t i = 0; i < members_.size(); ++i) {
                if (i) out += ',';
                newline(depth + 1);
                out += jsonQuoted(members_[i].first);
                out += indent ? ": " : ":";
                members_[i].second.write(out, indent, depth + 1);
            }
            if (!members_.empty()) newline(depth);
            out += '}';
            return;
    }
}

std::string Json::dump() const {
    std::string out;
    write(out, 0, 0);
    return out;
}

std::string Json::pretty() const {
    std::string out;
    write(out, 2, 0);
    return out;
}

}  // namespace zel
