/*
 * Checks that a comma-separated list of tool names becomes four switches, and that an environment
 * variable can supply the same list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "launch/linux_tools.hpp"
#include "support/scoped.hpp"

namespace {

TEST(LinuxTools, ExactWordsBetweenCommas) {
    using launch::LinuxTools;
    struct Case { std::string_view text; LinuxTools tools; };
    // The switches stand in the order gamemode, mangohud, gpu, nvidia. Spaces around a word are
    // trimmed; case matters, and unknown or empty words are ignored.
    const Case cases[] = {
        {"gamemode, mangohud", {true, true, false, false}},
        {"GameMode", {}},
        {"gpu,nvidia", {false, false, true, true}},
        {"", {}},
        {" nvidia ,unknown,, gamemode", {true, false, false, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(launch::parse_linux_tools(c.text), c.tools) << c.text;

    // Starting with the variable unset keeps the runner's own environment out of the first check.
    support::ScopedEnv env({{"TORVANE_LAUNCHER_LINUX_TOOLS", std::nullopt}});
    EXPECT_EQ(launch::linux_tools_override(), LinuxTools{});
    env.set("TORVANE_LAUNCHER_LINUX_TOOLS", "mangohud");
    EXPECT_EQ(launch::linux_tools_override(), (LinuxTools{false, true, false, false}));
    EXPECT_EQ(launch::missing_tool_text("MangoHud"),
              "MangoHud isn't on this computer: the switch does nothing until it is.");
}

}  // namespace
