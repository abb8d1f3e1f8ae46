// The streaming reader: the JSON grammar, its error texts and positions.
#include "json/json.hpp"

#include "platform/utf8.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <unordered_map>

#include <fmt/format.h>

namespace json {
namespace {

// The first byte at or after `i` that ends the plain run of a string: a quote,
// a backslash or a control byte. Eight bytes at a time, since long texts
// (release notes, descriptions) dominate the bytes of most replies.
std::size_t plain_run_end(const char* data, std::size_t i, std::size_t size) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    while (i + 8 <= size) {
        std::uint64_t w;
        std::memcpy(&w, data + i, 8);
        std::uint64_t quote = w ^ (ones * '"'), slash = w ^ (ones * '\\');
        std::uint64_t special = ((quote - ones) & ~quote) | ((slash - ones) & ~slash) | (w - ones * 0x20);
        if (special & ~w & highs) break;
        i += 8;
    }
    while (i < size) {
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        ++i;
    }
    return i;
}

bool is_ws(unsigned char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

int hex_value(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}


// Parses a number text that the grammar already accepted; strtod in the "C"
// locale tells overflow from underflow where from_chars only says "range".
bool to_double(std::string_view text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size()) return std::isfinite(out);
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    std::string copy(text);
    errno = 0;
    out = strtod_l(copy.c_str(), nullptr, c_locale);
    return std::isfinite(out);
}

}  // namespace

std::string DecodeError::text() const {
    if (line == 0) return message;
    return fmt::format("{} at line {} column {}", message, line, column);
}

// ---------------------------------------------------------------- errors

void Reader::position(std::size_t at) {
    at = std::min(at, input_.size());
    std::uint64_t line = 1;
    std::size_t line_start = 0;
    const char* data = input_.data();
    for (const char* p = data; p != data + at && (p = static_cast<const char*>(std::memchr(p, '\n', data + at - p)));) {
        ++line;
        ++p;
        line_start = static_cast<std::size_t>(p - data);
    }
    error_.line = line;
    error_.column = at - line_start;
}

bool Reader::error(std::string_view message) {
    failed_ = true;
    positioned_ = true;
    error_.message.assign(message);
    position(index_);
    return false;
}

bool Reader::peek_error(std::string_view message) {
    failed_ = true;
    positioned_ = true;
    error_.message.assign(message);
    position(std::min(index_ + 1, input_.size()));
    return false;
}

bool Reader::custom(std::string message) {
    failed_ = true;
    positioned_ = false;
    error_.message = std::move(message);
    error_.line = error_.column = 0;
    return false;
}

bool Reader::fix() {
    if (failed_ && !positioned_) {
        positioned_ = true;
        position(index_);
    }
    return false;
}

// ---------------------------------------------------------------- whitespace, literals

int Reader::peek_ws() {
    while (index_ < input_.size() && is_ws(static_cast<unsigned char>(input_[index_]))) ++index_;
    return peek();
}

bool Reader::ident(std::string_view rest) {
    for (char expected : rest) {
        if (index_ >= input_.size()) return error(text::eof_value);
        if (input_[index_++] != expected) return error(text::expected_ident);
    }
    return true;
}

// ---------------------------------------------------------------- strings

bool Reader::string(std::string_view& out) {
    const std::size_t start = index_;
    const char* data = input_.data();
    const std::size_t size = input_.size();
    std::size_t i = plain_run_end(data, index_, size);
    index_ = i;
    if (i == size) return error(text::eof_string);
    if (data[i] == '"') {
        out = input_.substr(start, i - start);
        ++index_;
        if (check_utf8_ && !platform::is_utf8(out)) return error(text::invalid_unicode);
        return true;
    }
    return string_slow(start, out);
}

