/*
 * Turns block definition JSON into the block records and writes the special parts of it back. The
 * ordinary records go through their field tables, while the state property and the random-tick
 * rule have hand-written codecs, because each accepts two differently shaped forms. Those codecs
 * choose a form by the first character of the value and then read that form to its end. Decoding
 * from a stored value finishes in the same readers.
 */
#include "torvane-mods/block_records.hpp"

#include <fmt/format.h>

#include "json/reader.hpp"

namespace torvane_mods::content {

namespace {

using json::Reader;
namespace jd = json::detail;

// Shared by both places where well-formed JSON fits neither form of the rule; broken JSON keeps
// the reader's own message.
constexpr std::string_view no_random_ticks = "data did not match any variant of untagged enum RandomTicks";

// Names match exactly, so `Boolean` is refused. `kind` is left as it was when the read fails.
bool read_kind(Reader& r, StateProperty::Kind& kind) {
    std::string name;
    if (!jd::read_string(r, "variant identifier", name)) return false;
    if (name == "boolean") kind = StateProperty::Kind::Boolean;
    else if (name == "enum") kind = StateProperty::Kind::Enum;
    else return jd::fail_here(r, fmt::format("unknown variant `{}`, expected `boolean` or `enum`", name));
    return true;
}

// Steps over the elements left in an array, counting them; -1 on failure.
long count_rest(Reader& r, bool& first) {
    long n = 0;
    for (;;) {
        // The result is above zero for another element, zero when none is left and below zero on a
        // fault, which is why the fault needs its own -1 here.
        int more = jd::next_element(r, first);
        if (more <= 0) return more < 0 ? -1 : n;
        json::Value skipped;
        if (!json::Codec<json::Value>::read(r, skipped)) return -1;
        ++n;
    }
}

// Reads the array form, `["boolean"]` or `["enum", ["a", "b"]]`, after the caller has consumed the
// opening bracket. Failures are carried in `ok` instead of returning early, so every path ends in
// close_seq.
bool read_positional(Reader& r, StateProperty& out) {
    bool first = true;
    int more = jd::next_element(r, first);
    bool ok = more > 0;
    if (more == 0) ok = jd::fail(r, "missing field `type`");
    if (ok) ok = read_kind(r, out.kind);
    // Means something only while `ok` holds: after a failed read_kind the kind is still what `out`
    // held before.
    const bool is_enum = out.kind == StateProperty::Kind::Enum;
    std::size_t given = 0;  // elements after the name
    if (ok && is_enum) {
        more = jd::next_element(r, first);
        if (more < 0) ok = false;
        else if (more == 0) ok = jd::fail(r, jd::invalid_length(0, "struct variant StateProperty::Enum with 1 element"));
        else {
            ok = json::Codec<std::vector<std::string>>::read(r, out.values);
            given = 1;
        }
    }
    if (ok) {
        // Surplus elements are counted to the end so that the message can give the full length.
        // The type name is left out of it: `["enum", ["a"], 1, 2]` has given 1 and rest 2, and is
        // reported as length 3.
        long rest = count_rest(r, first);
        if (rest < 0) ok = false;
        else if (rest > 0)
            ok = jd::fail(r, jd::invalid_length(given + static_cast<std::size_t>(rest),
                                                is_enum ? "1 element in sequence" : "0 elements in sequence"));
    }
    return jd::close_seq(r, ok);
}

// Reads the object form after its opening brace. Other keys are held back until the object is
// closed, because only the type decides whether `values` matters and it may come last. A boolean
// property therefore accepts a `values` of any JSON type.
bool read_tagged(Reader& r, StateProperty& out) {
    bool first = true, have_kind = false, ok = true;
    std::vector<std::pair<std::string, json::Value>> kept;
    for (;;) {
        std::string_view key;
        int more = jd::next_key(r, first, key);
        if (more <= 0) {
            ok = more == 0;
            break;
        }
        if (key == "type") {
            if (have_kind) {
                ok = jd::fail(r, "duplicate field `type`");
                break;
            }
            if (!jd::colon(r) || !read_kind(r, out.kind)) {
                ok = false;
                break;
            }
            have_kind = true;
            continue;
        }
        // The key is only a view, and `kept` needs a name of its own that outlives this round of
        // the loop.
        std::string name(key);
        json::Value value;
        if (!jd::colon(r) || !json::Codec<json::Value>::read(r, value)) {
            ok = false;
            break;
        }
        kept.emplace_back(std::move(name), std::move(value));
    }
    // Closing comes before the checks on meaning, so a syntax fault anywhere in the object is
    // reported ahead of a missing `type` or `values`.
    if (!jd::close_map(r, ok)) return false;
    if (!have_kind) return jd::fail_here(r, "missing field `type`");
    if (out.kind == StateProperty::Kind::Boolean) return true;
    bool have_values = false;
    for (auto& [key, value] : kept) {
        if (key != "values") continue;
        // Reached only after the first `values` has decoded, so a wrong type in the first is
        // reported before the duplicate. An empty list passes.
        if (have_values) return jd::fail_here(r, "duplicate field `values`");
        std::string error;
        if (!json::Codec<std::vector<std::string>>::from_value(std::move(value), out.values, error))
            return jd::fail_here(r, std::move(error));
        have_values = true;
    }
    if (!have_values) return jd::fail_here(r, "missing field `values`");
    return true;
}

// Decodes a value already read by writing it out and reading it back, so both
// readers give the same answers.
template <class T>
bool through_text(json::Value&& v, T& out, std::string& error) {
    auto decoded = json::decode_text<T>(json::to_string(v));
    if (!decoded) {
        error = decoded.error().message;
        return false;
    }
    // `out` is replaced only after the whole decode has succeeded; on failure just `error` is set.
    out = std::move(*decoded);
    return true;
}

}  // namespace

// Reading a boolean property never fills `values`, so code that matches states needs this method
// and not the field.
std::vector<std::string> StateProperty::state_values() const {
    if (kind == Kind::Boolean) return {"false", "true"};
    return values;
}

json::Decoded<BlockFile> parse_block_json(std::string_view bytes) { return json::decode_bytes<BlockFile>(bytes); }

json::Decoded<Rarity> rarity_from_value(json::Value value) { return json::from_value<Rarity>(std::move(value)); }

}  // namespace torvane_mods::content

