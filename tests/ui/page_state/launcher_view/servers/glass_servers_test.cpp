// The glass Servers page: the first server opens by itself, rows and dots by
// state, the open server's card stopped and running, and the empty state.
#include <gtest/gtest.h>

#include <chrono>

#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/glass_server_create.hpp"
#include "launcher_view/servers/glass_servers.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "json/reader.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace lv = launcher_view;
using lv::DotTone;
using lv::HostedServer;

// The list most tests here share. Each test builds its own Shell, lets settle_glass_servers open a
// server, writes state straight into shell.servers and then checks the values glass_servers_page
// returns. The order matters, since settling opens the first entry. Neither entry names a game
// mode, so a stopped row reads just "Stopped" until a test sets one.
const std::vector<HostedServer> two_servers = {{"My server", "/srv/my-server"}, {"Other", "/srv/other"}};

// Stands in for the details answer that would fill the open server's settings. The parse result is
// dereferenced unchecked, so the text must be valid JSON, and it replaces earlier settings whole
// instead of merging into them.
void read_settings(lv::Shell& shell, std::string_view json) { shell.servers.settings = *json::parse(json); }

TEST(GlassServers, TheFirstServerOpensOnPlayersAndIsDrawnSelected) {
    lv::Shell shell;
    // The return value says whether settling opened a server. An empty list has none to open, so
    // the result is false and the shell stays as it was.
    EXPECT_FALSE(lv::settle_glass_servers(shell, {}));
    EXPECT_FALSE(shell.servers.open);

    ASSERT_TRUE(lv::settle_glass_servers(shell, two_servers));
    ASSERT_TRUE(shell.servers.open);
    EXPECT_EQ(shell.servers.open->folder, "/srv/my-server");
    EXPECT_EQ(shell.server_page.tab, lv::ServerTab::Players);
    EXPECT_FALSE(lv::settle_glass_servers(shell, two_servers)) << "one open stays open";

    // These settings belong to the open server alone. The port goes into the address, the player
    // limit and world name into the card, and the mode into both the card and the open row.
    read_settings(shell, R"({"server": {"port": 25566, "max_players": 10}, "world": {"game_mode": "survival", "name": "world"}})");
    // The page is a value built from the shell as it is now. The checks on it further down still
    // judge this build, although other pages are built from a changed list in between.
    const auto page = lv::glass_servers_page(shell, two_servers, {}, std::string("192.168.1.20"), {});
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].id, "server-row-0");
    EXPECT_TRUE(page.rows[0].selected);
    EXPECT_EQ(page.rows[0].detail, "Survival \u00B7 stopped");
    EXPECT_EQ(page.rows[1].detail, "Stopped") << "another server's settings are not read";
    EXPECT_FALSE(page.rows[1].selected);
    // Another server whose server.toml names a mode says it, in words.
    auto listed = two_servers;
    // A row that isn't open takes its mode from its list entry, not from the settings. A mode with
    // a known word is shown by that word, so "creative" reads "Creative".
    listed[1].game_mode = "creative";
    EXPECT_EQ(lv::glass_servers_page(shell, listed, {}, std::nullopt, {}).rows[1].detail, "Creative \u00B7 stopped");
    // A mode without a word of its own is shown just as it was written, in lower case here,
    // instead of being dropped.
    listed[1].game_mode = "hardcore";
    EXPECT_EQ(lv::glass_servers_page(shell, listed, {}, std::nullopt, {}).rows[1].detail, "hardcore \u00B7 stopped");
    ASSERT_TRUE(page.card);
    EXPECT_EQ(page.card->name, "My server");
    EXPECT_EQ(page.card->status, "Stopped");
    EXPECT_EQ(page.card->detail, "Survival \u00B7 world \u00B7 up to 10 players");
    EXPECT_FALSE(page.card->running);
    EXPECT_EQ(page.card->console_empty, "The console shows up here once the server starts.");
    // The address joins the network address passed in with the port from the settings, 25566, not
    // the default port.
    EXPECT_EQ(page.address, "192.168.1.20:25566");
    // The page gives the tab as an index: Players, which settling chose, is 1.
    EXPECT_EQ(page.tab, 1);
    EXPECT_FALSE(page.empty_text);
}

