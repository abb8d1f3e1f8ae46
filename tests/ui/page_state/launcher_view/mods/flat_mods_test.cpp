// The flat Mods page's blocks by kind, source and target, its text when
// there are no rows, and the searches its clicks start.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "json/value.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/mods/glass_mods.hpp"
#include "launcher_view/mods/installed_rows.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"
#include "time_labels/time_labels.hpp"

namespace {

using launcher_view::FlatModsPage;
using launcher_view::ModsChoices;
using launcher_view::ModsTarget;

// A result row with a line of its own for the jar check.
template <class Row>
concept has_port_line = requires(const Row& row) { row.port; };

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
        bool browse_heading = false;
    };
    // Only the registry's own listing sorts, and "Show everything" stands in its place elsewhere.
    const Case cases[] = {
        {"registry mods", 2, 2, false, true, true, false},
        {"Modrinth resource packs", 0, 0, false, true, false, true},
        {"Modrinth mods", 2, 0, false, true, false, true},
        {"shader packs have one source", 3, 0, false, false, false, true},
        {"a Java target's mods", 2, 2, true, false, false, false},
        {"a Java target's resource packs", 0, 0, true, false, false, false},
        {"a Java target's modpacks are not limited", 1, 2, true, true, true, false, true},
        {"modpacks head their results under the packs here", 1, 0, false, true, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher_view::Shell shell;
        ModsChoices choices;
        choices.content_kind = c.kind;
        choices.source = c.source;
        const auto page = launcher_view::flat_mods_page(shell, choices, c.java ? java_fabric() : ModsTarget{});
        EXPECT_EQ(page.source_row, c.source_row);
        EXPECT_EQ(page.sort_row, c.sort_row);
        EXPECT_EQ(page.everything_row, c.everything_row);
        EXPECT_EQ(page.browse_heading, c.browse_heading ? std::optional<std::string>("Browse modpacks") : std::nullopt);
    }
}

// The sort menu offers the six orders, or the registry's own listing's four;
// an order chosen earlier that the list lacks reads as Best match.
TEST(FlatMods, TheSortMenusOrders) {
    struct Case {
        const char* name;
        std::uint8_t kind;
        std::uint8_t source;
        bool java;
        std::optional<content::SearchSort> sort;
        std::vector<std::string> ids;
        const char* label;
        const char* marked;
    };
    const std::vector<std::string> full = {"mods-sort-pick-Best match", "mods-sort-pick-Relevance", "mods-sort-pick-Downloads",
                                           "mods-sort-pick-Follows",    "mods-sort-pick-Newest",    "mods-sort-pick-Updated"};
    const std::vector<std::string> own = {"mods-sort-pick-Best match", "mods-sort-pick-Downloads", "mods-sort-pick-Newest",
                                          "mods-sort-pick-Updated"};
    const Case cases[] = {
        {"Modrinth resource packs", 0, 0, false, content::SearchSort::Follows, full, "Sort by: Follows",
         "mods-sort-pick-Follows"},
        {"the registry's mods", 2, 2, false, content::SearchSort::Newest, own, "Sort by: Newest", "mods-sort-pick-Newest"},
        {"Follows is not the registry's", 2, 2, false, content::SearchSort::Follows, own, "Sort by: Best match",
         "mods-sort-pick-Best match"},
        {"the registry's shader packs", 3, 2, true, std::nullopt, own, "Sort by: Best match", "mods-sort-pick-Best match"},
        {"a Java target's mods from Modrinth", 2, 0, true, content::SearchSort::Relevance, full, "Sort by: Relevance",
         "mods-sort-pick-Relevance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launcher_view::Shell shell;
        shell.sort_menu_open = true;
        ModsChoices choices;
        choices.content_kind = c.kind;
        choices.source = c.source;
        choices.sort = c.sort;
        const auto page = launcher_view::flat_mods_page(shell, choices, c.java ? java_fabric() : ModsTarget{});
        EXPECT_TRUE(page.sort_open);
        std::vector<std::string> ids;
        std::vector<std::string> marked;
        for (const auto& o : page.sorts) {
            ids.push_back(o.id);
            if (o.selected) marked.push_back(o.id);
        }
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(page.sort_label, c.label);
        EXPECT_EQ(marked, std::vector<std::string>{c.marked});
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
    shell.browser.searched = true;
    shell.browser.results_error = "CurseForge isn't set up.";
    const auto failed = launcher_view::flat_mods_page(shell, {}, {});
    EXPECT_EQ(failed.error, "CurseForge isn't set up.");
    EXPECT_FALSE(failed.empty_text);
}

// "More" asks for the page after the rows shown, never while a search runs;
// a new search starts from the first row with the page's choices.
TEST(FlatMods, SearchesFromThePage) {
    launcher_view::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    // The first visit also checks the target's updates; only searches count here.
    const auto requests = [&] { return started.requests_of("content-search"); };
    auto offset = [&](std::size_t i) { return *requests().at(i).find("search")->find("offset")->as_u64(); };

    shell.mods.query = "stone";
    shell.mods.sort = content::SearchSort::Newest;
    launcher_view::open_mods_page(shell, hooks, {});
    launcher_view::open_mods_page(shell, hooks, {});  // one search while it runs
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(offset(0), 0u);
    EXPECT_EQ(requests()[0].find("search")->find("query")->as_string()->view(), "stone");
    EXPECT_EQ(requests()[0].find("search")->find("sort")->as_string()->view(), "newest");
    EXPECT_EQ(requests()[0].find("source")->as_string()->view(), "torvane");

    launcher_view::search_mods_page(shell, hooks, {}, launcher_view::PageSearch::More);
    EXPECT_EQ(requests().size(), 1u) << "More is inert while searching";
    shell.browser.searching = false;
    shell.browser.searched = true;
    shell.browser.results.resize(20);
    shell.browser.has_more = true;
    const auto page = launcher_view::flat_mods_page(shell, shell.mods, {});
    EXPECT_TRUE(page.more);
    EXPECT_TRUE(page.more_enabled);
    launcher_view::search_mods_page(shell, hooks, {}, launcher_view::PageSearch::More);
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_EQ(offset(1), 20u);
    EXPECT_FALSE(launcher_view::flat_mods_page(shell, shell.mods, {}).more_enabled);

    // Shader packs come from the registry whatever the picker held; Modrinth sorts nothing.
    shell.browser.searching = false;
    shell.mods.content_kind = 3;
    shell.mods.source = 0;
    launcher_view::search_mods_page(shell, hooks, {}, launcher_view::PageSearch::Fresh);
    ASSERT_EQ(requests().size(), 3u);
    EXPECT_EQ(offset(2), 0u);
    EXPECT_EQ(requests()[2].find("source")->as_string()->view(), "torvane");
    EXPECT_EQ(requests()[2].find("search")->find("kind")->as_string()->view(), "shader");
}

// The home page's Mods tab and the Mods page ask one target's checks once,
// the game's own folder (none) first among them; another target asks again
// and drops the updates found for the last one.
TEST(FlatMods, EachTargetsChecksAreAskedOnceFromTheFirst) {
    launcher_view::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    const auto checks = [&] { return started.count("content-update-check"); };
    EXPECT_TRUE(launcher_view::check_mods_target(shell, hooks, std::nullopt));
    EXPECT_EQ(checks(), 1u) << "the game's own folder is checked on the first showing";
    EXPECT_EQ(started.count("content-revocations"), 1u);
    EXPECT_FALSE(launcher_view::check_mods_target(shell, hooks, std::nullopt));
    EXPECT_EQ(checks(), 1u);

    shell.browser.updates[{content::SourceId::Torvane, "ore"}] = "2.0";
    EXPECT_TRUE(launcher_view::check_mods_target(shell, hooks, std::string("other")));
    EXPECT_EQ(checks(), 2u);
    EXPECT_TRUE(shell.browser.updates.empty());
    EXPECT_TRUE(launcher_view::check_mods_target(shell, hooks, std::nullopt));
    EXPECT_EQ(checks(), 3u) << "back to the game's own folder";
}

// The page searches again when its target changes: another instance (what
// it holds differs), or the instance's Minecraft version or loader; the new
// target's updates are checked and the removal armed for the old one drops.
TEST(FlatMods, AnotherTargetIsSearchedAgain) {
    launcher_view::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    const auto searches = [&] { return started.count("content-search"); };
    const auto answered = [&] {
        shell.browser.searching = false;
        shell.browser.searched = true;
    };
    launcher_view::open_mods_page(shell, hooks, {});
    answered();
    launcher_view::open_mods_page(shell, hooks, {});
    EXPECT_EQ(searches(), 1u);
    EXPECT_EQ(started.count("content-update-check"), 1u);

    shell.mods.armed_remove = "ore";
    shell.browser.updates[{content::SourceId::Torvane, "ore"}] = "2.0";
    auto modded = java_fabric();
    launcher_view::open_mods_page(shell, hooks, modded);
    EXPECT_EQ(searches(), 2u);
    EXPECT_EQ(started.count("content-update-check"), 2u);
    EXPECT_TRUE(shell.browser.updates.empty());
    EXPECT_FALSE(shell.mods.armed_remove);
    answered();
    launcher_view::open_mods_page(shell, hooks, modded);
    EXPECT_EQ(searches(), 2u) << "the same target is not searched again";

    modded.java_loader = "quilt";
    launcher_view::open_mods_page(shell, hooks, modded);
    EXPECT_EQ(searches(), 3u) << "its loader changed";
    EXPECT_EQ(started.count("content-update-check"), 2u) << "the same folder";
}

namespace lv = launcher_view;
namespace sm = shell_messages;

// A Java Edition target's mods and resource packs are searched on Modrinth
// whatever the picker holds (the registry has nothing a Java game runs); a
// kind moves the source with it, also as the start page chooses the kind.
TEST(FlatMods, WhereASearchGoes) {
    lv::ModsTarget java;
    java.instance = "vanilla";
    java.name = "Vanilla";
    java.java_minecraft = "1.21.4";
    struct Case {
        std::uint8_t kind, source;
        bool java;
        content::SourceId searched;
    };
    const Case cases[] = {
        {2, 2, true, content::SourceId::Modrinth},  {0, 2, true, content::SourceId::Modrinth},
        {2, 2, false, content::SourceId::Torvane},  {2, 0, false, content::SourceId::Modrinth},
        {3, 0, true, content::SourceId::Torvane},   {1, 0, true, content::SourceId::Modrinth},
    };
    for (const auto& c : cases) {
        lv::ModsChoices choices{.content_kind = c.kind, .source = c.source};
        EXPECT_EQ(lv::search_source(choices, c.java ? java : lv::ModsTarget{}), c.searched)
            << int(c.kind) << " from " << int(c.source) << (c.java ? " for Java" : "");
    }

    lv::Shell shell;
    launcher_view_test::Started started;
    lv::search_mods_page(shell, started.hooks(), java, lv::PageSearch::Fresh);
    const auto requests = started.requests_of("content-search");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].find("source")->as_string()->view(), "modrinth");
    EXPECT_EQ(requests[0].find("instance")->as_string()->view(), "vanilla");

    struct Kind {
        std::optional<std::string_view> page;
        std::uint8_t kind, source;
    };
    const Kind kinds[] = {{"shaders", 3, 2}, {"modpacks", 1, 0},  {"datapacks", 4, 0}, {"resourcepacks", 0, 0},
                          {"mods", 2, 2},    {"Shaders", 2, 2},   {std::nullopt, 2, 2}};
    for (const auto& k : kinds) {
        lv::ModsChoices choices{.content_kind = 0, .source = 0};
        lv::start_mods_kind(choices, k.page);
        EXPECT_EQ(choices.content_kind, k.kind) << k.page.value_or("(unset)");
        EXPECT_EQ(choices.source, k.source) << k.page.value_or("(unset)");
    }
    lv::ModsChoices picked;
    for (const auto& [kind, source] : {std::pair<std::uint8_t, std::uint8_t>{0, 0}, {3, 2}, {1, 0}, {4, 0}, {2, 2}}) {
        lv::choose_mods_kind(picked, kind);
        EXPECT_EQ(picked.source, source) << "kind " << int(kind);
    }
}

