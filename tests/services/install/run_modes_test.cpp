/*
 * Checks how the arguments, the executable's name and an environment variable decide whether the
 * launcher starts normally, sets itself up or uninstalls. The mode depends on both the arguments
 * and whether this is a setup build; the options of a quiet run are then read from the same
 * arguments.
 */
#include <gtest/gtest.h>

#include "install/install.hpp"
#include "support/scoped.hpp"

using install::SetupMode;

namespace {

TEST(SetupMode, TheRuleTable) {
    using Args = std::vector<std::string>;
    struct Case { Args args; bool setup_build; SetupMode mode; };
    // The first argument decides, in exact letter case. Setup needs a setup build and --quiet,
    // while uninstall works in either build. An --help or -h after uninstall turns it into a
    // normal start, even beside --quiet.
    const Case cases[] = {
        {{}, true, SetupMode::SetupWindow},
        {{}, false, SetupMode::Normal},
        {{"setup", "--quiet"}, true, SetupMode::QuietSetup},
        {{"setup", "--quiet"}, false, SetupMode::Normal},
        {{"setup"}, true, SetupMode::Normal},
        {{"Setup", "--quiet"}, true, SetupMode::Normal},
        {{"uninstall", "--remove-data", "--quiet"}, false, SetupMode::QuietUninstall},
        {{"uninstall", "--quiet"}, false, SetupMode::QuietUninstall},
        {{"uninstall", "--QUIET"}, true, SetupMode::UninstallerWindow},
        {{"uninstall"}, false, SetupMode::UninstallerWindow},
        {{"uninstall", "--help"}, false, SetupMode::Normal},
        {{"uninstall", "--quiet", "-h"}, true, SetupMode::Normal},
        {{"--quiet", "uninstall"}, true, SetupMode::Normal},
        {{"play"}, true, SetupMode::Normal},
    };
    for (const auto& c : cases) EXPECT_EQ(install::setup_mode(c.args, c.setup_build), c.mode) << testing::PrintToString(c.args);
    // Here run_mode differs from setup_mode: a quiet uninstall opens no window and comes back as
    // Normal.
    EXPECT_EQ(install::run_mode({"uninstall", "--quiet"}, false), install::RunMode::Normal);
    EXPECT_EQ(install::run_mode({"uninstall"}, false), install::RunMode::UninstallerWindow);
}

TEST(SetupBuild, TheVariableOrTheFileName) {
    // Unsets the variable, so that at first only the file name decides.
    support::ScopedEnv env({{"TORVANE_LAUNCHER_SETUP", std::nullopt}});
    EXPECT_TRUE(install::is_setup_build("/dl/torvane-launcher-setup"));
    EXPECT_TRUE(install::is_setup_build("/dl/TORVANE-LAUNCHER-SETUP-1.4.4"));
    EXPECT_FALSE(install::is_setup_build("/dl/torvane-launcher"));
    EXPECT_FALSE(install::is_setup_build("/dl/torvane-launcher-setu"));
    env.set("TORVANE_LAUNCHER_SETUP", "1");
    EXPECT_TRUE(install::is_setup_build("/dl/torvane-launcher"));
    // Only the exact text "1" counts; even a leading space makes it something else.
    for (const char* other : {"yes", "true", " 1", ""}) {
        env.set("TORVANE_LAUNCHER_SETUP", other);
        EXPECT_FALSE(install::is_setup_build("/dl/torvane-launcher")) << other;
    }
}

TEST(QuietOptions, AnywhereAfterTheFirstArgument) {
    // With --dir given twice the first folder wins, so /b is ignored. A --dir at the very end has
    // no value and gives no folder.
    auto options = install::quiet_options({"setup", "--quiet", "--desktop-shortcut", "--dir", "/a", "--dir", "/b"});
    EXPECT_EQ(options.dir, std::filesystem::path("/a"));
    EXPECT_TRUE(options.desktop_shortcut);
    EXPECT_FALSE(options.remove_data);
    EXPECT_EQ(install::quiet_options({"setup", "--quiet", "--dir"}).dir, std::nullopt);
    EXPECT_TRUE(install::quiet_options({"uninstall", "--remove-data", "--quiet"}).remove_data);
}

}  // namespace
