// A keystroke in the glass palette with 300 instances, from the key to the
// next frame on screen, against the least Qt Quick program filtering the same
// 300 labels (a TextInput above a ListView), in the same X server (run this
// under xvfb-run). Both type a letter, then Backspace, in turn; each round is
// one run of each; the summary gives the ratio of the medians.
//   xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" build/rel/bench/palette/palette_bench
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/summary.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int rounds = 5, instances = 300, keystrokes = 20;

fs::path own_folder() { return fs::read_symlink("/proc/self/exe").parent_path(); }
fs::path launcher() { return own_folder().parent_path().parent_path() / "bin" / "torvane-launcher"; }

int run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env) {
    std::vector<std::string> words;
    for (const auto& [name, value] : env) words.push_back(name + "=" + value);
    std::vector<char*> args, vars;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& v : words) vars.push_back(const_cast<char*>(v.c_str()));
    args.push_back(nullptr);
    vars.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execve(args[0], args.data(), vars.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Home {
    fs::path root = fs::temp_directory_path() / fmt::format("torvane-palette-bench-{}", getpid());
    std::vector<std::string> titles;
    Home() {
        fs::create_directories(root / "launcher");
        fs::permissions(root, fs::perms::owner_all);  // the runtime folder is private
        std::ofstream(root / "overrides.json") << R"({"https://api.github.com/": "http://127.0.0.1:9/",
            "https://github.com/": "http://127.0.0.1:9/", "https://raw.githubusercontent.com/": "http://127.0.0.1:9/",
            "https://api.modrinth.com/": "http://127.0.0.1:9/"})";
        static const char* kinds[] = {"Survival", "Creative", "Modded", "Skyblock", "Hardcore"};
        for (int i = 0; i < instances; ++i) {
            titles.push_back(fmt::format("{} {:03}", kinds[i % 5], i));
            if (run({launcher().string(), "instance", "create", titles.back()}, environment()) != 0) {
                std::fprintf(stderr, "could not make the instance %s\n", titles.back().c_str());
                std::exit(1);
            }
        }
    }
    ~Home() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::map<std::string, std::string> environment() const {
        const std::string r = root.string();
        std::map<std::string, std::string> env = {
            {"PATH", "/usr/bin:/bin"}, {"LANG", "C.UTF-8"}, {"HOME", r}, {"XDG_CONFIG_HOME", r + "/config"},
            {"XDG_DATA_HOME", r + "/data"}, {"XDG_CACHE_HOME", r + "/cache"}, {"XDG_STATE_HOME", r + "/state"},
            {"XDG_RUNTIME_DIR", r}, {"TORVANE_HOME", r + "/game"}, {"TORVANE_LAUNCHER_HOME", r + "/launcher"},
            {"TORVANE_LAUNCHER_TRASH", r + "/trash"}, {"TORVANE_ENDPOINT_OVERRIDES", r + "/overrides.json"},
            {"TORVANE_LAUNCHER_PAGE", "home"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}};
        for (const char* keep : {"DISPLAY", "XAUTHORITY"})
            if (const char* value = std::getenv(keep)) env[keep] = value;
        return env;
    }
};

Home& home() {
    static Home made;
    return made;
}

// The round's keystrokes in microseconds, as the program wrote them.
std::vector<double> read_times(const fs::path& file) {
    std::vector<double> out;
    std::ifstream in(file);
    for (double us; in >> us;) out.push_back(us);
    return out;
}

void run_rounds(benchmark::State& state, bool ours) {
    const fs::path results = home().root / "keystrokes.txt";
    for (auto _ : state) {
        std::error_code ec;
        fs::remove(results, ec);
        int code = 0;
        if (ours) {
            std::string steps = "key Ctrl+K; wait 400";
            for (int i = 0; i < keystrokes; ++i)
                steps += fmt::format("; timed {} {}", results.string(), i % 2 == 0 ? "type s" : "key Backspace");
            auto env = home().environment();
            env["TORVANE_TEST_POINTER"] = steps;
            code = run({launcher().string()}, env);
        } else {
            std::vector<std::string> argv = {(own_folder() / "palette_peer").string(), results.string(),
                                             std::to_string(keystrokes)};
            argv.insert(argv.end(), home().titles.begin(), home().titles.end());
            code = run(argv, home().environment());
        }
        auto times = read_times(results);
        if (code != 0 || static_cast<int>(times.size()) != keystrokes) {
            state.SkipWithError(fmt::format("the run typed {} of {} keys (exit {})", times.size(), keystrokes, code).c_str());
            return;
        }
        std::sort(times.begin(), times.end());
        state.SetIterationTime(times[times.size() / 2] / 1e6);
    }
}

void BM_Palette(benchmark::State& state) { run_rounds(state, true); }
void BM_TextInputListView(benchmark::State& state) { run_rounds(state, false); }

void summary(const bench_support::Runs& runs) {
    const double ours = bench_support::median_time(runs, "Palette/"), peer = bench_support::median_time(runs, "TextInputListView/");
    if (ours > 0 && peer > 0)
        std::printf("keystroke to the next frame, 300 instances: palette %.2f ms, TextInput + ListView %.2f ms, ratio %.2f\n",
                    ours, peer, ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    (void)home();
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark(fmt::format("Palette/round:{}", round).c_str(), BM_Palette)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark(fmt::format("TextInputListView/round:{}", round).c_str(), BM_TextInputListView)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
