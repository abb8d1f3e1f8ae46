// The sharing panel of a server's Overview tab: what it shows of the token,
// the invitations and the access rules, and what its controls start.
#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "launcher_view/servers/sharing_panel.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace lv = launcher_view;
namespace sm = shell_messages;
using launcher_view_test::Started;

// A shell with one server open, wired to hooks that record each job instead of running it. Tests
// call the panel's own functions, play a job's answer through apply_sharing_message, then read the
// result from draw(), notice() and started. The member order matters: hooks is built from started,
// so started must be declared before it.
struct Panel {
    lv::Shell shell;
    Started started;
    lv::ShellHooks hooks = started.hooks();

    Panel() {
        lv::open_server(shell, "One", "/srv/one");
        sm::TailscaleStatus status;
        status.state = sm::TailscaleState::Connected;
        status.device = sm::TailscaleDevice{"n1", "desk", "desk.ts.net", {"fd7a::1", "100.64.0.7"}, "t", true};
        lv::apply_sharing_message(shell, hooks, status);
    }
    // Plays the answer that a token is kept, skipping the entry field. As the device is already
    // known, this also asks for the lists.
    void token() { lv::apply_sharing_message(shell, hooks, sm::TailscaleApiKey{true}); }
    // Builds a new view from the shell on each call, so a view taken before a change has to be
    // drawn again to show it.
    lv::FlatSharingPanel draw() const { return lv::flat_sharing_panel(shell, {}); }
    // Gives "" when there is no result, so a test can compare the text without checking the
    // optional first.
    std::string notice() const { return shell.sharing.invitation_result ? shell.sharing.invitation_result->text : ""; }
};

TEST(SharingPanel, TheTokenIsCheckedTrimmedAndSavedThenForgottenForTheRun) {
    Panel p;
    EXPECT_FALSE(p.draw().token) << "not read yet shows the no-token view";
    lv::open_token_entry(p.shell);
    EXPECT_TRUE(p.draw().entry_open);
    // Each one fails the prefix check differently: cut short, missing only the dash, another
    // prefix, and nothing typed.
    for (const char* bad : {"tske", "tskey", "key-abc", ""}) {
        lv::type_tailscale_token(p.shell, bad);
        lv::save_tailscale_token(p.shell, p.hooks);
        EXPECT_EQ(p.notice(), "Paste the access token Tailscale showed (it begins with tskey-).") << bad;
        EXPECT_EQ(p.shell.sharing.token_typed, bad) << "the field keeps its text";
    }
    EXPECT_EQ(p.started.count("tailscale-token-save"), 0u);
    // Trimming has to come before the prefix check, since the two leading spaces would otherwise
    // make a good token fail it.
    lv::type_tailscale_token(p.shell, "  tskey-api-abc\n");
    lv::save_tailscale_token(p.shell, p.hooks);
    // An ASSERT, because back() on the next line needs at least one recorded request.
    ASSERT_EQ(p.started.count("tailscale-token-save"), 1u);
    EXPECT_EQ(p.started.requests.back().find("token")->as_string()->str(), "tskey-api-abc");
    // The typed token is cleared and the entry closed as soon as the save starts, before the job
    // has answered.
    EXPECT_EQ(p.shell.sharing.token_typed, "");
    EXPECT_FALSE(p.shell.sharing.token_entry_open);

    // The job's answer: kept, with the store's word, and the lists are asked for.
    lv::apply_sharing_message(p.shell, p.hooks,
                              sm::TailscaleApiKey{true, "No keychain here: the token is kept until the launcher closes.", false});
    EXPECT_TRUE(p.draw().token);
    EXPECT_EQ(p.notice(), "No keychain here: the token is kept until the launcher closes.");
    EXPECT_EQ(p.started.count("tailscale-refresh"), 1u);

    // Gives the panel one invitation, so that the empty list checked after forgetting proves the
    // row was dropped.
    lv::apply_sharing_message(p.shell, p.hooks, sm::TailscaleDevices{{{"7", "https://x/i/7", std::nullopt, "", false, std::nullopt}}, std::nullopt});
    lv::forget_tailscale_token(p.shell, p.hooks);
    EXPECT_EQ(p.started.count("tailscale-token-forget"), 1u);
    // No answer is played here: the token and the rows go as soon as the forget is asked for.
    EXPECT_FALSE(p.draw().token);
    EXPECT_TRUE(p.draw().invitations.empty());
    EXPECT_EQ(p.notice(),
              "The access token is forgotten. Delete it in Tailscale's admin console too (Settings, Keys) if you won't "
              "use it again.");
}

