/*
 * Checks how the launcher judges whether a download suits the game, using tables of plain version
 * and loader strings. Version strings are first read and compared as numbers, then a verdict is
 * formed from the kind, the game versions and the loaders, and last a project's version list is
 * narrowed to the one worth installing. The verdict wording is compared in full, so a changed
 * sentence has to be changed here too. Each test builds its own values, so the tests share no
 * state and can run in either order.
 */
#include <gtest/gtest.h>

#include "content/fit.hpp"

namespace {

using content::FitVerdict;
using installed::Kind;
using Level = FitVerdict::Level;
using Texts = std::vector<std::string>;

// Dotted numbers are compared part by part as numbers, so 1.10 beats 1.9, and a longer version
// beats its own prefix: 1.21.0 is taken over 1.21. Snapshots, pre-releases and strings with an
// empty part are passed over, and with nothing left the answer is nullopt. A part too large to
// hold drops its version instead of wrapping, which is why 1.5 wins over 1.99999999999.
TEST(Fit, NewestReleaseVersion) {
    const std::pair<Texts, std::optional<std::string>> cases[] = {
        {{"1.20", "1.21", "24w14a", "1.21-pre1"}, "1.21"},
        {{"1.21", "1.21.0"}, "1.21.0"},
        {{"1.21.1", "1.21"}, "1.21.1"},
        {{"1.9", "1.10"}, "1.10"},
        {{}, std::nullopt},
        {{"24w14a", ".1", "1.", "1..2", "1.2a", ""}, std::nullopt},
        {{"1.99999999999", "1.5"}, "1.5"},
        {{"26.3", "1.21.4"}, "26.3"},
    };
    for (const auto& [versions, want] : cases) EXPECT_EQ(content::newest_release_version(versions), want);
}

// Two ranges pass: 1.21 and later within the 1.x line, and 26 and later. What lies between, such
// as 2.0 or 25.4, fails although its first number is higher than 1. The whole text must be a
// version, so 27.1a fails in spite of its leading 27.
TEST(Fit, PortableGameVersions) {
    const std::pair<std::string_view, bool> cases[] = {
        {"1.21", true},  {"1.21.4", true}, {"1.20.6", false}, {"26", true},     {"26.3", true},
        {"2.0", false},  {"25.4", false},  {"1", false},      {"1.21-pre", false}, {"x", false},
        {"", false},     {"1.21.", false}, {"27.1a", false},
    };
    for (const auto& [version, want] : cases) EXPECT_EQ(content::is_portable_game_version(version), want) << version;
}

TEST(Fit, VerdictRules) {
    const std::string data_pack =
        "Torvane runs a data pack's functions, function tags, predicates and item modifiers; not yet its recipes, "
        "loot tables, advancements, other tags or worldgen.";
    struct Case {
        Kind kind;
        Texts games;
        Texts loaders;
        // Empty braces in a row mean the zero value of Level and no text: nothing to tell the
        // player.
        std::pair<Level, std::string> want;
    };
    const Case cases[] = {
        {Kind::Mod, {}, {"torvane"}, {}},
        {Kind::Mod, {"snapshot"}, {"torvane"}, {}},
        {Kind::Shader, {"1.0", "26.3"}, {"torvane"}, {}},
        {Kind::Mod, {"25.1", "1.0"}, {"torvane"}, {Level::No, "Made for Torvane on 25.1."}},
        {Kind::Modpack, {}, {"fabric"}, {Level::Note, "Torvane runs the mods it can port, from your own downloads."}},
        {Kind::Mod, {"1.21.4"}, {"iris"}, {Level::No, "Not a Fabric, NeoForge or Forge mod."}},
        {Kind::Mod, {"1.20.1", "1.21.4"}, {"fabric"},
         {Level::Note, "Not checked yet: the launcher reads its jar to say what of it ports."}},
        {Kind::Mod, {"1.20.1", "1.20.4"}, {"neoforge"},
         {Level::No, "Made for 1.20.4: Torvane ports mods made for 1.21 and later."}},
        {Kind::Mod, {}, {"forge"}, {Level::No, "Made for an unknown version: Torvane ports mods made for 1.21 and later."}},
        {Kind::Shader, {"26.3"}, {"iris"}, {Level::No, "Not one of Torvane's own shader packs."}},
        {Kind::DataPack, {"26.3"}, {"datapack"}, {Level::Note, data_pack}},
        {Kind::DataPack, {"1.20"}, {"datapack"}, {Level::Note, "Made for 1.20: the game may refuse it. " + data_pack}},
        {Kind::DataPack, {}, {"datapack"}, {Level::Note, "Lists no Minecraft version. " + data_pack}},
        {Kind::ResourcePack, {"1.8", "26.3"}, {"minecraft"}, {}},
        {Kind::ResourcePack, {"1.8.9"}, {},
         {Level::Note, "Made for 1.8.9: it loads with vanilla's compatibility warning, and what changed since may "
                       "look wrong."}},
        {Kind::ResourcePack, {"b1.7"}, {}, {Level::Note, "Lists no Minecraft version."}},
    };
    for (const auto& c : cases) {
        const auto verdict = content::fit_verdict(c.kind, c.games, c.loaders);
        // Level and text are compared as one pair, so a right sentence at the wrong level still
        // fails.
        EXPECT_EQ(std::pair(verdict.level, verdict.text), c.want) << c.want.second;
    }

    // The window looks each sentence up before the version goes in.
    const auto two = content::fit_verdict(Kind::DataPack, Texts{"1.20"}, Texts{"datapack"}).parts;
    // An assert, because the lines below index both parts.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].sentence, "Made for {version}: the game may refuse it.");
    EXPECT_EQ(two[0].version, "1.20");
    EXPECT_EQ(two[1].sentence, data_pack);

    // A search hit has no loader list of its own here: loaders stand among the categories.
    // "technology" beside "fabric" does no harm, but alone it leaves no known loader and the mod
    // is refused.
    content::ModrinthHit hit;
    hit.versions = {"1.21.4"};
    hit.categories = {"technology", "fabric"};
    EXPECT_EQ(content::version_fit_verdict(hit).level, Level::Note);
    hit.categories = {"technology"};
    EXPECT_EQ(content::version_fit_verdict(hit).text, "Not a Fabric, NeoForge or Forge mod.");
}

// Builds a version that can be picked: one default file and no verdict. The picking test then
// spoils one property at a time.
content::ModrinthVersion version(std::string id, Texts games, Texts loaders) {
    content::ModrinthVersion v;
    v.id = std::move(id);
    v.game_versions = std::move(games);
    v.loaders = std::move(loaders);
    v.files.resize(1);
    return v;
}

// The lists put the tempting wrong choice first, so taking the first entry would fail most rows.
// In mods, the revoked and the file-less version both list 26.3 and fabric, yet "ours" must win;
// "old" is for 1.21.4 and "iris" has no mod loader.
TEST(Fit, PickingAVersion) {
    auto revoked = version("revoked", {"26.3"}, {"fabric"});
    revoked.verdict = "taken down";
    auto empty = version("empty", {"26.3"}, {"fabric"});
    empty.files.clear();
    const std::vector<content::ModrinthVersion> mods = {revoked, empty, version("old", {"1.21.4"}, {"fabric"}),
                                                        version("iris", {"26.3"}, {"iris"}),
                                                        version("ours", {"26.3"}, {"quilt"})};
    const std::vector<content::ModrinthVersion> old_mods = {version("old", {"1.20.1"}, {"fabric"}),
                                                            version("ported", {"1.21"}, {"forge"})};
    const std::vector<content::ModrinthVersion> packs = {version("old", {"1.20"}, {"minecraft"}),
                                                         version("new", {"26.3"}, {"minecraft"})};
    const std::vector<content::ModrinthVersion> old_packs = {version("older", {"1.8"}, {"minecraft"})};
    const std::vector<content::ModrinthVersion> data = {version("mod", {"26.3"}, {"fabric"}),
                                                        version("old", {"1.20"}, {"datapack"})};
    const std::vector<content::ModrinthVersion> shaders = {version("s", {"26.3"}, {"iris"})};
    const std::vector<content::ModrinthVersion> ours = {version("nope", {"1.0"}, {"torvane"}),
                                                        version("any", {"26.3"}, {"fabric"})};
    struct Case {
        Kind kind;
        const std::vector<content::ModrinthVersion>* versions;
        // When false, a version that doesn't match the running game gives no pick. When true, the
        // best of the others may be taken: old_mods then yields "ported" for 1.21, still not "old"
        // for 1.20.1.
        bool fallback;
        std::optional<std::string> want;
    };
    // The fallback loosens the game version, not the kind: the iris shader is refused both ways,
    // and the data pack list skips its fabric entry for 26.3 and gives "old". A modpack is picked
    // without a version check, so 1.20.1 passes with no fallback.
    const Case cases[] = {
        {Kind::Mod, &mods, false, "ours"},
        {Kind::Mod, &old_mods, false, std::nullopt},
        {Kind::Mod, &old_mods, true, "ported"},
        {Kind::ResourcePack, &packs, false, "new"},
        {Kind::ResourcePack, &old_packs, false, std::nullopt},
        {Kind::ResourcePack, &old_packs, true, "older"},
        {Kind::DataPack, &data, false, std::nullopt},
        {Kind::DataPack, &data, true, "old"},
        {Kind::Shader, &shaders, false, std::nullopt},
        {Kind::Shader, &shaders, true, std::nullopt},
        {Kind::Shader, &ours, false, "any"},
        {Kind::Modpack, &old_mods, false, "old"},
    };
    for (const auto& c : cases) {
        const auto* picked = content::pick_project_version(c.kind, *c.versions, c.fallback);
        // A null pick becomes nullopt, so "nothing suits" is compared like an id.
        EXPECT_EQ(picked ? std::optional(picked->id) : std::nullopt, c.want)
            << static_cast<int>(c.kind) << " " << c.fallback;
    }
}

// A name is returned unchanged or refused, never repaired. Refused are the empty name, a leading
// dot, a trailing dot or space, separators and other reserved signs, control characters, and a
// length over 200. U+0085 is a control character outside ASCII, so a check of the low byte values
// alone would miss it, while é has to pass.
TEST(Fit, PlainFileNames) {
    const std::string longest(200, 'a');
    const std::pair<std::string, bool> cases[] = {
        {"", false},          {".hidden", false},       {"name.", false},   {"name ", false}, {"a/b", false},
        {"a:b", false},       {std::string(201, 'a'), false}, {longest, true}, {"pack v1.zip", true},
        {"a\tb", false},      {"a\u0085b", false},      {"a|b", false},     {"é.zip", true},  {"a\\b", false},
    };
    for (const auto& [name, plain] : cases)
        EXPECT_EQ(content::plain_file_name(name), plain ? std::optional(name) : std::nullopt) << name;
}

}  // namespace