// Two servers of one name (two "survival" folders) keep a status each.
TEST(GlassServers, TwoServersOfOneNameKeepTheirOwnStatus) {
    // Only the folders tell these two apart. Statuses looked up by name would give both rows the
    // same state.
    const std::vector<HostedServer> twins = {{"survival", "/a/survival"}, {"survival", "/b/survival"}};
    lv::Shell shell;
    lv::settle_glass_servers(shell, twins);
    // Only the second twin runs, and it isn't the open one, so a mix-up would show both in the
    // rows and on the card.
    shell.servers.statuses["/b/survival"].phase = "running";
    const auto page = lv::glass_servers_page(shell, twins, {}, std::nullopt, {});
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_NE(page.rows[0].detail, page.rows[1].detail);
    ASSERT_TRUE(page.card);
    EXPECT_FALSE(page.card->running) << "the open one, /a/survival, is stopped";
}

TEST(GlassServers, ARunningServersCardAndRowShowItsLiveFigures) {
    lv::Shell shell;
    lv::settle_glass_servers(shell, two_servers);
    // This reference is used again after an entry for "/srv/other" is added below, so the statuses
    // must be kept in a map whose inserts leave references to other entries valid.
    auto& status = shell.servers.statuses["/srv/my-server"];
    status.phase = "running";
    // 3660 seconds are one hour and 60 seconds, shown as "1 h 01 min" with the minutes padded to
    // two digits.
    status.uptime_seconds = 3660;
    // The player count shown is the length of this list, so three entries give "3 of 10".
    status.players = {{"Steve"}, {"alex"}, {"Sam"}};
    status.max_players = 10;
    // Chosen to show the rounding to one decimal: 19.96 reads 20.0, and the 2.46 below reads 2.5.
    status.tps = 19.96;
    status.mspt = 2.46;
    // The size is in decimal gigabytes with two decimals: 1,234,567,890 / 1,000,000,000 reads
    // 1.23, where dividing by 1024 three times would read 1.15.
    status.rss_bytes = 1'234'567'890;
    shell.servers.statuses["/srv/other"].phase = "starting";
    auto page = lv::glass_servers_page(shell, two_servers, {}, std::nullopt, {});
    ASSERT_TRUE(page.card);
    EXPECT_EQ(page.card->tone, DotTone::Success);
    EXPECT_EQ(page.card->status, "Running \u00B7 up 1 h 01 min");
    EXPECT_EQ(page.card->detail, "3 of 10 players \u00B7 20.0 TPS \u00B7 2.5 ms a tick \u00B7 1.23 GB");
    EXPECT_FALSE(page.card->crash_note);
    EXPECT_EQ(page.rows[0].detail, "3 of 10 online");
    EXPECT_EQ(page.rows[1].detail, "Starting");
    EXPECT_EQ(page.rows[1].tone, DotTone::Warning);
    EXPECT_EQ(page.address, "localhost:25565") << "no network address, no port setting";
    EXPECT_EQ(lv::glass_servers_page(shell, two_servers, {}, std::string("192.168.1.20"), {}).address,
              "192.168.1.20:25565")
        << "the default port is shown too";

    // Restarted after two crashes: the warning dot and its note; no maximum reads 0.
    status.crashes = 2;
    // A figure without a value takes its whole part out of the card's detail, so TPS, tick time
    // and memory vanish. The player limit is the exception: its part stays and reads 0.
    status.max_players.reset();
    status.tps.reset();
    status.mspt.reset();
    status.rss_bytes.reset();
    // The page has to be built again, since the earlier one doesn't follow changes to the status.
    page = lv::glass_servers_page(shell, two_servers, {}, std::nullopt, {});
    EXPECT_EQ(page.card->tone, DotTone::Warning);
    EXPECT_EQ(page.card->crash_note, "The game crashed 2 times and was restarted by itself.");
    EXPECT_EQ(page.card->detail, "3 of 0 players");
    EXPECT_EQ(page.rows[0].detail, "3 of 0 online");
}

