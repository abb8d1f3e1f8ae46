// The writer: compact and pretty forms, string escapes, numbers.
#include "json/writer.hpp"

#include "json/value.hpp"

#include <charconv>
#include <cmath>

namespace json {
namespace {
constexpr char hex_digits[] = "0123456789abcdef";
}

// The depth is read from open_, so callers push or pop first: with one container open a line
// starts with two spaces, with none it starts at the margin.
void Writer::newline() {
    out_.push_back('\n');
    out_.append(open_.size() * 2, ' ');
}

// Puts whatever separates a value from the one before it. In `[1,2]` the 1 finds false on top of
// open_, writes no comma and sets it to true; the 2 finds true and writes one.
void Writer::before_value() {
    // The key already wrote the comma and the line break, so its value follows on the same line
    // and only the flag is cleared.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (open_.empty()) return;
    if (open_.back()) out_.push_back(',');
    open_.back() = true;
    if (pretty_) newline();
}

Value& Writer::place(Value v) {
    // With no container open the value becomes the root, replacing an earlier one.
    if (built_open_.empty()) return built_ = std::move(v);
    Open& top = built_open_.back();
    if (auto* array = top.container->as_array()) return array->emplace_back(std::move(v));
    auto& object = *top.container->as_object();
    // A repeated name keeps its first place and takes the later value, as reading does.
    std::size_t at = object.size();
    // Small objects are scanned; larger ones are looked up in the index. Either way `at` stays at
    // size() when the name is new.
    if (top.names) {
        if (auto found = top.names->find(pending_key_); found != top.names->end()) at = found->second;
    } else {
        for (std::size_t k = 0; k < object.size(); ++k)
            if (object[k].first == pending_key_) {
                at = k;
                break;
            }
    }
    if (at < object.size()) return object[at].second = std::move(v);
    object.emplace_back(json::String(pending_key_), std::move(v));
    // Owned names keep their bytes when the members move, so views of them hold.
    if (top.names) {
        top.names->emplace(object.back().first.view(), at);
    } else if (object.size() == 16) {
        // Members arrive one at a time, so the size passes through exactly 16 and the index is
        // built once, over all members so far. Later additions go through the branch above, which
        // keeps it complete.
        top.names = std::make_unique<std::unordered_map<std::string_view, std::size_t>>();
        for (std::size_t k = 0; k < object.size(); ++k) top.names->emplace(object[k].first.view(), k);
    }
    return object.back().second;
}

// The stored pointer leads into the parent's own storage. It holds while this container is open
// because place() adds only to the innermost one, so the parent cannot grow and move its elements.
void Writer::open_built(Value v) {
    Value& made = place(std::move(v));
    built_open_.push_back({&made, nullptr});
}

void Writer::null() {
    if (building_) return void(place(Value()));
    before_value();
    out_ += "null";
}

void Writer::boolean(bool b) {
    if (building_) return void(place(Value(b)));
    before_value();
    out_ += b ? "true" : "false";
}

void Writer::u64(std::uint64_t n) {
    if (building_) return void(place(Value(n)));
    before_value();
    // The longest 64-bit number takes 20 characters. to_chars writes no terminator, so r.ptr marks
    // the end.
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    out_.append(buffer, r.ptr);
}

void Writer::i64(std::int64_t n) {
    // Read back, a number at or above zero is unsigned: the value's constructor kinds it so.
    if (building_) return void(place(Value(n)));
    before_value();
    char buffer[24];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, n);
    out_.append(buffer, r.ptr);
}

void Writer::f64(double f) {
    // Tested before the mode, since null() serves both text and building.
    if (!std::isfinite(f)) return null();
    // The shortest text reads back as the same double.
    if (building_) return void(place(Value(f)));
    before_value();
    out_ += format_f64(f);
}

void Writer::f32(float f) {
    if (!std::isfinite(f)) return null();
    if (building_) {
        // Read back, the float's shortest text is a double of its own (0.1f reads as 0.1).
        const std::string text = format_f32(f);
        double read = 0;
        std::from_chars(text.data(), text.data() + text.size(), read);
        return void(place(Value(read)));
    }
    before_value();
    // Formatted as a float, not widened first: 0.1f as a double would print as
    // 0.10000000149011612.
    out_ += format_f32(f);
}

// Copies unescaped runs whole and breaks only at a quote, a backslash or a byte below 0x20; UTF-8
// bytes pass through unchanged. For a, line feed, b: at i = 1 the run "a" is flushed and start
// becomes 2, then the escape is written, and the append after the loop adds "b".
void Writer::string(std::string_view s) {
    if (building_) return void(place(Value(s)));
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
    if (building_) return open_built(Value(json::Array{}));
    before_value();
    out_.push_back('[');
    // Pushed after before_value(), which has to mark the parent's entry, not this new one.
    open_.push_back(false);
}

// Needs a matching begin_array(). The entry is popped before the line break so that the bracket
// lines up with the parent's depth; an empty array gets no break and stays `[]`.
void Writer::end_array() {
    if (building_) return built_open_.pop_back();
    bool had = open_.back();
    open_.pop_back();
    if (pretty_ && had) newline();
    out_.push_back(']');
}

void Writer::begin_object() {
    if (building_) return open_built(Value(json::Object{}));
    before_value();
    out_.push_back('{');
    open_.push_back(false);
}

void Writer::key(std::string_view k) {
    // Building only remembers the name until place() uses it. A nested container is placed when it
    // begins, before its own keys overwrite the name.
    if (building_) return void(pending_key_.assign(k));
    string(k);
    out_ += pretty_ ? ": " : ":";
    // Set after string(), whose before_value() would otherwise take the name itself for the value
    // and drop the comma.
    after_key_ = true;
}

void Writer::end_object() {
    if (building_) return built_open_.pop_back();
    bool had = open_.back();
    open_.pop_back();
    if (pretty_ && had) newline();
    out_.push_back('}');
}

// Replays a finished value through the public calls, so it works in both modes and can be nested
// inside a container already open. It recurses once per level of nesting.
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
