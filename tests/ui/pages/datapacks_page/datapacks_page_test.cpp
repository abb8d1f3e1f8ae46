// A world's data-packs panel over a real world folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "datapacks_page/datapacks_page.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the zip bytes free of newline translation, and the temporary stream closes the
// file before put returns.
void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Members are initialised in the order they are declared, so dir has to stay first: the trash path
// and both world paths are built from it.
struct Panel : ::testing::Test {
    support::TempDir dir;
    // Points the trash into the temporary folder, so a removed pack lands there and not in the
    // user's own trash.
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    worlds::WorldRow first{.folder = "W", .path = dir / "saves" / "W", .name = "W", .version = {}, .icon = {},
                           .mode = "Survival", .last_played = {}, .size = 0};
    worlds::WorldRow second{.folder = "V", .path = dir / "saves" / "V", .name = "V", .version = {}, .icon = {},
                            .mode = "Survival", .last_played = {}, .size = 0};
    datapacks_page::DatapacksPanel panel;
    // A small pack the reader accepts: a pack.mcmeta with a description and one file under data.
    std::string pack = support::make_zip({{"pack.mcmeta", R"({"pack":{"description":"D"}})"}, {"data/n/recipe/r.json", ""}});
};

TEST_F(Panel, OpensForOneWorldAtATimeAndShowsTheEmptyText) {
    // The world folder has no datapacks folder yet, which reads as an empty list and not as an
    // error.
    fs::create_directories(first.path);
    panel.toggle_world_datapacks(first);
    auto view = panel.view(first);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->empty_text, "None yet: drop a data pack .zip on the world, or use Add data pack…");
    // view is empty for each world but the open one. Toggling another world moves the panel there,
    // and toggling the open world closes it.
    EXPECT_FALSE(panel.view(second));
    panel.toggle_world_datapacks(second);
    EXPECT_FALSE(panel.view(first));
    panel.toggle_world_datapacks(second);
    EXPECT_FALSE(panel.world());
}

TEST_F(Panel, AddingStopsAtTheFirstFailureAndRemovalTakesTwoClicks) {
    put(dir / "a.zip", pack);
    put(dir / "bad.zip", "no zip");
    put(dir / "b.zip", pack);
    // The files are taken in order: a.zip goes in and stays, bad.zip is refused, and b.zip is
    // never tried.
    panel.add_world_datapacks(first.path, {dir / "a.zip", dir / "bad.zip", dir / "b.zip"});
    // Nothing has toggled the panel yet, so adding packs is what opened it for this world. The
    // true in the notice marks a failure.
    EXPECT_EQ(panel.view(first)->notice, (datapacks_page::Notice{true, "bad.zip is not a zip file that can be read."}));
    EXPECT_FALSE(fs::exists(first.path / "datapacks" / "b.zip"));
    panel.add_world_datapacks(first.path, {dir / "b.zip"});
    EXPECT_EQ(panel.view(first)->notice->text, "Added b.zip: the game turns it on when the world opens.");
    put(first.path / "datapacks.json", R"({"disabled":["file/a.zip"]})");
    // The panel is open, so the first toggle closes it and the second opens it again, which makes
    // it read the datapacks.json just written.
    panel.toggle_world_datapacks(first);
    panel.toggle_world_datapacks(first);
    auto view = panel.view(first);
    ASSERT_EQ(view->cards.size(), 2u);
    EXPECT_EQ(view->cards[0].caption, "Off in the game");
    // The number at the end of these ids is the card's index. Remove only arms the card, keep
    // disarms it, and trash does the move.
    panel.click("world-pack-remove-0");
    EXPECT_EQ(panel.view(first)->cards[0].caption, "Move it to the trash?");
    panel.click("world-pack-keep-0");
    EXPECT_EQ(panel.view(first)->cards[0].caption, "Off in the game");
    // Keep dropped the question, so removal starts again from its first click.
    panel.click("world-pack-remove-0");
    panel.click("world-pack-trash-0");
    EXPECT_EQ(panel.view(first)->notice->text, "a.zip moved to the trash.");
    EXPECT_EQ(panel.view(first)->cards.size(), 1u);
    // The click opens nothing itself; it leaves an intent for the window to take. The list holds
    // just this one, so the clicks before it left none.
    panel.click("world-packs-folder");
    EXPECT_EQ(panel.take_intents(), (std::vector<datapacks_page::Intent>{
                                        {datapacks_page::Intent::Kind::OpenFolderCreating, first.path / "datapacks"}}));
}

// A pack put in from elsewhere (the Mods page's install) shows once the
// panel reads its world again; a closed panel reads nothing.
TEST_F(Panel, AListedAgainWorldShowsAPackPutInFromElsewhere) {
    fs::create_directories(first.path);
    // With no world open, relist has nothing to read and must not open one.
    panel.relist();
    EXPECT_FALSE(panel.world());
    panel.toggle_world_datapacks(first);
    put(first.path / "datapacks" / "a.zip", pack);
    // view shows the list read when the panel opened and does not look at the disk, so the new
    // file is not there yet.
    EXPECT_TRUE(panel.view(first)->cards.empty());
    panel.relist();
    ASSERT_EQ(panel.view(first)->cards.size(), 1u);
    EXPECT_EQ(panel.view(first)->cards[0].name, "a.zip");
}

// The panel reads and changes nothing itself: the window hands it the
// program's calls. A trash that fails says why and lists the world again.
TEST(DatapacksPanelCalls, AFailedTrashSaysWhyAndListsTheWorldAgain) {
    int listed = 0;
    datapacks::DatapackRow a{.name = "a.zip", .path = "/w/datapacks/a.zip", .description = "", .enabled = true};
    // These calls replace the ones that touch the disk. The list call holds a reference to listed,
    // which therefore has to outlive the panel.
    datapacks_page::DatapacksPanel panel({
        .list = [&](const fs::path&) { ++listed; return std::vector{a}; },
        .add = [](const fs::path&, const fs::path&) -> base::Result<datapacks::DatapackRow> { return base::fail("no"); },
        .trash = [](const fs::path&, const datapacks::DatapackRow& pack) -> base::Result<void> {
            return base::fail(pack.name + ": Permission denied (os error 13)");
        }});
    const worlds::WorldRow world{.folder = "W", .path = "/w", .name = "W", .version = {}, .icon = {},
                                 .mode = "Survival", .last_played = {}, .size = 0};
    panel.toggle_world_datapacks(world);
    panel.click("world-pack-remove-0");
    panel.click("world-pack-trash-0");
    EXPECT_EQ(panel.view(world)->notice, (datapacks_page::Notice{true, "a.zip: Permission denied (os error 13)"}));
    // One listing comes from opening the panel and one from the failed trash. The pack is enabled,
    // so once the question is gone its card has no caption at all.
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(panel.view(world)->cards[0].caption, std::nullopt) << "disarmed";
}

}  // namespace
