// The hosted servers' answers as the pump applies them, and its status poll
// on an injected clock, over recording hooks.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shell/side_list.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

using namespace std::chrono_literals;
namespace lv = launcher_view;
namespace sm = shell_messages;

using launcher_view_test::Started;

TEST(ServerPoll, EverySecondForTheOpenServerEveryThreeForTheListNoneElsewhere) {
    struct Case {
        const char* name;
        lv::Page page;
        bool open;
        std::size_t status, statuses;
    };
    // Ten seconds of 80 ms pump runs, each poll answered at once.
    const Case cases[] = {
        {"a server open", lv::Page::Servers, true, 10, 0},
        {"the list", lv::Page::Servers, false, 0, 4},
        {"another page", lv::Page::Home, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Started started;
        const auto hooks = started.hooks();
        lv::Shell shell;
        settings::Settings settings;
        shell.page = c.page;
        if (c.open) lv::open_server(shell, "v", "/srv/v");
        for (auto t = 0ms; t < 10s; t += 80ms) {
            started.at = lv::Instant{} + t;
            lv::pump(shell, settings, hooks);
            if (shell.servers.poll_running) {
                if (c.open) lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"v", {}, {}, 0});
                else lv::apply_server_message(shell, hooks, sm::ServerMsg::Statuses{});
            }
        }
        EXPECT_EQ(started.count("server-status"), c.status);
        EXPECT_EQ(started.count("server-statuses"), c.statuses);
    }
}

// The list's poll asks for every listed server by its folder, in list order.
TEST(ServerPoll, TheListsPollReadsEachListedServersFolder) {
    const std::vector<lv::ServersState::Listed> listed = {{"One", "/srv/one"}, {"Two", "/srv/two"}, {"Three", "/srv/3"}};
    EXPECT_EQ(lv::server_folders(listed), (std::vector<std::string>{"/srv/one", "/srv/two", "/srv/3"}));
    EXPECT_TRUE(lv::server_folders({}).empty());

    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    shell.page = lv::Page::Servers;
    shell.servers.server_list = listed;
    lv::pump(shell, settings, hooks);
    const auto requests = started.requests_of("server-statuses");
    ASSERT_EQ(requests.size(), 1u);
    const auto* servers = requests[0].find("servers")->as_array();
    ASSERT_TRUE(servers);
    ASSERT_EQ(servers->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*servers)[i].find("id")->as_string()->view(), listed[i].id);
        EXPECT_EQ((*servers)[i].find("folder")->as_string()->view(), listed[i].folder);
    }
}

TEST(ServerAnswers, TheConsoleAndFilesKeptAreTheOpenServersOnly) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::open_server(shell, "b", "/srv/b");
    // A stopped server has no rule to read.
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"b", {}, {}, 0});
    EXPECT_EQ(started.count("server-pvp"), 0u);
    std::vector<std::string> lines;
    for (int i = 0; i < 1200; ++i) lines.push_back(fmt::format("line {}", i));
    sm::ServerState running;
    running.phase = "running";
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"b", running, lines, 1200, *json::parse(R"({"ops": ["B"]})")});
    ASSERT_EQ(shell.servers.console_lines.size(), 1000u);
    EXPECT_EQ(shell.servers.console_lines.front(), "line 200");
    EXPECT_EQ(shell.servers.console_next, 1200u);
    // Its PvP rule is asked once while not known.
    EXPECT_EQ(started.count("server-pvp"), 1u);
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"b", running, {}, 1200});
    EXPECT_EQ(started.count("server-pvp"), 1u);
    // What server A said after B was opened leaves B's console and files alone.
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"a", running, {"from a"}, 5, *json::parse(R"({"ops": ["A"]})")});
    EXPECT_EQ(shell.servers.console_lines.back(), "line 1199");
    EXPECT_EQ(lv::server_facts_from(*shell.servers.facts).ops, std::vector<std::string>{"B"});
    EXPECT_EQ(shell.servers.console_next, 1200u);
    EXPECT_EQ(shell.servers.statuses.at("a").phase, "running");
    // Another server opened shows none of the last one's files.
    lv::open_server(shell, "a", "/srv/a");
    EXPECT_FALSE(shell.servers.facts);
}

