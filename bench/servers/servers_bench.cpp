// Setting up the server programs again (the prepared game files are copied in
// full on every call) against `cp -a` of the same folder, on 20,000 small
// files and on one 1 GiB file. Run by hand:
//   servers_bench [--benchmark_filter=...]   (trees go under $TMPDIR)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/constants.hpp"
#include "platform/folders.hpp"
#include "servers/programs.hpp"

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

std::map<std::string, double>& seconds_per_call() {
    static std::map<std::string, double> times;
    return times;
}

void finish(benchmark::State& state, const Setup& setup, const std::string& key, double seconds) {
    const double calls = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(setup.bytes) * state.iterations());
    state.counters["files/s"] =
        benchmark::Counter(static_cast<double>(setup.count) * calls, benchmark::Counter::kIsRate);
    seconds_per_call()[key] = seconds / calls;
}

void ensure(benchmark::State& state, const Setup& setup, const std::string& key) {
    const run_context::Folders folders(nullptr, {setup.home, work_folder() / "game"});
    // The first call copies the programs too; the measured ones copy the game files alone.
    if (auto first = servers::ensure_server_programs(folders, "v1"); !first)
        state.SkipWithError(first.error().message().c_str());
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto again = servers::ensure_server_programs(folders, "v1");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!again) state.SkipWithError(again.error().message().c_str());
    }
    finish(state, setup, key, seconds);
}

void cp_a(benchmark::State& state, const Setup& setup, const std::string& key) {
    const auto target = work_folder() / "cp-copy";
    double seconds = 0;
    for (auto _ : state) {
        fs::remove_all(target);
        const auto start = std::chrono::steady_clock::now();
        run({"cp", "-a", "--", setup.files.string(), target.string()});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    fs::remove_all(target);
    finish(state, setup, key, seconds);
}

// The setup also removes the copy it replaces; `cp -a` then `rm -rf` of the
// previous copy does the same work with the system's tools.
void cp_a_replacing(benchmark::State& state, const Setup& setup, const std::string& key) {
    const auto target = work_folder() / "cp-copy";
    const auto previous = work_folder() / "cp-previous";
    run({"cp", "-a", "--", setup.files.string(), previous.string()});
    double seconds = 0;
    for (auto _ : state) {
        fs::remove_all(target);
        const auto start = std::chrono::steady_clock::now();
        run({"cp", "-a", "--", setup.files.string(), target.string()});
        run({"rm", "-rf", "--", previous.string()});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fs::rename(target, previous);
    }
    fs::remove_all(previous);
    finish(state, setup, key, seconds);
}

void BM_EnsureServerPrograms_SmallFiles(benchmark::State& s) { ensure(s, small_setup(), "small/ours"); }
void BM_CpA_SmallFiles(benchmark::State& s) { cp_a(s, small_setup(), "small/peer"); }
void BM_CpARmRf_SmallFiles(benchmark::State& s) { cp_a_replacing(s, small_setup(), "small/peer-replacing"); }
void BM_EnsureServerPrograms_LargeFile(benchmark::State& s) { ensure(s, large_setup(), "large/ours"); }
void BM_CpA_LargeFile(benchmark::State& s) { cp_a(s, large_setup(), "large/peer"); }

BENCHMARK(BM_EnsureServerPrograms_SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CpA_SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CpARmRf_SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EnsureServerPrograms_LargeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CpA_LargeFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* kind : {"small", "large"}) {
        auto& times = seconds_per_call();
        const auto ours = times.find(std::string(kind) + "/ours");
        const auto peer = times.find(std::string(kind) + "/peer");
        if (ours != times.end() && peer != times.end() && ours->second > 0)
            std::printf("%s files: ensure_server_programs %.3f s, cp -a %.3f s, ratio (peer/ours) %.2f\n", kind,
                        ours->second, peer->second, peer->second / ours->second);
    }
    auto& times = seconds_per_call();
    if (times.count("small/ours") && times.count("small/peer-replacing") && times["small/ours"] > 0)
        std::printf("small files: cp -a + rm -rf of the previous copy %.3f s, ratio (peer/ours) %.2f\n",
                    times["small/peer-replacing"], times["small/peer-replacing"] / times["small/ours"]);
    std::error_code ignored;
    fs::remove_all(work_folder(), ignored);
    return 0;
}
