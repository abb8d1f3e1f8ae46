/*
 * Tests the handling of data files as text and as JSON trees: cleaning one file's bytes by its
 * entry path, telling the old folder layout from the new, and removing, printing and comparing
 * JSON values. Most tests are tables whose rows carry a name that is printed on failure. Expected
 * texts are compared exactly, so spacing and member order are part of what is checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json/reader.hpp"
#include "torvane-port-pack/carry_documents.hpp"

namespace {

namespace carry = torvane_port_pack::carry;

struct Normalised {
    const char* name;
    // The path inside the archive. It decides the treatment: the same tag text is rewritten under
    // `ruby` but left alone under `minecraft` and `c`.
    std::string entry;
    std::string in;
    // What the bytes become, and the reason when the entry is refused.
    std::string out;
    // Empty when the file is accepted. In the refused cases `out` equals `in`, so a refusal must
    // leave the bytes untouched.
    std::optional<std::string> reason;
};

TEST(NormaliseDataFile, RepairsStripsOrRefusesByTheEntry) {
    const std::string tag = "{\"replace\": false, \"values\": [\"ruby:a\", \"#ruby:b\"]}";
    const std::string tag_out = "{\n  \"values\": [\n    \"ruby:a\",\n    \"#ruby:b\"\n  ]\n}";
    // The uneven spacing is deliberate: printing the parsed tree again would change it, so equal
    // output shows that the original bytes were kept.
    const std::string strict = "{\"b\":1.50,  \"a\" : [ ]}";
    // Comments are dropped only outside strings, and a repaired file is printed anew in the pretty
    // form. If it still doesn't parse without them, it is refused: in `{"a": 1,} // x` the fault
    // is at column 9, the brace after the trailing comma.
    const Normalised cases[] = {
        {"own tag loses replace", "data/ruby/tags/item/gems.json", tag, tag_out, {}},
        {"own tag loses replace true", "data/ruby/tags/block/x.json", R"({"values": [], "replace": true})",
         "{\n  \"values\": []\n}", {}},
        {"vanilla tag keeps its bytes", "data/minecraft/tags/item/gems.json", tag, tag, {}},
        {"convention tag keeps its bytes", "data/c/tags/item/gems.json", tag, tag, {}},
        {"strict file keeps its bytes", "data/ruby/recipe/x.json", strict, strict, {}},
        {"byte-order mark goes", "data/ruby/recipe/x.json", "\xEF\xBB\xBF" + strict, strict, {}},
        {"line comment repaired, # in a string kept", "data/ruby/recipe/x.json",
         "{\n  // the gem\n  \"a\": \"#ruby:gem // not a comment\", # trailing\n  \"b\": 1\n}",
         "{\n  \"a\": \"#ruby:gem // not a comment\",\n  \"b\": 1\n}", {}},
        {"block comments, an open one to the end", "assets/ruby/models/x.json",
         "{\"a\":/* one */1, \"b\": \"\\\"/*\"}/* open", "{\n  \"a\": 1,\n  \"b\": \"\\\"/*\"\n}", {}},
        {"mcmeta read like json", "assets/ruby/textures/x.png.mcmeta", "{\"animation\": {}} # frame",
         "{\n  \"animation\": {}\n}", {}},
        {"empty json", "data/ruby/recipe/x.json", "", "",
         "does not parse as JSON: EOF while parsing a value at line 1 column 0"},
        {"the strict fault is told", "data/ruby/recipe/x.json", "{\"a\": 1,} // x", "{\"a\": 1,} // x",
         "does not parse as JSON: trailing comma at line 1 column 9"},
        {"other files untouched", "assets/ruby/textures/x.png", "\xEF\xBB\xBF{ not json", "\xEF\xBB\xBF{ not json", {}},
        {"not a plain path", "data/ruby/../x.json", "{}", "{}", "\"data/ruby/../x.json\" is not a plain assets/ or data/ path"},
        {"upper case is no plain path", "data/Ruby/recipe/x.json", "{}", "{}",
         "\"data/Ruby/recipe/x.json\" is not a plain assets/ or data/ path"},
    };
    for (const auto& c : cases) {
        // The function edits its argument in place, so each case works on a copy and `c.in` stays
        // as written.
        std::string bytes = c.in;
        EXPECT_EQ(carry::normalise_data_file(c.entry, bytes), c.reason) << c.name;
        EXPECT_EQ(bytes, c.out) << c.name;
    }
}