TEST(ServerAnswers, ActionsEndInTheirNoticeOrProblem) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    ASSERT_TRUE(lv::start_hosted_server(shell, hooks, "v", "/srv/v"));
    EXPECT_FALSE(lv::start_hosted_server(shell, hooks, "v", "/srv/v"));  // one at a time
    for (int i = 0; i < 8; ++i) lv::apply_server_message(shell, hooks, sm::ServerMsg::Output{fmt::format("step {}", i)});
    EXPECT_EQ(shell.servers.progress_lines.size(), 6u);
    EXPECT_EQ(shell.servers.progress_lines.front(), "step 2");

    lv::apply_server_message(shell, hooks, sm::ServerMsg::ActionDone{std::nullopt, "Port 25565 is in use.", sm::ServerProblem::PortInUse, 25566});
    EXPECT_FALSE(shell.servers.starting_id);
    EXPECT_EQ(shell.servers.page_error, "Port 25565 is in use.");
    EXPECT_EQ(lv::server_problem_action(shell.servers), "Use port 25566");
    shell.servers.problem = lv::ServersState::Problem{sm::ServerProblem::PortInUse, 0};
    EXPECT_EQ(lv::server_problem_action(shell.servers), std::nullopt);  // no free port found: only Dismiss

    lv::apply_server_message(shell, hooks, sm::ServerMsg::ServerReady{"Valley", "/srv/valley", std::nullopt});
    EXPECT_EQ(shell.servers.page_notice, "Valley is ready. Press Start, then give your friends the address below.");
    ASSERT_TRUE(shell.servers.open);
    EXPECT_EQ(shell.servers.open->folder, "/srv/valley");
    EXPECT_EQ(started.count("server-list"), 1u) << "the list is read again";

    shell.servers.hosted = std::vector<sm::ListedServer>{{"Valley", "/srv/valley"}, {"Other", "/srv/other"}};
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Deleted{"/srv/valley", std::nullopt});
    EXPECT_FALSE(shell.servers.open);
    EXPECT_EQ(shell.servers.hosted, (std::vector<sm::ListedServer>{{"Other", "/srv/other"}}))
        << "its row goes before the list's reading answers";
    lv::apply_server_message(shell, hooks, sm::ServerMsg::CommandOutput{{}, "The server isn't running."});
    EXPECT_EQ(shell.servers.command_reply, "The server isn't running.");
}

// A folder added while a side list row named another server opens the
// added one, with its notice: the page follows the server it shows, so that
// row's server must not come back on the next refresh.
TEST(ServerAnswers, AnAddedFolderIsTheServerThePageShows) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::side_server_clicked(shell, "/srv/old");
    lv::open_listed_server(shell, {"Old", "/srv/old"});
    ASSERT_TRUE(lv::add_server_folder(shell, hooks, "valley", "/srv/valley", std::nullopt));
    EXPECT_TRUE(shell.servers.creating);
    lv::apply_server_message(shell, hooks, sm::ServerMsg::ServerReady{"valley", "/srv/valley", std::nullopt});
    EXPECT_FALSE(shell.servers.creating);
    ASSERT_TRUE(shell.servers.open);
    EXPECT_EQ(shell.servers.open->folder, "/srv/valley");
    EXPECT_EQ(shell.shown_server, "/srv/valley");
    EXPECT_EQ(shell.servers.page_notice, "valley is ready. Press Start, then give your friends the address below.");
    // A failed add opens nothing and keeps the server shown.
    ASSERT_TRUE(lv::add_server_folder(shell, hooks, "x", "/srv/x", std::nullopt));
    lv::apply_server_message(shell, hooks, sm::ServerMsg::ServerReady{std::nullopt, std::nullopt, "Install a Torvane version first."});
    EXPECT_EQ(shell.shown_server, "/srv/valley");
    EXPECT_EQ(shell.servers.open->folder, "/srv/valley");
    EXPECT_EQ(shell.servers.page_error, "Install a Torvane version first.");
}

