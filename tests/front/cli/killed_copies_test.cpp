// Copies ended in the middle, as by kill -9: the launcher is stopped by the
// kernel when it writes the first file past a size limit, so the stop falls
// inside the copy on every run. What it was making must not be listed, and
// the next run sweeps what it left.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "json/reader.hpp"
#include "platform/staging.hpp"
#include "process.hpp"
#include "support/fake_mojang.hpp"

namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A few small files and one far past the limit, so the copy is always cut inside it.
void fill_world(const fs::path& world) {
    put(world / "level.dat", "level");
    for (int i = 0; i < 20; ++i) put(world / "data" / ("map_" + std::to_string(i) + ".dat"), "map");
    put(world / "region" / "r.0.0.mca", std::string(8 << 20, 'r'));
}

constexpr std::uint64_t limit_kib = 1024;

struct Homes {
    support::TempDir dir;
    support::FakeMojang mojang{support::MojangWorld{.version = "1.20.1"}};
    fs::path game = dir / "game";
    fs::path data = dir / "home" / ".local" / "share";
    std::map<std::string, std::string> env{{"HOME", (dir / "home").string()},
                                           {"XDG_DATA_HOME", data.string()},
                                           {"TORVANE_HOME", game.string()},
                                           {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                           {"TORVANE_LAUNCHER_TRASH", (dir / "trash").string()}};
    Homes() {
        env["TORVANE_ENDPOINT_OVERRIDES"] = mojang.overrides_file(dir.path()).string();
        EXPECT_EQ(run({"instance", "create", "Big"}).exit_code, 0);
        put(game / "instances" / "big" / "options.txt", "fov:70\n");
        fill_world(game / "instances" / "big" / "saves" / "W");
        const fs::path sky = data / "PrismLauncher" / "instances" / "Sky";
        put(sky / "mmc-pack.json", R"({"components":[{"uid":"net.minecraft","version":"1.20.1"}]})");
        put(sky / "instance.cfg", "[General]\nname=Skyblock\n");
        fill_world(sky / "minecraft" / "saves" / "S");
        put(dir / "Shared.zip", support::make_zip({{"options.txt", "fov:90\n"},
                                                   {"saves/W/level.dat", "level"},
                                                   {"saves/W/region/r.0.0.mca", std::string(8 << 20, 'r')}}));
    }
    cli_test::Ran run(std::vector<std::string> args) const {
        return cli_test::run_program(cli_test::launcher_path(), args, env);
    }
};

TEST(KilledCopies, WhatWasBeingMadeIsNeverListedAndTheNextRunSweepsIt) {
    Homes h;
    const fs::path instances = h.game / "instances";
    struct Case {
        std::vector<std::string> args;
        fs::path folder;                   // where the copy goes
        std::vector<std::string> listing;  // the command that lists what it makes
        std::string made;                  // a name the listing would show for it
    };
    const Case cases[] = {
        {{"instance", "create", "Copy", "--copy", "Big"}, instances, {"--json", "instance", "list"}, "Copy"},
        {{"instance", "import", (h.dir / "Shared.zip").string()}, instances, {"--json", "instance", "list"}, "Shared"},
        {{"instance", "copy-from", "Skyblock"}, instances, {"--json", "instance", "list"}, "Skyblock"},
        {{"worlds", "copy", "W", "--instance", "Big"}, instances / "big" / "saves",
         {"--json", "worlds", "list", "--instance", "Big"}, "W (1)"},
    };
    for (const auto& c : cases) {
        const auto before = names_in(c.folder);
        auto killed = support::run_program_with_file_limit(cli_test::launcher_path(), c.args, h.env, limit_kib);
        ASSERT_EQ(killed.exit_code, 128 + SIGXFSZ) << c.args[1] << ": stopped in the middle of the copy\n" << killed.err;
        // Only a staging folder is new: nothing that lists as what was being made.
        auto after = names_in(c.folder);
        for (const auto& name : before) after.erase(name);
        ASSERT_EQ(after.size(), 1u) << c.args[1];
        EXPECT_TRUE(platform::is_staging_name(*after.begin())) << *after.begin();

        auto listed = h.run(c.listing);
        ASSERT_EQ(listed.exit_code, 0) << listed.err;
        ASSERT_TRUE(json::parse(listed.out)) << listed.out;
        EXPECT_EQ(listed.out.find("\"" + c.made + "\""), std::string::npos) << listed.out;
        EXPECT_EQ(listed.out.find(platform::staging_prefix), std::string::npos) << listed.out;
        EXPECT_EQ(names_in(c.folder), before) << c.args[1] << ": the listing swept what the killed run left";

        // Nothing of it stands in the way of doing it again.
        auto again = h.run(c.args);
        EXPECT_EQ(again.exit_code, 0) << again.err;
        EXPECT_NE(h.run(c.listing).out.find("\"" + c.made + "\""), std::string::npos) << c.args[1];
    }
}

TEST(KilledCopies, AStagingFolderStillBeingFilledIsLeftAlone) {
    Homes h;
    const fs::path saves = h.game / "instances" / "big" / "saves";
    auto held = platform::StagingFolder::make(saves);
    ASSERT_TRUE(held) << held.error().message();
    put(held->path() / "level.dat", "level");
    auto listed = h.run({"--json", "worlds", "list", "--instance", "Big"});
    ASSERT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out.find(platform::staging_prefix), std::string::npos) << listed.out;
    EXPECT_TRUE(fs::exists(held->path() / "level.dat")) << "another run's copy in progress stays";
    // A player's own hidden folder is neither listed as a staging folder nor swept.
    put(saves / ".backup" / "level.dat", "level");
    EXPECT_EQ(h.run({"worlds", "list", "--instance", "Big"}).exit_code, 0);
    EXPECT_TRUE(fs::exists(saves / ".backup" / "level.dat"));
}

}  // namespace