TEST(FlatMods, ThousandsAndCategoryLabels) {
    const std::pair<std::uint64_t, std::string_view> numbers[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {18446744073709551615u, "18,446,744,073,709,551,615"}};
    for (const auto& [number, text] : numbers) EXPECT_EQ(time_labels::group_thousands(number), text) << number;
    const std::pair<std::string_view, std::string_view> labels[] = {
        {"worldgen", "World generation"}, {"game-mechanics", "Game mechanics"}, {"pbr", "PBR"}, {"", ""}};
    for (const auto& [id, label] : labels) EXPECT_EQ(lv::category_label(id), label) << id;
}

std::vector<std::string> ids_of(const std::vector<lv::FilterButton>& buttons) {
    std::vector<std::string> ids;
    for (const auto& b : buttons) ids.push_back(b.id);
    return ids;
}
std::vector<std::string> section_titles(const FlatModsPage& page) {
    std::vector<std::string> titles;
    for (const auto& s : page.filter_sections) titles.push_back(s.title);
    return titles;
}

// The panel asks a source's choices once, shows its sections by mode, and
// every pick searches again with the picks in the search.
TEST(FlatMods, TheFiltersPanel) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    lv::toggle_filters(shell, hooks, {});
    EXPECT_EQ(started.count("content-facets"), 1u);
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).filters_loading, "Loading filters");
    // A failed answer stores nothing: the line stays and nothing is asked again.
    lv::toggle_filters(shell, hooks, {});
    lv::toggle_filters(shell, hooks, {});
    EXPECT_EQ(started.count("content-facets"), 1u);

    content::FilterChoices registry;
    registry.categories = {{"worldgen", "categories"}, {"library", "categories"}};
    registry.tags = {"fast"};
    shell.browser.facets[{content::SourceId::Torvane, installed::Kind::Mod}].choices = registry;
    auto page = lv::flat_mods_page(shell, shell.mods, {});
    EXPECT_FALSE(page.filters_loading);
    EXPECT_EQ(section_titles(page), (std::vector<std::string>{"Categories", "Tags"}));
    EXPECT_EQ(page.filters_label, "Filters");
    EXPECT_FALSE(page.filters_clear);

    lv::click_filter(shell, hooks, {}, "cat", "worldgen");
    lv::click_filter(shell, hooks, {}, "tag", "fast");
    ASSERT_EQ(started.count("content-search"), 2u);
    const auto& search = *started.requests.back().find("search");
    EXPECT_EQ(search.find("categories")->as_array()->at(0).as_string()->view(), "worldgen");
    EXPECT_EQ(search.find("tags")->as_array()->at(0).as_string()->view(), "fast");
    page = lv::flat_mods_page(shell, shell.mods, {});
    EXPECT_EQ(page.filters_label, "Filters (2)");
    EXPECT_TRUE(page.filter_sections[0].buttons[0].picked);
    ASSERT_TRUE(page.filters_clear);

    // Modrinth's panel: loaders, the first 12 game versions, sides, then categories.
    shell.mods.source = 0;
    content::FilterChoices modrinth;
    modrinth.loaders = {"fabric", "quilt"};
    for (int i = 0; i < 14; ++i) modrinth.game_versions.push_back(fmt::format("1.21.{}", i));
    shell.browser.facets[{content::SourceId::Modrinth, installed::Kind::Mod}].choices = modrinth;
    page = lv::flat_mods_page(shell, shell.mods, {});
    EXPECT_EQ(section_titles(page), (std::vector<std::string>{"Loader", "Game version", "Environment", "Categories"}));
    EXPECT_EQ(page.filter_sections[1].buttons.size(), 12u);
    lv::click_filter(shell, hooks, {}, "loader", "fabric");
    lv::click_filter(shell, hooks, {}, "loader", "fabric");
    EXPECT_FALSE(shell.mods.filters.loader) << "a second click drops the loader";
    lv::click_filter(shell, hooks, {}, "loader", "fabric");
    lv::click_filter(shell, hooks, {}, "loader", "quilt");
    EXPECT_EQ(shell.mods.filters.loader, "quilt");
    lv::click_filter(shell, hooks, {}, "version", "1.21.4");
    lv::click_filter(shell, hooks, {}, "side", "1");

    // Closed: one chip per pick in order, then the clear button; the registry's
    // picks still count though its panel has no such sections.
    lv::toggle_filters(shell, hooks, {});
    page = lv::flat_mods_page(shell, shell.mods, {});
    EXPECT_EQ(ids_of(page.chips),
              (std::vector<std::string>{"mods-picked-cat-worldgen", "mods-picked-tag-fast", "mods-picked-loader",
                                        "mods-picked-version", "mods-picked-env", "mods-picked-clear"}));
    EXPECT_EQ(page.chips[0].label, "World generation");
    EXPECT_EQ(page.chips[2].label, "quilt");
    EXPECT_EQ(page.chips[4].label, "Server");
    EXPECT_TRUE(page.filter_sections.empty());

    // Beside the chips Clear keeps the sort; inside the open panel it resets it too.
    shell.mods.sort = content::SearchSort::Newest;
    lv::click_filter(shell, hooks, {}, "clear-picks", "");
    EXPECT_EQ(lv::active_filters(shell.mods.filters), 0u);
    EXPECT_EQ(shell.mods.sort, content::SearchSort::Newest);
    EXPECT_TRUE(lv::flat_mods_page(shell, shell.mods, {}).chips.empty());
    lv::click_filter(shell, hooks, {}, "cat", "library");
    lv::click_filter(shell, hooks, {}, "clear", "");
    EXPECT_FALSE(shell.mods.sort) << "best match";
}

