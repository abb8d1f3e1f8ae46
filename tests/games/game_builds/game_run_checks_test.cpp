// The crash cause, the Vulkan start-up check, outfits by slot, the player's
// extra arguments and the game log readers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "game_builds/game_logs.hpp"
#include "game_builds/game_run_checks.hpp"
#include "platform/files.hpp"
#include "run_context/folders.hpp"
#include "support/scoped.hpp"
#include "wardrobe/wardrobe.hpp"

namespace {

namespace fs = std::filesystem;
using namespace game_builds;
using namespace run_context;

// The cause is the first paragraph after the blank line that follows `Description:`. Its lines are
// trimmed and joined with one space, and it ends at a blank line or a stack frame, so `First line`
// and `second line` become one text. Without the colon, or without a blank line before the first
// frame, there is no cause.
TEST(GameRunChecks, TheCauseOfACrashReport) {
    struct Case {
        std::string report;
        std::optional<std::string> cause;
    };
    const Case cases[] = {
        {"---- Crash ----\nDescription: Rendering\n\njava.lang.Error: boom\n\tat a.b()\n", "java.lang.Error: boom"},
        {"Description: x\r\n\r\n  First line  \r\nsecond line\r\n\tat a\r\n", "First line second line"},
        {"Description: x\n\tat a.b()\n", std::nullopt},
        {"Description x\n\nError\n", std::nullopt},
        {"no description\n", std::nullopt},
        {"Description: x\n\n\nLast line without end", "Last line without end"},
        {"Description: x\n\nA\n\nB\n", "A"},
    };
    for (const auto& c : cases) EXPECT_EQ(crash_report_cause(c.report), c.cause) << c.report;
}

// The last readable renderer line decides, and just a first-frame line after it clears Vulkan. A
// frame logged before the Vulkan line belongs to an earlier renderer, so that case still counts as
// a crash.
TEST(GameRunChecks, VulkanCrashedBeforeItsFirstFrame) {
    const std::string vulkan = "Torvane renderer: wgpu (Vulkan, AMD)";
    const std::string gl = "Torvane renderer: wgpu (Gl, Mesa)";
    struct Case {
        std::deque<std::string> lines;
        bool crashed;
    };
    const Case cases[] = {
        {{}, false},
        {{"hello"}, false},
        {{vulkan}, true},
        {{vulkan, "Torvane: first frame after 2 s"}, false},
        {{"Torvane: first frame", vulkan}, false},
        {{vulkan, gl}, false},
        {{gl, vulkan}, true},
        {{vulkan, "Torvane renderer: wgpu (Gl, Mesa"}, true},  // no ")": ignored
        {{vulkan, "Torvane renderer: Gl)"}, true},             // no " (": ignored
        {{vulkan, "Torvane renderer: "}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(vulkan_crashed_before_first_frame(c.lines), c.crashed) << c.lines.size();
}

// Each id is turned into its slot through the catalogue. An id that isn't there is skipped, a
// later id wins its slot (`blue-hat` over `red-hat`), and slots that no id claims keep what was
// worn.
TEST(GameRunChecks, OutfitBySlot) {
    std::vector<wardrobe::Entry> catalogue(3);
    catalogue[0].id = "red-hat", catalogue[0].slot = "hat";
    catalogue[1].id = "blue-hat", catalogue[1].slot = "hat";
    catalogue[2].id = "cape", catalogue[2].slot = "back";
    const Outfit worn{{"hat", "old-hat"}, {"name_tag", "tag"}};
    EXPECT_EQ(outfit_by_slot(worn, {}, catalogue), worn);
    EXPECT_EQ(outfit_by_slot(worn, {"cape"}, {}), worn);
    EXPECT_EQ(outfit_by_slot(worn, {"red-hat", "unknown", "blue-hat", "cape"}, catalogue),
              (Outfit{{"back", "cape"}, {"hat", "blue-hat"}, {"name_tag", "tag"}}));
}

TEST(GameRunChecks, TheSettingsGameArgumentsGoLast) {
    support::TempDir dir;
    const Folders folders{nullptr, {dir / "launcher", dir / "game"}};
    fs::create_directories(dir / "launcher");
    platform::write_atomically(dir / "launcher" / "settings.json", R"({"game_args": "--fps 60 \"two words\""})").value();
    ChildCommand command{"client", {"--first"}, std::nullopt, {}};
    add_game_args(folders, command);
    EXPECT_EQ(command.arguments, (std::vector<std::string>{"--first", "--fps", "60", "two words"}));
}

TEST(GameLogs, CrashReportsSinceAStart) {
    support::TempDir dir;
    const auto reports = dir / "crash-reports";
    fs::create_directories(reports / "old");
    platform::write_atomically(reports / "old" / "crash-0.txt", "x").value();
    const auto now = fs::file_time_type::clock::now();
    // Every entry counts, whatever its name or kind: the walk goes from the last name back.
    for (auto [name, minutes] : {std::pair{"crash-a.txt", 10}, {"crash-b.txt", 1}, {"crash-c.txt", 30},
                                 {"hs_err_pid7.txt", 2}, {"old", 40}}) {
        // `old` is a folder that exists already, so just its time is set. That has to come after
        // `crash-0.txt` was written into it, as the write would refresh the time.
        if (!fs::exists(reports / name)) platform::write_atomically(reports / name, "x").value();
        fs::last_write_time(reports / name, now - std::chrono::minutes(minutes));
    }
    // The file clock may count from another epoch than the system clock, so times are converted
    // before they are given as nanoseconds.
    const auto ns = [](auto time) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::file_clock::to_sys(time).time_since_epoch())
            .count();
    };
    // Both `crash-b.txt` (1 minute) and `hs_err_pid7.txt` (2 minutes) are recent enough. The last
    // name wins, not the newest time; with a 90-second limit `crash-b.txt` is the one left.
    EXPECT_EQ(crash_report_since(dir.path(), ns(now - std::chrono::minutes(5))), reports / "hs_err_pid7.txt");
    EXPECT_EQ(crash_report_since(dir.path(), ns(now - std::chrono::seconds(90))), reports / "crash-b.txt");
    // At 60 minutes every entry qualifies, and `old` wins by name although it is the oldest.
    EXPECT_EQ(crash_report_since(dir.path(), ns(now - std::chrono::minutes(60))), reports / "old");
    EXPECT_EQ(crash_report_since(dir.path(), ns(now)), std::nullopt);  // older than the start, though the only ones
    EXPECT_EQ(crash_report_since(dir / "missing", 0), std::nullopt);
    EXPECT_EQ(last_lines_text("", 5), "\n");
    // A `\r` is dropped just as part of `\r\n`. The last line has no `\n`, so it keeps its `\r`
    // and gets a line end.
    EXPECT_EQ(last_lines_text("a\nb\r\nc\r", 5), "a\nb\nc\r\n");
}

}  // namespace