namespace json {

using torvane_mods::content::RandomTicks;
using torvane_mods::content::RandomTickStates;
using torvane_mods::content::StateProperty;

bool Codec<StateProperty>::read(Reader& r, StateProperty& out) {
    int c = detail::peek(r);
    if (c == '[') return detail::open(r, '[', "") && torvane_mods::content::read_positional(r, out);
    if (c == '{') return detail::open(r, '{', "") && torvane_mods::content::read_tagged(r, out);
    return detail::invalid_type_here(r, "internally tagged enum StateProperty");
}

bool Codec<StateProperty>::from_value(Value&& v, StateProperty& out, std::string& error) {
    return torvane_mods::content::through_text(std::move(v), out, error);
}

// Writes the object form even for a property that was read from an array. A boolean one gets no
// `values` key, whatever the field holds.
void Codec<StateProperty>::write(Writer& w, const StateProperty& v) {
    w.begin_object();
    w.key("type");
    w.string(v.kind == StateProperty::Kind::Boolean ? "boolean" : "enum");
    if (v.kind == StateProperty::Kind::Enum) {
        w.key("values");
        Codec<std::vector<std::string>>::write(w, v.values);
    }
    w.end_object();
}

bool Codec<RandomTicks>::read(Reader& r, RandomTicks& out) {
    int c = detail::peek(r);
    if (c == 't' || c == 'f') {
        bool all = false;
        if (!detail::read_bool(r, all)) return false;
        out.rule = all;
        return true;
    }
    if (c != '{') {
        Value skipped;
        if (!Codec<Value>::read(r, skipped)) return false;
        return detail::fail_here(r, std::string(torvane_mods::content::no_random_ticks));
    }
    if (!detail::open(r, '{', "")) return false;
    bool first = true, ok = true;
    // Occurrences are counted and only the first value of each key is kept. A repeated key makes
    // its count 2, which the test after the loop turns into the general mismatch message.
    int properties = 0, value_lists = 0;
    Value property, values;
    for (;;) {
        std::string_view key;
        int more = detail::next_key(r, first, key);
        if (more <= 0) {
            ok = more == 0;
            break;
        }
        int which = key == "property" ? 1 : key == "values" ? 2 : 0;
        Value value;
        if (!detail::colon(r) || !Codec<Value>::read(r, value)) {
            ok = false;
            break;
        }
        if (which == 1 && ++properties == 1) property = std::move(value);
        if (which == 2 && ++value_lists == 1) values = std::move(value);
    }
    if (!detail::close_map(r, ok)) return false;
    RandomTickStates states;
    std::string ignored;
    // The string test comes first because `property` is dereferenced as a string below. The list's
    // own error is dropped in favour of the shared message.
    if (properties != 1 || value_lists != 1 || !property.is_string() ||
        !Codec<std::vector<std::string>>::from_value(std::move(values), states.values, ignored))
        return detail::fail_here(r, std::string(torvane_mods::content::no_random_ticks));
    states.property = *property.as_string();
    out.rule = std::move(states);
    return true;
}

bool Codec<RandomTicks>::from_value(Value&& v, RandomTicks& out, std::string& error) {
    return torvane_mods::content::through_text(std::move(v), out, error);
}

void Codec<RandomTicks>::write(Writer& w, const RandomTicks& v) {
    if (auto* all = std::get_if<bool>(&v.rule)) {
        w.boolean(*all);
        return;
    }
    // The rule has two alternatives, so once the boolean is ruled out the states are what it
    // holds.
    const auto& states = std::get<RandomTickStates>(v.rule);
    w.begin_object();
    w.key("property");
    w.string(states.property);
    w.key("values");
    Codec<std::vector<std::string>>::write(w, states.values);
    w.end_object();
}

}  // namespace json