// A Java Edition target searches Modrinth whatever the picker holds, so its
// panel asks and shows Modrinth's choices, never the registry's; an open panel
// asks again when a kind moves the source.
TEST(FlatMods, AJavaTargetsFiltersAreModrinths) {
    lv::Shell shell;  // the picker holds the registry, as at first start
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    const auto java = java_fabric();
    lv::toggle_filters(shell, hooks, java);
    ASSERT_EQ(started.count("content-facets"), 1u);
    EXPECT_EQ(started.requests[0].find("source")->as_string()->view(), "modrinth");
    EXPECT_EQ(started.requests[0].find("kind")->as_string()->view(), "mod");

    content::FilterChoices registry;
    registry.categories = {{"library", "categories"}};
    shell.browser.facets[{content::SourceId::Torvane, installed::Kind::Mod}].choices = registry;
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, java).filters_loading, "Loading filters")
        << "the registry's choices are not the Java target's";
    content::FilterChoices modrinth;
    modrinth.loaders = {"fabric"};
    modrinth.game_versions = {"1.21.4"};
    modrinth.categories = {{"optimization", "categories"}};
    shell.browser.facets[{content::SourceId::Modrinth, installed::Kind::Mod}].choices = modrinth;
    const auto page = lv::flat_mods_page(shell, shell.mods, java);
    EXPECT_EQ(section_titles(page), (std::vector<std::string>{"Loader", "Game version", "Environment", "Categories"}));
    EXPECT_EQ(ids_of(page.filter_sections[3].buttons), (std::vector<std::string>{"mods-cat-optimization"}));

    // Resource packs with the panel open: their own choices are asked, once.
    lv::choose_mods_kind(shell.mods, 0);
    lv::search_mods_page(shell, hooks, java, lv::PageSearch::Fresh);
    lv::search_mods_page(shell, hooks, java, lv::PageSearch::Fresh);
    ASSERT_EQ(started.count("content-facets"), 2u);
    const auto& asked = started.requests[std::ranges::find(started.jobs, "content-search") - started.jobs.begin() - 1];
    EXPECT_EQ(asked.find("source")->as_string()->view(), "modrinth");
    EXPECT_EQ(asked.find("kind")->as_string()->view(), "resource-pack");
}

content::ModrinthHit hit(std::string id, content::SourceId source) {
    content::ModrinthHit h;
    h.id = h.slug = id;
    h.title = "Title " + id;
    h.description = "A summary.";
    h.author = "ann";
    h.license = "MIT";
    h.page = "https://example.org/" + id;
    h.downloads = 1234567;
    h.source = source;
    // As the sources list them: the registry's own content, a Fabric mod for a game it ports.
    if (source == content::SourceId::Torvane) h.categories = {"torvane"};
    else h.versions = {"1.21.4"}, h.categories = {"fabric"};
    return h;
}

// A fresh search (a new query, kind, source or target) takes the old rows
// away at once, so both looks say they are searching; a filter or sort change
// keeps them until its answer; "More" keeps them and asks for the next page.
TEST(FlatMods, AFreshSearchEmptiesTheListAndAKeptOneShowsTheOldRows) {
    using launcher_view::PageSearch;
    const struct {
        PageSearch how;
        std::size_t rows;
        bool more;
    } cases[] = {{PageSearch::Fresh, 0, false}, {PageSearch::KeepRows, 20, true}, {PageSearch::More, 20, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        launcher_view::Shell shell;
        launcher_view_test::Started started;
        shell.browser.searched = true;
        for (int i = 0; i < 20; ++i) shell.browser.results.push_back(hit("p" + std::to_string(i), content::SourceId::Modrinth));
        shell.browser.has_more = true;
        launcher_view::search_mods_page(shell, started.hooks(), {}, c.how);
        EXPECT_TRUE(shell.browser.searching);
        EXPECT_EQ(shell.browser.results.size(), c.rows);
        EXPECT_EQ(shell.browser.has_more, c.more);
        const auto flat = launcher_view::flat_mods_page(shell, shell.mods, {});
        const auto glass = launcher_view::glass_mods_page(shell, shell.mods, {}, 1280, 1);
        const std::optional<std::string> searching = c.rows ? std::nullopt : std::optional<std::string>("Searching…");
        EXPECT_EQ(flat.empty_text, searching);
        EXPECT_EQ(glass.message, searching);
    }
}

// The project page of a result: what its header says before and after the
// details come, its tabs, the versions' first 50, a failure in place of a
// body, the gallery's picture steps, and its install control.
TEST(FlatMods, TheProjectPage) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    shell.browser.results = {hit("ore", content::SourceId::Modrinth)};
    lv::open_result_project(shell, hooks, "ore");
    ASSERT_EQ(started.count("content-project"), 1u);
    auto page = lv::flat_mods_page(shell, shell.mods, {});
    ASSERT_TRUE(page.project);
    EXPECT_EQ(page.project->author_line, "by ann \u00B7 A summary.");
    EXPECT_EQ(page.project->stats_line, "1,234,567 downloads \u00B7 MIT \u00B7 from Modrinth");
    EXPECT_EQ(page.project->loading, "Loading…");
    EXPECT_TRUE(page.project->links.empty()) << "links come with the details";
    EXPECT_EQ(page.project->tabs.size(), 3u);

    content::ModrinthDetails details;
    details.body = "# Ore";
    details.authors = {"Ann", "Bo"};
    details.updated = "2026-01-10T12:30:00Z";
    details.followers = 5;
    details.categories = {"worldgen"};
    details.links = {{"Wiki", "https://example.org/wiki"}, {"Issues", "http://example.org/issues"}, {"Source", "https://"}};
    shell.browser.project_text = details;
    page = lv::flat_mods_page(shell, shell.mods, {});
    EXPECT_EQ(page.project->author_line, "by Ann, Bo \u00B7 A summary.");
    EXPECT_EQ(page.project->stats_line,
              "1,234,567 downloads \u00B7 5 followers \u00B7 updated 2026-01-10 \u00B7 MIT \u00B7 from Modrinth");
    EXPECT_EQ(page.project->categories, (std::vector<std::string>{"World generation"}));
    EXPECT_EQ(page.project->body, "# Ore");
    ASSERT_EQ(page.project->links.size(), 2u);
    EXPECT_EQ(page.project->links[0].label, "Modrinth page");
    EXPECT_EQ(page.project->links[1].id, "mods-link-0") << "only https addresses get a button";
    ASSERT_EQ(page.project->tabs.size(), 2u) << "no gallery tab without pictures";
    EXPECT_EQ(page.project->tabs[1].id, "mods-tab-Versions");

    // A registry project with a repository counts its stars; a short date adds nothing.
    shell.browser.results = {hit("gems", content::SourceId::Torvane)};
    lv::open_result_project(shell, hooks, "gems");
    details.repository = std::pair{std::string("https://github.com/o/gems"), 1000u};
    details.updated = "2026-01";
    shell.browser.project_text = details;
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).project->stats_line,
              "1,234,567 downloads \u00B7 1,000 stars on GitHub \u00B7 MIT");

    shell.mods.project_tab = 2;
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).project->loading, "Loading…");
    shell.browser.project_versions_error = "Torvane's registry has no project named gems.";
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).project->error, "Torvane's registry has no project named gems.");
    shell.browser.project_versions_error.reset();
    auto versions = std::make_shared<std::vector<content::ModrinthVersion>>(120);
    (*versions)[0].version_number = "2.0";
    (*versions)[0].date_published = "2026-02-01T00:00:00Z";
    (*versions)[0].game_versions = {"26.3"};
    shell.browser.project_versions = versions;
    page = lv::flat_mods_page(shell, shell.mods, {});
    ASSERT_EQ(page.project->versions.size(), 50u);
    // Its loaders keep their place, empty.
    EXPECT_EQ(page.project->versions[0].facts, "2026-02-01 \u00B7  \u00B7 26.3");

    // The gallery: an index past the end shows the last picture.
    shell.mods.project_tab = 1;
    for (int i = 0; i < 3; ++i) details.gallery.push_back({i, fmt::format("https://example.org/{}.png", i), "", ""});
    details.gallery[2].title = "Caves";
    shell.browser.project_text = details;
    shell.mods.gallery_index = 7;
    page = lv::flat_mods_page(shell, shell.mods, {});
    ASSERT_TRUE(page.project->picture);
    EXPECT_EQ(page.project->picture->caption, "Caves");
    EXPECT_EQ(page.project->picture->counter, "3 / 3");
    EXPECT_EQ(page.project->picture->next, 0u);
    EXPECT_EQ(page.project->picture->back, 1u);

    // Installing this project says so; another one's install dims the button.
    EXPECT_TRUE(page.project->install_enabled);
    lv::install_open_project(shell, {}, hooks, {});
    ASSERT_EQ(started.count("content-install"), 1u);
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).project->install_word, "Installing");
    shell.mods.installing = "other";
    page = lv::flat_mods_page(shell, shell.mods, {});
    EXPECT_TRUE(page.project->install_button);
    EXPECT_FALSE(page.project->install_enabled);

    lv::close_result_project(shell);
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).project);
}