// A string with escapes: decoded into the scratch buffer.
bool Reader::string_slow(std::size_t start, std::string_view& out) {
    scratch_.clear();
    const char* data = input_.data();
    const std::size_t size = input_.size();
    for (;;) {
        std::size_t i = plain_run_end(data, index_, size);
        index_ = i;
        if (i == size) return error(text::eof_string);
        char c = data[i];
        if (c == '"') {
            scratch_.append(data + start, i - start);
            ++index_;
            if (check_utf8_ && !platform::is_utf8(scratch_)) return error(text::invalid_unicode);
            out = scratch_;
            return true;
        }
        if (c == '\\') {
            scratch_.append(data + start, i - start);
            ++index_;
            if (!escape()) return false;
            start = index_;
            continue;
        }
        ++index_;
        return error(text::control_character);
    }
}

bool Reader::escape() {
    if (index_ >= input_.size()) return error(text::eof_string);
    char c = input_[index_++];
    switch (c) {
        case '"': scratch_.push_back('"'); return true;
        case '\\': scratch_.push_back('\\'); return true;
        case '/': scratch_.push_back('/'); return true;
        case 'b': scratch_.push_back('\b'); return true;
        case 'f': scratch_.push_back('\f'); return true;
        case 'n': scratch_.push_back('\n'); return true;
        case 'r': scratch_.push_back('\r'); return true;
        case 't': scratch_.push_back('\t'); return true;
        case 'u': return unicode_escape();
        default: return error(text::invalid_escape);
    }
}

bool Reader::hex4(std::uint16_t& out) {
    if (index_ + 4 > input_.size()) {
        index_ = input_.size();
        return error(text::eof_string);
    }
    std::uint16_t n = 0;
    for (int k = 0; k < 4; ++k) {
        int v = hex_value(static_cast<unsigned char>(input_[index_++]));
        if (v < 0) return error(text::invalid_escape);
        n = static_cast<std::uint16_t>((n << 4) | v);
    }
    out = n;
    return true;
}

