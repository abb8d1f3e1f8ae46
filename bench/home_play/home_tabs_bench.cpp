// Two of the Home page's tabs against a peer in the same run (under xvfb-run):
//  - opening the Mods tab of a Torvane instance with 300 installed mods until
//    its first row is drawn, against `torvane-launcher mods list --instance
//    torvane --json` run to its end;
//  - switching from the Overview to the Screenshots tab of an instance with
//    200 screenshots whose thumbnails are cached, against a switch to the
//    Packs tab of the same instance, which holds no packs.
// Each round is one window run (20 switches of each tab, the median kept) and
// one command run; the summary gives the ratios of the medians.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/home_play/home_tabs_bench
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
#include "support/launcher_home.hpp"
#include "support/png.hpp"
#include "support/summary.hpp"
#include "support/window_steps.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5, switches = 20, mods = 300, screenshots = 200;

fs::path launcher() { return bench_support::launcher_program(); }

struct Home : bench_support::LauncherHome {
    Home() : LauncherHome("home-tabs", bench_support::modrinth_closed) {
        bench_support::make_playable(*this);
        bench_support::add_browser_mods(root, mods);
        fs::create_directories(root / "game/screenshots");
        const auto picture = support::png_bytes(320, 180);
        for (int i = 0; i < screenshots; ++i)
            std::ofstream(root / fmt::format("game/screenshots/2026-01-01_10.{:02}.{:02}.png", i / 60, i % 60),
                          std::ios::binary)
                << picture;
    }
    std::map<std::string, std::string> window_environment() const {
        auto env = environment();
        env["TORVANE_TEST_FIRST_START"] = "skip";
        env["TORVANE_NO_KEYCHAIN"] = "1";
        return env;
    }
};

Home& home() {
    static Home made;
    return made;
}

bool window_median(benchmark::State& state, const std::string& steps, const fs::path& results, std::size_t expected) {
    return bench_support::timed_window_run(state, home().window_environment(), steps, results, expected);
}

void BM_ModsTab(benchmark::State& state) {
    const fs::path results = home().root / "mods-tab.txt";
    for (auto _ : state) {
        std::string steps = "wait-for home-tab-Mods; wait 2000";
        for (int i = 0; i < switches; ++i)
            steps += fmt::format("; timed {} click home-tab-Mods drawn mod-torvane-mods/mod0.tvmod-title Mod 0; "
                                 "click home-tab-Overview; wait 100",
                                 results.string());
        if (!window_median(state, steps, results, switches)) return;
    }
}

void BM_ModsList(benchmark::State& state) {
    const auto env = home().environment();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int code = bench_support::run_program(
            {launcher().string(), "mods", "list", "--instance", "torvane", "--json"}, env);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (code != 0) {
            state.SkipWithError(fmt::format("mods list ended with {}", code).c_str());
            return;
        }
        state.SetIterationTime(took.count());
    }
}

// The thumbnails are made (and cached) by a first visit before any switch is timed.
void run_switches(benchmark::State& state, const std::string& tab) {
    const fs::path results = home().root / fmt::format("switch-{}.txt", tab);
    for (auto _ : state) {
        std::string steps = "wait-for home-tab-Screenshots; click home-tab-Screenshots; wait 5000; settle; "
                            "click home-tab-Overview; wait 300";
        for (int i = 0; i < switches; ++i)
            steps += fmt::format("; timed {} click home-tab-{}; click home-tab-Overview; wait 100", results.string(), tab);
        if (!window_median(state, steps, results, switches)) return;
    }
}

void BM_ScreenshotsSwitch(benchmark::State& state) { run_switches(state, "Screenshots"); }
void BM_PacksSwitch(benchmark::State& state) { run_switches(state, "Packs"); }

void summary(const bench_support::Runs& runs) {
    const double tab = bench_support::median_time(runs, "ModsTab/"), list = bench_support::median_time(runs, "ModsList/");
    if (tab > 0 && list > 0)
        std::printf("the Mods tab of %d mods to its first row: %.2f ms, mods list --json: %.2f ms, ratio %.2f (goal 2)\n",
                    mods, tab, list, tab / list);
    const double shots = bench_support::median_time(runs, "ScreenshotsSwitch/"),
                 packs = bench_support::median_time(runs, "PacksSwitch/");
    if (shots > 0 && packs > 0)
        std::printf("Overview to Screenshots (%d cached): %.2f ms, to an empty Packs tab: %.2f ms, ratio %.2f (goal 1.5)\n",
                    screenshots, shots, packs, shots / packs);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    const std::pair<const char*, bench_support::WindowBody> bodies[] = {{"ModsTab", BM_ModsTab},
                                                   {"ModsList", BM_ModsList},
                                                   {"ScreenshotsSwitch", BM_ScreenshotsSwitch},
                                                   {"PacksSwitch", BM_PacksSwitch}};
    return bench_support::run_window_rounds(argc, argv, bodies, rounds, summary);
}