// The project page's verdict is its port check's, and its install control
// follows the order: installing, installed, no control while the verdict is
// coming or says it doesn't run, else the button.
// A registry row the searched instance holds says "Installed", the row
// installing says "Installing"; the others keep their button.
TEST(FlatMods, ResultRowsSayWhatTheInstanceHolds) {
    lv::Shell shell;
    launcher_view_test::Started started;
    shell.browser.searched = true;
    shell.browser.results = {hit("gems", content::SourceId::Torvane), hit("ore", content::SourceId::Torvane),
                             hit("gems", content::SourceId::Modrinth)};
    shell.browser.installed_state[{content::SourceId::Torvane, "gems"}] = sm::HeldVersion{"v1", "1.0"};
    shell.browser.port_checks[{content::SourceId::Modrinth, "gems"}] = {false, "1.0", {}};
    lv::install_result_row(shell, {}, started.hooks(), {}, "ore");
    ASSERT_EQ(started.count("content-install"), 1u);
    const auto page = lv::flat_mods_page(shell, shell.mods, {});
    EXPECT_EQ(page.rows[0].install_word, "Installed");
    EXPECT_FALSE(page.rows[0].install_button);
    EXPECT_EQ(page.rows[1].install_word, "Installing");
    EXPECT_FALSE(page.rows[2].install_word) << "a project of the same id from another source is another project";
    EXPECT_TRUE(page.rows[2].install_button);
}

// An install takes any version where the listing looked beyond the game's
// own: "Show everything", or a game-version filter naming another version.
TEST(FlatMods, AnotherGameVersionsFilterInstallsAnyVersion) {
    struct Case {
        bool everything;
        std::optional<std::string> version;
        bool any;
    };
    for (const auto& c : {Case{false, std::nullopt, false}, Case{false, "26.3", false}, Case{false, "1.20.1", true},
                          Case{true, "26.3", true}}) {
        SCOPED_TRACE(c.version.value_or("no filter"));
        lv::Shell shell;
        launcher_view_test::Started started;
        shell.browser.searched = true;
        shell.browser.results = {hit("ore", content::SourceId::Modrinth)};
        shell.mods.show_everything = c.everything;
        shell.mods.filters.game_version = c.version;
        lv::install_result_row(shell, {}, started.hooks(), {}, "ore");
        const auto asked = started.requests_of("content-install");
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(*asked[0].find("everything")->as_bool(), c.any);
    }
}

// The registry's projects carry their ratings line on their row and on
// their page's registry row, beside the sign-in that rates them and, once
// the details name a secure repository, "Star on GitHub"; Modrinth's have
// neither.
TEST(FlatMods, RegistryProjectsShowTheirRatings) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    shell.browser.searched = true;
    shell.browser.results = {hit("gems", content::SourceId::Torvane), hit("ore", content::SourceId::Torvane),
                             hit("moss", content::SourceId::Torvane), hit("dirt", content::SourceId::Modrinth)};
    shell.browser.ratings["gems"] = sm::ProjectRating{"gems", true, 12345, 4.5};
    shell.browser.ratings["ore"] = std::nullopt;
    shell.browser.ratings["dirt"] = sm::ProjectRating{"dirt", true, 3, 2.0};
    auto page = lv::flat_mods_page(shell, shell.mods, {});
    ASSERT_EQ(page.rows.size(), 4u);
    ASSERT_TRUE(page.rows[0].rating);
    EXPECT_EQ(page.rows[0].rating->text, "4.5 (12.3k)");
    EXPECT_EQ(page.rows[0].rating->lit, 5);
    ASSERT_TRUE(page.rows[1].rating);
    EXPECT_EQ(page.rows[1].rating->text, "No ratings yet");
    EXPECT_FALSE(page.rows[1].rating->rated);
    EXPECT_FALSE(page.rows[2].rating) << "ratings that could not be loaded";
    EXPECT_FALSE(page.rows[3].rating) << "a Modrinth project";

    lv::open_result_project(shell, hooks, "gems");
    auto project = *lv::flat_mods_page(shell, shell.mods, {}).project;
    EXPECT_TRUE(project.registry_row);
    ASSERT_TRUE(project.rating);
    EXPECT_EQ(project.rating->text, "4.5 (12.3k)");
    EXPECT_EQ(project.rate_url, "https://torvane.net/api/mods/auth/login?back=/mods/gems");
    EXPECT_FALSE(project.star_url) << "the repository comes with the details";
    content::ModrinthDetails details;
    const std::pair<std::string, std::optional<std::string>> repositories[] = {
        {"https://github.com/o/gems", "https://github.com/o/gems"}, {"http://github.com/o/gems", std::nullopt}};
    for (const auto& [repository, star] : repositories) {
        details.repository = std::pair{repository, 10u};
        shell.browser.project_text = details;
        EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).project->star_url, star) << repository;
    }

    lv::close_result_project(shell);
    lv::open_result_project(shell, hooks, "dirt");
    project = *lv::flat_mods_page(shell, shell.mods, {}).project;
    EXPECT_FALSE(project.registry_row);
    EXPECT_FALSE(project.rating);
}

