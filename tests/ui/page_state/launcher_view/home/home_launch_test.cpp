#include <gtest/gtest.h>

#include <string>

#include "launcher_view/home/home_launch.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "line_edit/text_fields.hpp"
#include "shell_messages/call_message.hpp"

namespace launcher_view {
namespace {

namespace sm = shell_messages;

// The launch panel's switches and Save over a program that answers, or that
// fails as it does for an instance removed from outside: a switch has the
// side list and the cards read the instances again either way, a Save only
// once it saved.
TEST(LaunchPanel, ASwitchReadsTheInstancesAgainEvenWhenItFailed) {
    struct Case {
        const char* name;
        bool tool;
        bool fails;
        bool reads_again;
    };
    const Case cases[] = {
        {"switch saved", true, false, true},
        {"switch failed", true, true, true},
        {"save saved", false, false, true},
        {"save failed", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool fails = false;
        ShellHooks hooks;
        hooks.call = [&](std::string_view name, const json::Value&) -> base::Result<json::Value> {
            if (name != sm::LaunchHooks::call) return base::fail("no such call");
            if (fails) return base::fail("There is no instance named gone.");
            sm::LaunchHooksReply reply;
            reply.saved = "Plays with GameMode.";
            return sm::value_of(reply);
        };
        Shell shell;
        line_edit::TextFields fields;
        ASSERT_TRUE(open_launch_panel(shell, fields, hooks, "gone"));
        shell.lists_stale = false;
        fails = c.fails;
        if (c.tool)
            switch_launch_tool(shell, hooks, 0);
        else
            save_launch_hooks(shell, fields, hooks);
        ASSERT_TRUE(shell.launch_panel);
        const auto want = c.fails ? std::pair(std::string("There is no instance named gone."), true)
                                  : std::pair(std::string("Plays with GameMode."), false);
        EXPECT_EQ(shell.launch_panel->status, want);
        EXPECT_EQ(shell.lists_stale, c.reads_again);
    }
}

// Home showing an instance keeps the panel of that instance; one of another
// closes, but for one whose instance left the list on a failure, which stays
// under the instance shown in its place until Home shows another.
TEST(LaunchPanel, ClosesAsAnotherInstanceShowsButForOneGoneOnAFailure) {
    struct Case {
        const char* name;
        bool own_listed;
        bool failed;
        bool kept_under_next;
    };
    const Case cases[] = {
        {"another picked", true, false, false},
        {"another picked after a failure", true, true, false},
        {"its instance gone, nothing failed", false, false, false},
        {"its instance gone on a failure", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shell shell;
        shell.launch_panel = LaunchPanel{"gone", {}, std::nullopt, std::nullopt};
        if (c.failed) shell.launch_panel->status = std::pair(std::string("No instance gone"), true);
        keep_launch_panel_for(shell, "gone", c.own_listed);
        ASSERT_TRUE(shell.launch_panel) << "its own instance shown";
        keep_launch_panel_for(shell, "next", c.own_listed);
        EXPECT_EQ(shell.launch_panel.has_value(), c.kept_under_next);
        EXPECT_EQ(launch_panel_shows_under(shell, "next"), c.kept_under_next);
        EXPECT_FALSE(launch_panel_shows_under(shell, "gone"));
        if (!c.kept_under_next) continue;
        keep_launch_panel_for(shell, "next", c.own_listed);
        EXPECT_TRUE(shell.launch_panel) << "while it shows the same";
        keep_launch_panel_for(shell, "third", c.own_listed);
        EXPECT_FALSE(shell.launch_panel) << "another shown closes it";
    }
}

}  // namespace
}  // namespace launcher_view
