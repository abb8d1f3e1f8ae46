// Setting up the server programs the first time (the programs and the game
// files copied into a home that has none, what a player waits for), again
// with nothing changed, and after a prepared file changed (which replaces the
// copy of the game files, linking what did not change), in paired rounds, on
// 20,000 small files and on one 1 GiB file. Each is paired with a peer doing
// the same work: the first setup, the previous copy removed and made again,
// with `rm -rf` + `cp -a`; the other two with an incremental
// `rsync -a --delete` of the same folder into a copy it keeps, after the same
// change (none, or one file's new time of change).
// Run by hand:
//   servers_bench [--benchmark_filter=...]   (trees go under $TMPDIR)
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <tuple>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/constants.hpp"
#include "platform/folders.hpp"
#include "servers/programs.hpp"
#include "servers/servers.hpp"
#include "support/summary.hpp"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path home;
    fs::path files;  // the build's prepared game files
    std::size_t count = 0;
    std::uint64_t bytes = 0;
};

fs::path work_folder() {
    static const fs::path folder = platform::temp_folder() / fmt::format("servers-bench-{}", ::getpid());
    return folder;
}

void write_file(const fs::path& path, std::uint64_t size, std::uint32_t seed) {
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u + seed) >> 13);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    for (std::uint64_t left = size; left > 0;) {
        const auto n = std::min<std::uint64_t>(left, block.size());
        std::fwrite(block.data(), 1, n, out);
        left -= n;
    }
    std::fclose(out);
}

// A launcher home with one build "v1" whose prepared files are filled by `fill`.
template <class Fill>
Setup make_setup(const std::string& name, Fill fill) {
    Setup s{work_folder() / name, {}, 0, 0};
    const fs::path build = s.home / "versions/v1";
    s.files = build / ".local/torvane-client/26.3";
    fs::create_directories(s.files);
    write_file(build / platform::server_program, 4096, 1);
    write_file(s.files / "torvane-resources.json", 0, 0);
    std::FILE* list = std::fopen((s.files / "torvane-resources.json").c_str(), "wb");
    std::fputs("[]", list);
    std::fclose(list);
    fill(s);
    return s;
}

const Setup& small_setup() {
    static const Setup setup = make_setup("small", [](Setup& s) {
        for (int folder = 0; folder < 200; ++folder) {
            const auto path = s.files / fmt::format("folder-{:03}", folder);
            fs::create_directories(path);
            for (int file = 0; file < 100; ++file) {
                const std::uint64_t size = 512 + static_cast<std::uint64_t>((folder * 100 + file) * 37 % 3584);
                write_file(path / fmt::format("file-{:03}.dat", file), size, static_cast<std::uint32_t>(file));
                s.bytes += size;
                ++s.count;
            }
        }
    });
    return setup;
}

const Setup& large_setup() {
    static const Setup setup = make_setup("large", [](Setup& s) {
        write_file(s.files / "big.bin", 1ull << 30, 7);
        s.bytes = 1ull << 30;
        s.count = 1;
    });
    return setup;
}

void run(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + words[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(words[0] + " failed");
}

// One iteration each: a round of 20,000 files takes a minute.
constexpr int rounds = 7;

// `changed`: one prepared file gets a new time of change before each call, so
// the call copies the game files again, as every call did before it could
// tell that nothing changed.
void ensure(benchmark::State& state, const Setup& setup, bool changed) {
    const run_context::Folders folders(nullptr, {setup.home, work_folder() / "game"});
    // The first call copies the programs too; the measured ones copy the game files alone.
    static std::map<const Setup*, bool> set_up;
    if (!set_up[&setup]) {
        if (auto first = servers::ensure_server_programs(folders, "v1"); !first)
            return state.SkipWithError(first.error().message().c_str());
        set_up[&setup] = true;
    }
    const fs::path touched = setup.files / "torvane-resources.json";
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            fs::last_write_time(touched, fs::last_write_time(touched) + std::chrono::seconds(1));
            state.ResumeTiming();
        }
        if (auto again = servers::ensure_server_programs(folders, "v1"); !again)
            return state.SkipWithError(again.error().message().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(setup.bytes) * state.iterations());
}

