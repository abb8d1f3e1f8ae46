// The writer: compact and pretty forms, string escapes, numbers.
#include "json/writer.hpp"

#include "json/value.hpp"

#include <charconv>
#include <cmath>

namespace json {
namespace {
constexpr char hex_digits[] = "0123456789abcdef";
}

void Writer::newline() {
    out_.push_back('\n');
    out_.append(open_.size() * 2, ' ');
}

void Writer::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (open_.empty()) return;
    if (open_.back()) out_.push_back(',');
    open_.back() = true;
    if (pretty_) newline();
}

void Writer::null() { before_value(); out_ += "null"; }
void Writer::boolean(bool b) { before_value(); out_ += b ? "true" : "false"; }

void Writer::u64(std::uint64_t n) {
    before_value();
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    out_.append(buffer, r.ptr);
}

void Writer::i64(std::int64_t n) {
    before_value();
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    out_.append(buffer, r.ptr);
}

void Writer::f64(double f) {
    if (!std::isfinite(f)) return null();
    before_value();
    out_ += format_f64(f);
}

void Writer::f32(float f) {
    if (!std::isfinite(f)) return null();
    before_value();
    out_ += format_f32(f);
}

void Writer::string(std::string_view s) {
    before_value();
    out_.reserve(out_.size() + s.size() + 2);
    out_.push_back('"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out_.append(s.data() + start, i - start);
        start = i + 1;
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                out_ += "\\u00";
                out_.push_back(hex_digits[c >> 4]);
                out_.push_back(hex_digits[c & 0xF]);
        }
    }
    out_.append(s.data() + start, s.size() - start);
    out_.push_back('"');
}

void Writer::begin_array() {
    before_value();
    out_.push_back('[');
    open_.push_back(false);
}

void Writer::end_array() {
    bool had = open_.back();
    open_.pop_back();
    if (pretty_ && had) newline();
    out_.push_back(']');
}

void Writer::begin_object() {
    before_value();
    out_.push_back('{');
    open_.push_back(false);
}

void Writer::key(std::string_view k) {
    string(k);
    out_ += pretty_ ? ": " : ":";
    after_key_ = true;
}

void Writer::end_object() {
    bool had = open_.back();
    open_.pop_back();
    if (pretty_ && had) newline();
    out_.push_back('}');
}

void Writer::value(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Null: return null();
        case Value::Kind::Bool: return boolean(*v.as_bool());
        case Value::Kind::U64: return u64(*v.as_u64());
        case Value::Kind::I64: return i64(*v.as_i64());
        case Value::Kind::F64: return f64(*v.as_f64());
        case Value::Kind::String: return string(*v.as_string());
        case Value::Kind::Array:
            begin_array();
            for (const auto& e : *v.as_array()) value(e);
            return end_array();
        case Value::Kind::Object:
            begin_object();
            for (const auto& [k, e] : *v.as_object()) {
                key(k);
                value(e);
            }
            return end_object();
    }
}

}  // namespace json
