// The glass Mods page as plain data: its short counts, stars and checksums,
// the sort choices by listing, the search box's placeholder, the rows'
// actions, the pane's project and its two-click removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "i18n/i18n.hpp"
#include "launcher_view/mods/flat_mods.hpp"
#include "launcher_view/mods/glass_mods.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace lv = launcher_view;
using lv::GlassModsPage;

lv::ModsTarget java_fabric() {
    return {.instance = "modded", .name = "Modded", .java_minecraft = "1.21.1", .java_loader = "fabric"};
}

// The game's own instance, named as the window names it.
lv::ModsTarget torvane_target() {
    lv::ModsTarget t;
    t.name = "Torvane";
    return t;
}

content::ModrinthHit hit(std::string id, content::SourceId source = content::SourceId::Torvane,
                        installed::Kind kind = installed::Kind::Mod) {
    content::ModrinthHit h;
    h.id = h.slug = id;
    h.title = "title " + id;
    h.description = "A summary.";
    h.author = "ann";
    h.downloads = 1500;
    h.source = source;
    h.kind = kind;
    // As the sources list them: the registry's own content, a Fabric mod for a game it ports.
    if (source == content::SourceId::Torvane) h.categories = {"torvane"};
    else if (kind == installed::Kind::Mod) h.versions = {"1.21.4"}, h.categories = {"fabric"};
    return h;
}

std::vector<std::string> ids(const std::vector<GlassModsPage::Pill>& pills) {
    std::vector<std::string> out;
    for (const auto& p : pills) out.push_back(p.id);
    return out;
}

TEST(GlassMods, CountsStarsAndChecksums) {
    const std::pair<std::uint64_t, std::string_view> counts[] = {
        {0, "0"}, {999, "999"}, {1000, "1.0k"}, {1500, "1.5k"}, {999999, "1000.0k"}, {1000000, "1.0M"}, {2300000, "2.3M"}};
    for (const auto& [n, text] : counts) EXPECT_EQ(lv::compact_count(n), text) << n;
    const std::pair<float, int> stars[] = {{4.5f, 5}, {4.4f, 4}, {0.5f, 1}, {-2.0f, 0}, {7.0f, 5}, {0.0f, 0}};
    for (const auto& [average, lit] : stars) EXPECT_EQ(lv::lit_stars(average), lit) << average;
    const std::pair<std::string_view, std::string_view> sums[] = {
        {"sha1:0123456789abcdef0123", "sha1:0123456789abcdef0123"},  // 20 characters stay whole
        {"0123456789abcdef01234", " 0123456789ab\u2026def01234"},      // 21 without ":" start with the blank
        {"sha512:0123456789abcdef0123456789abcdef", "sha512 0123456789ab\u202689abcdef"},
        {"", ""},
    };
    for (const auto& [text, shown] : sums) EXPECT_EQ(lv::short_checksum(text), shown) << text;
}

// The registry's ratings reach the pane through the search's answers: none
// until they could be loaded, then "No ratings yet" or the lit stars with
// the average and the short count; a new search forgets them.
TEST(GlassMods, TheRatingsLineFollowsTheRegistrysRatings) {
    lv::Shell shell;
    const lv::ShellHooks hooks;
    namespace sm = shell_messages;
    shell.browser.search_generation = 1;
    ASSERT_TRUE(lv::apply_browser_message(shell, hooks, sm::SearchResults{1, 0, {hit("a"), hit("b"), hit("c")}, std::nullopt}));
    EXPECT_FALSE(lv::rating_line(shell.browser, "a"));
    lv::apply_browser_message(shell, hooks,
                              sm::Ratings{{{"a", true, 12345, 4.5}, {"b", true, 3, 4.44}, {"c", false, 0, 0}}});
    const struct {
        const char* id;
        int lit;
        const char* text;
    } lines[] = {{"a", 5, "4.5 (12.3k)"}, {"b", 4, "4.4 (3)"}, {"c", 0, "No ratings yet"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.id);
        const auto line = lv::rating_line(shell.browser, l.id);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->lit, l.lit);
        EXPECT_EQ(line->text, l.text);
        EXPECT_EQ(line->rated, l.lit > 0);
    }
    EXPECT_FALSE(lv::rating_line(shell.browser, "z")) << "a project the answer did not name";
    shell.browser.search_generation = 2;
    lv::apply_browser_message(shell, hooks, sm::SearchResults{2, 0, {hit("a")}, std::nullopt});
    EXPECT_FALSE(lv::rating_line(shell.browser, "a"));
}

