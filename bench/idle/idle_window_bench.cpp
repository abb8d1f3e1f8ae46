// The first window left open, against the least Qt Quick window of the same
// size (with motion on, one whose full-window picture changes every 31 ms, the
// backdrop's own tick), in the same X server (run this under xvfb-run; it starts openbox
// itself, so the window is focused, can be minimised and covered as on a
// desktop): the CPU time the process takes per second of wall time once its
// start is over, with motion on, with motion reduced, minimised, and covered
// by a full-screen window (from 11 s after the cover: a window without the
// focus animates on for 10 s). Each round starts one of each in turn; the summary
// gives the medians and the median of the rounds' own ratios. Both windows
// draw with Qt Quick's software renderer, the one ours picks without a GPU,
// and each shows its own content alone: ours opens as at every start after
// the first, its data question answered.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/idle/idle_window_bench
// TORVANE_BENCH_BEFORE=<an earlier build's torvane-launcher> runs it in the same rounds.
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
using bench_support::xdotool;
using namespace std::chrono_literals;

namespace {

constexpr int rounds = 7;
// After the first frame: the intro and the start's jobs are over by then.
constexpr auto settle = 3s;
// A window that lost the focus animates on for 10 s before it pauses; a
// covered one is measured after that.
constexpr auto settle_covered = 11s;
constexpr auto measured = 4s;

enum class Mode { Motion, Reduced, Minimised, Covered };
constexpr const char* mode_names[] = {"Motion", "Reduced", "Minimised", "Covered"};

// The CPU time of every thread of `pid` so far, in seconds, from the
// scheduler's nanosecond counts (the tick counts of /proc/PID/stat are too
// coarse for an idle process).
double cpu_seconds(pid_t pid) {
    double total = 0;
    std::error_code ec;
    for (const auto& task : fs::directory_iterator(fmt::format("/proc/{}/task", pid), ec)) {
        std::ifstream stat(task.path() / "schedstat");
        double ns = 0;
        if (stat >> ns) total += ns / 1e9;
    }
    return total;
}

pid_t start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    return bench_support::start_program(argv, env, bench_support::Output::Quiet);
}

void end(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}


