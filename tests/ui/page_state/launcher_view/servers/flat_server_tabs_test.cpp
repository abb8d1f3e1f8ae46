// The open server's Overview and Players tabs in the flat look: what they
// show from the status, the player files and the sharing state, and what
// their controls send.
#include <gtest/gtest.h>

#include <chrono>

#include "json/reader.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/servers_state.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

using namespace std::chrono_literals;
namespace lv = launcher_view;
namespace sm = shell_messages;
using launcher_view_test::Started;

// Page bundles a shell with one server already open, a recorder for the jobs it starts and the
// hooks that feed that recorder. Members are built in declaration order, so started must stay
// above hooks, which is made from it. Table tests make a fresh Page for each case where an action
// started by one would block the next.
struct Page {
    lv::Shell shell;
    Started started;
    lv::ShellHooks hooks = started.hooks();

    // The first argument, "One", is the id that status() looks up below; the two must stay equal
    // or the tests would fill the status of a server that isn't open.
    Page() {
        lv::open_server(shell, "One", "/srv/one");
        lv::settle_server_page(shell);
    }
    // Indexing creates an empty status on first use, so a test can set the phase or players
    // without adding the entry first.
    sm::ServerState& status() { return shell.servers.statuses["One"]; }
    void running() { status().phase = "running"; }
    // Replaces the settings as a whole. The parse result is dereferenced unchecked, so the text
    // must be valid JSON.
    void settings(std::string_view json) { shell.servers.settings = *json::parse(json); }
    // The arguments of the last server action started.
    std::vector<std::string> action() const {
        // jobs and requests run in parallel: the request at an index belongs to the job at the
        // same index. The search goes from the newest job back and stops at the first match, so an
        // older action never shows through. With no action started the list comes back empty.
        std::vector<std::string> args;
        // The test compares before it decrements, so the unsigned index never wraps: three jobs
        // visit 2, 1, 0, and an empty list skips the body.
        for (std::size_t i = started.jobs.size(); i-- > 0;)
            if (started.jobs[i] == "server-action") {
                // Each word is copied into its own string, so the result doesn't depend on the
                // request staying alive.
                for (const auto& one : *started.requests[i].find("args")->as_array()) args.emplace_back(one.as_string()->view());
                break;
            }
        return args;
    }
    // The same search from the newest job back, for console commands. An empty string means that
    // none was sent.
    std::string last_command() const {
        for (std::size_t i = started.jobs.size(); i-- > 0;)
            if (started.jobs[i] == "server-command") return started.requests[i].find("command")->as_string()->str();
        return {};
    }
};

// As with settings(), the text must be valid JSON, for the parse result is not checked.
lv::ServerFacts facts(std::string_view json) { return lv::server_facts_from(*json::parse(json)); }

