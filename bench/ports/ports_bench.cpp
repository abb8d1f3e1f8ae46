// Importing a Prism folder of mod jars as a port (offline: every jar hashed
// and given its census) against `unzip -l` of every jar plus `sha1sum` of
// all; staging the resource packs of an .mrpack against `unzip -q` of the
// same prefix. TORVANE_BENCH_JARS (default 300 jars of about 5 MB and 3,000
// entries) and TORVANE_BENCH_PACK_FILES (default 50,000 files, 300 MB) size
// the inputs. Peak memory is the rise of the resident high-water mark over a
// run (VmHWM reset through clear_refs) or the child's peak.
#include <benchmark/benchmark.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <fmt/format.h>

#include "ports/import_pack.hpp"
#include "support/zip_writer.hpp"
#include "support/memory.hpp"
#include "torvane-port-pack/pack_resources.hpp"

namespace {

using bench_support::child_peak_kb;
using bench_support::high_water_kb;
using bench_support::reset_high_water;

namespace fs = std::filesystem;

// The name is fixed, so a folder left by an earlier run would be found again; make_inputs clears
// it before it writes anything.
fs::path root() { return fs::temp_directory_path() / "torvane-ports-bench"; }
fs::path prism() { return root() / "Prism Pack"; }
fs::path mrpack() { return root() / "packs.mrpack"; }

// Only an unset variable gives the fallback. Text that does not start with a number is read as 0,
// which makes an empty set of jars or files.
std::uint64_t env_count(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text ? std::strtoull(text, nullptr, 10) : fallback;
}

// The generator is taken by reference and moves on with every byte, so successive entries get
// different contents. One 64-bit draw is spent on each byte, of which the low eight bits are kept.
std::string noise(std::mt19937_64& random, std::size_t size) {
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

void make_inputs() {
    // The initialiser of a static runs once, so the first benchmark to call this builds the inputs
    // and the others find them ready. All four call it before their timed loop.
    static const bool made = [] {
        fs::remove_all(root());
        fs::create_directories(prism() / ".minecraft/mods");
        std::ofstream(prism() / "mmc-pack.json") << R"({"components": [{"uid": "net.minecraft", "version": "1.21.1"}]})";
        // With a fixed seed every run of the program gets the same bytes, as long as the two
        // counts stay the same.
        std::mt19937_64 random(7);
        const std::uint64_t jars = env_count("TORVANE_BENCH_JARS", 300);
        for (std::uint64_t j = 0; j < jars; ++j) {
            // The list lives for one turn of the loop, so one jar's entries are held at a time:
            // 3,000 entries of 1,700 bytes, about 5.1 MB.
            std::vector<support::ZipEntry> entries;
            entries.push_back({"META-INF/mods.toml", fmt::format("[[mods]]\nmodId = \"mod{}\"\nversion = \"1.0\"\n", j)});
            for (int i = 0; i < 3000; ++i)
                entries.push_back({fmt::format("assets/mod{}/textures/block/b{}.png", j, i), noise(random, 1700), false});
            std::ofstream(prism() / ".minecraft/mods" / fmt::format("mod{}.jar", j), std::ios::binary)
                << support::write_zip(entries);
        }
        const std::uint64_t files = env_count("TORVANE_BENCH_PACK_FILES", 50000);
        // The whole pack is held in memory until it is written: 50,000 files of 6,000 bytes make
        // 300 MB. The benchmarks therefore reset the high-water mark later, inside their loops, so
        // that they do not count this.
        std::vector<support::ZipEntry> pack = {{"modrinth.index.json", R"({"name": "Packs", "files": []})"}};
        for (std::uint64_t i = 0; i < files; ++i)
            pack.push_back({fmt::format("overrides/resourcepacks/big/assets/x/textures/t{}.png", i), noise(random, 6000), false});
        std::ofstream(mrpack(), std::ios::binary) << support::write_zip(pack);
        return true;
    }();
    (void)made;
}

void BM_ImportPrismFolder(benchmark::State& state) {
    make_inputs();
    torvane_port_pack::Web offline;  // no send: Modrinth is not reached, as offline
    std::uint64_t peak = 0;
    for (auto _ : state) {
        // The base is taken after the reset and just before the import, so the peak counts what
        // the import adds to the memory already in use.
        const std::uint64_t base = reset_high_water();
        auto port = ports::import_port_pack(root() / "game", prism(), offline, {}, torvane_port_pack::ManifestCheck{});
        if (!port) state.SkipWithError(port.error().message().c_str());
        // The values are unsigned, and taking the smaller of base and mark turns a mark below the
        // base into 0 instead of a huge number. With a base of 50,000 KB and a mark of 70,000 KB
        // the rise is 20,000 KB; the largest rise of all iterations is kept.
        peak = std::max(peak, high_water_kb() - std::min(base, high_water_kb()));
        state.PauseTiming();
        // The next import must again start without a game folder. The removal is paused out of the
        // time and comes after the peak has been read.
        fs::remove_all(root() / "game");
        state.ResumeTiming();
    }
    // The marks are in KB, so dividing by 1024 gives MB: 20,480 KB is shown as 20.
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_UnzipListAndSha1sum(benchmark::State& state) {
    make_inputs();
    const std::string mods = (prism() / ".minecraft/mods").string();
    // The quotes around the folder are needed because its path contains "Prism Pack" with a space.
    // The parts are joined with &&, so sha1sum starts only if every listing succeeded, and a
    // failure anywhere reaches the exit status. The listings go to /dev/null so that no terminal
    // output is measured.
    const std::string command =
        "cd '" + mods + "' && for j in *.jar; do unzip -l \"$j\" > /dev/null || exit 1; done && sha1sum *.jar > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip or sha1sum failed");
    state.counters["peak_MB"] = static_cast<double>(child_peak_kb()) / 1024.0;
}

void BM_StagePackResourcePacks(benchmark::State& state) {
    make_inputs();
    torvane_port_pack::Pack pack;
    pack.format = "mrpack";
    std::uint64_t peak = 0;
    for (auto _ : state) {
        // The folder is removed at the end of each iteration, so it has to be made anew here. This
        // small step is inside the timing.
        fs::create_directories(root() / "port");
        const std::uint64_t base = reset_high_water();
        auto staged = torvane_port_pack::stage_pack_resource_packs(mrpack(), root() / "port", pack);
        if (!staged) state.SkipWithError(staged.error().message().c_str());
        peak = std::max(peak, high_water_kb() - std::min(base, high_water_kb()));
        state.PauseTiming();
        fs::remove_all(root() / "port");
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}

void BM_UnzipQPrefix(benchmark::State& state) {
    make_inputs();
    const std::string out = (root() / "unzipped").string();
    // The pattern is in single quotes so that the shell passes it on unexpanded. In unzip a star
    // also matches slashes, so it covers the files in all folders below the prefix.
    const std::string command = "unzip -q -o '" + mrpack().string() + "' 'overrides/resourcepacks/*' -d '" + out + "'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
        state.PauseTiming();
        // Removing the files after each turn makes every iteration create them all instead of
        // overwriting those of the turn before.
        fs::remove_all(out);
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = static_cast<double>(child_peak_kb()) / 1024.0;
}

}  // namespace

// Ours and the peer interleaved, on the same inputs.
BENCHMARK(BM_ImportPrismFolder)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
// Benchmarks run in the order they are registered, so each peer follows directly after the one it
// is compared with.
BENCHMARK(BM_UnzipListAndSha1sum)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StagePackResourcePacks)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnzipQPrefix)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The inputs serve all four benchmarks, so they are removed only after the last one.
    std::filesystem::remove_all(root());
    return 0;
}
