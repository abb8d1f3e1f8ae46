#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ports/folders.hpp"
#include "recording_operations.hpp"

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
                                                    const base::Progress&) const override {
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
    PageState s;
    RecordingOperations ops;
    int cleared = 0;
    s.clear_row_heights = [&] { ++cleared; };
    for (const std::string name : {"alpha", "beta", "gamma", "stray"}) {
        ports::Port port;
        port.name = name;
        port.dir = "/game/ports/" + name;
        s.ports.push_back(std::move(port));
    }
    std::vector<std::string> removed;
    PageBackEnd back_end;
    back_end.remove_port = [&](const std::filesystem::path& dir) -> base::Result<void> {
        if (dir.filename() == "stray") return base::fail("stray is not a listed modpack");
        removed.push_back(dir.string());
        return {};
    };
    s.selected_pack = "gamma";
    remove_imported_pack(s, ops, back_end, "alpha");
    remove_imported_pack(s, ops, back_end, "alpha");
    EXPECT_EQ(s.selected_pack, "beta");  // selected or not, the first one left
    EXPECT_EQ(cleared, 1);
    for (const char* name : {"beta", "gamma"}) {
        remove_imported_pack(s, ops, back_end, name);
        remove_imported_pack(s, ops, back_end, name);
    }
    EXPECT_EQ(removed, (std::vector<std::string>{"/game/ports/alpha", "/game/ports/beta", "/game/ports/gamma"}));
    EXPECT_EQ(s.selected_pack, "stray");

    // A refused removal is shown and the pack stays listed.
    remove_imported_pack(s, ops, back_end, "stray");
    remove_imported_pack(s, ops, back_end, "stray");
    EXPECT_EQ(s.packs_error, "stray is not a listed modpack");
    EXPECT_EQ(s.ports.size(), 1u);
}

TEST(ReloadLists, ReadsOnceUntilMarkedStale) {
    PageState s;
    int cleared = 0, reads = 0;
    std::vector<std::string> forgotten;
    s.clear_row_heights = [&] { ++cleared; };
    s.forget_pictures = [&](std::string_view prefix) { forgotten.emplace_back(prefix); };
    ListReaders readers;
    readers.instances = [&] {
        ++reads;
        return std::vector<instances::ListedInstance>(1);
    };
    reload_lists(s, readers);
    reload_lists(s, readers);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(s.instances.size(), 1u);
    EXPECT_EQ(forgotten, (std::vector<std::string>{"picture:"}));
    EXPECT_TRUE(s.lists_loaded);
    s.lists_loaded.reset();
    reload_lists(s, readers);
    EXPECT_EQ(cleared, 2);
}

}  // namespace
}  // namespace page_handlers
