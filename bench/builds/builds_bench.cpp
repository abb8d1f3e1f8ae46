// The game-build store against peers doing the same job, in one run:
// filling a runtime slot from a 300 MB build against `cp -a`; lines streamed
// from a child printing a million lines against `cat` of the same output; a
// cached prepared-state answer against a fresh completeness test.
// Run by hand: builds_bench [--benchmark_filter=...]   (trees go under $TMPDIR)
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

#include <fmt/format.h>

#include "game_builds/game_builds.hpp"
#include "platform/constants.hpp"
#include "platform/files.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "runtime_slot/runtime_slot.hpp"

namespace fs = std::filesystem;

namespace {

// Every tree and file of these benchmarks lies under this one folder, whose name carries the
// process id so that two runs at once stay apart, and which Cleanup removes at exit. The inputs
// are made on first use, ahead of the timed loops, so a filtered run builds just what it needs.
// Each launcher job and its peer work from the same input: one build tree for the two fills,
// LINE_PRINTER's text for the two line readers, one prepared folder for the two state checks.
fs::path work_folder() {
    static const fs::path folder = platform::temp_folder() / fmt::format("builds-bench-{}", ::getpid());
    return folder;
}

// Takes the folder first, so that the folder's name outlives it.
struct Cleanup {
    fs::path folder = work_folder();
    ~Cleanup() {
        // With an error code remove_all reports failure instead of throwing, which would end the
        // program from a destructor. A folder that was never made is no error.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
} cleanup;

// Writes whole 1 MiB blocks and then the rest: 40 MiB takes 40 writes, a 4,096-byte file a single
// short one. The parent folders are made on the way.
void write_file(const fs::path& path, std::uint64_t size) {
    fs::create_directories(path.parent_path());
    std::string block(1 << 20, '\0');
    // The pattern depends on the position in the block alone, so files of equal size have equal
    // contents.
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (std::uint64_t left = size; left > 0;) {
        const auto n = std::min<std::uint64_t>(left, block.size());
        std::fwrite(block.data(), 1, n, out);
        left -= n;
    }
    std::fclose(out);
}

// 300 MB: a 40 MB client, ten 24 MB packs and 2,000 small files in 20 folders,
// plus prepared resources under .local that the slot leaves out.
const fs::path& build_folder() {
    static const fs::path build = [] {
        const fs::path b = work_folder() / "launcher" / "versions" / "v2026.1.1";
        write_file(b / platform::client_program, 40u << 20);
        // fopen creates files without execute permission, and BM_SlotFill names this one as the
        // program of its command.
        fs::permissions(b / platform::client_program, fs::perms(0755));
        for (int i = 0; i < 10; ++i) write_file(b / "packs" / fmt::format("pack-{}.bin", i), 24u << 20);
        for (int folder = 0; folder < 20; ++folder)
            for (int file = 0; file < 100; ++file)
                write_file(b / "data" / fmt::format("f{}", folder) / fmt::format("{}.json", file), 4096);
        write_file(b / ".local" / "torvane-client" / "26.3" / "big.bin", 8u << 20);
        return b;
    }();
    return build;
}

// Waits for the child to end and aborts the whole run if it fails, so a broken peer never yields a
// time.
void run_quietly(std::vector<std::string> argv) {
    platform::Command command{std::move(argv), {{"PATH", "/usr/bin:/bin"}}, {}, platform::Stdio::Null,
                              platform::Stdio::Null, platform::Stdio::Null, {}, false};
    auto ran = platform::run(std::move(command));
    if (!ran || !ran->status.success()) std::abort();
}

void BM_SlotFill(benchmark::State& state) {
    const fs::path& build = build_folder();
    const fs::path home = work_folder() / "launcher";
    run_context::ChildCommand command{build / platform::client_program, {}, work_folder() / "game", {}};
    command.set("TORVANE_WINDOWS_RUNTIME_SOURCE", build.string());
    command.set("TORVANE_HOME", (work_folder() / "game").string());
    for (auto _ : state) {
        // The result goes out of scope at the end of each pass, so its guard is dropped before the
        // next call, within the timed part.
        auto prepared = runtime_slot::prepare_runtime_command(home, command);
        if (!prepared || !prepared->guard) state.SkipWithError("the slot was not filled");
    }
    // The peer counts the same round figure per pass, so the two rates compare as the times do.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (300ll << 20));
}
BENCHMARK(BM_SlotFill)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SlotFillPeerCpA(benchmark::State& state) {
    const fs::path& build = build_folder();
    const fs::path copy = work_folder() / "cp-copy";
    for (auto _ : state) {
        // The old copy has to go first: given an existing folder, cp would put the build inside it
        // instead of in its place. With -f a missing folder is no failure, so the first pass works
        // too.
        run_quietly({"rm", "-rf", copy.string()});
        run_quietly({"cp", "-a", build.string(), copy.string()});
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (300ll << 20));
}
BENCHMARK(BM_SlotFillPeerCpA)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr long line_count = 1'000'000;

void BM_StreamLines(benchmark::State& state) {
    const fs::path home = work_folder() / "stream-home";
    for (auto _ : state) {
        // The callback holds these locals by reference, so they must outlive its last call; the
        // waits below see to that before the pass ends.
        std::mutex lock;
        std::condition_variable done;
        bool finished = false;
        std::atomic<long> lines{0};
        run_context::ChildCommand command{LINE_PRINTER, {std::to_string(line_count)}, std::nullopt, {}};
        auto running = runtime_slot::run_program_streaming(
            false, command,
            [&](runtime_slot::ProgramMessage message) {
                if (message.line) ++lines;
                if (message.finished) {
                    // Setting the flag under the lock keeps the wake-up from falling between the
                    // waiting thread's test and its sleep, where it would be lost.
                    std::lock_guard guard(lock);
                    finished = true;
                    done.notify_all();
                }
            },
            runtime_slot::RunOptions{home, {{"PATH", "/usr/bin:/bin"}}, std::chrono::milliseconds(100)});
        if (!running) state.SkipWithError("not started");
        {
            std::unique_lock guard(lock);
            // The predicate also covers a program that finished before this line was reached: the
            // wait then returns at once.
            done.wait(guard, [&] { return finished; });
        }
        // The waiter thread lets go of the process last; the sender's state lives until then.
        while (running && running->process.use_count() > 1) std::this_thread::yield();
        // The count has to match exactly, so lost and doubled lines both void the result.
        if (lines != line_count) state.SkipWithError("lines lost");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * line_count);
}
BENCHMARK(BM_StreamLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StreamLinesPeerCat(benchmark::State& state) {
    const fs::path file = work_folder() / "lines.txt";
    {
        // The text is made once, outside the timed loop: a million lines of 57 characters plus the
        // digits of their number, about 63 MB. The braces free that output before the timing
        // starts.
        platform::Command make{{LINE_PRINTER, std::to_string(line_count)}, {}, {}, platform::Stdio::Null,
                               platform::Stdio::Pipe, platform::Stdio::Null, {}, false};
        auto ran = platform::run(std::move(make));
        // Under a filter this can be the first benchmark to need the folder.
        fs::create_directories(work_folder());
        platform::write_atomically(file, ran->out).value();
    }
    for (auto _ : state) {
        platform::Command cat{{"cat", file.string()}, {{"PATH", "/usr/bin:/bin"}}, {}, platform::Stdio::Null,
                              platform::Stdio::Pipe, platform::Stdio::Null, {}, false};
        auto ran = platform::run(std::move(cat));
        benchmark::DoNotOptimize(ran->out.size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * line_count);
}
BENCHMARK(BM_StreamLinesPeerCat)->Unit(benchmark::kMillisecond)->UseRealTime();

// A prepared build with 200 data files at the top of its resources.
const run_context::Folders& prepared_folders() {
    // The version named here must be the one both state benchmarks ask about.
    static const run_context::Folders folders = [] {
        run_context::Folders f(nullptr, {work_folder() / "prepared", work_folder() / "prepared-game"});
        const fs::path resources = f.prepared_resources("v2026.1.1");
        fs::create_directories(resources);
        platform::write_atomically(resources / "torvane-resources.json", "[]").value();
        for (int i = 0; i < 200; ++i)
            platform::write_atomically(resources / fmt::format("data-{}.json", i), "{}").value();
        return f;
    }();
    return folders;
}

void BM_PreparedStateCached(benchmark::State& state) {
    const auto& folders = prepared_folders();
    // Clears the state kept from earlier runs, so the first pass has to work the answer out and
    // its cost is spread over all the passes.
    game_builds::forget_resources_state();
    for (auto _ : state) benchmark::DoNotOptimize(game_builds::version_resources_state(folders, "v2026.1.1"));
}
BENCHMARK(BM_PreparedStateCached);

void BM_PreparedStateFresh(benchmark::State& state) {
    // The folder is built and its path found before the loop, which leaves just the completeness
    // test in the timing.
    const fs::path resources = prepared_folders().prepared_resources("v2026.1.1");
    for (auto _ : state) benchmark::DoNotOptimize(game_builds::resources_complete(resources));
}
BENCHMARK(BM_PreparedStateFresh);

}  // namespace

BENCHMARK_MAIN();