bool Reader::unicode_escape() {
    std::uint16_t n = 0;
    if (!hex4(n)) return false;
    if (n >= 0xDC00 && n <= 0xDFFF) return error(text::lone_surrogate);
    if (n < 0xD800 || n > 0xDBFF) {
        platform::append_utf8(scratch_, n);
        return true;
    }
    // A leading surrogate must be followed by an escaped trailing one.
    if (index_ >= input_.size()) return error(text::eof_string);
    if (input_[index_] != '\\') {
        ++index_;
        return error(text::end_of_hex_escape);
    }
    ++index_;
    if (index_ >= input_.size()) return error(text::eof_string);
    if (input_[index_] != 'u') {
        ++index_;
        return error(text::end_of_hex_escape);
    }
    ++index_;
    std::uint16_t n2 = 0;
    if (!hex4(n2)) return false;
    if (n2 < 0xDC00 || n2 > 0xDFFF) return error(text::lone_surrogate);
    std::uint32_t cp = ((static_cast<std::uint32_t>(n - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000;
    platform::append_utf8(scratch_, cp);
    return true;
}

// ---------------------------------------------------------------- numbers

bool Reader::number(Number& out) {
    const std::size_t start = index_;
    bool positive = true;
    if (peek() == '-') {
        positive = false;
        ++index_;
    }
    if (index_ >= input_.size()) return error(text::eof_value);
    unsigned char c = static_cast<unsigned char>(input_[index_++]);
    std::uint64_t significand = 0;
    if (c == '0') {
        int next = peek();
        if (next >= '0' && next <= '9') return peek_error(text::invalid_number);
    } else if (c >= '1' && c <= '9') {
        significand = c - '0';
        for (;;) {
            int next = peek();
            if (next < '0' || next > '9') break;
            std::uint64_t digit = static_cast<std::uint64_t>(next - '0');
            if (significand > (UINT64_MAX - digit) / 10) {
                // Beyond 64 bits: the rest is read as a floating number.
                while (peek() >= '0' && peek() <= '9') ++index_;
                return number_tail(positive, 1, start, out);
            }
            ++index_;
            significand = significand * 10 + digit;
        }
    } else {
        return error(text::invalid_number);
    }
    int next = peek();
    if (next == '.' || next == 'e' || next == 'E') return number_tail(positive, significand, start, out);
    if (positive) {
        out.kind = Number::Kind::U64;
        out.u = significand;
        return true;
    }
    auto negated = static_cast<std::int64_t>(0 - significand);
    if (negated >= 0) {
        // -0 and integers below the signed range are floating numbers.
        out.kind = Number::Kind::F64;
        out.f = -static_cast<double>(significand);
        return true;
    }
    out.kind = Number::Kind::I64;
    out.i = negated;
    return true;
}

// The fraction and exponent of a floating number whose integer digits were read.
// `significand` only tells whether a digit so far was non-zero.
bool Reader::number_tail(bool positive, std::uint64_t significand, std::size_t start, Number& out) {
    bool nonzero = significand != 0;
    if (peek() == '.') {
        ++index_;
        bool digit = false;
        while (peek() >= '0' && peek() <= '9') {
            nonzero |= input_[index_] != '0';
            ++index_;
            digit = true;
        }
        if (!digit) return peek_error(index_ < input_.size() ? text::invalid_number : text::eof_value);
    }
    if (peek() == 'e' || peek() == 'E') {
        ++index_;
        bool positive_exp = true;
        if (peek() == '+') ++index_;
        else if (peek() == '-') { positive_exp = false; ++index_; }
        if (index_ >= input_.size()) return error(text::eof_value);
        unsigned char c = static_cast<unsigned char>(input_[index_++]);
        if (c < '0' || c > '9') return error(text::invalid_number);
        std::int64_t exp = c - '0';
        bool overflow = false;
        while (peek() >= '0' && peek() <= '9') {
            ++index_;
            if (!overflow) {
                exp = exp * 10 + (input_[index_ - 1] - '0');
                if (exp > INT32_MAX) {
                    if (nonzero && positive_exp) return error(text::number_out_of_range);
                    overflow = true;
                }
            }
        }
        if (overflow) {
            out.kind = Number::Kind::F64;
            out.f = positive ? 0.0 : -0.0;
            return true;
        }
    }
    return float_from_text(start, out);
}

bool Reader::float_from_text(std::size_t start, Number& out) {
    double value;
    if (!to_double(input_.substr(start, index_ - start), value)) return error(text::number_out_of_range);
    out.kind = Number::Kind::F64;
    out.f = value;
    return true;
}

// ---------------------------------------------------------------- containers

bool Reader::enter() {
    if (--depth_ == 0) return peek_error(text::recursion_limit);
    ++index_;
    return true;
}

bool Reader::colon() {
    int c = peek_ws();
    if (c == ':') {
        ++index_;
        return true;
    }
    return peek_error(c < 0 ? text::eof_object : text::expected_colon);
}

bool Reader::end_seq() {
    int c = peek_ws();
    if (c == ']') {
        ++index_;
        return true;
    }
    if (c == ',') {
        ++index_;
        return peek_error(peek_ws() == ']' ? text::trailing_comma : text::trailing_characters);
    }
    return peek_error(c < 0 ? text::eof_list : text::trailing_characters);
}

bool Reader::end_map() {
    int c = peek_ws();
    if (c == '}') {
        ++index_;
        return true;
    }
    if (c == ',') return peek_error(text::trailing_comma);
    return peek_error(c < 0 ? text::eof_object : text::trailing_characters);
}

int Reader::next_element(bool& first) {
    int c = peek_ws();
    if (c == ']') return 0;
    if (c == ',' && !first) {
        ++index_;
        c = peek_ws();
    } else if (c >= 0) {
        if (!first) return (peek_error(text::expected_list_comma), -1);
        first = false;
    } else {
        return (peek_error(text::eof_list), -1);
    }
    if (c == ']') return (peek_error(text::trailing_comma), -1);
    if (c < 0) return (peek_error(text::eof_value), -1);
    return 1;
}

int Reader::next_key(bool& first) {
    int c = peek_ws();
    if (c == '}') return 0;
    if (c == ',' && !first) {
        ++index_;
        c = peek_ws();
    } else if (c >= 0) {
        if (!first) return (peek_error(text::expected_object_comma), -1);
        first = false;
    } else {
        return (peek_error(text::eof_object), -1);
    }
    if (c == '"') {
        ++index_;
        return 1;
    }
    if (c == '}') return (peek_error(text::trailing_comma), -1);
    if (c < 0) return (peek_error(text::eof_value), -1);
    return (peek_error(text::key_must_be_string), -1);
}

bool Reader::end() {
    if (peek_ws() >= 0) return peek_error(text::trailing_characters);
    return true;
}

// ---------------------------------------------------------------- skipping

bool Reader::skip_string() {
    const std::size_t size = input_.size();
    for (;;) {
        index_ = plain_run_end(input_.data(), index_, size);
        if (index_ == size) return error(text::eof_string);
        char c = input_[index_];
        if (c == '"') {
            ++index_;
            return true;
        }
        if (c != '\\') return error(text::control_character);
        ++index_;
        if (index_ >= size) return error(text::eof_string);
        switch (input_[index_++]) {
            case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
            case 'u': {
                std::uint16_t ignored = 0;
                if (!hex4(ignored)) return false;
                break;
            }
            default: return error(text::invalid_escape);
        }
    }
}

bool Reader::skip_number() {
    auto digit = [&] { int c = peek(); return c >= '0' && c <= '9'; };
    int c = index_ < input_.size() ? static_cast<unsigned char>(input_[index_++]) : 0;
    if (c == '0') {
        if (digit()) return peek_error(text::invalid_number);
    } else if (c >= '1' && c <= '9') {
        while (digit()) ++index_;
    } else {
        return error(text::invalid_number);
    }
    if (peek() == '.') {
        ++index_;
        if (!digit()) return peek_error(text::invalid_number);
        while (digit()) ++index_;
    }
    if (peek() == 'e' || peek() == 'E') {
        ++index_;
        if (peek() == '+' || peek() == '-') ++index_;
        c = index_ < input_.size() ? static_cast<unsigned char>(input_[index_++]) : 0;
        if (c < '0' || c > '9') return error(text::invalid_number);
        while (digit()) ++index_;
    }
    return true;
}

// Skipped values keep their open brackets on a byte stack, so any depth reads.
bool Reader::skip() {
    std::string stack;
    int enclosing = 0;
    for (;;) {
        int c = peek_ws();
        if (c < 0) return peek_error(text::eof_value);
        int frame = 0;
        switch (c) {
            case 'n': ++index_; if (!ident("ull")) return false; break;
            case 't': ++index_; if (!ident("rue")) return false; break;
            case 'f': ++index_; if (!ident("alse")) return false; break;
            case '-': ++index_; if (!skip_number()) return false; break;
            case '"': ++index_; if (!skip_string()) return false; break;
            case '[': case '{':
                if (enclosing) stack.push_back(static_cast<char>(enclosing));
                enclosing = 0;
                ++index_;
                frame = c;
                break;
            default:
                if (c >= '0' && c <= '9') {
                    if (!skip_number()) return false;
                    break;
                }
                return peek_error(text::expected_value);
        }
        bool accept_comma;
        if (frame) {
            accept_comma = false;
        } else if (enclosing) {
            frame = enclosing;
            enclosing = 0;
            accept_comma = true;
        } else if (!stack.empty()) {
            frame = stack.back();
            stack.pop_back();
            accept_comma = true;
        } else {
            return true;
        }
        for (;;) {
            int next = peek_ws();
            if (next == ',' && accept_comma) {
                ++index_;
                break;
            }
            if ((next == ']' && frame == '[') || (next == '}' && frame == '{')) {
                ++index_;
                if (stack.empty()) return true;
                frame = stack.back();
                stack.pop_back();
                accept_comma = true;
                continue;
            }
            if (next < 0) return peek_error(frame == '[' ? text::eof_list : text::eof_object);
            if (accept_comma)
                return peek_error(frame == '[' ? text::expected_list_comma : text::expected_object_comma);
            break;
        }
        if (frame == '{') {
            int k = peek_ws();
            if (k < 0) return peek_error(text::eof_object);
            if (k != '"') return peek_error(text::key_must_be_string);
            ++index_;
            if (!skip_string()) return false;
            int colon = peek_ws();
            if (colon < 0) return peek_error(text::eof_object);
            if (colon != ':') return peek_error(text::expected_colon);
            ++index_;
        }
        enclosing = frame;
    }
}

// ---------------------------------------------------------------- describing what was found

bool Reader::invalid_type(std::string_view expected) {
    int c = peek();
    std::string found;
    switch (c) {
        case 'n': ++index_; if (!ident("ull")) return false; found = "null"; break;
        case 't': ++index_; if (!ident("rue")) return false; found = "boolean `true`"; break;
        case 'f': ++index_; if (!ident("alse")) return false; found = "boolean `false`"; break;
        case '"': {
            ++index_;
            std::string_view s;
            if (!string(s)) return false;
            found = found_string(s);
            break;
        }
        case '[': found = "sequence"; break;
        case '{': found = "map"; break;
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                Number n;
                if (!number(n)) return false;
                found = n.found();
                break;
            }
            return peek_error(text::expected_value);
    }
    custom(fmt::format("invalid type: {}, expected {}", found, expected));
    return fix();
}

// ---------------------------------------------------------------- generic values

bool Reader::value(Value& out) {
    if (!value_at(out)) return fix();
    return true;
}

bool Reader::value_at(Value& out) {
    int c = peek_ws();
    switch (c) {
        case -1: return peek_error(text::eof_value);
        case 'n': ++index_; if (!ident("ull")) return false; out = Value(); return true;
        case 't': ++index_; if (!ident("rue")) return false; out = Value(true); return true;
        case 'f': ++index_; if (!ident("alse")) return false; out = Value(false); return true;
        case '"': {
            ++index_;
            std::string_view s;
            if (!string(s)) return false;
            out.emplace_string().assign(s);
            return true;
        }
        case '[': {
            if (!enter()) return false;
            Array& array = out.emplace_array();
            bool first = true, ok = true;
            for (;;) {
                int more = next_element(first);
                if (more <= 0) { ok = more == 0; break; }
                if (!value_at(array.emplace_back())) { ok = false; break; }
            }
            leave();
            if (!ok) return keep_error([&] { end_seq(); });
            return end_seq();
        }
        case '{': {
            if (!enter()) return false;
            Object& object = out.emplace_object();
            // Large objects find repeated names through an index.
            std::unordered_map<std::string, std::size_t> index;
            bool first = true, ok = true;
            for (;;) {
                int more = next_key(first);
                if (more <= 0) { ok = more == 0; break; }
                std::string_view key;
                if (!string(key)) { ok = false; break; }
                std::size_t at = object.size();
                if (index.empty()) {
                    for (std::size_t k = 0; k < object.size(); ++k)
                        if (object[k].first == key) { at = k; break; }
                } else if (auto it = index.find(std::string(key)); it != index.end()) {
                    at = it->second;
                }
                auto& member = object.emplace_back(std::string(key), Value());
                if (!colon() || !value_at(member.second)) { ok = false; break; }
                if (at < object.size() - 1) {
                    // A repeated name keeps its first place and takes the last value.
                    object[at].second = std::move(member.second);
                    object.pop_back();
                    continue;
                }
                if (!index.empty()) index.emplace(member.first, object.size() - 1);
                else if (object.size() == 16)
                    for (std::size_t k = 0; k < object.size(); ++k) index.emplace(object[k].first, k);
            }
            leave();
            if (!ok) return keep_error([&] { end_map(); });
            return end_map();
        }
        default:
            if (c == '-' || (c >= '0' && c <= '9')) {
                Number n;
                if (!number(n)) return false;
                if (n.kind == Number::Kind::U64) out = Value(n.u);
                else if (n.kind == Number::Kind::I64) out = Value(n.i);
                else out = Value(n.f);
                return true;
            }
            return peek_error(text::expected_value);
    }
}

}  // namespace json
