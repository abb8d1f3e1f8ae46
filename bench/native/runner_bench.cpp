// The game's compile step (build.log, cargo's bar read into progress, the
// JSON messages read on a thread) over a child writing 200,000 standard-error
// lines and 50,000 JSON lines, against the same child under
// `sh -c 'child >>log 2>&1'`, in one run, taking turns round by round, with
// the growth of our peak memory.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "native_mods/compile_step.hpp"
#include "platform/files.hpp"
#include "support/memory.hpp"
#include "support/summary.hpp"

// Times the launcher's compile step against a plain shell redirect, with both running the same
// chatty child and writing its output to a log. The log is reset or removed with the clock paused
// before an iteration. The compile step's benchmark also reports how far our own peak memory rose.
// Main registers the two in turn for each round, and the summary divides their medians.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int rounds = 3;
fs::path root;  // removed when the run ends

// Kept as text because they go straight into the child's arguments. 200,000 over 50,000 makes the
// child write a JSON line at every fourth error line, so the two streams stay mixed to the end.
constexpr const char* err_lines = "200000";
constexpr const char* json_lines = "50000";

void BM_CompileStep(benchmark::State& state) {
    const auto build = root / "build";
    // Keeps the largest rise of all iterations, not the last one.
    std::uint64_t growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!native_mods::reset_build_log(build)) state.SkipWithError("no build.log");
        auto log = platform::open_log(native_mods::build_log_path(build));
        // Taken after the log is open and with the clock stopped, so neither the preparation nor
        // an earlier iteration's peak counts towards this step.
        const auto before = bench_support::reset_high_water();
        state.ResumeTiming();
        platform::Command command;
        // Built anew for each iteration, because the command is moved into the call below.
        command.argv = {CHATTY_CHILD, err_lines, json_lines};
        // The step gets only the descriptor's number, so log has to stay alive until the call
        // returns; it lives to the end of the iteration. With no mods, the workspace and the
        // unpatched tree can be the same folder.
        const native_mods::CompileStep step{.workspace = build,
                                            .unpatched = build,
                                            .mods = {},
                                            .profile = shared_enums::Profile::Release,
                                            .log_fd = log->get(),
                                            .log_path = native_mods::build_log_path(build)};
        std::uint64_t steps = 0;
        // The callback only counts, so the time measured is that of reading and reporting
        // progress, with next to nothing spent on using it.
        auto ran = native_mods::compile_game_step(std::move(command), step,
                                                  [&](const native_mods::BuildProgress&) { ++steps; });
        if (!ran) state.SkipWithError(ran.error().message.c_str());
        benchmark::DoNotOptimize(steps);
        growth = std::max(growth, bench_support::high_water_kb() - before);
    }
    state.counters["peak_growth_kb"] = static_cast<double>(growth);
}

// Waits for `words`; true when it exited 0.
bool run(const std::vector<std::string>& words) {
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& word : copy) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Does not search PATH, so the first word has to be a path, as /bin/sh is below.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ShAppend(benchmark::State& state) {
    const auto log = root / "sh.log";
    for (auto _ : state) {
        state.PauseTiming();
        // The shell appends, so an old log would grow from run to run. Removing a file that is not
        // there is no error, which covers the first iteration.
        fs::remove(log);
        state.ResumeTiming();
        // The words after the script are numbered from $0, here the child itself, then the two
        // counts and the log. Passing them as quoted arguments keeps paths with spaces whole.
        // `2>&1` comes after the redirect, so standard error follows standard output into the
        // file.
        if (!run({"/bin/sh", "-c", "\"$0\" \"$1\" \"$2\" >>\"$3\" 2>&1", CHATTY_CHILD, err_lines, json_lines,
                  log.string()}))
            state.SkipWithError("sh failed");
    }
}

using bench_support::median_time;

void summary(const bench_support::Runs& runs) {
    const double ours = median_time(runs, "CompileStep/"), peer = median_time(runs, "ShAppend/");
    if (ours > 0 && peer > 0) std::printf("the compile step takes %.2fx the time of sh -c 'child >>log 2>&1'\n", ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    root = fs::temp_directory_path() / ("native-runner-bench-" + std::to_string(::getpid()));
    // Has to exist before the shell's redirect, which creates the log file but no folders.
    fs::create_directories(root);
    using Bench = void (*)(benchmark::State&);
    const std::pair<const char*, Bench> pairs[] = {{"CompileStep", BM_CompileStep}, {"ShAppend", BM_ShAppend}};
    for (int round = 0; round < rounds; ++round)
        for (auto [bench, fn] : pairs)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", bench, round).c_str(), fn)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(2);
    const int code = bench_support::run_benchmarks(argc, argv, summary);
    std::error_code error;
    fs::remove_all(root, error);
    return code;
}
