// A version of 3,000 objects and 60 libraries from the Mojang fake on
// loopback with added latency: the game files download against
// `curl --parallel` over the same URLs, and its no-change re-check (no
// request) against `sha1sum` of the same files, in the same run.
#include <benchmark/benchmark.h>

#include "support/summary.hpp"
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <map>

#include "http_agent/http_agent.hpp"
#include "mojang/mojang.hpp"
#include "platform/process.hpp"
#include "support/fake_mojang.hpp"
#include "support/scoped.hpp"

namespace {

// Runs four benchmarks that share one lazily built world, whose constructor sets up the fake
// server and downloads a complete kept folder. The two install benchmarks fetch the game files
// into a new folder per iteration and remove it with the clock paused. The two re-check benchmarks
// only read the kept folder, so main builds the world before the library runs anything. The
// summary then pairs Torvane's times with those of curl and sha1sum.
constexpr auto latency = std::chrono::milliseconds(2);

support::MojangWorld world() {
    support::MojangWorld w;
    w.objects = 3000;
    w.extra_libraries = 57;  // with brigadier, lwjgl and its natives: 60
    return w;
}

// Members are built from top to bottom, so env is in place before the server and the session
// exist, and it outlives both of them.
struct Setup {
    support::ScopedEnv env = support::no_proxy_environment();
    support::TempDir dir;
    support::FakeMojang fake{world()};
    http_agent::Session session;
    std::filesystem::path kept;  // a complete folder for the re-checks

    Setup() {
        fake.set_latency(latency);
        // This has to come before the download below, which is the first one to need the
        // overrides.
        env.set("TORVANE_ENDPOINT_OVERRIDES", fake.overrides_file(dir.path()).native());
        kept = dir / "kept";
        if (!download(kept)) std::fputs("the first download failed\n", stderr);
    }
    // Fresh installs and re-checks both go through this call, and only the root differs: an empty
    // one gets the whole version, a complete one is just checked. The pin's hash is taken from the
    // fake itself, so it fits the version file being served.
    base::Result<void> download(const std::filesystem::path& root) {
        mojang::DownloadInputs in;
        in.pins = {fake.world().version, "", {fake.version_file_sha1()}};
        in.root = root;
        in.fetch = mojang::session_fetch(session);
        return mojang::download_minecraft_version(in);
    }
};

// The static is built by the first call only. That call comes from main, so the first download
// never falls inside a timed loop.
Setup& setup() {
    static Setup s;
    return s;
}

// Returns the exit code, or -1 when the program gave no result or was ended by a signal, so a
// caller that compares with 0 sees both as failures.
int run(std::vector<std::string> argv) {
    platform::Command command;
    command.argv = std::move(argv);
    command.environment = platform::current_environment();
    auto ran = platform::run(std::move(command));
    return ran && ran->status.signal == 0 ? ran->status.code : -1;
}

void BM_FreshInstall_Torvane(benchmark::State& state) {
    auto& s = setup();
    int n = 0;
    for (auto _ : state) {
        // The number gives the iterations separate folders, fresh-0 to fresh-2 for three of them,
        // so none finds files from the one before.
        auto root = s.dir / fmt::format("fresh-{}", n++);
        if (auto done = s.download(root); !done) return state.SkipWithError(done.error().message().c_str());
        state.PauseTiming();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
}

void BM_FreshInstall_CurlParallel(benchmark::State& state) {
    auto& s = setup();
    auto urls = s.fake.all_urls();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto root = s.dir / fmt::format("curl-{}", n++);
        auto config = s.dir / "curl.conf";
        {
            std::ofstream out(config);
            // With `fail` an HTTP error status becomes a curl error instead of a saved error page,
            // and `create-dirs` makes the output folder, which nothing here creates beforehand.
            out << "silent\nfail\ncreate-dirs\n";
            int i = 0;
            // Outputs are named 0, 1, 2 and so on, so URLs that end in the same file name cannot
            // overwrite each other.
            for (const auto& url : urls)
                out << "url = \"" << s.fake.local_url(url) << "\"\noutput = \"" << (root / std::to_string(i++)).native()
                    << "\"\n";
        }
        state.ResumeTiming();
        if (run({"curl", "--parallel", "--parallel-max", "8", "--config", config.native()}) != 0)
            return state.SkipWithError("curl failed");
        state.PauseTiming();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(urls.size());
}

void BM_Recheck_Torvane(benchmark::State& state) {
    auto& s = setup();
    // Read after setup, so the first download's requests are already counted; one request during
    // the loop is enough to make the two readings differ.
    auto before = s.fake.requests();
    for (auto _ : state)
        if (auto done = s.download(s.kept); !done) return state.SkipWithError(done.error().message().c_str());
    if (s.fake.requests() != before) state.SkipWithError("the re-check sent requests");
}

void BM_Recheck_Sha1sum(benchmark::State& state) {
    auto& s = setup();
    std::vector<std::string> argv = {"sha1sum"};
    // The folder is walked before the loop, so the timed part is the sha1sum process and not the
    // search for files.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(s.kept))
        if (entry.is_regular_file()) argv.push_back(entry.path().native());
    state.counters["files"] = static_cast<double>(argv.size() - 1);
    for (auto _ : state) {
        if (run(argv) != 0) return state.SkipWithError("sha1sum failed");
    }
}

// Real time is used because the work is largely waiting on loopback or on a child process, which
// this process's CPU time would not show.
BENCHMARK(BM_FreshInstall_Torvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FreshInstall_CurlParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Recheck_Torvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Recheck_Sha1sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void summarise(const bench_support::Runs& runs) {
    bench_support::print_time_ratios(runs, {{"BM_FreshInstall_Torvane", "BM_FreshInstall_CurlParallel"}, {"BM_Recheck_Torvane", "BM_Recheck_Sha1sum"}});
}

}  // namespace

int main(int argc, char** argv) {
    setup();
    return bench_support::run_benchmarks(argc, argv, summarise);
}
