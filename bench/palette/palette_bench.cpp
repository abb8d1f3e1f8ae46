// A keystroke in the glass palette with 300 instances, from the key to the
// next frame on screen, against the least Qt Quick program filtering the same
// 300 labels (a TextInput above a ListView), in the same X server (run this
// under xvfb-run). Both type a letter, then Backspace, in turn; each round is
// one run of each; the summary gives the ratio of the medians. The window
// starts past its first start; TORVANE_LAUNCHER_MOTION is handed on.
// TORVANE_BENCH_BEFORE=<an earlier build's torvane-launcher> runs it in the same rounds.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/palette/palette_bench
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/launcher_home.hpp"
#include "support/summary.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5, instances = 300, keystrokes = 20;

fs::path launcher() { return bench_support::launcher_program(); }

struct Home : bench_support::LauncherHome {
    std::vector<std::string> titles;
    Home() : LauncherHome("palette-bench", R"("https://api.modrinth.com/": "http://127.0.0.1:9/")") {
        static const char* kinds[] = {"Survival", "Creative", "Modded", "Skyblock", "Hardcore"};
        for (int i = 0; i < instances; ++i) {
            titles.push_back(fmt::format("{} {:03}", kinds[i % 5], i));
            if (bench_support::run_program({launcher().string(), "instance", "create", titles.back()}, environment()) != 0) {
                std::fprintf(stderr, "could not make the instance %s\n", titles.back().c_str());
                std::exit(1);
            }
        }
    }
};

Home& home() {
    static Home made;
    return made;
}

// TORVANE_BENCH_BEFORE=<an earlier build's torvane-launcher> types into it in the same rounds.
const char* before_build() { return std::getenv("TORVANE_BENCH_BEFORE"); }

// The window past its first start (no splash, no data question), so Ctrl+K
// opens the palette and the keys reach its query; motion as a player has it
// unless TORVANE_LAUNCHER_MOTION says otherwise.
std::map<std::string, std::string> window_environment() {
    auto env = home().environment();
    env["TORVANE_TEST_FIRST_START"] = "skip";
    if (const char* motion = std::getenv("TORVANE_LAUNCHER_MOTION")) env["TORVANE_LAUNCHER_MOTION"] = motion;
    return env;
}

void run_rounds(benchmark::State& state, bool ours, bool before = false) {
    const fs::path results = home().root / "keystrokes.txt", checks = home().root / "checks.txt";
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(results, ec);
        fs::remove(checks, ec);
        int code = 0;
        if (ours) {
            // The two checks write a line each only when the palette shows its
            // first row, and when a typed letter reaches its query at the end.
            std::string steps = fmt::format("wait-for add-instance; key Ctrl+K; timed {} wait 0 until palette-row-0; wait 400",
                                            checks.string());
            for (int i = 0; i < keystrokes; ++i)
                steps += fmt::format("; timed {} {}", results.string(), i % 2 == 0 ? "type s" : "key Backspace");
            steps += fmt::format("; timed {} type s until palette-query s", checks.string());
            auto env = window_environment();
            env["TORVANE_TEST_POINTER"] = steps;
            code = bench_support::run_program({before ? std::string(before_build()) : launcher().string()}, env);
            if (code == 0 && bench_support::read_numbers(checks).size() != 2) {
                state.SkipWithError("the keys never reached the palette's query");
                return;
            }
        } else {
            std::vector<std::string> argv = {(bench_support::own_folder() / "palette_peer").string(), results.string(),
                                             std::to_string(keystrokes)};
            argv.insert(argv.end(), home().titles.begin(), home().titles.end());
            code = bench_support::run_program(argv, home().environment());
        }
        auto times = bench_support::read_numbers(results);
        if (code != 0 || static_cast<int>(times.size()) != keystrokes) {
            state.SkipWithError(fmt::format("the run typed {} of {} keys (exit {})", times.size(), keystrokes, code).c_str());
            return;
        }
        std::sort(times.begin(), times.end());
        state.SetIterationTime(times[times.size() / 2] / 1e6);
    }
}

void BM_Palette(benchmark::State& state) { run_rounds(state, true); }
void BM_TextInputListView(benchmark::State& state) { run_rounds(state, false); }
void BM_BeforePalette(benchmark::State& state) { run_rounds(state, true, true); }

void summary(const bench_support::Runs& runs) {
    const double ours = bench_support::median_time(runs, "Palette/"), peer = bench_support::median_time(runs, "TextInputListView/");
    if (ours > 0 && peer > 0)
        std::printf("keystroke to the next frame, 300 instances: palette %.2f ms, TextInput + ListView %.2f ms, ratio %.2f\n",
                    ours, peer, ours / peer);
    if (const double before = bench_support::median_time(runs, "BeforePalette/"); before > 0 && peer > 0)
        std::printf("the earlier build: palette %.2f ms, ratio %.2f\n", before, before / peer);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark(fmt::format("Palette/round:{}", round).c_str(), BM_Palette)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(fmt::format("TextInputListView/round:{}", round).c_str(), BM_TextInputListView)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        if (before_build())
            benchmark::RegisterBenchmark(fmt::format("BeforePalette/round:{}", round).c_str(), BM_BeforePalette)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
