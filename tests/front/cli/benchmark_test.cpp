// `benchmark` through the built launcher: it starts the launcher's own
// window (headless here) and then times the release list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "process.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"

namespace {

namespace fs = std::filesystem;

// The release list failing on GitHub and its mirror: the command ends with
// the fetch's sentence after its start's line, and writes no report.
TEST(BenchmarkCommand, AFailedReleaseListEndsItWithoutAReport) {
    cli_test::TempDir dir;
    support::FakeHttp github;
    github.route_prefix("GET", "/", [](const support::LoggedRequest&) { return support::Reply{.status = 503}; });
    const auto overrides = support::write_endpoint_overrides(dir.path(), {{"https://api.github.com/", github.url("/")}});
    const fs::path launcher = dir / "launcher";
    const auto ran = support::run_program(
        support::launcher_path(), {"benchmark", "--repeats", "1"},
        {{"HOME", dir.path().string()},
         {"TORVANE_HOME", (dir / "game").string()},
         {"TORVANE_LAUNCHER_HOME", launcher.string()},
         {"TMPDIR", dir.path().string()},
         {"TORVANE_NO_KEYCHAIN", "1"},
         {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
         {"TORVANE_GITHUB_MIRROR", github.url("/mirror")},
         {"PATH", "/usr/bin:/bin"},
         {"QT_QPA_PLATFORM", "offscreen"},
         {"LSAN_OPTIONS", std::string("suppressions=") + TORVANE_SOURCE_ROOT + "/tests/ui/window/lsan.supp"}});
    EXPECT_EQ(ran.exit_code, 1) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_NE(ran.err.find("start 1: "), std::string::npos) << ran.err;
    for (const char* warning : {"Binding loop", "ReferenceError", "Unable to assign"})
        EXPECT_EQ(ran.err.find(warning), std::string::npos) << ran.err;
    const std::string list = "/repos/torvane/torvane/releases?per_page=100";
    const std::string error = "error: " + std::string("https://api.github.com") + list +
                              " answered 503, and Torvane's mirror of GitHub couldn't help either (" +
                              github.url("/mirror") + list + " answered 503). Try again in a few minutes.\n";
    ASSERT_GE(ran.err.size(), error.size()) << ran.err;
    EXPECT_EQ(ran.err.substr(ran.err.size() - error.size()), error) << ran.err;
    // A benchmark start records no session of its own, so the folder, if made
    // at all, holds no report.
    if (fs::exists(launcher / "benchmarks")) {
        for (const auto& entry : fs::directory_iterator(launcher / "benchmarks"))
            EXPECT_FALSE(entry.path().filename().string().ends_with("-benchmark.json")) << entry.path();
    }
}

}  // namespace
