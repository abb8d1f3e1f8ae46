// The worlds page's state: late listings dropped, one world job at a time,
// the two-click deletion, and what an instance switch resets.
#include <gtest/gtest.h>

#include "worlds_page/worlds_page.hpp"

namespace {

namespace fs = std::filesystem;
using worlds_page::WorldNotice;
using worlds_page::WorldsPage;

// Folder and name are the same string, so a test can name a world by one word: row("W0") lies at
// /saves/W0.
worlds::WorldRow row(const std::string& folder) {
    worlds::WorldRow world;
    world.folder = world.name = folder;
    world.path = fs::path("/saves") / folder;
    return world;
}

// The page takes a listing for the instance it last began to load. Here /b replaces /a while /a is
// still being listed, so the result for /a must neither fill the rows nor end the loading state
// that belongs to /b.
TEST(WorldsPage, AListingForThePreviousInstanceIsDropped) {
    WorldsPage page;
    EXPECT_TRUE(page.load_worlds_async("/a"));
    EXPECT_FALSE(page.load_worlds_async("/a")) << "running: no second listing";
    EXPECT_TRUE(page.load_worlds_async("/b"));
    EXPECT_TRUE(page.loading());
    page.apply_worlds_list("/a", {row("A1")});
    EXPECT_TRUE(page.worlds().empty());
    EXPECT_TRUE(page.loading());
    page.apply_worlds_list("/b", {row("B1")});
    ASSERT_EQ(page.worlds().size(), 1u);
    EXPECT_EQ(page.worlds()[0].folder, "B1");
    EXPECT_TRUE(page.loaded());
    EXPECT_FALSE(page.loading());
    EXPECT_FALSE(page.load_worlds_async("/b")) << "listed already";
    // A finished listing blocks another for the same instance until it is marked stale here.
    page.list_again();
    EXPECT_TRUE(page.load_worlds_async("/b"));
}

// Follows the busy world and the armed world through two jobs. Starting a job clears the armed
// world and the old notice, and while it runs, arming, a second job and a new listing are all
// refused.
TEST(WorldsPage, OneWorldJobAtATimeAndTheDeletionWaitsForItsSecondClick) {
    WorldsPage page;
    EXPECT_FALSE(page.run_world_action(row("W0"))) << "no instance shown";
    ASSERT_TRUE(page.load_worlds_async("/i"));
    page.apply_worlds_list("/i", {row("W0"), row("W1")});
    page.arm("W0");
    page.arm("W1");  // another world takes the confirmation
    EXPECT_EQ(page.armed(), "W1");
    // The job is for W0 while W1 is armed, so the start disarms whichever world was waiting.
    ASSERT_TRUE(page.run_world_action(row("W0")));  // a job start disarms
    EXPECT_EQ(page.armed(), std::nullopt);
    EXPECT_EQ(page.busy(), "W0");
    page.arm("W1");
    EXPECT_EQ(page.armed(), std::nullopt) << "no deletion while a job runs";
    EXPECT_FALSE(page.run_world_action(row("W1")));
    EXPECT_FALSE(page.load_worlds_async("/i"));

    const WorldNotice done{false, "W0 backed up.", fs::path("/i/backups/W0.zip")};
    page.finish_world_action(done);
    EXPECT_EQ(page.busy(), std::nullopt);
    EXPECT_EQ(page.notice(), done);
    // Finishing made the listing stale, since a job can change the folders: the next one also
    // holds "W0 (1)".
    EXPECT_TRUE(page.load_worlds_async("/i")) << "the next draw lists again";
    page.apply_worlds_list("/i", {row("W0"), row("W1"), row("W0 (1)")});
    EXPECT_EQ(page.notice(), done) << "the notice stays until the next job";
    ASSERT_TRUE(page.run_world_action(row("W1")));
    EXPECT_EQ(page.notice(), std::nullopt);
    page.finish_world_action({true, "Could not copy W1: disk full", std::nullopt});
    EXPECT_TRUE(page.notice()->failed);
    // Accepted without a new listing in between, so a failed job must clear the busy world too.
    EXPECT_TRUE(page.run_world_action(row("W1"))) << "a failure lets the player try again";
}

// Switching instance drops the rows, the armed world and the busy world, but a job already started
// still reports its end through finish_world_action.
TEST(WorldsPage, AnotherInstanceResetsThePageAndALateJobStillEnds) {
    WorldsPage page;
    ASSERT_TRUE(page.load_worlds_async("/a"));
    page.apply_worlds_list("/a", {row("W0")});
    page.arm("W0");
    ASSERT_TRUE(page.load_worlds_async("/b"));
    EXPECT_EQ(page.armed(), std::nullopt);
    EXPECT_TRUE(page.worlds().empty());
    // The page keeps one instance's listing, so going back to /a has to list it again.
    ASSERT_TRUE(page.load_worlds_async("/a"));
    page.apply_worlds_list("/a", {row("W0")});
    ASSERT_TRUE(page.run_world_action(row("W0")));
    ASSERT_TRUE(page.load_worlds_async("/b"));  // switching clears the busy world
    EXPECT_EQ(page.busy(), std::nullopt);
    // The job began under /a and ends while /b is shown; its notice must still appear.
    page.finish_world_action({false, "W0 moved to the trash.", std::nullopt});
    EXPECT_EQ(page.notice()->message, "W0 moved to the trash.");
}

}  // namespace

#include "i18n/i18n.hpp"
#include "worlds_page/page_kit.hpp"

namespace {

// The worlds and packs pages' texts are looked up in the window's language
// before their placeholders are filled.
TEST(PageKit, TextsAreTranslatedThenFilled) {
    constexpr i18n::Language french = 1;
    // Copied into a string before the catalogue is replaced, so the original text can be put back
    // below.
    const std::string before(i18n::catalogue(french));
    // The key holds the unfilled {name}. Filling first would look up "Alpha moved to the trash."
    // and miss this entry.
    i18n::testing::replace_catalogue(french, R"({"{name} moved to the trash.": "{name} est dans la corbeille."})");
    i18n::set_language(french);
    EXPECT_EQ(page_kit::translate_with("{name} moved to the trash.", {{"name", "Alpha"}}), "Alpha est dans la corbeille.");
    EXPECT_EQ(page_kit::translate_with("Open backups"), "Open backups");  // no entry: the source
    // The language and the catalogue outlive this test, so both are restored before the last
    // check.
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    EXPECT_EQ(page_kit::translate_with("{name} moved to the trash.", {{"name", "Alpha"}}), "Alpha moved to the trash.");
}

}  // namespace
