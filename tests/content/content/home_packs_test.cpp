/*
 * Checks the modpacks installed under a game folder, each a folder with a pack.json record and a
 * home of its own for worlds and settings. Packs are listed from their records, removed by moving
 * the folder to the trash, and played by pointing a command at the pack's home. Removal and play
 * both take the folder from the caller and refuse one that is not a listed pack. Removal also
 * takes the folder lock, so it can't cut into a change in the pack's home.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <thread>

#include "content/folder_lock.hpp"
#include "content/home_packs.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Returns void because ASSERT_TRUE needs that. A failed write ends this helper but not the test
// that called it.
void pack(const fs::path& folder, std::string_view json) {
    fs::create_directories(folder);
    ASSERT_TRUE(platform::write_atomically(folder / "pack.json", json));
}

// Doubled braces are how fmt writes a literal brace.
std::string record(std::string_view id, std::string_view name) {
    return fmt::format(R"({{"id": "{}", "name": "{}", "version": "1", "sha256": "ab", "mods": ["a 1"]}})", id, name);
}

}  // namespace

TEST(HomePacks, ListedRemovedAndPlayed) {
    support::TempDir dir;
    const auto game = dir / "game";
    const auto packs = content::home_packs_dir(game);
    EXPECT_TRUE(content::list_home_packs(game).empty());
    pack(packs / "b", record("b", "beta"));
    pack(packs / "a", record("a", "Alpha"));
    pack(packs / "broken", R"({"id": "x", "name": "x", "version": "1", "mods": []})");  // no sha256
    auto listed = content::list_home_packs(game);
    // The broken pack is left out without spoiling the list. "b" was written first, so Alpha in
    // front shows that the order comes from the names.
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].record.name, "Alpha");
    EXPECT_EQ(listed[1].folder, packs / "b");

    struct Refused {
        fs::path folder;
    };
    pack(dir / "elsewhere" / "c", record("c", "C"));
    // Three ways to be refused: a record that doesn't read, a valid pack outside the packs folder,
    // and an installed pack spelled with a trailing dot. The folder must be still there after each
    // refusal.
    for (const auto& folder : {packs / "broken", dir / "elsewhere" / "c", packs / "a" / "."}) {
        auto removed = content::remove_home_pack(game, folder);
        ASSERT_FALSE(removed) << folder;
        EXPECT_EQ(removed.error().message(), base::display(folder) + " is not an installed modpack.");
        EXPECT_TRUE(fs::exists(folder));
    }
    // The pack's home holds the player's worlds: it goes to the trash whole.
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    // A world inside the home, to show that the whole tree reaches the trash.
    fs::create_directories(content::pack_home_dir(packs / "b") / "saves" / "World");
    ASSERT_TRUE(content::remove_home_pack(game, packs / "b"));
    EXPECT_FALSE(fs::exists(packs / "b"));
    EXPECT_TRUE(fs::is_directory(dir / "trash" / "b" / "home" / "saves" / "World"));

    // Written before the first play, as that is when a new pack home gets its copy of the player's
    // options.
    ASSERT_TRUE(platform::write_atomically(game / "options.txt", "fov:90"));
    platform::Command command;
    std::vector<fs::path> swept;
    // The call also makes the home, which pack "a" didn't have yet, and hands it to the callback
    // once.
    ASSERT_TRUE(content::home_pack_command(game, command, packs / "a", [&](const fs::path& p) { swept.push_back(p); }));
    const auto home = content::pack_home_dir(packs / "a");
    EXPECT_EQ(command.folder, home);
    EXPECT_EQ(command.environment.at("TORVANE_HOME"), home.string());
    EXPECT_EQ(swept, std::vector<fs::path>{home});
    EXPECT_EQ(platform::read_text(home / "options.txt").value(), "fov:90");
    ASSERT_TRUE(platform::write_atomically(home / "options.txt", "fov:70"));
    // An empty callback is allowed. This second play finds options in the home and must not copy
    // over them.
    ASSERT_TRUE(content::home_pack_command(game, command, packs / "a", {}));
    EXPECT_EQ(platform::read_text(home / "options.txt").value(), "fov:70");  // the pack's own stays
    EXPECT_FALSE(content::home_pack_command(game, command, packs / "broken", {}));
}

// A content change in the pack's home holds its folder: the removal waits for
// it to end instead of deleting the files under it.
TEST(HomePacks, RemovalWaitsForAChangeInThePack) {
    support::TempDir dir;
    const auto game = dir / "game";
    const auto folder = content::home_packs_dir(game) / "a";
    pack(folder, record("a", "Alpha"));
    fs::create_directories(content::pack_home_dir(folder) / "mods");
    std::promise<void> holding, release;
    // The hold needs its own thread, because the lock would let the same thread in again. It is
    // taken on the pack's home, not on the pack folder that gets removed.
    std::thread change([&] {
        auto held = content::FolderLock::acquire(content::pack_home_dir(folder));
        holding.set_value();
        release.get_future().wait();
    });
    // Without this wait the removal could take the lock first, and the timeout below would fail.
    holding.get_future().wait();
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    auto removal = std::async(std::launch::async, [&] { return content::remove_home_pack(game, folder); });
    EXPECT_EQ(removal.wait_for(std::chrono::milliseconds(400)), std::future_status::timeout);
    EXPECT_TRUE(fs::exists(content::pack_home_dir(folder) / "mods"));
    // Lets the holder go before asking for the removal's result; the other way round, get() would
    // wait forever.
    release.set_value();
    change.join();
    EXPECT_TRUE(removal.get());
    EXPECT_FALSE(fs::exists(folder));
}
