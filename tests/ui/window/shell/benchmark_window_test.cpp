// The `benchmark` command against the real window: each start opens it in
// benchmark mode, which switches pages, scrolls the versions, idles, writes
// its measurement and quits, leaving no session report; the command writes
// the report in the benchmarks folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data_roots.hpp"
#include "json/reader.hpp"
#include "local_github.hpp"
#include "support/fake_github.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> environment(const support::TempDir& home) {
    auto env = window_test::data_roots(home.path().string());
    env.insert({{"TORVANE_LAUNCHER_MOTION", "off"},
                {"PATH", "/usr/bin:/bin"},
                {"QT_QPA_PLATFORM", "offscreen"},
                {"TORVANE_TELEMETRY_URL", "off"},
                {"TMPDIR", home.path().string()},
                {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    return env;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(BenchmarkWindow, TwoStartsMeasureTheWindowAndLeaveOnlyTheReport) {
    support::TempDir home;
    const auto ran = window_test::run_program(support::launcher_path(), {"benchmark", "--repeats", "2"}, environment(home));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(count(ran.err, "start 1: "), 1u) << ran.err;
    EXPECT_EQ(count(ran.err, "start 2: "), 1u) << ran.err;
    EXPECT_EQ(count(ran.err, " ms to the first frame; scrolling "), 2u) << ran.err;
    ASSERT_TRUE(ran.out.ends_with("\n")) << ran.out;
    const fs::path report = ran.out.substr(0, ran.out.size() - 1);
    EXPECT_EQ(report.parent_path(), home / "launcher" / "benchmarks");
    EXPECT_TRUE(report.filename().string().ends_with("-benchmark.json")) << report;
    auto value = json::parse(support::read_file(report));
    ASSERT_TRUE(value) << report;
    const auto* metrics = value->find("metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(*metrics->find("launcher.cold_start_ms")->find("n")->as_u64(), 1u);
    EXPECT_EQ(*metrics->find("launcher.warm_start_ms")->find("n")->as_u64(), 1u);
    EXPECT_TRUE(metrics->find("launcher.rss_mb"));
    EXPECT_TRUE(metrics->find("launcher.release_list_ms"));
    // A benchmark start is no session of the player's: it leaves no session report.
    std::size_t sessions = 0;
    for (const auto& entry : fs::directory_iterator(report.parent_path()))
        if (entry.path().filename().string().ends_with("-session.json")) ++sessions;
    EXPECT_EQ(sessions, 0u);
    // The measurement's private folder went with the command.
    for (const auto& entry : fs::directory_iterator(home.path()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("torvane-launcher-bench-")) << entry.path();
}

// The scroll asks for each next frame at once, so it never pauses: with
// motion off nothing else draws, and a stalled scroll would draw a frame or two.
TEST(BenchmarkWindow, TheScrollDrawsFrameAfterFrame) {
    support::TempDir home;
    const auto ran = window_test::run_program(support::launcher_path(), {"benchmark", "--repeats", "1"}, environment(home));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const auto at = ran.err.find("; scrolling ");
    ASSERT_NE(at, std::string::npos) << ran.err;
    EXPECT_GE(std::stoi(ran.err.substr(at + 12)), 20) << ran.err;
}

// The scroll moves the release list itself: a row below the first screen and
// the rows the list makes ahead of it comes into being within the first frames.
TEST(BenchmarkWindow, TheScrollMovesTheReleaseList) {
    support::TempDir home;
    support::FakeGithub github;
    for (int i = 1; i <= 12; ++i)
        github.publish({.tag = "v1." + std::to_string(i) + ".0",
                        .published_at = "2026-01-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "T12:00:00Z"});
    auto env = environment(home);
    env["TORVANE_ENDPOINT_OVERRIDES"] = github.overrides_file(home.path()).string();
    env["TORVANE_LAUNCHER_BENCH"] = (home / "measurement.json").string();
    env["TORVANE_TEST_POINTER"] = "wait-for release-v1.4.0; grab-facts " + (home / "facts").string();
    const auto ran = window_test::run_program(support::launcher_path(), {}, env);
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    ASSERT_TRUE(fs::exists(home / "facts" / "window.json")) << "the ninth row never came into view\n" << ran.err;
    EXPECT_NE(support::read_file(home / "facts" / "window.json").find("\"release-v1.4.0\""), std::string::npos);
}

// One start with --json: standard output is the report's path as one JSON
// member; with benchmarks allowed, the outbox holds the shareable copy.
TEST(BenchmarkWindow, AJsonRunPrintsTheReportAndQueuesItsShareableCopyWhenAllowed) {
    support::TempDir home;
    fs::create_directories(home / "game" / "telemetry");
    std::ofstream(home / "game" / "telemetry" / "consent.json")
        << R"({"version":2,"answered":1700000000,"choices":{"benchmarks":true},"install_id":")"
        << "0123456789abcdef0123456789abcdef" << R"("})";
    const auto ran =
        window_test::run_program(support::launcher_path(), {"--json", "benchmark", "--repeats", "0"}, environment(home));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(count(ran.err, "start 1: "), 1u) << ran.err;
    EXPECT_EQ(count(ran.err, "start 2: "), 0u) << ran.err;
    auto printed = json::parse(ran.out);
    ASSERT_TRUE(printed && printed->as_object()) << ran.out;
    ASSERT_EQ(printed->as_object()->size(), 1u) << ran.out;
    const auto* path = printed->find("report");
    ASSERT_TRUE(path && path->as_string()) << ran.out;
    const fs::path report(std::string(path->as_string()->view()));
    EXPECT_EQ(report.parent_path(), home / "launcher" / "benchmarks");
    auto value = json::parse(support::read_file(report));
    ASSERT_TRUE(value) << report;
    EXPECT_FALSE(value->find("metrics")->find("launcher.warm_start_ms"));

    std::vector<std::string> queued;
    for (const auto& entry : fs::directory_iterator(home / "game" / "telemetry" / "outbox"))
        queued.push_back(support::read_file(entry.path()));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_NE(queued[0].find("T00:00:00Z"), std::string::npos) << queued[0];
    EXPECT_NE(queued[0].find("launcher.cold_start_ms"), std::string::npos) << queued[0];
    EXPECT_EQ(queued[0].find("\"local\""), std::string::npos) << queued[0];
}

}  // namespace
