// Play clicked on the home page to the moment the client writes its first
// frame's line, against starting the same client program directly to that
// same line, in the same X server (run this under xvfb-run). Both end marks
// are the client's own: it adds the steady clock's reading to a file as the
// line is out, and the window's click and the direct start read the same
// clock (the machine's monotonic one, alike in every process); the click's
// reading is taken at its press, once the button is found. Beside it, the
// click until the button reads "Stop" (the window's own answer, on screen
// after its next frame's work). Each round is one of each; the summary gives
// the ratios of the medians. The window starts past its first start, with an
// offline player and a prepared build whose client is the stand-in beside
// this benchmark.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/home_play/home_play_bench
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "support/summary.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5;

fs::path launcher() { return bench_support::launcher_program(); }

struct Home : bench_support::LauncherHome {
    Home() : LauncherHome("home-play-bench") { bench_support::make_playable(*this); }
};

Home& home() {
    static Home made;
    return made;
}

fs::path go_file() { return home().root / "go"; }
fs::path first_frame_file() { return home().root / "first-frame.txt"; }

// The click until "Stop" of each round, beside the click to the first frame's line the round reports.
std::vector<double> until_stop;

void BM_HomePlay(benchmark::State& state) {
    const fs::path clicked = home().root / "clicked.txt", stop = home().root / "stop.txt";
    for (auto _ : state) {
        std::error_code ec;
        for (const auto& f : {clicked, stop, first_frame_file(), go_file()}) fs::remove(f, ec);
        auto env = home().environment();
        env["TORVANE_TEST_FIRST_START"] = "skip";
        env["TORVANE_NO_KEYCHAIN"] = "1";
        env["BENCH_GO"] = go_file().string();
        env["BENCH_FIRST_FRAME"] = first_frame_file().string();
        env["TORVANE_TEST_POINTER"] = fmt::format(
            "wait-for play-label Play; wait 500; stamp-click {} play; stamp {} play-label Stop; touch {}; "
            "wait-for play-label Play",
            clicked.string(), stop.string(), go_file().string());
        const int code = bench_support::run_program({launcher().string()}, env);
        const auto began = bench_support::read_numbers(clicked), drawn = bench_support::read_numbers(first_frame_file()),
                   stopped = bench_support::read_numbers(stop);
        if (code != 0 || began.size() != 1 || drawn.size() != 1 || stopped.size() != 1) {
            state.SkipWithError(fmt::format("the game never said its first frame (exit {})", code).c_str());
            return;
        }
        until_stop.push_back((stopped.front() - began.front()) / 1e3);
        state.SetIterationTime((drawn.front() - began.front()) / 1e6);
    }
}

// The same client program with the same player name, its first line read
// through a pipe as the launcher reads the game's output.
void BM_ClientDirectly(benchmark::State& state) {
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(go_file(), ec);
        fs::remove(first_frame_file(), ec);
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        auto env = home().environment();
        env["BENCH_GO"] = go_file().string();
        env["BENCH_FIRST_FRAME"] = first_frame_file().string();
        std::vector<std::string> words;
        for (const auto& [name, value] : env) words.push_back(name + "=" + value);
        std::vector<char*> vars;
        for (auto& w : words) vars.push_back(w.data());
        vars.push_back(nullptr);
        const std::string program = (home().root / "launcher/versions/v2026.1.1/torvane-client").string();
        std::string name_option = "--name", name = "Bob";
        char* args[] = {const_cast<char*>(program.c_str()), name_option.data(), name.data(), nullptr};
        const auto began = std::chrono::steady_clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(pipe_ends[1], STDOUT_FILENO);
            close(pipe_ends[0]);
            execve(args[0], args, vars.data());
            _exit(127);
        }
        close(pipe_ends[1]);
        std::string line;
        char c = 0;
        while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') line += c;
        std::ofstream(go_file()).put('\n');
        close(pipe_ends[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        const auto drawn = bench_support::read_numbers(first_frame_file());
        if (line != "Torvane: first frame" || drawn.size() != 1) {
            state.SkipWithError("the client said nothing");
            return;
        }
        const double started = std::chrono::duration<double, std::micro>(began.time_since_epoch()).count();
        state.SetIterationTime((drawn.front() - started) / 1e6);
    }
}

void summary(const bench_support::Runs& runs) {
    const double ours = bench_support::median_time(runs, "HomePlay/"),
                 peer = bench_support::median_time(runs, "ClientDirectly/"), stop = bench_support::median(until_stop);
    if (ours > 0 && peer > 0)
        std::printf("Play to the client's first frame line: home page %.2f ms, the client started directly %.2f ms, "
                    "ratio %.2f (at most 1.3)\n",
                    ours, peer, ours / peer);
    if (stop > 0 && peer > 0)
        std::printf("Play until the button reads Stop: %.2f ms, ratio %.2f to the client started directly\n", stop,
                    stop / peer);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark(fmt::format("HomePlay/round:{}", round).c_str(), BM_HomePlay)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(fmt::format("ClientDirectly/round:{}", round).c_str(), BM_ClientDirectly)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
