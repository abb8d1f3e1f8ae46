// The main window's start on Home against the least Qt Quick program opening
// an empty window of the same size, in the same X server (run this under
// xvfb-run): the time from starting the process until its first frame is on
// screen, and the memory it holds by then (the peak resident size half a
// second after that frame, so the window's start-up work is in). Each round
// starts one of each in turn; the summary gives the ratios of the medians.
//   xvfb-run -a -s "-screen 0 1280x800x24" build/release/bench/shell/window_start_bench
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/launcher_home.hpp"
#include "support/summary.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int rounds = 7;

struct Started {
    double first_frame_ms = 0;
    double peak_mib = 0;
    // What is resident then: anonymous memory (heap, pictures), and mapped
    // files (code, read-only data, fonts), whose share of a program's code
    // depends on what the page cache holds of it.
    double anon_mib = 0, file_mib = 0;
    bool ok = false;
};

using bench_support::own_folder;

// A line of a process's /proc status (VmHWM: the peak resident size), in MiB.
double status_mib(pid_t pid, std::string_view field) {
    std::ifstream status(fmt::format("/proc/{}/status", pid));
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
    return 0;
}

// Starts `argv` with exactly `env`, waits for `ready` to appear (30 s at
// most), takes its figures, then ends it with SIGTERM.
Started start_once(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                   const fs::path& ready) {
    std::error_code ec;
    fs::remove(ready, ec);
    const auto began = std::chrono::steady_clock::now();
    const pid_t pid = bench_support::start_program(argv, env);
    Started started;
    if (pid < 0) return started;
    while (!fs::exists(ready) && std::chrono::steady_clock::now() - began < 30s) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return started;
        std::this_thread::sleep_for(1ms);
    }
    started.first_frame_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    started.ok = fs::exists(ready);
    std::this_thread::sleep_for(500ms);
    started.peak_mib = status_mib(pid, "VmHWM");
    started.anon_mib = status_mib(pid, "RssAnon");
    started.file_mib = status_mib(pid, "RssFile") + status_mib(pid, "RssShmem");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return started;
}

struct Home : bench_support::LauncherHome {
    // The start-up's release check and links fetch fail at once on a closed port.
    Home() : LauncherHome("window-start") {}
    std::map<std::string, std::string> environment() const {
        auto env = LauncherHome::environment();
        env["TORVANE_TEST_CLOSE_FACTS"] = (root / "facts.json").string();
        return env;
    }
};

Home& home() {
    static Home made;
    return made;
}

// TORVANE_BENCH_BEFORE=<an earlier build's torvane-launcher> starts it in the same rounds.
const char* before_build() { return std::getenv("TORVANE_BENCH_BEFORE"); }

void run_rounds(benchmark::State& state, bool ours, bool before = false) {
    const auto folder = own_folder();
    const fs::path launcher =
        before ? fs::path(before_build()) : folder.parent_path().parent_path() / "bin" / "torvane-launcher";
    const fs::path peer = folder / "empty_quick_window";
    const auto env = home().environment();
    const fs::path ready = home().root / "facts.json.ready";
    for (auto _ : state) {
        const auto started = ours ? start_once({launcher.string()}, env, ready)
                                  : start_once({peer.string(), (home().root / "facts.json").string()}, env, ready);
        if (!started.ok) {
            state.SkipWithError("the window showed no frame");
            return;
        }
        state.SetIterationTime(started.first_frame_ms / 1000.0);
        state.counters["peak_MiB"] = started.peak_mib;
        state.counters["anon_MiB"] = started.anon_mib;
        state.counters["file_MiB"] = started.file_mib;
    }
}

void BM_LauncherHome(benchmark::State& state) { run_rounds(state, true); }
void BM_EmptyQuickWindow(benchmark::State& state) { run_rounds(state, false); }
void BM_BeforeHome(benchmark::State& state) { run_rounds(state, true, true); }

double median_counter(const bench_support::Runs& runs, std::string_view prefix, const char* counter) {
    std::vector<double> values;
    for (const auto& [name, run] : runs)
        if (name.starts_with(prefix))
            if (auto found = run.counters.find(counter); found != run.counters.end()) values.push_back(found->second);
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void summary(const bench_support::Runs& runs) {
    const double ours = bench_support::median_time(runs, "LauncherHome/"),
                 peer = bench_support::median_time(runs, "EmptyQuickWindow/");
    const double ours_mib = median_counter(runs, "LauncherHome/", "peak_MiB"),
                 peer_mib = median_counter(runs, "EmptyQuickWindow/", "peak_MiB");
    if (ours > 0 && peer > 0)
        std::printf("start to first frame: Home %.0f ms, empty Qt Quick window %.0f ms, ratio %.2f\n", ours, peer,
                    ours / peer);
    if (const double before = bench_support::median_time(runs, "BeforeHome/"); before > 0 && peer > 0)
        std::printf("start to first frame of the earlier build: Home %.0f ms, ratio %.2f\n", before, before / peer);
    if (ours_mib > 0 && peer_mib > 0)
        std::printf("peak memory: Home %.1f MiB, empty Qt Quick window %.1f MiB, ratio %.2f\n", ours_mib, peer_mib,
                    ours_mib / peer_mib);
    if (const double before_mib = median_counter(runs, "BeforeHome/", "peak_MiB"); before_mib > 0 && peer_mib > 0)
        std::printf("peak memory of the earlier build: Home %.1f MiB, ratio %.2f\n", before_mib, before_mib / peer_mib);
    for (const char* side : {"LauncherHome/", "EmptyQuickWindow/", "BeforeHome/"})
        if (const double anon = median_counter(runs, side, "anon_MiB"); anon > 0)
            std::printf("resident then, %.*s: anonymous %.1f MiB, files %.1f MiB\n",
                        static_cast<int>(std::string_view(side).size() - 1), side, anon,
                        median_counter(runs, side, "file_MiB"));
}

}  // namespace

int main(int argc, char** argv) {
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark(fmt::format("LauncherHome/round:{}", round).c_str(), BM_LauncherHome)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(fmt::format("EmptyQuickWindow/round:{}", round).c_str(), BM_EmptyQuickWindow)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        if (before_build())
            benchmark::RegisterBenchmark(fmt::format("BeforeHome/round:{}", round).c_str(), BM_BeforeHome)
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
