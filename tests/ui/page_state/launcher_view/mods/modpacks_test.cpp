// The Mods page's modpacks section: what it shows of the packs as the program
// lists them, the pack job's card, and the clicks that start jobs and remove.
#include <gtest/gtest.h>

#include <string>

#include "i18n/i18n.hpp"
#include "json/reader.hpp"
#include "launcher_view/mods/modpacks.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace sm = shell_messages;
using launcher_view::ModpacksPage;

// Two ports and one registry pack, as the "modpacks" call answers.
constexpr std::string_view listing = R"({
  "ports": [
    {"name": "alpha", "folder": "/h/ports/alpha", "title": "Alpha Pack", "summary": "Minecraft 1.20.1  ·  fabric 0.15  ·  4 files",
     "coverage": ["2 of 3 come over.", "Not yet: 1."], "jars": "Jars: 2 downloaded.", "carried": 2, "left_off": ["shaders", "a server mod"], "mods_to_port": 3,
     "packs_ready": 0, "packs_listed": 0, "play_version": "v2026.1.0",
     "rows": [
       {"key": "zeta", "name": "Zeta", "class": "content", "tier": "t1", "license": "MIT", "reason": "data only", "plain": "", "status": 2},
       {"key": "beta", "name": "beta", "class": "content", "tier": "t1", "license": "MIT", "reason": "data", "plain": "Came over.", "status": 0},
       {"key": "stone_bridges", "name": "Stone Bridges", "class": "code", "tier": "t2", "license": "ARR", "reason": "menus", "plain": "", "status": 1},
       {"key": "alpha", "name": "", "class": "lib", "tier": "t0", "license": "MIT", "reason": "library", "plain": "", "status": 0}
     ]},
    {"name": "bravo", "folder": "/h/ports/bravo", "title": "", "summary": "8 files", "carried": 0, "mods_to_port": 0,
     "packs_ready": 0, "packs_listed": 2, "rows": []}
  ],
  "home_packs": [{"id": "cozy", "name": "Cozy", "version": "1.2", "mods": ["a 1", "b 2"], "folder": "/h/torvane-packs/cozy",
                  "play_version": "v2026.1.0"}]
})";

// Stands in for the program: the inherited recorder keeps started jobs and their requests, while
// direct calls are answered here from fields a test can change midway. The hooks hold a pointer to
// this object, so it must outlive them and stay where it is.
struct Program : launcher_view_test::Started {
    std::string answer = std::string(listing);
    // The folder is an empty string when a request has none or it is not text, so a listing is
    // recorded as {"modpacks", ""}.
    std::vector<std::pair<std::string, std::string>> calls;  // name, request's folder
    std::optional<std::string> refuse;
    // Starts from the recorder's own hooks and replaces just the direct call, so job starts are
    // still recorded.
    launcher_view::ShellHooks with_calls() {
        auto h = hooks();
        h.call = [this](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
            const auto* folder = request.find("folder");
            // Recorded before any answer is chosen, so a refused removal is in the list as well.
            calls.emplace_back(name, folder && folder->as_string() ? std::string(folder->as_string()->view()) : "");
            // The refusal touches removals alone: a listing still succeeds while it is set.
            if (name == "remove-modpack" && refuse) return base::fail(*refuse);
            if (name == "modpacks") {
                // Parsed afresh at each call, so assigning answer changes what the next reload
                // reads. A mistyped fixture comes back as a failed call with the parser's text
                // instead of an empty list.
                auto parsed = json::parse(answer);
                if (!parsed) return base::fail(parsed.error().text());
                return std::move(*parsed);
            }
            // Any other call, a removal that is not refused included, succeeds with an empty
            // object.
            return json::Value(json::Object{});
        };
        return h;
    }
};

// Folds a button's id and its enabled state into one string, so a single comparison covers which
// buttons there are, their order and which are inert.
std::vector<std::string> ids(const std::vector<ModpacksPage::Button>& buttons) {
    std::vector<std::string> out;
    for (const auto& b : buttons) out.push_back(b.id + (b.enabled ? "" : " (off)"));
    return out;
}

