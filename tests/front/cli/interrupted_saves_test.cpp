// A save killed before its rename leaves its temporary beside the record. The
// next run that writes there removes those of writers that no longer run, and
// never one of a process that still does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/process.hpp"
#include "process.hpp"
#include "support/scoped.hpp"
#include "support/fake_mojang.hpp"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The id of a process that has ended and been reaped.
std::string ended_pid() {
    platform::Command command;
    command.argv = {"/bin/true"};
    auto started = platform::start(std::move(command));
    EXPECT_TRUE(started);
    const auto pid = started->pid();
    started->wait();
    return std::to_string(pid);
}

TEST(InterruptedSaves, TheNextWriteRemovesWhatEndedWritersLeft) {
    support::TempDir dir;
    const fs::path game = dir / "game", launcher = dir / "launcher";
    const std::map<std::string, std::string> env{{"HOME", (dir / "home").string()},
                                                 {"TORVANE_HOME", game.string()},
                                                 {"TORVANE_LAUNCHER_HOME", launcher.string()}};
    ASSERT_EQ(cli_test::run_launcher({"instance", "create", "Keep"}, env).exit_code, 0);
    const fs::path instance = game / "instances" / "keep";
    put(instance / "resourcepacks" / "soft.zip",
        support::make_zip({{"pack.mcmeta", R"({"pack":{"pack_format":34,"description":"Soft"}})"}}));
    put(instance / "options.txt", "fov:70\n");

    const std::string gone = ended_pid();
    // This test process runs on: its temporaries are a live writer's.
    const std::string live = std::to_string(platform::own_pid());
    struct Case {
        fs::path folder;
        std::string record;  // written by the run below
        std::string left;    // what a killed writer left
        std::string kept;    // what a running one has in hand
        std::vector<std::string> words;
    };
    const std::vector<Case> cases = {
        {launcher, "settings.json", "settings." + gone + ".tmp", "settings." + live + ".tmp",
         {"settings", "keep-versions", "3"}},
        {launcher, "instances.json", "instances.json." + gone + ".0.tmp", "instances.json." + live + ".0.tmp",
         {"instance", "rename", "Keep", "Kept"}},
        {instance, "options.txt", "options.txt." + gone + ".3.tmp", "options.txt." + live + ".0.tmp",
         {"packs", "on", "soft.zip", "--instance", "Kept"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        put(c.folder / c.left, "half");
        put(c.folder / c.kept, "in hand");
        // Not a temporary of the record's: a file of the player's that looks alike.
        put(c.folder / (c.record + "." + gone + ".tmp.txt"), "mine");
        const auto ran = cli_test::run_launcher(c.words, env);
        ASSERT_EQ(ran.exit_code, 0) << ran.err;
        EXPECT_FALSE(fs::exists(c.folder / c.left));
        EXPECT_TRUE(fs::exists(c.folder / c.kept));
        EXPECT_TRUE(fs::exists(c.folder / (c.record + "." + gone + ".tmp.txt")));
        EXPECT_TRUE(fs::exists(c.folder / c.record));
    }
}

}  // namespace
