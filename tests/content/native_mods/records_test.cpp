/*
 * Pins the JSON forms of the manifest, the post-build list and built.json, and the texts of
 * dependency errors. Decoding is checked for leniency and for exact error messages, writing for
 * exact layout, and a round trip ties the two together. The tests share no state, so they can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "native_mods/dependency_error.hpp"
#include "native_mods/native_mods.hpp"
#include "torvane-mods/native_manifest.hpp"
#include "support/decode_table.hpp"
#include "support/round_trip.hpp"

using namespace support;
using namespace native_mods;

// built.json: each profile folder's record by its key.
using Built = std::map<std::string, Record>;

TEST(NativeRecords, Manifest) {
    torvane_mods::native::Manifest manifest{1, "m", "1", "g", "t", "x", std::nullopt};
    auto six = json::to_string_pretty(manifest);
    // Six members on a line each and two braces make eight lines, hence seven line breaks; an
    // unset hooks is left out and not written as null.
    EXPECT_EQ(std::count(six.begin(), six.end(), '\n'), 7);
    // Zero is a value like any other: whether hooks is written depends on its being set.
    manifest.hooks = 0;
    EXPECT_TRUE(json::to_string_pretty(manifest).ends_with("\"mixins\": \"x\",\n  \"hooks\": 0\n}"));
}

TEST(NativeRecords, PostBuild) {
    using List = std::vector<PostBuild>;
    // A record can be read from a map or from a sequence, and the arguments may be absent in both.
    const PostBuild three{"m", "p", "b", {}};
    EXPECT_EQ(decoded<PostBuild>(R"({"mod": "m", "package": "p", "bin": "b"})"), three);
    EXPECT_EQ(decoded<PostBuild>(R"(["m", "p", "b"])"), three);
    EXPECT_TRUE(decoded<List>("[]").empty());
    // The sequence error counts all 4 elements although 3 are enough, because the last one has a
    // default.
    const std::pair<const char*, const char*> errors[] = {
        {R"(["m", "p"])", "invalid length 2, expected struct PostBuild with 4 elements"},
        {R"({"mod": "m", "mod": "m"})", "duplicate field `mod`"},
    };
    for (const auto& [text, message] : errors) EXPECT_EQ(text_message<PostBuild>(text), message) << text;
    EXPECT_EQ(text_message<List>("{}"), "invalid type: map, expected a sequence");
}

// A mod id given twice keeps its last version, "3" for "a", whereas a record's own field given
// twice is an error. Unknown members are passed over.
TEST(NativeBuildRecords, BuiltJson) {
    auto built = decoded<Built>(R"({"release": {"torvane": "t", "mixins": "m", "mods": {"b": "1", "a": "2", "a": "3"},
                                    "extra": 1}, "dev": ["t", "m", {}]})");
    ASSERT_EQ(built.size(), 2u);
    // The map sorts its keys, so "dev" comes first although the text has "release" first.
    EXPECT_EQ(built.begin()->first, "dev");
    EXPECT_TRUE(built.at("dev").mods.empty());
    EXPECT_EQ(built.at("release").mods, (std::map<std::string, std::string>{{"a", "3"}, {"b", "1"}}));
    EXPECT_TRUE(decoded<Built>("{}").empty());
    // The cargo checks earlier builds recorded read as nothing.
    EXPECT_EQ(decoded<Built>(R"({"fast": {"torvane": "t", "mixins": "m", "mods": {}, "cargo_checks": {"metadata": "k"}}})"),
              (Built{{"fast", {"t", "m", {}}}}));
    // The third text also lacks "mixins", but the repeated field is met while reading and so is
    // reported before anything missing.
    const std::pair<const char*, const char*> errors[] = {
        {R"({"k": {"torvane": "t", "mixins": "m", "mods": null}})", "invalid type: null, expected a map"},
        {R"({"k": {"torvane": "t", "mixins": "m", "mods": {"a": 1}}})", "invalid type: integer `1`, expected a string"},
        {R"({"k": {"torvane": "t", "mods": {}, "mods": {}}})", "duplicate field `mods`"},
        {R"({"k": {"torvane": "t", "mods": {}}})", "missing field `mixins`"},
        {R"([])", "invalid type: sequence, expected a map"},
    };
    for (const auto& [text, message] : errors) EXPECT_EQ(text_message<Built>(text), message) << text;
}

TEST(NativeRecords, EveryWriterReadsBack) {
    // Covers the values easily lost on the way: hooks of zero against none, and an empty argument.
    const RoundTrip cases[] = {
        pretty("manifest", torvane_mods::native::Manifest{1, "m", "1", "g", "t", "x", 0u}),
        pretty("manifest without hooks", torvane_mods::native::Manifest{1, "m", "1", "g", "t", "x", std::nullopt}),
        pretty("post build", PostBuild{"m", "p", "b", {"--x", ""}}),
        pretty("built.json", Built{{"release", {"t", "m", {{"a", "1"}}}}}),
    };
    expect_round_trips(cases);
}

TEST(NativeBuildRecords, BuiltJsonLayout) {
    // Profiles and mod ids are given out of order and come out sorted, which keeps the file the
    // same for the same content. An empty map stays on one line.
    const Built built{{"release", {"t\"1", "m", {{"b", "2"}, {"a", "1"}}}}, {"dev", {"t", "m\n", {}}}};
    EXPECT_EQ(json::to_string_pretty(built),
              "{\n"
              "  \"dev\": {\n"
              "    \"torvane\": \"t\",\n"
              "    \"mixins\": \"m\\n\",\n"
              "    \"mods\": {}\n"
              "  },\n"
              "  \"release\": {\n"
              "    \"torvane\": \"t\\\"1\",\n"
              "    \"mixins\": \"m\",\n"
              "    \"mods\": {\n"
              "      \"a\": \"1\",\n"
              "      \"b\": \"2\"\n"
              "    }\n"
              "  }\n"
              "}");
}

TEST(NativeBuildRecords, DependencyErrorTexts) {
    using native_mods::dependency_error_text;
    const std::pair<native_mods::DependencyError, std::string_view> cases[] = {
        {native_mods::InvalidDependency{"a", "[dependencies]", "expected a table"},
         "a: dependency [dependencies]: expected a table"},
        {native_mods::DuplicateId{"x\"y\\z\n\t\x01"}, R"(Duplicate native mod id "x\"y\\z\n\t\u{1}")"},
        {native_mods::MissingMod{"a", "b"}, "a requires missing mod b"},
        {native_mods::NoApiPackage{"a", "b"}, "a depends on b, which has no [api] package"},
        {native_mods::CargoManifestConflict{"a", "b"}, "a: dependency b conflicts with its Cargo manifest"},
        {native_mods::VersionNotMet{"a", "b", "^1.2", "1.1.0"}, "a requires b ^1.2, but installed version is 1.1.0"},
        {native_mods::Cycle{{"a", "b", "a"}}, "Mod dependency cycle: a -> b -> a"},
        {native_mods::Cycle{{}}, "Mod dependency cycle: "},
    };
    for (const auto& [error, text] : cases) EXPECT_EQ(dependency_error_text(error), text);
}
