// A world backup against `tar czf` of the same folder. The world is about
// TORVANE_BENCH_WORLD_MB (default 500) MB of region-like files: runs of
// repeated blocks with noise, so both compress about alike.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "worlds/worlds.hpp"

namespace {

namespace fs = std::filesystem;

// Times a world backup and a tar run over one generated world, so their throughputs can be
// compared. Both benchmarks start from bench_root, which builds the folder on its first call,
// outside the timed loops, and afterwards returns the same path. Each iteration deletes its
// archive with the clock paused, and both rates are worked out from the size in the world's row.
const fs::path& bench_root() {
    static const fs::path root = [] {
        fs::path dir = fs::temp_directory_path() / "torvane-worlds-bench";
        fs::remove_all(dir);
        const fs::path world = dir / "saves" / "Bench";
        fs::create_directories(world / "region");
        std::ofstream(world / "level.dat") << "not read by the backup";
        const char* mb = std::getenv("TORVANE_BENCH_WORLD_MB");
        // The shift turns megabytes into bytes. The loop below writes whole 8 MiB files, so the
        // default 500 gives 63 files, 504 MiB in all.
        const std::uint64_t total = (mb ? std::strtoull(mb, nullptr, 10) : 500) << 20;
        std::mt19937_64 random(7);
        std::string file(8 << 20, '\0');
        for (std::uint64_t written = 0, n = 0; written < total; written += file.size(), ++n) {
            for (std::size_t i = 0; i < file.size(); i += 8) {
                // Of every 12288 bytes the first 4096 are random and the rest repeat one word for
                // 64 bytes at a time: at i = 4096 that word is 64 times the constant, eight bytes
                // of 0x40.
                const std::uint64_t word = (i / 4096) % 3 == 0 ? random() : (i / 64) * 0x0101010101010101ull;
                std::memcpy(&file[i], &word, 8);
            }
            std::ofstream(world / "region" / ("r." + std::to_string(n) + ".0.mca"), std::ios::binary) << file;
        }
        return dir;
    }();
    return root;
}

void BM_BackupWorld(benchmark::State& state) {
    const auto row = worlds::read_world_row(bench_root() / "saves" / "Bench");
    for (auto _ : state) {
        auto archive = worlds::backup_world(bench_root(), *row);
        if (!archive) state.SkipWithError(archive.error().message().c_str());
        state.PauseTiming();
        fs::remove_all(bench_root() / "backups");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * row->size));
}

void BM_TarCzf(benchmark::State& state) {
    const auto row = worlds::read_world_row(bench_root() / "saves" / "Bench");
    const std::string command = "tar czf '" + (bench_root() / "bench.tgz").string() + "' -C '" +
                                (bench_root() / "saves").string() + "' Bench";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("tar failed");
        state.PauseTiming();
        fs::remove(bench_root() / "bench.tgz");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * row->size));
}

}  // namespace

BENCHMARK(BM_BackupWorld)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
// tar works in a child process, whose CPU time this process's own clock would miss, so wall time
// is measured.
BENCHMARK(BM_TarCzf)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
