// The command line's cost: parsing many command lines, building the tree,
// and whole runs of the launcher (the MCP server starts one per tool call).
// Peers: getopt_long on the same option words, starting /bin/true, and
// `git config --file` reading and setting one key of a like file.

#include <benchmark/benchmark.h>
#include <getopt.h>
#include <spawn.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli.hpp"

// Costs are taken at three levels: cli::parse over argument lists in this process, cli::build_tree
// alone, and whole child processes started by run_process. The child processes share one
// SettingsRoots, whose environment is a filtered copy of this one with the data roots moved to a
// temporary folder. It is built before main, because the captured git arguments need the path of
// its configuration file. The runs that set a key write to the same files that the reading runs
// use.
extern char** environ;

namespace {

// Repeats the ten sample lines in turn, 1,000 times each: entries 0, 10 and 20 are the same `play`
// line. The views point at string literals, so they stay valid after base is gone.
const std::vector<std::vector<std::string_view>>& lines() {
    static const auto all = [] {
        std::vector<std::vector<std::string_view>> base = {
            {"play", "--instance", "Main", "--world", "New World", "--arg", "--server-thread", "--json"},
            {"servers", "create", "--name", "Lobby", "--player", "Alex", "--player", "Sam", "--max-players", "20"},
            {"mods", "search", "fast", "leaves", "--kind", "mod", "--source", "modrinth"},
            {"instance", "export", "Main", "--format", "zip", "--world", "A", "--out", "a.zip"},
            {"logs", "--lines", "+20", "--crash"},
            {"settings", "accent", "--", "-30"},
            {"servers", "run", "lobby", "--", "backups", "--json"},
            {"native-build", "./mods", "--profile", "release", "--trust-native-code"},
            {"--json", "account", "skin", "Steve", "a.png", "--model", "slim"},
            {"play", "-i", "Main"},  // a usage error
        };
        std::vector<std::vector<std::string_view>> out;
        out.reserve(10000);
        for (std::size_t i = 0; i < 10000; ++i) out.push_back(base[i % base.size()]);
        return out;
    }();
    return all;
}

void parse_10000_lines(benchmark::State& state) {
    // One tree serves all the passes, so the cost of building it stays out of the parsing time;
    // build_tree below measures that by itself.
    cli::Command tree = cli::build_tree(false);
    for (auto _ : state) {
        std::size_t parsed = 0;
        // The comparison adds 1 for a parsed line and 0 for a refused one, so the result of each
        // call is used.
        for (const auto& line : lines()) parsed += cli::parse(tree, line).outcome == cli::Outcome::Parsed;
        benchmark::DoNotOptimize(parsed);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(parse_10000_lines)->Unit(benchmark::kMillisecond);

void peer_getopt_10000_lines(benchmark::State& state) {
    // The same words of the `play` line, read by getopt_long with its options.
    static const option options[] = {{"instance", required_argument, nullptr, 'i'},
                                     {"world", required_argument, nullptr, 'w'},
                                     {"arg", required_argument, nullptr, 'a'},
                                     {"json", no_argument, nullptr, 'j'},
                                     {nullptr, 0, nullptr, 0}};
    // The first word stands where a program name would, and getopt_long skips it. The rest give
    // four options per line, as --arg takes the next word even though it starts with dashes; a
    // pass therefore sees 40,000.
    std::vector<std::string> words = {"play", "--instance", "Main", "--world", "New World",
                                      "--arg", "--server-thread", "--json"};
    for (auto _ : state) {
        int seen = 0;
        for (int line = 0; line < 10000; ++line) {
            // Built afresh for each line because getopt_long may reorder the pointers it is given.
            std::vector<char*> argv;
            for (auto& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            // The scan position is a global that survives the call. Zero makes glibc start over
            // completely; without it every line after the first would end at once with no option
            // seen.
            optind = 0;
            opterr = 0;
            while (getopt_long(static_cast<int>(words.size()), argv.data(), "", options, nullptr) != -1) ++seen;
        }
        benchmark::DoNotOptimize(seen);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(peer_getopt_10000_lines)->Unit(benchmark::kMillisecond);

void build_tree(benchmark::State& state) {
    // The tree is also destroyed within each pass, so that cost is part of the figure.
    for (auto _ : state) benchmark::DoNotOptimize(cli::build_tree(false));
}
BENCHMARK(build_tree)->Unit(benchmark::kMicrosecond);

// Data roots of their own for the settings runs, with a settings.json; and a
// git configuration file holding as many keys, for the peer.
struct SettingsRoots {
    std::filesystem::path base;
    std::vector<std::string> env;
    std::string git_config;

    SettingsRoots() {
        // The process id keeps two runs at once from sharing, and at exit deleting, each other's
        // files.
        base = std::filesystem::temp_directory_path() / ("torvane-cli-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base / "launcher");
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // child process reads it.
        std::ofstream(base / "launcher" / "settings.json")
            << "{\n  \"selected\": null,\n  \"game_architecture\": \"auto\",\n  \"minecraft_dir\": null,\n"
               "  \"server_dir\": null,\n  \"install_new_versions\": null,\n  \"keep_versions\": 2,\n"
               "  \"skip_opening\": false,\n  \"game_args\": \"--server-thread\",\n  \"appearance\": \"dark\",\n"
               "  \"while_playing\": \"stay\",\n  \"accent\": \"violet\",\n  \"language\": \"fr\"\n}\n";
        git_config = (base / "config").string();
        std::ofstream(git_config) << "[launcher]\n\tselected = none\n\tgameArchitecture = auto\n\tminecraftDir = none\n"
                                     "\tserverDir = none\n\tinstallNewVersions = none\n\tkeepVersions = 2\n"
                                     "\tskipOpening = false\n\tgameArgs = --server-thread\n\tappearance = dark\n"
                                     "\twhilePlaying = stay\n\taccent = violet\n\tlanguage = fr\n";
        // The data roots replace the caller's: getenv takes the first of two entries.
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            // The equals sign limits the first test to HOME itself: HOMEPAGE=x would pass through.
            // The other two drop every variable with their prefix.
            if (entry.starts_with("HOME=") || entry.starts_with("TORVANE_") || entry.starts_with("XDG_")) continue;
            env.emplace_back(entry);
        }
        env.push_back("HOME=" + (base / "home").string());
        env.push_back("TORVANE_HOME=" + (base / "game").string());
        env.push_back("TORVANE_LAUNCHER_HOME=" + (base / "launcher").string());
    }
    ~SettingsRoots() {
        std::error_code ec;
        std::filesystem::remove_all(base, ec);
    }
};

SettingsRoots& settings_roots() {
    static SettingsRoots roots;
    return roots;
}

// Takes the words by value since the argument vector needs writable char pointers. These point
// into words and into the shared environment, neither of which may change while the loop runs. No
// shell is involved, so each word arrives as one argument.
void run_process(benchmark::State& state, std::vector<std::string> words) {
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : settings_roots().env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output to /dev/null, opened for writing, so the speed of a
    // terminal does not enter the timing. Standard error is left as it is.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 01, 0);
    for (auto _ : state) {
        pid_t pid = 0;
        // A name without a slash, such as git, is looked up in PATH; the other programs are given
        // by path. Failure comes back as a nonzero result, and then there is no child to wait for.
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        // Waiting puts the child's whole life into the pass and leaves no zombie behind.
        waitpid(pid, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// Must stand above the registrations that copy it: variables of one source file are initialised in
// the order they are written.
const std::string launcher = std::string(TORVANE_BINARY_DIR) + "/bin/torvane-launcher";

BENCHMARK_CAPTURE(run_process, launcher_version, std::vector<std::string>{launcher, "--version"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(run_process, launcher_help, std::vector<std::string>{launcher, "--help"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// The floor for the launcher's figures: starting and reaping a process that does nothing.
BENCHMARK_CAPTURE(run_process, peer_bin_true, std::vector<std::string>{"/bin/true"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every `settings` tool call of an agent is one of these processes: the
// median of 50 whole runs each, against git reading and setting one key.
const std::string git_config = settings_roots().git_config;

// One iteration per repetition makes each of the 50 samples a single process, so the median is one
// of whole runs and not of averages.
BENCHMARK_CAPTURE(run_process, launcher_settings_json, std::vector<std::string>{launcher, "--json", "settings"})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(run_process, peer_git_config_get,
                  std::vector<std::string>{"git", "config", "--file", git_config, "launcher.keepVersions"})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true);
// The file starts with keep_versions at 2, so the first repetition asks for a change and the other
// 49 set the value again. The git peer goes from 2 to 3 likewise.
BENCHMARK_CAPTURE(run_process, launcher_settings_set,
                  std::vector<std::string>{launcher, "settings", "keep-versions", "3"})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(run_process, peer_git_config_set,
                  std::vector<std::string>{"git", "config", "--file", git_config, "launcher.keepVersions", "3"})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(50)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
