// Old native builds removed after a new one: the three newest others stay,
// and nothing in use, pinned, selected or running goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <fmt/format.h>

#include "native_build/native_build.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

void put(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

namespace fs = std::filesystem;

std::string tag(char n) { return std::string("native-aaaaaaa-00000000000") + n; }

TEST(PruneNativeBuilds, KeepsTheNewestThreeAndWhatIsUsed) {
    support::TempDir dir;
    const run_context::Folders folders{nullptr, {dir.path(), dir / "game"}};
    const auto now = fs::file_time_type::clock::now();
    // 1 oldest .. 9 newest; 9 is the new build.
    for (char n = '1'; n <= '9'; ++n) {
        fs::create_directories(folders.version(tag(n)));
        const auto marker = folders.version(tag(n)) / ".installed";
        put(marker, "");
        fs::last_write_time(marker, now - std::chrono::hours(10 - (n - '0')));
    }
    // A build never marked installed (a killed build's) and a release are no candidates.
    fs::create_directories(folders.version("native-bbbbbbb-000000000000"));
    fs::create_directories(folders.version("v2026.1.1"));
    put(folders.version("v2026.1.1") / ".installed", "");
    fs::last_write_time(folders.version("v2026.1.1") / ".installed", now - std::chrono::hours(100));
    put(dir / "settings.json", fmt::format(R"({{"selected": "{}"}})", tag('2')));

    game_builds::BuildUpkeep upkeep{folders,
                                    game_builds::default_removal([&](const fs::path& build) {
                                        return build == folders.version(tag('3'));  // a game runs from it
                                    }),
                                    [] { return std::vector<std::string>{tag('1')}; },
                                    {},
                                    {}};
    // Candidates 8 7 6 stay as the newest; 5 4 go; 3 runs; 2 selected, 1 pinned.
    EXPECT_EQ(native_build::prune_native_builds(upkeep, tag('9')), (std::vector<std::string>{tag('5'), tag('4')}));
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(folders.versions()))
        if (!entry.path().filename().string().starts_with(".")) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{tag('1'), tag('2'), tag('3'), tag('6'), tag('7'), tag('8'), tag('9'),
                                           "native-bbbbbbb-000000000000", "v2026.1.1"}));
    // Nothing more to remove the next time.
    EXPECT_EQ(native_build::prune_native_builds(upkeep, tag('9')), std::vector<std::string>{});
}

TEST(PruneNativeBuilds, InstallTimesOfNativeTagsOnly) {
    support::TempDir dir;
    const run_context::Folders folders{nullptr, {dir.path(), dir / "game"}};
    const auto marked = tag('1');
    put(folders.version(marked) / ".installed", "");
    const auto times = native_build::native_build_install_times(
        {"v2026.1.1", "native", marked, "nightly-2026-05-01", tag('2')}, folders);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_EQ(times[0].tag, marked);
    EXPECT_GT(times[0].stamp, std::chrono::system_clock::time_point{});
    // No marker: the epoch, the oldest of all.
    EXPECT_EQ(times[1].tag, tag('2'));
    EXPECT_EQ(times[1].stamp, std::chrono::system_clock::time_point{});
}

}  // namespace
