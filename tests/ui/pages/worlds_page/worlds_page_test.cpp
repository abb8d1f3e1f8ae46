// The worlds page with its executors run by hand: late listings dropped,
// one world job at a time, and the two-click deletion.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "support/scoped.hpp"
#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"
#include "worlds_page/export_choices.hpp"
#include "worlds_page/worlds_page.hpp"

namespace {

namespace fs = std::filesystem;
using worlds_page::Intent;
using worlds_page::WorldsPage;
using namespace std::chrono_literals;

struct Queues {
    std::deque<std::function<void()>> background, ui;
    page_kit::Executor executor() {
        return {[this](std::function<void()> job) { background.push_back(std::move(job)); },
                [this](std::function<void()> job) { ui.push_back(std::move(job)); }};
    }
    void run_all() {
        while (!background.empty() || !ui.empty()) {
            for (; !background.empty(); background.pop_front()) background.front()();
            for (; !ui.empty(); ui.pop_front()) ui.front()();
        }
    }
};

void world(const fs::path& instance, const std::string& folder, const std::string& name, std::uint64_t size = 0) {
    nbt::Compound data;
    data[nbt::java_string_from_text("LevelName")] = nbt::Tag(nbt::java_string_from_text(name));
    nbt::Compound root;
    root[nbt::java_string_from_text("Data")] = nbt::Tag(std::move(data));
    fs::create_directories(instance / "saves" / folder);
    std::ofstream(instance / "saves" / folder / "level.dat", std::ios::binary)
        << world::gzip_deflate(*nbt::nbt_write(nbt::NamedTag{u"", nbt::Tag(std::move(root))}));
    // A sparse file: its size counts, not its bytes in memory or on disk.
    if (size) {
        std::ofstream(instance / "saves" / folder / "big", std::ios::binary);
        fs::resize_file(instance / "saves" / folder / "big", size);
    }
}

std::vector<std::string> ids(const worlds_page::WorldCard& card) {
    std::vector<std::string> out;
    for (const auto& b : card.buttons) out.push_back(b.id + (b.dimmed ? " dim" : ""));
    return out;
}

struct Page : ::testing::Test {
    support::TempDir dir;
    support::ScopedEnv trash{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    Queues queues;
    int redraws = 0;
    WorldsPage page{queues.executor(), [this] { ++redraws; }};
};

TEST_F(Page, AListingForThePreviousInstanceIsDropped) {
    world(dir / "a", "A1", "Alpha");
    world(dir / "b", "B1", "Beta");
    page.load_worlds_async(dir / "a");
    page.load_worlds_async(dir / "a");  // running: no second listing
    EXPECT_EQ(queues.background.size(), 1u);
    page.load_worlds_async(dir / "b");
    EXPECT_TRUE(page.loading());
    queues.run_all();
    ASSERT_EQ(page.worlds().size(), 1u);
    EXPECT_EQ(page.worlds()[0].name, "Beta");
    EXPECT_TRUE(page.loaded());
    EXPECT_EQ(redraws, 2);
    page.load_worlds_async(dir / "b");
    EXPECT_TRUE(queues.background.empty());  // listed already
}

TEST_F(Page, WhileABackupRunsDeleteBackUpAndCopyDoNothing) {
    world(dir / "i", "W0", "First");
    world(dir / "i", "W1", "Second");
    page.load_worlds_async(dir / "i");
    queues.run_all();
    ASSERT_EQ(page.worlds().size(), 2u);
    page.click("world-delete-1");
    EXPECT_EQ(page.armed(), page.worlds()[1].folder);
    page.click("world-backup-0");  // a job start disarms
    EXPECT_EQ(page.armed(), std::nullopt);
    ASSERT_EQ(page.busy(), page.worlds()[0].folder);
    for (const char* id : {"world-delete-1", "world-backup-1", "world-copy-1", "world-trash-1"}) page.click(id);
    EXPECT_EQ(page.armed(), std::nullopt);
    EXPECT_EQ(queues.background.size(), 1u);  // only the backup
    page.click("world-play-1");
    page.click("world-packs-1");
    page.click("world-folder-1");
    EXPECT_EQ(page.take_intents(),
              (std::vector<Intent>{{Intent::Kind::PlayWorld, page.worlds()[1].path, page.worlds()[1].folder},
                                   {Intent::Kind::ToggleDatapacks, page.worlds()[1].path, page.worlds()[1].folder},
                                   {Intent::Kind::OpenPath, page.worlds()[1].path, ""}}));
    auto view = page.view(true);
    EXPECT_EQ(view.cards[0].caption, "Working…");
    EXPECT_TRUE(view.cards[0].buttons.empty());
    EXPECT_EQ(ids(view.cards[1]), (std::vector<std::string>{"world-play-1 dim", "world-backup-1 dim", "world-copy-1 dim",
                                                             "world-delete-1 dim", "world-packs-1 dim",
                                                             "world-folder-1 dim"}));
    queues.run_all();
    EXPECT_EQ(page.busy(), std::nullopt);
    view = page.view(true);
    ASSERT_TRUE(view.notice);
    EXPECT_EQ(view.notice->message, page.worlds()[0].name + " backed up.");
    ASSERT_TRUE(view.open_backups);
    page.click("world-backups");
    EXPECT_EQ(page.take_intents(), (std::vector<Intent>{{Intent::Kind::OpenPath, dir / "i" / "backups", ""}}));
    EXPECT_FALSE(page.loaded());  // the next draw lists again
}

TEST_F(Page, CardsShowDetailsAndTheTwoClickDeletion) {
    world(dir / "i", "My World", "My World", 1'234'567'890);
    page.load_worlds_async(dir / "i");
    queues.run_all();
    auto view = page.view(false);
    ASSERT_EQ(view.cards.size(), 1u);
    EXPECT_EQ(view.cards[0].details, "Survival · today · 1235 MB");  // no version: three parts
    EXPECT_EQ(view.cards[0].buttons[0], (page_kit::Button{"world-play-0", "Play", page_kit::ButtonKind::Secondary, true}));
    page.click("world-delete-0");
    view = page.view(true);
    EXPECT_EQ(view.cards[0].caption, "Move it to the trash?");
    EXPECT_EQ(ids(view.cards[0]), (std::vector<std::string>{"world-keep-0", "world-trash-0"}));
    // The copy writes every byte it reads, holes included: only the details needed the size.
    fs::resize_file(dir / "i" / "saves" / "My World" / "big", 0);
    page.click("world-copy-0");
    queues.run_all();
    EXPECT_EQ(page.view(true).notice->message, "Copied to My World (1).");
    page.load_worlds_async(dir / "i");
    queues.run_all();
    EXPECT_EQ(page.worlds().size(), 2u);
    page.click("world-delete-0");
    page.click("world-trash-0");
    queues.run_all();
    EXPECT_TRUE(page.view(true).notice->message.ends_with(" moved to the trash."));
}

TEST_F(Page, NoWorldsShowsTheEmptyState) {
    page.load_worlds_async(dir / "none");
    queues.run_all();
    auto view = page.view(true);
    EXPECT_EQ(view.empty_text, "No worlds yet: they appear here once you play one.");
    page.click("worlds-folder");
    EXPECT_EQ(page.take_intents(),
              (std::vector<Intent>{{Intent::Kind::OpenFolderCreating, dir / "none" / "saves", ""}}));
}

}  // namespace

namespace {

TEST(ExportChoices, ToggleListsAnewWithNoneTicked) {
    support::TempDir dir;
    world(dir / "first", "F", "Fjord");
    std::optional<worlds_page::ExportPanel> panel;
    const std::vector<worlds_page::InstanceChoice> instances{{"One", dir / "first"}, {"Two", dir / "second"}};
    worlds_page::toggle_export_panel(panel, instances, "torvane");  // no record of that name: the first
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->instance, "One");
    EXPECT_EQ(panel->worlds, (std::vector<worlds_page::ExportWorldChoice>{{"F", "Fjord", false}}));
    panel->worlds[0].selected = true;
    worlds_page::toggle_export_panel(panel, instances, "torvane");
    EXPECT_FALSE(panel);
    world(dir / "first", "G", "Glen");
    worlds_page::toggle_export_panel(panel, instances, "One");
    ASSERT_EQ(panel->worlds.size(), 2u);
    EXPECT_FALSE(panel->worlds[0].selected || panel->worlds[1].selected);
    std::optional<worlds_page::ExportPanel> none;
    worlds_page::toggle_export_panel(none, {}, "x");
    EXPECT_FALSE(none);
}

}  // namespace

#include "i18n/i18n.hpp"
#include "worlds_page/page_kit.hpp"

namespace {

// The worlds and packs pages' texts are looked up in the window's language
// before their placeholders are filled.
TEST(PageKit, TextsAreTranslatedThenFilled) {
    constexpr i18n::Language french = 1;
    const std::string before(i18n::catalogue(french));
    i18n::testing::replace_catalogue(french, R"({"{name} moved to the trash.": "{name} est dans la corbeille."})");
    i18n::set_language(french);
    EXPECT_EQ(page_kit::translate_with("{name} moved to the trash.", {{"name", "Alpha"}}), "Alpha est dans la corbeille.");
    EXPECT_EQ(page_kit::translate_with("Open backups"), "Open backups");  // no entry: the source
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(french, before);
    EXPECT_EQ(page_kit::translate_with("{name} moved to the trash.", {{"name", "Alpha"}}), "Alpha moved to the trash.");
}

}  // namespace
