// The item file's own number codec and its strict reading.
#include <cmath>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "torvane-cosmetics/records.hpp"

namespace torvane_cosmetics {
namespace {

// Halfway between the largest float and 2^128: at or past it the nearest
// float is an infinity.
constexpr double beyond_float = 0x1.ffffffp127;

bool in_range(double d) { return std::isfinite(d) && std::fabs(d) < beyond_float; }

std::string out_of_range(double d) { return fmt::format("invalid value: {}, expected a finite f32", d); }

}  // namespace

std::string_view bone_name(Bone bone) { return json::name_of(bone); }

json::Decoded<ItemFile> parse_item_file(std::string_view bytes) { return json::decode_bytes<ItemFile>(bytes); }

}  // namespace torvane_cosmetics

namespace json {

bool Codec<torvane_cosmetics::Number>::read(Reader& r, torvane_cosmetics::Number& out) {
    double d = 0;
    if (!detail::read_float(r, "f32", d)) return false;
    if (!torvane_cosmetics::in_range(d)) return detail::fail_here(r, torvane_cosmetics::out_of_range(d));
    out.value = static_cast<float>(d);
    return true;
}

bool Codec<torvane_cosmetics::Number>::from_value(Value&& v, torvane_cosmetics::Number& out, std::string& error) {
    double d = 0;
    if (!detail::float_from_value(v, "f32", d, error)) return false;
    if (!torvane_cosmetics::in_range(d)) {
        error = torvane_cosmetics::out_of_range(d);
        return false;
    }
    out.value = static_cast<float>(d);
    return true;
}

}  // namespace json