// The list's poll stores each answer under its server and keeps the rest:
// a server the open server's own poll answered for stays as it said.
TEST(ServerAnswers, TheListsPollMergesIntoTheStatusesKnown) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    sm::ServerState running;
    running.phase = "running";
    shell.servers.statuses["a"] = running;
    shell.servers.statuses["b"] = running;
    sm::ServerMsg::Statuses polled;
    polled.statuses.push_back({"b", sm::ServerState{}});
    polled.statuses.push_back({"c", running});
    lv::apply_server_message(shell, hooks, polled);
    ASSERT_EQ(shell.servers.statuses.size(), 3u);
    EXPECT_EQ(shell.servers.statuses.at("a").phase, "running");
    EXPECT_EQ(shell.servers.statuses.at("b").phase, sm::ServerState{}.phase);
    EXPECT_EQ(shell.servers.statuses.at("c").phase, "running");
}

// Start clears what the card said before it; a start while an action runs
// only empties the restart row and leaves that action's lines and problem.
TEST(ServerAnswers, AStartClearsTheLastNoticeAndABusyStartOnlyEmptiesTheRestartRow) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    auto& s = shell.servers;
    lv::open_server(shell, "v", "/srv/v");
    s.page_notice = "The server now uses port 25566. Press Start again.";
    s.page_error = "Port 25565 is in use.";
    ASSERT_TRUE(lv::start_hosted_server(shell, hooks, "v", "/srv/v"));
    EXPECT_FALSE(s.page_notice);
    EXPECT_FALSE(s.page_error);
    EXPECT_TRUE(s.progress_lines.empty());

    lv::apply_server_message(shell, hooks, sm::ServerMsg::Output{"A new world takes a minute the first time"});
    s.restart_needed = {"server.motd"};
    s.page_error = "shown meanwhile";
    EXPECT_FALSE(lv::start_hosted_server(shell, hooks, "v", "/srv/v"));
    EXPECT_TRUE(s.restart_needed.empty());
    EXPECT_EQ(s.page_error, "shown meanwhile");
    EXPECT_EQ(s.progress_lines.size(), 1u);
    EXPECT_EQ(s.starting_id, "v");
    EXPECT_EQ(started.jobs.size(), 1u) << "no second start";
}

// "Use port {port}" saves the free port as the failed server's port, with
// the changes the page still had pending (an earlier port's replaced), shows
// it at once in place of the typed port, and clears the notice; with
// another server open, or no action, nothing is saved.
TEST(ServerAnswers, TheProblemsFixSavesTheFreePortForItsServer) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    auto& s = shell.servers;
    lv::open_server(shell, "v", "/srv/v");
    ASSERT_TRUE(lv::start_hosted_server(shell, hooks, "v", "/srv/v"));
    lv::apply_server_message(shell, hooks, sm::ServerMsg::ActionDone{std::nullopt, "Port 25565 is in use.", sm::ServerProblem::PortInUse, 25566});
    ASSERT_EQ(lv::server_problem_action(s), "Use port 25566");

    lv::open_server(shell, "w", "/srv/w");
    EXPECT_FALSE(lv::fix_server_problem(shell, hooks, std::nullopt));
    EXPECT_EQ(started.count("server-save-settings"), 0u);
    EXPECT_TRUE(s.pending_settings.empty());

    lv::open_server(shell, "v", "/srv/v");
    s.settings = *json::parse(R"({"server": {"port": 25565}})");
    s.pending_settings = {{"server.port", "25570"}, {"motd", "hello"}};
    shell.server_page.port_field = "2557";
    ASSERT_TRUE(lv::fix_server_problem(shell, hooks, std::nullopt));
    // The new port shows at once where the old one did, the typed text gone.
    EXPECT_EQ(lv::server_game_port(shell), 25566);
    EXPECT_EQ(lv::server_setting_text(s, "server.port"), "25566");
    EXPECT_FALSE(shell.server_page.port_field);
    ASSERT_EQ(started.count("server-save-settings"), 1u);
    const auto& request = started.requests.back();
    EXPECT_EQ(request.find("folder")->as_string()->view(), "/srv/v");
    const auto& sent = *request.find("settings")->as_array();
    ASSERT_EQ(sent.size(), 2u) << "the earlier change of the port is replaced";
    EXPECT_EQ(sent[0].find("key")->as_string()->view(), "motd");
    EXPECT_EQ(sent[1].find("key")->as_string()->view(), "server.port");
    EXPECT_EQ(sent[1].find("value")->as_string()->view(), "25566");
    EXPECT_FALSE(s.problem);
    EXPECT_FALSE(s.page_error);
    EXPECT_FALSE(lv::server_problem_action(s));
    EXPECT_EQ(s.page_notice, "The server now uses port 25566. Press Start again.");

    // A problem with no fix offered saves nothing.
    s.saving = false;
    s.problem = lv::ServersState::Problem{sm::ServerProblem::PortInUse, 0, "/srv/v"};
    ASSERT_TRUE(lv::fix_server_problem(shell, hooks, std::nullopt));
    EXPECT_EQ(started.count("server-save-settings"), 1u);
}

