// A window whose scene graph cannot start: the program starts itself once more
// with the software renderer and the same arguments, and a failure with that
// renderer already asked for ends in the crash report, never in a loop.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "data_roots.hpp"
#include "local_github.hpp"
#include "json/reader.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> failing_window(const support::TempDir& home) {
    const std::string root = home.path().string();
    fs::create_directories(home / "records");
    auto env = window_test::data_roots(root);
    env.insert({{"QT_QPA_PLATFORM", "offscreen"},
                {"TORVANE_LAUNCHER_MOTION", "off"},
                {"TORVANE_TEST_SCENE_GRAPH_FAILURE", (home / "records").string()},
                {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    return env;
}

// The crash report, once the last process has written it (20 s at most).
std::string crash_report(const support::TempDir& home) {
    const auto report = home / "launcher" / "launcher-crash.txt";
    for (int i = 0; i < 400 && !fs::exists(report); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return fs::exists(report) ? support::read_file(report) : std::string();
}

// What each process that failed recorded: its renderer ("" for none) and its arguments.
std::vector<std::pair<std::string, std::string>> failed_processes(const support::TempDir& home) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& entry : fs::directory_iterator(home / "records")) {
        auto record = json::parse(support::read_file(entry.path())).value();
        const auto* backend = record.find("backend")->as_string();
        std::string args;
        for (const auto& word : *record.find("args")->as_array()) args += std::string(word.as_string()->view()) + " ";
        out.emplace_back(backend ? std::string(backend->view()) : std::string(), args);
    }
    std::ranges::sort(out);
    return out;
}

TEST(SceneGraphFailure, OneChildTakesOverWithTheSoftwareRendererAndTheSameArguments) {
    support::TempDir home;
    auto ran = window_test::run_program(support::launcher_path(), {"--json"}, failing_window(home));
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    const auto report = crash_report(home);
    // The child failed too, with the software renderer: it wrote the report and started no one.
    EXPECT_NE(report.find("\nwindow: forced for the test: Failed to create OpenGL context\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("What to do: The graphics driver couldn't start OpenGL"), std::string::npos) << report;
    using Seen = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(failed_processes(home), (Seen{{"", "--json "}, {"software", "--json "}}));
}

TEST(SceneGraphFailure, WithTheSoftwareRendererAlreadyAskedForNoChildRuns) {
    support::TempDir home;
    auto env = failing_window(home);
    env["QT_QUICK_BACKEND"] = "software";
    auto ran = window_test::run_program(support::launcher_path(), {}, env);
    EXPECT_NE(ran.exit_code, 0);
    const auto report = crash_report(home);
    EXPECT_NE(report.find("\nwindow: forced for the test"), std::string::npos) << report;
    using Seen = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(failed_processes(home), (Seen{{"software", ""}}));
}

// A bundled typeface the text system refuses ends the program in its crash
// report with the file named, before any page is built.
TEST(WindowStart, AFontThatCannotBeRegisteredEndsInTheCrashReport) {
    support::TempDir home;
    auto env = window_test::data_roots(home.path().string());
    const auto broken = home / "broken.ttf";
    std::ofstream(broken) << "not a font";
    env.insert({{"QT_QPA_PLATFORM", "offscreen"},
                {"TORVANE_LAUNCHER_MOTION", "off"},
                {"TORVANE_TEST_FONT_FILE", broken.string()},
                {"LSAN_OPTIONS", std::string("suppressions=") + WINDOW_LSAN_SUPPRESSIONS}});
    auto ran = window_test::run_program(support::launcher_path(), {}, env);
    EXPECT_NE(ran.exit_code, 0) << ran.err;
    const auto report = crash_report(home);
    EXPECT_NE(report.find("\nbundled fonts: " + broken.string() + " is not a font the text system can read\n"),
              std::string::npos)
        << report;
}

}  // namespace