// The gallery's pictures are asked for once each, only on the gallery tab:
// the shown one first, then every other one its thumbnail shows, all at the
// gallery's 960 px; an address the picture rules refuse is never asked for.
// The fetched file is drawn; a picture not fetched leaves its card empty.
// The header's badge is asked for on any tab.
TEST(FlatMods, TheGalleryPicturesAreFetchedOnceAndDrawn) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    const std::string cdn = "https://cdn.modrinth.com/data/ore/";
    auto ore = hit("ore", content::SourceId::Modrinth);
    ore.icon_url = cdn + "icon.png";
    shell.browser.results = {ore};
    lv::open_result_project(shell, hooks, "ore");
    content::ModrinthDetails details;
    for (int i = 0; i < 3; ++i) details.gallery.push_back({i, fmt::format("{}{}.png", cdn, i), "", ""});
    details.gallery.push_back({3, "https://example.org/3.png", "", ""});
    shell.browser.project_text = details;
    const auto asked = [&] {
        std::vector<std::pair<std::string, std::uint64_t>> urls;
        for (const auto& request : started.requests_of("content-picture"))
            urls.emplace_back(request.find("url")->as_string()->view(), *request.find("size")->as_u64());
        return urls;
    };
    using Asked = std::vector<std::pair<std::string, std::uint64_t>>;
    lv::ask_project_pictures(shell, hooks);
    EXPECT_EQ(asked(), (Asked{{cdn + "icon.png", lv::icon_size}})) << "the description tab shows only the badge";
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).project->icon) << "until it comes, the badge shows the initial";
    lv::apply_browser_message(shell, hooks, sm::ProjectPicture{cdn + "icon.png", lv::icon_size, sm::PictureFile{"/c/i.png", "1"}, {}});
    lv::apply_project_answers(shell);
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).project->icon, (sm::PictureFile{"/c/i.png", "1"}));

    shell.mods.project_tab = 1;
    shell.mods.gallery_index = 2;
    lv::ask_project_pictures(shell, hooks);
    lv::ask_project_pictures(shell, hooks);
    EXPECT_EQ(asked(), (Asked{{cdn + "icon.png", lv::icon_size},
                              {cdn + "2.png", 960},
                              {cdn + "0.png", 960},
                              {cdn + "1.png", 960}}));
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).project->picture->file);
    lv::apply_browser_message(shell, hooks, sm::ProjectPicture{cdn + "1.png", lv::gallery_picture_size, sm::PictureFile{"/c/1.png", "1"}, {}});
    lv::apply_project_answers(shell);
    auto picture = *lv::flat_mods_page(shell, shell.mods, {}).project->picture;
    const auto& thumbnails = picture.thumbnails;
    ASSERT_EQ(thumbnails.size(), 4u);
    EXPECT_EQ(thumbnails[1].id, "mods-shot-1");
    EXPECT_EQ(thumbnails[1].file, (sm::PictureFile{"/c/1.png", "1"})) << "a thumbnail is its picture, at the picture's size";
    EXPECT_FALSE(thumbnails[0].file);
    EXPECT_FALSE(thumbnails[3].file);
    EXPECT_TRUE(thumbnails[2].shown) << "the shown picture is marked";
    EXPECT_FALSE(thumbnails[1].shown);
    EXPECT_FALSE(picture.file);

    lv::apply_browser_message(shell, hooks, sm::ProjectPicture{cdn + "2.png", lv::gallery_picture_size, sm::PictureFile{"/c/2.png", "1"}, {}});
    lv::apply_project_answers(shell);
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).project->picture->file, (sm::PictureFile{"/c/2.png", "1"}));
    shell.mods.gallery_index = 3;
    lv::ask_project_pictures(shell, hooks);
    EXPECT_EQ(asked().size(), 4u) << "a refused address is never fetched";
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).project->picture->file) << "an empty card";
}

// The first install of a registry native mod waits for the notice; Cancel
// drops it, Install remembers the notice (even when the save fails) and
// starts the held install, and later native installs go straight in.
TEST(FlatMods, ANativeModsFirstInstallWaitsForTheNotice) {
    lv::Shell shell;
    settings::Settings settings;
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    std::vector<bool> saved;
    bool save_fails = true;
    hooks.save_settings = [&](const settings::Settings& s) -> base::Result<void> {
        saved.push_back(s.native_mods_noticed);
        if (save_fails) return base::fail("disk full");
        return {};
    };
    // The registry names its native mods with the search's answer; a Modrinth project of the same id is not one.
    ASSERT_TRUE(lv::apply_browser_message(shell, hooks,
                                          sm::SearchResults{.generation = shell.browser.search_generation,
                                                            .hits = {hit("engine", content::SourceId::Torvane),
                                                                     hit("ore", content::SourceId::Torvane),
                                                                     hit("engine", content::SourceId::Modrinth)},
                                                            .error = std::nullopt,
                                                            .native = {"engine"}}));
    lv::install_result_row(shell, settings, hooks, {}, "ore");
    EXPECT_EQ(started.count("content-install"), 1u) << "not a native mod";
    shell.browser.current_install.reset();
    shell.mods.installing.reset();

    lv::install_result_row(shell, settings, hooks, {}, "engine");
    EXPECT_EQ(started.count("content-install"), 1u);
    auto page = lv::flat_mods_page(shell, shell.mods, {});
    ASSERT_TRUE(page.native_notice);
    EXPECT_TRUE(page.native_notice->starts_with("Native mods aren't sandboxed"));
    EXPECT_FALSE(page.rows[0].install_word) << "a held install is not installing";
    lv::cancel_native_notice(shell);
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).native_notice);

    lv::install_result_row(shell, settings, hooks, {}, "engine");
    lv::install_past_native_notice(shell, settings, hooks);
    ASSERT_EQ(started.count("content-install"), 2u);
    EXPECT_EQ(started.requests.back().find("project")->as_string()->view(), "engine");
    EXPECT_EQ(shell.mods.installing, "engine");
    EXPECT_TRUE(settings.native_mods_noticed);
    EXPECT_EQ(saved, std::vector<bool>{true});
    EXPECT_EQ(shell.settings_save_error, "disk full");
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).native_notice);

    // Read once, the notice holds nothing back; Install with nothing held only saves.
    shell.browser.current_install.reset();
    lv::install_result_row(shell, settings, hooks, {}, "engine");
    EXPECT_EQ(started.count("content-install"), 3u);
    shell.browser.current_install.reset();
    save_fails = false;
    lv::install_past_native_notice(shell, settings, hooks);
    EXPECT_EQ(started.count("content-install"), 3u);
    EXPECT_EQ(saved.size(), 2u);
    EXPECT_FALSE(shell.settings_save_error);
}

