/*
 * Reads parsed TOML values into the plain member types that records are made of, and words the
 * refusals. A reader tests the value's kind and range, then writes the result and returns true, or
 * fills the error and returns false. The integer and floating-point overloads share their rules
 * through read_whole and read_number. Raw values go another way: check_raw walks the whole tree
 * before the value is taken over as it stands.
 */
#include <cmath>
#include <limits>
#include <optional>

#include "torvane-shader-api/manifest/decoding.hpp"
#include "torvane-shader-api/manifest/texts.hpp"

namespace torvane_shader_api::decoding {

namespace {

// To the nearest float, the double's sign kept; beyond the float range an
// infinity (a plain cast would be undefined there).
float narrow(double d) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    if (std::isnan(d)) return std::signbit(d) ? -nan : nan;
    constexpr double max = std::numeric_limits<float>::max();
    if (std::fabs(d) > max) {
        // Values up to half a unit past the largest float still round to it.
        constexpr double edge = 340282356779733661637539395458142568448.0;  // 2^128 - 2^103
        // 3.4028235e38 lies just above the largest float and comes back as that float, while
        // 3.5e38 becomes infinity. The edge itself is a tie and goes to infinity.
        float out = std::fabs(d) < edge ? std::numeric_limits<float>::max() : std::numeric_limits<float>::infinity();
        return std::signbit(d) ? -out : out;
    }
    return static_cast<float>(d);
}

bool read_whole(const Value& v, std::uint64_t max, std::string_view name, std::uint64_t& out, DecodeError& e) {
    // An integer too wide for 64 bits is a wrong type, whereas one that fits 64 bits but not the
    // target is an invalid value; the two are worded differently.
    if (v.kind != Value::Kind::Integer || v.overflowed || (v.wide != Value::Wide::No && v.wide != Value::Wide::U64))
        return invalid_type(v, name, e);
    if (v.wide == Value::Wide::U64) {
        // Quotes the literal's text, since `integer` is read only for values that are not wide.
        e = fault(fmt::format("invalid value: integer `{}`, expected {}", v.text, name), v.range);
        return false;
    }
    // For u8, 256 is refused because it is above 255. The sign is tested before the cast, which
    // would turn -1 into a huge number.
    if (v.integer < 0 || static_cast<std::uint64_t>(v.integer) > max) {
        e = fault(fmt::format("invalid value: integer `{}`, expected {}", v.integer, name), v.range);
        return false;
    }
    out = static_cast<std::uint64_t>(v.integer);
    return true;
}

// An integer within 64 bits, signed or unsigned, as the nearest double.
std::optional<double> integer_number(const Value& v) {
    if (v.kind != Value::Kind::Integer || v.overflowed) return std::nullopt;
    if (v.wide == Value::Wide::No) return static_cast<double>(v.integer);
    if (v.wide == Value::Wide::U64) return static_cast<double>(v.unsigned_integer);
    // The 128-bit kinds give nothing, so read_number refuses them as a wrong type.
    return std::nullopt;
}

bool read_number(const Value& v, std::string_view name, double& out, DecodeError& e) {
    // A whole number is accepted where a fraction could stand: 2 reads as 2.0. An overflowed float
    // falls through both tests to invalid_type, which reports the overflow.
    if (v.kind == Value::Kind::Float && !v.overflowed) out = v.number;
    else if (const auto n = integer_number(v)) out = *n;
    else return invalid_type(v, name, e);
    return true;
}

// A raw value holds integers of the signed 64-bit range only.
bool check_raw(const Value& v, DecodeError& e) {
    // The expected text passed here is not shown, because invalid_type words an overflow in its
    // own way.
    if (v.overflowed) return invalid_type(v, "any valid TOML value", e);
    if (v.kind == Value::Kind::Integer && v.wide == Value::Wide::U64) {
        e = fault("u64 value was too large", v.range);
        return false;
    }
    if (v.kind == Value::Kind::Integer && v.wide != Value::Wide::No) return invalid_type(v, "any valid TOML value", e);
    for (const auto& item : v.items)
        if (!check_raw(item, e)) return false;
    for (const auto& entry : v.entries)
        if (!check_raw(entry.get(), e)) {
            if (!e.range) e.range = entry.get().range;
            // Builds the path from the inside out, as decode_table does. Array elements add
            // nothing to it.
            e.path.insert(e.path.begin(), entry.key);
            return false;
        }
    return true;
}

}  // namespace

// The last member is the source text, null here; until it is set, display() gives the message and
// path without the quoted line.
DecodeError fault(std::string message) { return DecodeError{std::move(message), std::nullopt, {}, nullptr}; }
DecodeError fault(std::string message, Range range) { return DecodeError{std::move(message), range, {}, nullptr}; }

std::string describe(const Value& v) {
    switch (v.kind) {
        case Value::Kind::String: return "string " + texts::quote(v.text);
        case Value::Kind::Integer:
            // Wide integers are quoted from their text, with the width named for the 128-bit kinds
            // only.
            if (v.wide == Value::Wide::I128 || v.wide == Value::Wide::U128)
                return fmt::format("integer `{}` as {}", v.text, v.wide == Value::Wide::I128 ? "i128" : "u128");
            return v.wide == Value::Wide::U64 ? fmt::format("integer `{}`", v.text) : fmt::format("integer `{}`", v.integer);
        case Value::Kind::Float: return fmt::format("floating point `{}`", texts::plain(v.number, true));
        case Value::Kind::Boolean: return fmt::format("boolean `{}`", v.boolean);
        case Value::Kind::Array: return "sequence";
        // Dates and times land here together with tables, in keeping with the record decoder,
        // which sees a date-time as a table of one key.
        default: return "map";
    }
}