TEST(FlatServerTabs, PlayersShowsOperatorsByNameInAnyCaseAndTheListWithOperatorsNotOnIt) {
    Page p;
    p.running();
    // The three players differ in what is known of them: alex has an id and a ping, Bo has
    // neither, and Cy has a ping but no id. Only alex can therefore get a face, which is filed
    // under the id u-1.
    p.status().players = {{"alex", "u-1", 42}, {"Bo", "", std::nullopt}, {"Cy", "", 7}};
    // The operators are spelled in another case than the players on purpose: ALEX must match alex,
    // and cy must match Cy. Dee is neither online nor on the list. The entry whose name is the
    // number 3 is there to be skipped.
    const auto f = facts(R"({"ops": ["ALEX", "Dee", "cy"],
                             "allowed": [{"name": "alex", "uuid": "u-1"}, {"name": "Eve"}, {"name": 3}],
                             "banned": ["Mal"], "faces": {"u-1": "ff"}})");
    const auto t = lv::flat_server_players(p.shell, f);
    EXPECT_EQ(t.online_heading, "Online now (3)");
    EXPECT_FALSE(t.online_empty);
    ASSERT_EQ(t.online.size(), 3u);
    EXPECT_TRUE(t.online[0].op);
    EXPECT_EQ(t.online[0].face, "ff");
    EXPECT_EQ(t.online[0].detail, "Operator \u00B7 42 ms ping");
    EXPECT_FALSE(t.online[1].op);
    EXPECT_EQ(t.online[1].detail, std::nullopt) << "no ping, no operator: no detail line";
    EXPECT_EQ(t.online[2].detail, "Operator \u00B7 7 ms ping");

    // The list first, then the operators it lacks; an entry without a name is skipped.
    ASSERT_EQ(t.allowed.size(), 4u);
    // Four rows come from two named list entries, alex and Eve, plus the operators Dee and cy.
    // ALEX adds no fifth row, because it matches alex on the list whatever the case.
    EXPECT_EQ(t.allowed[0].name, "alex");
    EXPECT_TRUE(t.allowed[0].known);
    EXPECT_EQ(t.allowed[0].detail, "Operator: can run every command");
    EXPECT_EQ(t.allowed[1].name, "Eve");
    EXPECT_FALSE(t.allowed[1].known);
    EXPECT_FALSE(t.allowed[1].detail);
    EXPECT_EQ(t.allowed[2].name, "Dee");
    EXPECT_EQ(t.allowed[2].detail, "Operator (not on the list: can join anyway)");
    EXPECT_FALSE(t.allowed[2].listed) << "only players on the list can be removed from it";
    // The row keeps the spelling of the operators' list, although the same player is online as Cy.
    EXPECT_EQ(t.allowed[3].name, "cy");
    EXPECT_EQ(t.banned, std::vector<std::string>{"Mal"});
    EXPECT_FALSE(t.banned_note) << "a running server can unban";

    // This clears the phase and the players together, while the facts stay as they were. What
    // changes below thus comes from the status alone: Mal is still banned, but now a note explains
    // why no unban is possible.
    p.status() = {};
    const auto stopped = lv::flat_server_players(p.shell, f);
    EXPECT_EQ(stopped.online_heading, "Online now (0)");
    EXPECT_EQ(stopped.online_empty, "The server is stopped.");
    EXPECT_EQ(stopped.banned_note, "Start the server to unban someone.");
    p.running();
    // The empty text depends on the phase: a running server without players says that nobody is
    // playing, not that it is stopped.
    EXPECT_EQ(lv::flat_server_players(p.shell, {}).online_empty, "Nobody is playing right now.");
}

TEST(FlatServerTabs, FriendsOnlyIsOffOnlyWhenTheSettingsSayFalse) {
    struct Case {
        const char* settings;
        bool on;
    };
    // Only the JSON boolean false switches it off. A null pointer leaves the settings unread, and
    // the last case holds the string "false", which is no boolean; both count as on.
    const Case cases[] = {{nullptr, true},
                          {R"({"server": {"whitelist": false}})", false},
                          {R"({"server": {"whitelist": true}})", true},
                          {R"({"server": {"whitelist": "false"}})", true}};
    for (const auto& c : cases) {
        Page p;
        if (c.settings) p.settings(c.settings);
        const auto t = lv::flat_server_players(p.shell, {});
        EXPECT_EQ(t.friends_only, c.on) << (c.settings ? c.settings : "unread");
        EXPECT_EQ(t.friends_text, c.on ? "On: only the players below can join." : "Off: anyone who has the address can join.");
    }
    // Unread settings show on, so the click turns it off.
    Page p;
    // No settings were given to this page, so the switch has to work from the state it shows, not
    // from a stored value.
    lv::flip_server_switch(p.shell, p.hooks, "friends-only");
    ASSERT_EQ(p.started.count("server-save-settings"), 1u);
    const auto& saved = *p.started.requests.back().find("settings")->as_array();
    EXPECT_EQ(saved[0].find("key")->as_string()->str(), "server.whitelist");
    // The value travels as the text false, not as a JSON boolean, next to a dotted key that names
    // the section and the setting.
    EXPECT_EQ(saved[0].find("value")->as_string()->str(), "false");
}

