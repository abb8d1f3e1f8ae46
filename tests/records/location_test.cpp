/*
 * Checks how JSON text becomes records, and the exact wording reported when the text does not fit.
 * Good input goes through decoded and is compared with values written out by hand; bad input goes
 * through text_error or text_message, whose result is compared as a string. The strings expected
 * from text_error end in a line and column, those from text_message carry no position. The tests
 * share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "records/records.hpp"
#include "support/decode_table.hpp"

using namespace support;
using namespace shared_enums;

TEST(Location, Reading) {
    const Location want{1, Roots{"/l", "/g", "/b"}};
    EXPECT_EQ(decoded<Location>(R"({"version": 1, "roots": {"launcher": "/l", "game": "/g", "build": "/b"}})"), want);
    // An array gives the same record by position: version first, then the roots in the order
    // launcher, game, build.
    EXPECT_EQ(decoded<Location>(R"([1, ["/l", "/g", "/b"]])"), want);
    // 4294967295 is 2^32 - 1, the largest u32, and must still be accepted. The fields may also
    // come in either order.
    EXPECT_EQ(decoded<Location>(R"({"roots": ["", "g", "b"], "version": 4294967295})").version, 4294967295u);
    EXPECT_EQ(decoded<Location>(R"({"version": 0, "roots": ["", "g", "b"]})").roots.launcher, "");
}

TEST(Location, Errors) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Columns count from 1 and mark where reading stopped. In the first text that is 18, the
    // closing quote of "x"; for 4294967296, one past the largest u32, it is 22, its last digit. A
    // number written 1e0 is a float although its value is whole, and is reported as 1.0.
    const Case cases[] = {
        {R"({"version": 1, "x": 1})", "unknown field `x`, expected `version` or `roots` at line 1 column 18"},
        {R"({"version": 1, "roots": {"launcher": "l", "game": "g", "build": "b", "cache": "c"}})",
         "unknown field `cache`, expected one of `launcher`, `game`, `build` at line 1 column 76"},
        {R"({"version": 1, "roots": {"launcher": "l"}})", "missing field `game` at line 1 column 41"},
        {R"({"version": 4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 22"},
        {R"({"version": -1})", "invalid value: integer `-1`, expected u32 at line 1 column 14"},
        {R"({"version": 1.0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 15"},
        {R"({"version": 1e0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 15"},
        {R"({"version": 1, "roots": {"launcher": 1}})", "invalid type: integer `1`, expected path string at line 1 column 38"},
        {R"([1])", "invalid length 1, expected struct Location with 2 elements at line 1 column 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(text_error<Location>(c.text), c.error) << c.text;
}

TEST(InstalledGameArchitecture, Reading) {
    // The unknown field x is skipped here, whereas Location refuses one.
    EXPECT_EQ(decoded<InstalledGameArchitecture>(R"({"requested": "auto", "binary": "arm64", "x": [1]})"),
              (InstalledGameArchitecture{GameArchitecture::Auto, GameArchitecture::Arm64}));
    EXPECT_EQ(text_message<InstalledGameArchitecture>(R"({"requested": "auto", "binary": "x86_64"})"),
              "unknown variant `x86_64`, expected one of `auto`, `x64`, `arm64`");
    EXPECT_EQ(text_message<InstalledGameArchitecture>(R"(["x64"])"),
              "invalid length 1, expected struct InstalledGameArchitecture with 2 elements");
}

TEST(NativeBuildRecords, BuiltJson) {
    using Built = std::map<std::string, native::Record>;
    // A repeated key inside the mods map is accepted and the last one wins, so a ends as 3. The
    // record dev is given as an array in the order torvane, mixins, mods.
    auto built = decoded<Built>(R"({"release": {"torvane": "t", "mixins": "m", "mods": {"b": "1", "a": "2", "a": "3"},
                                    "extra": 1}, "dev": ["t", "m", {}]})");
    ASSERT_EQ(built.size(), 2u);
    // The map sorts its keys, so dev comes before release although it was written second.
    EXPECT_EQ(built.begin()->first, "dev");
    EXPECT_TRUE(built.at("dev").mods.empty());
    EXPECT_EQ(built.at("release").mods, (std::map<std::string, std::string>{{"a", "3"}, {"b", "1"}}));
    EXPECT_TRUE(decoded<Built>("{}").empty());
    // Repeating the field mods itself is an error, unlike repeating a key within it, and it is
    // reported ahead of the mixins field missing from the same text.
    const std::pair<const char*, const char*> errors[] = {
        {R"({"k": {"torvane": "t", "mixins": "m", "mods": null}})", "invalid type: null, expected a map"},
        {R"({"k": {"torvane": "t", "mixins": "m", "mods": {"a": 1}}})", "invalid type: integer `1`, expected a string"},
        {R"({"k": {"torvane": "t", "mods": {}, "mods": {}}})", "duplicate field `mods`"},
        {R"({"k": {"torvane": "t", "mods": {}}})", "missing field `mixins`"},
        {R"([])", "invalid type: sequence, expected a map"},
    };
    for (const auto& [text, message] : errors) EXPECT_EQ(text_message<Built>(text), message) << text;
}

TEST(NativeBuildRecords, GithubCache) {
    // A null body counts as present; only leaving the field out is an error. The saved value is
    // 2^64 - 1, which a double could not hold exactly.
    auto kept = decoded<backend::Kept>(R"({"url": "u", "etag": "", "saved": 18446744073709551615, "body": null})");
    EXPECT_TRUE(kept.body.is_null());
    EXPECT_EQ(kept.saved, 18446744073709551615u);
    EXPECT_EQ(decoded<backend::Kept>(R"(["u", "e", 1, {"a": [1, 2.5]}])").body, *json::parse(R"({"a": [1, 2.5]})"));
    EXPECT_EQ(text_message<backend::Kept>(R"({"url": "u", "etag": "", "saved": 1})"), "missing field `body`");
    EXPECT_EQ(text_message<backend::Kept>(R"({"url": "u", "etag": "", "saved": -1, "body": 1})"),
              "invalid value: integer `-1`, expected u64");
}
