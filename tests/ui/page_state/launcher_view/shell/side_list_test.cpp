// The side list's rows as plain data: sections, state labels and letter tiles.
#include <gtest/gtest.h>

#include "launcher_view/shell/side_list.hpp"

namespace {

namespace lv = launcher_view;

// A section is a run of neighbours with the same group, so equal groups that are not adjacent stay
// apart: A, A, none, A gives three sections holding the indexes 0 and 1, then 2, then 3. The
// entries are positions in the list passed in, not copies of its rows.
TEST(SideList, ConsecutiveGroupsMakeTheSections) {
    const auto sections = lv::side_sections({"A", "A", std::nullopt, "A"});
    // An assertion that stops the test, since the lines below index up to sections[2].
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].group, "A");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces; the one-element list further down needs none.
    EXPECT_EQ(sections[0].entries, (std::vector<std::size_t>{0, 1}));
    EXPECT_FALSE(sections[1].group);
    EXPECT_EQ(sections[2].entries, std::vector<std::size_t>{3});
}

// Each case pairs one entry with one set of facts, so two cases that share an entry show what the
// facts change, and two that share facts show what the entry changes.
TEST(SideList, StateLabels) {
    lv::SideFacts facts;
    facts.installed_versions = {"v2026.1.0", "v1"};
    facts.selected = "v2026.1.0";
    // Only v2026.1.0 counts as complete. That is why an entry pinned to v1, which is installed,
    // still reads "Needs preparing".
    facts.resources_complete = [](std::string_view tag) { return tag == "v2026.1.0"; };
    // Asked with the bare "Atlas", although the entry's name is "port:Atlas". No summary for
    // "Gone" is what makes that row fall back to plain "Modpack".
    facts.port_summary = [](std::string_view port) -> std::optional<std::string> {
        if (port == "Atlas") return "Ported · 12 of 14 mods";
        return std::nullopt;
    };
    // The variants are copies of facts, so every one keeps the two installed versions, the
    // selected one and both callbacks, and adds only what its cases are about.
    auto update = facts;
    update.latest_release = "v2026.2.0";
    auto running = facts;
    running.current = running.running = true;
    auto starting = facts;
    starting.current = starting.starting = true;

    lv::SideEntry game{.name = "Survival", .title = "Survival"};
    // The three pins cover the three states of a build: v9 is not in the installed list, v2026.1.0
    // is installed and complete, v1 is installed but not complete.
    auto pinned_missing = game;
    pinned_missing.pinned = "v9";
    auto pinned_ready = game;
    pinned_ready.pinned = "v2026.1.0";
    auto pinned_unprepared = game;
    pinned_unprepared.pinned = "v1";
    lv::SideEntry java{.name = "Vanilla", .title = "Vanilla", .kind = 1, .java_version = "1.21.4",
                       .loader = 0, .loader_version = "0.16.9"};
    lv::SideEntry port{.name = "port:Atlas", .title = "Atlas", .kind = 2};
    lv::SideEntry gone_port{.name = "port:Gone", .title = "Gone", .kind = 2};
    lv::SideEntry pack{.name = "pack:abc", .title = "ABC", .kind = 3};
    lv::SideFacts nothing;

    // The entry and facts members are references, so the locals above have to stay alive and
    // unchanged until the loop is done.
    struct Case {
        const char* name;
        const lv::SideEntry& entry;
        const lv::SideFacts& facts;
        bool flat;
        const char* text;
        int tone;
    };
    // The order of precedence shows in pairs. With a newer release known, the unpinned game says
    // "Update available" while the one pinned to v2026.1.0 stays "Ready". With a game running, the
    // missing v9 is hidden behind "Running", but the flat look still reports it, just as it leaves
    // out the update.
    const Case cases[] = {
        {"pinned, missing", pinned_missing, facts, false, "v9 is not installed", 2},
        {"nothing installed", game, nothing, false, "No version installed", 4},
        {"newer release", game, update, false, "Update available", 3},
        {"newer release, flat", game, update, true, "Ready", 0},
        {"pinned ready", pinned_ready, update, false, "Ready \u00b7 v2026.1.0", 0},
        {"unprepared", pinned_unprepared, facts, false, "Needs preparing", 2},
        {"java", java, update, false, "Java 1.21.4 \u00b7 Fabric 0.16.9", 0},
        {"port", port, facts, false, "Ported \u00b7 12 of 14 mods", 0},
        {"removed port", gone_port, facts, false, "Modpack", 0},
        {"registry pack", pack, facts, false, "From Torvane's registry", 4},
        // The current entry while a game runs, even with its build missing.
        {"running", pinned_missing, running, false, "Running", 0},
        {"running, flat", pinned_missing, running, true, "v9 is not installed", 2},
        {"starting", game, starting, false, "Starting", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto label = lv::state_label(c.entry, c.facts, c.flat);
        EXPECT_EQ(label.text, c.text);
        // Tones are compared for the glass look only; the tone column of the flat rows is never
        // read.
        if (!c.flat) {
            EXPECT_EQ(label.tone, c.tone);
        }
    }
    // Three answers, not two: true for the unpinned game, whose selected v2026.1.0 is complete,
    // false for the incomplete v1, and no value for a Java entry, which is different from false.
    EXPECT_EQ(lv::flat_ready_dot(game, facts), true);
    EXPECT_EQ(lv::flat_ready_dot(pinned_unprepared, facts), false);
    EXPECT_EQ(lv::flat_ready_dot(java, facts), std::nullopt);
}

TEST(SideList, LetterTiles) {
    constexpr std::uint32_t accent = 0x6b4bff;
    // At size 38 the tile gets radius 10, font size 17 and the heading family; the last size tried
    // below, 96, switches to the display family. The first letter is capitalised and the given
    // colour wins over the accent.
    const auto tile = lv::letter_tile("survival world", "#3a7f2c", accent, 38);
    EXPECT_EQ(tile.radius, 10);
    EXPECT_EQ(tile.font_size, 17);
    EXPECT_EQ(tile.letter, "S");
    EXPECT_EQ(tile.colour, 0x3a7f2cu);
    EXPECT_EQ(tile.family, "Bricolage Grotesque Heading");
    // The letter is the first letter or digit, not the first character: leading spaces are
    // skipped, 4 is accepted as it is, and a name with neither gives a question mark. The é case
    // needs capitals beyond ASCII.
    EXPECT_EQ(lv::letter_tile("***", std::nullopt, accent, 38).letter, "?");
    EXPECT_EQ(lv::letter_tile("  éclair", std::nullopt, accent, 38).letter, "É");
    EXPECT_EQ(lv::letter_tile("  42 Tage", std::nullopt, accent, 38).letter, "4");
    EXPECT_EQ(lv::letter_tile("", std::nullopt, accent, 38).letter, "?");
    // The full mapping: a sharp s is two capitals.
    EXPECT_EQ(lv::letter_tile("ßpiel", std::nullopt, accent, 38).letter, "SS");
    // Georgian keeps its everyday letter: no font here draws its titling capitals.
    EXPECT_EQ(lv::letter_tile("ტორვანე", std::nullopt, accent, 38).letter, "ტ");
    EXPECT_EQ(lv::letter_tile("x", std::nullopt, accent, 96).family, "Bricolage Grotesque Display");
    // The colour text must be readable as a whole. A bad digit, a lone sign, too many digits or
    // none at all each give the accent instead of a partly read number.
    for (const char* unreadable : {"#zz0000", "+", "-", "#123456789", "#"})
        EXPECT_EQ(lv::letter_tile("x", unreadable, accent, 38).colour, accent) << unreadable;
}

}  // namespace