// A row's click clears what was said of the last action and asks the status
// at once, on the open server's own row as on another's.
TEST(GlassServers, ARowClickClearsTheNoticesAndPollsAtOnce) {
    // Row 0 is the server already open and row 1 is another one. Both must clear the same notices,
    // but only row 1 changes the open server.
    for (const std::size_t row : {0u, 1u}) {
        SCOPED_TRACE(row);
        lv::Shell shell;
        lv::settle_glass_servers(shell, two_servers);
        shell.servers.console_lines = {"[Server] Done"};
        shell.servers.page_notice = "My server is ready. Press Start, then give your friends the address below.";
        shell.servers.page_error = "Port 25565 is already used by another program.";
        shell.servers.problem = lv::ServersState::Problem{lv::problem_port_in_use, 25566, "/srv/my-server"};
        // A poll time still ahead, so a click that left it alone would be seen. An empty poll_at
        // means a poll is due at once.
        shell.servers.poll_at = lv::Instant{} + std::chrono::seconds(5);
        lv::open_server_row(shell, two_servers, row);
        ASSERT_TRUE(shell.servers.open);
        EXPECT_EQ(shell.servers.open->folder, two_servers[row].folder);
        EXPECT_FALSE(shell.servers.page_notice);
        EXPECT_FALSE(shell.servers.page_error);
        EXPECT_FALSE(shell.servers.problem);
        EXPECT_FALSE(shell.servers.poll_at) << "the next pump tick polls";
        // The expected value depends on the row: the console is empty after opening row 1 and
        // still holds its line after clicking row 0.
        EXPECT_EQ(shell.servers.console_lines.empty(), row == 1) << "the open server keeps its console";
        EXPECT_EQ(shell.server_page.tab, lv::ServerTab::Players);
    }
}

// An add-folder failure shows with its own fix or none: never with the fix of
// an earlier problem.
TEST(GlassServers, AFailedFolderAddOffersOnlyItsOwnFix) {
    // Started records the jobs asked for through its hooks. Their answers are given by hand with
    // apply_server_message.
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::settle_glass_servers(shell, two_servers);
    // An earlier failure that offers "Use port 25566". If the add left any of it behind, that
    // button would stand beside the new error.
    shell.servers.page_error = "Port 25565 is already used by another program.";
    shell.servers.problem = lv::ServersState::Problem{lv::problem_port_in_use, 25566, "/srv/my-server"};
    // Starting the add already clears the old error and its fix, before any answer has come.
    ASSERT_TRUE(lv::add_server_folder(shell, hooks, "valley", "/srv/valley", std::nullopt));
    EXPECT_FALSE(shell.servers.page_error);
    EXPECT_FALSE(lv::server_problem_action(shell.servers));
    // An answer with an error and no name or folder is a failed add. The server open before stays
    // open, so its card is the one that shows "disk full", and without a problem kind there is no
    // fix.
    lv::apply_server_message(shell, hooks, shell_messages::ServerMsg::ServerReady{std::nullopt, std::nullopt, "disk full"});
    auto card = lv::glass_servers_page(shell, two_servers, {}, std::nullopt, {}).card;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->problem, "disk full");
    EXPECT_FALSE(card->fix);

    // The failed answer ended the first add, so a second one can start.
    ASSERT_TRUE(lv::add_server_folder(shell, hooks, "valley", "/srv/valley", std::nullopt));
    shell_messages::ServerMsg::ServerReady eula{std::nullopt, std::nullopt, "Running a server needs your agreement to the Minecraft EULA."};
    // The fix comes from the problem kind, not from the wording of the error, so the kind has to
    // be set beside the text.
    eula.problem = lv::problem_eula;
    lv::apply_server_message(shell, hooks, eula);
    card = lv::glass_servers_page(shell, two_servers, {}, std::nullopt, {}).card;
    ASSERT_TRUE(card);
    EXPECT_EQ(card->fix, "I agree to the EULA");
    // A failed answer must end the add too, or the page would go on counting it as running.
    EXPECT_FALSE(shell.servers.creating);
}