TEST(FlatServerTabs, LetInTakesOnlyAMinecraftNameAndEmptiesTheField) {
    struct Case {
        const char* typed;
        bool taken;
    };
    // The lengths sit on both sides of each bound: 2 and 17 characters are refused, 3 and 16
    // taken. The accented letter fails because only plain ASCII letters count. Spaces and line
    // ends around a name are trimmed before the check, but a space inside it is refused.
    const Case cases[] = {{"ab", false},           {"abc", true},     {"abcdefghijklmnop", true},
                          {"abcdefghijklmnopq", false}, {"a b c", false},  {"ab-cd", false},
                          {"\xC3\xA9lise", false},  {"  Steve_9 \n", true}, {"", false}};
    for (const auto& c : cases) {
        Page p;
        lv::type_player_name(p.shell, c.typed);
        lv::let_player_in(p.shell, p.hooks);
        if (c.taken) {
            EXPECT_EQ(p.started.count("server-action"), 1u) << c.typed;
            EXPECT_EQ(p.shell.server_page.player_typed, "") << c.typed;
            EXPECT_FALSE(p.shell.server_page.player_error);
        } else {
            EXPECT_EQ(p.started.count("server-action"), 0u) << c.typed;
            EXPECT_EQ(p.shell.server_page.player_typed, c.typed) << "the typed text stays";
            EXPECT_EQ(p.shell.server_page.player_error, "A Minecraft name has 3 to 16 letters, digits or underscores.");
        }
    }
    Page p;
    lv::type_player_name(p.shell, " Steve ");
    lv::let_player_in(p.shell, p.hooks);
    // The name is sent trimmed, and as a word of its own after the two words of the action.
    EXPECT_EQ(p.action(), (std::vector<std::string>{"whitelist", "add", "Steve"}));
    EXPECT_EQ(p.shell.server_page.busy_label, "Letting Steve in");
    // While that runs, Enter still empties the field, and the action is dropped.
    lv::type_player_name(p.shell, "Alex");
    lv::let_player_in(p.shell, p.hooks);
    EXPECT_EQ(p.shell.server_page.player_typed, "");
    EXPECT_EQ(p.started.count("server-action"), 1u);
}

TEST(FlatServerTabs, PlayerButtonsRunActionsAndCommandsOnlyWhileTheyCan) {
    Page p;
    // The last argument says whether the player is an operator now, not what they should become:
    // false sends op, and true sends deop.
    lv::change_operator(p.shell, p.hooks, "Alex", false);
    EXPECT_EQ(p.action(), (std::vector<std::string>{"op", "Alex"}));
    EXPECT_EQ(p.shell.server_page.busy_label, "Changing operators");
    // Clearing the id stands in for the end of the running action. Without it the next change
    // would be dropped, as a second action is while the first still runs.
    p.shell.servers.starting_id.reset();
    lv::settle_server_page(p.shell);
    lv::change_operator(p.shell, p.hooks, "Alex", true);
    EXPECT_EQ(p.action(), (std::vector<std::string>{"deop", "Alex"}));
    p.shell.servers.starting_id.reset();
    lv::remove_allowed_player(p.shell, p.hooks, "Alex");
    EXPECT_EQ(p.action(), (std::vector<std::string>{"whitelist", "remove", "Alex"}));

    // Kick, ban and unban reach only a running server, and are echoed into the console.
    lv::player_command(p.shell, p.hooks, "kick", "Alex");
    // The status has no running phase yet, so the kick is dropped without a job.
    EXPECT_EQ(p.started.count("server-command"), 0u);
    p.running();
    lv::player_command(p.shell, p.hooks, "kick", "Alex");
    lv::player_command(p.shell, p.hooks, "op", "Alex");
    lv::player_command(p.shell, p.hooks, "pardon", "Mal");
    // Three calls were made while running, but op is not a console verb here: operators are
    // changed through change_operator, as a server action. That leaves the kick and the pardon.
    EXPECT_EQ(p.started.count("server-command"), 2u) << "only kick, ban and pardon";
    EXPECT_EQ(p.last_command(), "pardon Mal");
    EXPECT_EQ(p.shell.servers.console_lines.back(), "> pardon Mal");
}

