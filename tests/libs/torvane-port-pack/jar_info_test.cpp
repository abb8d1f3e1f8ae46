/*
 * Checks how the census of a jar and the jar's own description are decoded from JSON, both as
 * objects and as arrays. The census texts and the expected census are built once and used again
 * inside the description's tests, so a mistake in them shows up in both. Each row pairs an input
 * with either the decoded value or the error text. Arrays depend on position, so the key lists
 * must keep the field order of the structs.
 */
#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "support/decode_table.hpp"
#include "json_text.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

using torvane_port_pack::Census;
using torvane_port_pack::JarInfo;

// Each count has a different value, so two fields read into each other's place would make the
// comparison fail. The order matters for the array rows, which use the values alone.
const Members census_keys = {
    {"blockstates", "1"}, {"item_models", "2"}, {"recipes", "3"},     {"loot_tables", "4"},
    {"tags", "5"},        {"worldgen", "6"},    {"structures", "7"},  {"languages", "8"},
    {"textures", "9"},    {"sounds", "10"},     {"classes", "11"},    {"mixin_configs", "12"},
};
// Filled by position with the same 1 to 12 as census_keys; for example, the fifth value is the 5
// under "tags".
const Census counted{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// Counts must be whole numbers from 0 to 18446744073709551615. How a number is written decides its
// type, not just its value: 2.0 and 1e3 are refused as floating point although both are whole, and
// so is -0.
TEST(Census, ReadsByTheRecordRules) {
    // With two keys gone, the error names `sounds`, which comes before `classes` in field order. A
    // repeated key is refused even when both values are equal. One more than the largest count no
    // longer fits 64 bits and is reported as a floating point number, not as an overflow.
    // Reversing the members changes nothing for an object, since its values are found by key.
    std::vector<support::DecodeCase<Census>> cases = {
        {"object", object_of(census_keys), counted},
        {"array", array_of(census_keys), counted},
        {"keys in any order", object_of({census_keys.rbegin(), census_keys.rend()}), counted},
        {"thirteen numbers", array_of(plus(census_keys, "extra", "13")),
         "trailing characters"},
        {"eleven numbers", array_of(census_keys, 11),
         "invalid length 11, expected struct Census with 12 elements"},
        {"without sounds and classes", object_of(without(census_keys, {"sounds", "classes"})),
         "missing field `sounds`"},
        {"upper-case key is unknown", object_of(with(without(census_keys, {"textures"}), "Textures", "9")),
         "missing field `textures`"},
        {"key twice with equal values", object_of(plus(census_keys, "tags", "5")),
         "duplicate field `tags`"},
        {"minus one", object_of(with(census_keys, "blockstates", "-1")),
         "invalid value: integer `-1`, expected u64"},
        {"fraction", object_of(with(census_keys, "blockstates", "2.0")),
         "invalid type: floating point `2.0`, expected u64"},
        {"exponent", object_of(with(census_keys, "blockstates", "1e3")),
         "invalid type: floating point `1000.0`, expected u64"},
        {"minus zero", object_of(with(census_keys, "blockstates", "-0")),
         "invalid type: floating point `-0.0`, expected u64"},
        {"largest count", object_of(with(census_keys, "blockstates", "18446744073709551615")),
         [&] { Census c = counted; c.blockstates = UINT64_MAX; return c; }()},
        {"beyond 64 bits", object_of(with(census_keys, "blockstates", "18446744073709551616")),
         "invalid type: floating point `1.8446744073709552e19`, expected u64"},
        {"null count", object_of(with(census_keys, "blockstates", "null")), "invalid type: null, expected u64"},
        {"not a record", "true", "invalid type: boolean `true`, expected struct Census"},
    };
    // Decodes the census by itself, without a jar description around it, so the errors come from
    // the census rules alone.
    support::run_cases(cases, [](const std::string& in) { return json::decode_text<Census>(in); });
}

// The outer and inner records each accept either form, so an object may hold a census array and an
// array may hold a census object.
TEST(JarInfo, ReadsByTheRecordRules) {
    const std::string census_object = object_of(census_keys);
    // The empty mod_id and the repeated dependency are there to be kept: neither is refused, and
    // "a" appears twice in the result.
    const Members info = {{"mod_id", R"("")"},      {"name", R"("Create")"},  {"version", R"("0.5")"},
                          {"license", R"("MIT")"}, {"depends", R"(["a", "a"])"}, {"census", census_object}};
    const JarInfo read{"", "Create", "0.5", "MIT", {"a", "a"}, counted};
    // Dropping mod_id and census together reports mod_id, the earlier field. An empty depends list
    // is fine, but null in its place is a type error. Five array values stop short of census, the
    // sixth field, and a seventh value is left over as trailing characters.
    std::vector<support::DecodeCase<JarInfo>> cases = {
        {"object with census object", object_of(info), read},
        {"object with census array", object_of(with(info, "census", array_of(census_keys))), read},
        {"array with census object", array_of(info), read},
        {"empty depends", object_of(with(info, "depends", "[]")),
         JarInfo{"", "Create", "0.5", "MIT", {}, counted}},
        {"without census", object_of(without(info, {"census"})), "missing field `census`"},
        {"without mod_id and census", object_of(without(info, {"mod_id", "census"})), "missing field `mod_id`"},
        {"license null", object_of(with(info, "license", "null")), "invalid type: null, expected a string"},
        {"depends null", object_of(with(info, "depends", "null")), "invalid type: null, expected a sequence"},
        {"bad depends element", object_of(with(info, "depends", "[1]")),
         "invalid type: integer `1`, expected a string"},
        {"five elements", array_of(info, 5), "invalid length 5, expected struct JarInfo with 6 elements"},
        {"seven elements", array_of(plus(info, "x", "0")), "trailing characters"},
        {"not a record", R"("jar")", "invalid type: string \"jar\", expected struct JarInfo"},
    };
    support::run_cases(cases, [](const std::string& in) { return json::decode_text<JarInfo>(in); });
}

}  // namespace