// Follows one shell from an empty listing through the full fixture, then a filter, a single port
// and a stale selection. Each step builds on the state the last one left.
TEST(ModpacksSection, ShowsWhatTheProgramLists) {
    Program program;
    auto hooks = program.with_calls();
    launcher_view::Shell shell;

    // Nothing imported: the empty note, no detail.
    program.answer = R"({"ports": [], "home_packs": []})";
    launcher_view::reload_pack_lists(shell, hooks);
    auto page = launcher_view::modpacks_page(shell, "/h");
    EXPECT_EQ(page.empty_note, "No modpack imported yet: import one, or find one below.");
    EXPECT_FALSE(page.detail);
    EXPECT_FALSE(page.card_label);

    program.answer = std::string(listing);
    shell.packs.loaded = false;
    launcher_view::reload_pack_lists(shell, hooks);
    // Nothing was selected while the list was empty, so loading the ports has to choose one, or
    // the page would have no detail.
    EXPECT_EQ(shell.selected_port, "alpha") << "the first port is selected";
    page = launcher_view::modpacks_page(shell, "/h");
    EXPECT_FALSE(page.empty_note);
    ASSERT_EQ(page.home_packs.size(), 1u);
    EXPECT_EQ(page.home_packs[0].description, "1.2 from Torvane's registry, its own profile: a 1, b 2");
    // Both ids end in the pack's id, not its name "Cozy". Play is on because the listing gives
    // this pack a play_version.
    EXPECT_EQ(ids(page.home_packs[0].buttons), (std::vector<std::string>{"play-pack-cozy", "remove-pack-cozy"}));
    // Two ports: the list, with Open on the one not shown; a port without a title by its name.
    ASSERT_EQ(page.ports.size(), 2u);
    EXPECT_TRUE(page.ports[0].open);
    EXPECT_TRUE(page.ports[0].buttons.empty());
    EXPECT_EQ(page.ports[1].label, "bravo");
    EXPECT_EQ(ids(page.ports[1].buttons), std::vector<std::string>{"open-bravo"});

    ASSERT_TRUE(page.detail);
    const auto& d = *page.detail;
    EXPECT_EQ(d.label, "Alpha Pack");
    EXPECT_EQ(d.explanation, (std::vector<std::string>{"2 of 3 come over.", "Not yet: 1."}));
    // The tiles count the rows by status. The fixture's statuses are 2, 0, 1, 0, which makes two
    // of status 0, one each of 1 and 2, and none of 3; a status without rows keeps its tile with a
    // zero.
    std::vector<std::string> tiles;
    for (const auto& t : d.tiles) tiles.push_back(t.count + " " + t.word);
    EXPECT_EQ(tiles, (std::vector<std::string>{"2 Ported", "1 Partial", "1 Not yet", "0 Not needed"}));
    // The number is the port's carried field, not the count on the Ported tile, though both are 2
    // here.
    EXPECT_EQ(d.actions[0].label, "Play with 2 mods");
    EXPECT_EQ(ids(d.actions), (std::vector<std::string>{"pack-play", "pack-port", "pack-from", "pack-remove"}));
    // The order matters to other checks: the resource pack note is read at index 1 below. The
    // folder is shortened to ~ because the page is given "/h" as the home folder, and each
    // left_off entry gets a note of its own.
    EXPECT_EQ(d.notes, (std::vector<std::string>{
                           "Port gets the jars of the 3 mods this computer can port today (content with data and "
                           "assets only) from the pack's own links, Modrinth, or your folder, and carries them over. "
                           "The ports stay here, in ~/ports/alpha.",
                           "0 resource packs available. Enable them in the game's Resource Packs screen.",
                           "Jars: 2 downloaded.", "Left off: shaders.", "Left off: a server mod."}));
    // The resource packs' note is composed as it stands, in every language.
    constexpr i18n::Language german = 3;
    // The catalogue offers both the whole sentence with its placeholder and the tail after the
    // number. Looking up either one would turn the note German, so an unchanged English note shows
    // that neither is looked up.
    i18n::testing::replace_catalogue(
        german, R"({"{count} resource packs available. Enable them in the game's Resource Packs screen.":
                    "{count} Ressourcenpakete bereit. Schalte sie im Ressourcenpakete-Menü des Spiels ein.",
                    " resource packs available. Enable them in the game's Resource Packs screen.":
                    " Ressourcenpakete bereit."})");
    // The language is shared by the whole process, not held in the shell. The check that follows
    // is an EXPECT, so a mismatch still reaches the lines that set English again; an ASSERT would
    // leave the test with German on.
    i18n::set_language(german);
    EXPECT_EQ(launcher_view::modpacks_page(shell, "/h").detail->notes.at(1),
              "0 resource packs available. Enable them in the game's Resource Packs screen.");
    i18n::set_language(i18n::english);
    i18n::testing::replace_catalogue(german, std::string(i18n::catalogue(german)));
    // By status, then by key; a name equal to its key, or none, shows the key alone.
    std::vector<std::string> rows;
    for (const auto& r : d.rows) rows.push_back(r.label + " | " + r.word);
    // The fixture lists zeta, beta, stone_bridges, alpha. Status puts the two ported rows first,
    // and the key then puts alpha before beta; the order of the listing plays no part.
    EXPECT_EQ(rows, (std::vector<std::string>{"alpha | Ported", "beta | Ported", "Stone Bridges  (stone_bridges) | Partial",
                                              "Zeta  (zeta) | Not yet"}));
    // These indexes are into the sorted rows: 1 is beta and 2 is Stone Bridges. The detail joins
    // class, tier, license and reason.
    EXPECT_EQ(d.rows[1].plain, "Came over.");
    EXPECT_EQ(d.rows[2].detail, "code · t2 · ARR: menus");

    // A filter keeps its status only; the tiles still count every row.
    launcher_view::pick_pack_filter(shell, 3);
    page = launcher_view::modpacks_page(shell, "/h");
    EXPECT_TRUE(page.detail->rows.empty());
    EXPECT_EQ(page.detail->tiles[0].count, "2");
    // The filter for all rows comes first, so a status sits one place later in the filters: status
    // 3 is at index 4, and -1, which means no filter, is at index 0.
    EXPECT_TRUE(page.detail->filters[4].selected);
    launcher_view::pick_pack_filter(shell, -1);
    EXPECT_TRUE(launcher_view::modpacks_page(shell, "/h").detail->filters[0].selected);

    // One port: no list, its detail alone; a selection naming no port shows nothing below.
    shell.packs.ports.pop_back();
    // The port is taken out of the shell's own list, with no reload, and alpha stays selected.
    EXPECT_TRUE(launcher_view::modpacks_page(shell, "/h").ports.empty());
    shell.selected_port = "gone";
    EXPECT_FALSE(launcher_view::modpacks_page(shell, "/h").detail);
}