// A folder added to the list opens as the new server, its card with the
// "is ready" notice and its row selected, once the list is read again.
TEST(GlassServers, AnAddedFolderOpensWithItsReadyNotice) {
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::settle_glass_servers(shell, two_servers);
    ASSERT_TRUE(lv::add_server_folder(shell, hooks, "valley", "/srv/valley", std::nullopt));
    // The create dialog opened while the folder was being added closes with its success.
    lv::open_glass_create_dialog(shell, 2, "Steve", {}, {});
    // An answer with a name and folder and no error is a success: it opens the server and sets the
    // notice, even though the list doesn't hold the folder yet.
    lv::apply_server_message(shell, hooks, shell_messages::ServerMsg::ServerReady{"valley", "/srv/valley", std::nullopt});
    EXPECT_FALSE(shell.create_dialog);
    auto listed = two_servers;
    // Adds the row that reading the list again would bring. With the open folder listed, settling
    // finds nothing to change and doesn't go back to the first server.
    listed.push_back({"valley", "/srv/valley"});
    EXPECT_FALSE(lv::settle_glass_servers(shell, listed)) << "the new server stays open";
    ASSERT_TRUE(shell.servers.open);
    EXPECT_EQ(shell.servers.open->id, "/srv/valley") << "the id its row's status is kept under";
    // Only the phase is set, with no uptime, so the card's status below is a plain "Running".
    shell.servers.statuses["/srv/valley"].phase = "running";
    const auto page = lv::glass_servers_page(shell, listed, {}, std::nullopt, {});
    ASSERT_TRUE(page.card);
    EXPECT_EQ(page.card->name, "valley");
    EXPECT_EQ(page.card->notice, "valley is ready. Press Start, then give your friends the address below.");
    EXPECT_TRUE(page.rows[2].selected);
    EXPECT_FALSE(page.rows[0].selected);
    EXPECT_EQ(page.card->status, "Running");
    EXPECT_EQ(page.rows[2].tone, lv::DotTone::Success) << "row and card tell the same state";
}

// The first condition that holds names the state: an update's step over
// everything, a crash restart over a pause.
TEST(GlassServers, StatusLinesByTheServersState) {
    // One status as the server reports it and the line it must read. A busy without a value means
    // no update is under way.
    struct Case {
        const char* phase;
        std::uint64_t crashes;
        bool paused;
        std::optional<std::string> busy;
        const char* text;
    };
    // The rows overlap on purpose to fix the order. Running with two crashes and a pause reads as
    // the crash restart, and the same row with a busy step reads "Updating: downloading 1.5".
    // Crash and pause are told only while running, so a paused "starting" reads "Starting". Phases
    // match by exact case: "Running" isn't known and falls back to "Stopped".
    const Case cases[] = {
        {"running", 0, false, std::nullopt, "Running"},
        {"running", 1, false, std::nullopt, "Running \u00B7 restarted after a crash"},
        {"running", 0, true, std::nullopt, "Running \u00B7 paused while nobody plays"},
        {"running", 2, true, std::nullopt, "Running \u00B7 restarted after a crash"},
        {"running", 2, true, std::string("downloading 1.5"), "Updating: downloading 1.5"},
        {"stopped", 0, false, std::string("unpacking"), "Updating: unpacking"},
        {"starting", 0, true, std::nullopt, "Starting"},
        {"restarting", 3, false, std::nullopt, "Restarting"},
        {"stopped", 1, true, std::nullopt, "Stopped"},
        {"Running", 0, false, std::nullopt, "Stopped"},
    };
    for (const auto& c : cases) {
        // A fresh state for each case, so nothing from the row before carries over.
        shell_messages::ServerState status;
        status.phase = c.phase;
        status.crashes = c.crashes;
        status.paused = c.paused;
        status.busy = c.busy;
        EXPECT_EQ(lv::server_status_label(status), c.text) << c.phase << " " << c.crashes << " " << c.paused;
    }
}

TEST(GlassServers, UptimeTextsAtTheirBorders) {
    // The units change at 60, 3600 and 86400 seconds. What is left over is cut, not rounded: 3599
    // seconds are 59 minutes and 59 seconds and read "59 min". Minutes after an hour are padded to
    // two digits, while hours after a day are not.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {59, "59 s"}, {60, "1 min"}, {3599, "59 min"}, {3600, "1 h 00 min"}, {3660, "1 h 01 min"}, {86400, "1 d 0 h"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(lv::uptime_label(seconds), text) << seconds;
}

