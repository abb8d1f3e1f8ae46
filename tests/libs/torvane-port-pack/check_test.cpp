/*
 * Feeds JSON texts through parse_check_json and compares each result with a Check value or with
 * the text of an error. The inputs grow from two member lists, one for the outer record and one
 * for its nested code record, which the cases alter one member at a time before turning them into
 * object or array text. The expected values grow the same way from one full record, so the lists
 * and that record have to stay in step. A second test goes the other way, writing a Check as JSON
 * and reading it back.
 */
#include <gtest/gtest.h>

#include "support/decode_table.hpp"
#include "json_text.hpp"
#include "torvane-port-pack/torvane-port-pack.hpp"

namespace {

using torvane_port_pack::Check;
using torvane_port_pack::Code;
using torvane_port_pack::FeatureKind;
using torvane_port_pack::Verdict;

// The tail of the error expected for an unknown feature name. The names and their order are part
// of the compared text, so a new FeatureKind has to be added here at its own place.
const std::string kinds =
    "one of `block-behaviour`, `block-shape`, `item-behaviour`, `block-entity`, `menu`, `entity`, `screen`, "
    "`renderer`, `worldgen`, `recipe`, `effect`, `enchantment`, `particle`, `command`, `network`, `events`, "
    "`mixin`, `unread`";

// Serves both the object form and the array form. In an array only the position tells the fields
// apart, so the members stand in the order in which Code is read.
const Members code_keys = {
    {"classes", "0"}, {"features", "{}"}, {"events", "[]"}, {"examples", "{}"},
};

// Values are raw JSON text, so strings carry their own quotes. The repeated "overlay" shows that a
// plain list keeps duplicates, unlike the events, which are read as a set.
const Members check_keys = {
    {"mod_id", R"("jei")"},     {"name", R"("")"},        {"version", R"("15.2")"},
    {"loader", R"("forge")"},   {"license", R"("MIT")"}, {"verdict", R"("partly")"},
    {"summary", R"("Runs without its overlay.")"}, {"ports", R"(["recipes"])"},
    {"skipped", R"(["overlay", "overlay"])"}, {"depends", "[]"}, {"namespaces", R"(["jei"])"},
    {"code", object_of(code_keys)},
};

// The decoded counterpart of check_keys, given by position: a changed value there needs the same
// change here, or the cases that expect the full record fail.
Check full() {
    return Check{"jei", "", "15.2", "forge", "MIT", Verdict::partly, "Runs without its overlay.", {"recipes"},
                 {"overlay", "overlay"}, {}, {"jei"}, Code{}};
}

// Applies the change to a fresh copy of the full record, so a case states only how its code part
// differs.
Check with_code(auto change) {
    Check c = full();
    change(c.code);
    return c;
}

TEST(Check, ReadsByTheRecordRules) {
    // Swaps one member inside the nested code object and leaves the others, so an error can come
    // only from that member.
    auto code = [](std::string key, std::string value) {
        return object_of(with(check_keys, "code", object_of(with(code_keys, key, value))));
    };
    auto verdict = [](std::string value) { return object_of(with(check_keys, "verdict", value)); };
    // The second string of a row is the input, the third part either the Check it gives or the
    // error. A repeated key is treated in two ways: in a map the last one wins (mixin 2, then 5,
    // gives 5), while a repeated record field such as license is refused. With name and summary
    // both absent, the error names name, the earlier field. Counts must be written as whole
    // numbers, so 3.0 and 1e3 fail although their values are whole.
    std::vector<support::DecodeCase<Check>> cases = {
        {"all fields", object_of(check_keys), full()},
        {"all fields as array", array_of(check_keys), full()},
        {"code in array form", object_of(with(check_keys, "code", array_of(code_keys))), full()},
        {"array with code object", array_of(check_keys), full()},
        {"without code", object_of(without(check_keys, {"code"})), "missing field `code`"},
        {"without name and summary", object_of(without(check_keys, {"name", "summary"})), "missing field `name`"},
        {"summary null", object_of(with(check_keys, "summary", "null")), "invalid type: null, expected a string"},
        {"extra keys skipped", object_of(plus(with(check_keys, "code", object_of(plus(code_keys, "extra", "[1, 2]"))),
                                             "extra", "[3]")),
         full()},
        {"verdict capitalised", verdict(R"("Works")"), "unknown variant `Works`, expected one of `works`, `partly`, `no`"},
        {"verdict object form", verdict(R"({"no": null})"), [] { Check c = full(); c.verdict = Verdict::no; return c; }()},
        {"verdict null", verdict("null"), "expected value"},
        {"verdict empty object", verdict("{}"), "expected value"},
        {"mixin twice", code("features", R"({"mixin": 2, "mixin": 5})"),
         with_code([](Code& c) { c.features = {{FeatureKind::mixin, 5}}; })},
        {"feature capitalised", code("features", R"({"Mixin": 1})"),
         "unknown variant `Mixin`, expected " + kinds},
        {"features in any order", code("features", R"({"unread": 1, "block-shape": 2})"),
         with_code([](Code& c) { c.features = {{FeatureKind::block_shape, 2}, {FeatureKind::unread, 1}}; })},
        {"features as array", code("features", "[]"), "invalid type: sequence, expected a map"},
        {"feature count negative", code("features", R"({"menu": -1})"), "invalid value: integer `-1`, expected u64"},
        {"events as set", code("events", R"(["RegisterEvent", "ModConfigEvent", "RegisterEvent"])"),
         with_code([](Code& c) { c.events = {"ModConfigEvent", "RegisterEvent"}; })},
        {"examples", code("examples", R"({"mixin": ["b", "a", "b"], "menu": [], "mixin": ["z"]})"),
         with_code([](Code& c) { c.examples = {{"menu", {}}, {"mixin", {"z"}}}; })},
        {"example not a list", code("examples", R"({"menu": "a"})"),
         "invalid type: string \"a\", expected a sequence"},
        {"classes -1", code("classes", "-1"), "invalid value: integer `-1`, expected u64"},
        {"classes 3.0", code("classes", "3.0"), "invalid type: floating point `3.0`, expected u64"},
        {"classes 1e3", code("classes", "1e3"), "invalid type: floating point `1000.0`, expected u64"},
        {"classes largest", code("classes", "18446744073709551615"),
         with_code([](Code& c) { c.classes = UINT64_MAX; })},
        {"eleven elements", array_of(check_keys, 11), "invalid length 11, expected struct Check with 12 elements"},
        {"thirteen elements", array_of(plus(check_keys, "x", "0")), "trailing characters"},
        {"code of three", object_of(with(check_keys, "code", array_of(code_keys, 3))),
         "invalid length 3, expected struct Code with 4 elements"},
        {"license twice", object_of(plus(check_keys, "license", R"("MIT")")), "duplicate field `license`"},
        {"code not a record", object_of(with(check_keys, "code", "1")),
         "invalid type: integer `1`, expected struct Code"},
        {"not a record", "null", "invalid type: null, expected struct Check"},
    };
    support::run_cases(cases, [](const std::string& in) { return torvane_port_pack::parse_check_json(in); });
}

TEST(Check, FeatureCountsWriteInKindOrderAndReadBack) {
    // Both containers are filled against their sorted order, so the text below can match only if
    // writing sorts them: features by the order of the enum, events by name.
    Check check = with_code([](Code& c) {
        c.features = {{FeatureKind::unread, 1}, {FeatureKind::block_behaviour, 2}};
        c.events = {"b", "a"};
    });
    const std::string text = json::to_string(check);
    EXPECT_NE(text.find(R"("features":{"block-behaviour":2,"unread":1},"events":["a","b"])"), std::string::npos)
        << text;
    auto back = torvane_port_pack::parse_check_json(text);
    // Stops the test here on an error, since the next line dereferences the result.
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, check);
}

}  // namespace
