// A keystroke in the glass palette with 300 instances, from the key to the
// next frame on screen, against the least Qt Quick program filtering the same
// 300 labels (a TextInput above a ListView), in the same X server (run this
// under xvfb-run). Both type a letter, then Backspace, in turn; each round is
// one run of each; the summary gives the ratio of the medians.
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

void run_rounds(benchmark::State& state, bool ours, bool before = false) {
    const fs::path results = home().root / "keystrokes.txt";
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(results, ec);
        int code = 0;
        if (ours) {
            std::string steps = "key Ctrl+K; wait 400";
            for (int i = 0; i < keystrokes; ++i)
                steps += fmt::format("; timed {} {}", results.string(), i % 2 == 0 ? "type s" : "key Backspace");
            auto env = home().environment();
            env["TORVANE_TEST_POINTER"] = steps;
            code = bench_support::run_program({before ? std::string(before_build()) : launcher().string()}, env);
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