TEST(FlatMods, TheProjectPagesVerdictAndInstalled) {
    using Check = lv::BrowserState::PortCheck;
    struct Case {
        const char* name;
        content::SourceId source;
        std::optional<Check> check;
        bool held;
        std::optional<std::string> verdict, message, word;
        bool button;
    };
    const Case cases[] = {
        {"no check needed", content::SourceId::Torvane, std::nullopt, false, "Works", std::nullopt, std::nullopt, true},
        {"checking", content::SourceId::Modrinth, Check{}, false, "Checking", "Checking its jar…", std::nullopt, false},
        {"ports", content::SourceId::Modrinth, Check{false, "1.2", std::nullopt}, false, "Works", std::nullopt,
         std::nullopt, true},
        {"doesn't run", content::SourceId::Modrinth, Check{false, std::nullopt, "It needs Java code."}, false,
         "Doesn't run", "It needs Java code.", std::nullopt, false},
        {"the check could not be made", content::SourceId::Modrinth, Check{false, std::nullopt, "Offline.", true},
         false, "Partly", "Not checked: Offline.", std::nullopt, true},
        {"a Java mod not asked for yet", content::SourceId::Modrinth, std::nullopt, false, "Checking", "Checking its jar…",
         std::nullopt, false},
        {"ports in part", content::SourceId::Modrinth, Check{false, "1.2", "Its sounds stay behind.", false, true},
         false, "Partly", "Its sounds stay behind.", std::nullopt, true},
        {"held by the instance", content::SourceId::Torvane, std::nullopt, true, "Works", std::nullopt, "Installed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Shell shell;
        launcher_view_test::Started started;
        shell.browser.results = {hit("ore", c.source)};
        lv::open_result_project(shell, started.hooks(), "ore");
        if (c.check) shell.browser.port_checks[{c.source, "ore"}] = *c.check;
        if (c.held) shell.browser.installed_state[{content::SourceId::Torvane, "ore"}] = sm::HeldVersion{"v1", "1.0"};
        const auto page = lv::flat_mods_page(shell, shell.mods, {});
        ASSERT_TRUE(page.project);
        EXPECT_EQ(page.project->verdict, c.verdict);
        EXPECT_EQ(page.project->verdict_message, c.message);
        EXPECT_EQ(page.project->install_word, c.word);
        EXPECT_EQ(page.project->install_button, c.button);
    }
}

// What the check found carries and what not, as two lists, and its verdict on
// the version it ports; a check still coming shows neither.
TEST(FlatMods, TheProjectPageShowsWhatPortsAndMarksTheVersion) {
    lv::Shell shell;
    launcher_view_test::Started started;
    shell.browser.results = {hit("ore", content::SourceId::Modrinth)};
    lv::open_result_project(shell, started.hooks(), "ore");
    shell.mods.project_tab = 2;
    content::ModrinthVersion one, two;
    one.version_number = "1.3";
    two.version_number = "1.2";
    shell.browser.project_versions = std::make_shared<const std::vector<content::ModrinthVersion>>(
        std::vector<content::ModrinthVersion>{one, two});
    auto& check = shell.browser.port_checks[{content::SourceId::Modrinth, "ore"}];
    check.ports = {"blocks", "recipes"};
    auto page = *lv::flat_mods_page(shell, shell.mods, {}).project;
    EXPECT_TRUE(page.port_lists.empty()) << "still checking";
    EXPECT_EQ(page.versions[0].verdict, "");

    check = {false, "1.2", "Its sounds stay behind.", false, true, {"blocks", "recipes"}, {"sounds"}};
    shell.browser.version_ports = {"1.2"};
    page = *lv::flat_mods_page(shell, shell.mods, {}).project;
    ASSERT_EQ(page.port_lists.size(), 2u);
    EXPECT_EQ(page.port_lists[0].label, "Ports");
    EXPECT_EQ(page.port_lists[0].lines, (std::vector<std::string>{"blocks", "recipes"}));
    EXPECT_EQ(page.port_lists[1].label, "Doesn't port");
    EXPECT_EQ(page.port_lists[1].lines, (std::vector<std::string>{"sounds"}));
    EXPECT_EQ(page.versions[0].verdict, "") << "1.3 is not the one that ports";
    EXPECT_EQ(page.versions[1].verdict, "Partly");

    check = {false, "1.2", std::nullopt, false, false, {"blocks"}, {}};
    page = *lv::flat_mods_page(shell, shell.mods, {}).project;
    ASSERT_EQ(page.port_lists.size(), 1u) << "an empty list is left out";
    EXPECT_EQ(page.port_lists[0].label, "Ports");
    EXPECT_EQ(page.versions[1].verdict, "Works");

    // The checks cache's verdict of each version, as its answer brings them.
    shell.browser.project_answers.push_back(
        sm::ProjectVersions{content::SourceId::Modrinth, installed::Kind::Mod, "ore", {one, two}, std::nullopt,
                          {shared_enums::CheckVerdict::No, std::nullopt}});
    EXPECT_TRUE(lv::apply_project_answers(shell));
    page = *lv::flat_mods_page(shell, shell.mods, {}).project;
    EXPECT_EQ(page.versions[0].verdict, "Doesn't run");
    EXPECT_EQ(page.versions[1].verdict, "Works") << "the port check's own";
}

sm::GithubRepo github_repo() {
    sm::GithubRepo repo;
    repo.owner = "o";
    repo.repo = "r";
    repo.commit = "89abcdef0123456789abcdef0123456789abcdef";
    repo.tag = "v1";
    repo.label = "o/r @ v1";
    repo.tree_url = "https://github.com/o/r/tree/" + repo.commit;
    return repo;
}

// A source asked about in one instance and confirmed after the player moved
// to another goes into the one the page shows when the player confirms.
TEST(FlatMods, TheGithubInstallGoesIntoTheTargetShownAtTheConfirmation) {
    lv::Shell shell;
    settings::Settings settings;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    lv::ModsTarget first, second;
    first.instance = "first";
    second.instance = "second";
    shell.mods.github_link = "https://github.com/o/r";
    lv::add_from_github(shell, hooks, first);
    EXPECT_EQ(started.requests.back().find("instance")->as_string()->view(), "first");
    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"x", github_repo(), {}, false, {}});
    lv::trust_github(shell, hooks, std::nullopt, second);
    ASSERT_EQ(started.count("github-install"), 1u);
    EXPECT_EQ(started.requests.back().find("instance")->as_string()->view(), "second");
}

// The GitHub card from the link to the prompt, the choice and the outcome.
TEST(FlatMods, TheGithubCard) {
    lv::Shell shell;
    settings::Settings settings;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    EXPECT_TRUE(lv::flat_mods_page(shell, shell.mods, {}).github);
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, java_fabric()).github) << "a Java Edition target takes none";
    shell.mods.content_kind = 0;
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).github);
    shell.mods.content_kind = 2;

    shell.mods.github_link = " https://github.com/o/r.git ";
    lv::add_from_github(shell, hooks, {});
    lv::add_from_github(shell, hooks, {});
    ASSERT_EQ(started.count("github-ask"), 1u) << "a second click while asking starts nothing";
    EXPECT_EQ(started.requests.back().find("text")->as_string()->view(), "https://github.com/o/r.git");
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).github->busy_text, "Asking GitHub about o/r…");

    struct Case {
        std::optional<sm::GithubAsset> asset;
        std::optional<std::string> content_mod;
        std::string what;
    };
    const Case cases[] = {
        {sm::GithubAsset{"a.tvnmod", "https://x/a.tvnmod", {}}, {}, "The release file a.tvnmod (o/r @ v1)."},
        {{}, "a.tvmod", "The source of o/r @ v1. Its release ships a.tvmod, a content mod: installing those from GitHub "
                        "is not supported yet."},
        {{}, {}, "The source at commit 89abcdef0123456789abcdef0123456789abcdef."},
    };
    for (const auto& c : cases) {
        auto repo = github_repo();
        repo.asset = c.asset;
        repo.content_mod = c.content_mod;
        lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"x", repo, {}, false, {}});
        const auto card = *lv::flat_mods_page(shell, shell.mods, {}).github;
        EXPECT_TRUE(card.prompt);
        EXPECT_EQ(card.what, c.what);
    }
    // A text that is no link is told at once; the shown source stays and nothing is asked.
    shell.mods.github_link = "nonsense";
    lv::add_from_github(shell, hooks, {});
    EXPECT_EQ(started.count("github-ask"), 1u) << "a refused text starts no question";
    {
        const auto refused = *lv::flat_mods_page(shell, shell.mods, {}).github;
        EXPECT_TRUE(refused.prompt);
        EXPECT_FALSE(refused.busy);
        EXPECT_EQ(refused.what, "The source at commit 89abcdef0123456789abcdef0123456789abcdef.");
        ASSERT_TRUE(refused.problem);
        EXPECT_TRUE(refused.problem->starts_with("nonsense is not a GitHub link")) << *refused.problem;
    }
    lv::trust_github(shell, hooks, std::nullopt, {});
    ASSERT_EQ(started.count("github-install"), 1u);
    EXPECT_FALSE(started.requests.back().find("all"));
    auto card = *lv::flat_mods_page(shell, shell.mods, {}).github;
    EXPECT_FALSE(card.prompt) << "the prompt goes while the source downloads";
    EXPECT_EQ(card.busy_text, "Downloading o/r @ v1…");
    ASSERT_TRUE(card.problem) << "the last outcome stays until the download's own";
    EXPECT_TRUE(card.problem->starts_with("nonsense is not a GitHub link")) << *card.problem;

    lv::apply_github_message(shell, settings, hooks,
                             sm::RepoChoices{github_repo(), {{"a", "1.0", "/c/a.tvnmod"}, {"b", "2.0", "/c/b.tvnmod"},
                                                             {"c", "3.0", "/c/c.tvnmod"}}});
    card = *lv::flat_mods_page(shell, shell.mods, {}).github;
    EXPECT_EQ(card.choose_text, "o/r holds 3 mods. Install which?");
    ASSERT_EQ(card.picks.size(), 3u);
    EXPECT_EQ(card.picks[2].id, "github-pick-2");
    EXPECT_EQ(card.picks[1].label, "b 2.0");
    lv::trust_github(shell, hooks, std::nullopt, {});
    ASSERT_EQ(started.count("github-install"), 2u);
    ASSERT_TRUE(started.requests.back().find("all"));
    EXPECT_TRUE(*started.requests.back().find("all")->as_bool()) << "Install all";
    {
        // The pick installs from the bundles the download left, fetching nothing again.
        const auto* bundles = started.requests.back().find("bundles");
        ASSERT_TRUE(bundles && bundles->as_array());
        std::vector<std::string> paths;
        for (const auto& b : *bundles->as_array()) paths.emplace_back(b.as_string()->view());
        EXPECT_EQ(paths, (std::vector<std::string>{"/c/a.tvnmod", "/c/b.tvnmod", "/c/c.tvnmod"}));
    }
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).github->busy_text, "Installing…")
        << "the picked source is downloaded already";

    lv::apply_github_message(shell, settings, hooks, sm::InstallFinished{false, "Installed a 1.0, b 2.0, c 3.0."});
    lv::settle_github_card(shell);
    EXPECT_EQ(shell.mods.github_link, "");
    card = *lv::flat_mods_page(shell, shell.mods, {}).github;
    EXPECT_EQ(card.done, "Installed a 1.0, b 2.0, c 3.0.");
    EXPECT_FALSE(card.problem);

    // A refused link keeps the text for the player to mend.
    shell.mods.github_link = "not a link";
    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"not a link", {}, {}, false, "Paste a GitHub link."});
    lv::settle_github_card(shell);
    EXPECT_EQ(shell.mods.github_link, "not a link");
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).github->problem, "Paste a GitHub link.");

    // An installed mod's check names its own repository, whatever the link box holds.
    sm::ModRow row;
    row.project = "gems";
    row.github = true;
    row.owner = "ann";
    row.repo = "gems";
    lv::check_github_mod(shell, hooks, {}, row);
    ASSERT_EQ(started.count("github-ask"), 2u);
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, {}).github->busy_text, "Asking GitHub about ann/gems…");
    lv::apply_github_message(shell, settings, hooks, sm::RepoAnswer{"x", github_repo(), "gems", false, {}});
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).github->busy_text);
}