TEST(SharingPanel, InvitationsReadByWhoAcceptedThemAndOneChangeRunsAtATime) {
    Panel p;
    p.token();
    lv::type_invite_email(p.shell, "not an address");
    lv::make_tailscale_invite(p.shell, p.hooks);
    EXPECT_EQ(p.notice(), "That isn't an email address.");
    EXPECT_EQ(p.started.count("tailscale-invite"), 0u);
    // Blank input is not a bad address. It is trimmed to "" and makes an invitation that is tied
    // to nobody, while "not an address" is refused before any job starts.
    lv::type_invite_email(p.shell, "   ");
    lv::make_tailscale_invite(p.shell, p.hooks);
    ASSERT_EQ(p.started.count("tailscale-invite"), 1u);
    EXPECT_EQ(p.started.requests.back().find("email")->as_string()->str(), "") << "spaces only: no address";
    lv::make_tailscale_invite(p.shell, p.hooks);
    EXPECT_EQ(p.started.count("tailscale-invite"), 1u) << "a second one while the first runs does nothing";
    EXPECT_TRUE(p.draw().busy);

    // Typed while the first invitation is still being made, so it is the answer that has to clear
    // the field.
    lv::type_invite_email(p.shell, "friend@example.com");
    sm::Invitation made{"8", "https://login.tailscale.com/i/8", std::nullopt, "2026-12-29T10:00:00Z", false, std::nullopt};
    lv::apply_sharing_message(p.shell, p.hooks, sm::InvitationMade{made, std::nullopt});
    EXPECT_EQ(p.draw().fresh_link, "https://login.tailscale.com/i/8");
    EXPECT_EQ(p.draw().email_typed, "") << "the next invitation never sends the last one's link";

    // One row for each state: a link without an address, one sent but not accepted, and one
    // accepted. The dates test the cut to ten characters: a full timestamp, "2026-12" with only
    // seven, and a date followed by a two-byte character that must not show.
    lv::apply_sharing_message(
        p.shell, p.hooks,
        sm::TailscaleDevices{{{"1", "u", std::nullopt, "2026-12-29T10:00:00Z", false, std::nullopt},
                              {"2", "u", "bo@example.com", "2026-12", false, std::nullopt},
                              {"3", "u", "cy@example.com", "2026-12-01\xC3\xA9", true, "cy@github"}},
                             std::nullopt});
    const auto rows = p.draw().invitations;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].title, "Link not used yet");
    EXPECT_EQ(rows[0].description, "Made 2026-12-29");
    EXPECT_EQ(rows[0].label, "Withdraw");
    EXPECT_EQ(rows[0].id, "ts-revoke-1");
    EXPECT_EQ(rows[1].title, "Sent to bo@example.com, not accepted yet");
    EXPECT_EQ(rows[1].description, "Made ") << "shorter than a date";
    // Once accepted, the row names the account that took the invitation, not the address it was
    // sent to.
    EXPECT_EQ(rows[2].title, "Shared with cy@github");
    EXPECT_EQ(rows[2].description, "Made 2026-12-01");
    EXPECT_EQ(rows[2].label, "Stop sharing");

    // Withdrawing clears the fresh invitation at once; while it runs a second click only does that.
    lv::withdraw_tailscale_invite(p.shell, p.hooks, "1");
    // The fresh link belonged to invitation 8, yet withdrawing 1 clears it too.
    EXPECT_FALSE(p.draw().fresh_link);
    EXPECT_EQ(p.started.count("tailscale-withdraw"), 1u);
    lv::withdraw_tailscale_invite(p.shell, p.hooks, "1");
    EXPECT_EQ(p.started.count("tailscale-withdraw"), 1u);
    // This answer carries no invitation id, so the row to drop is the one remembered when the
    // withdrawal started.
    lv::apply_sharing_message(p.shell, p.hooks,
                              sm::InvitationDone{false, "Withdrawn: that friend can't reach this computer any more."});
    EXPECT_EQ(p.notice(), "Withdrawn: that friend can't reach this computer any more.");
    EXPECT_FALSE(p.draw().busy);
    // The withdrawn row is gone before the list is read again: no second DELETE for it. A refusal keeps the row.
    ASSERT_EQ(p.draw().invitations.size(), 2u);
    EXPECT_EQ(p.draw().invitations[0].id, "ts-revoke-2");
    // Two rows are left after the first withdrawal, and the refused one must leave both in place.
    lv::withdraw_tailscale_invite(p.shell, p.hooks, "2");
    lv::apply_sharing_message(p.shell, p.hooks, sm::InvitationDone{true, "Tailscale said no."});
    EXPECT_EQ(p.draw().invitations.size(), 2u);
}

