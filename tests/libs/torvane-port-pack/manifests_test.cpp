/*
 * Checks the readers that turn different modpack descriptions into one common pack: the Modrinth
 * index, the CurseForge manifest, a plain mod list and the files of an installed instance. Most
 * tests hand over parsed JSON, some with the names of the archive's entries, and only the instance
 * test writes real files. Many inputs are malformed on purpose, to pin down whether a bad value is
 * dropped, replaced by a default or refused.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "json/reader.hpp"
#include "support/scoped.hpp"
#include "torvane-port-pack/manifests.hpp"

namespace {

using namespace torvane_port_pack;

// Text that does not parse marks the test as failed but does not stop it; the caller goes on with
// a null value.
json::Value parse(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value) << text;
    return value ? std::move(*value) : json::Value();
}

// Binary mode puts the bytes on disk exactly as given, without newline translation, which also
// holds for the byte order mark used below.
void write(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The loader is chosen by a fixed order, not by position in the text: neoforge wins although forge
// is written first. A version that is no string passes the choice on, so neoforge 21 gives way to
// forge, whose empty version is accepted.
TEST(ModrinthIndex, TakesTheFirstLoaderOfItsOrderAndKeepsStringDownloads) {
    struct Case {
        std::string_view dependencies, loader, version;
    } cases[] = {
        {R"({"forge": "47.2.0", "neoforge": "20.4.1"})", "neoforge", "20.4.1"},
        {R"({"quilt-loader": "0.26", "fabric-loader": "0.16.10"})", "fabric", "0.16.10"},
        {R"({"neoforge": 21, "forge": ""})", "forge", ""},
        {R"({"minecraft": "1.21.1"})", "", ""},
    };
    for (const Case& c : cases) {
        // The text is a format string, so doubled braces give single ones and the lone pair takes
        // the dependencies.
        const Pack pack =
            read_modrinth_index(parse(fmt::format(R"({{"name": "Cozy", "dependencies": {}}})", c.dependencies)), {});
        EXPECT_EQ(pack.loader, c.loader) << c.dependencies;
        EXPECT_EQ(pack.loader_version, c.version) << c.dependencies;
        EXPECT_EQ(pack.format, "mrpack");
    }

    // Every element of the list yields a file, even the bare 7, which becomes one with an empty
    // path. The number among the downloads is dropped and the two addresses keep their order.
    const Pack pack = read_modrinth_index(parse(R"({"files": [
        {"path": "mods/a.jar", "hashes": {"sha512": "x"}, "downloads": [1, "https://a", "https://b"],
         "env": {"client": "required", "server": "unsupported"}},
        {"path": "mods/b.jar", "hashes": {"sha1": ""}}, 7]})"),
                                          {});
    EXPECT_EQ(pack.minecraft, "");
    ASSERT_EQ(pack.files.size(), 3u);
    // Another kind of hash does not stand in for sha1. An absent sha1 differs from an empty one,
    // which is kept as given for the second file.
    EXPECT_EQ(pack.files[0].sha1, std::nullopt);
    EXPECT_EQ(pack.files[0].downloads, (std::vector<std::string>{"https://a", "https://b"}));
    EXPECT_EQ(pack.files[0].server, "unsupported");
    EXPECT_EQ(pack.files[1].sha1, std::optional<std::string>(""));
    EXPECT_EQ(pack.files[2].path, "");
}

TEST(ModrinthIndex, TalliesOverridesByTopFolderBelowEachPrefix) {
    // Three names fall under "config": two below overrides, one of them a folder deeper, and one
    // below client-overrides. A file directly below a prefix counts under its own name. The bare
    // "overrides", with or without its slash, has nothing below it and counts nowhere, nor does
    // "mods/x.jar".
    const std::vector<std::string> names = {"overrides/config/a.toml", "overrides/config/b/c.toml",
                                            "overrides/options.txt",   "overrides/",
                                            "client-overrides/config/x.toml", "mods/x.jar",
                                            "overrides"};
    const auto tally = tally_overrides(names, {"overrides", "client-overrides", "server-overrides"});
    EXPECT_EQ(tally, (OverrideTally{{"config", 3}, {"options.txt", 1}}));
}

TEST(CurseForgeManifest, PassesOverNonPrimaryLoadersAndKeepsWholeIds) {
    // The first loader is passed over because it is marked as not primary. The files cover a full
    // pair of ids, a missing file id, and ids that are negative or fractional.
    const Pack pack = read_curseforge_manifest(parse(R"({"name": "Big", "minecraft": {"version": "1.20.4",
        "modLoaders": [{"id": "forge-47.2.0", "primary": false}, {"id": "neoforge-20.4.1", "primary": true}]},
        "files": [{"projectID": 12, "fileID": 345}, {"projectID": 12}, {"projectID": -5, "fileID": 3.5}]})"),
                                               {});
    EXPECT_EQ(pack.loader, "neoforge");
    EXPECT_EQ(pack.loader_version, "20.4.1");
    EXPECT_EQ(pack.minecraft, "1.20.4");
    ASSERT_EQ(pack.files.size(), 3u);
    // An id that is missing or not a whole non-negative number becomes 0 in the path, but the pair
    // itself is set only when both ids are good. Hence the second file has a path ending in 12-0
    // and no pair.
    EXPECT_EQ(pack.files[0].path, "mods/curseforge-12-345");
    EXPECT_EQ(pack.files[0].curseforge, (std::pair<std::uint64_t, std::uint64_t>{12, 345}));
    EXPECT_EQ(pack.files[1].path, "mods/curseforge-12-0");
    EXPECT_EQ(pack.files[1].curseforge, std::nullopt);
    EXPECT_EQ(pack.files[2].path, "mods/curseforge-0-0");

    // Without a "primary" mark the first loader is taken, and an id with no hyphen gives a name
    // and an empty version. The manifest names its own overrides folder, so only the entry below
    // "extra" is counted.
    const Pack bare = read_curseforge_manifest(
        parse(R"({"overrides": "extra", "minecraft": {"modLoaders": [{"id": "fabric"}, {"id": "forge-1"}]}})"),
        {"extra/config/a", "overrides/config/b"});
    EXPECT_EQ(bare.loader, "fabric");
    EXPECT_EQ(bare.loader_version, "");
    EXPECT_EQ(bare.overrides, (OverrideTally{{"config", 1}}));
}

// The game version comes from the first two numbers of a NeoForge version: 21.1.77 gives 1.21.1,
// and 21.0.167 gives 1.21 because a zero is left off. Forge versions give no game version, and
// text without a loader name is kept whole as the loader version.
TEST(ModList, DerivesTheGameFromANeoForgeLoaderEntry) {
    struct Case {
        std::string_view version, loader, loader_version, minecraft;
    } cases[] = {
        {"neoforge-21.1.77", "neoforge", "21.1.77", "1.21.1"},
        {"neoforge-21.0.167", "neoforge", "21.0.167", "1.21"},
        {"neoforge-20.4.237", "neoforge", "20.4.237", "1.20.4"},
        {"forge-47.2.0", "forge", "47.2.0", ""},
        {"47", "", "47", ""},
    };
    for (const Case& c : cases) {
        // The raw string needs its own delimiter, since the text itself holds a closing bracket
        // followed by a quote, which would end a plain one early.
        auto pack = read_modlist(parse(fmt::format(R"j({{"x": {{"jarName": "NeoForge (modloader)", "version": "{}"}}}})j",
                                                   c.version)));
        ASSERT_TRUE(pack);
        EXPECT_EQ(pack->loader, c.loader) << c.version;
        EXPECT_EQ(pack->loader_version, c.loader_version) << c.version;
        EXPECT_EQ(pack->minecraft, c.minecraft) << c.version;
        // The entry describes the loader, so it must not turn up among the pack's files as well.
        EXPECT_TRUE(pack->files.empty());
    }
}

TEST(ModList, ListsJarsAndDatapacksSortedAndRefusesANonObject) {
    // Files are sorted by path, so the datapack comes first although it is written second. A
    // jarName takes precedence over the key, and a zip goes under datapacks. Empty hashes and
    // names count as absent here, unlike the empty sha1 in the Modrinth index.
    auto pack = read_modlist(parse(R"({
        "zeta.jar": {"modId": "zeta", "modrinthHash": "", "name": ""},
        "k": {"jarName": "pack.zip", "modrinthHash": "abc"},
        "alpha.jar": {"modId": "alpha", "version": "1.0"}})"));
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->name, "modlist");
    ASSERT_EQ(pack->files.size(), 3u);
    EXPECT_EQ(pack->files[0].path, "datapacks/pack.zip");
    EXPECT_EQ(pack->files[0].sha1, std::optional<std::string>("abc"));
    EXPECT_EQ(pack->files[1].path, "mods/alpha.jar");
    EXPECT_EQ(pack->files[1].version, std::optional<std::string>("1.0"));
    EXPECT_EQ(pack->files[2].sha1, std::nullopt);
    EXPECT_EQ(pack->files[2].name, std::nullopt);

    // A list is refused with an error, not read as an empty pack.
    auto refused = read_modlist(parse("[]"));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "modlist.json: not an object");
}

TEST(InstanceGame, ReadsTheAppInstanceElseTheFoldersManifest) {
    support::TempDir dir;
    // The leading bytes are a UTF-8 byte order mark, which the reader has to skip. They stand in
    // an ordinary literal because a raw one would keep the escapes as text. The game version at
    // the end of the loader name is left out of the loader version.
    write(dir / "a/minecraftinstance.json",
          "\xEF\xBB\xBF" R"({"gameVersion": "1.20.1", "baseModLoader": {"name": "fabric-0.15.11-1.20.1"}})");
    EXPECT_EQ(read_instance_game(dir / "a"), (InstanceGame{"1.20.1", "fabric", "0.15.11"}));

    // An empty gameVersion makes the whole instance file count for nothing: the loader also comes
    // from the manifest, 47.2.0 and not 1.
    write(dir / "b/minecraftinstance.json", R"({"gameVersion": "", "baseModLoader": {"name": "forge-1"}})");
    write(dir / "b/manifest.json", R"({"minecraft": {"version": "1.20.1", "modLoaders": [{"id": "forge-47.2.0"}]}})");
    EXPECT_EQ(read_instance_game(dir / "b"), (InstanceGame{"1.20.1", "forge", "47.2.0"}));

    // A file that does not parse, with no manifest beside it, gives no result and no exception.
    write(dir / "c/minecraftinstance.json", "{not json");
    EXPECT_EQ(read_instance_game(dir / "c"), std::nullopt);
}

// Entries are keyed by addon id and file id together. The pair 1 and 2 comes twice and the later
// name, b.jar, replaces a.jar. A negative or fractional id, or a missing file name, adds nothing,
// so one entry remains of five.
TEST(InstalledAddons, KeepsOnlyWholeNumberPairsAndTheLaterName) {
    InstalledAddons index;
    for (std::string_view element : {
             R"({"addonID": 1, "installedFile": {"id": 2, "fileName": "a.jar"}})",
             R"({"addonID": -5, "installedFile": {"id": 2, "fileName": "neg.jar"}})",
             R"({"addonID": 3.5, "installedFile": {"id": 2, "fileName": "frac.jar"}})",
             R"({"addonID": 1, "installedFile": {"id": 2, "fileName": "b.jar"}})",
             R"({"addonID": 4, "installedFile": {"id": 5}})",
         })
        add_installed_addon(index, parse(element));
    EXPECT_EQ(index, (InstalledAddons{{{1, 2}, "b.jar"}}));
}

}  // namespace