// The port label names mods, resource packs or both, and its button is on when either count is
// above zero. The button for the player's own folder needs mods to port. Play needs a version as
// well as something to play: a carried mod or a ready resource pack.
TEST(ModpacksSection, PortAndPlayButtonsFollowThePort) {
    // In the second case nothing is carried but one resource pack is ready, so Play is on without
    // a number. In the third both are zero and Play is off although a version exists. In the
    // fourth four mods are carried, yet Play is off for want of a version.
    const struct {
        std::uint64_t to_port, listed, carried, ready;
        bool playable;
        std::string port_label;
        bool port_on, from_on;
        std::string play_label;
        bool play_on;
    } cases[] = {
        {3, 2, 1, 0, true, "Port 3 mods + 2 resource packs", true, true, "Play with 1 mods", true},
        {0, 2, 0, 1, true, "Get 2 resource packs", true, false, "Play", true},
        {0, 0, 0, 0, true, "Port 0 mods", false, false, "Play", false},
        {1, 0, 4, 0, false, "Port 1 mods", true, true, "Play with 4 mods", false},
    };
    for (const auto& c : cases) {
        launcher_view::Shell shell;
        launcher_view::ListedPort port;
        port.name = "p";
        port.folder = "/x/p";
        port.mods_to_port = c.to_port;
        port.packs_listed = c.listed;
        port.carried = c.carried;
        port.packs_ready = c.ready;
        if (c.playable) port.play_version = "v2026.1.0";
        // The port is put straight into the shell and selected by hand, so no listing call or
        // hooks are needed.
        shell.packs.ports = {port};
        shell.selected_port = "p";
        const auto d = *launcher_view::modpacks_page(shell, "/h").detail;
        EXPECT_EQ(d.actions[1].label, c.port_label);
        EXPECT_EQ(d.actions[1].enabled, c.port_on) << c.port_label;
        EXPECT_EQ(d.actions[2].enabled, c.from_on) << c.port_label;
        EXPECT_EQ(d.actions[0].label, c.play_label);
        EXPECT_EQ(d.actions[0].enabled, c.play_on) << c.port_label;
        // Compares two truths, so it checks that the note is last when there is no version and
        // also that it is not there when there is one, even in the third case, where Play is off
        // for another reason.
        EXPECT_EQ(d.notes.back() == "Playing needs a prepared Torvane version (Play page).", !c.playable);
    }
}

