// The flat look's Worlds tab as a player meets it: the real program with its
// pages driven by pointer steps, each world job's effect read back from the
// instance's folders, in the dark and the light colour sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "data_roots.hpp"
#include "grab_facts.hpp"
#include "headless_window.hpp"
#include "json/reader.hpp"
#include "playable_build.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/fake_mojang.hpp"

namespace fs = std::filesystem;

namespace {

class FlatWorlds : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        window_test::put_playable_build(home.path());
        fs::create_directories(home / "launcher");
        std::ofstream(home / "launcher/settings.json")
            << fmt::format(R"({{"appearance": "{}", "theme": "nord"}})", GetParam());
        fs::create_directories(home / "game");
    }
    // A world the game made: only its level.dat (no name of its own inside)
    // and `bytes` more in a region file, last played `age` ago.
    void world(const std::string& folder, std::size_t bytes, std::chrono::hours age) const {
        const fs::path at = home / "game/saves" / folder;
        fs::create_directories(at / "region");
        std::ofstream(at / "level.dat") << "x";
        std::ofstream(at / "region/r.0.0.mca", std::ios::binary) << std::string(bytes, 'r');
        fs::last_write_time(at / "level.dat", fs::file_time_type::clock::now() - age);
    }
    std::map<std::string, std::string> environment() const {
        auto env = window_test::data_roots(home.path().string());
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"},
                    {"TORVANE_LAUNCHER_MOTION", "off"},
                    {"PATH", "/usr/bin:/bin"},
                    {"STAND_IN_RECORD", (home / "record.json").string()},
                    {"TORVANE_LAUNCHER_TRASH", (home / "trash").string()}});
        return env;
    }
    window_test::GrabFacts window(const std::string& steps, const std::map<std::string, std::string>& extra = {}) const {
        return {window_test::headless_window(environment(), home / "grab", steps, extra)};
    }
    // The grab kept beside the build tree, to be looked at.
    static std::string shot(const std::string& name) {
        fs::create_directories(TEST_SHOTS_DIR);
        return (fs::path(TEST_SHOTS_DIR) / fmt::format("worlds-page-{}-{}.png", name, GetParam())).string();
    }
    // The shown element's text: each card's data-pack panel names its parts alike.
    static std::string shown_text(const window_test::GrabFacts& facts, std::string_view id) {
        for (const auto& e : *facts.grab.find("elements")->as_array())
            if (e.find("id")->as_string()->view() == id && *e.find("visible")->as_bool())
                if (const auto* text = e.find("text"); text && text->as_string()) return std::string(text->as_string()->view());
        return "(none)";
    }
    std::vector<std::string> saves() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(home / "game/saves"))
            if (entry.is_directory()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    support::TempDir home;
};

// With no saves folder the tab says how worlds come, and Open folder makes
// the folder before it is shown.
TEST_P(FlatWorlds, WithoutWorldsTheTabSaysHowTheyComeAndOpenFolderMakesSaves) {
    const auto facts = window("click home-tab-Worlds; wait-for worlds-empty; grab " + shot("empty") +
                              "; click worlds-folder; wait-file " + (home / "game/saves").string());
    EXPECT_EQ(facts.text("worlds-empty"), "No worlds yet: they appear here once you play one.");
    EXPECT_EQ(facts.text("worlds-folder-label"), "Open folder");
    EXPECT_TRUE(fs::is_directory(home / "game/saves"));
    EXPECT_FALSE(facts.shown("world-Alpha")) << "the glass look's rows are not drawn";
}