TEST(ServerProblems, EachKindOffersItsFixAndAnUnknownOneOnlyDismiss) {
    struct Case {
        sm::ServerProblem kind;
        std::uint16_t port;
        std::optional<std::string> label;
    };
    using enum sm::ServerProblem;
    const Case cases[] = {
        {PortInUse, 25566, "Use port 25566"},
        {PortInUse, 0, std::nullopt},
        {GameFilesMissing, 0, "Prepare the game files"},
        {EulaNeeded, 0, "I agree to the EULA"},
        {DidNotStart, 0, "Open the logs"},
        {static_cast<sm::ServerProblem>(9), 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        lv::ServersState s;
        s.problem = lv::ServersState::Problem{c.kind, c.port};
        EXPECT_EQ(lv::server_problem_action(s), c.label);
    }
}

// A create that failed for want of game files: a prepared build has them
// copied in while the dialog stays; an unprepared one is prepared on Home.
TEST(ServerProblems, TheGameFilesFixCopiesAPreparedBuildElsePreparesItOnHome) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "prepared" : "not prepared");
        Started started;
        auto hooks = started.hooks();
        std::vector<std::string> asked;
        hooks.call = [&](std::string_view name, const json::Value& request) -> base::Result<json::Value> {
            asked.push_back(fmt::format("{} {}", name, request.find("version")->as_string()->view()));
            json::Object answer;
            answer.emplace_back("prepared", ready);
            return json::Value(std::move(answer));
        };
        lv::Shell shell;
        shell.page = lv::Page::Servers;
        lv::open_create_dialog(shell, 0, "", {});
        lv::apply_server_message(shell, hooks,
                                 sm::ServerMsg::ServerReady{std::nullopt, std::nullopt, "Torvane 1.4 isn't prepared yet.", sm::ServerProblem::GameFilesMissing, 0});
        auto shown = lv::flat_create_dialog(shell);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->status, "Torvane 1.4 isn't prepared yet.");
        EXPECT_EQ(shown->fix, "Prepare the game files");

        auto fixed = lv::fix_server_problem(shell, hooks, std::string("v1.4"));
        ASSERT_TRUE(fixed);
        EXPECT_EQ(asked, std::vector<std::string>{"version-readiness v1.4"});
        EXPECT_FALSE(shell.servers.problem);
        EXPECT_FALSE(shell.servers.page_error);
        if (ready) {
            EXPECT_EQ(started.jobs, std::vector<std::string>{"server-game-files"});
            EXPECT_EQ(started.requests.back().find("version")->as_string()->view(), "v1.4");
            EXPECT_EQ(fixed->busy_label, "Copying the game files");
            EXPECT_EQ(shell.page, lv::Page::Servers);
            lv::apply_server_message(shell, hooks, sm::ServerMsg::Output{"Copying the game files prepared for Torvane v1.4"});
            shown = lv::flat_create_dialog(shell);
            ASSERT_TRUE(shown);
            EXPECT_TRUE(shown->busy);
            EXPECT_EQ(shown->status, "Copying the game files\u2026 Copying the game files prepared for Torvane v1.4");
            EXPECT_FALSE(shown->fix);
            // A second press while it copies starts nothing more.
            shell.servers.problem = lv::ServersState::Problem{sm::ServerProblem::GameFilesMissing, 0};
            ASSERT_TRUE(lv::fix_server_problem(shell, hooks, std::string("v1.4")));
            EXPECT_EQ(started.count("server-game-files"), 1u);
            lv::apply_server_message(shell, hooks,
                                     sm::ServerMsg::ActionDone{"The game files are ready. Press Start again.", {}, {}, 0});
            shown = lv::flat_create_dialog(shell);
            ASSERT_TRUE(shown);
            EXPECT_FALSE(shown->busy);
            EXPECT_EQ(shown->status, "The game files are ready. Press Start again.");
        } else {
            EXPECT_EQ(started.jobs, std::vector<std::string>{"prepare-version"});
            EXPECT_EQ(started.requests.back().find("version")->as_string()->view(), "v1.4");
            EXPECT_FALSE(shell.create_dialog);
            EXPECT_EQ(shell.page, lv::Page::Home);
        }
    }
}

