// The optional parts filled from the Minecraft folders found here, and the
// start-up pass over every installed build, over a temporary home with the
// synthetic install and a stand-in for the Mojang download.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

#include "game_builds/prepared.hpp"
#include "preparation/resource_parts.hpp"
#include "preparation/startup_check.hpp"
#include "support/minecraft_install.hpp"
#include "support/prepared_build.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

// Relative to a build's own folder, so it is joined after versions/<tag>; the tests look for
// sounds.json and commands.json below it.
const std::string resources = ".local/torvane-client/1.21.4";

// The sink holds a pointer to this object, so a copied Home would go on writing to the lines of
// the first one. As dir feeds the other initialisers, it has to stay the first member.
struct Home {
    support::TempDir dir;
    support::ScopedEnv env{{"HOME", dir.path().string()},
                           {"XDG_DATA_HOME", (dir / "data").string()},
                           {"XDG_CONFIG_HOME", (dir / "config").string()},
                           {"TORVANE_MINECRAFT_DIR", std::nullopt}};
    fs::path launcher = dir / "launcher";
    fs::path versions = launcher / "versions";
    run_context::Folders folders{nullptr, {launcher, dir / "game"}};
    std::vector<std::string> lines;
    // Each line is stored as a string of its own, because a string_view says nothing about how
    // long its text lives.
    preparation::Lines sink = [this](std::string_view line) { lines.emplace_back(line); };
    fs::path operator/(const fs::path& name) const { return dir / name; }
};

// Returns the default layout minus the named groups. A name that matches no group removes nothing,
// so a misspelt one would leave the build complete and the test without its missing part.
support::BuildLayout without(std::vector<std::string> groups) {
    support::BuildLayout layout;
    std::erase_if(layout.groups, [&](const std::string& g) { return std::ranges::find(groups, g) != groups.end(); });
    return layout;
}

TEST(ResourceParts, AMissingPartIsFilledOnceFromTheFirstFolderThatHasIt) {
    Home home;
    support::lay_out_build(home.versions, "v2026.1.2", without({"sounds"}));
    preparation::add_missing_resource_parts(home.folders, "v2026.1.2", home.sink);
    EXPECT_EQ(home.lines, std::vector<std::string>{"v2026.1.2: The sounds not added: no Minecraft folder found"});
    // Each build is repaired once per process: the second call says nothing.
    home.lines.clear();
    // From here on a folder with the sounds exists, so the second call could succeed; its silence
    // shows that the build is not tried again.
    support::minecraft_install().lay_out_official(home / ".minecraft");
    preparation::add_missing_resource_parts(home.folders, "v2026.1.2", home.sink);
    EXPECT_TRUE(home.lines.empty());

    // Another build; an empty folder first among the candidates fails, the official folder serves.
    fs::create_directories(home.launcher / "minecraft");
    support::lay_out_build(home.versions, "v2026.1.3", without({"sounds", "fonts"}));
    preparation::add_missing_resource_parts(home.folders, "v2026.1.3", home.sink);
    // The fonts come first although the sounds were named first above, so the order is the
    // repair's own. Nothing is reported for the empty folder, since a later candidate supplied
    // both parts.
    EXPECT_EQ(home.lines, (std::vector<std::string>{"Font assets ready: 2 files, 0.0 MB", "Sound assets ready: 12 files, 0.0 MB"}));
    const auto build = home.versions / "v2026.1.3" / resources;
    EXPECT_TRUE(fs::is_regular_file(build / "assets/minecraft/sounds.json"));
    // The check that finds missing parts must agree with the repair, or a filled build would still
    // be listed as incomplete.
    EXPECT_TRUE(preparation::missing_resource_rows(build).empty());
}

TEST(ResourceParts, AnUnpreparedBuildLacksNothingThatCanBeAdded) {
    Home home;
    support::BuildLayout layout;
    // Without preparation the resources folder does not exist at all, and that counts as nothing
    // missing rather than everything missing.
    layout.prepared = false;
    const auto build = support::lay_out_build(home.versions, "v2026.1.2", layout);
    EXPECT_TRUE(preparation::missing_resource_rows(build / resources).empty());
    // A complete install is at hand, so the silence below cannot be put down to the lack of a
    // source.
    support::minecraft_install().lay_out_official(home / ".minecraft");
    preparation::add_missing_resource_parts(home.folders, "v2026.1.2", home.sink);
    EXPECT_TRUE(home.lines.empty());
    EXPECT_FALSE(fs::exists(build / resources));
}

TEST(ResourceParts, EachMissingPartIsNamedWithTheFirstFailure) {
    Home home;
    support::lay_out_build(home.versions, "v2026.1.2", without({"packs", "languages"}));
    // The official folder has the index but lost both packs.
    support::minecraft_install().lay_out_official(home / ".minecraft");
    // The index stays while the objects it names are gone, so the search gets as far as a single
    // object and the error can name it.
    fs::remove_all(home / ".minecraft/assets/objects");
    preparation::add_missing_resource_parts(home.folders, "v2026.1.2", home.sink);
    // Two lines for three missing things: both packs belong to one group and share a line. The
    // size is asserted first because the checks below index into the vector.
    ASSERT_EQ(home.lines.size(), 2u);
    EXPECT_TRUE(home.lines[0].starts_with("v2026.1.2: Programmer Art and High Contrast not added: Missing asset object "))
        << home.lines[0];
    EXPECT_TRUE(home.lines[1].starts_with("v2026.1.2: The languages not added: Missing asset object ")) << home.lines[1];
}

