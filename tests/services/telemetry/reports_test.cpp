/*
 * Checks which part of the game's latest log goes into a bug report and how the report is built
 * around it. The fixture keeps the home folders and the log in a temporary folder and fixes the
 * clock, so sizes and days can be compared exactly.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scoped.hpp"
#include "telemetry/telemetry.hpp"

namespace fs = std::filesystem;

namespace {

struct Roots {
    support::TempDir dir;
    // Describing the machine runs its probes, which may make a cache folder in the home: the test's own.
    support::ScopedEnv home{{"HOME", (dir / "home").string()},
                            {"XDG_CACHE_HOME", (dir / "cache").string()},
                            {"XDG_CONFIG_HOME", (dir / "config").string()},
                            {"XDG_DATA_HOME", (dir / "data").string()}};
    telemetry::Context context() const {
        telemetry::Context c;
        c.data_root = dir / "game";
        c.launcher_home = dir / "launcher";
        // Midnight at the start of day 20437, in seconds, which is why the report's day below is
        // 20437 on every run.
        c.now = [] { return std::uint64_t{20437} * 86'400; };
        c.version = "1.0.0";
        return c;
    }
    void log(const std::string& text) const {
        fs::create_directories(dir / "game" / "logs");
        // Binary mode keeps each newline one byte, which the size sums rely on.
        std::ofstream(dir / "game" / "logs" / "latest.log", std::ios::binary) << text;
    }
};

TEST(BugReportLog, KeepsWholeLinesFromTheEndWithinItsSize) {
    Roots roots;
    const support::ScopedEnv env{{"USER", std::nullopt}, {"USERNAME", std::nullopt}, {"LOGNAME", std::nullopt}};
    EXPECT_FALSE(telemetry::bug_report_log(roots.context()));  // no log yet

    // 280 lines of 250 bytes: 70,000 bytes, cut from the start by whole lines.
    std::string text;
    for (int i = 0; i < 280; ++i) text += fmt::format("{:03} ", i) + std::string(245, 'x') + "\n";
    roots.log(text);
    const auto kept = telemetry::bug_report_log(roots.context());
    ASSERT_TRUE(kept);
    EXPECT_LE(kept->size(), 65536u);
    EXPECT_GT(kept->size(), 65536u - 250);
    // The last newline is dropped, hence the + 1. 262 lines fit, as 262 * 250 = 65,500: 65,499
    // bytes are kept, and 280 - 262 = 18 makes "018 x" the start.
    EXPECT_TRUE(kept->starts_with(fmt::format("{:03} x", 280 - (kept->size() + 1) / 250))) << kept->substr(0, 10);
    EXPECT_TRUE(kept->ends_with("279 " + std::string(245, 'x')));

    // One line longer than the limit: no whole line fits, so the log is present but empty, unlike
    // the missing log above.
    roots.log(std::string(70'000, 'y') + "\n");
    const auto one_long_line = telemetry::bug_report_log(roots.context());
    ASSERT_TRUE(one_long_line);
    EXPECT_EQ(*one_long_line, "");
    auto report = telemetry::make_bug_report(roots.context(), "  It froze.\n", true);
    ASSERT_TRUE(report) << report.error().message();
    const auto& bug = std::get<telemetry::Bug>(report->payload);
    EXPECT_EQ(bug.text, "It froze.");
    EXPECT_EQ(bug.log, std::optional<std::string>(""));  // empty, and still attached
    EXPECT_EQ(report->day, 20437u);
    EXPECT_EQ(report->source, telemetry::Source::Launcher);
}

}  // namespace