// The first setup: the home's server programs and game files removed before
// each call, timed as the peer's `rm -rf` is.
void first_setup(benchmark::State& state, const Setup& setup) {
    const run_context::Folders folders(nullptr, {setup.home, work_folder() / "game"});
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(servers::server_runtime_dir(setup.home), ec);
        if (auto first = servers::ensure_server_programs(folders, "v1"); !first)
            return state.SkipWithError(first.error().message().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(setup.bytes) * state.iterations());
}

// A call replaces the copy a previous call made, so the peer does both jobs
// as well: `rm -rf` of the previous copy, then `cp -a`.
void rm_rf_cp_a(benchmark::State& state, const Setup& setup) {
    const auto target = work_folder() / "cp-copy";
    if (!fs::exists(target)) run({"cp", "-a", "--", setup.files.string(), target.string()});
    for (auto _ : state) {
        run({"rm", "-rf", "--", target.string()});
        run({"cp", "-a", "--", setup.files.string(), target.string()});
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(setup.bytes) * state.iterations());
}

// A copy kept up to date by `rsync -a --delete`, the peer of a repeated call:
// `changed` gives the source the same new time of change as ours gets, so
// rsync copies that one file again and checks the rest.
void rsync_update(benchmark::State& state, const Setup& setup, bool changed) {
    const auto target = work_folder() / "rsync-copy";
    const std::string from = setup.files.string() + "/", to = target.string() + "/";
    run({"rsync", "-a", "--delete", from, to});
    const fs::path touched = setup.files / "torvane-resources.json";
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            fs::last_write_time(touched, fs::last_write_time(touched) + std::chrono::seconds(1));
            state.ResumeTiming();
        }
        run({"rsync", "-a", "--delete", from, to});
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(setup.bytes) * state.iterations());
}

void register_all() {
    using Body = void (*)(benchmark::State&, const Setup&);
    const std::pair<const char*, Body> bodies[] = {
        {"EnsureServerProgramsFirst", [](benchmark::State& s, const Setup& t) { first_setup(s, t); }},
        {"EnsureServerPrograms", [](benchmark::State& s, const Setup& t) { ensure(s, t, false); }},
        {"EnsureServerProgramsChanged", [](benchmark::State& s, const Setup& t) { ensure(s, t, true); }},
        {"RmRfCpA", [](benchmark::State& s, const Setup& t) { rm_rf_cp_a(s, t); }},
        {"Rsync", [](benchmark::State& s, const Setup& t) { rsync_update(s, t, false); }},
        {"RsyncChanged", [](benchmark::State& s, const Setup& t) { rsync_update(s, t, true); }}};
    const std::pair<const char*, const Setup& (*)()> trees[] = {{"SmallFiles", small_setup}, {"LargeFile", large_setup}};
    for (const auto& [tree, setup] : trees)
        for (int round = 0; round < rounds; ++round)
            for (const auto& [name, body] : bodies)
                benchmark::RegisterBenchmark(fmt::format("{}_{}/round:{}", name, tree, round).c_str(),
                                             [setup, body](benchmark::State& state) { body(state, setup()); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(1);
}

void summary(const bench_support::Runs& runs) {
    for (const char* tree : {"SmallFiles", "LargeFile"})
        for (const auto& [ours, peer, peer_name, what] :
             {std::tuple{"EnsureServerProgramsFirst", "RmRfCpA", "rm -rf + cp -a", "the first setup"},
              std::tuple{"EnsureServerPrograms", "Rsync", "rsync -a --delete", "a repeated call, nothing changed"},
              std::tuple{"EnsureServerProgramsChanged", "RsyncChanged", "rsync -a --delete",
                         "a call after a file changed"}}) {
            const double ratio = bench_support::median_round_ratio(runs, fmt::format("{}_{}", ours, tree),
                                                                   fmt::format("{}_{}", peer, tree), rounds);
            if (ratio > 0)
                std::printf("%s: %s takes %.2fx the time of ensure_server_programs, %s (median of "
                            "paired rounds; above 1: we are faster)\n",
                            tree, peer_name, ratio, what);
        }
}

}  // namespace

int main(int argc, char** argv) {
    register_all();
    bench_support::run_benchmarks(argc, argv, summary);
    std::error_code ignored;
    fs::remove_all(work_folder(), ignored);
    return 0;
}
