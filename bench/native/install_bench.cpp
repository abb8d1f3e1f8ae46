// `rust install` of the packed Debian toolchain from the fake distribution
// server (downloads checked against their pins, then unpacked) against
// `curl -s URL | tar xzf -` of the same three archives, in one run, taking
// turns round by round.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include <fmt/format.h>

#include "support/fake_rust_dist.hpp"
#include "support/process.hpp"
#include "support/summary.hpp"

namespace {

namespace fs = std::filesystem;

// Times two ways of putting a three-archive toolchain on disk, the launcher's own install and a
// shell loop of curl piped into tar, both from one local server. Iterations delete their target
// folder with the clock paused, so a timed run starts from nothing. Main registers the two in turn
// for each round, and the summary divides their medians.
constexpr int rounds = 3;
fs::path root;  // removed when the run ends

// Built on the first call and kept until the process ends, so both benchmarks talk to the same
// server at the same address.
support::FakeRustDist& dist() {
    static support::FakeRustDist served{support::FakeRustDist::Real{}};
    return served;
}

void BM_RustInstall(benchmark::State& state) {
    const auto home = root / "launcher";
    const std::map<std::string, std::string> env = {
        {"HOME", root.string()},
        {"TORVANE_HOME", (root / "game").string()},
        {"TORVANE_LAUNCHER_HOME", home.string()},
        {"TORVANE_ENDPOINT_OVERRIDES", dist().overrides_file(root).string()},
        {"TORVANE_TEST_RUST_PINS", dist().pins()}};
    for (auto _ : state) {
        state.PauseTiming();
        // Removes the launcher's whole home and not just the toolchain, so nothing else kept there
        // can shorten the next install.
        fs::remove_all(home);
        state.ResumeTiming();
        const auto ran = support::run_program(TORVANE_LAUNCHER_PATH, {"rust", "install"}, env);
        if (ran.exit_code != 0) state.SkipWithError(ran.err.c_str());
    }
}

void BM_CurlTar(benchmark::State& state) {
    const auto into = root / "curl-tar";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(into);
        // tar's `-C` needs a folder that exists, so it is made again after the removal.
        fs::create_directories(into);
        state.ResumeTiming();
        // The words after the script become its $0, $1 and $2: `sh`, the server's address and the
        // target folder. The archives are fetched one after another, and `|| exit 1` acts on the
        // status of tar, the last command in the pipe.
        const auto ran = support::run_program(
            "/bin/sh",
            {"-c",
             "for c in rustc cargo rust-std; do curl -s \"$1/dist/2026-10-15/$c-1.99.1-x86_64-unknown-linux-gnu.tar.gz\""
             " | tar xzf - -C \"$2\" || exit 1; done",
             "sh", dist().http().url(""), into.string()});
        if (ran.exit_code != 0) state.SkipWithError("curl | tar failed");
    }
}

using bench_support::median_time;

void summary(const bench_support::Runs& runs) {
    const double ours = median_time(runs, "RustInstall/"), peer = median_time(runs, "CurlTar/");
    // Prints nothing when either side has no time, for example under a filter. 3 s against 2 s
    // prints 1.50x.
    if (ours > 0 && peer > 0) std::printf("rust install takes %.2fx the time of curl | tar\n", ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    root = fs::temp_directory_path() / ("native-install-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    using Bench = void (*)(benchmark::State&);
    const std::pair<const char*, Bench> pairs[] = {{"RustInstall", BM_RustInstall}, {"CurlTar", BM_CurlTar}};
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
