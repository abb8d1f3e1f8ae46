// Which rows of the Mods page's installed section ("home-mods") get a switch,
// and what it shows: only mods; in a Torvane instance only the registry's,
// whose state is their line of torvane-mods.txt (off when the file names no
// mod id); in a Java Edition instance every mod, on while its jar is there
// under its own name, and none of them a native bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "instances/manage.hpp"
#include "shell_messages/call_message.hpp"
#include "window_side.hpp"

namespace {

namespace fs = std::filesystem;
namespace sm = shell_messages;

using Switches = startup_test::CallsFixture;

// Each row's (switchable, on) by its project.
std::map<std::string, std::pair<bool, bool>> switches(const sm::HomeModsReply& reply) {
    std::map<std::string, std::pair<bool, bool>> out;
    for (const auto& row : reply.rows) out[row.project] = {row.switchable, row.on};
    return out;
}

TEST_F(Switches, ATorvaneInstanceSwitchesOnlyTheRegistrysMods) {
    fs::create_directories(game / "torvane-mods");
    for (const char* file : {"ore.tvmod", "gem.tvmod", "sodium.tvmod"}) std::ofstream(game / "torvane-mods" / file) << "mod";
    std::ofstream(game / "torvane-mods.txt") << "mod.ore:true\nmod.sodium:true\n";
    std::ofstream(game / "mod-browser.json") << R"({"entries": [
        {"source": "torvane", "project": "ore", "slug": "ore", "title": "Ore", "kind": "mod", "version": "1", "number": "1",
         "file": "torvane-mods/ore.tvmod", "checksum": "00", "page": ""},
        {"source": "torvane", "project": "gem", "slug": "gem", "title": "Gem", "kind": "mod", "version": "1", "number": "1",
         "file": "torvane-mods/gem.tvmod", "checksum": "00", "page": ""},
        {"source": "torvane", "project": "odd", "slug": "odd", "title": "Odd", "kind": "mod", "version": "1", "number": "1",
         "file": "torvane-mods/odd.zip", "checksum": "00", "page": ""},
        {"source": "modrinth", "project": "AANobbMI", "slug": "sodium", "title": "Sodium", "kind": "mod", "version": "v1",
         "number": "0.6", "file": "torvane-mods/sodium.tvmod", "checksum": "00", "page": ""},
        {"source": "torvane", "project": "sky", "slug": "sky", "title": "Sky", "kind": "resource-pack", "version": "1",
         "number": "1", "file": "resourcepacks/sky.zip", "checksum": "00", "page": ""}]})";
    const auto reply = sm::call(through, sm::HomeMods{"torvane"});
    ASSERT_TRUE(reply) << reply.error().message();
    const std::map<std::string, std::pair<bool, bool>> expected = {
        {"ore", {true, true}},
        {"gem", {true, false}},
        // The registry's, though its file names no mod id: its switch shows off.
        {"odd", {true, false}},
        // Ported from Modrinth: on in the game, but switched by no row here.
        {"AANobbMI", {false, true}},
        {"sky", {false, true}},
    };
    EXPECT_EQ(switches(*reply), expected);
    // Each registry mod is switched by its entry, and the window takes its
    // mod id from its file: one that names none is left alone when clicked.
    for (const auto& row : reply->rows) {
        if (!row.switchable) continue;
        EXPECT_EQ(row.switch_by, "entry") << row.project;
        EXPECT_EQ(row.path, row.file) << row.project;
    }
}

TEST_F(Switches, AJavaInstanceSwitchesEveryModByItsJar) {
    instances::Roots roots;
    roots.game_home = game;
    roots.launcher_home = folders.launcher_home();
    const auto made = instances::create_instance(roots, "Modded", std::string("1.21.1"));
    ASSERT_TRUE(made) << made.error().message();
    fs::create_directories(made->folder / "mods");
    fs::create_directories(made->folder / "resourcepacks");
    std::ofstream(made->folder / "mods" / "sodium.jar") << "a";
    std::ofstream(made->folder / "mods" / "lithium.jar.disabled") << "a";
    std::ofstream(made->folder / "resourcepacks" / "faithful.zip") << "a";
    std::ofstream(made->folder / "mod-browser.json") << R"({"entries": [
        {"source": "modrinth", "project": "AANobbMI", "slug": "sodium", "title": "Sodium", "kind": "mod", "version": "v1",
         "number": "1.0", "file": "mods/sodium.jar", "checksum": "00", "page": ""},
        {"source": "modrinth", "project": "gvQqBUqZ", "slug": "lithium", "title": "Lithium", "kind": "mod", "version": "v2",
         "number": "0.3", "file": "mods/lithium.jar", "checksum": "00", "page": ""},
        {"source": "modrinth", "project": "faith", "slug": "faithful", "title": "Faithful", "kind": "resource-pack",
         "version": "v3", "number": "32x", "file": "resourcepacks/faithful.zip", "checksum": "00", "page": ""},
        {"source": "torvane", "project": "odd", "slug": "odd", "title": "Odd", "kind": "mod", "version": "1",
         "number": "1", "file": "torvane-native-mods/odd.tvnmod", "checksum": "00", "page": ""}]})";
    const auto reply = sm::call(through, sm::HomeMods{made->id});
    ASSERT_TRUE(reply) << reply.error().message();
    const std::map<std::string, std::pair<bool, bool>> expected = {
        {"AANobbMI", {true, true}},
        {"gvQqBUqZ", {true, false}},
        {"faith", {false, true}},
        {"odd", {true, false}},
    };
    EXPECT_EQ(switches(*reply), expected);
    // Nothing of a Java Edition instance is a native bundle, whatever its file is called.
    for (const auto& row : reply->rows) EXPECT_FALSE(row.native) << row.project;
}

}  // namespace