// Four choices for the registry's own listing, six everywhere else; a stored
// order the menu does not offer reads as the best match.
TEST(GlassMods, SortChoicesByListing) {
    struct Case {
        const char* name;
        std::uint8_t kind, source;
        bool java;
        std::size_t choices;
    };
    const Case cases[] = {{"registry mods, Torvane target", 2, 2, false, 4},
                          {"registry shader packs", 3, 2, true, 4},
                          {"registry mods, Java target", 2, 2, true, 6},
                          {"Modrinth resource packs", 0, 0, false, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Shell shell;
        shell.mods.content_kind = c.kind;
        shell.mods.source = c.source;
        const auto page = lv::glass_mods_page(shell, shell.mods, c.java ? java_fabric() : lv::ModsTarget{}, 1280, 1);
        EXPECT_EQ(page.sort_choices.size(), c.choices);
        EXPECT_EQ(page.sort_choices.front().id, "mods-sort-pick-Best match");
    }
    lv::Shell shell;
    shell.mods.sort = content::SearchSort::Follows;
    const auto page = lv::glass_mods_page(shell, shell.mods, {}, 1280, 1);
    EXPECT_EQ(ids(page.sort_choices), (std::vector<std::string>{"mods-sort-pick-Best match", "mods-sort-pick-Downloads",
                                                                 "mods-sort-pick-Newest", "mods-sort-pick-Updated"}));
    EXPECT_EQ(page.sort_label, "Sort by: Best match");
    EXPECT_TRUE(page.sort_choices.front().selected);
}

// A pick closes the menu and searches again from the first row with that
// order; the best match asks the source for none.
TEST(GlassMods, PickingASortSearchesAgain) {
    lv::Shell shell;
    shell.mods.glass = true;
    shell.mods.source = 0;
    shell.sort_menu_open = true;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    lv::pick_glass_sort(shell, hooks, {}, 2);
    EXPECT_FALSE(shell.sort_menu_open);
    ASSERT_EQ(started.count("content-search"), 1u);
    EXPECT_EQ(started.requests.back().find("search")->find("sort")->as_string()->view(), "follows");
    shell.browser.searching = false;
    lv::pick_glass_sort(shell, hooks, {}, lv::best_match_sort);
    ASSERT_EQ(started.count("content-search"), 2u);
    const auto* sort = started.requests.back().find("search")->find("sort");
    EXPECT_TRUE(!sort || sort->is_null());
}

TEST(GlassMods, ThePlaceholderAndTheTargetLine) {
    lv::Shell shell;
    shell.browser.searched = true;
    shell.browser.results.assign(12, hit("a"));
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, {}, 1280, 1).placeholder, "Search 12 Torvane mods");
    shell.browser.has_more = true;
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, {}, 1280, 1).placeholder, "Search Torvane mods");
    shell.mods.query = "ore";
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, {}, 1280, 1).placeholder, "Search, then Enter");
    shell.mods.query.clear();
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, java_fabric(), 1280, 1).placeholder, "Search, then Enter");
    {
        // A registry that did not load counts nothing: it says so instead.
        lv::Shell failed;
        failed.browser.searched = true;
        failed.browser.results_error = "The mod registry answered 404.";
        EXPECT_EQ(lv::glass_mods_page(failed, failed.mods, {}, 1280, 1).placeholder, "Torvane's registry is unavailable");
    }
    shell.mods.source = 0;
    shell.mods.content_kind = 1;
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, {}, 1280, 1).placeholder, "Search resource packs and modpacks");

    const auto torvane = torvane_target();
    EXPECT_EQ(lv::install_target_line(torvane, 1), "Installs into Torvane.");
    EXPECT_EQ(lv::install_target_line(torvane, 2), "Installs into Torvane: pick another instance on the left.");
    EXPECT_TRUE(lv::glass_mods_page(shell, shell.mods, torvane, 1200, 1).wide);
    EXPECT_FALSE(lv::glass_mods_page(shell, shell.mods, torvane, 1199, 1).wide);
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, {}, 1280, 0).subtitle,
              "Everything you install goes into Torvane. Pick another instance on the left to fill that one.");
    {
        lv::Shell listed;
        listed.browser.searched = true;
        listed.browser.results = {hit("a")};
        EXPECT_EQ(lv::glass_mods_page(listed, listed.mods, {}, 1280, 0).detail->button_label, "Install in Torvane")
            << "the pane names the subtitle's target";
    }
    // With no instance at all there is nowhere to install into, so no line says where.
    for (const std::uint8_t kind : {0, 2, 3, 4}) {
        shell.mods.content_kind = kind;
        EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, {}, 1280, 0).target_line, "") << int(kind);
    }
}