// The open server's agreement is written by a job, never by a call on the
// window's thread; its failure is the page's error when it answers.
TEST(ServerProblems, TheEulaFixTicksTheDialogsBoxElseAgreesForTheOpenServer) {
    Started started;
    auto hooks = started.hooks();
    std::size_t calls = 0;
    hooks.call = [&](std::string_view, const json::Value&) -> base::Result<json::Value> {
        ++calls;
        return json::Value(json::Object{});
    };
    lv::Shell shell;
    lv::open_create_dialog(shell, 0, "", {});
    shell.create_dialog->eula_warning = true;
    shell.servers.page_error = std::string("Running a server needs your agreement to the Minecraft EULA.");
    shell.servers.problem = lv::ServersState::Problem{sm::ServerProblem::EulaNeeded, 0};
    ASSERT_TRUE(lv::fix_server_problem(shell, hooks, std::nullopt));
    EXPECT_TRUE(shell.create_dialog->eula);
    EXPECT_FALSE(shell.create_dialog->eula_warning);
    EXPECT_TRUE(started.jobs.empty()) << "the dialog writes the agreement when it creates the server";

    shell.create_dialog.reset();
    lv::open_server(shell, "v", "/srv/v");
    shell.servers.problem = lv::ServersState::Problem{sm::ServerProblem::EulaNeeded, 0, "/srv/v"};
    ASSERT_TRUE(lv::fix_server_problem(shell, hooks, std::nullopt));
    ASSERT_EQ(started.jobs, std::vector<std::string>{"server-eula"});
    EXPECT_EQ(started.requests.back().find("folder")->as_string()->view(), "/srv/v");
    EXPECT_EQ(calls, 0u);
    EXPECT_FALSE(shell.servers.page_error);
    lv::apply_server_message(shell, hooks, sm::ServerMsg::EulaAgreed{"/srv/v", std::nullopt});
    EXPECT_FALSE(shell.servers.page_error);
    shell.servers.problem = lv::ServersState::Problem{sm::ServerProblem::EulaNeeded, 0, "/srv/v"};
    ASSERT_TRUE(lv::fix_server_problem(shell, hooks, std::nullopt));
    lv::apply_server_message(shell, hooks, sm::ServerMsg::EulaAgreed{"/srv/v", "/srv/v/eula.txt: Permission denied (os error 13)"});
    EXPECT_EQ(shell.servers.page_error, "/srv/v/eula.txt: Permission denied (os error 13)");
    EXPECT_FALSE(lv::server_problem_action(shell.servers)) << "a failed write offers no fix";
}

// servers.json is read by the "server-list" job, one read at a time: an ask
// while one runs is one more read after it; the rows read last stay until an
// answer, and an answer that could not read the list keeps them.
TEST(HostedServers, TheListIsReadByAJobOneReadAtATime) {
    Started started;
    auto hooks = started.hooks();
    std::size_t calls = 0;
    hooks.call = [&](std::string_view, const json::Value&) -> base::Result<json::Value> {
        ++calls;
        return base::fail("no call");
    };
    lv::Shell shell;
    lv::read_hosted_servers(shell, hooks);
    lv::read_hosted_servers(shell, hooks);
    EXPECT_EQ(started.count("server-list"), 1u);
    EXPECT_FALSE(shell.servers.hosted) << "nothing listed before the first answer";
    const std::vector<sm::ListedServer> one = {{"Valley", "/srv/v", "creative"}};
    lv::apply_server_message(shell, hooks, sm::ServerMsg::ServersListed{one, std::nullopt});
    EXPECT_EQ(shell.servers.hosted, one);
    EXPECT_TRUE(std::exchange(shell.servers.hosted_changed, false));
    EXPECT_EQ(started.count("server-list"), 2u) << "the ask made while it ran";
    lv::apply_server_message(shell, hooks, sm::ServerMsg::ServersListed{{}, "the job faulted"});
    EXPECT_EQ(shell.servers.hosted, one);
    EXPECT_FALSE(shell.servers.hosted_changed);
    EXPECT_EQ(started.count("server-list"), 2u);
    lv::read_hosted_servers(shell, hooks);
    EXPECT_EQ(started.count("server-list"), 3u);
    EXPECT_EQ(calls, 0u);
}

