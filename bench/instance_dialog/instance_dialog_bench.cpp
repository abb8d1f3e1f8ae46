// The instance dialog under one X server (run this under xvfb-run):
// - a Torvane instance made through the glass dialog, from the press on
//   "instance-save" to its toast, against `torvane-launcher instance create
//   NAME` run whole, in the same run;
// - a keystroke to the next frame in "Search versions" of a Vanilla dialog
//   over Mojang's 900 entries (a fake on loopback), against a keystroke in the
//   name field of the same dialog of kind Torvane.
// Each round is one run of each; the summary gives the ratios of the medians.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/instance_dialog/instance_dialog_bench
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/fake_http.hpp"
#include "support/fake_mojang.hpp"
#include "support/launcher_home.hpp"
#include "support/summary.hpp"
#include "support/window_steps.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5, keystrokes = 20;

fs::path launcher() { return bench_support::launcher_program(); }

int run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    return bench_support::run_program(argv, env);
}

std::string manifest() { return support::big_version_manifest(); }

struct Home {
    support::FakeHttp mojang;
    bench_support::LauncherHome files;
    const fs::path& root = files.root;
    int made = 0;
    Home()
        : files("instance-dialog-bench",
                fmt::format(R"("https://api.modrinth.com/": "http://127.0.0.1:9/", "https://piston-meta.mojang.com/": "{}")",
                            mojang.url("/"))) {
        fs::create_directories(root / "game");
        mojang.route("GET", "/mc/game/version_manifest_v2.json",
                     support::Reply{200, {{"Content-Type", "application/json"}}, manifest()});
    }
    std::map<std::string, std::string> environment() const {
        auto env = files.environment();
        env.insert({{"TORVANE_NO_KEYCHAIN", "1"}, {"TORVANE_LAUNCHER_MOTION", "off"}, {"TORVANE_TEST_FIRST_START", "skip"}});
        for (const char* keep : {"ASAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* value = std::getenv(keep)) env[keep] = value;
        return env;
    }
};

Home& home() {
    static Home made;
    return made;
}

// The window playing `steps`; the times its timed steps wrote.
std::vector<double> window_times(const std::string& steps, const fs::path& results) {
    std::error_code ec;
    fs::remove(results, ec);
    auto env = home().environment();
    env["TORVANE_TEST_POINTER"] = steps;
    if (run({launcher().string()}, env) != 0) return {};
    return bench_support::read_numbers(results);
}

const std::string open_dialog = "wait-for add-instance; click add-instance; wait-for instance-save; wait 300";

void BM_DialogCreate(benchmark::State& state) {
    const fs::path results = home().root / "created.txt";
    for (auto _ : state) {
        const auto times =
            window_times(open_dialog + "; timed " + results.string() + " click instance-save drawn toast-text Created",
                         results);
        if (times.size() != 1) {
            state.SkipWithError("the dialog's save never showed its toast");
            return;
        }
        state.SetIterationTime(times.front() / 1e6);
    }
}

void BM_CommandCreate(benchmark::State& state) {
    for (auto _ : state) {
        const auto name = fmt::format("Bench {}", ++home().made);
        const auto began = std::chrono::steady_clock::now();
        const int code = run({launcher().string(), "instance", "create", name}, home().environment());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
        if (code != 0) {
            state.SkipWithError("instance create failed");
            return;
        }
        state.SetIterationTime(took.count());
    }
}

// The median keystroke of a run typing a letter and Backspace in turn.
void typing(benchmark::State& state, const std::string& before) {
    const fs::path results = home().root / "keystrokes.txt";
    for (auto _ : state) {
        std::string steps = open_dialog + "; " + before;
        for (int i = 0; i < keystrokes; ++i)
            steps += fmt::format("; timed {} {}", results.string(), i % 2 == 0 ? "type 1" : "key Backspace");
        auto times = window_times(steps, results);
        if (static_cast<int>(times.size()) != keystrokes) {
            state.SkipWithError(fmt::format("the run typed {} of {} keys", times.size(), keystrokes).c_str());
            return;
        }
        std::sort(times.begin(), times.end());
        state.SetIterationTime(times[times.size() / 2] / 1e6);
    }
}

void BM_SearchVersions(benchmark::State& state) {
    typing(state, "click new-kind-vanilla; wait-for mc-1.21.4; click field-InstanceVersion; wait 300");
}
void BM_TorvaneName(benchmark::State& state) { typing(state, "click field-InstanceName; key End; wait 300"); }

void summary(const bench_support::Runs& runs) {
    const double dialog = bench_support::median_time(runs, "DialogCreate/"),
                 command = bench_support::median_time(runs, "CommandCreate/");
    if (dialog > 0 && command > 0)
        std::printf("creating an instance: dialog press to toast %.1f ms, instance create %.1f ms, ratio %.2f\n", dialog,
                    command, dialog / command);
    const double search = bench_support::median_time(runs, "SearchVersions/"),
                 name = bench_support::median_time(runs, "TorvaneName/");
    if (search > 0 && name > 0)
        std::printf("keystroke to the next frame: version search over 900 %.2f ms, Torvane name field %.2f ms, ratio %.2f\n",
                    search, name, search / name);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    const std::pair<const char*, bench_support::WindowBody> benches[] = {{"DialogCreate", BM_DialogCreate},
                                                                          {"CommandCreate", BM_CommandCreate},
                                                                          {"SearchVersions", BM_SearchVersions},
                                                                          {"TorvaneName", BM_TorvaneName}};
    return bench_support::run_window_rounds(argc, argv, benches, rounds, summary);
}
