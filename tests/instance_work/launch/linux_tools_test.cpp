/*
 * Checks the three ways to a set of tool flags: parsing a comma list, reading an environment
 * variable, and looking at a program path and two device folders. The flags stand in the order
 * gamemode, mangohud, gpu, nvidia, and an empty initialiser means none. Detection gets its places
 * as an argument, so a temporary folder can play the computer.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "launch/linux_tools.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

TEST(LinuxTools, ExactWordsBetweenCommas) {
    using launch::LinuxTools;
    struct Case { std::string_view text; LinuxTools tools; };
    // Blanks around a word are trimmed, and unknown or empty words are skipped without spoiling
    // the rest: the last text still sets the first and fourth flags.
    const Case cases[] = {
        {"gamemode, mangohud", {true, true, false, false}},
        {"GameMode", {}},
        {"gpu,nvidia", {false, false, true, true}},
        {"", {}},
        {" nvidia ,unknown,, gamemode", {true, false, false, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(launch::parse_linux_tools(c.text), c.tools) << c.text;

    support::ScopedEnv env({{"TORVANE_LAUNCHER_LINUX_TOOLS", "mangohud"}});
    EXPECT_EQ(launch::linux_tools_override(), (LinuxTools{false, true, false, false}));
    EXPECT_EQ(launch::missing_tool_text("MangoHud"),
              "MangoHud isn't on this computer: the switch does nothing until it is.");
}

// Without the variable the computer is asked: the programs on the PATH and
// the graphics cards the system lists.
TEST(LinuxTools, FoundOnTheComputerUnlessTheVariableSaysOtherwise) {
    using launch::LinuxTools;
    support::TempDir dir;
    const auto bin = dir / "bin", drm = dir / "drm", nvidia = dir / "nvidia";
    std::filesystem::create_directories(bin);
    for (const char* name : {"gamemoderun", "mangohud"}) {
        platform::write_atomically(bin / name, "#!/bin/sh\n").value();
        std::filesystem::permissions(bin / name, std::filesystem::perms::owner_all);
    }
    // Only card0 counts as a card here. The third flag needs a second one, which is why it turns
    // true once card1 exists.
    for (const char* entry : {"card0", "card0-HDMI-A-1", "renderD128", "version"})
        std::filesystem::create_directories(drm / entry);
    // The first path entry doesn't exist, so the search has to go on to the next.
    const launch::ToolPlaces places{(dir / "empty").string() + ":" + bin.string(), drm, nvidia};
    EXPECT_EQ(launch::detect_linux_tools(places), (LinuxTools{true, true, false, false}));  // one card, its outputs
    std::filesystem::create_directories(drm / "card1");
    EXPECT_EQ(launch::detect_linux_tools(places), (LinuxTools{true, true, true, false}));
    std::filesystem::create_directories(nvidia);
    EXPECT_EQ(launch::detect_linux_tools(places), (LinuxTools{true, true, true, true}));
    // Not executable, or only in the current folder (an empty entry): not there.
    std::filesystem::permissions(bin / "mangohud", std::filesystem::perms::owner_read);
    // The nvidia folder exists by now, yet its flag stays false: without cards the folder alone is
    // not enough.
    EXPECT_EQ(launch::detect_linux_tools({":" + (dir / "empty").string(), dir / "none", nvidia}), LinuxTools{});
    EXPECT_FALSE(launch::detect_linux_tools({bin.string(), drm, nvidia}).mangohud);

    support::ScopedEnv env({{"PATH", bin.string()}, {"TORVANE_LAUNCHER_LINUX_TOOLS", std::nullopt}});
    // Only gamemode is checked, because the graphics flags depend on the machine that runs the
    // test.
    EXPECT_TRUE(launch::linux_tools_override().gamemode);
    // Set but empty is an answer too: no tools, although gamemoderun is still on the PATH.
    env.set("TORVANE_LAUNCHER_LINUX_TOOLS", "");
    EXPECT_EQ(launch::linux_tools_override(), LinuxTools{});
}

}  // namespace