TEST(ServerProblems, TheLogsFixShowsOverviewAndTheServersLogsFolder) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::open_server(shell, "v", "/srv/v");
    shell.server_page.tab = lv::ServerTab::Backups;
    shell.servers.page_error = std::string("The server stopped before it was ready.");
    shell.servers.problem = lv::ServersState::Problem{sm::ServerProblem::DidNotStart, 0, "/srv/v"};
    auto fixed = lv::fix_server_problem(shell, hooks, std::nullopt);
    ASSERT_TRUE(fixed);
    EXPECT_EQ(fixed->show_folder, "/srv/v/logs");
    EXPECT_EQ(shell.server_page.tab, lv::ServerTab::Overview);
    EXPECT_FALSE(shell.servers.page_error);
    EXPECT_TRUE(started.jobs.empty());
}

// Details count for the open server only; changes made while a save runs
// are saved next, and then the details are read again.
// Changes made for server A while its save runs are saved into A once that
// save ends, even after B opened; A's answer leaves B's restart note alone.
TEST(ServerAnswers, ChangesMadeDuringASaveKeepTheirServer) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    auto& s = shell.servers;
    lv::open_server(shell, "a", "/srv/a");
    s.pending_settings = {{"server.motd", "first"}};
    ASSERT_TRUE(lv::save_server_settings(shell, hooks));
    s.pending_settings = {{"server.max_players", "13"}};
    ASSERT_TRUE(lv::save_server_settings(shell, hooks));  // waits
    lv::open_server(shell, "b", "/srv/b");
    EXPECT_TRUE(s.pending_settings.empty()) << "B has no changes of its own";

    lv::apply_server_message(shell, hooks, sm::ServerMsg::SettingsSaved{{"server.motd"}, {"server.port"}, true, std::nullopt});
    EXPECT_TRUE(s.restart_needed.empty()) << "A's restart is not B's";
    ASSERT_EQ(started.count("server-save-settings"), 2u);
    const auto& request = started.requests.back();
    EXPECT_EQ(request.find("folder")->as_string()->view(), "/srv/a");
    const auto& sent = *request.find("settings")->as_array();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].find("key")->as_string()->view(), "server.max_players");
    EXPECT_EQ(sent[0].find("value")->as_string()->view(), "13");

    // That save of A ends: B's details are read, nothing more is saved.
    lv::apply_server_message(shell, hooks, sm::ServerMsg::SettingsSaved{{"server.max_players"}, {}, true, std::nullopt});
    EXPECT_EQ(started.count("server-save-settings"), 2u);
    EXPECT_EQ(started.jobs.back(), "server-details");
    EXPECT_EQ(started.requests.back().find("folder")->as_string()->view(), "/srv/b");
}

