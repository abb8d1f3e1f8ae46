// The generic value, the texts that describe what was found, and numbers.
#include "json/value.hpp"

#include "json/codec.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <ostream>

#include <fmt/format.h>

namespace json {

namespace detail {

Store::~Store() {
    for (Block* block = last; block;) {
        // The link lies inside the block being freed, so it is read first. Only raw memory is
        // released here; no destructor runs for what the blocks hold.
        Block* previous = block->previous;
        ::operator delete(block);
        block = previous;
    }
}

// Blocks double from the first size set in `grown`; a request larger than
// half a block gets a block of its own size, so little is left unused.
void* Store::allocate_slow(std::size_t size, std::size_t align) {
    // Rounds the header up to a multiple of 16, so the data area starts at a 16-byte offset in the
    // block.
    constexpr std::size_t header = (sizeof(Block) + 15) & ~std::size_t{15};
    std::size_t block_size = grown < 1024 ? 1024 : grown;
    // Adds the whole alignment as the worst case for the padding computed below.
    const std::size_t needed = header + size + align;
    // With `grown` at 2048, a need of 100 takes a 2048-byte block and raises `grown` to 4096. A
    // need of 1500 takes 2048 bytes and one of 5000 takes exactly 5000, both leaving `grown`
    // alone.
    if (needed > block_size / 2) {
        if (needed > block_size) block_size = needed;
    } else {
        grown = block_size * 2;
    }
    auto* block = static_cast<Block*>(::operator new(block_size));
    block->previous = last;
    last = block;
    char* start = reinterpret_cast<char*>(block) + header;
    // Rounds up to the alignment, which must be a power of two for the mask to work: 0x1010 with
    // alignment 32 becomes 0x1020.
    auto at = (reinterpret_cast<std::uintptr_t>(start) + (align - 1)) & ~(std::uintptr_t{align} - 1);
    // Later allocations continue in this block; whatever was left of the one `next` pointed into
    // stays unused until the store is destroyed.
    next = reinterpret_cast<char*>(at + size);
    end = reinterpret_cast<char*>(block) + block_size;
    return reinterpret_cast<void*>(at);
}

}  // namespace detail

std::ostream& operator<<(std::ostream& out, const String& text) { return out << text.view(); }

// Only the kind bits of `tail_` are taken over, so anything else the source keeps there stays with
// the source. They are set before the body because `kind()` selects which member to construct in
// place.
Value::Value(const Value& other) : tail_(other.tail_ & kind_mask) {
    switch (kind()) {
        case Kind::String: new (&string_) json::String(other.string_); break;
        case Kind::Array: new (&array_) json::Array(other.array_); break;
        case Kind::Object: new (&object_) json::Object(other.object_); break;
        default: u64_ = other.u64_;
    }
}

// The copy is complete before this value is touched, so an exception while copying leaves it as it
// was, and `other` may be a part of this value.
Value& Value::operator=(const Value& other) {
    if (this != &other) *this = Value(other);
    return *this;
}

// With a store that was never opened, no part is destroyed singly; deleting the store frees them
// together. Where the walk is needed it comes before the delete, since it reads elements that may
// lie in the store.
void Value::release() noexcept {
    if (detail::Store* owned = store()) {
        // Parts moved out of the store on a change are freed by the walk.
        if (tail_ & opened_bit) destroy();
        delete owned;
    } else {
        destroy();
    }
    tail_ = 0;
}

// Ends the lifetime of the active member but leaves `tail_` as it is, so the caller must reset it
// before the value is used or destroyed again.
void Value::destroy() noexcept {
    switch (kind()) {
        case Kind::String: string_.~String(); break;
        case Kind::Array: array_.~Elements(); break;
        case Kind::Object: object_.~Elements(); break;
        default: break;
    }
}

// Kinds must match first, so an unsigned 1 and a floating 1.0 differ. Doubles compare by `==`: NaN
// is unequal to itself, and 0.0 equals -0.0.
bool operator==(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
        case Value::Kind::Null: return true;
        case Value::Kind::Bool: return a.bool_ == b.bool_;
        case Value::Kind::U64: return a.u64_ == b.u64_;
        case Value::Kind::I64: return a.i64_ == b.i64_;
        case Value::Kind::F64: return a.f64_ == b.f64_;
        case Value::Kind::String: return a.string_ == b.string_;
        case Value::Kind::Array: return a.array_ == b.array_;
        case Value::Kind::Object: return a.object_ == b.object_;
    }
    return false;
}

// A linear search; with repeated keys the first one wins. A value that is not an object gives
// null, just as a missing name does.
const Value* Value::find(std::string_view name) const {
    if (auto* object = as_object())
        for (const auto& [key, value] : *object)
            if (key == name) return &value;
    return nullptr;
}

Value* Value::find(std::string_view name) {
    // Must come before the pointer is handed out, because the caller may change the member through
    // it.
    opened();
    return const_cast<Value*>(static_cast<const Value*>(this)->find(name));
}

// Null turns into an object first; any other kind that is not an object is left unchanged and the
// new value is dropped. A replaced member keeps its place, and a new one goes to the end.
void Value::set(std::string_view name, Value value) {
    if (is_null()) emplace_object();
    auto* object = as_object();
    if (!object) return;
    for (auto& [key, member] : *object)
        if (key == name) {
            member = std::move(value);
            return;
        }
    object->emplace_back(name, std::move(value));
}