TEST(SharingPanel, TheRulesAreAboutTheOpenServersPortAndTheLimitAsksFirst) {
    Panel p;
    p.token();
    // token() has already asked for the lists once, so the counts below are taken relative to this
    // one.
    const auto before = p.started.count("tailscale-refresh");
    lv::share_open_server(p.shell, p.hooks, 25570);
    EXPECT_EQ(p.started.count("tailscale-refresh"), before + 1);
    EXPECT_EQ(p.started.requests.back().find("address")->as_string()->str(), "100.64.0.7");
    lv::share_open_server(p.shell, p.hooks, 25570);
    EXPECT_EQ(p.started.count("tailscale-refresh"), before + 1) << "the same server asks nothing again";

    // Kept in a variable so the policy sent later can be compared with exactly what was read.
    const auto read = *json::parse(R"({"acls": [{"action": "accept", "src": ["*"], "dst": ["*:*"]}]})");
    lv::apply_sharing_message(p.shell, p.hooks, sm::TailscaleAccess{sm::AccessRules::Defaults, std::nullopt, std::nullopt, read, "\"e1\""});
    auto d = p.draw();
    EXPECT_EQ(d.access, 2);
    EXPECT_FALSE(d.limit_armed);
    // Arming only changes what the panel shows; the job starts in apply_tailscale_access.
    lv::arm_tailscale_limit(p.shell, true);
    d = p.draw();
    EXPECT_TRUE(d.limit_armed);
    // The warning joins the device's IPv4 address with the port given to share_open_server.
    EXPECT_NE(d.limit_text.find("reach only 100.64.0.7:25570."), std::string::npos) << d.limit_text;
    lv::arm_tailscale_limit(p.shell, false);
    EXPECT_EQ(p.started.count("tailscale-access"), 0u) << "Cancel calls nothing";
    lv::arm_tailscale_limit(p.shell, true);
    // Applying disarms the question at once and sends the choice, the port, the policy and its
    // ETag in one request.
    lv::apply_tailscale_access(p.shell, p.hooks, true);
    EXPECT_FALSE(p.shell.sharing.limit_armed);
    ASSERT_EQ(p.started.count("tailscale-access"), 1u);
    EXPECT_TRUE(*p.started.requests.back().find("limit")->as_bool());
    EXPECT_EQ(*p.started.requests.back().find("port")->as_u64(), 25570u);
    // Made from the rules as the panel read them, with their ETag.
    EXPECT_EQ(json::to_string(*p.started.requests.back().find("policy")), json::to_string(read));
    EXPECT_EQ(p.started.requests.back().find("etag")->as_string()->str(), "\"e1\"");
    // The first change has no answer yet, so even the opposite choice starts nothing.
    lv::apply_tailscale_access(p.shell, p.hooks, false);
    EXPECT_EQ(p.started.count("tailscale-access"), 1u) << "one change at a time";

    // The message holds no port; the 25570 in the text is the one shared above.
    lv::apply_sharing_message(p.shell, p.hooks, sm::TailscaleAccess{sm::AccessRules::FriendsKept, std::nullopt});
    EXPECT_EQ(p.draw().access_text, "Friends you share with reach only the Minecraft server (port 25570).");
    lv::apply_sharing_message(p.shell, p.hooks, sm::TailscaleAccess{sm::AccessRules::Own, std::nullopt, "// the rule"});
    EXPECT_EQ(p.draw().access, 4);
    EXPECT_EQ(p.draw().snippet, "// the rule");
    // With no rules but an error, the text gives the reason instead of a state.
    lv::apply_sharing_message(p.shell, p.hooks, sm::TailscaleAccess{std::nullopt, "no rights"});
    EXPECT_EQ(p.draw().access_text, "Couldn't read your access controls: no rights");
}

}  // namespace
