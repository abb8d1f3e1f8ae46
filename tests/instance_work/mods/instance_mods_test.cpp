// An instance's mods as its Mods tab lists them, and a Java Edition jar
// switched by its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mods/mods.hpp"
#include "platform/files.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "support/zip_writer.hpp"

namespace {

namespace fs = std::filesystem;

mods::Place place_of(const fs::path& folder, bool java) {
    instances::ListedInstance instance;
    instance.id = "pack";
    instance.name = "Pack";
    instance.folder = folder;
    if (java) {
        instances::JavaGame game;
        game.minecraft = "1.21.1";
        game.loader = instances::Loader{};
        instance.java = game;
    }
    return {instance, folder};
}

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string entry(std::string_view project, std::string_view title, std::string_view file, std::string_view kind = "mod") {
    return "{\"source\": \"modrinth\", \"project\": \"" + std::string(project) + "\", \"slug\": \"" +
           std::string(project) + "\", \"title\": \"" + std::string(title) + "\", \"kind\": \"" + std::string(kind) +
           "\", \"version\": \"v1\", \"number\": \"1.0\", \"file\": \"" + std::string(file) +
           "\", \"checksum\": \"00\", \"page\": \"\"}";
}

struct Row {
    std::string path, title, version;
    bool enabled;
    bool recorded;
    bool operator==(const Row&) const = default;
    friend void PrintTo(const Row& row, std::ostream* out) {
        *out << row.path << " \"" << row.title << "\" " << row.version << (row.enabled ? " on" : " off")
             << (row.recorded ? " recorded" : "");
    }
};
std::vector<Row> rows_of(const std::vector<mods::InstanceMod>& mods) {
    std::vector<Row> out;
    for (const auto& m : mods) out.push_back({m.path, m.title, m.version, m.enabled, m.entry.has_value()});
    return out;
}

// A jar and its turned-off twin are two rows of one path; the browser's record
// names its jar, even with an empty title, the jar's own manifest names
// another, else its file, ".jar" itself as much as any; a folder named like a
// jar, a link to nothing and other files are no mods, a link to a jar is one;
// titles sort in any case.
TEST(InstanceMods, AJavaInstanceListsTheJarsOfItsModsFolder) {
    support::TempDir home;
    const fs::path folder = home.path();
    write(folder / "mods/a.jar", "not a zip");
    write(folder / "mods/a.jar.disabled", "not a zip");
    write(folder / "mods/zeta.jar",
          support::write_zip({{"fabric.mod.json", R"({"id": "zeta", "name": "Zeta", "version": "2.0"})"}}));
    write(folder / "mods/sodium.jar", "recorded");
    write(folder / "mods/untitled.jar", "recorded");
    write(folder / "mods/.jar.disabled", "not a zip");
    write(folder / "mods/notes.txt", "no mod");
    write(folder / "mods/.disabled", "no mod");
    fs::create_directories(folder / "mods/folder.jar");
    write(folder / "shared/linked.jar", "not a zip");
    fs::create_symlink("../shared/linked.jar", folder / "mods/linked.jar");
    fs::create_symlink("../shared/gone.jar", folder / "mods/gone.jar");
    write(folder / "mod-browser.json", "{\"entries\": [" + entry("sod", "sodium", "mods/sodium.jar") + ", " +
                                           entry("unt", "", "mods/untitled.jar") + ", " +
                                           entry("pack", "Faithful", "resourcepacks/f.zip", "resource-pack") + "]}");
    auto rows = rows_of(mods::instance_mods(place_of(folder, true)));
    ASSERT_EQ(rows.size(), 7u);
    // The two empty titles first, in listing order.
    std::sort(rows.begin(), rows.begin() + 2, [](const Row& a, const Row& b) { return a.path < b.path; });
    EXPECT_EQ(rows[0], (Row{"mods/.jar", "", "", false, false}));
    EXPECT_EQ(rows[1], (Row{"mods/untitled.jar", "", "1.0", true, true}));
    // The twins keep their listing order between them.
    EXPECT_EQ(rows[2].path, "mods/a.jar");
    EXPECT_EQ(rows[3].path, "mods/a.jar");
    EXPECT_NE(rows[2].enabled, rows[3].enabled);
    EXPECT_EQ(rows[2].title, "a");
    EXPECT_EQ(rows[4], (Row{"mods/linked.jar", "linked", "", true, false}));
    EXPECT_EQ(rows[5], (Row{"mods/sodium.jar", "sodium", "1.0", true, true}));
    EXPECT_EQ(rows[6], (Row{"mods/zeta.jar", "Zeta", "2.0", true, false}));

    EXPECT_TRUE(mods::instance_mods(place_of(home.path() / "none", true)).empty()) << "no mods folder, no rows";
}

// The browser's mods, then each bundle it did not install, by its id and
// version: one from GitHub carries its origin.
TEST(InstanceMods, AGameInstanceListsItsModsAndItsOwnBundles) {
    support::TempDir home;
    const fs::path folder = home.path();
    write(folder / "torvane-mods/zeta.tvmod", "mod");
    fs::create_directories(folder / "torvane-native-mods");
    registry_fixture::write_native_bundle(folder / "torvane-native-mods/listed.tvnmod", "listed", std::string(40, 'a'));
    registry_fixture::write_native_bundle(folder / "torvane-native-mods/x.tvnmod", "x", std::string(40, 'a'));
    write(folder / "torvane-native-mods/broken.tvnmod", "not a bundle");
    write(folder / "torvane-mods.txt", "mod.zeta:true\nmod.x:true\n");
    write(folder / "mod-browser.json", "{\"entries\": [" + entry("z", "Zeta", "torvane-mods/zeta.tvmod") + ", " +
                                           entry("l", "alpha", "torvane-native-mods/listed.tvnmod") + ", " +
                                           entry("q", "", "torvane-mods/q.tvmod") + "]}");
    const auto mods = mods::instance_mods(place_of(folder, false));
    EXPECT_EQ(rows_of(mods), (std::vector<Row>{{"torvane-mods/q.tvmod", "", "1.0", false, true},
                                               {"torvane-native-mods/listed.tvnmod", "alpha", "1.0", false, true},
                                               {"torvane-native-mods/broken.tvnmod", "broken", "", false, false},
                                               {"torvane-native-mods/x.tvnmod", "x", "1.0", true, false},
                                               {"torvane-mods/zeta.tvmod", "Zeta", "1.0", true, true}}));
    EXPECT_TRUE(mods[1].native && mods[3].native);
    EXPECT_FALSE(mods[4].native);
    EXPECT_FALSE(mods[3].origin);
}

TEST(InstanceMods, AJarSwitchesByItsNameAndNeverOntoItsTwin) {
    support::TempDir home;
    const fs::path folder = home.path();
    write(folder / "mods/a.jar", "a");
    ASSERT_TRUE(mods::switch_mod_file(folder, "mods/a.jar", false));
    EXPECT_TRUE(fs::exists(folder / "mods/a.jar.disabled"));
    EXPECT_FALSE(fs::exists(folder / "mods/a.jar"));
    ASSERT_TRUE(mods::switch_mod_file(folder, "mods/a.jar", true));
    EXPECT_TRUE(fs::exists(folder / "mods/a.jar"));

    write(folder / "mods/a.jar.disabled", "twin");
    for (const bool on : {false, true}) {
        const auto refused = mods::switch_mod_file(folder, "mods/a.jar", on);
        ASSERT_FALSE(refused);
        const auto from = folder / (on ? "mods/a.jar.disabled" : "mods/a.jar");
        EXPECT_EQ(refused.error().message(), from.string() + ": File exists (os error 17)");
    }
    EXPECT_EQ(platform::read_text(folder / "mods/a.jar").value(), "a");
    EXPECT_EQ(platform::read_text(folder / "mods/a.jar.disabled").value(), "twin");

    const auto gone = mods::switch_mod_file(folder, "mods/b.jar", false);
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.error().message(), (folder / "mods/b.jar").string() + ": No such file or directory (os error 2)");
    // A jar named ".jar" alone is listed, so it switches too.
    write(folder / "mods/.jar", "dot");
    ASSERT_TRUE(mods::switch_mod_file(folder, "mods/.jar", false));
    EXPECT_EQ(platform::read_text(folder / "mods/.jar.disabled").value(), "dot");
    // The path comes from the window: nothing outside the mods folder moves.
    write(folder / "x.jar", "x");
    for (const char* path : {"mods/../x.jar", "x.jar", "mods/sub/x.jar", "mods/a.txt", "/etc/x.jar"})
        EXPECT_FALSE(mods::switch_mod_file(folder, path, false)) << path;
    EXPECT_TRUE(fs::exists(folder / "x.jar"));
}

}  // namespace