// Each row's action: installed, its jar still checked (or its check not yet
// asked for), being installed, not running at all, or Install (dimmed while
// another install runs), also where the check could not be made.
TEST(GlassMods, TheRowsActions) {
    lv::Shell shell;
    shell.browser.searched = true;
    shell.browser.results = {hit("held"), hit("checked", content::SourceId::Modrinth), hit("busy"),
                             hit("broken", content::SourceId::Modrinth), hit("free"),
                             hit("pack", content::SourceId::Modrinth, installed::Kind::Modpack),
                             hit("unasked", content::SourceId::Modrinth), hit("failed", content::SourceId::Modrinth)};
    shell.browser.installed_state[{content::SourceId::Torvane, "held"}] = {"v1", "1.0"};
    shell.browser.port_checks[{content::SourceId::Modrinth, "checked"}] = {};
    shell.browser.port_checks[{content::SourceId::Modrinth, "broken"}] = {false, std::nullopt, "It needs Forge."};
    shell.browser.port_checks[{content::SourceId::Modrinth, "failed"}] = {false, std::nullopt, "Offline.", true};
    shell.browser.current_install = lv::BrowserState::Install{"Asking Torvane…", 0.424f};
    shell.mods.installing = "busy";
    const auto page = lv::glass_mods_page(shell, shell.mods, torvane_target(), 1280, 1);
    using A = GlassModsPage::Action;
    const std::tuple<std::string_view, std::string_view, A, std::string_view> rows[] = {
        {"mods-row-held", "Installed", A::Disabled, "1.5k"},
        {"mods-row-checked", "Checking…", A::Disabled, "Partly"},
        {"mods-row-busy", "Installing…", A::Disabled, "1.5k"},
        {"mods-row-broken", "", A::None, "Doesn't run"},
        {"mods-row-free", "Install", A::Disabled, "1.5k"},
        {"mods-row-pack", "Import as an instance", A::Disabled, "Partly"},  // a modpack runs what ports
        {"mods-row-unasked", "Checking…", A::Disabled, "Partly"},
        {"mods-row-failed", "Install", A::Disabled, "Partly"},
    };
    ASSERT_EQ(page.rows.size(), std::size(rows));
    for (std::size_t i = 0; i < page.rows.size(); ++i) {
        const auto& [id, label, action, status] = rows[i];
        SCOPED_TRACE(id);
        EXPECT_EQ(page.rows[i].id, id);
        EXPECT_EQ(page.rows[i].action_label, label);
        EXPECT_EQ(page.rows[i].action, action);
        EXPECT_EQ(page.rows[i].status, status);
    }
    EXPECT_EQ(page.rows[5].byline, "Modpack") << "a modpack's row names its kind, a mod's its author";
    EXPECT_EQ(page.rows[0].byline, "ann");
    EXPECT_EQ(page.status_label, "Installing");
    EXPECT_EQ(page.status_step, "Asking Torvane…  42%");
    ASSERT_TRUE(page.detail);
    EXPECT_EQ(page.detail->project, "held") << "the first row with none picked";
    EXPECT_TRUE(page.rows[0].selected);
}

// What a project's source lists tells how it fits before any jar is read,
// each sentence looked up in the window's language before its version goes
// in; a Java Edition game takes its own mods and resource packs as they are;
// a Java mod's jar check then tells, one that could not be made telling
// nothing of how it runs.
TEST(GlassMods, TheFitFromWhatTheSourceLists) {
    constexpr i18n::Language german = 3;
    i18n::testing::replace_catalogue(german, R"({
        "Made for {version}: the game may refuse it.": "Für {version} gemacht: Das Spiel lehnt es vielleicht ab.",
        "Made for Torvane on {version}.": "Für Torvane {version} gemacht.",
        "Not checked: {error}": "Nicht geprüft: {error}"})");
    i18n::set_language(german);
    using Tone = GlassModsPage::Tone;
    auto listed = [](content::ModrinthHit h, std::vector<std::string> versions, std::vector<std::string> categories) {
        h.versions = std::move(versions);
        h.categories = std::move(categories);
        return h;
    };
    struct Case {
        const char* name;
        content::ModrinthHit hit;
        bool java;
        Tone tone;
        std::optional<std::string> explanation;
        std::optional<lv::BrowserState::PortCheck> check = std::nullopt;
    };
    const std::string data_pack =
        "Torvane runs a data pack's functions, function tags, predicates and item modifiers; not yet its recipes, "
        "loot tables, advancements, other tags or worldgen.";
    const Case cases[] = {
        {"a data pack for an older game", listed(hit("d", content::SourceId::Modrinth, installed::Kind::DataPack),
                                                 {"1.20"}, {"datapack"}),
         false, Tone::Partly, "Für 1.20 gemacht: Das Spiel lehnt es vielleicht ab. " + data_pack},
        {"a registry mod of another build", listed(hit("r"), {"25.1"}, {"torvane"}), false, Tone::Cannot,
         "Für Torvane 25.1 gemacht."},
        {"a shader pack for another game", listed(hit("s", content::SourceId::Modrinth, installed::Kind::Shader),
                                                  {"26.3"}, {"iris"}),
         false, Tone::Cannot, "Not one of Torvane's own shader packs."},
        {"a Java mod for a Java game", listed(hit("j", content::SourceId::Modrinth), {"1.20.1"}, {}), true, Tone::Works,
         std::nullopt},
        {"a Java mod its check not asked for yet", hit("m", content::SourceId::Modrinth), false, Tone::Partly,
         "Checking its jar…"},
        {"a Java mod that ports", hit("m", content::SourceId::Modrinth), false, Tone::Works, std::nullopt,
         lv::BrowserState::PortCheck{false, "1.0", std::nullopt}},
        {"a Java mod whose check found no port", hit("m", content::SourceId::Modrinth), false, Tone::Cannot,
         "It needs Forge.", lv::BrowserState::PortCheck{false, std::nullopt, "It needs Forge."}},
        {"a Java mod whose check could not be made", hit("m", content::SourceId::Modrinth), false, Tone::Partly,
         "Nicht geprüft: Offline.", lv::BrowserState::PortCheck{false, std::nullopt, "Offline.", true}},
        // A version that ports, but only in part: its summary says what stays behind.
        {"a Java mod that ports in part", hit("m", content::SourceId::Modrinth), false, Tone::Partly,
         "Its recipes stay behind.",
         lv::BrowserState::PortCheck{false, "1.0", "Its recipes stay behind.", false, true, {"blocks"}, {"recipes"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Shell shell;
        shell.browser.searched = true;
        shell.browser.results = {c.hit};
        if (c.check) shell.browser.port_checks[{c.hit.source, c.hit.id}] = *c.check;
        const auto page = lv::glass_mods_page(shell, shell.mods, c.java ? java_fabric() : torvane_target(), 1280, 1);
        ASSERT_TRUE(page.detail);
        EXPECT_EQ(page.detail->tone, c.tone);
        EXPECT_EQ(page.detail->explanation, c.explanation);
        EXPECT_EQ(page.detail->button_id == "mods-detail-cannot", c.tone == Tone::Cannot);
        // A registry row shows its downloads where the others show the fit.
        ASSERT_EQ(page.rows.size(), 1u);
        if (c.hit.source != content::SourceId::Torvane) {
            EXPECT_EQ(page.rows[0].tone, c.tone);
        }
    }
    i18n::testing::replace_catalogue(german, std::string(i18n::catalogue(german)));
    i18n::set_language(i18n::english);
}

// The pane shows the picked row (the first when the pick is gone), keeps it
// while a new search of the same listing has no answer, and removes an
// installed project only at the second click.
TEST(GlassMods, ThePaneAndItsRemoval) {
    lv::Shell shell;
    shell.browser.searched = true;
    shell.browser.results = {hit("a"), hit("b")};
    shell.browser.installed_state[{content::SourceId::Torvane, "b"}] = {"v1", "1.0"};
    shell.browser.trust_notes["b"] = {"Reviewed", "Open source"};
    const auto target = torvane_target();
    auto page = lv::glass_mods_page(shell, shell.mods, target, 1280, 1);
    ASSERT_TRUE(page.detail);
    EXPECT_EQ(page.detail->button_id, "mods-detail-install-a");
    EXPECT_EQ(page.detail->button_label, "Install in Torvane");
    EXPECT_EQ(page.detail->fit, "Works in Torvane");
    EXPECT_EQ(page.detail->downloads, "1,500 downloads");
    EXPECT_EQ(page.detail->meta, "by ann") << "a registry project of another author names no source";

    lv::select_result(shell, "b");
    page = lv::glass_mods_page(shell, shell.mods, target, 1280, 1);
    EXPECT_EQ(page.detail->button_id, "mods-detail-remove-b");
    EXPECT_EQ(page.detail->button_label, "Remove from Torvane");
    EXPECT_EQ(page.detail->notes, "Reviewed \u00B7 Open source");
    EXPECT_FALSE(lv::arm_or_remove(shell, "b"));
    page = lv::glass_mods_page(shell, shell.mods, target, 1280, 1);
    EXPECT_EQ(page.detail->button_label, "Remove for good");
    EXPECT_TRUE(page.detail->danger);
    lv::select_result(shell, "a");
    EXPECT_FALSE(shell.mods.armed_remove) << "another row disarms it";
    lv::select_result(shell, "b");
    EXPECT_FALSE(lv::arm_or_remove(shell, "b"));
    EXPECT_TRUE(lv::arm_or_remove(shell, "b"));

    // A new search with no answer yet keeps the pane; another kind's listing drops it.
    shell.browser.results.clear();
    shell.browser.searching = true;
    EXPECT_FALSE(lv::glass_mods_page(shell, shell.mods, target, 1280, 1).detail) << "none while it runs";
    shell.browser.searching = false;
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, target, 1280, 1).detail->project, "b");
    shell.mods.content_kind = 0;
    EXPECT_FALSE(lv::glass_mods_page(shell, shell.mods, target, 1280, 1).detail);
}

