// Play clicked on the home page to the first frame the client says it drew
// (the button turns to Stop), against starting the same client program
// directly and reading its first line, in the same X server (run this under
// xvfb-run). Each round is one of each; the summary gives the ratio of the
// medians. The window starts past its first start, with an offline player and
// a prepared build whose client is the stand-in beside this benchmark.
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

void BM_HomePlay(benchmark::State& state) {
    const fs::path results = home().root / "play.txt";
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(results, ec);
        fs::remove(go_file(), ec);
        auto env = home().environment();
        env["TORVANE_TEST_FIRST_START"] = "skip";
        env["TORVANE_NO_KEYCHAIN"] = "1";
        env["BENCH_GO"] = go_file().string();
        env["TORVANE_TEST_POINTER"] = fmt::format(
            "wait-for play-label Play; wait 500; timed {} click play until play-label Stop; touch {}; "
            "wait-for play-label Play",
            results.string(), go_file().string());
        const int code = bench_support::run_program({launcher().string()}, env);
        const auto times = bench_support::read_numbers(results);
        if (code != 0 || times.size() != 1) {
            state.SkipWithError(fmt::format("the game never said its first frame (exit {})", code).c_str());
            return;
        }
        state.SetIterationTime(times.front() / 1e6);
    }
}

// The same client program with the same player name, its first line read
// through a pipe as the launcher reads the game's output.
void BM_ClientDirectly(benchmark::State& state) {
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(go_file(), ec);
        int pipe_ends[2];
        if (pipe(pipe_ends) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        auto env = home().environment();
        env["BENCH_GO"] = go_file().string();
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
        const auto took = std::chrono::steady_clock::now() - began;
        std::ofstream(go_file()).put('\n');
        close(pipe_ends[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (line != "Torvane: first frame") {
            state.SkipWithError("the client said nothing");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
}

void summary(const bench_support::Runs& runs) {
    const double ours = bench_support::median_time(runs, "HomePlay/"),
                 peer = bench_support::median_time(runs, "ClientDirectly/");
    if (ours > 0 && peer > 0)
        std::printf("Play to the first frame: home page %.2f ms, the client started directly %.2f ms, ratio %.2f\n", ours,
                    peer, ours / peer);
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