// Stands in for the download and records each request. The returned function captures this, so the
// Download must outlive the pass that uses it.
struct Download {
    std::mutex lock;
    std::vector<std::string> versions;  // the pins asked for
    std::optional<std::string> failure;
    preparation::MinecraftDownload function() {
        return [this](const game_builds::ResearchLock& pins, const fs::path& minecraft,
                      const preparation::Lines&) -> base::Result<void> {
            // The lock lets calls from different threads append to versions one at a time.
            std::lock_guard guard(lock);
            // Recorded before the failure is returned, so a failed attempt counts too. An entry
            // joins the pinned version and the last part of the target folder, as in "1.21.4 into
            // minecraft".
            versions.push_back(pins.version + " into " + minecraft.filename().string());
            if (failure) return base::fail(*failure);
            return {};
        };
    }
};

TEST(StartupCheck, StagingAndReportsGoOldestFirstAndTheDownloadOnceForTheNewest) {
    Home home;
    support::lay_out_build(home.versions, "v2026.1.1", without({"sounds"}));
    // Laid in unstaged: it gets v2026.1.1's resources.
    support::BuildLayout unstaged;
    unstaged.prepared = false;
    support::lay_out_build(home.versions, "v2026.1.2", unstaged);
    // Prepared by another preparer, and without commands.json anywhere but in the oldest build.
    support::BuildLayout reportless = without({"sounds"});
    // A different lib.rs makes this build's preparer differ from that of the other two.
    reportless.lib_rs = "pub const OUTPUT_VERSION: u32 = 2;\n";
    reportless.reports = {"registries.json"};
    reportless.own_reports = {};
    support::lay_out_build(home.versions, "v2026.1.3", reportless);
    // An empty index folder is enough to mark the launcher's own assets as present; without it no
    // download is requested, as the next test shows.
    fs::create_directories(home.launcher / "minecraft/assets/indexes");

    Download download;
    preparation::AssetRepair repair;
    const auto staged = preparation::check_installed_versions(home.folders, download.function(), home.sink, repair);
    // Each pair holds the build that was staged, then the one its resources came from.
    EXPECT_EQ(staged, (std::vector<std::pair<std::string, std::string>>{{"v2026.1.2", "v2026.1.1"}}));
    // The newest build was laid out with registries.json alone, so an equal commands.json can only
    // have come from another build.
    EXPECT_EQ(support::read_file(home.versions / "v2026.1.3" / resources / "commands.json"),
              support::read_file(home.versions / "v2026.1.1" / resources / "commands.json"));
    // Only the newest build lacking its sounds asked for the download.
    EXPECT_EQ(download.versions, std::vector<std::string>{"1.21.4 into minecraft"});
    // The parts pass goes newest first; the launcher's own folder holds no Minecraft yet.
    ASSERT_EQ(home.lines.size(), 3u);
    // All three builds lack the sounds, v2026.1.2 because it took over the resources of v2026.1.1.
    // The download reported success but wrote nothing, so each still fails: i = 0 gives v2026.1.3
    // and i = 2 gives v2026.1.1.
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string tag = "v2026.1." + std::to_string(3 - i);
        EXPECT_TRUE(home.lines[i].starts_with(tag + ": The sounds not added: Missing ")) << home.lines[i];
    }
}

TEST(StartupCheck, WithoutTheLaunchersOwnAssetsNoDownloadIsTriedAndAFailureIsOneWarning) {
    // Each round gets a fresh Home, so the asset folder made in the second cannot affect the
    // first.
    for (bool own_assets : {false, true}) {
        Home home;
        support::lay_out_build(home.versions, "v2026.1.1", without({"languages"}));
        support::lay_out_build(home.versions, "v2026.1.2", without({"languages"}));
        if (own_assets) fs::create_directories(home.launcher / "minecraft/assets/indexes");
        Download download;
        download.failure = "\n  \u2022 Could not download 1.21.4 from Mojang: 503 Service Unavailable";
        preparation::AssetRepair repair;
        (void)preparation::check_installed_versions(home.folders, download.function(), home.sink, repair);
        // Only the absence of a request matters in this round; the lines about the languages are
        // left unchecked.
        if (!own_assets) {
            EXPECT_TRUE(download.versions.empty());
            continue;
        }
        // Both builds lack their languages, yet a failed download is not repeated for the older
        // one.
        EXPECT_EQ(download.versions.size(), 1u);
        // front() on an empty vector is undefined, so this has to stop the test first. The warning
        // is expected ahead of the lines about single parts.
        ASSERT_FALSE(home.lines.empty());
        // The download's text as it comes, its bullet included.
        EXPECT_EQ(home.lines.front(), "v2026.1.2: the missing assets were not downloaded: \n  \u2022 Could not download "
                                      "1.21.4 from Mojang: 503 Service Unavailable");
    }
}

}  // namespace