// The pane's meta line: who made it, where it comes from when that is
// known, its licence. The registry names itself only for the game project's
// own projects, Modrinth and CurseForge always.
TEST(GlassMods, ThePanesMetaLine) {
    auto made = [](content::ModrinthHit h, std::string author, std::string license) {
        h.author = std::move(author);
        h.license = std::move(license);
        return h;
    };
    struct Case {
        const char* name;
        content::ModrinthHit hit;
        bool official;
        std::string meta;
    };
    const Case cases[] = {
        {"the game project's own", made(hit("own"), "Torvane", "MIT"), true, "by Torvane \u00B7 from Torvane \u00B7 MIT"},
        {"someone else's in the registry", made(hit("ann"), "ann", "MIT"), false, "by ann \u00B7 MIT"},
        {"from Modrinth", made(hit("m", content::SourceId::Modrinth), "ann", "LGPL-3.0"), false,
         "by ann \u00B7 from Modrinth \u00B7 LGPL-3.0"},
        {"from CurseForge, no licence", made(hit("c", content::SourceId::CurseForge), "ann", ""), false,
         "by ann \u00B7 from CurseForge"},
        {"no author, no licence, no source named", made(hit("bare"), "", ""), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Shell shell;
        shell.browser.searched = true;
        shell.browser.results = {c.hit};
        if (c.official) shell.browser.official.insert(c.hit.id);
        const auto page = lv::glass_mods_page(shell, shell.mods, torvane_target(), 1280, 1);
        ASSERT_TRUE(page.detail);
        EXPECT_EQ(page.detail->meta, c.meta);
    }
}

// Data packs go into a world: none says how to make one; two offer a button
// each, the first chosen until another is picked, a vanished choice falls
// back to the first; installs carry the chosen world.
TEST(GlassMods, TheWorldsOfDataPacks) {
    lv::Shell shell;
    shell.mods.content_kind = 4;
    shell.mods.source = 0;
    const auto target = torvane_target();
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, target, 1280, 2).target_line,
              "A data pack goes into a world, and Torvane has none yet: create one in the game, then come back.");
    lv::keep_worlds(shell.mods, {{"w1", "Castle"}, {"w2", "Farm"}});
    auto page = lv::glass_mods_page(shell, shell.mods, target, 1280, 2);
    EXPECT_EQ(page.target_line, "Installs into a world of Torvane; the game turns the pack on when the world opens.");
    ASSERT_EQ(page.worlds.size(), 2u);
    EXPECT_EQ(page.worlds[0].id, "mods-world-0");
    EXPECT_TRUE(page.worlds[0].selected);
    EXPECT_EQ(page.worlds[1].label, "Farm");
    lv::pick_world(shell.mods, 1);
    lv::keep_worlds(shell.mods, {{"w1", "Castle"}, {"w2", "Farm"}});
    EXPECT_EQ(shell.mods.world, "w2") << "a choice still there stays";
    lv::keep_worlds(shell.mods, {{"w3", "New"}});
    EXPECT_EQ(shell.mods.world, "w3");
    lv::keep_worlds(shell.mods, {});
    EXPECT_FALSE(shell.mods.world);

    lv::keep_worlds(shell.mods, {{"w1", "Castle"}});
    shell.browser.results = {hit("dp", content::SourceId::Modrinth, installed::Kind::DataPack)};
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    lv::install_result_row(shell, {}, hooks, target, "dp");
    ASSERT_EQ(started.count("content-install"), 1u) << ::testing::PrintToString(started.jobs);
    EXPECT_EQ(started.requests.back().find("world")->as_string()->view(), "w1");
    shell.mods.content_kind = 1;
    EXPECT_TRUE(lv::glass_mods_page(shell, shell.mods, target, 1280, 2).target_line.empty()) << "a modpack makes its own";
}