TEST(ServerAnswers, DetailsCountForTheOpenServerAndSavesFollowOneAnother) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    auto& s = shell.servers;
    lv::open_server(shell, "b", "/srv/b");
    lv::read_server_details(shell, hooks);
    ASSERT_EQ(started.count("server-details"), 1u);
    EXPECT_EQ(started.requests.back().find("id")->as_string()->view(), "b");
    sm::ServerMsg::Details of_a;
    of_a.id = "a";
    of_a.background = true;
    lv::apply_server_message(shell, hooks, of_a);
    EXPECT_FALSE(s.background);
    lv::apply_server_message(shell, hooks,
                             sm::ServerMsg::Details{"b", json::Value(json::Object{}), std::nullopt, {{"monday", 12, std::nullopt}}, false});
    EXPECT_EQ(s.background, false);
    EXPECT_EQ(s.backups.size(), 1u);
    EXPECT_TRUE(s.settings);

    s.pending_settings = {{"motd", "a"}};
    ASSERT_TRUE(lv::save_server_settings(shell, hooks));
    EXPECT_TRUE(s.saving);
    s.pending_settings = {{"motd", "b"}};
    ASSERT_TRUE(lv::save_server_settings(shell, hooks));  // waits for the running save
    EXPECT_EQ(started.count("server-save-settings"), 1u);
    lv::apply_server_message(shell, hooks, sm::ServerMsg::SettingsSaved{{"motd"}, {"server.port"}, true, std::nullopt});
    EXPECT_EQ(s.restart_needed, (std::set<std::string>{"server.port"}));
    ASSERT_EQ(started.count("server-save-settings"), 2u);
    const auto* sent = started.requests.back().find("settings");
    ASSERT_TRUE(sent && sent->as_array() && sent->as_array()->size() == 1);
    EXPECT_EQ(sent->as_array()->front().find("value")->as_string()->view(), "b");
    EXPECT_EQ(started.count("server-details"), 1u);
    lv::apply_server_message(shell, hooks, sm::ServerMsg::SettingsSaved{{}, {}, false, "The server program failed."});
    EXPECT_FALSE(s.saving);
    EXPECT_EQ(s.page_error, "The server program failed.");
    EXPECT_EQ(started.count("server-details"), 2u);

    ASSERT_TRUE(lv::check_server_update(shell, hooks));
    EXPECT_FALSE(lv::check_server_update(shell, hooks));  // one at a time
    lv::apply_server_message(shell, hooks, sm::ServerMsg::UpdateCheck{"0.4.0", true, "0.5.0", std::nullopt});
    EXPECT_FALSE(s.updating);
    ASSERT_TRUE(s.update);
    EXPECT_EQ(s.update->newest, "0.5.0");

    // Another server opened: nothing of this one's details is left.
    lv::open_server(shell, "c", "/srv/c");
    EXPECT_TRUE(s.backups.empty());
    EXPECT_FALSE(s.update);
    EXPECT_TRUE(s.restart_needed.empty());
}

// A second open of the server shown (its row clicked again) keeps its page:
// a change waiting for the running save, its notice and its details.
TEST(ServerAnswers, OpeningTheOpenServerAgainKeepsItsPage) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    auto& s = shell.servers;
    lv::open_server(shell, "a", "/srv/a");
    s.pending_settings = {{"server.motd", "first"}};
    ASSERT_TRUE(lv::save_server_settings(shell, hooks));
    s.pending_settings = {{"server.max_players", "13"}};
    s.page_notice = "Saved.";
    s.restart_needed = {"server.port"};
    s.backups = {{"monday", 12, std::nullopt}};
    s.console_lines = {"[Server] hello"};
    lv::open_server(shell, "a", "/srv/a");
    EXPECT_EQ(s.pending_settings, (std::vector<std::pair<std::string, std::string>>{{"server.max_players", "13"}}));
    EXPECT_EQ(s.page_notice, "Saved.");
    EXPECT_EQ(s.restart_needed, (std::set<std::string>{"server.port"}));
    EXPECT_EQ(s.backups.size(), 1u);
    EXPECT_EQ(s.console_lines.size(), 1u);
    // The running save's end then writes the change to it.
    lv::apply_server_message(shell, hooks, sm::ServerMsg::SettingsSaved{{"server.motd"}, {}, false, std::nullopt});
    ASSERT_EQ(started.count("server-save-settings"), 2u);
    EXPECT_EQ(started.requests.back().find("folder")->as_string()->view(), "/srv/a");
}

