/*
 * Looks up, changes and compares values of the JSON tree. Look-ups walk an object's entries in
 * order; Value::get and text_at build on them and give null when a value is of another kind.
 * Value::eq recurses through arrays and objects, leaving the pairing of members by key to
 * objects_equal. The pointers that look-ups return lead into the object's own entries, so
 * inserting a new member may leave them dangling.
 */
#include "torvane-prepare/pyjson.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace torvane_prepare::pyjson {

// Takes the entries as they are: repeated keys are not looked for, so the caller must have settled
// them, as the reader does.
Object::Object(std::vector<Entry> entries) : entries_(std::move(entries)) {}

const Value* Object::find(std::string_view key) const {
    for (const auto& entry : entries_)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

Value* Object::find(std::string_view key) {
    for (auto& entry : entries_)
        if (entry.key == key) return &entry.value;
    return nullptr;
}

void Object::insert(std::string_view key, Value value) {
    if (Value* present = find(key)) {
        *present = std::move(value);
        return;
    }
    entries_.push_back(Entry{std::string(key), std::move(value)});
}

Value Value::integer(std::int64_t n) { return Value(Int{std::to_string(n)}); }
Value Value::integer(std::uint64_t n) { return Value(Int{std::to_string(n)}); }

std::optional<std::int64_t> Value::as_i64() const {
    const Int* number = as_int();
    if (!number) return std::nullopt;
    std::string_view text = number->text;
    // One sign at most: "+-5" is not a number.
    if (text.starts_with('+')) {
        // from_chars accepts a leading minus but no plus, so the plus is taken off by hand.
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    if (text.empty() || text == "-") return std::nullopt;
    std::int64_t out = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Overflow and leftover characters both give none: "9223372036854775807" fits, a number one
    // higher does not, and "12a" stops short of the end.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

const Value* Value::get(std::string_view key) const {
    const Object* object = as_object();
    return object ? object->find(key) : nullptr;
}

Value* Value::get(std::string_view key) {
    Object* object = as_object();
    return object ? object->find(key) : nullptr;
}

void Value::insert(std::string_view key, Value value) {
    if (Object* object = as_object()) object->insert(key, std::move(value));
}

namespace {

// The integer's digits read as the nearest double (from_chars rounds
// correctly; beyond the double's range it reports out of range).
double nearest_double(const Int& number) {
    double out = 0;
    const char* begin = number.text.data();
    const char* end = begin + number.text.size();
    const auto [stop, error] = std::from_chars(begin, end, out);
    (void)stop;
    // An integer can only leave the range by being too large, so its sign alone picks the
    // infinity.
    if (error == std::errc::result_out_of_range)
        return number.text.starts_with('-') ? -std::numeric_limits<double>::infinity()
                                            : std::numeric_limits<double>::infinity();
    return out;
}

bool int_equals_float(const Int& number, double d) {
    if (!std::isfinite(d) || std::trunc(d) != d) return false;
    return nearest_double(number) == d;
}

// Past this many members a look-up table of the second object keeps the
// comparison linear; below it a scan is quicker than building one.
constexpr std::size_t indexed_compare = 32;

bool objects_equal(const Object& a, const Object& b) {
    // With equal sizes and unique keys it is enough to find each member of a in b, as b then has
    // no room for another. {"a":1,"b":2} equals {"b":2,"a":1}.
    if (a.size() != b.size()) return false;
    if (a.size() <= indexed_compare) {
        for (const auto& entry : a.entries()) {
            const Value* other = b.find(entry.key);
            if (!other || !entry.value.eq(*other)) return false;
        }
        return true;
    }
    // The keys are views into b's entries, which stay unchanged while the table is in use.
    std::unordered_map<std::string_view, const Value*> index;
    index.reserve(b.size());
    for (const auto& entry : b.entries()) index.emplace(entry.key, &entry.value);
    for (const auto& entry : a.entries()) {
        const auto found = index.find(entry.key);
        if (found == index.end() || !entry.value.eq(*found->second)) return false;
    }
    return true;
}

}  // namespace

bool Value::eq(const Value& other) const {
    const Kind a = kind();
    const Kind b = other.kind();
    if (a == Kind::Int && b == Kind::Float) return int_equals_float(*as_int(), *other.as_float());
    if (a == Kind::Float && b == Kind::Int) return int_equals_float(*other.as_int(), *as_float());
    if (a != b) return false;
    switch (a) {
        case Kind::Null: return true;
        case Kind::Bool: return *as_bool() == *other.as_bool();
        // Comparing digits works at any length, provided each integer has one spelling. The reader
        // sees to that: it takes no leading zeros or plus sign and turns "-0" into "0".
        case Kind::Int: return as_int()->text == other.as_int()->text;
        case Kind::Float: return *as_float() == *other.as_float();
        case Kind::Str: return *as_str() == *other.as_str();
        case Kind::Array: {
            const Array& x = *as_array();
            const Array& y = *other.as_array();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!x[i].eq(y[i])) return false;
            return true;
        }
        case Kind::Object: return objects_equal(*as_object(), *other.as_object());
    }
    return false;
}

const std::string* text_at(const Value& value, std::initializer_list<std::string_view> keys) {
    const Value* at = &value;
    for (std::string_view key : keys) {
        // Null for a missing key and also when the value here is no object, so a path through an
        // array or a string ends in null too. With no keys at all, the starting value itself is
        // tested.
        at = at->get(key);
        if (!at) return nullptr;
    }
    return at->as_str();
}

}  // namespace torvane_prepare::pyjson