TEST(GlassMods, TheTextWhenNothingIsListed) {
    struct Case {
        const char* name;
        std::uint8_t kind, source;
        const char* query;
        bool java;
        const char* text;
    };
    const Case cases[] = {
        {"a query", 2, 2, " ore ", false, "Nothing matches \u201Core\u201D."},
        {"blanks are no query", 2, 2, "   ", false, "Nothing in Torvane's registry matches yet."},
        {"a Java target's mods", 2, 2, "ore", true, "Nothing found for Minecraft 1.21.1 with fabric."},
        {"Modrinth data packs", 4, 0, "", false, "Nothing found that runs in Torvane. Show everything lists the rest."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lv::Shell shell;
        shell.browser.searched = true;
        shell.mods.content_kind = c.kind;
        shell.mods.source = c.source;
        shell.mods.query = c.query;
        EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, c.java ? java_fabric() : lv::ModsTarget{}, 1280, 1).message,
                  c.text);
    }
}

}  // namespace

namespace {

TEST(NativePanel, ElapsedTimes) {
    const std::pair<std::uint64_t, std::string_view> times[] = {
        {0, "0 s"}, {59, "59 s"}, {60, "1 min 0 s"}, {61, "1 min 1 s"}, {3600, "60 min 0 s"}};
    for (const auto& [seconds, text] : times) EXPECT_EQ(lv::elapsed_text(seconds), text) << seconds;
}

// The state of the mods against the build, a failure in its place, the trust
// card naming the mods a build compiles (only Cancel with none), the running
// build's step and time, and the mismatch card; Build only where it helps.
TEST(NativePanel, StatesCardsAndTheBuild) {
    struct Case {
        std::uint8_t state;
        const char* pill;
        const char* message;
        bool build;
    };
    const Case cases[] = {
        {0, "", "No native mod is turned on.", false},
        {1, "Not built", "Torvane doesn't play its native mods yet: build the game with them.", true},
        {2, "Needs rebuild", "The native mods turned on changed since Torvane was built: build again to play them.", true},
        {3, "Up to date", "Up to date: Torvane plays these mods.", false},
    };
    lv::Shell shell;
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    lv::NativeFacts facts{.stamp = "s", .state = 1, .bundles = 2, .mods = {{"a", "1.0"}, {"b", "2.0"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        facts.state = c.state;
        const auto panel = lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "");
        EXPECT_EQ(panel.title, "Native build of Torvane");
        EXPECT_EQ(panel.pill.value_or(""), c.pill);
        EXPECT_EQ(panel.message, c.message);
        EXPECT_EQ(panel.build_button, c.build);
    }
    facts.state = 3;
    shell.native.instance = "torvane";
    shell.native.error = "Install Torvane first.";
    auto panel = lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "");
    EXPECT_FALSE(panel.pill);
    EXPECT_EQ(panel.message, "Install Torvane first.");
    EXPECT_EQ(panel.message_tone, lv::NativePanel::Tone::Danger);
    EXPECT_TRUE(panel.build_button) << "a failed build may be tried again";

    // The card names what the press gathered, not the panel's last read; a failure to gather offers only Cancel.
    lv::ask_native_build(shell, {{}, "a.tvnmod: not a native mod bundle"});
    panel = lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "");
    ASSERT_TRUE(panel.trust);
    EXPECT_EQ(panel.trust->lines.at(1), "Mods: a.tvnmod: not a native mod bundle");
    EXPECT_TRUE(panel.trust->go_id.empty());
    lv::ask_native_build(shell, {{{"a", "1.0"}, {"b", "2.0"}}, std::nullopt});
    panel = lv::native_panel(shell, hooks, lv::NativeFacts{}, {"torvane", "Torvane"}, "");
    ASSERT_TRUE(panel.trust);
    EXPECT_EQ(panel.trust->title, "These mods will run with full access to your computer");
    EXPECT_EQ(panel.trust->lines.at(1), "Mods: a 1.0, b 2.0");
    EXPECT_EQ(panel.trust->go_id, "native-trust");
    EXPECT_FALSE(panel.build_button) << "no Build while the card is open";

