// The flat Mods page's blocks by kind, source and target, its text when
// there are no rows, and the searches its clicks start.
#include <gtest/gtest.h>

#include "json/value.hpp"
#include "launcher_view/flat_mods.hpp"
#include "launcher_view/shell.hpp"

namespace {

using launcher_view::FlatModsPage;
using launcher_view::ModsChoices;
using launcher_view::ModsTarget;

// The Java side of the table cases below; the others pass a default-constructed ModsTarget.
// Version and loader are set because the page's empty text quotes them.
ModsTarget java_fabric() {
    ModsTarget t;
    t.instance = "modded";
    t.name = "Modded";
    t.java_minecraft = "1.21.4";
    t.java_loader = "fabric";
    return t;
}

TEST(FlatMods, BlocksFollowKindSourceAndTarget) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::uint8_t source;
        bool java;
        bool source_row, sort_row, everything_row;
    };
    // As the case names show, kind 0 is resource packs, 1 modpacks, 2 mods and 3 shader packs. A
    // Java target drops all three rows for mods and resource packs, while modpacks keep the source
    // and sort rows they would have without one.
    const Case cases[] = {
        {"registry mods", 2, 2, false, true, true, false},
        {"Modrinth resource packs", 0, 0, false, true, false, true},
        {"shader packs have one source", 3, 0, false, false, false, true},
        {"a Java target's mods", 2, 2, true, false, false, false},
        {"a Java target's resource packs", 0, 0, true, false, false, false},
        {"a Java target's modpacks are not limited", 1, 2, true, true, true, false},
    };
    for (const auto& c : cases) {
        // The checks sit on the same lines for every case, so the trace is what tells which row of
        // the table failed.
        SCOPED_TRACE(c.name);
        // A fresh shell for each case, so no search state carries over from the one before.
        launcher_view::Shell shell;
        ModsChoices choices;
        choices.content_kind = c.kind;
        choices.source = c.source;
        const auto page = launcher_view::flat_mods_page(shell, choices, c.java ? java_fabric() : ModsTarget{});
        EXPECT_EQ(page.source_row, c.source_row);
        EXPECT_EQ(page.sort_row, c.sort_row);
        EXPECT_EQ(page.everything_row, c.everything_row);
        // Whatever the kind, source or target, exactly one kind tab is marked.
        EXPECT_EQ(std::ranges::count_if(page.kinds, &FlatModsPage::Tab::selected), 1);
    }
}

TEST(FlatMods, TheTextWhenNothingIsListed) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::uint8_t source;
        bool everything;
        bool java;
        bool searched;
        const char* text;
    };
    // An unanswered search wins over the other texts. After it a Java target names its version,
    // with the loader for mods only: kind 2 reads "1.21.4 with fabric", kind 0 just "1.21.4".
    // Without a Java target, source 2 has the registry's text, and for source 0 show_everything
    // decides whether the hint about the rest appears.
    const Case cases[] = {
        {"before the first answer", 2, 2, false, false, false, "Searching…"},
        {"a Java target's mods", 2, 2, false, true, true, "Nothing found for Minecraft 1.21.4 with fabric."},
        {"a Java target's packs name no loader", 0, 0, false, true, true, "Nothing found for Minecraft 1.21.4."},
        {"the registry", 2, 2, false, false, true, "Nothing in Torvane's registry matches yet."},
        {"everything shown", 0, 0, true, false, true, "Nothing found."},
        {"only what runs", 0, 0, false, false, true,
         "Nothing found that runs in Torvane. Show everything lists the rest."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher_view::Shell shell;
        shell.browser.searched = c.searched;
        ModsChoices choices{.content_kind = c.kind, .source = c.source, .show_everything = c.everything};
        const auto page = launcher_view::flat_mods_page(shell, choices, c.java ? java_fabric() : ModsTarget{});
        EXPECT_EQ(page.empty_text, c.text);
        EXPECT_FALSE(page.more);
    }
    // A failed search says why instead.
    launcher_view::Shell shell;
    // searched is true here too, so only results_error separates this from a search that found
    // nothing; the page then leaves empty_text unset.
    shell.browser.searched = true;
    shell.browser.results_error = "CurseForge isn't set up.";
    const auto failed = launcher_view::flat_mods_page(shell, {}, {});
    EXPECT_EQ(failed.error, "CurseForge isn't set up.");
    EXPECT_FALSE(failed.empty_text);
}

// "More" asks for the page after the rows shown, never while a search runs;
// a new search starts from the first row with the page's choices.
TEST(FlatMods, SearchesFromThePage) {
    // One shell serves the whole test: each step relies on the search state left by the one
    // before, so their order matters.
    launcher_view::Shell shell;
    std::vector<json::Value> requests;
    launcher_view::ShellHooks hooks;
    // Records the request and reports success without running anything. No answer ever arrives, so
    // the test ends each search by hand.
    hooks.start_job = [&](std::string_view name, const json::Value& request) -> base::Result<void> {
        EXPECT_EQ(name, "content-search");
        requests.push_back(request);
        return {};
    };
    // at() throws if a request was not sent, which fails the test instead of reading past the end.
    auto offset = [&](std::size_t i) { return *requests.at(i).find("search")->find("offset")->as_u64(); };

    shell.mods.query = "stone";
    shell.mods.sort = content::SearchSort::Newest;
    launcher_view::open_mods_page(shell, hooks, {});
    launcher_view::open_mods_page(shell, hooks, {});  // one search while it runs
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(offset(0), 0u);
    EXPECT_EQ(requests[0].find("search")->find("query")->as_string()->view(), "stone");
    EXPECT_EQ(requests[0].find("search")->find("sort")->as_string()->view(), "newest");
    EXPECT_EQ(requests[0].find("source")->as_string()->view(), "torvane");

    // The last argument picks the page: true continues after the rows shown, false starts over.
    launcher_view::search_mods_page(shell, hooks, {}, true);
    EXPECT_EQ(requests.size(), 1u) << "More is inert while searching";
    // Plays the answer's part: the search is over, twenty rows are listed and more exist. The next
    // offset is that row count, 20.
    shell.browser.searching = false;
    shell.browser.searched = true;
    shell.browser.results.resize(20);
    shell.browser.has_more = true;
    const auto page = launcher_view::flat_mods_page(shell, shell.mods, {});
    EXPECT_TRUE(page.more);
    EXPECT_TRUE(page.more_enabled);
    launcher_view::search_mods_page(shell, hooks, {}, true);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(offset(1), 20u);
    // The request just sent is still unanswered, so More is disabled again.
    EXPECT_FALSE(launcher_view::flat_mods_page(shell, shell.mods, {}).more_enabled);

    // Shader packs come from the registry whatever the picker held; Modrinth sorts nothing.
    shell.browser.searching = false;
    shell.mods.content_kind = 3;
    shell.mods.source = 0;
    // The twenty rows are still in the shell, yet the offset is 0, because a new search ignores
    // them.
    launcher_view::search_mods_page(shell, hooks, {}, false);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(offset(2), 0u);
    EXPECT_EQ(requests[2].find("source")->as_string()->view(), "torvane");
    EXPECT_EQ(requests[2].find("search")->find("kind")->as_string()->view(), "shader");
}

}  // namespace