// The id of the shown window of `pid`, or empty. Found first and then named:
// chained after `search --pid`, a command's name is read as the window name to
// search for, and the whole line fails without acting.
std::string window_of(pid_t pid) {
    const std::string line = fmt::format("timeout 10 xdotool search --sync --onlyvisible --pid {} 2>/dev/null", pid);
    FILE* found = popen(line.c_str(), "r");
    if (!found) return {};
    char id[64] = {};
    const bool read = std::fgets(id, sizeof id, found) != nullptr;
    pclose(found);
    std::string out = read ? id : "";
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

bool wait_for(const fs::path& file, pid_t pid) {
    const auto began = std::chrono::steady_clock::now();
    while (!fs::exists(file)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid || std::chrono::steady_clock::now() - began > 30s) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

struct Desktop {
    pid_t wm = -1;
    Desktop() {
        // xvfb-run's server asks for its cookie: without XAUTHORITY the manager never connects.
        std::map<std::string, std::string> env = {{"HOME", fs::temp_directory_path().string()}};
        for (const char* keep : {"DISPLAY", "XAUTHORITY"})
            if (const char* value = std::getenv(keep)) env[keep] = value;
        wm = start({"/usr/bin/openbox", "--sm-disable"}, env);
        for (int i = 0; i < 100 && xdotool("get_num_desktops") != 0; ++i) std::this_thread::sleep_for(100ms);
    }
    ~Desktop() { end(wm); }
};

struct Home : bench_support::LauncherHome {
    // A player's start after the first: the first start's data question
    // would lay its scrim over the whole window, which the peer never shows.
    Home() : LauncherHome("idle-window") { answer_first_start_question(); }
};

Home& home() {
    static Home made;
    return made;
}

fs::path peer_program() { return bench_support::own_folder().parent_path() / "shell" / "empty_quick_window"; }
const char* before_build() { return std::getenv("TORVANE_BENCH_BEFORE"); }

// One window's CPU seconds per second in `mode`, or a negative number.
double idle_cpu(Mode mode, const fs::path& launcher, bool ours) {
    const fs::path facts = home().root / "facts.json", ready = home().root / "facts.json.ready";
    std::error_code ec;
    fs::remove(ready, ec);
    auto env = bench_support::with_software_renderer(home().environment());
    env["TORVANE_TEST_CLOSE_FACTS"] = facts.string();
    if (mode == Mode::Reduced) env["TORVANE_LAUNCHER_MOTION"] = "reduced";
    std::vector<std::string> peer = {peer_program().string(), facts.string()};
    if (mode == Mode::Motion) peer.emplace_back("changing");
    const pid_t pid = ours ? start({launcher.string()}, env) : start(peer, env);
    if (!wait_for(ready, pid)) {
        end(pid);
        return -1;
    }
    const std::string window = window_of(pid);
    // A round whose window could not be minimised or covered measures the wrong thing.
    const auto failed = [&](pid_t cover) {
        end(cover);
        end(pid);
        return -1.0;
    };
    if (window.empty() || xdotool("windowactivate --sync " + window) != 0) return failed(-1);
    pid_t cover = -1;
    if (mode == Mode::Minimised && xdotool("windowminimize --sync " + window) != 0) return failed(-1);
    if (mode == Mode::Covered) {
        const fs::path cover_facts = home().root / "cover.json";
        fs::remove(cover_facts.string() + ".ready", ec);
        cover = start({peer_program().string(), cover_facts.string()}, env);
        const std::string over = wait_for(cover_facts.string() + ".ready", cover) ? window_of(cover) : "";
        if (over.empty() || xdotool(fmt::format("windowmove --sync {0} 0 0 windowsize --sync {0} 100% 100% "
                                                "windowraise {0} windowactivate --sync {0}",
                                                over)) != 0)
            return failed(cover);
    }
    std::this_thread::sleep_for(mode == Mode::Covered ? settle_covered : settle);
    const double before = cpu_seconds(pid);
    const auto began = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(measured);
    const double used = cpu_seconds(pid) - before;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    const bool alive = waitpid(pid, nullptr, WNOHANG) == 0;
    end(cover);
    end(pid);
    return alive ? used / wall : -1;
}

void run(benchmark::State& state, Mode mode, int who) {
    const fs::path launcher = who == 2 ? fs::path(before_build()) : bench_support::launcher_program();
    for (auto _ : state) {
        const double per_second = idle_cpu(mode, launcher, who != 1);
        if (per_second < 0) {
            state.SkipWithError("the window showed no frame, could not be minimised or covered, or ended");
            return;
        }
        // The time column is the CPU seconds taken in each second.
        state.SetIterationTime(per_second);
    }
}

void summary(const bench_support::Runs& runs) {
    std::printf("%s\n", bench_support::software_renderer_note);
    for (const char* mode : mode_names) {
        const double ours = bench_support::median_time(runs, fmt::format("Launcher{}/", mode)),
                     peer = bench_support::median_time(runs, fmt::format("QuickWindow{}/", mode)),
                     before = bench_support::median_time(runs, fmt::format("Before{}/", mode));
        // The table's times are in milliseconds: ms of CPU per second.
        const bool motion = std::string_view(mode) == "Motion";
        std::printf("%-9s launcher %.4f s CPU/s, %s Qt Quick window %.4f s CPU/s", mode, ours / 1e3,
                    motion ? "changing" : "still", peer / 1e3);
        // Each round's own ratio, the pair sharing its moment's load; an idle
        // Qt Quick window may not wake at all in the measured time.
        if (const double paired = bench_support::median_round_ratio(runs, fmt::format("QuickWindow{}", mode),
                                                                    fmt::format("Launcher{}", mode), rounds);
            peer > 0 && paired > 0)
            std::printf(", the launcher takes %.2fx its CPU (median of paired rounds)", paired);
        if (before > 0) std::printf(", earlier build %.4f s CPU/s", before / 1e3);
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Desktop desktop;
    for (int m = 0; m < 4; ++m)
        for (int round = 0; round < rounds; ++round)
            for (int who = 0; who < (before_build() ? 3 : 2); ++who) {
                const char* side = who == 0 ? "Launcher" : who == 1 ? "QuickWindow" : "Before";
                benchmark::RegisterBenchmark(fmt::format("{}{}/round:{}", side, mode_names[m], round).c_str(),
                                             [m, who](benchmark::State& state) { run(state, static_cast<Mode>(m), who); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(1);
            }
    return bench_support::run_benchmarks(argc, argv, summary);
}