    lv::start_instance_build(shell, hooks, false, "torvane");
    launcher_view_test::native_start_goes_on(shell, hooks);
    ASSERT_EQ(started.count("native-build"), 1u);
    started.at += std::chrono::seconds(61);
    panel = lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "");
    EXPECT_EQ(panel.pill, "Building");
    EXPECT_EQ(panel.message, "Starting the build - 1 min 1 s");
    EXPECT_FALSE(panel.trust);
    EXPECT_FALSE(panel.build_button);

    shell_messages::NativeDone done;
    done.error = "Made for other Torvane versions: a needs 0123456";
    lv::native_done(shell, hooks, std::move(done));
    panel = lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "");
    ASSERT_TRUE(panel.mismatch);
    EXPECT_EQ(panel.mismatch->lines.at(0), "a needs 0123456");
    EXPECT_EQ(panel.mismatch->go_id, "native-anyway");
    EXPECT_FALSE(panel.build_button);
}

}  // namespace

namespace {

// A registry project the page installed reads as installed once the install
// ends well, without a new search; a failed one does not.
TEST(GlassMods, AnInstalledRegistryProjectShowsAsHeld) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    shell.browser.results = {hit("ore"), hit("gem")};
    shell.mods.installing = "gem";
    shell.browser.current_install = lv::BrowserState::Install{"Asking Torvane…", 0.5f};
    lv::apply_browser_message(shell, hooks, shell_messages::InstallDone{true, "No.", false});
    EXPECT_FALSE(shell.browser.holds(content::SourceId::Torvane, "gem"));
    lv::apply_browser_message(shell, hooks, shell_messages::InstallDone{false, "Installed.", false});
    EXPECT_TRUE(shell.browser.holds(content::SourceId::Torvane, "gem"));
    EXPECT_FALSE(shell.browser.holds(content::SourceId::Torvane, "ore"));
    EXPECT_EQ(lv::glass_mods_page(shell, shell.mods, torvane_target(), 1280, 1).rows[1].action_label, "Installed");
}

}  // namespace

namespace {

// The profile row shows the profile builds use (the old release switch when
// none is chosen); a choice is saved, forgets that switch and the last step,
// and a failed save keeps the choice in memory with its sentence.
TEST(NativePanel, TheProfileRowStoresTheChoice) {
    const struct {
        std::optional<shared_enums::Profile> profile;
        bool release;
        const char* selected;
    } shown[] = {{std::nullopt, false, "native-profile-Performance build"},
                 {std::nullopt, true, "native-profile-Release build"},
                 {shared_enums::Profile::Dev, true, "native-profile-Dev build"}};
    for (const auto& c : shown) {
        settings::Settings settings;
        settings.native_profile = c.profile;
        settings.native_release = c.release;
        const auto row = lv::native_profiles(settings);
        ASSERT_EQ(row.choices.size(), 3u);
        for (const auto& choice : row.choices) EXPECT_EQ(choice.selected, choice.id == c.selected) << choice.id;
    }

    lv::Shell shell;
    shell.native.summary = "Built in 5 s (performance, first build)";
    settings::Settings settings;
    settings.native_release = true;
    std::vector<settings::Settings> saved;
    std::optional<std::string> refuse;
    lv::ShellHooks hooks;
    hooks.save_settings = [&](const settings::Settings& s) -> base::Result<void> {
        saved.push_back(s);
        if (refuse) return base::fail(*refuse);
        return {};
    };
    lv::pick_native_profile(shell, settings, hooks, 1);
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].native_profile, shared_enums::Profile::Dev);
    EXPECT_FALSE(saved[0].native_release);
    EXPECT_FALSE(shell.native.summary);
    EXPECT_EQ(lv::native_profiles(settings).description,
              "For developing a mod: about 6× faster to rebuild a mod edit, game logic up to about twice as slow");

    refuse = "settings.json: Permission denied (os error 13)";
    lv::pick_native_profile(shell, settings, hooks, 2);
    EXPECT_EQ(settings.native_profile, shared_enums::Profile::Release);
    EXPECT_EQ(shell.settings_save_error, refuse);
    refuse.reset();
    lv::pick_native_profile(shell, settings, hooks, 0);
    EXPECT_FALSE(shell.settings_save_error);
}

}  // namespace