std::string found_string(std::string_view text) {
    std::string out = "string \"";
    // Read as unsigned so that bytes from 0x80 up do not turn negative and pass for control bytes;
    // they are copied as they are, which keeps UTF-8 sequences whole.
    for (unsigned char c : text) {
        switch (c) {
            case '\0': out += "\\0"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            default:
                if (c < 0x20 || c == 0x7F) out += fmt::format("\\u{{{:x}}}", c);
                else out.push_back(static_cast<char>(c));
        }
    }
    out.push_back('"');
    return out;
}

std::string Number::found() const {
    switch (kind) {
        case Kind::U64: return fmt::format("integer `{}`", u);
        case Kind::I64: return fmt::format("integer `{}`", i);
        case Kind::F64: break;
    }
    return fmt::format("floating point `{}`", format_f64(f));
}

std::string found_text(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Bool: return *value.as_bool() ? "boolean `true`" : "boolean `false`";
        case Value::Kind::U64: return fmt::format("integer `{}`", *value.as_u64());
        case Value::Kind::I64: return fmt::format("integer `{}`", *value.as_i64());
        case Value::Kind::F64: return fmt::format("floating point `{}`", format_f64(*value.as_f64()));
        case Value::Kind::String: return found_string(*value.as_string());
        case Value::Kind::Array: return "sequence";
        case Value::Kind::Object: return "map";
    }
    return "null";
}

// Three names give "one of `a`, `b`, `c`". An empty list leaves a bare "one of ", so callers
// should handle that case themselves.
std::string name_list(std::span<const std::string_view> names) {
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) out += ", ";
        out += fmt::format("`{}`", names[i]);
    }
    return out;
}

namespace {

// Lays out the shortest round-trip digits the way the messages and files show
// numbers: plain decimals within `max_digits` integer digits, an exponent beyond
// (with its sign always written when `signed_exponent`).
template <class F>
std::string shortest(F value, int max_digits, int min_exponent, bool signed_exponent = false) {
    // Negative zero also compares equal to 0, so its sign has to come from `signbit`.
    if (value == 0) return std::signbit(value) ? "-0.0" : "0.0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    std::string out;
    if (sci.front() == '-') {
        out.push_back('-');
        sci.remove_prefix(1);
    }
    auto e = sci.find('e');
    std::string digits;
    // Gathers the digits without the point: 123.45 arrives as "1.2345e+02" and gives "12345", with
    // exponent 2 parsed below.
    for (char c : sci.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    // `from_chars` accepts a minus but no plus, so a plus is stepped over.
    std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    const int length = static_cast<int>(digits.size());
    const int kk = exponent + 1;  // 10^(kk-1) <= |value| < 10^kk
    // The number of zeros between the last digit and the decimal point; negative when digits fall
    // after the point. For 123.45, `kk` is 3 and `k` is -2.
    const int k = kk - length;
    // With a limit of 16, 1e15 has `kk` 16 and is written out with fifteen zeros and ".0", while
    // 1e16 has `kk` 17 and falls through to the exponent form.
    if (0 <= k && kk <= max_digits) {
        out += digits;
        out.append(static_cast<std::size_t>(kk - length), '0');
        out += ".0";
    } else if (0 < kk && kk <= max_digits) {
        out += digits.substr(0, static_cast<std::size_t>(kk));
        out.push_back('.');
        out += digits.substr(static_cast<std::size_t>(kk));
    } else if (min_exponent < kk && kk <= 0) {
        // 0.00012 has digits "12" and `kk` -3, so three zeros go in after the point. With
        // `min_exponent` -5, 1e-5 is still written this way and 1e-6 is not.
        out += "0.";
        out.append(static_cast<std::size_t>(-kk), '0');
        out += digits;
    } else {
        out.push_back(digits[0]);
        // A single digit gets no point, so the result is "1e16" and not "1.0e16".
        if (length > 1) {
            out.push_back('.');
            out += digits.substr(1);
        }
        out += signed_exponent ? fmt::format("e{:+}", kk - 1) : fmt::format("e{}", kk - 1);
    }
    return out;
}

}  // namespace

std::string format_f64(double value) {
    // NaN and the infinities must be settled here, since `shortest` relies on finding digits and
    // an 'e'.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return shortest(value, 16, -5);
}

// Stays in `float` throughout, so 0.1f prints as "0.1" and not with the extra digits it would show
// as a `double`.
std::string format_f32(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Telemetry records write "1e+13" and "1e-7", as their readers expect.
    return shortest(value, 13, -6, true);
}

// A missing name, a step into something other than an object and a final value that is not a
// string all give null. An empty path tests `value` itself. The result points into `value` and
// lasts no longer than it.
const String* string_at(const Value& value, std::initializer_list<std::string_view> path) {
    const Value* at = &value;
    for (std::string_view name : path)
        if (!(at = at->find(name))) return nullptr;
    return at->as_string();
}

const String* string_at(const Value* value, std::initializer_list<std::string_view> path) {
    return value ? string_at(*value, path) : nullptr;
}

// Returns a copy, which stays valid after `value` changes or is gone.
std::optional<std::string> text_at(const Value& value, std::initializer_list<std::string_view> path) {
    const String* text = string_at(value, path);
    if (!text) return std::nullopt;
    return std::string(text->view());
}

}  // namespace json
