// Exporting a world into a shared archive against `zip -r -6`, and importing
// that archive against `unzip -q`. The world is about TORVANE_BENCH_ARCHIVE_MB
// (default 1024) MB of region-like files: runs of repeated blocks with noise.
// Peak memory is the rise of the resident high-water mark over a run (the
// launcher's own, VmHWM reset through clear_refs) or the child's peak.
#include <benchmark/benchmark.h>


#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "export/export.hpp"
#include "import/import.hpp"
#include "support/memory.hpp"

namespace {

using bench_support::child_peak_kb;
using bench_support::high_water_kb;
using bench_support::reset_high_water;

namespace fs = std::filesystem;

// Everything lives under this one folder, which world_bytes empties at the start and main deletes
// at the end, so nothing worth keeping may be put there.
fs::path root() { return fs::temp_directory_path() / "torvane-import-bench"; }
fs::path instance() { return root() / "source"; }
// The exporter is given the instance folder and the world's name, so the name here must match the
// "Bench" in each `worlds` list.
fs::path world() { return instance() / "saves" / "Bench"; }
fs::path archive() { return root() / "Bench.zip"; }

// Builds the world and its archive at the first call and returns the size of the region files.
// Every benchmark calls it before its loop, so the building is not timed and any one of them can
// run alone.
std::uint64_t world_bytes() {
    static const std::uint64_t total = [] {
        fs::remove_all(root());
        fs::create_directories(world() / "region");
        std::ofstream(world() / "level.dat") << "not gzip, kept as it is";
        const char* mb = std::getenv("TORVANE_BENCH_ARCHIVE_MB");
        // The shift turns MB into bytes: 1024 becomes 1,073,741,824. Text that is not a number
        // reads as 0, which leaves a world without region files.
        const std::uint64_t wanted = (mb ? std::strtoull(mb, nullptr, 10) : 1024) << 20;
        std::mt19937_64 random(7);
        std::string file(8 << 20, '\0');
        std::uint64_t written = 0;
        // Only whole 8 MiB files are written, so the total rounds up: 1024 MB gives 128 files,
        // while 20 MB gives 3 files, 24 MB in all.
        for (std::uint64_t n = 0; written < wanted; written += file.size(), ++n) {
            for (std::size_t i = 0; i < file.size(); i += 8) {
                // Every third 4 KiB page is noise, which hardly compresses. The rest repeats one
                // word through each 64 bytes: at i = 4096 the factor is 64, so 64 bytes of 0x40
                // follow.
                const std::uint64_t word = (i / 4096) % 3 == 0 ? random() : (i / 64) * 0x0101010101010101ull;
                std::memcpy(&file[i], &word, 8);
            }
            std::ofstream(world() / "region" / ("r." + std::to_string(n) + ".0.mca"), std::ios::binary) << file;
        }
        // Our exporter makes the archive that both the import and unzip read, so the two unpack
        // identical input. Without it there is nothing to measure, hence the abort.
        auto made = exports::export_instance({.instance = instance(), .name = "Bench", .format = exports::Format::Zip,
                                              .worlds = {"Bench"}, .downloads = {}, .destination = archive()});
        if (!made) std::abort();
        return written;
    }();
    return total;
}

void report(benchmark::State& state, std::uint64_t peak_kb) {
    // Throughput counts the unpacked region bytes for all four benchmarks, whatever the archive's
    // size, so their rates compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * world_bytes()));
    state.counters["peak_MB"] = static_cast<double>(peak_kb) / 1024.0;
}

void BM_ExportWorld(benchmark::State& state) {
    world_bytes();
    const fs::path out = root() / "export.zip";
    std::uint64_t peak = 0;
    for (auto _ : state) {
        const std::uint64_t base = reset_high_water();
        auto made = exports::export_instance({.instance = instance(), .name = "Bench", .format = exports::Format::Zip,
                                              .worlds = {"Bench"}, .downloads = {}, .destination = out});
        if (!made) state.SkipWithError(made.error().message().c_str());
        // Keeps the largest rise of any iteration: from 100,000 kB to 130,000 kB is 30,000. Taking
        // the smaller of base and mark stops the unsigned subtraction from wrapping round; the
        // result is then 0.
        peak = std::max(peak, high_water_kb() - std::min(base, high_water_kb()));
        state.PauseTiming();
        fs::remove(out);
        state.ResumeTiming();
    }
    report(state, peak);
}

void BM_ZipR6(benchmark::State& state) {
    world_bytes();
    // Changing into the instance first makes the entry names start at saves/Bench instead of
    // carrying the full path. The quotes keep a path with spaces in one piece.
    const std::string command = "cd '" + instance().string() + "' && zip -q -r -6 '" + (root() / "peer.zip").string() +
                                "' saves/Bench";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("zip failed");
        state.PauseTiming();
        // zip updates an archive that already exists, so a leftover would give the next iteration
        // different work.
        fs::remove(root() / "peer.zip");
        state.ResumeTiming();
    }
    report(state, child_peak_kb());
}

void BM_ImportArchive(benchmark::State& state) {
    world_bytes();
    const instances::Roots roots{root() / "game", root() / "launcher"};
    std::uint64_t peak = 0;
    for (auto _ : state) {
        // Made anew in each iteration, because the clean-up below removes both folders so that
        // every import starts from nothing.
        fs::create_directories(roots.game_home);
        fs::create_directories(roots.launcher_home);
        const std::uint64_t base = reset_high_water();
        auto made = imports::import_instance_archive(roots, archive(), {}, {});
        if (!made) state.SkipWithError(made.error().message().c_str());
        peak = std::max(peak, high_water_kb() - std::min(base, high_water_kb()));
        state.PauseTiming();
        fs::remove_all(roots.game_home);
        fs::remove_all(roots.launcher_home);
        state.ResumeTiming();
    }
    report(state, peak);
}

void BM_UnzipQ(benchmark::State& state) {
    world_bytes();
    const fs::path out = root() / "unzipped";
    // `-o` overwrites without asking, so unzip can never stop at a prompt.
    const std::string command = "unzip -q -o '" + archive().string() + "' -d '" + out.string() + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
        state.PauseTiming();
        fs::remove_all(out);
        state.ResumeTiming();
    }
    report(state, child_peak_kb());
}

}  // namespace

// Two fixed iterations, as each handles the whole world. Real time is needed because zip and unzip
// work in child processes, whose CPU time is not counted as ours.
BENCHMARK(BM_ExportWorld)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipR6)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportArchive)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipQ)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Deleted only after all benchmarks are done, since they share the world and the archive.
    std::filesystem::remove_all(root());
    return 0;
}
