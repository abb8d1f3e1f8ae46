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

}  // namespace
}  // namespace launcher_view
