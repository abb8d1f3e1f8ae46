// The start-up cost of whole launcher processes, against `git --version` and
// a C program that only prints, in the same run. The MCP server runs one
// command-line child per tool call and shells run `completions`, so this is
// paid constantly; `--version` and `--help` should take no longer than `git --version`.
//
// Measure a Release build. Each round runs every command once after the other
// (ours, the peers, ours, ...), so a swing of the machine's load reaches both
// sides of a ratio alike; the summary gives the medians of the rounds.
// Every timed program is first dropped from the page cache and read back in
// one go, as a program read from disk is: a freshly linked launcher sits in the
// cache as the linker wrote it, and the same bytes then start about 10 % slower
// than after a read from disk, the state `git` is in, so the pair compared two
// states of the cache more than two programs.
//
// TORVANE_BENCH_LAUNCHER names another launcher build to measure in its place;
// TORVANE_BENCH_BEFORE names an earlier build to measure beside it, in the same
// rounds (its ratios print as "before_...").

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/environment.hpp"
#include "platform/process.hpp"
#include "support/summary.hpp"

namespace {

std::string launcher() {
    auto other = platform::env::text("TORVANE_BENCH_LAUNCHER");
    return other && !other->empty() ? *other : TORVANE_LAUNCHER_PATH;
}

// The launcher reads and tidies its data folders at start-up: every child gets
// an empty home of its own instead of the player's.
struct PrivateHome {
    std::filesystem::path folder;
    platform::Environment environment = platform::current_environment();

    PrivateHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvane-startup-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        const std::pair<const char*, const char*> roots[] = {
            {"HOME", ""},
            {"TORVANE_HOME", "torvane"},
            {"TORVANE_LAUNCHER_HOME", "launcher"},
            {"XDG_DATA_HOME", "data"},
            {"XDG_CONFIG_HOME", "config"},
            {"XDG_CACHE_HOME", "cache"},
        };
        for (const auto& [name, sub] : roots) environment[name] = (folder / sub).string();
    }
    ~PrivateHome() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

const PrivateHome& home() {
    static const PrivateHome h;
    return h;
}

// One iteration is one whole process, its output dropped.
void run_process(benchmark::State& state, std::vector<std::string> words) {
    platform::Command command;
    command.argv = std::move(words);
    command.environment = home().environment;
    for (auto _ : state) {
        auto ran = platform::run(command);
        if (!ran || !ran->status.success()) {
            state.SkipWithError(ran ? "the program failed" : ran.error().message().c_str());
            break;
        }
    }
}

// Ten pairs at the least, so one swing of the load moves no median.
constexpr int rounds = 11;

// `name` as execvp finds it.
std::string program_path(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    const auto path = platform::env::text("PATH").value_or("/usr/bin:/bin");
    for (std::size_t at = 0; at <= path.size();) {
        const auto end = std::min(path.find(':', at), path.size());
        const auto candidate = std::filesystem::path(path.substr(at, end - at)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        at = end + 1;
    }
    return name;
}

// The program's file out of the page cache and read back whole.
void as_read_from_disk(const std::string& program) {
    const int fd = open(program_path(program).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    fdatasync(fd);  // dirty pages, as a link leaves them, stay in the cache
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    static char chunk[1 << 20];
    while (read(fd, chunk, sizeof chunk) > 0) {
    }
    close(fd);
}

void register_all() {
    const auto own = launcher();
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"launcher_version", {own, "--version"}},
        {"launcher_help", {own, "--help"}},
        {"launcher_completions_bash", {own, "completions", "bash"}},
        {"peer_git_version", {"git", "--version"}},
        {"peer_print_only_c", {TORVANE_PRINT_ONLY_PATH}},
    };
    auto all = runs;
    if (auto before = platform::env::text("TORVANE_BENCH_BEFORE"); before && !before->empty()) {
        all.insert(all.begin() + 1, {"before_version", {*before, "--version"}});
        all.insert(all.begin() + 3, {"before_help", {*before, "--help"}});
    }
    for (const auto& [name, words] : all) as_read_from_disk(words.front());
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, words] : all)
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), run_process, words)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MinTime(0.2);
}

// The median over the rounds of each round's own ratio: a pair shares its moment's load.
void summary(const bench_support::Runs& runs) {
    for (const char* ours :
         {"launcher_version", "before_version", "launcher_help", "before_help", "launcher_completions_bash"}) {
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            const auto* a = bench_support::find_run(runs, fmt::format("{}/round:{}/min_time:0.200/real_time", ours, round));
            const auto* b =
                bench_support::find_run(runs, fmt::format("peer_git_version/round:{}/min_time:0.200/real_time", round));
            if (a && b && b->GetAdjustedRealTime() > 0)
                ratios.push_back(a->GetAdjustedRealTime() / b->GetAdjustedRealTime());
        }
        if (ratios.empty()) continue;
        std::sort(ratios.begin(), ratios.end());
        std::printf("%s takes %.2fx the time of git --version (median of %zu paired rounds; goal at most 1x)\n", ours,
                    ratios[ratios.size() / 2], ratios.size());
    }
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    return bench_support::run_benchmarks(argc, argv, summary);
}
