// The Home page's Console tab, in the same X server (run this under xvfb-run):
//  - a frame of 2,000 lines with a two-word search (one that every line holds,
//    so both frames draw the same lines) against the same frame unfiltered, in
//    the same window: the follow switch is clicked and timed to the next frame
//    on screen, first with the search empty, then with it typed;
//  - the window's Upload of a 25,000-line logs/latest.log to a paste service
//    on 127.0.0.1 (the click to the shared link on screen) against
//    `torvane-launcher share-log` of the same file (start to exit).
// Each round is one run of each; the summary gives the ratios of the medians.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/home_play/console_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "home_play/playable_home.hpp"
#include "support/fake_http.hpp"
#include "support/launcher_home.hpp"
#include "support/summary.hpp"
#include "support/window_steps.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5, clicks = 20, log_lines = 25'000;
constexpr const char* search = "the client's";

fs::path launcher() { return bench_support::launcher_program(); }

struct Home : bench_support::LauncherHome {
    support::FakeHttp paste;
    Home() : LauncherHome("console") {
        bench_support::make_playable(*this);
        paste.route("POST", "/paste/log", support::Reply{.body = R"({"success": true, "id": "abc",
            "url": "https://paste.example/abc", "token": "secret"})"});
        fs::create_directories(root / "game/logs");
        std::ofstream log(root / "game/logs/latest.log");
        for (int i = 0; i < log_lines; ++i)
            log << fmt::format("[12:00:00] [Render thread/INFO]: line {} of the last game, in {}/.minecraft\n", i,
                               root.string());
    }
    std::map<std::string, std::string> window_environment() const {
        auto env = environment();
        env["TORVANE_TEST_FIRST_START"] = "skip";
        env["TORVANE_NO_KEYCHAIN"] = "1";
        env["TORVANE_LAUNCHER_PASTE_URL"] = paste.url("/paste");
        return env;
    }
};

Home& home() {
    static Home h;
    return h;
}

// The unfiltered frames' median of each round, beside the filtered one the round reports.
std::vector<double> unfiltered_medians;

void BM_ConsoleFrameSearched(benchmark::State& state) {
    const auto& h = home();
    const fs::path plain = h.root / "plain.txt", searched = h.root / "searched.txt", go = h.root / "go";
    for (auto _ : state) {
        std::error_code ec;
        for (const auto& f : {plain, searched, go}) fs::remove(f, ec);
        auto env = h.window_environment();
        env["BENCH_GO"] = go.string();
        env["BENCH_LINES"] = "2000";
        std::string steps = "wait-for play-label Play; click play; wait-for play-label Stop; click home-tab-Console; "
                            "wait-for console-count 2000; wait 2000";
        for (int i = 0; i < clicks; ++i) steps += "; timed " + plain.string() + " click console-follow-switch";
        steps += fmt::format("; click console-search; type {}; wait 500", search);
        for (int i = 0; i < clicks; ++i) steps += "; timed " + searched.string() + " click console-follow-switch";
        steps += "; touch " + go.string() + "; wait-for play-label Play";
        env["TORVANE_TEST_POINTER"] = steps;
        const int code = bench_support::run_program({launcher().string()}, env);
        const auto a = bench_support::read_numbers(plain), b = bench_support::read_numbers(searched);
        if (code != 0 || static_cast<int>(a.size()) != clicks || static_cast<int>(b.size()) != clicks) {
            state.SkipWithError(fmt::format("the run timed {} and {} of {} frames (exit {})", a.size(), b.size(),
                                            clicks, code).c_str());
            return;
        }
        unfiltered_medians.push_back(bench_support::median(a) / 1e3);
        state.SetIterationTime(bench_support::median(b) / 1e6);
    }
}

// The window's Upload: the click of "Upload" under the question to the link on screen.
void BM_WindowUpload(benchmark::State& state) {
    const auto& h = home();
    const fs::path took = h.root / "upload.txt", go = h.root / "go";
    for (auto _ : state) {
        std::error_code ec;
        for (const auto& f : {took, go}) fs::remove(f, ec);
        auto env = h.window_environment();
        env["BENCH_GO"] = go.string();
        env["BENCH_LINES"] = "none";  // the console stays empty, so Upload reads latest.log
        env["TORVANE_TEST_POINTER"] =
            "wait-for play-label Play; click play; wait-for play-label Stop; click home-tab-Console; "
            "wait-for console-share; wait 1000; click console-share; wait-for console-share-yes; timed " +
            took.string() + " click console-share-yes until console-shared paste.example/abc; touch " + go.string() +
            "; wait-for play-label Play";
        const int code = bench_support::run_program({launcher().string()}, env);
        const auto times = bench_support::read_numbers(took);
        if (code != 0 || times.size() != 1) {
            state.SkipWithError(fmt::format("the upload was not timed (exit {})", code).c_str());
            return;
        }
        state.SetIterationTime(times[0] / 1e6);
    }
}

void BM_ShareLogCommand(benchmark::State& state) {
    const auto& h = home();
    const auto env = h.window_environment();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        const int code = bench_support::run_program({launcher().string(), "share-log"}, env);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        if (code != 0) {
            state.SkipWithError(fmt::format("share-log failed (exit {})", code).c_str());
            return;
        }
        state.SetIterationTime(took.count());
    }
}

void summary(const bench_support::Runs& runs) {
    const double searched = bench_support::median_time(runs, "ConsoleFrameSearched/");
    const double plain = bench_support::median(unfiltered_medians);
    if (searched > 0 && plain > 0)
        std::printf("a Console frame of 2000 lines: searched \"%s\" %.2f ms, unfiltered %.2f ms, ratio %.2f (at most "
                    "1.5)\n",
                    search, searched, plain, searched / plain);
    const double window = bench_support::median_time(runs, "WindowUpload/");
    const double command = bench_support::median_time(runs, "ShareLogCommand/");
    if (window > 0 && command > 0)
        std::printf("Upload of a %d-line log: window %.2f ms, share-log %.2f ms, ratio %.2f (at most 1)\n", log_lines,
                    window, command, window / command);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    const std::pair<const char*, bench_support::WindowBody> measures[] = {
        {"ConsoleFrameSearched", BM_ConsoleFrameSearched}, {"WindowUpload", BM_WindowUpload},
        {"ShareLogCommand", BM_ShareLogCommand}};
    return bench_support::run_window_rounds(argc, argv, measures, rounds, summary);
}
