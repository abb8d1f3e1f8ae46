// The worlds page's state: late listings dropped, one world job at a time,
// the two-click deletion, and what an instance switch resets.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

#include "worlds_page/worlds_page.hpp"

namespace {

namespace fs = std::filesystem;
using worlds_page::WorldNotice;
using worlds_page::WorldsPage;

// A world whose name equals its folder, "W0" at /saves/W0, with the details left at their
// defaults. Tests that need the two told apart set the name themselves.
worlds::WorldRow row(const std::string& folder) {
    worlds::WorldRow world;
    world.folder = world.name = folder;
    world.path = fs::path("/saves") / folder;
    return world;
}

// `load_worlds_async` returns true when the caller should start a listing, and the test then plays
// the listing's answer through `apply_worlds_list`. The path given to both ties an answer to its
// request.
TEST(WorldsPage, AListingForThePreviousInstanceIsDropped) {
    WorldsPage page;
    EXPECT_TRUE(page.load_worlds_async("/a"));
    EXPECT_FALSE(page.load_worlds_async("/a")) << "running: no second listing";
    EXPECT_TRUE(page.load_worlds_async("/b"));
    EXPECT_TRUE(page.loading());
    // The page has moved on to /b, so the answer for /a neither fills the list nor ends the
    // loading.
    page.apply_worlds_list("/a", {row("A1")});
    EXPECT_TRUE(page.worlds().empty());
    EXPECT_TRUE(page.loading());
    page.apply_worlds_list("/b", {row("B1")});
    ASSERT_EQ(page.worlds().size(), 1u);
    EXPECT_EQ(page.worlds()[0].folder, "B1");
    EXPECT_TRUE(page.loaded());
    EXPECT_FALSE(page.loading());
    EXPECT_FALSE(page.load_worlds_async("/b")) << "listed already";
    // A finished listing is kept until this call marks it outdated; only then does the same
    // instance get listed again.
    page.list_again();
    EXPECT_TRUE(page.load_worlds_async("/b"));
}

// Arming a world is the first click of a deletion, and one world at most is armed. Starting a job
// clears it, so a confirmation can't outlive the state it was asked in.
TEST(WorldsPage, OneWorldJobAtATimeAndTheDeletionWaitsForItsSecondClick) {
    WorldsPage page;
    EXPECT_FALSE(page.run_world_action(row("W0"))) << "no instance shown";
    ASSERT_TRUE(page.load_worlds_async("/i"));
    page.apply_worlds_list("/i", {row("W0"), row("W1")});
    page.arm("W0");
    page.arm("W1");  // another world takes the confirmation
    EXPECT_EQ(page.armed(), "W1");
    ASSERT_TRUE(page.run_world_action(row("W0")));  // a job start disarms
    EXPECT_EQ(page.armed(), std::nullopt);
    EXPECT_EQ(page.busy(), "W0");
    page.arm("W1");
    EXPECT_EQ(page.armed(), std::nullopt) << "no deletion while a job runs";
    EXPECT_FALSE(page.run_world_action(row("W1")));
    // No listing starts while a job works on the worlds, even for the instance shown.
    EXPECT_FALSE(page.load_worlds_async("/i"));

    const WorldNotice done{false, "W0 backed up.", fs::path("/i/backups/W0.zip")};
    // Ending the job frees the page, stores the notice and marks the list outdated, since the job
    // may have added or removed a world.
    page.finish_world_action(done);
    EXPECT_EQ(page.busy(), std::nullopt);
    EXPECT_EQ(page.notice(), done);
    EXPECT_TRUE(page.load_worlds_async("/i")) << "the next draw lists again";
    // The fresh list has a third world, and applying it must leave the notice alone; the next
    // job's start is what clears it.
    page.apply_worlds_list("/i", {row("W0"), row("W1"), row("W0 (1)")});
    EXPECT_EQ(page.notice(), done) << "the notice stays until the next job";
    ASSERT_TRUE(page.run_world_action(row("W1")));
    EXPECT_EQ(page.notice(), std::nullopt);
    page.finish_world_action({true, "Could not copy W1: disk full", std::nullopt});
    EXPECT_TRUE(page.notice()->failed);
    EXPECT_TRUE(page.run_world_action(row("W1"))) << "a failure lets the player try again";
}

// A switch drops the list, the armed world and the busy world. Coming back to /a needs a new
// listing, because the page keeps the worlds of one instance only.
TEST(WorldsPage, AnotherInstanceResetsThePageAndALateJobStillEnds) {
    WorldsPage page;
    ASSERT_TRUE(page.load_worlds_async("/a"));
    page.apply_worlds_list("/a", {row("W0")});
    page.arm("W0");
    ASSERT_TRUE(page.load_worlds_async("/b"));
    EXPECT_EQ(page.armed(), std::nullopt);
    EXPECT_TRUE(page.worlds().empty());
    ASSERT_TRUE(page.load_worlds_async("/a"));
    page.apply_worlds_list("/a", {row("W0")});
    ASSERT_TRUE(page.run_world_action(row("W0")));
    ASSERT_TRUE(page.load_worlds_async("/b"));  // switching clears the busy world
    EXPECT_EQ(page.busy(), std::nullopt);
    // The job began under /a and ends while /b is shown. Its notice still appears, though the page
    // no longer has a busy world to clear.
    page.finish_world_action({false, "W0 moved to the trash.", std::nullopt});
    EXPECT_EQ(page.notice()->message, "W0 moved to the trash.");
}

// The page as drawn: a card a world with its details line, its buttons in
// their order and ids, the confirmation or "Working…" in their place, and
// the dimming while a job runs or the instance can't start.
TEST(WorldsPage, TheCardsShowTheDetailsAndTheButtonsOfTheirState) {
    using worlds_page::ViewFacts;
    // A whole number of days since the epoch, so that subtracting 72 hours lands exactly three
    // calendar days earlier in the fixed zone.
    const auto now = std::chrono::system_clock::time_point(std::chrono::hours(24 * 20'000));
    // A fixed zone: a day is the hours since the epoch divided by 24.
    const time_labels::LocalZone zone = [](time_labels::Moment m) {
        const auto days = std::chrono::duration_cast<std::chrono::hours>(m.time_since_epoch()).count() / 24;
        const std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
        return platform::LocalDate{int(date.year()), unsigned(date.month()), unsigned(date.day())};
    };
    WorldsPage page;
    ASSERT_TRUE(page.load_worlds_async("/i"));
    // Name and folder differ here: the card shows "My World" while jobs and arming go by "Big".
    auto big = row("Big");
    big.name = "My World";
    big.mode = "Hardcore";
    big.version = "26.3";
    // Sizes are shown in millions of bytes, rounded: 1,234,567,890 gives 1235 MB, and the 400,000
    // of the other world gives 0 MB.
    big.size = 1'234'567'890;
    big.last_played = now - std::chrono::hours(24 * 3);
    auto small = row("Small");
    small.mode = "Creative";
    small.size = 400'000;
    small.last_played = now;
    page.apply_worlds_list("/i", {big, small});

    const ViewFacts facts{.can_play = true,
                          .packs_open = [](const worlds::WorldRow& w) { return w.folder == "Small"; },
                          .now = now,
                          .zone = zone};
    auto view = page.view(facts);
    EXPECT_FALSE(view.empty_text);
    ASSERT_EQ(view.cards.size(), 2u);
    EXPECT_EQ(view.cards[0].name, "My World");
    EXPECT_EQ(view.cards[0].details, "Hardcore \u00b7 26.3 \u00b7 3 days ago \u00b7 1235 MB");
    // An empty part is left out together with its separator, so no gap is left where the version
    // would be.
    EXPECT_EQ(view.cards[1].details, "Creative \u00b7 today \u00b7 0 MB") << "no version: three parts";
    // Flattens each button to its id, label and dimming, so that one comparison checks their order
    // and number too.
    const auto ids = [](const worlds_page::WorldCard& card) {
        std::vector<std::string> out;
        for (const auto& b : card.buttons) out.push_back(b.id + " " + b.label + (b.dimmed ? " dimmed" : ""));
        return out;
    };
    // The number at the end of an id is the card's place in the list, 1 for Small, and
    // `packs_open` being true for this world turns the label into "Hide data packs".
    EXPECT_EQ(ids(view.cards[1]), (std::vector<std::string>{"world-play-1 Play", "world-backup-1 Back up",
                                                            "world-copy-1 Copy", "world-delete-1 Delete",
                                                            "world-packs-1 Hide data packs", "world-folder-1 Open folder"}));
    EXPECT_EQ(view.cards[0].buttons[4].label, "Data packs");
    EXPECT_EQ(view.cards[0].buttons[0].kind, page_kit::ButtonKind::Secondary);

    page.arm("Small");
    view = page.view(facts);
    EXPECT_EQ(view.cards[1].caption, "Move it to the trash?");
    // The armed card swaps all its buttons for these two, while the other card keeps its six.
    EXPECT_EQ(ids(view.cards[1]), (std::vector<std::string>{"world-keep-1 Keep", "world-trash-1 Move to trash"}));
    EXPECT_EQ(view.cards[1].buttons[1].kind, page_kit::ButtonKind::Secondary);
    EXPECT_EQ(view.cards[0].buttons.size(), 6u);

    // Big is now the busy world: its card shows the caption instead of buttons, and the other card
    // keeps its buttons but dimmed, even the one that only opens a folder.
    ASSERT_TRUE(page.run_world_action(big));
    view = page.view({.can_play = true, .packs_open = {}, .now = now, .zone = zone});
    EXPECT_EQ(view.cards[0].caption, "Working\u2026");
    EXPECT_TRUE(view.cards[0].buttons.empty());
    EXPECT_FALSE(view.cards[1].caption) << "the job disarmed the deletion";
    EXPECT_EQ(ids(view.cards[1])[0], "world-play-1 Play dimmed");
    EXPECT_EQ(ids(view.cards[1])[5], "world-folder-1 Open folder dimmed");

    page.finish_world_action({false, "My World backed up.", fs::path("/i/backups/b.zip")});
    view = page.view({.can_play = false, .packs_open = {}, .now = now, .zone = zone});
    // An instance that can't start dims Play alone; with no job running, the back-up stays
    // available.
    EXPECT_EQ(ids(view.cards[0])[0], "world-play-0 Play dimmed") << "the instance can't start";
    EXPECT_EQ(ids(view.cards[0])[1], "world-backup-0 Back up");
    // The notice just stored carries the archive's path, and that makes the backups button appear.
    // The next notice has no path, so the button goes.
    ASSERT_TRUE(view.backups);
    EXPECT_EQ(view.backups->id, "world-backups");
    page.finish_world_action({false, "Copied to My World (1).", std::nullopt});
    EXPECT_FALSE(page.view(facts).backups) << "only a back-up's notice opens the backups";
}

TEST(WorldsPage, WithoutWorldsThePageSaysHowTheyCome) {
    WorldsPage page;
    ASSERT_TRUE(page.load_worlds_async("/i"));
    // Default facts are enough here, as there is no world whose date or packs would need them.
    const auto view = page.view({});  // shown while the first listing runs
    EXPECT_EQ(view.empty_text, "No worlds yet: they appear here once you play one.");
    ASSERT_TRUE(view.folder);
    EXPECT_EQ(view.folder->id, "worlds-folder");
    EXPECT_TRUE(view.cards.empty());
}

// The inverse of the ids the cards give their buttons: an action, then a number that must be
// present and run to the end of the id. "world-packs-add" begins like a row button but has no
// number, and "1x" is refused rather than read as 1.
TEST(WorldsPage, ARowButtonsIdNamesItsActionAndWorld) {
    using worlds_page::Click;
    using worlds_page::RowClick;
    for (const auto& [id, want] : std::vector<std::pair<std::string, std::optional<RowClick>>>{
             {"world-play-0", RowClick{Click::Play, 0}},
             {"world-packs-12", RowClick{Click::Packs, 12}},
             {"world-trash-3", RowClick{Click::Trash, 3}},
             {"world-backups", std::nullopt},
             {"world-packs-add", std::nullopt},
             {"world-copy-", std::nullopt},
             {"world-copy-1x", std::nullopt},
             {"worlds-folder", std::nullopt}})
        EXPECT_EQ(worlds_page::row_click(id), want) << id;
}

}  // namespace

#include "i18n/i18n.hpp"
#include "worlds_page/page_kit.hpp"

namespace {

// The worlds and packs pages' texts are looked up in the window's language
// before their placeholders are filled.
TEST(PageKit, TextsAreTranslatedThenFilled) {
    constexpr i18n::Language french = 1;
    // The language and its catalogue are shared by the whole program, so a copy is taken to put
    // back at the end.
    const std::string before(i18n::catalogue(french));
    i18n::testing::replace_catalogue(french, R"({"{name} moved to the trash.": "{name} est dans la corbeille."})");
    i18n::set_language(french);
    // The lookup key is the text with its placeholder still in it. Filled first, it would read
    // "Alpha moved to the trash.", for which the catalogue has no entry.
    EXPECT_EQ(page_kit::translate_with("{name} moved to the trash.", {{"name", "Alpha"}}), "Alpha est dans la corbeille.");
    EXPECT_EQ(page_kit::translate_with("Open backups"), "Open backups");  // no entry: the source
    // Restoring matters to tests that run later in the same process; the checks above are EXPECTs,
    // which don't return early, so a failed one can't skip it.
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    EXPECT_EQ(page_kit::translate_with("{name} moved to the trash.", {{"name", "Alpha"}}), "Alpha moved to the trash.");
}

}  // namespace