// The names come from the panel and the server's files: one the game would
// not take never becomes a console command or a word of the server program.
TEST(FlatServerTabs, PlayerButtonsTakeOnlyNamesTheGameTakes) {
    // Each name breaks the rule in its own way: a leading dash could read as an option, Al is too
    // short, a space would add a word, a line break would start a second command, and
    // Seventeen_letters is one character over the limit of 16.
    for (const std::string name : {"--yes", "Al", "Alex stop", "Alex\nstop", "Seventeen_letters", ""}) {
        SCOPED_TRACE(name);
        Page p;
        // The server must run and no action may be under way, or the calls would be dropped for
        // those reasons and the test would prove nothing about the names.
        p.running();
        p.shell.servers.starting_id.reset();
        lv::change_operator(p.shell, p.hooks, name, false);
        lv::remove_allowed_player(p.shell, p.hooks, name);
        for (const auto* verb : {"kick", "ban", "pardon"}) lv::player_command(p.shell, p.hooks, verb, name);
        EXPECT_EQ(p.started.count("server-action"), 0u);
        EXPECT_EQ(p.started.count("server-command"), 0u);
    }
}

TEST(FlatServerTabs, TheAddressFollowsTheNetworkAndAValidPort) {
    struct Case {
        const char* settings;
        std::optional<std::string> lan;
        const char* address;
    };
    // A port counts only as a whole, positive JSON number. The string "25570", -3, 25570.5 and a
    // missing port all fall back to 25565. Without a LAN address the host becomes localhost.
    const Case cases[] = {
        {R"({"server": {"port": 25565}})", "192.168.1.20", "192.168.1.20:25565"},
        {R"({"server": {"port": 25570}})", "192.168.1.20", "192.168.1.20:25570"},
        {R"({"server": {"port": 25565}})", std::nullopt, "localhost:25565"},
        {R"({"server": {"port": "25570"}})", "10.0.0.2", "10.0.0.2:25565"},
        {R"({"server": {"port": -3}})", "10.0.0.2", "10.0.0.2:25565"},
        {R"({"server": {"port": 25570.5}})", "10.0.0.2", "10.0.0.2:25565"},
        {R"({"server": {}})", std::nullopt, "localhost:25565"},
    };
    for (const auto& c : cases) {
        Page p;
        p.settings(c.settings);
        lv::ServerFacts f;
        f.lan_address = c.lan;
        const auto o = lv::flat_server_overview(p.shell, f, {});
        EXPECT_EQ(o.address, c.address) << c.settings;
        // The router hint is checked against the port the page itself works out, so the address
        // and the hint can't drift apart: for the string "25570" both must say 25565.
        const auto port = lv::server_game_port(p.shell);
        EXPECT_NE(o.elsewhere.find("forward TCP port " + std::to_string(port) + " on your router"), std::string::npos)
            << o.elsewhere;
    }
}

TEST(FlatServerTabs, CopyReadsCopiedForTwoSecondsAndOnlyOnTheTextCopied) {
    Page p;
    lv::ServerFacts f;
    f.lan_address = "192.168.1.20";
    // The time is passed in, so the two seconds are tested without waiting.
    const lv::Instant at{};
    EXPECT_EQ(lv::flat_server_overview(p.shell, f, at).copy_label, "Copy");
    lv::note_copied(p.shell, "192.168.1.20:25565", at);
    EXPECT_EQ(lv::flat_server_overview(p.shell, f, at + 1900ms).copy_label, "Copied");
    // The end is exclusive: at 1900 ms the label still reads Copied, at exactly 2 s it is Copy
    // again.
    EXPECT_EQ(lv::flat_server_overview(p.shell, f, at + 2s).copy_label, "Copy");
    // Only the latest copied text is remembered. It no longer equals the address on show, so the
    // label returns to Copy at once, even with no time passed.
    lv::note_copied(p.shell, "something else", at);
    EXPECT_EQ(lv::flat_server_overview(p.shell, f, at).copy_label, "Copy");
}