TEST(UsesOldLayout, CountsPluralFoldersAgainstSingularOnes) {
    // Builds n distinct entries, f0.json up to f(n-1).json, in one folder of the `ruby` namespace.
    auto files = [](const char* folder, int n) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back("data/ruby/" + std::string(folder) + "/f" + std::to_string(i) + ".json");
        return names;
    };
    auto joined = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        std::vector<std::string> names;
        bool old;
    };
    // Plural files must outnumber singular ones: 3 against 2 is old, 3 against 3 isn't. For tags
    // the folder below `tags` is what counts, so files directly in it favour neither side.
    const Case cases[] = {
        {"three recipes, two recipe", joined(files("recipes", 3), files("recipe", 2)), true},
        {"three of each", joined(files("recipes", 3), files("recipe", 3)), false},
        {"plural tag folders", joined(files("tags/items", 2), files("tags/item", 1)), true},
        {"files straight in tags count for neither", joined(files("tags", 5), files("recipe", 1)), false},
        {"folder entries and assets do not count",
         {"data/ruby/recipes/", "data/ruby/recipes/", "assets/ruby/recipes/x.json", "data/recipes/x"}, false},
        {"no data files", {}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(carry::uses_old_layout(c.names), c.old) << c.name;
}

TEST(JsonDocument, RemovingAMemberMovesTheLastIntoItsPlace) {
    auto value = json::parse(R"({"a": 1, "b": 2, "c": 3, "d": 4})");
    ASSERT_TRUE(value);
    // Order goes from a, b, c, d to a, d, c: the last member fills the gap. Later code that prints
    // the object depends on this order.
    EXPECT_EQ(carry::take_member(*value, "b"), json::Value(2));
    EXPECT_FALSE(carry::take_member(*value, "b"));
    // Setting an existing key keeps its position, while a new key goes to the end.
    value->set("a", "one");
    value->set("e", 5);
    EXPECT_EQ(carry::pretty_json(*value), "{\n  \"a\": \"one\",\n  \"d\": 4,\n  \"c\": 3,\n  \"e\": 5\n}");
    // The removed member is itself the last, so no other one moves.
    EXPECT_TRUE(carry::take_member(*value, "e"));
    EXPECT_EQ(carry::pretty_json(*value), "{\n  \"a\": \"one\",\n  \"d\": 4,\n  \"c\": 3\n}");
}

TEST(JsonDocument, PrettyFormEscapesControlsOnly) {
    auto value = json::parse("[\"q\\\"b\\\\\\b\\f\\n\\r\\t\\u0001\\u001f é/\", {}, [], {\"k\": [1, -2, 0.5]}]");
    ASSERT_TRUE(value);
    EXPECT_EQ(carry::pretty_json(*value),
              "[\n  \"q\\\"b\\\\\\b\\f\\n\\r\\t\\u0001\\u001f é/\",\n  {},\n  [],\n  {\n    \"k\": [\n      1,\n"
              "      -2,\n      0.5\n    ]\n  }\n]");
}

TEST(JsonEqual, NumberKindsMatterMemberOrderDoesNot) {
    // Both texts must be valid JSON, because the parse results are dereferenced directly.
    auto same = [](const char* a, const char* b) { return carry::json_equal(*json::parse(a), *json::parse(b)); };
    EXPECT_TRUE(same(R"({"a": 1, "b": [true, null]})", R"({"b": [true, null], "a": 1})"));
    // An integer and a floating-point number differ even at the same value, whereas 0.5 and 5e-1
    // are one number in two spellings.
    EXPECT_FALSE(same("1", "1.0"));
    EXPECT_FALSE(same("[1, 2]", "[2, 1]"));
    // Each member of the left side has its match on the right, yet the extra `b` makes them
    // unequal.
    EXPECT_FALSE(same(R"({"a": 1})", R"({"a": 1, "b": 1})"));
    EXPECT_TRUE(same("0.5", "5e-1"));
}

}  // namespace