namespace {

// Sets just the two fields that the selection and click rules below are tried with; the rest keep
// their defaults.
lv::SideEntry entry(std::string name, std::uint8_t kind) {
    lv::SideEntry e;
    e.name = std::move(name);
    e.kind = kind;
    return e;
}

// The settings' choice names the current instance; a stale or absent one
// falls back to the home instance, then to the first entry.
TEST(SideList, TheCurrentEntry) {
    // The home instance, "torvane", sits at 1 on purpose, so its fallback can be told from the
    // first entry. No choice gives 1, the name "Gone", which is not in the list, gives 0, and an
    // empty list gives no index at all.
    const std::vector<lv::SideEntry> list = {entry("pack:atlas", 3), entry("torvane", 0), entry("Survival", 0)};
    EXPECT_EQ(lv::current_entry(list, "Survival"), 2u);
    EXPECT_EQ(lv::current_entry(list, std::nullopt), 1u);
    EXPECT_EQ(lv::current_entry(list, "Gone"), 0u);
    EXPECT_EQ(lv::current_entry({}, "Survival"), std::nullopt);
}

// The second argument says whether the row is the current entry. Instance rows follow it; port
// rows ignore it and follow the shell's page, listing and selected port, so a port can be selected
// with false and unselected with true.
TEST(SideList, WhichRowIsSelected) {
    lv::Shell home;
    lv::Shell port_shown;
    port_shown.page = lv::Page::Mods;
    port_shown.mods.content_kind = 1;
    port_shown.selected_port = "Atlas";
    lv::Shell mods_page;
    mods_page.page = lv::Page::Mods;
    // Differs from port_shown only in the listing, which shows that a remembered selected_port is
    // not enough to select the port's row.
    mods_page.mods.content_kind = 2;
    mods_page.selected_port = "Atlas";
    lv::Shell settings_page;
    settings_page.page = lv::Page::Settings;
    const auto instance = entry("Survival", 0);
    const auto port = entry("port:Atlas", 2);
    const auto other_port = entry("port:Beta", 2);
    const auto pack = entry("pack:atlas", 3);
    EXPECT_TRUE(lv::entry_selected(instance, true, home));
    EXPECT_FALSE(lv::entry_selected(instance, false, home));
    EXPECT_FALSE(lv::entry_selected(instance, true, port_shown)) << "the shown port takes the selection";
    EXPECT_TRUE(lv::entry_selected(instance, true, settings_page));
    EXPECT_FALSE(lv::entry_selected(instance, true, settings_page, true)) << "the flat list selects only on Home";
    EXPECT_TRUE(lv::entry_selected(port, false, port_shown));
    EXPECT_FALSE(lv::entry_selected(other_port, false, port_shown));
    EXPECT_FALSE(lv::entry_selected(port, false, home));
    EXPECT_FALSE(lv::entry_selected(port, true, settings_page)) << "a port only while the modpacks listing shows it";
    EXPECT_FALSE(lv::entry_selected(port, false, mods_page));
    EXPECT_TRUE(lv::entry_selected(instance, true, mods_page)) << "other listings leave the instance selected";
    EXPECT_FALSE(lv::entry_selected(pack, true, home)) << "a registry pack's row never";
}

// An instance row saves the choice (the home instance as none), the same
// one again too, and shows Home; a failed save keeps the choice in memory and
// its sentence for the banner; port and pack rows open the Mods page's
// modpacks without touching the selection.
TEST(SideList, RowClicks) {
    std::vector<std::optional<std::string>> saved;
    bool fail = false;
    lv::ShellHooks hooks;
    // Captures fail and saved by reference, so flipping fail further down changes what these same
    // hooks do.
    hooks.save_settings = [&](const settings::Settings& s) -> base::Result<void> {
        if (fail) return base::fail("settings.json: Permission denied (os error 13)");
        saved.push_back(s.instance);
        return {};
    };
    lv::Shell shell;
    shell.page = lv::Page::Settings;
    settings::Settings settings;
    lv::side_entry_clicked(shell, settings, hooks, entry("Survival", 0));
    EXPECT_EQ(shell.page, lv::Page::Home);
    EXPECT_EQ(settings.instance, "Survival");
    lv::side_entry_clicked(shell, settings, hooks, entry("Survival", 0));
    lv::side_entry_clicked(shell, settings, hooks, entry("torvane", 0));
    EXPECT_EQ(saved, (std::vector<std::optional<std::string>>{"Survival", "Survival", std::nullopt}))
        << "the same choice is saved again";

    struct Case {
        const char* name;
        std::uint8_t kind;
        std::optional<std::string> port;  // the port the Mods page shows after
    };
    // The last click stored the home instance as none; a named one is put back so the loop can see
    // whether a port or pack click disturbs it.
    settings.instance = "Survival";
    for (const auto& c : {Case{"port:Atlas", 2, "Atlas"}, Case{"pack:atlas", 3, std::nullopt}}) {
        // Every round starts from another page, port and listing, so each change must come from
        // the click itself. The pack row has to clear "Beta", not merely leave it.
        shell.page = lv::Page::Home;
        shell.selected_port = "Beta";
        shell.mods.content_kind = 2;
        shell.mods.query = "sodium";
        lv::side_entry_clicked(shell, settings, hooks, entry(c.name, c.kind));
        EXPECT_EQ(shell.page, lv::Page::Mods) << c.name;
        EXPECT_EQ(shell.mods.content_kind, 1) << c.name << ": the modpacks listing";
        EXPECT_EQ(shell.mods.query, "sodium") << c.name << ": the box keeps its text";
        EXPECT_EQ(shell.selected_port, c.port) << c.name;
        EXPECT_EQ(settings.instance, "Survival") << c.name << ": the selection stays";
    }
    EXPECT_EQ(saved.size(), 3u) << "a port or pack saves nothing";

    // The choice is kept although the save fails, and the error text is stored word for word. The
    // next save that succeeds clears it.
    fail = true;
    lv::side_entry_clicked(shell, settings, hooks, entry("Creative", 1));
    EXPECT_EQ(settings.instance, "Creative");
    EXPECT_EQ(shell.settings_save_error, "settings.json: Permission denied (os error 13)");
    fail = false;
    lv::side_entry_clicked(shell, settings, hooks, entry("Survival", 0));
    EXPECT_FALSE(shell.settings_save_error);

    lv::side_server_clicked(shell, "/srv/one");
    EXPECT_EQ(shell.page, lv::Page::Servers);
    EXPECT_EQ(shell.shown_server, "/srv/one");
}

// The flat partner card turns compact once the free height under the rows
// drops below 410: a viewport that leaves exactly 410 keeps the tall card, one
// px less does not. The glass card weighs the room its panel leaves as laid
// out against 410, or against the tall card and its 12 px gap when that is
// more, so a tall card never cuts a row off.
TEST(SideList, ThePartnerCardsRoomRule) {
    struct Case {
        const char* name;
        lv::SideRowCounts rows;
        // The sums come to 720 and 864. The card turns compact when the viewport is below
        // compact_below, so the limit must lie above 719 and at most at 720 in the first case.
        float tall_from;  // the viewport height that leaves exactly 410 free
    };
    const Case cases[] = {
        {"two instances", {2, 0, 0}, 56 + 40 + 52 * 2 + 110 + 410},
        {"a group heading and a server", {2, 1, 1}, 56 + 80 + 52 * 4 + 110 + 410},
    };
    settings::Settings settings;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto card = lv::partner_side_card(settings, lv::Page::Home, true, c.rows);
        ASSERT_TRUE(card && card->compact_below);
        EXPECT_FALSE(c.tall_from < *card->compact_below) << "410 free keeps the tall card";
        EXPECT_TRUE(c.tall_from - 1 < *card->compact_below) << "409 free is compact";
    }
    const auto glass = lv::partner_side_card(settings, lv::Page::Home, false, {2, 1, 1});
    ASSERT_TRUE(glass);
    EXPECT_FALSE(glass->compact_below) << "the glass panel measures";