// Each pack's Play starts the version the listing chose for it; a pack given
// none (its version is not installed or not prepared) has its Play off, and
// a press on it starts nothing and says nothing.
TEST(ModpacksSection, EachPacksPlayStartsTheVersionChosenForIt) {
    // The three versions in play are all different or absent, so a start that used one version for
    // every pack would show.
    Program program;
    program.answer = R"({"ports": [
        {"name": "alpha", "folder": "/h/ports/alpha", "carried": 1, "play_version": "v2026.2.0"},
        {"name": "bravo", "folder": "/h/ports/bravo", "carried": 1}],
      "home_packs": [{"id": "cozy", "folder": "/h/torvane-packs/cozy", "play_version": "v2026.0.5"},
                     {"id": "dune", "folder": "/h/torvane-packs/dune"}]})";
    auto hooks = program.with_calls();
    launcher_view::Shell shell;
    launcher_view::reload_pack_lists(shell, hooks);
    // The fixture leaves out most fields. Stopping here prints why a listing was rejected, before
    // the page's detail is read from an empty list.
    ASSERT_FALSE(shell.packs.list_error) << *shell.packs.list_error;
    // Describes the latest play request as "instance on version". It reads the last one recorded,
    // so it can't tell that a press started nothing; the count of requests below does that.
    const auto played = [&] {
        const auto asked = program.requests_of("play-game");
        if (asked.empty()) return std::string("nothing");
        const auto* instance = asked.back().find("instance");
        const auto* version = asked.back().find("version");
        // Nothing in this test answers a start, so the mark of a running one is cleared by hand
        // before the next press.
        shell.game.starting.reset();
        return std::string(instance && instance->as_string() ? instance->as_string()->view() : "?") + " on " +
               std::string(version && version->as_string() ? version->as_string()->view() : "?");
    };
    auto d = *launcher_view::modpacks_page(shell, "/h").detail;
    EXPECT_TRUE(d.actions[0].enabled);
    EXPECT_NE(d.notes.back(), "Playing needs a prepared Torvane version (Play page).");
    launcher_view::play_port(shell, hooks);
    // A port is played as "port:" and its name, a home pack as "pack:" and its id.
    EXPECT_EQ(played(), "port:alpha on v2026.2.0");

    // Playing a port takes no name: it acts on the selected one, so the selection has to move
    // first.
    launcher_view::open_port(shell, "bravo");
    d = *launcher_view::modpacks_page(shell, "/h").detail;
    EXPECT_FALSE(d.actions[0].enabled);
    EXPECT_EQ(d.notes.back(), "Playing needs a prepared Torvane version (Play page).");
    launcher_view::play_port(shell, hooks);
    launcher_view::play_home_pack(shell, hooks, "dune");
    // The one request is alpha's from before; neither bravo nor dune added another.
    EXPECT_EQ(program.count("play-game"), 1u) << "no version to play";
    EXPECT_FALSE(shell.game.play_error);

    launcher_view::play_home_pack(shell, hooks, "cozy");
    EXPECT_EQ(played(), "pack:cozy on v2026.0.5");
}