// A row's jar check as its verdict pill and reason line (the one line every
// view of a result reads), and Update all over the updates found.
TEST(FlatMods, RowVerdictsAndUpdateAll) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    shell.browser.searched = true;
    shell.browser.results = {hit("a", content::SourceId::Modrinth), hit("b", content::SourceId::Modrinth),
                             hit("c", content::SourceId::Modrinth), hit("d", content::SourceId::Modrinth),
                             hit("e", content::SourceId::Modrinth), hit("f", content::SourceId::Modrinth)};
    auto& checks = shell.browser.port_checks;
    checks[{content::SourceId::Modrinth, "a"}] = {};
    checks[{content::SourceId::Modrinth, "b"}] = {false, "1.2", {}};
    checks[{content::SourceId::Modrinth, "c"}] = {false, {}, "No version of c ports to Torvane."};
    checks[{content::SourceId::Modrinth, "e"}] = {false, {}, "Offline.", true};
    checks[{content::SourceId::Modrinth, "f"}] = {false, "2.0", "Its recipes stay behind.", false, true};
    auto page = lv::flat_mods_page(shell, shell.mods, {});
    // No row carries a line of its own for the check (a row has no place for
    // one): its verdict is the pill, its text the reason, as on the glass rows
    // and the project page.
    static_assert(!has_port_line<lv::FlatModsPage::Row>);
    struct Want {
        const char* verdict;
        int tone;
        std::optional<std::string> reason;
    };
    const Want wants[] = {
        {"Partly", 1, "Checking its jar…"},
        {"Works", 0, std::nullopt},
        {"Doesn't run", 2, "No version of c ports to Torvane."},
        {"Partly", 1, "Checking its jar…"},
        {"Partly", 1, "Not checked: Offline."},
        {"Partly", 1, "Its recipes stay behind."},
    };
    ASSERT_EQ(page.rows.size(), std::size(wants));
    for (std::size_t i = 0; i < std::size(wants); ++i) {
        SCOPED_TRACE(page.rows[i].project);
        EXPECT_EQ(page.rows[i].verdict, wants[i].verdict);
        EXPECT_EQ(page.rows[i].tone, wants[i].tone);
        EXPECT_EQ(page.rows[i].reason, wants[i].reason);
    }
    // What stands where Install would: the check still coming, nothing for a mod that doesn't run.
    EXPECT_EQ(page.rows[0].install_word, "Checking");
    EXPECT_FALSE(page.rows[0].install_button);
    EXPECT_TRUE(page.rows[1].install_button);
    EXPECT_FALSE(page.rows[2].install_word);
    EXPECT_FALSE(page.rows[2].install_button);
    // A Java mod whose check was never asked for waits on it, as the glass rows do.
    EXPECT_EQ(page.rows[3].install_word, "Checking");
    EXPECT_FALSE(page.rows[3].install_button);
    EXPECT_TRUE(page.rows[4].install_button) << "a check not made says nothing of how it runs";
    EXPECT_TRUE(page.rows[5].install_button);

    EXPECT_FALSE(page.update_all);
    shell.browser.updates[{content::SourceId::Torvane, "gems"}] = "2.0";
    shell.browser.updates[{content::SourceId::Modrinth, "ore"}] = "1.1";
    page = lv::flat_mods_page(shell, shell.mods, {});
    EXPECT_EQ(page.update_all, "Update all (2)");
    EXPECT_TRUE(page.update_all_enabled);
    // The installed rows name the items, in their order and by their titles;
    // a project of the same id from another source is not the one updated.
    const auto row = [](std::string project, content::SourceId source, std::string title) {
        sm::ModRow r;
        r.project = std::move(project);
        r.source = static_cast<std::uint64_t>(source);
        r.title = std::move(title);
        return r;
    };
    const std::vector<sm::ModRow> installed = {row("ore", content::SourceId::CurseForge, "Ore (CurseForge)"),
                                               row("ore", content::SourceId::Modrinth, "Ore Finder"),
                                               row("wood", content::SourceId::Modrinth, "Wood"),
                                               row("gems", content::SourceId::Torvane, "Gems Plus")};
    lv::update_all_installed(shell, hooks, {}, installed);
    ASSERT_EQ(started.count("content-update-all"), 1u);
    const auto& items = *started.requests.back().find("items")->as_array();
    ASSERT_EQ(items.size(), 2u);
    const std::pair<std::string_view, std::string_view> wanted[] = {{"ore", "Ore Finder"}, {"gems", "Gems Plus"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i].find("project")->as_string()->view(), wanted[i].first);
        EXPECT_EQ(items[i].find("title")->as_string()->view(), wanted[i].second);
    }
    const auto source_name = [](content::SourceId id) {
        return json::EnumNames<shared_enums::SourceId>::names.at(static_cast<std::size_t>(id));
    };
    EXPECT_EQ(items[0].find("source")->as_string()->view(), source_name(content::SourceId::Modrinth));
    EXPECT_EQ(items[1].find("source")->as_string()->view(), source_name(content::SourceId::Torvane));
    // Its line says so before the job's first step arrives.
    const auto line = lv::install_progress_line(shell);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->label, "Updating");
    EXPECT_EQ(line->step, "Updating…  0%");
    EXPECT_FALSE(lv::flat_mods_page(shell, shell.mods, {}).update_all) << "the updates are asked for again after it";
    lv::update_all_installed(shell, hooks, {}, installed);
    EXPECT_EQ(started.count("content-update-all"), 1u);
}

}  // namespace