// A card a world, newest first: the 48 px picture box, the name in the
// display face, the details line and the six buttons; Back up and Copy say
// what they did, the copy shows once the worlds are listed again.
TEST_P(FlatWorlds, TheCardsListTheWorldsAndTheirJobsBackUpAndCopy) {
    world("Beta", 1'600'000, std::chrono::hours(24 * 3));
    world("Alpha", 400'000, std::chrono::hours(0));
    auto facts = window("click home-tab-Worlds; wait-for world-name-1; grab " + shot("list"));
    EXPECT_EQ(facts.text("world-name-0"), "Alpha");
    EXPECT_EQ(facts.text("world-name-1"), "Beta");
    EXPECT_EQ(facts.text("world-details-0"), "Survival \u00b7 today \u00b7 0 MB");
    EXPECT_EQ(facts.text("world-details-1"), "Survival \u00b7 3 days ago \u00b7 2 MB");
    EXPECT_EQ(facts.number("world-icon-0", "width"), 48);
    EXPECT_EQ(facts.number("world-icon-0", "height"), 48);
    EXPECT_TRUE(facts.shown("world-image-0")) << "no icon.png: the image icon";
    EXPECT_EQ(facts.number("world-name-0", "fontSize"), 15);
    EXPECT_EQ(facts.number("world-name-0", "fontWeight"), 500);
    EXPECT_EQ(facts.number("world-details-0", "fontSize"), 12);
    for (const auto& [id, label] : std::vector<std::pair<std::string, std::string>>{
             {"world-play-1", "Play"}, {"world-backup-1", "Back up"}, {"world-copy-1", "Copy"},
             {"world-delete-1", "Delete"}, {"world-packs-1", "Data packs"}, {"world-folder-1", "Open folder"}}) {
        EXPECT_TRUE(facts.shown(id)) << id;
        EXPECT_EQ(facts.text(id + "-label"), label) << id;
        EXPECT_EQ(facts.opacity(id), 1) << id << ": nothing runs";
    }
    EXPECT_LT(facts.number("world-play-1", "x"), facts.number("world-backup-1", "x")) << "Play first";

    facts = window("click home-tab-Worlds; wait-for world-backup-1; click world-backup-1; wait-for world-backups; grab " +
                   shot("backed-up"));
    EXPECT_EQ(facts.text("worlds-notice"), "Beta backed up.");
    EXPECT_EQ(facts.text("world-backups-label"), "Open backups");
    std::vector<fs::path> archives;
    for (const auto& entry : fs::directory_iterator(home / "game/backups")) archives.push_back(entry.path());
    ASSERT_EQ(archives.size(), 1u);
    EXPECT_TRUE(archives[0].filename().string().ends_with("Beta.zip")) << archives[0];

    facts = window("click home-tab-Worlds; wait-for world-copy-0; click world-copy-0; wait-for worlds-notice Copied; "
                   "wait-for world-name-2");
    EXPECT_EQ(facts.text("worlds-notice"), "Copied to Alpha (1).");
    EXPECT_FALSE(facts.shown("world-backups")) << "only a back-up's notice opens the backups";
    EXPECT_EQ(saves(), (std::vector<std::string>{"Alpha", "Alpha (1)", "Beta"}));
}

// Delete asks in place of the card's buttons; Delete on another world moves
// the question there, Keep takes it back, and Move to trash moves the world
// to the trash.
TEST_P(FlatWorlds, DeletingAWorldTakesTwoClicks) {
    world("Beta", 10, std::chrono::hours(48));
    world("Alpha", 10, std::chrono::hours(0));
    const std::string open = "click home-tab-Worlds; wait-for world-delete-1; ";
    auto facts = window(open + "click world-delete-0; wait-for world-caption-0 Move it; grab " + shot("armed"));
    EXPECT_EQ(facts.text("world-caption-0"), "Move it to the trash?");
    EXPECT_EQ(facts.text("world-keep-0-label"), "Keep");
    EXPECT_EQ(facts.text("world-trash-0-label"), "Move to trash");
    EXPECT_FALSE(facts.shown("world-play-0"));
    EXPECT_TRUE(facts.shown("world-play-1"));

    facts = window(open + "click world-delete-0; wait-for world-keep-0; click world-delete-1; wait-for world-keep-1");
    EXPECT_FALSE(facts.shown("world-keep-0")) << "the question moved to the other world";
    EXPECT_TRUE(facts.shown("world-play-0"));
    facts = window(open + "click world-delete-1; wait-for world-keep-1; click world-keep-1; wait-for world-play-1");
    EXPECT_FALSE(facts.shown("world-caption-1"));
    EXPECT_EQ(saves(), (std::vector<std::string>{"Alpha", "Beta"})) << "nothing moved without the second click";

    facts = window(open + "click world-delete-0; wait-for world-trash-0; click world-trash-0; wait-for worlds-notice trash; "
                          "wait-gone world-name-1");
    EXPECT_EQ(facts.text("worlds-notice"), "Alpha moved to the trash.");
    EXPECT_EQ(facts.text("world-name-0"), "Beta");
    EXPECT_EQ(saves(), (std::vector<std::string>{"Beta"}));
    EXPECT_TRUE(fs::exists(home / "trash/files/Alpha") || fs::exists(home / "trash/Alpha"))
        << "moved to the trash, not deleted";
}

// Play starts the game on that world, and while it runs Play is dimmed;
// data packs dropped on a card are added to that world and its panel opens.
TEST_P(FlatWorlds, PlayStartsTheWorldAndFilesDroppedOnACardBecomeItsDataPacks) {
    world("Beta", 10, std::chrono::hours(48));
    world("Alpha", 10, std::chrono::hours(0));
    ASSERT_EQ(window_test::run_program(support::launcher_path(), {"account", "offline", "Bob"}, environment()).exit_code, 0);
    const fs::path go = home / "go";
    window("click home-tab-Worlds; wait-for world-play-1; click world-play-1; wait-for play-label Running; grab-facts " +
               (home / "running").string() + "; touch " + go.string() + "; wait-for play-label Play",
           {{"STAND_IN_PRINT", "Torvane: first frame\n"}, {"STAND_IN_WAIT_FOR", go.string()}});
    EXPECT_NE(support::read_file(home / "record.json").find(R"("--world","Beta")"), std::string::npos)
        << support::read_file(home / "record.json");
    const auto json = json::parse(support::read_file(home / "running/window.json"));
    ASSERT_TRUE(json);
    const window_test::GrabFacts running{*json};
    EXPECT_DOUBLE_EQ(running.opacity("world-play-0"), 0.4) << "the game runs";
    EXPECT_EQ(running.opacity("world-backup-0"), 1);

    const auto pack = support::make_zip({{"pack.mcmeta", R"({"pack":{"description":"Dungeons"}})"},
                                         {"data/n/recipe/r.json", "{}"}});
    for (const char* name : {"a.zip", "b.zip"}) std::ofstream(home / name, std::ios::binary) << pack;
    const auto facts = window("click home-tab-Worlds; wait-for world-drop-1; drop-on world-drop-1 " + (home / "a.zip").string() +
                              " " + (home / "b.zip").string() + "; wait-for world-packs-notice Added; grab " + shot("packs"));
    EXPECT_EQ(shown_text(facts, "world-packs-notice"), "Added a.zip, b.zip: the game turns it on when the world opens.");
    EXPECT_TRUE(fs::exists(home / "game/saves/Beta/datapacks/a.zip"));
    EXPECT_TRUE(fs::exists(home / "game/saves/Beta/datapacks/b.zip"));
    EXPECT_FALSE(fs::exists(home / "game/saves/Alpha/datapacks"));
    EXPECT_EQ(facts.text("world-packs-1-label"), "Hide data packs");
    EXPECT_EQ(facts.text("world-packs-0-label"), "Data packs");
    EXPECT_FALSE(facts.shown("import-notice")) << "the drop on the card is no import";
}

INSTANTIATE_TEST_SUITE_P(Looks, FlatWorlds, ::testing::Values("dark", "light"));

}  // namespace
