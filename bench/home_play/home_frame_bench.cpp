// The Home page's frame with a full instance (300 instances in the side list,
// 1,000 screenshots, a running game's 2,000 log lines, 500 mods and 100 saved
// servers) against the same window with an empty instance, in the same X
// server (run this under xvfb-run): each switches between the Worlds and the
// Overview tab 20 times and times each switch to the next frame on screen.
// Each round is one run of each; the summary gives the ratio of the medians.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/home_play/home_frame_bench
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "home_play/playable_home.hpp"
#include "support/launcher_home.hpp"
#include "support/summary.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5, switches = 20;

fs::path launcher() { return bench_support::launcher_program(); }

struct Home : bench_support::LauncherHome {
    explicit Home(bool full)
        : LauncherHome(full ? "home-frame-full" : "home-frame-empty", bench_support::modrinth_closed) {
        bench_support::make_playable(*this);
        if (!full) return;
        for (int i = 0; i < 299; ++i) run({"instance", "create", fmt::format("Pack {:03}", i)});
        run({"instance", "select", "torvane"});
        for (int i = 0; i < 100; ++i)
            run({"multiplayer", "add", fmt::format("127.0.0.1:{}", 30000 + i), "--name", fmt::format("Server {}", i)});
        fs::create_directories(root / "game/screenshots");
        for (int i = 0; i < 1000; ++i) std::ofstream(root / fmt::format("game/screenshots/shot-{:04}.png", i));
        bench_support::add_browser_mods(root, 500);
    }
    void run(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {launcher().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        if (bench_support::run_program(argv, environment()) != 0) {
            std::fprintf(stderr, "could not set up the home: %s\n", args.front().c_str());
            std::exit(1);
        }
    }
};

Home& home(bool full) {
    static Home empty(false), loaded(true);
    return full ? loaded : empty;
}

void run_rounds(benchmark::State& state, bool full) {
    const auto& h = home(full);
    const fs::path results = h.root / "frames.txt", go = h.root / "go";
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(results, ec);
        fs::remove(go, ec);
        auto env = h.environment();
        env["TORVANE_TEST_FIRST_START"] = "skip";
        env["TORVANE_NO_KEYCHAIN"] = "1";
        env["BENCH_GO"] = go.string();
        env["BENCH_LINES"] = "2000";
        // The full home plays, so the log holds the game's lines; both settle first.
        std::string steps = full ? "wait-for play-label Play; click play; wait-for play-label Stop; wait 3000"
                                 : "wait-for play-label Play; wait 3000";
        for (int i = 0; i < switches; ++i)
            steps += fmt::format("; timed {} click home-tab-Worlds; timed {} click home-tab-Overview", results.string(),
                                 results.string());
        if (full) steps += "; touch " + go.string() + "; wait-for play-label Play";
        env["TORVANE_TEST_POINTER"] = steps;
        const int code = bench_support::run_program({launcher().string()}, env);
        auto times = bench_support::read_numbers(results);
        if (code != 0 || static_cast<int>(times.size()) != 2 * switches) {
            state.SkipWithError(fmt::format("the run timed {} of {} frames (exit {})", times.size(), 2 * switches, code).c_str());
            return;
        }
        std::sort(times.begin(), times.end());
        state.SetIterationTime(times[times.size() / 2] / 1e6);
    }
}

void BM_FullHome(benchmark::State& state) { run_rounds(state, true); }
void BM_EmptyHome(benchmark::State& state) { run_rounds(state, false); }

void summary(const bench_support::Runs& runs) {
    const double ours = bench_support::median_time(runs, "FullHome/"), peer = bench_support::median_time(runs, "EmptyHome/");
    if (ours > 0 && peer > 0)
        std::printf("a tab switch to the next frame: full home %.2f ms, empty home %.2f ms, ratio %.2f\n", ours, peer,
                    ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home(true);
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark(fmt::format("FullHome/round:{}", round).c_str(), BM_FullHome)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(fmt::format("EmptyHome/round:{}", round).c_str(), BM_EmptyHome)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
