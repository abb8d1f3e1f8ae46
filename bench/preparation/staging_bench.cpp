// Staging a build's client resources from an equal installed build (a
// prepared folder of 300 MB in 25,000 files), against cp -a of the same
// folder, in one run. They take turns, round by round; the summary gives the
// ratio of their medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/process.hpp"
#include "preparation/client_staging.hpp"
#include "support/minecraft_install.hpp"
#include "support/prepared_build.hpp"
#include "support/noise.hpp"
#include "support/summary.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int rounds = 3;
constexpr int files = 25'000;
constexpr std::size_t file_size = 12'000;  // 300 MB in all

using bench_support::noise;

// Two builds with the same lock: "from" is the prepared client folder of v2026.1.1, "into" is the
// place for it in the unprepared v2026.1.2, and "copy" is where cp writes. All of it lies under
// root, so removing root cleans up everything.
struct Builds {
    fs::path root, versions, from, into, copy;

    Builds() {
        root = fs::temp_directory_path() / fmt::format("staging-bench-{}", platform::own_pid());
        fs::remove_all(root);
        versions = root / "versions";
        const std::string lock = fmt::format(
            R"({{"minecraft": {{"version": "1.21.4", "client_sha1": "{}", "server_sha1": "{}", "manifest_sha1": "{}"}}}})",
            std::string(40, 'c'), std::string(40, 'd'), std::string(40, 'e'));
        support::BuildLayout prepared;
        prepared.lock = lock;
        prepared.groups = {};
        const fs::path build = support::lay_out_build(versions, "v2026.1.1", prepared);
        // The loop below puts 250 files in each folder, as i / 250 runs from 0 to 99 for 25,000
        // files. Each file has its own seed, i + 1, so the seeds run from 1 to 25,000.
        from = build / ".local/torvane-client/1.21.4";
        // Exported game data: folders of a few hundred files each.
        for (int i = 0; i < files; ++i)
            support::put_file(from / fmt::format("data/part{}/file{}.json", i / 250, i), noise(file_size, static_cast<std::uint64_t>(i) + 1));
        support::BuildLayout unprepared;
        // Staging is to find an equal installed build, so this one must get the very same lock
        // text. The two then differ in their version and in being prepared or not.
        unprepared.lock = lock;
        unprepared.prepared = false;
        into = support::lay_out_build(versions, "v2026.1.2", unprepared) / ".local/torvane-client/1.21.4";
        copy = root / "copy";
    }
    // The overload with an error code is used because an exception must not leave a destructor; a
    // failed removal is ignored.
    ~Builds() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// The builds are made on the first call and removed when the static is destroyed at the program's
// exit. Both benchmarks make their first call while the timing is paused, so writing the 300 MB is
// not measured.
const Builds& builds() {
    static const Builds made;
    return made;
}

void BM_StageClientResources(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(builds().into);
        state.ResumeTiming();
        // The result is compared with the version of the prepared build. This catches a run that
        // staged nothing, which would otherwise count as a very fast one.
        if (preparation::stage_client_resources(builds().versions, "v2026.1.2") != "v2026.1.1") {
            state.SkipWithError("nothing was staged");
            return;
        }
    }
}

void BM_CpA(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // This is needed for more than equal work: if the target existed, cp would put the folder
        // inside it instead of making the target a copy.
        fs::remove_all(builds().copy);
        state.ResumeTiming();
        platform::Command command;
        command.argv = {"cp", "-a", builds().from.string(), builds().copy.string()};
        command.environment = {{"PATH", "/usr/bin:/bin"}};
        auto done = platform::run(std::move(command));
        // The first test covers a command that gave no result, the second a cp that ran and
        // failed.
        if (!done || !done->status.success()) {
            state.SkipWithError("cp -a failed");
            return;
        }
    }
}

using bench_support::median_time;

void summary(const bench_support::Runs& runs) {
    const double ours = median_time(runs, "StageClientResources/"), peer = median_time(runs, "CpA/");
    // Both medians must be above zero, so a side without a usable time prints no ratio. A value
    // below 1 means that staging is faster than cp.
    if (ours > 0 && peer > 0)
        std::printf("stage_client_resources of %d files takes %.2fx the time of cp -a of them\n", files, ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
    for (int round = 0; round < rounds; ++round) {
        // Each turn of the loop registers one round of ours and one of cp, which gives three
        // rounds of three iterations for each side.
        benchmark::RegisterBenchmark(fmt::format("StageClientResources/round:{}", round).c_str(), BM_StageClientResources)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
        benchmark::RegisterBenchmark(fmt::format("CpA/round:{}", round).c_str(), BM_CpA)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(3);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
