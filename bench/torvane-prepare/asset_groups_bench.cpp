// Copying a version's sounds from the player's asset store (4,000 objects,
// 200 MB, every one checked against its SHA-1), first into an empty data
// folder and then again over a complete one, against cp of the same objects
// followed by sha1sum over the copies (and sha1sum alone for the repeat). The
// copy flushes what it wrote before it moves it in, which cp does not: a
// third peer, cp then sync then sha1sum, does that work too. They take turns,
// round by round; the summary gives the ratios of their medians.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/process.hpp"
#include "support/fake_mojang.hpp"
#include "support/minecraft_install.hpp"
#include "support/noise.hpp"
#include "support/summary.hpp"
#include "torvane-prepare/asset_index.hpp"

namespace {

namespace fs = std::filesystem;
namespace prep = torvane_prepare;

// Builds a synthetic player asset store in a temporary folder, then times prepare_sounds on it and
// the command-line peers on the same objects. A single Store, made on the first call of store(),
// is shared by the benchmarks, which pass state through its folders: data/assets for ours, copies
// for the peers. main registers the benchmarks once per round and hands summary to the runner,
// which prints the ratios at the end. Setup, cleaning and file listing for the repeat runs stay
// out of the timed parts.
constexpr int rounds = 3;
constexpr int sounds = 3999;                     // and sounds.json
constexpr std::size_t sound_size = 50'000;      // 200 MB in all

using bench_support::noise;

struct Store {
    fs::path root, version, data, objects, copies;
    std::vector<std::string> object_files;  // the peers' arguments

    // The steps form a chain of hashes: the objects go into the index, the index's SHA-1 into the
    // version JSON, and that JSON's SHA-1 into the lock. Each text has to be final before the next
    // is built, or the recorded hashes no longer match the files.
    Store() {
        root = fs::temp_directory_path() / fmt::format("asset-groups-bench-{}", platform::own_pid());
        fs::remove_all(root);
        const fs::path home = root / "home";
        ::setenv("HOME", home.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
        ::unsetenv("TORVANE_MINECRAFT_DIR");
        const fs::path official = home / ".minecraft";
        objects = official / "assets/objects";

        std::string index = "{\"objects\": {";
        auto add = [&](const std::string& key, const std::string& bytes, bool first) {
            const std::string hash = support::sha1_hex(bytes);
            // An object lies under the first two digits of its hash: one whose hash starts with
            // ab12 goes to objects/ab/ab12 and so on.
            const fs::path object = objects / hash.substr(0, 2) / hash;
            // Files are named by content, so a key whose bytes are already stored still gets its
            // index entry but no second file.
            if (!fs::exists(object)) {
                support::put_file(object, bytes);
                object_files.push_back(object.string());
            }
            index += fmt::format(R"({}"{}": {{"hash": "{}", "size": {}}})", first ? "" : ", ", key, hash, bytes.size());
        };
        add("minecraft/sounds.json", "{\"ambient.cave\": {}}", true);
        // Groups hold 100 sounds each, so sounds 0 to 3998 spread over group0 to group39. The seed
        // is i + 1, one for each sound, to keep the objects distinct.
        for (int i = 0; i < sounds; ++i)
            add(fmt::format("minecraft/sounds/group{}/sound{}.ogg", i / 100, i), noise(sound_size, static_cast<std::uint64_t>(i) + 1), false);
        index += "}}";
        support::put_file(official / "assets/indexes/17.json", index);

        const std::string version_json = fmt::format(
            R"({{"id": "1.21.4", "assetIndex": {{"id": "17", "sha1": "{}"}}, "downloads": {{"client": {{"sha1": "{}"}}, )"
            R"("server": {{"sha1": "{}"}}}}, "javaVersion": {{"majorVersion": 17}}, "libraries": []}})",
            support::sha1_hex(index), std::string(40, 'c'), std::string(40, 'd'));
        support::put_file(official / "versions/1.21.4/1.21.4.json", version_json);
        version = root / "versions/v";
        // The client and server hashes repeat those of the version JSON above, so the lock and the
        // JSON agree.
        support::put_file(version / "research-lock.json",
                          fmt::format(R"({{"minecraft": {{"version": "1.21.4", "java_major": 17, "client_sha1": "{}", )"
                                      R"("server_sha1": "{}", "manifest_sha1": "{}"}}}})",
                                      std::string(40, 'c'), std::string(40, 'd'), support::sha1_hex(version_json)));
        data = version / ".local/torvane-client/1.21.4";
        copies = root / "copies";
    }
    // Runs at exit, since the store is a static; the error code keeps a failed removal from
    // throwing out of the destructor.
    ~Store() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Store& store() {
    static const Store made;
    return made;
}

bool ran(std::vector<std::string> argv, const std::vector<std::string>& files = {}) {
    platform::Command command;
    command.argv = std::move(argv);
    // The file names follow the fixed arguments, so one process handles the whole list.
    command.argv.insert(command.argv.end(), files.begin(), files.end());
    command.environment = {{"PATH", "/usr/bin:/bin"}};
    // sha1sum prints a line for every file; that output is dropped.
    command.out = platform::Stdio::Null;
    auto done = platform::run(std::move(command));
    return done && done->status.success();
}

// The iterator throws when the copies folder does not exist, so call this after a cp has made it.
std::vector<std::string> copied_files() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(store().copies))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    return files;
}

void prepare(benchmark::State& state) {
    auto copied = prep::prepare_sounds(store().version, std::nullopt, [](std::string_view) {});
    if (!copied) state.SkipWithError(copied.error().message().c_str());
}

void BM_FirstPrepareSounds(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The first call of store() may build all 200 MB here, which is why it stands inside the
        // pause.
        fs::remove_all(store().data / "assets");
        state.ResumeTiming();
        prepare(state);
    }
}