bool invalid_type(const Value& v, std::string_view expected, DecodeError& e) {
    // A literal beyond range is refused as such, whatever was expected of it.
    if (v.overflowed) {
        e = fault(v.kind == Value::Kind::Float ? "floating-point number overflowed" : "integer number overflowed",
                  v.range);
        return false;
    }
    e = fault(fmt::format("invalid type: {}, expected {}", describe(v), expected), v.range);
    return false;
}

std::string key_list(const std::string_view* keys, std::size_t count) {
    if (count == 1) return fmt::format("`{}`", keys[0]);
    if (count == 2) return fmt::format("`{}` or `{}`", keys[0], keys[1]);
    std::string out = "one of ";
    for (std::size_t i = 0; i < count; ++i) out += fmt::format("{}`{}`", i ? ", " : "", keys[i]);
    return out;
}

bool read(const Value& v, std::string& out, DecodeError& e) {
    if (v.kind != Value::Kind::String) return invalid_type(v, "a string", e);
    out = v.text;
    return true;
}

bool read(const Value& v, std::optional<std::string>& out, DecodeError& e) {
    std::string text;
    if (!read(v, text, e)) return false;
    out = std::move(text);
    return true;
}

bool read(const Value& v, std::vector<std::string>& out, DecodeError& e) {
    if (v.kind != Value::Kind::Array) return invalid_type(v, "a sequence", e);
    out.clear();
    out.reserve(v.items.size());
    for (const auto& item : v.items) {
        // The refusal carries the range of the element, not of the whole array.
        if (item.kind != Value::Kind::String) return invalid_type(item, "a string", e);
        out.push_back(item.text);
    }
    return true;
}

bool read(const Value& v, std::optional<std::vector<std::string>>& out, DecodeError& e) {
    std::vector<std::string> list;
    if (!read(v, list, e)) return false;
    out = std::move(list);
    return true;
}

bool read(const Value& v, bool& out, DecodeError& e) {
    if (v.kind != Value::Kind::Boolean) return invalid_type(v, "a boolean", e);
    out = v.boolean;
    return true;
}

bool read(const Value& v, std::optional<bool>& out, DecodeError& e) {
    bool b = false;
    if (!read(v, b, e)) return false;
    out = b;
    return true;
}

bool read(const Value& v, std::uint32_t& out, DecodeError& e) {
    std::uint64_t n = 0;
    if (!read_whole(v, std::numeric_limits<std::uint32_t>::max(), "u32", n, e)) return false;
    out = static_cast<std::uint32_t>(n);
    return true;
}

bool read(const Value& v, std::uint8_t& out, DecodeError& e) {
    std::uint64_t n = 0;
    if (!read_whole(v, std::numeric_limits<std::uint8_t>::max(), "u8", n, e)) return false;
    out = static_cast<std::uint8_t>(n);
    return true;
}

bool read(const Value& v, float& out, DecodeError& e) {
    // Integers go straight to float, because passing through double would round twice. 2^54 + 2^30
    // + 1 gives 2^54 + 2^31 here; by way of double the final 1 is lost, and the tie that remains
    // falls to 2^54.
    if (v.kind == Value::Kind::Integer && v.wide == Value::Wide::No && !v.overflowed) {
        out = static_cast<float>(v.integer);
        return true;
    }
    if (v.kind == Value::Kind::Integer && v.wide == Value::Wide::U64) {
        out = static_cast<float>(v.unsigned_integer);
        return true;
    }
    double d = 0;
    if (!read_number(v, "f32", d, e)) return false;
    // A double too large for a float is not refused here: 1e39 reads as infinity.
    out = narrow(d);
    return true;
}

bool read(const Value& v, std::optional<float>& out, DecodeError& e) {
    float f = 0;
    if (!read(v, f, e)) return false;
    out = f;
    return true;
}

bool read(const Value& v, std::optional<double>& out, DecodeError& e) {
    double d = 0;
    if (!read_number(v, "f64", d, e)) return false;
    out = d;
    return true;
}

bool read(const Value& v, Color& out, DecodeError& e) {
    constexpr std::string_view expected = "an array of length 3";
    if (v.kind != Value::Kind::Array) return invalid_type(v, expected, e);
    if (v.items.size() < 3) {
        // Made without a range; the record decoder that called this reader adds the array's.
        e = fault(fmt::format("invalid length {}, expected {}", v.items.size(), expected));
        return false;
    }
    // Elements go through the float reader, so [1, 0.5, 0] may mix integers and fractions. They
    // are written in place: a fault in the third leaves the first two already changed. Elements
    // past the third are not read.
    for (std::size_t i = 0; i < 3; ++i)
        if (!read(v.items[i], out[i], e)) return false;
    return true;
}

bool read(const Value& v, std::vector<std::uint32_t>& out, DecodeError& e) {
    if (v.kind != Value::Kind::Array) return invalid_type(v, "a sequence", e);
    out.clear();
    out.reserve(v.items.size());
    for (const auto& item : v.items) {
        std::uint32_t n = 0;
        // Each element obeys the u32 rules, so 4294967296 or -1 anywhere in the list refuses all
        // of it.
        if (!read(item, n, e)) return false;
        out.push_back(n);
    }
    return true;
}

bool read(const Value& v, TomlValue& out, DecodeError& e) {
    // The whole tree is checked before the assignment, so a bad integer deep inside leaves `out`
    // untouched.
    if (!check_raw(v, e)) return false;
    out = v;
    return true;
}

bool read(const Value& v, std::optional<TomlValue>& out, DecodeError& e) {
    if (!check_raw(v, e)) return false;
    out = v;
    return true;
}

}  // namespace torvane_shader_api::decoding
