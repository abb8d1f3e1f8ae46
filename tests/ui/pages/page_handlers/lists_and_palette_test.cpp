#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ports/folders.hpp"
#include "recording_operations.hpp"
#include "support/scoped.hpp"

namespace page_handlers {
namespace {

// A registry that answers every search with one hit named after the query.
class EchoRegistry : public content::ModSource {
public:
    content::SourceId source() const override { return content::SourceId::Torvane; }
    content::Result<std::vector<content::ContentHit>> search(const content::ModSearch& s) const override {
        std::lock_guard lock(mutex);
        searched.push_back(s);
        content::ContentHit hit;
        hit.id = s.query;
        return std::vector{hit};
    }
    content::Result<content::ContentHit> project(std::string_view) const override { return base::fail("no"); }
    content::Result<std::vector<content::ContentVersion>> versions(const content::ContentHit&) const override {
        return base::fail("no");
    }
    content::Result<content::ModrinthDetails> details(const content::ContentHit&) const override {
        return base::fail("no");
    }
    content::Result<content::FilterChoices> categories(installed::Kind) const override {
        return base::fail("no");
    }
    content::Result<std::filesystem::path> download(const content::ContentFile&, const std::filesystem::path&,
                                                    const content::ProgressFn&) const override {
        return base::fail("no");
    }
    mutable std::mutex mutex;
    mutable std::vector<content::ModSearch> searched;
};

// Waits for the palette's answers; the search runs on its own thread.
void settle(PageState& s, std::uint64_t generation) {
    for (int i = 0; i < 2000; ++i) {
        take_palette_answers(s);
        if (s.palette->results && (*s.palette->results) && !(*s.palette->results)->empty() &&
            s.palette->generation == generation)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(PaletteSearch, OncePerDistinctQueryOfTwoCharacters) {
    auto registry = std::make_shared<EchoRegistry>();
    PageState s;
    RecordingOperations ops;
    palette_search_mods(s, ops, registry);  // closed palette: nothing
    s.palette.emplace();
    struct Step {
        const char* query;
        std::uint64_t generation;
    };
    // "AB" and "ab " are "ab" again; "é" is one character in two bytes.
    for (const Step step : {Step{"a", 0}, Step{"ab", 1}, Step{"AB", 1}, Step{"ab ", 1}, Step{"\xc3\xa9", 1},
                            Step{" Abc", 2}}) {
        s.palette->query = step.query;
        palette_search_mods(s, ops, registry);
        EXPECT_EQ(s.palette->generation, step.generation) << step.query;
    }
    settle(s, 2);
    ASSERT_TRUE(s.palette->results && *s.palette->results);
    EXPECT_EQ((*s.palette->results)->at(0).id, "abc");
    EXPECT_EQ(ops.calls, Calls(2, "rescan"));
    // The first search's thread may still be on its way.
    for (int i = 0; i < 2000; ++i) {
        {
            std::lock_guard lock(registry->mutex);
            if (registry->searched.size() >= 2) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::lock_guard lock(registry->mutex);
    ASSERT_EQ(registry->searched.size(), 2u);
    EXPECT_EQ(registry->searched[1].limit, 20u);
    EXPECT_EQ(registry->searched[1].offset, 0u);
    EXPECT_EQ(registry->searched[1].kind, installed::Kind::Mod);
}

TEST(PaletteSearch, AnOlderAnswerIsDropped) {
    PageState s;
    s.palette.emplace();
    s.palette->generation = 3;
    content::ContentHit old_hit;
    old_hit.id = "old";
    s.palette->answers->send({2, std::vector{old_hit}});
    take_palette_answers(s);
    EXPECT_FALSE(s.palette->results);
}

TEST(PaletteSearch, AFixedSourceStartsNoRegistrySearch) {
    auto registry = std::make_shared<EchoRegistry>();
    PageState s;
    RecordingOperations ops;
    s.mods_fixed_source = 0;
    s.palette.emplace();
    s.palette->query = "sodium";
    palette_search_mods(s, ops, registry);
    EXPECT_EQ(s.palette->generation, 1u);
    EXPECT_EQ(ops.calls, Calls{"rescan"});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard lock(registry->mutex);
    EXPECT_TRUE(registry->searched.empty());
}

TEST(ImportedPacks, RemovingOneSelectsTheFirstLeft) {
    support::TempDir dir;
    support::ScopedEnv env{{"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    std::filesystem::create_directories(dir / "trash");
    const Folders folders{dir / "game", dir / "launcher"};
    PageState s;
    RecordingOperations ops;
    int cleared = 0;
    s.clear_row_heights = [&] { ++cleared; };
    for (const std::string name : {"alpha", "beta", "gamma"}) {
        ports::Port port;
        port.name = name;
        port.dir = ports::ports_dir(folders.game_home) / name;
        std::filesystem::create_directories(port.dir);
        s.ports.push_back(std::move(port));
    }
    s.selected_pack = "gamma";
    remove_imported_pack(s, ops, folders, "alpha");
    remove_imported_pack(s, ops, folders, "alpha");
    EXPECT_EQ(s.selected_pack, "beta");  // selected or not, the first one left
    EXPECT_EQ(cleared, 1);
    remove_imported_pack(s, ops, folders, "beta");
    remove_imported_pack(s, ops, folders, "beta");
    remove_imported_pack(s, ops, folders, "gamma");
    remove_imported_pack(s, ops, folders, "gamma");
    EXPECT_TRUE(s.ports.empty());
    EXPECT_FALSE(s.selected_pack);
    EXPECT_FALSE(std::filesystem::exists(ports::ports_dir(folders.game_home) / "alpha"));

    // A pack outside the ports folder is refused and shown.
    ports::Port stray;
    stray.name = "stray";
    stray.dir = dir / "stray";
    s.ports.push_back(stray);
    remove_imported_pack(s, ops, folders, "stray");
    remove_imported_pack(s, ops, folders, "stray");
    EXPECT_NE(s.packs_error, "");
    EXPECT_EQ(s.ports.size(), 1u);
}

TEST(ReloadLists, ReadsOnceUntilMarkedStale) {
    support::TempDir dir;
    const Folders folders{dir / "game", dir / "launcher"};
    const instances::Roots roots{folders.game_home, folders.launcher_home};
    PageState s;
    int cleared = 0;
    std::vector<std::string> forgotten;
    s.clear_row_heights = [&] { ++cleared; };
    s.forget_pictures = [&](std::string_view prefix) { forgotten.emplace_back(prefix); };
    reload_lists(s, folders, roots);
    reload_lists(s, folders, roots);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(forgotten, (std::vector<std::string>{"picture:"}));
    EXPECT_TRUE(s.lists_loaded);
    s.lists_loaded.reset();
    reload_lists(s, folders, roots);
    EXPECT_EQ(cleared, 2);
}

}  // namespace
}  // namespace page_handlers
