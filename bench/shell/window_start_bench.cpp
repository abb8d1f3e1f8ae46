// The main window's start on Home against the least Qt Quick program opening
// a window of the same size with one text, in the same X server (run this
// under xvfb-run): the time from starting the process until its first frame
// is on screen, the memory it holds half a second after that frame, and its
// peak resident size 10 s after the start, once the start's jobs are over.
// Both are started with the same renderer: Qt Quick's software renderer named
// for both, then neither told (each picking as without a GPU: ours probes
// OpenGL and takes the software renderer, the peer draws through OpenGL on
// llvmpipe). Each round starts one of each in turn; the summary gives the
// medians and the medians of the rounds' own ratios.
//   xvfb-run -a -s "-screen 0 1280x800x24" build/rel/bench/shell/window_start_bench
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
// The peak memory is read this long after the start.
constexpr auto held_after = 10s;

struct Started {
    double first_frame_ms = 0;
    double peak_mib = 0;
    // What is resident then: anonymous memory (heap, pictures), and mapped
    // files (code, read-only data, fonts), whose share of a program's code
    // depends on what the page cache holds of it.
    double anon_mib = 0, file_mib = 0;
    // The peak resident size at `held_after`.
    double peak_later_mib = 0;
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
    std::this_thread::sleep_until(began + held_after);
    started.peak_later_mib = status_mib(pid, "VmHWM");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return started;
}

struct Home : bench_support::LauncherHome {
    // The start-up's release check and links fetch fail at once on a closed port.
    // As at every start after a player's first: the data question answered,
    // so its scrim and form are not held 10 s after the start.
    Home() : LauncherHome("window-start") { answer_first_start_question(); }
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

enum class Side { Ours, Peer, Before };
constexpr const char* side_names[] = {"LauncherHome", "EmptyQuickWindow", "BeforeHome"};

struct Renderer {
    const char* name;
    const char* what;
    std::map<std::string, std::string> (*environment)(std::map<std::string, std::string>);
};
const Renderer renderers[] = {
    {"Software", bench_support::software_renderer_note, bench_support::with_software_renderer},
    {"Default",
     "neither window told a renderer (ours probes OpenGL and takes Qt Quick's software renderer on llvmpipe; the peer "
     "draws through OpenGL on llvmpipe)",
     bench_support::with_default_renderer},
};

void run_rounds(benchmark::State& state, Side side, const Renderer& renderer) {
    const auto folder = own_folder();
    const fs::path launcher = side == Side::Before ? fs::path(before_build())
                                                   : folder.parent_path().parent_path() / "bin" / "torvane-launcher";
    const fs::path peer = folder / "empty_quick_window";
    const auto env = renderer.environment(home().environment());
    const fs::path ready = home().root / "facts.json.ready";
    for (auto _ : state) {
        const auto started = side != Side::Peer
                                 ? start_once({launcher.string()}, env, ready)
                                 : start_once({peer.string(), (home().root / "facts.json").string()}, env, ready);
        if (!started.ok) {
            state.SkipWithError("the window showed no frame");
            return;
        }
        state.SetIterationTime(started.first_frame_ms / 1000.0);
        state.counters["peak_MiB"] = started.peak_mib;
        state.counters["anon_MiB"] = started.anon_mib;
        state.counters["file_MiB"] = started.file_mib;
        state.counters["peak_10s_MiB"] = started.peak_later_mib;
    }
}

std::string run_name(Side side, const Renderer& renderer) {
    return fmt::format("{}{}", side_names[static_cast<int>(side)], renderer.name);
}

double median_counter(const bench_support::Runs& runs, std::string_view prefix, const char* counter) {
    std::vector<double> values;
    for (const auto& [name, run] : runs)
        if (name.starts_with(prefix))
            if (auto found = run.counters.find(counter); found != run.counters.end()) values.push_back(found->second);
    return bench_support::median(std::move(values));
}

// The median over the rounds of ours' counter over the peer's in that round.
double median_counter_ratio(const bench_support::Runs& runs, const std::string& ours, const std::string& peer,
                            const char* counter) {
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const auto* a = bench_support::find_round(runs, ours, round);
        const auto* b = bench_support::find_round(runs, peer, round);
        if (!a || !b || a->error_occurred || b->error_occurred) continue;
        const auto x = a->counters.find(counter), y = b->counters.find(counter);
        if (x != a->counters.end() && y != b->counters.end() && y->second > 0) ratios.push_back(x->second / y->second);
    }
    return bench_support::median(std::move(ratios));
}

void summary(const bench_support::Runs& runs) {
    for (const auto& renderer : renderers) {
        const std::string ours = run_name(Side::Ours, renderer), peer = run_name(Side::Peer, renderer),
                          before = run_name(Side::Before, renderer);
        const double ours_ms = bench_support::median_time(runs, ours + "/"),
                     peer_ms = bench_support::median_time(runs, peer + "/");
        if (ours_ms <= 0 || peer_ms <= 0) continue;
        std::printf("%s, %s:\n", renderer.name, renderer.what);
        // The peer's time over ours: above 1, ours shows its first frame sooner.
        std::printf("  start to first frame: Home %.0f ms, minimal Qt Quick window %.0f ms; Home at %.2f of its speed "
                    "(median of paired rounds)\n",
                    ours_ms, peer_ms, bench_support::median_round_ratio(runs, ours, peer, rounds));
        if (const double before_ms = bench_support::median_time(runs, before + "/"); before_ms > 0)
            std::printf("  start to first frame of the earlier build: Home %.0f ms, at %.2f of the peer's speed\n",
                        before_ms, bench_support::median_round_ratio(runs, before, peer, rounds));
        for (const auto& [counter, when] : {std::pair{"peak_MiB", "half a second after the first frame"},
                                            std::pair{"peak_10s_MiB", "10 s after the start"}}) {
            std::printf("  peak memory %s: Home %.1f MiB, minimal Qt Quick window %.1f MiB, Home holds %.2fx "
                        "(median of paired rounds)",
                        when, median_counter(runs, ours + "/", counter), median_counter(runs, peer + "/", counter),
                        median_counter_ratio(runs, ours, peer, counter));
            if (const double b = median_counter(runs, before + "/", counter); b > 0)
                std::printf("; the earlier build %.1f MiB, %.2fx", b,
                            median_counter_ratio(runs, before, peer, counter));
            std::printf("\n");
        }
        for (const Side side : {Side::Ours, Side::Peer, Side::Before})
            if (const double anon = median_counter(runs, run_name(side, renderer) + "/", "anon_MiB"); anon > 0)
                std::printf("  resident half a second after the first frame, %s: anonymous %.1f MiB, files %.1f MiB\n",
                            side_names[static_cast<int>(side)], anon,
                            median_counter(runs, run_name(side, renderer) + "/", "file_MiB"));
    }
}

}  // namespace

int main(int argc, char** argv) {
    for (const auto& renderer : renderers)
        for (int round = 0; round < rounds; ++round)
            for (const Side side : {Side::Ours, Side::Peer, Side::Before}) {
                if (side == Side::Before && !before_build()) continue;
                benchmark::RegisterBenchmark(fmt::format("{}/round:{}", run_name(side, renderer), round).c_str(),
                                             [side, &renderer](benchmark::State& state) {
                                                 run_rounds(state, side, renderer);
                                             })
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1);
            }
    return bench_support::run_benchmarks(argc, argv, summary);
}