namespace {

// A badge without a picture shows the title's first letter or digit,
// upper-cased, in the rows and the detail pane of both looks; a title with
// neither shows the kit's "?".
TEST(GlassMods, TheBadgeShowsTheTitlesFirstLetterOrDigit) {
    const struct {
        const char* title;
        const char* initial;
    } cases[] = {{"[bracket] mod", "B"}, {"  émile", "É"}, {"(42) things", "4"}, {"ßx", "SS"}, {"---", "?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        lv::Shell shell;
        shell.browser.searched = true;
        auto h = hit("p");
        h.title = c.title;
        shell.browser.results = {h};
        const auto glass = lv::glass_mods_page(shell, shell.mods, torvane_target(), 1280, 1);
        ASSERT_EQ(glass.rows.size(), 1u);
        EXPECT_EQ(glass.rows[0].initial, c.initial);
        ASSERT_TRUE(glass.detail);
        EXPECT_EQ(glass.detail->initial, c.initial);
        const auto flat = lv::flat_mods_page(shell, shell.mods, {});
        ASSERT_EQ(flat.rows.size(), 1u);
        EXPECT_EQ(flat.rows[0].initial, c.initial);
    }
}

// Rows ask for their icons once per address; a cached icon replaces the
// initial badge, and a refused one leaves the badge.
TEST(GlassMods, RowIconsFromThePictureCache) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    auto a = hit("a"), b = hit("b"), c = hit("c"), d = hit("d");
    a.icon_url = b.icon_url = "https://cdn.modrinth.com/data/x/icon.png";
    c.icon_url = "https://cdn.modrinth.com/data/c/icon.png";
    shell.browser.results = {a, b, c, d};
    lv::request_row_icons(shell, hooks);
    lv::request_row_icons(shell, hooks);
    ASSERT_EQ(started.count("content-picture"), 2u) << "one request per address, once";
    EXPECT_EQ(*started.requests[0].find("size")->as_u64(), lv::icon_size);

    lv::apply_browser_message(shell, hooks, shell_messages::ProjectPicture{*a.icon_url, lv::icon_size, shell_messages::PictureFile{"/c/x-128.png", "1"}, {}});
    lv::apply_browser_message(shell, hooks, shell_messages::ProjectPicture{*c.icon_url, lv::icon_size, {}, "too big"});
    lv::apply_project_answers(shell);
    const auto page = lv::glass_mods_page(shell, shell.mods, torvane_target(), 1280, 1);
    ASSERT_EQ(page.rows.size(), 4u);
    EXPECT_EQ(page.rows[0].icon, (shell_messages::PictureFile{"/c/x-128.png", "1"}));
    EXPECT_EQ(page.rows[1].icon, page.rows[0].icon);
    EXPECT_FALSE(page.rows[2].icon) << "a refused picture leaves the initial";
    EXPECT_FALSE(page.rows[3].icon);
    EXPECT_EQ(page.rows[3].initial, "T");
}

// One build runs at a time, for the instance it was started for: another
// instance's panel names it and offers no Build, keeps its own state, and
// does not take that build's failure or last step for its own.
TEST(NativePanel, AnotherInstancesBuildIsNotThisOnes) {
    lv::Shell shell;
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    const lv::NativeFacts facts{.stamp = "s", .state = 1, .bundles = 1, .mods = {{"a", "1.0"}}};
    const lv::PanelInstance survival{"survival", "Survival"}, creative{"creative", "Creative"};
    lv::ask_native_build(shell, {{{"a", "1.0"}}, std::nullopt});
    lv::start_instance_build(shell, hooks, false, "survival");
    launcher_view_test::native_start_goes_on(shell, hooks);
    ASSERT_EQ(started.count("native-build"), 1u);

    auto other = lv::native_panel(shell, hooks, facts, creative, "Survival");
    EXPECT_FALSE(other.pill == std::optional<std::string>("Building"));
    EXPECT_EQ(other.pill, "Not built");
    EXPECT_EQ(other.message, "Creative doesn't play its native mods yet: build the game with them.");
    EXPECT_EQ(other.other_build, "Survival is building: one build at a time.");
    EXPECT_FALSE(other.build_button) << "one build at a time";
    auto own = lv::native_panel(shell, hooks, facts, survival, "Survival");
    EXPECT_EQ(own.pill, "Building");
    EXPECT_FALSE(own.other_build);

    shell_messages::NativeDone done;
    done.error = "Compiling the game failed (exit code: 101).";
    done.instance = "Survival";
    lv::native_done(shell, hooks, std::move(done));
    other = lv::native_panel(shell, hooks, facts, creative, "Survival");
    EXPECT_EQ(other.message, "Creative doesn't play its native mods yet: build the game with them.");
    EXPECT_EQ(other.message_tone, lv::NativePanel::Tone::Text);
    EXPECT_FALSE(other.other_build);
    EXPECT_TRUE(other.build_button) << "its own state asks for a build";
    own = lv::native_panel(shell, hooks, facts, survival, "Survival");
    EXPECT_EQ(own.message, "Compiling the game failed (exit code: 101).");
    EXPECT_EQ(own.message_tone, lv::NativePanel::Tone::Danger);
}

}  // namespace

namespace {

// What a native build plays, from its record: on its base, or on the commit
// mods pinned; the mods it left out each in their own line; nothing without
// a played native build.
TEST(NativePanel, WhatTheBuildPlays) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    lv::NativeFacts facts{.stamp = "s", .state = 3, .bundles = 1, .mods = {{"a", "1.0"}}};
    EXPECT_FALSE(lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "").plays);
    facts.tag = "native-1234567-aaaaaaaaaaaa";
    facts.build = lv::NativeFacts::Build{"Nightly 2026-12-01", "0123456", {}, {"b 2.0 was left out: made for another Torvane version"}};
    auto panel = lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "");
    EXPECT_EQ(panel.plays, "Plays native-1234567-aaaaaaaaaaaa, built on Torvane Nightly 2026-12-01.");
    EXPECT_EQ(panel.left_out, std::vector<std::string>{"b 2.0 was left out: made for another Torvane version"});
    facts.build->pinned_by = {"a", "c"};
    panel = lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "");
    EXPECT_EQ(panel.plays, "Plays native-1234567-aaaaaaaaaaaa, built on Torvane 0123456, the commit pinned by a, c, not on "
                           "Nightly 2026-12-01.");
}

}  // namespace