TEST(GlassServers, WithoutAListedOpenServerTheEmptyStateShowsTheLastFailure) {
    lv::Shell shell;
    // Nothing has been settled or opened here, so there is neither a card nor an address to show.
    auto page = lv::glass_servers_page(shell, {}, {}, std::nullopt, {});
    EXPECT_TRUE(page.rows.empty());
    EXPECT_FALSE(page.card);
    EXPECT_FALSE(page.address);
    EXPECT_EQ(page.empty_text, "No server yet. Create one: it takes a few seconds, and with the defaults (tick the "
                               "EULA, press Create) you get a friends-only survival world.");
    // An open folder gone from the list: the empty state, the others still listed.
    lv::open_server(shell, "Gone", "/srv/gone");
    // A failure normally shows on the open server's card. Without a card it must come out as
    // empty_error, or nobody would see it.
    shell.servers.page_error = std::string("Couldn't copy the world: x");
    // Built without settling first, so the open server is still the folder missing from the list,
    // and no row is selected in its place.
    page = lv::glass_servers_page(shell, two_servers, {}, std::nullopt, {});
    EXPECT_FALSE(page.card);
    EXPECT_EQ(page.rows.size(), 2u);
    EXPECT_FALSE(page.rows[0].selected);
    EXPECT_EQ(page.empty_error, "Couldn't copy the world: x");
}

TEST(GlassServers, TheCardOffersTheProblemsFixAndTheRestartNoteOnlyWhileRunning) {
    lv::Shell shell;
    lv::settle_glass_servers(shell, two_servers);
    shell.servers.page_error = std::string("Port 25565 is already used by another program (maybe another server).");
    // The folder is that of the open server, and 25566 is the free port the button offers.
    shell.servers.problem = lv::ServersState::Problem{shell_messages::ServerProblem::PortInUse, 25566, "/srv/my-server"};
    // A setting waits for a restart, but no status has been stored for the server yet, so it
    // counts as stopped and the note stays hidden.
    shell.servers.restart_needed = {"server.port"};
    auto page = lv::glass_servers_page(shell, two_servers, {}, std::nullopt, {});
    EXPECT_EQ(page.card->fix, "Use port 25566");
    EXPECT_FALSE(page.card->restart_note) << "a stopped server has nothing to restart";
    shell.servers.statuses["/srv/my-server"].phase = "running";
    // Only the problem goes and the error text stays, which leaves a message with no fix.
    shell.servers.problem.reset();
    page = lv::glass_servers_page(shell, two_servers, {}, std::nullopt, {});
    EXPECT_FALSE(page.card->fix) << "only Dismiss";
    EXPECT_TRUE(page.card->restart_note);
}

}  // namespace

