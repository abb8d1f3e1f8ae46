/*
 * Checks how the handlers keep the palette, the imported packs and the instance list in step with
 * their sources. A palette search goes out under a generation number, and its answer is kept only
 * if it carries the current one. Removing a pack takes two calls, and the lists are read again
 * only once lists_loaded is reset. Lambdas stand in for the services and count or collect what
 * they are asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ports/folders.hpp"
#include "recording_operations.hpp"

namespace page_handlers {
namespace {

// The searches the palette started, as the program's job would be asked.
struct Started {
    std::vector<std::pair<std::uint64_t, std::string>> searches;
    // The function appends to this object's list, so the object must outlive it.
    PaletteSearch search() {
        return [this](std::uint64_t generation, const std::string& query) { searches.emplace_back(generation, query); };
    }
};

TEST(PaletteSearch, OncePerDistinctQueryOfTwoCharacters) {
    Started started;
    PageState s;
    RecordingOperations ops;
    palette_search_mods(s, ops, started.search());  // closed palette: nothing
    s.palette.emplace();
    struct Step {
        const char* query;
        // The generation expected after the step; an unchanged number means the query started
        // nothing.
        std::uint64_t generation;
    };
    // "AB" and "ab " are "ab" again; "é" is one character in two bytes.
    for (const Step step : {Step{"a", 0}, Step{"ab", 1}, Step{"AB", 1}, Step{"ab ", 1}, Step{"\xc3\xa9", 1},
                            Step{" Abc", 2}}) {
        // Queries are compared trimmed and in lower case: " Abc" becomes "abc", which differs from
        // "ab", so the generation goes from 1 to 2.
        s.palette->query = step.query;
        palette_search_mods(s, ops, started.search());
        EXPECT_EQ(s.palette->generation, step.generation) << step.query;
    }
    using Searches = std::vector<std::pair<std::uint64_t, std::string>>;
    EXPECT_EQ(started.searches, (Searches{{1, "ab"}, {2, "abc"}}));
    // One rescan for each new generation; the closed palette and the skipped queries cause none.
    EXPECT_EQ(ops.calls, Calls(2, "rescan"));
}

TEST(PaletteSearch, OnlyTheLatestAnswerOfAnOpenPaletteIsKept) {
    content::ModrinthHit hit;
    hit.id = "sodium";
    PageState s;
    take_palette_answer(s, 0, {hit});  // closed: dropped
    s.palette.emplace();
    s.palette->generation = 3;
    // Generation 2 is older than the current 3, so this late answer must leave the results unset.
    take_palette_answer(s, 2, {hit});
    EXPECT_FALSE(s.palette->results);
    take_palette_answer(s, 3, {hit});
    ASSERT_TRUE(s.palette->results);
    EXPECT_EQ(s.palette->results->at(0).id, "sodium");
}

TEST(PaletteSearch, AJavaEditionTargetStartsNoRegistrySearch) {
    Started started;
    PageState s;
    RecordingOperations ops;
    s.target_java = true;
    s.palette.emplace();
    s.palette->query = "sodium";
    palette_search_mods(s, ops, started.search());
    // The query still counts as new and the instance is still rescanned; only the registry search
    // is left out.
    EXPECT_EQ(s.palette->generation, 1u);
    EXPECT_EQ(ops.calls, Calls{"rescan"});
    EXPECT_TRUE(started.searches.empty());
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
        // Refuses this one name so that the failure path can be tested with the same back end.
        if (dir.filename() == "stray") return base::fail("stray is not a listed modpack");
        removed.push_back(dir.string());
        return {};
    };
    s.selected_pack = "gamma";
    remove_imported_pack(s, ops, back_end, "alpha");
    // The first call only arms the pack and this one removes it, so the row heights are cleared
    // once.
    remove_imported_pack(s, ops, back_end, "alpha");
    EXPECT_EQ(s.selected_pack, "beta");  // selected or not, the first one left
    EXPECT_EQ(cleared, 1);
    // Once beta and gamma are gone too, stray is the first one left and becomes the selection.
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
    // Two calls but one read, so the cached pictures are forgotten once, by their prefix.
    EXPECT_EQ(forgotten, (std::vector<std::string>{"picture:"}));
    EXPECT_TRUE(s.lists_loaded);
    // An empty lists_loaded is what marks the lists stale; the next call reads them again.
    s.lists_loaded.reset();
    reload_lists(s, readers);
    EXPECT_EQ(cleared, 2);
}

}  // namespace
}  // namespace page_handlers