TEST(ModpacksSection, OnePackJobAtATimeAndItsCard) {
    Program program;
    auto hooks = program.with_calls();
    launcher_view::Shell shell;
    settings::Settings settings;
    // Loading selects alpha. Without a selected port, the port request dropped further down would
    // prove nothing about the running job.
    launcher_view::reload_pack_lists(shell, hooks);
    shell.packs.message = "an old failure";

    launcher_view::start_pack_import(shell, hooks, "/d/pack.mrpack");
    ASSERT_EQ(program.count("pack-import"), 1u);
    EXPECT_EQ(program.requests[0].find("path")->as_string()->view(), "/d/pack.mrpack");
    EXPECT_FALSE(shell.packs.message) << "a start clears the last failure";
    // While it runs, a second import or a port is dropped; Remove and Open stay.
    launcher_view::start_pack_import(shell, hooks, "/d/other.mrpack");
    launcher_view::port_selected_pack(shell, hooks, std::nullopt);
    // Still the first import alone: both later requests were dropped, not queued.
    EXPECT_EQ(program.jobs.size(), 1u);
    auto page = launcher_view::modpacks_page(shell, "/h");
    EXPECT_EQ(ids(page.imports), (std::vector<std::string>{"import-file (off)", "import-folder (off)"}));
    // Alpha carries two mods and has a version, so its Play would be on if no job were running.
    EXPECT_EQ(ids(page.detail->actions),
              (std::vector<std::string>{"pack-play (off)", "pack-port (off)", "pack-from (off)", "pack-remove"}));
    EXPECT_EQ(page.card_label, "Working");
    EXPECT_TRUE(page.card_lines.empty());

    for (int i = 1; i <= 2500; ++i)
        launcher_view::apply_message(shell, settings, hooks, sm::PackProgress{"line " + std::to_string(i)});
    EXPECT_EQ(shell.packs.log.size(), 2000u);
    EXPECT_EQ(shell.packs.log.front(), "line 501");
    page = launcher_view::modpacks_page(shell, "/h");
    EXPECT_EQ(page.card_lines,
              (std::vector<std::string>{"line 2495", "line 2496", "line 2497", "line 2498", "line 2499", "line 2500"}));

    // A failure: Done with the lines, the sentence, the lists as they were.
    const auto calls_before = program.calls.size();
    // A done message carries either the port's name or an error. With the error there is nothing
    // new to list, so no call is made, and the log stays for the card.
    launcher_view::apply_message(shell, settings, hooks, sm::PackDone{std::nullopt, "x.mrpack is not a modpack"});
    page = launcher_view::modpacks_page(shell, "/h");
    EXPECT_EQ(page.card_label, "Done");
    EXPECT_EQ(page.card_lines.size(), 6u);
    EXPECT_EQ(page.message, "x.mrpack is not a modpack");
    EXPECT_EQ(program.calls.size(), calls_before);

    // The next job empties the log; its port is read again and selected.
    launcher_view::port_selected_pack(shell, hooks, "/my/jars");
    // That this job starts at all shows the failure ended the one before it.
    ASSERT_EQ(program.count("pack-port"), 1u);
    EXPECT_EQ(program.requests[1].find("folder")->as_string()->view(), "/h/ports/alpha");
    EXPECT_EQ(program.requests[1].find("jars")->as_string()->view(), "/my/jars");
    EXPECT_TRUE(shell.packs.log.empty());
    launcher_view::apply_message(shell, settings, hooks, sm::PackDone{"bravo", std::nullopt});
    EXPECT_FALSE(shell.packs.busy);
    // The selection moves as the message arrives, before the lists are read again.
    EXPECT_EQ(shell.selected_port, "bravo");
    EXPECT_TRUE(shell.lists_stale) << "the next draw reads the lists again";
    launcher_view::reload_pack_lists(shell, hooks);
    EXPECT_EQ(program.calls.back().first, "modpacks");
}