namespace {

// Under the address on this network: the Tailscale case's line and buttons
// (the port in the not-installed line), the join address with its tick once
// Tailscale runs, and "Online now" with each player's role while the server
// runs, operators told by their name in any ASCII letter case.
TEST(GlassServers, TheAddressPanelSaysHowFriendsElsewhereJoinAndWhoPlays) {
    lv::Shell shell;
    lv::settle_glass_servers(shell, two_servers);
    // A port other than the default, so the forwarding text and the join address show that they
    // read the setting.
    read_settings(shell, R"({"server": {"port": 25566}})");
    lv::ServerFacts facts;
    // Written in capitals while the player below is "Steve", to show that the role doesn't depend
    // on letter case.
    facts.ops = {"STEVE"};
    // Faces are found by the player's id, not by name. Only "u-1" has one.
    facts.faces = {{"u-1", std::string(512, 'a')}};
    // Reduces a panel to its button ids, so one comparison checks which buttons there are, how
    // many, and their order.
    const auto ids = [](const lv::GlassAddressPanel& panel) {
        std::vector<std::string> out;
        for (const auto& button : panel.buttons) out.push_back(button.id);
        return out;
    };
    // A state without a value means no Tailscale status has come in yet, which is different from
    // Tailscale not being installed.
    struct Case {
        std::optional<shell_messages::TailscaleState> state;
        std::string text;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {std::nullopt, "Looking for Tailscale\u2026", {}},
        {shell_messages::TailscaleState::NotInstalled, "Install Tailscale: friends anywhere join without opening your router (free, only the people you invite). "
            "Or forward TCP port 25566 to this computer.", {"ts-install", "ts-check"}},
        {shell_messages::TailscaleState::NotRunning, "Tailscale is installed but not running. Open it and switch it on.",
         {"ts-open", "ts-check"}},
        {shell_messages::TailscaleState::SignInNeeded, "Tailscale is installed. Sign in with your own account in Tailscale (Torvane never sees it), then come back "
            "here.", {"ts-login", "ts-check"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Drops the status of the case before, so the first case has none and the others start
        // from a fresh one.
        shell.sharing.status.reset();
        if (c.state) {
            shell.sharing.status.emplace();
            shell.sharing.status->state = *c.state;
        }
        const auto panel = lv::glass_address_panel(shell, facts, {});
        EXPECT_EQ(panel.internet_text, c.text);
        EXPECT_EQ(ids(panel), c.buttons);
        EXPECT_FALSE(panel.join_address);
        EXPECT_TRUE(panel.online.empty()) << "a stopped server lists nobody";
    }
    // A failed open of Tailscale's app is told under the buttons, as the flat look tells it.
    shell.sharing.status.emplace();
    shell.sharing.status->state = shell_messages::TailscaleState::NotRunning;
    // The flag set to true marks the outcome as a failure, which the panel passes on as
    // notice_error.
    shell.sharing.invitation_result =
        lv::SharingState::Outcome{true, "Tailscale's app didn't open: start it from your applications."};
    auto failed = lv::glass_address_panel(shell, facts, {});
    EXPECT_EQ(failed.notice, "Tailscale's app didn't open: start it from your applications.");
    EXPECT_TRUE(failed.notice_error);
    shell.sharing.invitation_result.reset();

    shell_messages::TailscaleDevice device;
    // The device has both a name and an IP address. With magic_dns on, the join address uses the
    // name, followed by the server's port.
    device.dns_name = "box.tail.ts.net";
    device.ips = {"100.64.0.7"};
    device.magic_dns = true;
    shell.sharing.status.emplace();
    shell.sharing.status->state = shell_messages::TailscaleState::Connected;
    shell.sharing.status->device = device;
    auto& status = shell.servers.statuses["/srv/my-server"];
    status.phase = "running";
    // The second value is the id that faces are looked up by. "u-2" has no entry, so alex gets an
    // empty face and is still listed.
    status.players = {{"Steve", "u-1"}, {"alex", "u-2"}};
    const lv::Instant copied{std::chrono::seconds(100)};
    // The text noted is exactly the join address the panel will show, and the time is passed in so
    // the test needs no real clock.
    lv::note_copied(shell, "box.tail.ts.net:25566", copied);
    // The tick lasts less than two seconds from the copy: it still shows at 1999 ms and is gone at
    // exactly 2 s.
    const auto panel = lv::glass_address_panel(shell, facts, copied + std::chrono::milliseconds(1999));
    EXPECT_EQ(panel.internet_text, "Through Tailscale. Only the friends you invite can reach it.");
    EXPECT_TRUE(panel.buttons.empty());
    EXPECT_EQ(panel.join_address, "box.tail.ts.net:25566");
    EXPECT_TRUE(panel.join_copied);
    EXPECT_FALSE(lv::glass_address_panel(shell, facts, copied + std::chrono::seconds(2)).join_copied);
    ASSERT_EQ(panel.online.size(), 2u);
    EXPECT_EQ(panel.online[0].name, "Steve");
    EXPECT_EQ(panel.online[0].role, "Operator");
    EXPECT_EQ(panel.online[0].face, std::string(512, 'a'));
    EXPECT_EQ(panel.online[1].name, "alex");
    EXPECT_EQ(panel.online[1].role, "Friend");
    EXPECT_EQ(panel.online[1].face, "");
}

}  // namespace