TEST(FlatServerTabs, TheTailscaleCardFollowsTheStatusAndTheJoinAddressMagicDns) {
    Page p;
    // Sharing is the number of the card to show: 0 while no status has arrived, 2 when Tailscale
    // isn't running and 4 when it is connected.
    EXPECT_EQ(lv::flat_server_overview(p.shell, {}, {}).sharing, 0);
    EXPECT_EQ(lv::flat_server_overview(p.shell, {}, {}).sharing_text, "Looking for Tailscale\u2026");
    p.shell.sharing.status = sm::TailscaleStatus{sm::TailscaleState::NotRunning, "Tailscale is switched off.", std::nullopt, std::nullopt};
    p.shell.sharing.invitation_result = lv::SharingState::Outcome{true, "Tailscale's app didn't open: start it from your applications."};
    auto o = lv::flat_server_overview(p.shell, {}, {});
    EXPECT_EQ(o.sharing, 2);
    EXPECT_EQ(o.sharing_reason, "Tailscale is switched off.");
    ASSERT_TRUE(o.notice);
    EXPECT_TRUE(o.notice->error);
    // The failed outcome set above is still stored; the new state alone hides it.
    p.shell.sharing.status = sm::TailscaleStatus{sm::TailscaleState::NotInstalled, std::nullopt, std::nullopt, std::nullopt};
    EXPECT_FALSE(lv::flat_server_overview(p.shell, {}, {}).notice) << "not installed shows no notice";

    struct Case {
        bool magic;
        const char* port;
        const char* address;
        const char* line_start;
    };
    // With MagicDNS on, the name is the address to give out and the numeric one moves into the
    // line below; with it off, only the numeric one is left. Port 25565 is dropped from both,
    // since the game assumes it, while 25570 must be spelled out.
    const Case cases[] = {
        {true, "25570", "desk.tail1.ts.net:25570", "Or 100.64.0.7:25570. Friends type it"},
        {false, "25570", "100.64.0.7:25570", "Friends type it"},
        {true, "25565", "desk.tail1.ts.net", "Or 100.64.0.7. Friends type it"},
    };
    for (const auto& c : cases) {
        // The port is joined in without quotes, so it parses as a number; quoted, it would fall
        // back to 25565 and the 25570 cases would fail.
        p.settings(std::string(R"({"server": {"port": )") + c.port + "}}");
        p.shell.sharing.status = sm::TailscaleStatus{
            sm::TailscaleState::Connected, std::nullopt, std::nullopt,
            sm::TailscaleDevice{"n1", "desk", "desk.tail1.ts.net", {"fd7a::1", "100.64.0.7"}, "tail1", c.magic}};
        o = lv::flat_server_overview(p.shell, {}, {});
        EXPECT_EQ(o.sharing, 4);
        EXPECT_EQ(o.join_address, c.address);
        EXPECT_TRUE(o.join_line.starts_with(c.line_start)) << o.join_line;
    }
}

TEST(FlatServerTabs, TheConsoleMarksEchoedCommandsAndOffersTheFieldOnlyWhileRunning) {
    Page p;
    auto o = lv::flat_server_overview(p.shell, {}, {});
    EXPECT_EQ(o.console_empty, "The server's log shows here while it runs.");
    EXPECT_FALSE(o.command_field);
    p.running();
    o = lv::flat_server_overview(p.shell, {}, {});
    EXPECT_EQ(o.console_empty, "Waiting for the server's log\u2026");
    EXPECT_TRUE(o.command_field);

    // None of these is an echo: the mark is a ">" followed by a space at the very start. The
    // second lacks the space, the third begins with a space, and the last is a bare ">".
    p.shell.servers.console_lines = {"[12:00] Done", ">say hi", " > say hi", ">"};
    ASSERT_TRUE(lv::send_server_command(p.shell, p.hooks, "say hi"));
    EXPECT_EQ(p.last_command(), "say hi");
    o = lv::flat_server_overview(p.shell, {}, {});
    // Four lines were set by hand, and sending the command added its echo as the fifth.
    ASSERT_EQ(o.console.size(), 5u);
    EXPECT_FALSE(o.console_empty);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(o.console[i].command) << o.console[i].text;
    EXPECT_EQ(o.console[4].text, "> say hi");
    EXPECT_TRUE(o.console[4].command);

    // A command that never reached the server says why on the page.
    lv::apply_server_message(p.shell, p.hooks, sm::ServerMsg::CommandOutput{{}, "The server isn't running."});
    EXPECT_EQ(p.shell.servers.page_error, "The server isn't running.");
}

}  // namespace
