// The hosted servers' answers as the pump applies them, and its status poll
// on an injected clock, over recording hooks.
#include <gtest/gtest.h>

#include <chrono>

#include <fmt/format.h>

#include "launcher_view/shell.hpp"
#include "recording_hooks.hpp"

namespace {

using namespace std::chrono_literals;
namespace lv = launcher_view;
namespace sm = shell_messages;

using launcher_view_test::Started;

TEST(ServerPoll, EverySecondForTheOpenServerEveryThreeForTheListNoneElsewhere) {
    // `open` says whether a server is opened before the clock runs; `status` and `statuses` are
    // the expected numbers of "server-status" and "server-statuses" jobs.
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
        // The pump runs 125 times, at 0, 80 and so on to 9920 ms, so a wait ends on the next
        // multiple of 80. Polls at 0, 1040, 2080 up to 9360 make ten for the open server; 0, 3040,
        // 6080 and 9120 make four for the list.
        for (auto t = 0ms; t < 10s; t += 80ms) {
            started.at = lv::Instant{} + t;
            lv::pump(shell, settings, hooks);
            // The answer has to be of the kind that was asked, and is given only while a poll is
            // out. On the Home page no poll starts, so this branch is not entered even though a
            // server is open.
            if (shell.servers.poll_running) {
                if (c.open) lv::apply_server_message(shell, hooks, sm::OpenServerStatus{"v", {}, {}, 0});
                else lv::apply_server_message(shell, hooks, sm::ListStatuses{});
            }
        }
        EXPECT_EQ(started.count("server-status"), c.status);
        EXPECT_EQ(started.count("server-statuses"), c.statuses);
    }
}

TEST(ServerAnswers, TheConsoleKeepsItsLastThousandLinesOfTheOpenServerOnly) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::open_server(shell, "b", "/srv/b");
    std::vector<std::string> lines;
    for (int i = 0; i < 1200; ++i) lines.push_back(fmt::format("line {}", i));
    sm::ServerState running;
    running.phase = "running";
    lv::apply_server_message(shell, hooks, sm::OpenServerStatus{"b", running, lines, 1200});
    ASSERT_EQ(shell.servers.console_lines.size(), 1000u);
    EXPECT_EQ(shell.servers.console_lines.front(), "line 200");
    EXPECT_EQ(shell.servers.console_next, 1200u);
    // Its PvP rule is asked once while not known.
    EXPECT_EQ(started.count("server-pvp"), 1u);
    // The PvP question is still unanswered here, and a second running status must not ask it
    // again.
    lv::apply_server_message(shell, hooks, sm::OpenServerStatus{"b", running, {}, 1200});
    EXPECT_EQ(started.count("server-pvp"), 1u);
    // What server A said after B was opened leaves B's console alone.
    lv::apply_server_message(shell, hooks, sm::OpenServerStatus{"a", running, {"from a"}, 5});
    EXPECT_EQ(shell.servers.console_lines.back(), "line 1199");
    EXPECT_EQ(shell.servers.console_next, 1200u);
    // The phase from A is still stored under its own id; only the console is reserved for the open
    // server.
    EXPECT_EQ(shell.servers.statuses.at("a").phase, "running");
}

TEST(ServerAnswers, ActionsEndInTheirNoticeOrProblem) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    ASSERT_TRUE(lv::start_hosted_server(shell, hooks, "v", "/srv/v"));
    EXPECT_FALSE(lv::start_hosted_server(shell, hooks, "v", "/srv/v"));  // one at a time
    // Eight steps arrive and six are kept, "step 2" to "step 7".
    for (int i = 0; i < 8; ++i) lv::apply_server_message(shell, hooks, sm::ServerProgress{fmt::format("step {}", i)});
    EXPECT_EQ(shell.servers.progress_lines.size(), 6u);
    EXPECT_EQ(shell.servers.progress_lines.front(), "step 2");

    // A failed start frees `starting_id`, and the port in the answer's last member turns into the
    // offered action.
    lv::apply_server_message(shell, hooks, sm::ServerStarted{std::nullopt, "Port 25565 is in use.", 0, 25566});
    EXPECT_FALSE(shell.servers.starting_id);
    EXPECT_EQ(shell.servers.page_error, "Port 25565 is in use.");
    EXPECT_EQ(lv::server_problem_action(shell.servers), "Use port 25566");
    // Set by hand with 0 where the answer above had a port, so there is no action to offer.
    shell.servers.problem = lv::ServersState::Problem{3, 0};
    EXPECT_EQ(lv::server_problem_action(shell.servers), std::nullopt);  // only Dismiss

    // Creating a server also opens it, by its folder, and marks the list to be read again.
    lv::apply_server_message(shell, hooks, sm::ServerCreated{"Valley", "/srv/valley", std::nullopt});
    EXPECT_EQ(shell.servers.page_notice, "Valley is ready. Press Start, then give your friends the address below.");
    ASSERT_TRUE(shell.servers.open);
    EXPECT_EQ(shell.servers.open->folder, "/srv/valley");
    EXPECT_TRUE(shell.servers.list_stale);

    // The removed folder is the open server's own, so the page must close it.
    lv::apply_server_message(shell, hooks, sm::ServerRemoved{"/srv/valley", std::nullopt});
    EXPECT_FALSE(shell.servers.open);
    lv::apply_server_message(shell, hooks, sm::CommandOutput{{}, "The server isn't running."});
    EXPECT_EQ(shell.servers.command_reply, "The server isn't running.");
}

TEST(ServerAnswers, TheWebPanelIsOneJobAtATimeAndItsFailureHasNoFix) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    EXPECT_FALSE(lv::open_server_panel(shell, hooks)) << "no server open";
    lv::open_server(shell, "v", "/srv/v");
    // Planted so that the panel's failure has something to replace. If this problem survived, the
    // panel's error would appear beside an offer to use port 25566.
    shell.servers.problem = lv::ServersState::Problem{0, 25566};
    ASSERT_TRUE(lv::open_server_panel(shell, hooks));
    // The repeated click still returns true, unlike a second `start_hosted_server`, so only the
    // job count shows that nothing new began.
    ASSERT_TRUE(lv::open_server_panel(shell, hooks));
    EXPECT_EQ(started.count("server-panel"), 1u) << "a second click while the panel answers starts nothing";
    lv::apply_server_message(shell, hooks, sm::PanelOpened{"the panel gave no link"});
    EXPECT_EQ(shell.servers.page_error, "the panel gave no link");
    EXPECT_EQ(lv::server_problem_action(shell.servers), std::nullopt) << "only Dismiss";
    // The failed answer ended the first job, so this click starts another.
    ASSERT_TRUE(lv::open_server_panel(shell, hooks));
    EXPECT_EQ(started.count("server-panel"), 2u);
}

}  // namespace
