/*
 * Checks the two manifests a mod can carry, the TOML one by its rules and the native JSON one in
 * two steps, with the exact messages. The TOML cases go through one helper that writes the four
 * required fields and adds the case's own lines. For the native manifest, parsing settles fields
 * and types, and a separate check then judges the values. A sound record is also written out and
 * read back, which must give an equal one.
 */
#include <gtest/gtest.h>

#include "support/decode_table.hpp"
#include "torvane-mods/mod_manifest.hpp"
#include "torvane-mods/native_manifest.hpp"

using namespace torvane_mods;

namespace {

std::string check(const std::string& body, const std::string& api = "0.2", const std::string& id = "m") {
    auto got = check_mod_manifest("id = \"" + id + "\"\nname = \"M\"\nversion = \"1\"\napi = \"" + api + "\"\n" + body);
    return got ? "ok" : got.error().message();
}

}  // namespace

TEST(ModManifest, Rules) {
    // Messages about the manifest's own content start with this name; the refusal of an
    // unsupported API does not.
    const std::string file = "torvane-mod.toml: ";
    struct Case {
        std::string body, api, id, want;
    };
    // The API must match to the character, so "0.2 " is refused. A server mod needs both side and
    // API 0.3, and either one without the other gives the same message. The mod's id already
    // counts as one of its namespaces, so listing m again is a repeat. The name c is allowed as an
    // id but not in the namespaces list. Experimental may name a capability that the mod does not
    // ask for, as chat shows.
    const Case cases[] = {
        {"", "0.1", "m", "ok"},
        {"license = \"MIT\"", "0.2", "m",
         file + "line 5 column 1: unknown field `license`, expected one of `id`, `name`, `version`, `description`, "
                "`authors`, `api`, `side`, `capabilities`, `namespaces`, `experimental`"},
        {"", "0.2", std::string(64, 'a'), "ok"},
        {"", "0.2", std::string(65, 'a'), file + "id \"" + std::string(65, 'a') + "\" is not [a-z0-9_]{1,64}"},
        {"", "0.2", "my-mod", file + "id \"my-mod\" is not [a-z0-9_]{1,64}"},
        {"", "0.2", "c", "ok"},
        {"", "1.0", "m", "built for API 1.0; this Torvane runs 0.1 and 0.2 and 0.3"},
        {"", "0.2 ", "m", "built for API 0.2 ; this Torvane runs 0.1 and 0.2 and 0.3"},
        {"capabilities = [\"registries\"]", "0.1", "m", file + "capability registries needs api = \"0.2\""},
        {"", "0.3", "m", file + "a server mod is side = \"server\" with api = \"0.3\", and only it"},
        {"side = \"server\"", "0.2", "m", file + "a server mod is side = \"server\" with api = \"0.3\", and only it"},
        {"side = \"both\"\ncapabilities = [\"world\"]", "0.2", "m", file + "capability world is for server mods"},
        {"side = \"server\"\ncapabilities = [\"storage\", \"chat\"]", "0.3", "m", file + "capability chat is for client mods"},
        {"side = \"server\"\ncapabilities = [\"registries\"]", "0.3", "m", file + "capability registries is for client mods"},
        {"capabilities = [\"ui\"]", "0.2", "m",
         file + "capability ui is experimental and may change in any release: add experimental = [\"ui\"] to use it"},
        {"capabilities = [\"ui\"]\nexperimental = [\"ui\", \"chat\"]", "0.2", "m", "ok"},
        {"namespaces = [\"x\"]", "0.2", "m", file + "namespaces are for content, which needs capability registries"},
        {"capabilities = [\"registries\"]\nnamespaces = [\"a.b-c_d\"]", "0.2", "m", "ok"},
        {"capabilities = [\"registries\"]\nnamespaces = [\"Ab\"]", "0.2", "m", file + "namespace \"Ab\" is not [a-z0-9_.-]{1,64}"},
        {"capabilities = [\"registries\"]\nnamespaces = [\"c\"]", "0.2", "m",
         file + "namespace c is not a mod's to claim (only to add to its tags)"},
        {"capabilities = [\"registries\"]\nnamespaces = [\"m\"]", "0.2", "m", file + "namespace m is listed twice"},
        {"capabilities = [\"registries\"]\nnamespaces = [\"x\", \"x\"]", "0.2", "m", file + "namespace x is listed twice"},
        {"side = \"Both\"", "0.2", "m",
         file + "line 5 column 8: unknown variant `Both`, expected one of `client`, `server`, `both`"},
    };
    for (const auto& c : cases) EXPECT_EQ(check(c.body, c.api, c.id), c.want) << c.body << " / " << c.api;

    auto minimal = check_mod_manifest("id = \"m\"\nname = \"M\"\nversion = \"1\"\napi = \"0.1\"");
    ASSERT_TRUE(minimal);
    // A manifest that names no side is for the client.
    EXPECT_EQ(minimal->side, Side::Client);
    EXPECT_TRUE(minimal->capabilities.empty() && minimal->description.empty());
    auto syntax = check_mod_manifest("id = ");
    ASSERT_FALSE(syntax);
    // Only the start is compared: the words after the position are the TOML parser's.
    EXPECT_TRUE(syntax.error().message().starts_with("torvane-mod.toml: line 1 column ")) << syntax.error().message();
}