void BM_CpThenSha1sum(benchmark::State& state, bool sync) {
    for (auto _ : state) {
        state.PauseTiming();
        // cp -r onto a folder that exists would put the objects in a subfolder of it, so the old
        // copies must go first.
        fs::remove_all(store().copies);
        state.ResumeTiming();
        // The operands run left to right and stop at the first failure: copied_files() walks the
        // folder only after cp has filled it. That walk is part of the timed work.
        if (!ran({"cp", "-r", store().objects.string(), store().copies.string()}) || (sync && !ran({"sync"})) ||
            !ran({"sha1sum"}, copied_files())) {
            state.SkipWithError("cp or sha1sum failed");
            return;
        }
    }
}

void BM_RepeatPrepareSounds(benchmark::State& state) {
    // An untimed run first, so the timed ones find a complete data folder even when this benchmark
    // is run alone.
    prepare(state);
    for (auto _ : state) prepare(state);
}

void BM_Sha1sumOfTheCopies(benchmark::State& state) {
    // Makes the copies when no cp benchmark has left them, for instance under a filter that picks
    // this one alone.
    if (!fs::exists(store().copies)) (void)ran({"cp", "-r", store().objects.string(), store().copies.string()});
    const auto files = copied_files();
    for (auto _ : state)
        if (!ran({"sha1sum"}, files)) {
            state.SkipWithError("sha1sum failed");
            return;
        }
}

using bench_support::median_time;

void summary(const bench_support::Runs& runs) {
    auto ratio = [&](const char* text, const char* ours, const char* peer) {
        const double a = median_time(runs, ours), b = median_time(runs, peer);
        // Ours divided by the peer: 600 ms against 400 ms prints 1.50x, and below 1 ours is
        // faster. Nothing is printed unless both medians are above zero.
        if (a > 0 && b > 0) std::printf("%s: %.2fx\n", text, a / b);
    };
    ratio("a first prepare_sounds against cp then sha1sum", "FirstPrepareSounds/", "CpThenSha1sum/");
    ratio("a first prepare_sounds against cp, sync, then sha1sum", "FirstPrepareSounds/", "CpSyncThenSha1sum/");
    ratio("a repeated prepare_sounds against sha1sum", "RepeatPrepareSounds/", "Sha1sumOfTheCopies/");
}

}  // namespace

int main(int argc, char** argv) {
    for (int round = 0; round < rounds; ++round) {
        // Real time is used because the peers work in child processes, whose CPU time would not
        // count as the benchmark's own. With three iterations in each of three rounds, a benchmark
        // gets nine timed passes.
        auto add = [&](const std::string& name, auto body) {
            benchmark::RegisterBenchmark(fmt::format("{}/round:{}", name, round).c_str(), body)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
        };
        add("FirstPrepareSounds", BM_FirstPrepareSounds);
        add("CpThenSha1sum", [](benchmark::State& state) { BM_CpThenSha1sum(state, false); });
        add("CpSyncThenSha1sum", [](benchmark::State& state) { BM_CpThenSha1sum(state, true); });
        add("RepeatPrepareSounds", BM_RepeatPrepareSounds);
        add("Sha1sumOfTheCopies", BM_Sha1sumOfTheCopies);
    }
    return bench_support::run_benchmarks(argc, argv, summary);
}
