// Plain kinds, enumerations and maps on both readers, and the container steps.
#include "json/codec.hpp"

#include <fmt/format.h>

#include "json/grammar.hpp"

namespace json {
namespace detail {
namespace {

bool is_number_start(int c) { return c == '-' || (c >= '0' && c <= '9'); }

std::string invalid_value_integer(const Number& n, std::string_view name) {
    return n.kind == Number::Kind::U64 ? fmt::format("invalid value: integer `{}`, expected {}", n.u, name)
                                       : fmt::format("invalid value: integer `{}`, expected {}", n.i, name);
}

// The range check shared by both readers: empty when the number fits.
std::string check_integer(const Number& n, std::string_view name, std::int64_t min, std::uint64_t max) {
    // Unsigned numbers are held only against `max` and negative ones only against `min`, so no
    // mixed-sign comparison happens. For u8, 300 exceeds 255 and -1 is below 0; both give an
    // invalid value.
    switch (n.kind) {
        case Number::Kind::U64: return n.u > max ? invalid_value_integer(n, name) : std::string();
        case Number::Kind::I64: return n.i < min ? invalid_value_integer(n, name) : std::string();
        case Number::Kind::F64: break;
    }
    // A floating number fails whatever its value, so 1.0 is an invalid type for an integer.
    return fmt::format("invalid type: {}, expected {}", n.found(), name);
}

// The caller must have checked `is_number`: the last branch dereferences `as_f64` without a test.
Number number_of(const Value& v) {
    Number n;
    if (auto* u = v.as_u64()) { n.kind = Number::Kind::U64; n.u = *u; }
    else if (auto* i = v.as_i64()) { n.kind = Number::Kind::I64; n.i = *i; }
    else { n.kind = Number::Kind::F64; n.f = *v.as_f64(); }
    return n;
}

double to_f64(const Number& n) {
    switch (n.kind) {
        case Number::Kind::U64: return static_cast<double>(n.u);
        case Number::Kind::I64: return static_cast<double>(n.i);
        case Number::Kind::F64: break;
    }
    return n.f;
}

}  // namespace

std::string invalid_type(const Value& v, std::string_view expected) {
    return fmt::format("invalid type: {}, expected {}", found_text(v), expected);
}

// In the fixed-size codecs `n` is the index that was missing when a list is too short, or the full
// size when a parsed array is too long.
std::string invalid_length(std::size_t n, std::string_view expected) {
    return fmt::format("invalid length {}, expected {}", n, expected);
}

std::string fixed_expectation(bool tuple, std::size_t n) {
    return tuple ? fmt::format("a tuple of size {}", n) : fmt::format("an array of length {}", n);
}

// `out` is filled before the range check, so after a misfit it holds the rejected number; use it
// only when this returns true.
bool read_integer(Reader& r, std::string_view name, std::int64_t min, std::uint64_t max, Number& out) {
    Grammar g(r);
    int c = g.peek_ws();
    if (c < 0) return g.peek_error(text::eof_value);
    if (!is_number_start(c)) return g.invalid_type(name);
    if (!g.number_inline(out)) return false;
    // Most numbers fit; only the rest build a message.
    if ((out.kind == Number::Kind::U64 && out.u <= max) || (out.kind == Number::Kind::I64 && out.i >= min)) return true;
    if (auto problem = check_integer(out, name, min, max); !problem.empty()) {
        g.custom(std::move(problem));
        return g.fix();
    }
    return true;
}

bool integer_from_value(const Value& v, std::string_view name, std::int64_t min, std::uint64_t max, Number& out,
                        std::string& error) {
    if (!v.is_number()) {
        error = invalid_type(v, name);
        return false;
    }
    out = number_of(v);
    // Assigning the result also clears an earlier message, which is why an empty `error` can mean
    // success here.
    error = check_integer(out, name, min, max);
    return error.empty();
}

// Has no range check and takes integers too: 3 gives 3.0.
bool read_float(Reader& r, std::string_view name, double& out) {
    Grammar g(r);
    int c = g.peek_ws();
    if (c < 0) return g.peek_error(text::eof_value);
    if (!is_number_start(c)) return g.invalid_type(name);
    Number n;
    if (!g.number_inline(n)) return false;
    out = to_f64(n);
    return true;
}

bool float_from_value(const Value& v, std::string_view name, double& out, std::string& error) {
    if (!v.is_number()) {
        error = invalid_type(v, name);
        return false;
    }
    out = to_f64(number_of(v));
    return true;
}

bool read_bool(Reader& r, bool& out) {
    Grammar g(r);
    int c = g.peek_ws();
    if (c < 0) return g.peek_error(text::eof_value);
    if (c == 't') {
        // The first letter is taken here and `ident` checks the rest. `out` is set before that, so
        // it has changed even when the word turns out broken.
        g.eat();
        out = true;
        return g.ident("rue");
    }
    if (c == 'f') {
        g.eat();
        out = false;
        return g.ident("alse");
    }
    return g.invalid_type("a boolean");
}

bool open(Reader& r, int bracket, std::string_view expected) {
    Grammar g(r);
    int c = g.peek_ws();
    if (c < 0) return g.peek_error(text::eof_value);
    if (c != bracket) return g.invalid_type(expected);
    // `enter` is undone by the `leave` in `close`, so `close_seq` or `close_map` must follow a
    // successful open, but not a failed one.
    return g.enter();
}

namespace {
// Ends a container: the closing bracket is read even after a failure inside,
// since an error raised there is positioned after it.
bool close(Reader& r, bool ok, bool (Grammar::*end)()) {
    Grammar g(r);
    // Runs on both paths, so the `enter` from `open` stays balanced when an element has failed.
    g.leave();
    if (!ok) {
        // `end` may meet a fault of its own while looking for the bracket; the failure from inside
        // is the one kept, and `fix` then places it.
        g.keep_error([&] { (g.*end)(); });
        return g.fix();
    }
    return (g.*end)();
}
}  // namespace

bool close_seq(Reader& r, bool ok) { return close(r, ok, &Grammar::end_seq); }
bool close_map(Reader& r, bool ok) { return close(r, ok, &Grammar::end_map); }

int next_element(Reader& r, bool& first) { return Grammar(r).next_element(first); }

int next_key(Reader& r, bool& first, std::string_view& key) {
    Grammar g(r);
    int more = g.next_key(first);
    if (more <= 0) return more;
    return g.string(key) ? 1 : -1;
}

bool colon(Reader& r) { return Grammar(r).colon(); }

int read_null(Reader& r) {
    Grammar g(r);
    // At the end of input `peek_ws` gives -1, which also returns 0: an optional then calls the
    // codec of its inner type, and the missing value is left for that one to report.
    if (g.peek_ws() != 'n') return 0;
    g.eat();
    return g.ident("ull") ? 1 : -1;
}

int peek(Reader& r) { return Grammar(r).peek_ws(); }

bool invalid_type_here(Reader& r, std::string_view expected) {
    Grammar g(r);
    if (g.peek_ws() < 0) return g.peek_error(text::eof_value);
    return g.invalid_type(expected);
}

// Leaves the error without a position. A fixed array that ends early relies on this: `close_seq`
// reads the bracket and its `fix` sets the position.
bool fail(Reader& r, std::string message) { return r.custom(std::move(message)); }

bool fail_here(Reader& r, std::string message) {
    r.custom(std::move(message));
    return r.fix();
}

bool end(Reader& r) { return Grammar(r).end(); }

// ---------------------------------------------------------------- enumerations

int match_enum(std::string_view name, const EnumInfo& info, std::string* error) {
    for (std::size_t i = 0; i < info.names.size(); ++i)
        if (info.names[i] == name) return static_cast<int>(i);
    // With a fallback an unknown name is a success and `error` stays untouched; -1 is possible
    // only without one.
    if (info.fallback >= 0) return info.fallback;
    if (error) {
        *error = info.names.empty()
                     ? fmt::format("unknown variant `{}`, there are no variants", name)
                     : fmt::format("unknown variant `{}`, expected {}", name, name_list(info.names));
    }
    return -1;
}

// The string form is complete on return, while the object form stops after the colon with its
// `enter` still open. The caller must then read the data and call `finish_variant`, whose `leave`
// balances it.
bool begin_variant(Reader& r, const EnumInfo& info, int& index, bool& object_form) {
    Grammar g(r);
    int c = g.peek_ws();
    if (c < 0) return g.peek_error(text::eof_value);
    std::string_view name;
    std::string problem;
    if (c == '"') {
        object_form = false;
        g.eat();
        if (!g.string(name)) return false;
        index = match_enum(name, info, &problem);
        if (index < 0) {
            g.custom(std::move(problem));
            return g.fix();
        }
        return true;
    }
    if (c != '{') return g.peek_error(text::expected_value);
    object_form = true;
    if (!g.enter()) return false;
    // The key is checked by hand because exactly one must follow: `{}` is an error here, not an
    // empty map.
    int k = g.peek_ws();
    if (k < 0) return g.peek_error(text::eof_object);
    if (k == '}') return g.peek_error(text::expected_value);
    if (k != '"') return g.peek_error(text::key_must_be_string);
    g.eat();
    if (!g.string(name)) return false;
    index = match_enum(name, info, &problem);
    if (index < 0) {
        g.custom(std::move(problem));
        return g.fix();
    }
    return g.colon();
}

bool finish_variant(Reader& r) {
    Grammar g(r);
    g.leave();
    int c = g.peek_ws();
    // Only one key is allowed, so in `{"a":null,"b":null}` the comma already fails with
    // `expected_value`.
    if (c == '}') {
        g.eat();
        return true;
    }
    return g.peek_error(c < 0 ? text::eof_object : text::expected_value);
}

bool read_enum(Reader& r, const EnumInfo& info, int& index) {
    bool object_form = false;
    if (!begin_variant(r, info, index, object_form)) return false;
    if (!object_form) return true;
    // These names carry no data, so the object form must hold null: `"a"` and `{"a":null}` give
    // the same index.
    std::monostate unit;
    if (!Codec<std::monostate>::read(r, unit)) return false;
    return finish_variant(r);
}

// On success with an object, `data` points into `v`, so `v` must outlive its use and must not be
// changed before that.
bool variant_from_value(Value& v, const EnumInfo& info, int& index, Value*& data, std::string& error) {
    data = nullptr;
    if (auto* name = v.as_string()) {
        index = match_enum(*name, info, &error);
        return index >= 0;
    }
    auto* object = v.as_object();
    if (!object) {
        error = invalid_type(v, "string or map");
        return false;
    }
    // Also guards the `front` calls below against an empty object.
    if (object->size() != 1) {
        error = "invalid value: map, expected map with a single key";
        return false;
    }
    index = match_enum(object->front().first, info, &error);
    if (index < 0) return false;
    data = &object->front().second;
    return true;
}

bool enum_from_value(Value&& v, const EnumInfo& info, int& index, std::string& error) {
    Value* data = nullptr;
    if (!variant_from_value(v, info, index, data, error)) return false;
    std::monostate unit;
    // A null `data` means a bare name, which is complete; otherwise the member must be a JSON
    // null.
    return !data || Codec<std::monostate>::from_value(std::move(*data), unit, error);
}

}  // namespace detail

// ---------------------------------------------------------------- plain kinds

bool Codec<bool>::from_value(Value&& v, bool& out, std::string& error) {
    if (auto* b = v.as_bool()) {
        out = *b;
        return true;
    }
    error = detail::invalid_type(v, "a boolean");
    return false;
}

bool Codec<std::string>::from_value(Value&& v, std::string& out, std::string& error) {
    if (auto* s = v.as_string()) {
        // `v` is given up by the caller, so its text is moved and not copied; a mismatch leaves
        // `out` as it was.
        out = std::move(*s);
        return true;
    }
    error = detail::invalid_type(v, "a string");
    return false;
}

bool Codec<std::filesystem::path>::read(Reader& r, std::filesystem::path& out) {
    // Reading into a local text keeps `out` unchanged when reading fails.
    std::string text;
    if (!detail::read_string(r, "path string", text)) return false;
    out = std::move(text);
    return true;
}

bool Codec<std::filesystem::path>::from_value(Value&& v, std::filesystem::path& out, std::string& error) {
    if (auto* s = v.as_string()) {
        out = std::move(*s);
        return true;
    }
    error = detail::invalid_type(v, "path string");
    return false;
}

bool Codec<std::monostate>::read(Reader& r, std::monostate&) {
    detail::Grammar g(r);
    int c = g.peek_ws();
    if (c < 0) return g.peek_error(text::eof_value);
    if (c == 'n') {
        g.eat();
        return g.ident("ull");
    }
    return g.invalid_type("unit");
}

bool Codec<std::monostate>::from_value(Value&& v, std::monostate&, std::string& error) {
    // Nothing is stored, as the type has a single value; the check is the whole result.
    if (v.is_null()) return true;
    error = detail::invalid_type(v, "unit");
    return false;
}

}  // namespace json