TEST(NativeManifest, DecodingAndCheck) {
    // Forty lowercase hex digits, the form of a full Git commit hash; the same length in capitals
    // or one digit fewer is refused below.
    const std::string rev(40, 'a');
    // The six required fields without the braces, so that a case can add the optional hooks after
    // them.
    const std::string six = R"("schema": 1, "id": "m", "version": "1", "game": "26.3", "torvane": ")" + rev +
                            R"(", "mixins": ")" + rev + "\"";
    // The column is where the reader stood when it gave up. In {"schema": "1"} the string ends at
    // column 14, and a missing field is noticed only at the closing brace. Unlike the mod index,
    // which takes them, this format refuses unknown fields.
    const std::pair<std::string, std::string> cases[] = {
        {"{" + six + "}", "ok"},
        {"{" + six + ", \"hooks\": null}", "ok"},
        {"{}", "missing field `schema` at line 1 column 2"},
        {R"({"schema": 1, "id": "m", "version": "1", "torvane": "t"})", "missing field `game` at line 1 column 56"},
        {R"({"Id": [})",
         "unknown field `Id`, expected one of `schema`, `id`, `version`, `game`, `torvane`, `mixins`, `hooks` at line 1 column 5"},
        {R"({"hooks": null, "hooks": 3})", "duplicate field `hooks` at line 1 column 23"},
        {R"({"schema": "1"})", "invalid type: string \"1\", expected u32 at line 1 column 14"},
        {R"({"schema": 1.0})", "invalid type: floating point `1.0`, expected u32 at line 1 column 14"},
        {R"({"schema": 4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 21"},
        {R"({"id": null})", "invalid type: null, expected a string at line 1 column 11"},
        {R"([1, "m", "1", "g", "t"])", "invalid length 5, expected struct Manifest with 7 elements at line 1 column 23"},
        {R"(null)", "invalid type: null, expected struct Manifest at line 1 column 4"},
    };
    for (const auto& [text, want] : cases) {
        auto got = native::parse_native_manifest(text);
        EXPECT_EQ(got ? "ok" : got.error().text(), want) << text;
    }
    // Eight elements for seven fields.
    EXPECT_FALSE(native::parse_native_manifest(R"([1, "m", "1", "g", "t", "x", 2, 3])"));
    // A byte order mark before the brace is not skipped.
    EXPECT_FALSE(native::parse_native_manifest("\xEF\xBB\xBF{" + six + "}"));

    native::Manifest good{1, "m", "1", "26.3", rev, rev, std::nullopt};
    EXPECT_TRUE(native::check_native_manifest(good));
    using Change = void (*)(native::Manifest&);
    // Each change breaks one rule and leaves the other fields sound, so no rule is hidden behind
    // another. Hooks may be absent, but 0 is refused when they are given.
    const Change bad[] = {
        [](native::Manifest& m) { m.hooks = 0; },
        [](native::Manifest& m) { m.schema = 2; },
        [](native::Manifest& m) { m.id = "M"; },
        [](native::Manifest& m) { m.game.clear(); },
        [](native::Manifest& m) { m.torvane = std::string(40, 'A'); },
        [](native::Manifest& m) { m.mixins.pop_back(); },
    };
    for (auto change : bad) {
        auto m = good;
        change(m);
        auto r = native::check_native_manifest(m);
        ASSERT_FALSE(r);
        // One text serves for each of the broken rules, so it does not tell which field is wrong.
        EXPECT_EQ(r.error().message(), "invalid native manifest: schema 1, id, version, game and exact revisions required");
    }
    // Written back pretty, hooks only when present, it reads as the same record.
    auto text = json::to_string_pretty(good);
    EXPECT_EQ(text.find("hooks"), std::string::npos);
    EXPECT_EQ(*native::parse_native_manifest(text), good);
}
