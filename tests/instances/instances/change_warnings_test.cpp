/*
 * Builds four small game folders in a temporary directory and checks which warnings a change of
 * game version or loader gives for them. Each case names a folder, the choice in use and the next
 * one, and the exact warning list expected. Warnings about mods and about worlds are judged apart,
 * so one switch can give neither, one or both. The cases share the folders, so change_warnings
 * must leave them as they are.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "instances/change_warnings.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using instances::ChangeWarning;
using instances::JavaChoice;
using Kind = shared_enums::LoaderKind;
using W = ChangeWarning::Kind;

// Makes the parent folders first, because an output stream does not create them. The content is a
// single letter, so a case can turn on names and places but not on what is inside a file.
void file(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// An empty choice stands for the game itself, with no Minecraft version and no loader.
JavaChoice game() { return {}; }
JavaChoice java(std::string minecraft) { return {std::move(minecraft), std::nullopt}; }
// A version left out stays an empty string inside the loader, which is still a loader and not a
// missing one.
JavaChoice modded(std::string minecraft, Kind kind, std::string version = "") {
    return {std::move(minecraft), instances::Loader{kind, std::move(version)}};
}

// What each switch warns of, over folders holding mods and worlds as the game
// leaves them, and files that only look like them.
TEST(ChangeWarnings, NameWhatTheNewGameCannotUse) {
    support::TempDir root;
    const fs::path full = root / "full", empty = root / "empty", decoys = root / "decoys", torvane = root / "torvane";
    file(full / "mods/a.jar");
    file(full / "mods/b.jar.disabled");
    file(full / "saves/World/level.dat");
    fs::create_directories(empty / "mods");
    file(empty / "saves/World/level.dat");
    // Capital endings, a jar in a sub-folder, a save without level.dat, a level.dat that is a folder.
    file(decoys / "mods/A.JAR");
    file(decoys / "mods/sub/c.jar");
    fs::create_directories(decoys / "mods/d.jar");
    file(decoys / "saves/NotAWorld/session.lock");
    fs::create_directories(decoys / "saves/Odd/level.dat");
    file(torvane / "mods/m.tvmod");
    file(torvane / "torvane-native-mods/n.tvnmod");
    file(torvane / "saves/World/level.dat");

    struct Case {
        const char* what;
        fs::path folder;
        JavaChoice now, next;
        // Compared as a whole vector, so the order counts too: a warning about mods comes before
        // the one about worlds.
        std::vector<ChangeWarning> expected;
    };
    const std::vector<Case> cases = {
        {"Fabric to Quilt, same version", full, modded("1.21.1", Kind::Fabric, "0.16.9"), modded("1.21.1", Kind::Quilt), {}},
        {"Fabric to Quilt, newer version", full, modded("1.21.1", Kind::Fabric), modded("1.21.4", Kind::Quilt),
         {{W::OtherVersion, "1.21.1", "1.21.4"}, {W::Worlds, "1.21.1", "1.21.4"}}},
        {"Quilt to Fabric", full, modded("1.21.1", Kind::Quilt), modded("1.21.1", Kind::Fabric),
         {{W::OtherLoader, "Quilt", ""}}},
        {"Fabric to Forge", full, modded("1.21.1", Kind::Fabric), modded("1.21.1", Kind::Forge),
         {{W::OtherLoader, "Fabric", ""}}},
        {"NeoForge to no loader", full, modded("1.21.1", Kind::Neoforge), java("1.21.1"),
         {{W::OtherLoader, "NeoForge", ""}}},
        {"Forge to the game", full, modded("1.21.1", Kind::Forge), game(),
         {{W::OtherLoader, "Forge", ""}, {W::Worlds, "1.21.1", "1.21.9"}}},
        {"empty mods to Forge", empty, modded("1.21.1", Kind::Fabric), modded("1.21.1", Kind::Forge), {}},
        {"empty mods, another version", empty, modded("1.21.1", Kind::Fabric), modded("1.20.1", Kind::Forge),
         {{W::Worlds, "1.21.1", "1.20.1"}}},
        {"vanilla to modded, same version", full, java("1.21.1"), modded("1.21.1", Kind::Fabric), {}},
        {"vanilla to another version", full, java("1.21.1"), java("1.21.4"), {{W::Worlds, "1.21.1", "1.21.4"}}},
        {"look-alike files count nothing", decoys, modded("1.21.1", Kind::Fabric), modded("1.21.4", Kind::Forge), {}},
        {"the game to vanilla", torvane, game(), java("1.21.4"),
         {{W::OtherLoader, "Torvane", ""}, {W::Worlds, "1.21.9", "1.21.4"}}},
        {"the game to the game", torvane, game(), game(), {}},
        {"the game's jars are no mods of it", full, game(), java("1.21.9"), {}},
        {"a missing folder", root / "gone", modded("1.21.1", Kind::Fabric), game(), {}},
    };
    // The last argument is the version used for a choice that names none. Forge 1.21.1 to the
    // game() choice therefore warns of worlds going from 1.21.1 to 1.21.9, while game() to plain
    // 1.21.9 gives no warning.
    for (const auto& c : cases)
        EXPECT_EQ(instances::change_warnings(c.folder, c.now, c.next, "1.21.9"), c.expected) << c.what;
}

}  // namespace
