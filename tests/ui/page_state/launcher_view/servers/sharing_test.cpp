// Sharing through Tailscale as the pump applies its answers, on an injected
// clock over recording hooks.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

using namespace std::chrono_literals;
namespace lv = launcher_view;
namespace sm = shell_messages;

using launcher_view_test::Started;

// A connected status in which only the identity varies. The name and address stay the same, so
// when a test sees a refresh after the id changes, the id alone caused it.
sm::TailscaleStatus connected(const char* id) {
    sm::TailscaleStatus status;
    status.state = sm::TailscaleState::Connected;
    status.device = sm::TailscaleDevice{id, "desk", "", {"100.1.2.3"}, "", false};
    return status;
}

TEST(SharingAnswers, TheSameIdentityRefreshesTheAccessListOnceIn30Seconds) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::apply_sharing_message(shell, hooks, sm::TailscaleApiKey{true});  // no device yet: nothing to ask
    EXPECT_EQ(started.count("tailscale-refresh"), 0u);
    // The time is counted from the clock's start, not from the step before, and refreshes is the
    // running total.
    struct Step {
        std::chrono::seconds at;
        const char* id;
        std::size_t refreshes;
    };
    // The first identity asks at 0 s; 10 s and 29 s fall inside the 30 seconds, and 31 s is past
    // them. At 32 s only one second has gone by, but n2 is a new identity and asks at once.
    for (const auto step : {Step{0s, "n1", 1}, Step{10s, "n1", 1}, Step{29s, "n1", 1}, Step{31s, "n1", 2},
                            Step{32s, "n2", 3}}) {
        // The hooks were made before the loop and read the time from started when called, so the
        // clock must be set before the message is applied.
        started.at = lv::Instant{} + step.at;
        lv::apply_sharing_message(shell, hooks, connected(step.id));
        EXPECT_EQ(started.count("tailscale-refresh"), step.refreshes) << step.at.count();
    }
    // A status without an identity never refreshes it.
    started.at += 60s;
    // The clock is now at 92 s, 60 s after the last refresh, so the 30-second limit is not what
    // holds this one back.
    lv::apply_sharing_message(shell, hooks, sm::TailscaleStatus{sm::TailscaleState::NotRunning, "stopped", std::nullopt, std::nullopt});
    EXPECT_EQ(started.count("tailscale-refresh"), 3u);
}

TEST(SharingAnswers, AMadeInvitationOffersItsLinkAndAFailureIsShown) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    lv::apply_sharing_message(shell, hooks, sm::TailscaleApiKey{true});
    lv::apply_sharing_message(shell, hooks, connected("n1"));
    ASSERT_TRUE(lv::invite_friend(shell, hooks, "friend@example.com"));
    EXPECT_FALSE(lv::invite_friend(shell, hooks, "again@example.com"));  // one change at a time
    sm::Invitation made{"8", "https://login.tailscale.com/i/8", "friend@example.com", "", false, std::nullopt};
    // Success leaves no result text, since the offered link is itself the answer, and it frees the
    // shell for the next change.
    lv::apply_sharing_message(shell, hooks, sm::InvitationMade{made, std::nullopt});
    EXPECT_FALSE(shell.sharing.busy);
    ASSERT_TRUE(shell.sharing.invitation);
    EXPECT_EQ(shell.sharing.invitation->invite_url, "https://login.tailscale.com/i/8");
    EXPECT_FALSE(shell.sharing.invitation_result);
    // A failure shows its text even though no change is running by now.
    lv::apply_sharing_message(shell, hooks, sm::InvitationMade{std::nullopt, "Tailscale made no invitation."});
    ASSERT_TRUE(shell.sharing.invitation_result);
    EXPECT_TRUE(shell.sharing.invitation_result->failed);
    EXPECT_EQ(shell.sharing.invitation_result->text, "Tailscale made no invitation.");
}

TEST(SharingAnswers, TheStatusIsReadEveryTenSecondsWhileAServerIsOpen) {
    Started started;
    const auto hooks = started.hooks();
    lv::Shell shell;
    settings::Settings settings;
    shell.page = lv::Page::Servers;
    shell.servers.poll_wanted = false;
    // Steps of 80 ms miss the round seconds: the server opens at 5.04 s and is checked in that
    // same step, then again at 15.04 s. The last step is 24.96 s, just short of a third check.
    for (auto t = 0ms; t < 25s; t += 80ms) {
        started.at = lv::Instant{} + t;
        if (t >= 5s && !shell.servers.open) lv::open_server(shell, "v", "/srv/v");
        lv::pump(shell, settings, hooks);
        // Answers each check within its own step, so the gap between checks comes from the
        // ten-second interval and not from a slow answer.
        if (shell.sharing.checking) lv::apply_sharing_message(shell, hooks, sm::TailscaleStatus{});
    }
    EXPECT_EQ(started.count("tailscale-check"), 2u);  // at 5 s and 15 s; 25 s is not reached
}

// The flat look reads the status only while the open server's Overview, which
// shows the sharing, is up; the glass look on every tab.
TEST(SharingAnswers, TheFlatLookReadsTheStatusOnlyOnTheOverview) {
    struct Case {
        bool glass;
        lv::ServerTab tab;
        std::size_t checks;
    };
    // Players appears under both looks, so only the look can explain its 0 and its 1.
    for (const auto c : {Case{false, lv::ServerTab::Overview, 1}, Case{false, lv::ServerTab::Players, 0},
                         Case{false, lv::ServerTab::Backups, 0}, Case{true, lv::ServerTab::Players, 1}}) {
        // Adds 10 for the glass look, so a failure tells the two Players cases apart.
        SCOPED_TRACE(static_cast<int>(c.tab) + (c.glass ? 10 : 0));
        // A new recorder and shell for each case, so neither counts nor the time of the last check
        // carry over.
        Started started;
        const auto hooks = started.hooks();
        lv::Shell shell;
        settings::Settings settings;
        shell.page = lv::Page::Servers;
        shell.servers.poll_wanted = false;
        lv::open_server(shell, "v", "/srv/v");
        lv::choose_server_tab(shell, c.tab);
        // One pump is enough, because the first check does not wait out the interval.
        lv::pump(shell, settings, hooks, c.glass);
        EXPECT_EQ(started.count("tailscale-check"), c.checks);
    }
}

}  // namespace