// The note of settings waiting for a restart goes once the server runs again:
// when a status shows it newly running, and at a Start.
TEST(ServerAnswers, ANewRunTakesTheSettingsWaitingForARestart) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    auto& s = shell.servers;
    lv::open_server(shell, "a", "/srv/a");
    sm::ServerState running, stopped;
    running.phase = "running";
    stopped.phase = "stopped";
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"a", stopped, {}, 0});
    s.restart_needed = {"server.port"};
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"a", running, {}, 0});
    EXPECT_TRUE(s.restart_needed.empty());
    // Still running: a later save's note stays.
    s.restart_needed = {"server.motd"};
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"a", running, {}, 0});
    EXPECT_EQ(s.restart_needed, (std::set<std::string>{"server.motd"}));
    lv::apply_server_message(shell, hooks, sm::ServerMsg::Status{"a", stopped, {}, 0});
    ASSERT_TRUE(lv::start_hosted_server(shell, hooks, "a", "/srv/a"));
    EXPECT_TRUE(s.restart_needed.empty());
}

// A console command that failed says so with no fix of an earlier problem.
TEST(ServerAnswers, AFailedCommandOffersNoFix) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::open_server(shell, "a", "/srv/a");
    shell.servers.problem = lv::ServersState::Problem{lv::problem_eula, 0, "/srv/a"};
    lv::apply_server_message(shell, hooks, sm::ServerMsg::CommandOutput{{}, "The server is not running."});
    EXPECT_EQ(shell.servers.page_error, "The server is not running.");
    EXPECT_FALSE(lv::server_problem_action(shell.servers));
}

TEST(ServerAnswers, TheCreateDialogsMostPlayersStayWithinOneAndAHundred) {
    struct Case {
        std::uint32_t players;
        int step;
        std::uint32_t after;
    };
    const Case cases[] = {{100, 1, 100}, {1, -1, 1}, {0, 0, 1}, {10, 1, 11}, {10, -1, 9}, {500, 0, 100}};
    for (const auto& c : cases) EXPECT_EQ(lv::step_most_players(c.players, c.step), c.after) << c.players << " " << c.step;

    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::CreateAsk ask;
    ask.max_players = 0;
    ASSERT_TRUE(lv::create_hosted_server(shell, hooks, ask));
    EXPECT_FALSE(lv::create_hosted_server(shell, hooks, ask));  // one at a time
    EXPECT_EQ(started.count("server-create"), 1u);
    EXPECT_EQ(*started.requests.back().find("max_players")->as_u64(), 1u);
}

TEST(ServerAnswers, TheWebPanelIsOneJobAtATimeAndItsFailureHasNoFix) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    EXPECT_FALSE(lv::open_server_panel(shell, hooks)) << "no server open";
    lv::open_server(shell, "v", "/srv/v");
    shell.servers.problem = lv::ServersState::Problem{sm::ServerProblem::PortInUse, 25566};
    ASSERT_TRUE(lv::open_server_panel(shell, hooks));
    ASSERT_TRUE(lv::open_server_panel(shell, hooks));
    EXPECT_EQ(started.count("server-panel"), 1u) << "a second click while the panel answers starts nothing";
    lv::apply_server_message(shell, hooks, sm::ServerMsg::PanelOpened{"the panel gave no link"});
    EXPECT_EQ(shell.servers.page_error, "the panel gave no link");
    EXPECT_EQ(lv::server_problem_action(shell.servers), std::nullopt) << "only Dismiss";
    ASSERT_TRUE(lv::open_server_panel(shell, hooks));
    EXPECT_EQ(started.count("server-panel"), 2u);
}

}  // namespace

namespace {

// The server programs come from the build the selected instance plays: its
// own pin, else the launcher's choice, and only an installed one.
TEST(Servers, TheServerProgramsComeFromTheInstalledBuildTheInstancePlays) {
    const std::vector<std::string> installed = {"26.2", "26.3"};
    struct Case {
        const char* name;
        std::optional<std::string> pin;
        bool java;
        std::optional<std::string> selection;
        std::optional<std::string> taken;
    };
    const Case cases[] = {
        {"the instance's pin", "26.2", false, "26.3", "26.2"},
        {"no pin: the launcher's choice", std::nullopt, false, "26.3", "26.3"},
        {"a pin not installed", "26.9", false, "26.3", std::nullopt},
        {"a choice not installed", std::nullopt, false, "26.9", std::nullopt},
        {"a Java Edition instance", std::nullopt, true, "26.3", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(launcher_view::server_program_version(c.pin, c.java, c.selection, installed), c.taken);
    }
}

}  // namespace