namespace {

// A version's facts: its date, loaders, its last four game versions the last
// first, then its primary file with the size in MB; an empty or cut date
// keeps its place.
TEST(FlatMods, AVersionsFacts) {
    const auto version = [](std::string date, std::vector<std::string> games, std::vector<content::ModrinthFile> files) {
        content::ModrinthVersion v;
        v.date_published = std::move(date);
        v.game_versions = std::move(games);
        v.loaders = {"fabric", "quilt"};
        v.files = std::move(files);
        return v;
    };
    content::ModrinthFile first, primary;
    first.filename = "a.jar";
    first.size = 100'000;
    primary.filename = "tool.jar";
    primary.size = 2'300'000;
    primary.primary = true;
    struct Case {
        const char* name;
        content::ModrinthVersion version;
        std::string facts;
    };
    const Case cases[] = {
        {"the last four, newest first", version("2024-06-01T10:00:00Z", {"1.20.1", "1.20.4", "1.21", "1.21.1", "1.21.4"}, {first, primary}),
         "2024-06-01 \u00b7 fabric, quilt \u00b7 1.21.4, 1.21.1, 1.21, 1.20.4 \u00b7 tool.jar \u00b7 2.3 MB"},
        {"no files, no file part", version("2024-06-01", {"1.21"}, {}), "2024-06-01 \u00b7 fabric, quilt \u00b7 1.21"},
        {"the first file when none is primary", version("2024-06-01", {}, {first}),
         "2024-06-01 \u00b7 fabric, quilt \u00b7  \u00b7 a.jar \u00b7 0.1 MB"},
        {"an empty date", version("", {"1.21"}, {}), " \u00b7 fabric, quilt \u00b7 1.21"},
        {"a short date", version("2024-06", {"1.21"}, {}), " \u00b7 fabric, quilt \u00b7 1.21"},
    };
    for (const auto& c : cases) EXPECT_EQ(launcher_view::version_facts(c.version), c.facts) << c.name;
}

}  // namespace

namespace {

// A result row's detail line names the author, the short download count,
// the source and the license, each left out when missing; Page opens the
// project's web page where it has one, and a registry row carries the
// registry's trust notes.
TEST(FlatMods, AResultRowsDetailPageAndNotes) {
    lv::Shell shell;
    shell.browser.searched = true;
    auto bare = hit("bare", content::SourceId::Modrinth);
    bare.author.clear();
    bare.license.clear();
    bare.page.clear();
    shell.browser.results = {hit("gems", content::SourceId::Torvane), bare};
    shell.browser.trust_notes["gems"] = {"Made by Ann", "Signed"};
    shell.browser.port_checks[{content::SourceId::Modrinth, "bare"}] = {false, "1.0", {}};
    const auto page = lv::flat_mods_page(shell, shell.mods, {});
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].detail, "by ann \u00B7 1.2M downloads \u00B7 MIT") << "ann's registry project names no source";
    EXPECT_EQ(page.rows[0].page_id, "mods-page-gems");
    EXPECT_EQ(page.rows[0].page_url, "https://example.org/gems");
    EXPECT_EQ(page.rows[0].trust, "Made by Ann \u00B7 Signed");
    EXPECT_EQ(page.rows[0].verdict, "Works");
    EXPECT_EQ(page.rows[0].initial, "T");
    EXPECT_EQ(page.rows[1].detail, "1.2M downloads \u00B7 from Modrinth");
    EXPECT_EQ(page.rows[1].page_id, "");
    EXPECT_FALSE(page.rows[1].trust) << "Modrinth has no trust notes";
}

// A result row's detail line and its project page's stats line name where
// the project comes from only when that is known: Modrinth and CurseForge
// always, the registry only for the game project's own projects.
TEST(FlatMods, TheSourceIsNamedOnlyWhenKnown) {
    struct Case {
        const char* name;
        content::SourceId source;
        bool official;
        const char* row, *stats;
    };
    const Case cases[] = {
        {"the game project's own", content::SourceId::Torvane, true, "by ann \u00B7 1.2M downloads \u00B7 from Torvane \u00B7 MIT",
         "1,234,567 downloads \u00B7 MIT \u00B7 from Torvane"},
        {"another's in the registry", content::SourceId::Torvane, false, "by ann \u00B7 1.2M downloads \u00B7 MIT",
         "1,234,567 downloads \u00B7 MIT"},
        {"from Modrinth", content::SourceId::Modrinth, false, "by ann \u00B7 1.2M downloads \u00B7 from Modrinth \u00B7 MIT",
         "1,234,567 downloads \u00B7 MIT \u00B7 from Modrinth"},
        {"from CurseForge", content::SourceId::CurseForge, false,
         "by ann \u00B7 1.2M downloads \u00B7 from CurseForge \u00B7 MIT", "1,234,567 downloads \u00B7 MIT \u00B7 from CurseForge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Shell shell;
        launcher_view_test::Started started;
        shell.browser.searched = true;
        shell.browser.results = {hit("ore", c.source)};
        if (c.official) shell.browser.official.insert("ore");
        const auto page = lv::flat_mods_page(shell, shell.mods, {});
        ASSERT_EQ(page.rows.size(), 1u);
        EXPECT_EQ(page.rows[0].detail, c.row);
        lv::open_result_project(shell, started.hooks(), "ore");
        const auto project = lv::flat_mods_page(shell, shell.mods, {}).project;
        ASSERT_TRUE(project);
        EXPECT_EQ(project->stats_line, c.stats);
    }
}

}  // namespace

namespace {

// Data packs go into a world: the flat page names the target's worlds as
// buttons, the chosen one marked, or says the instance has none yet.
TEST(FlatMods, ADataPackNamesTheWorldsItGoesInto) {
    lv::Shell shell;
    shell.mods.content_kind = 4;
    lv::ModsTarget target;
    target.name = "Survival";
    auto page = lv::flat_mods_page(shell, shell.mods, target);
    EXPECT_EQ(page.target_line,
              "A data pack goes into a world, and Survival has none yet: create one in the game, then come back.");
    EXPECT_TRUE(page.worlds.empty());

    lv::keep_worlds(shell.mods, {{"alpha", "Alpha"}, {"beta", "Beta"}});
    page = lv::flat_mods_page(shell, shell.mods, target);
    EXPECT_EQ(page.target_line, "Installs into a world of Survival; the game turns the pack on when the world opens.");
    ASSERT_EQ(page.worlds.size(), 2u);
    EXPECT_EQ(page.worlds[0].id, "mods-world-0");
    EXPECT_EQ(page.worlds[0].label, "Alpha");
    EXPECT_TRUE(page.worlds[0].selected) << "the first world is chosen";
    lv::pick_world(shell.mods, 1);
    EXPECT_TRUE(lv::flat_mods_page(shell, shell.mods, target).worlds[1].selected);

    shell.mods.content_kind = 2;
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, target).target_line, "Installs into Survival.");
    // With another instance in the side list the line says it can be picked there.
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, target, 2).target_line,
              "Installs into Survival: pick another instance on the left.");
    // A modpack makes its own instance, and with no instance at all there is
    // nowhere to install into: no line says where, nor any world.
    shell.mods.content_kind = 1;
    EXPECT_EQ(lv::flat_mods_page(shell, shell.mods, target, 2).target_line, "");
    for (const std::uint8_t kind : {0, 2, 3, 4}) {
        shell.mods.content_kind = kind;
        const auto none = lv::flat_mods_page(shell, shell.mods, target, 0);
        EXPECT_EQ(none.target_line, "") << int(kind);
        EXPECT_TRUE(none.worlds.empty()) << int(kind);
    }
}

}  // namespace