// One armed slot serves ports and home packs alike. The first click fills it, and a second click
// with the same key removes; a different key takes the slot over.
TEST(ModpacksSection, RemovalTakesTwoClicksOnTheSamePack) {
    Program program;
    auto hooks = program.with_calls();
    launcher_view::Shell shell;
    launcher_view::reload_pack_lists(shell, hooks);

    // Port A armed, then home pack B: B is armed instead, and only B goes.
    launcher_view::pack_removal_click(shell, hooks, "alpha");
    auto page = launcher_view::modpacks_page(shell, "/h");
    EXPECT_EQ(page.detail->actions[3].label, "Remove for good");
    EXPECT_TRUE(page.detail->actions[3].danger);
    // A home pack's key is its id behind "torvane:", while a port's is its bare name, so a port
    // called cozy would not be taken for this pack.
    launcher_view::pack_removal_click(shell, hooks, "torvane:cozy");
    page = launcher_view::modpacks_page(shell, "/h");
    EXPECT_EQ(page.detail->actions[3].label, "Remove");
    EXPECT_EQ(page.home_packs[0].buttons[1].label, "Remove for good");
    EXPECT_EQ(program.calls.size(), 1u) << "only the listing so far";
    launcher_view::pack_removal_click(shell, hooks, "torvane:cozy");
    // The click gives just a key; the folder sent to the program is the one the listing gave for
    // that pack.
    EXPECT_EQ(program.calls.back(), (std::pair<std::string, std::string>{"remove-modpack", "/h/torvane-packs/cozy"}));
    EXPECT_FALSE(shell.packs.loaded) << "the lists are read again";
    EXPECT_FALSE(shell.packs.armed);

    // The selected port removed: the first remaining one is selected, then none.
    launcher_view::reload_pack_lists(shell, hooks);
    launcher_view::pack_removal_click(shell, hooks, "alpha");
    launcher_view::pack_removal_click(shell, hooks, "alpha");
    EXPECT_EQ(program.calls.back(), (std::pair<std::string, std::string>{"remove-modpack", "/h/ports/alpha"}));
    // Checked before any reload: the port leaves the shell's list at once and the selection moves
    // to what remains. The fixture still lists alpha, so reading it again here would bring alpha
    // back.
    EXPECT_EQ(shell.selected_port, "bravo");
    launcher_view::pack_removal_click(shell, hooks, "bravo");
    launcher_view::pack_removal_click(shell, hooks, "bravo");
    EXPECT_FALSE(shell.selected_port);
    EXPECT_FALSE(launcher_view::modpacks_page(shell, "/h").detail);

    // A refused removal keeps the port and says why.
    shell.packs.loaded = false;
    // The fixture never changes, so this reload restores both removed ports for the refusal to act
    // on.
    launcher_view::reload_pack_lists(shell, hooks);
    program.refuse = "/h/ports/alpha: Permission denied (os error 13)";
    launcher_view::pack_removal_click(shell, hooks, "alpha");
    launcher_view::pack_removal_click(shell, hooks, "alpha");
    EXPECT_EQ(shell.packs.ports.size(), 2u);
    // The program's sentence is shown as it came, in the same place as a failed pack job's.
    EXPECT_EQ(launcher_view::modpacks_page(shell, "/h").message, "/h/ports/alpha: Permission denied (os error 13)");
}

}  // namespace
