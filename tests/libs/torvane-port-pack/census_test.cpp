/*
 * Checks how a mod jar is identified and its content counted. Most tests write a small jar, pass
 * it to census_jar and compare the JarInfo or the start of the error text. Together they fix the
 * order in which manifests are tried, TOML before fabric.mod.json before mcmod.info, with the file
 * name as the last resort. The counting is tested apart from any jar, on a plain list of entry
 * names.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"
#include "torvane-port-pack/census.hpp"

namespace {

namespace fs = std::filesystem;
using namespace torvane_port_pack;
using support::ZipEntry;

fs::path jar_at(const fs::path& path, const std::vector<ZipEntry>& entries) {
    std::ofstream(path, std::ios::binary) << support::write_zip(entries);
    return path;
}

// Gives "no error" on success, so it can be printed or compared without reading an error that is
// not there.
std::string error_of(const base::Result<JarInfo>& info) { return info ? "no error" : info.error().message(); }

// Two of the four dependencies are expected back. neoforge is required but left out of the list.
// REQUIRED counts in capitals too. For jei the type optional outweighs mandatory = true, while
// curios has no type, so its mandatory = true decides.
constexpr std::string_view neo_toml = R"(license = "MIT"
[[mods]]
modId = "ruby"
displayName = "Ruby"
version = "1.0"
[[dependencies.ruby]]
modId = "neoforge"
type = "required"
[[dependencies.ruby]]
modId = "fabric-api"
type = "REQUIRED"
[[dependencies.ruby]]
modId = "jei"
type = "optional"
mandatory = true
[[dependencies.ruby]]
modId = "curios"
mandatory = true
)";

TEST(Census, ReadsTheTomlManifestFirstWithItsRequiredDependencies) {
    support::TempDir dir;
    auto info = census_jar(jar_at(dir / "ruby.jar", {{"META-INF/mods.toml", std::string(neo_toml)},
                                                     {"fabric.mod.json", R"({"id": "other"})"}}));
    ASSERT_TRUE(info) << error_of(info);
    EXPECT_EQ(info->mod_id, "ruby");
    EXPECT_EQ(info->name, "Ruby");
    EXPECT_EQ(info->version, "1.0");
    EXPECT_EQ(info->license, "MIT");
    EXPECT_EQ(info->depends, (std::vector<std::string>{"fabric-api", "curios"}));
}

TEST(Census, FallsFromTheTomlReaderToTheLineScan) {
    // An empty forge text means that META-INF/mods.toml is not put into the jar. An empty error
    // means the id must match; otherwise error is the expected start of the message. In the second
    // case both files fail as TOML, yet the scan still picks "scanned" from its modId line. An id
    // of the form ${mod_id} does not count as one.
    struct Case {
        std::string_view what, neoforge, forge, mod_id, error;
    } cases[] = {
        {"a refused neoforge file beside a good one", "modId = = broken", neo_toml, "ruby", ""},
        {"both refused, the scan finds the id", "[[mods]]\nmodId = \"scanned\"\nversion = 'x\n= = =", "= =", "scanned", ""},
        {"a single [mods] table", "[mods]\nmodId = \"single\"\n", "", "single", ""},
        {"placeholders everywhere", "[[mods]]\nmodId = \"${mod_id}\"\n", "", "", "mods.toml: no [[mods]] modId"},
        {"refused with no id anywhere", "[broken", "", "", "mods.toml: "},
    };
    support::TempDir dir;
    for (const Case& c : cases) {
        std::vector<ZipEntry> entries = {{"META-INF/neoforge.mods.toml", std::string(c.neoforge)}};
        if (!c.forge.empty()) entries.push_back({"META-INF/mods.toml", std::string(c.forge)});
        auto info = census_jar(jar_at(dir / "x.jar", entries));
        if (c.error.empty()) {
            ASSERT_TRUE(info) << c.what << ": " << error_of(info);
            EXPECT_EQ(info->mod_id, c.mod_id) << c.what;
        } else {
            EXPECT_TRUE(error_of(info).starts_with(c.error)) << c.what << ": " << error_of(info);
        }
    }
    // Nesting past the reader's limit is a TOML error, not a crash.
    auto deep = census_jar(jar_at(dir / "deep.jar", {{"META-INF/mods.toml", "a = " + std::string(5000, '[')}}));
    EXPECT_TRUE(error_of(deep).starts_with("mods.toml: ")) << error_of(deep);
}

TEST(Census, ReadsFabricAndOldManifests) {
    support::TempDir dir;
    // The number in the licence list is skipped and the two strings are joined with OR. The
    // loader, the game, java and the fabric-api and fabric-rendering-v1 modules are left out of
    // depends, so iris remains. The TOML test above does keep fabric-api.
    auto fabric = census_jar(jar_at(dir / "f.jar", {{"fabric.mod.json", R"({"id": "sodium", "name": "Sodium",
        "license": ["MIT", 3, "Apache-2.0"], "depends": {"fabricloader": "*", "fabric-api": "*", "fabric-rendering-v1": "*",
        "minecraft": "1.21", "iris": "*", "java": "21"}})"}}));
    ASSERT_TRUE(fabric) << error_of(fabric);
    EXPECT_EQ(fabric->license, "MIT OR Apache-2.0");
    EXPECT_EQ(fabric->depends, (std::vector<std::string>{"iris"}));

    // A licence list without a single string gives an empty licence, not an error.
    auto no_strings = census_jar(jar_at(dir / "g.jar", {{"fabric.mod.json", R"({"id": "g", "license": [1]})"}}));
    ASSERT_TRUE(no_strings);
    EXPECT_EQ(no_strings->license, "");

    auto old = census_jar(jar_at(dir / "o.jar", {{"mcmod.info", R"({"modList": [{"modid": "oldmod", "name": "Old"}]})"}}));
    ASSERT_TRUE(old) << error_of(old);
    EXPECT_EQ(old->mod_id, "oldmod");
    EXPECT_EQ(old->name, "Old");

    // Text after a complete JSON object is refused too, and the message starts with the name of
    // the manifest at fault.
    EXPECT_TRUE(error_of(census_jar(jar_at(dir / "b.jar", {{"fabric.mod.json", "{} x"}}))).starts_with("fabric.mod.json: "));
    EXPECT_TRUE(error_of(census_jar(jar_at(dir / "c.jar", {{"mcmod.info", "["}}))).starts_with("mcmod.info: "));

    // With no manifest in the jar the id is the file name without its last extension, so
    // coolmod-1.0.jar keeps its version part and x.jar.disabled becomes x.jar.
    auto bare = census_jar(jar_at(dir / "coolmod-1.0.jar", {}));
    ASSERT_TRUE(bare) << error_of(bare);
    EXPECT_EQ(bare->mod_id, "coolmod-1.0");
    EXPECT_EQ(bare->census, Census{});
    auto disabled = census_jar(jar_at(dir / "x.jar.disabled", {}));
    ASSERT_TRUE(disabled);
    EXPECT_EQ(disabled->mod_id, "x.jar");
}

TEST(Census, APlaceholderVersionComesFromTheJarManifestsMainSection) {
    support::TempDir dir;
    fs::create_directories(dir / "classes/META-INF");
    std::ofstream(dir / "classes/META-INF/mods.toml") << "[[mods]]\nmodId = \"coolmod\"\nversion = \"${file.jarVersion}\"\n";
    std::ofstream(dir / "manifest.txt") << "Implementation-Title: coolmod\nImplementation-Version: 1.2.3\n";
    // The real jar tool builds this one, so the version is read from a manifest as the JDK writes
    // it. The test needs /usr/bin/jar on the machine.
    const auto made = support::run_program("/usr/bin/jar", {"--create", "--file", (dir / "cool.jar").string(), "--manifest",
                                                            (dir / "manifest.txt").string(), "-C", (dir / "classes").string(), "."});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    auto info = census_jar(dir / "cool.jar");
    ASSERT_TRUE(info) << error_of(info);
    EXPECT_EQ(info->version, "1.2.3");

    // A blank line ends the main section, so the version after it belongs to another section and
    // is not taken. In the next check the first Implementation-Version is blank, and the later one
    // with 2 is not used in its place.
    EXPECT_EQ(manifest_implementation_version("Manifest-Version: 1.0\r\n\r\nImplementation-Version: 9\r\n"), std::nullopt);
    EXPECT_EQ(manifest_implementation_version("Implementation-Version:   \nImplementation-Version: 2\n"), std::nullopt);
    // This jar has no manifest to supply a version, so the placeholder turns into an empty text
    // and is not passed on as it stands.
    auto without = census_jar(jar_at(dir / "w.jar", {{"fabric.mod.json", R"({"id": "w", "version": "${version}"})"}}));
    ASSERT_TRUE(without);
    EXPECT_EQ(without->version, "");
}

TEST(Census, AnOversizedManifestIsRefusedNamingTheEntry) {
    support::TempDir dir;
    // One byte past 16 MiB, the smallest size that is refused. The message gives the jar's path
    // and then the entry.
    const fs::path jar = jar_at(dir / "big.jar", {{"fabric.mod.json", std::string(16 * 1024 * 1024 + 1, ' ')}});
    EXPECT_EQ(error_of(census_jar(jar)), jar.string() + ": fabric.mod.json: an entry unpacks to more than 16 MiB: refused");
    // Not UTF-8: read as absent, so the next kind is tried.
    auto latin = census_jar(jar_at(dir / "l.jar", {{"fabric.mod.json", "\xE9"}, {"mcmod.info", R"([{"modid": "m"}])"}}));
    ASSERT_TRUE(latin) << error_of(latin);
    EXPECT_EQ(latin->mod_id, "m");
}

// An entry may count twice: A.class is both a language entry and a class. Under lang even the
// folder entry counts, which makes three. models/item.json is not inside models/item and is no
// item model, recipe and recipes both count, and c.txt does not. Of the five names with mixins in
// them three count as configs, and mymixins.class is just a class.
TEST(Census, CountsContentByEntryNames) {
    const Census census = count_census({
        "assets/x/lang/", "assets/x/lang/en_us.json", "assets/x/lang/A.class",
        "assets/x/models/item.json", "assets/x/models/item/a/b.json", "assets/x/blockstates/s.json",
        "assets/x/textures/t.png", "assets/x/sounds.json",
        "data/x/recipes/a.json", "data/x/recipe/b.json", "data/x/recipes/c.txt",
        "data/x/loot_table/l.json", "data/x/tags/t.json", "data/x/worldgen/w.json", "data/x/structure/s.nbt",
        "a.mixins.json", "mixins.a.json", "x/y/b.mixins.json", "x/mixins.json", "mymixins.class",
    });
    // The whole struct is compared, so a counter not set here must still have its default.
    Census expected;
    expected.languages = 3;
    expected.classes = 2;
    expected.item_models = 1;
    expected.blockstates = 1;
    expected.textures = 1;
    expected.sounds = 1;
    expected.recipes = 2;
    expected.loot_tables = 1;
    expected.tags = 1;
    expected.worldgen = 1;
    expected.structures = 1;
    expected.mixin_configs = 3;
    EXPECT_EQ(census, expected);
}

}  // namespace
