// The start-up cost of whole launcher processes, against `git --version` and
// a C program that only prints, in the same run. The MCP server runs one
// command-line child per tool call and shells run `completions`, so this is
// paid constantly; the launcher should stay within 2x of `git --version`.
//
// Measure a Release build, with medians: `startup_bench --benchmark_repetitions=5
// --benchmark_report_aggregates_only=true`. TORVANE_BENCH_LAUNCHER names another
// launcher build to measure in its place (a "before").

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string launcher() {
    const char* other = std::getenv("TORVANE_BENCH_LAUNCHER");
    return other && *other ? other : TORVANE_LAUNCHER_PATH;
}

// Starts the program with standard output and error on /dev/null and waits
// for it; one iteration is one whole process.
void run_process(benchmark::State& state, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 01, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The launcher reads and tidies its data folders at start-up: give every child
// an empty home of its own instead of the player's.
std::filesystem::path private_home() {
    std::string pattern = (std::filesystem::temp_directory_path() / "torvane-startup-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path home = pattern;
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", ""},           {"TORVANE_HOME", "torvane"},     {"TORVANE_LAUNCHER_HOME", "launcher"},
        {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_CACHE_HOME", "cache"},
    };
    for (const auto& [name, sub] : folders) setenv(name, (home / sub).c_str(), 1);
    return home;
}

void register_all() {
    const auto own = launcher();
    const std::vector<std::pair<std::string, std::vector<std::string>>> runs = {
        {"launcher --version", {own, "--version"}},
        {"launcher --help", {own, "--help"}},
        {"launcher completions bash", {own, "completions", "bash"}},
        {"peer git --version", {"git", "--version"}},
        {"peer print-only C program", {TORVANE_PRINT_ONLY_PATH}},
    };
    for (const auto& [name, words] : runs)
        benchmark::RegisterBenchmark(name.c_str(), run_process, words)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    const auto home = private_home();
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return 0;
}