    struct Room {
        float free, tall;
        bool compact;
    };
    // The limit is the larger of 410 and the tall card plus 12. A 300 px card needs 312, so 410
    // decides; a 402 px card needs 414, so 413 is already compact.
    for (const auto& r : {Room{410, 300, false}, Room{409, 300, true}, Room{414, 402, false}, Room{413, 402, true},
                          Room{376, 402, true}}) {
        SCOPED_TRACE(testing::Message() << r.free << " beside a " << r.tall << " px card");
        EXPECT_EQ(lv::glass_partner_compact(r.free, r.tall), r.compact);
    }
}

TEST(SideList, WhenThePartnerCardAndItsPillShow) {
    settings::Settings settings;
    EXPECT_TRUE(lv::partner_side_card(settings, lv::Page::Home, true, {}));
    EXPECT_FALSE(lv::partner_side_card(settings, lv::Page::Servers, true, {})) << "the flat page has its banner";
    EXPECT_TRUE(lv::partner_side_card(settings, lv::Page::Servers, false, {}));
    // The hide pill appears at exactly 180 seconds seen, not at 179. Hiding the card afterwards
    // removes it in both looks.
    settings.partner_seen_secs = 179;
    EXPECT_FALSE(lv::partner_side_card(settings, lv::Page::Home, false, {})->hide);
    settings.partner_seen_secs = 180;
    EXPECT_TRUE(lv::partner_side_card(settings, lv::Page::Home, false, {})->hide);
    settings.partner_hidden = true;
    EXPECT_FALSE(lv::partner_side_card(settings, lv::Page::Home, false, {}));
    EXPECT_FALSE(lv::partner_side_card(settings, lv::Page::Home, true, {}));
}

}  // namespace
