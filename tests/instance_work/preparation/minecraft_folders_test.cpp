// Where the player's Minecraft files are looked for: the path `prepare`
// starts from and the candidate folders, over a temporary home.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "preparation/minecraft_folders.hpp"
#include "settings/settings.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Members are initialised from top to bottom, so dir must stay first: env, launcher and folders
// all build their values from it.
struct Home {
    support::TempDir dir;
    // The home and both XDG folders point inside the temporary folder, so launchers installed for
    // the person running the test cannot turn up in the results.
    support::ScopedEnv env{{"HOME", dir.path().string()},
                           {"XDG_DATA_HOME", (dir / "data").string()},
                           {"XDG_CONFIG_HOME", (dir / "config").string()},
                           {"TORVANE_MINECRAFT_DIR", std::nullopt}};
    fs::path launcher = dir / "launcher";
    run_context::Folders folders{nullptr, {launcher, dir / "game"}};

    // Saves a fresh Settings each time, so passing nullopt clears what an earlier call stored
    // instead of keeping it.
    void set(std::optional<fs::path> minecraft_dir, std::optional<fs::path> minecraft_jar) {
        settings::Settings s;
        s.minecraft_dir = std::move(minecraft_dir);
        s.minecraft_jar = std::move(minecraft_jar);
        settings::save_settings_to(launcher, s).value();
    }
    fs::path operator/(const fs::path& name) const { return dir / name; }
};

TEST(MinecraftFolders, TheSourceIsTheFirstOfPathJarFolderDetectedAndDefault) {
    Home home;
    // Nothing set, nothing installed: the default folder, which does not exist.
    EXPECT_EQ(preparation::choose_minecraft_source(home.folders, std::nullopt), home / ".minecraft");
    // Detection reports a folder only if it is there, while choose_minecraft_source falls back to
    // the default path even when nothing exists.
    EXPECT_EQ(preparation::detect_minecraft_folder(), std::nullopt);

    fs::create_directories(home / "data/PrismLauncher");
    EXPECT_EQ(preparation::detect_minecraft_folder(), home / "data/PrismLauncher");
    EXPECT_EQ(preparation::choose_minecraft_source(home.folders, std::nullopt), home / "data/PrismLauncher");
    // The official launcher's folder comes before every other launcher's.
    fs::create_directories(home / ".minecraft");
    EXPECT_EQ(preparation::detect_minecraft_folder(), home / ".minecraft");

    // Neither chosen nor client.jar is created on disk: a path from the settings or the argument
    // is returned as given, without a check that it exists.
    home.set(home / "chosen", home / "client.jar");
    EXPECT_EQ(preparation::choose_minecraft_source(home.folders, std::nullopt), home / "client.jar");
    EXPECT_EQ(preparation::choose_minecraft_source(home.folders, home / "given"), home / "given");
    // With the jar cleared the chosen folder wins, although ~/.minecraft exists by now and would
    // be detected.
    home.set(home / "chosen", std::nullopt);
    EXPECT_EQ(preparation::choose_minecraft_source(home.folders, std::nullopt), home / "chosen");
}

TEST(MinecraftFolders, CandidatesExistAreNamedOnceAndStartWithTheChosenFolder) {
    Home home;
    // There is no fallback here: with no folder on disk the list is empty, so callers must handle
    // that case.
    EXPECT_TRUE(preparation::minecraft_candidate_folders(home.folders).empty());

    // The folders are created in another order than the one expected below, atlauncher before
    // PrismLauncher for instance, so the result cannot come from creation order.
    for (auto folder : {"chosen", ".minecraft", "launcher/linked-minecraft", "launcher/minecraft", "data/atlauncher",
                        "data/PrismLauncher"})
        fs::create_directories(home / folder);
    // The jar is set as well, yet it does not appear among the candidates, which are folders.
    home.set(home / "chosen", home / "client.jar");
    EXPECT_EQ(preparation::minecraft_candidate_folders(home.folders),
              (std::vector<fs::path>{home / "chosen", home / ".minecraft", home / "launcher/linked-minecraft",
                                     home / "launcher/minecraft", home / "data/PrismLauncher", home / "data/atlauncher"}));

    // The official folder named twice (written another way) appears once, at its first place.
    home.set(home.dir.path().string() + "//.minecraft/", std::nullopt);
    // fs::path compares element by element and a trailing slash adds an empty last element, so
    // this also checks that the spelling from the settings is the one kept.
    EXPECT_EQ(preparation::minecraft_candidate_folders(home.folders),
              (std::vector<fs::path>{home.dir.path().string() + "//.minecraft/", home / "launcher/linked-minecraft",
                                     home / "launcher/minecraft", home / "data/PrismLauncher", home / "data/atlauncher"}));

    // A file is no folder; an empty TORVANE_MINECRAFT_DIR is ignored, a set one replaces ~/.minecraft.
    home.set(std::nullopt, std::nullopt);
    // The folder gives way to a file of the same name, so a test for mere existence would still
    // list it.
    fs::remove_all(home / "launcher/minecraft");
    std::ofstream(home / "launcher/minecraft").put('x');
    home.env.set("TORVANE_MINECRAFT_DIR", "");
    EXPECT_EQ(preparation::minecraft_candidate_folders(home.folders),
              (std::vector<fs::path>{home / ".minecraft", home / "launcher/linked-minecraft", home / "data/PrismLauncher",
                                     home / "data/atlauncher"}));
    // The chosen folder still exists from the loop above, which is why it can be listed.
    home.env.set("TORVANE_MINECRAFT_DIR", (home / "chosen").string());
    EXPECT_EQ(preparation::minecraft_candidate_folders(home.folders).front(), home / "chosen");
    // The variable changes the candidates but not this choice, which still ends at the detected
    // ~/.minecraft.
    EXPECT_EQ(preparation::choose_minecraft_source(home.folders, std::nullopt), home / ".minecraft");
}

}  // namespace