namespace {

// "Rebuild on Torvane {version}" for a played native build with a version to
// move to, only while nothing builds and no card is open; its card says where
// the instance moves, by the version's label.
TEST(NativePanel, RebuildIsOfferedWhileNothingBuildsAndNoCardIsOpen) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    lv::NativeFacts facts{.stamp = "s", .state = 2, .bundles = 1, .mods = {{"a", "1.0"}}};
    facts.tag = "native-1234567-aaaaaaaaaaaa";
    facts.build = lv::NativeFacts::Build{"v1.2.0", "1234567", {}, {}};
    facts.offer = "nightly-2026-12-30-abcdef0";
    facts.offer_label = "Nightly 2026-12-30";
    EXPECT_EQ(lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "").rebuild_button, "Rebuild on Torvane Nightly 2026-12-30");
    {
        auto none_on = facts;
        none_on.state = 0;
        auto unbuilt = facts;
        unbuilt.build.reset();
        auto nothing_newer = facts;
        nothing_newer.offer.reset();
        for (const auto& other : {none_on, unbuilt, nothing_newer})
            EXPECT_FALSE(lv::native_panel(shell, hooks, other, {"torvane", "Torvane"}, "").rebuild_button);
    }
    shell.native.mismatch = "a needs 0123456";
    EXPECT_FALSE(lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "").rebuild_button) << "the mismatch card is open";
    shell.native.mismatch.reset();

    lv::ask_native_rebuild(shell, *facts.offer, {{{"a", "1.0"}}, std::nullopt});
    auto panel = lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "");
    ASSERT_TRUE(panel.trust);
    EXPECT_EQ(panel.trust->warning,
              "This moves the instance to Torvane Nightly 2026-12-30. It compiles the game from scratch, so it takes "
              "longer than a normal rebuild: up to 30 minutes.");
    EXPECT_FALSE(panel.rebuild_button);
    EXPECT_FALSE(panel.build_button);

    lv::start_instance_build(shell, hooks, false, "torvane");
    launcher_view_test::native_start_goes_on(shell, hooks);
    EXPECT_FALSE(lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "").rebuild_button) << "while it builds";
    shell_messages::NativeDone done;
    done.error = "Compiling the game failed (exit code: 101).";
    lv::native_done(shell, hooks, std::move(done));
    EXPECT_TRUE(lv::native_panel(shell, hooks, facts, {"torvane", "Torvane"}, "").rebuild_button) << "a failed build may be tried again";
}

}  // namespace

namespace {

// What the instance holds is told by source and id: a Modrinth project it
// holds reads as installed in both looks, one of the same id from the
// registry does not, and a Modrinth install the page started shows at once.
TEST(GlassMods, AModrinthProjectTheInstanceHoldsShowsAsInstalled) {
    lv::Shell shell;
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    shell.browser.searched = true;
    shell.browser.results = {hit("glow", content::SourceId::Modrinth, installed::Kind::ResourcePack),
                             hit("dusk", content::SourceId::Modrinth, installed::Kind::ResourcePack),
                             hit("lamp", content::SourceId::Modrinth, installed::Kind::ResourcePack)};
    lv::apply_browser_message(shell, hooks,
                              shell_messages::RegistryInstalled{{{"glow", shell_messages::HeldVersion{"v1", "1.0"},
                                                                  content::SourceId::Modrinth},
                                                                 {"dusk", shell_messages::HeldVersion{"v1", "1.0"},
                                                                  content::SourceId::Torvane}}});
    EXPECT_TRUE(shell.browser.holds(content::SourceId::Modrinth, "glow"));
    EXPECT_FALSE(shell.browser.holds(content::SourceId::Modrinth, "dusk"));
    shell.mods.content_kind = 0;
    shell.mods.source = 0;
    const auto glass = lv::glass_mods_page(shell, shell.mods, torvane_target(), 1280, 1);
    ASSERT_EQ(glass.rows.size(), 3u);
    EXPECT_EQ(glass.rows[0].action_label, "Installed");
    EXPECT_NE(glass.rows[1].action_label, "Installed");
    auto flat = lv::flat_mods_page(shell, shell.mods, torvane_target());
    ASSERT_EQ(flat.rows.size(), 3u);
    EXPECT_EQ(flat.rows[0].install_word, std::optional<std::string>("Installed"));
    EXPECT_FALSE(flat.rows[1].install_word);

    shell.mods.installing = "lamp";
    shell.browser.current_install = lv::BrowserState::Install{"Asking Modrinth…", 0.5f};
    lv::apply_browser_message(shell, hooks, shell_messages::InstallDone{false, "Installed.", false});
    EXPECT_TRUE(shell.browser.holds(content::SourceId::Modrinth, "lamp"));
    // Removed from the instance, it offers its install again.
    lv::forget_installed(shell, "glow");
    EXPECT_FALSE(shell.browser.holds(content::SourceId::Modrinth, "glow"));
}

}  // namespace
