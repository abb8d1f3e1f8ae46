// NBT reading and writing, plain and through gzip, on a ~10 MB level.dat-like
// document (many small named values and texts) and a ~50 MB region-like one
// (mostly long and byte arrays), against zlib's own inflate and deflate of the
// same bytes, a memcpy of them, and prismarine-nbt under Node, in one run.
// The plain read is timed twice: as a one-off read pays it, and with a warm
// heap, as the peer's passes run. Against prismarine-nbt, each round times one
// pass of ours and then one of the peer's (after a pass of each that warms
// them up), and the summary gives the median of the rounds' ratios. The
// headline pairs the read as the launcher does it, once, in a fresh process
// with the C library's default heap (this program started again to read the
// file once), against the same warm pass of the peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/process.hpp"
#include "support/summary.hpp"

#include "torvane-world/gzip.hpp"
#include "torvane-world/nbt.hpp"

namespace {

using nbt::Tag;

nbt::JavaString text(std::string_view s) { return nbt::java_string_from_text(s); }

Tag level_like() {
    nbt::List players;
    for (int p = 0; p < 9000; ++p) {
        nbt::Compound player;
        player.insert_or_assign(text("Name"), Tag(text("Player number " + std::to_string(p))));
        player.insert_or_assign(text("Health"), Tag(20.0f));
        player.insert_or_assign(text("XpTotal"), Tag(std::int32_t{p * 7}));
        player.insert_or_assign(text("UUID"), Tag(nbt::IntArray{p, -p, p * 3, 12345}));
        player.insert_or_assign(text("Pos"), Tag(nbt::List{Tag(p * 1.5), Tag(64.0), Tag(-p * 0.25)}));
        nbt::List items;
        for (int i = 0; i < 12; ++i) {
            nbt::Compound item;
            item.insert_or_assign(text("id"), Tag(text("minecraft:item_" + std::to_string(i * 31 % 97))));
            item.insert_or_assign(text("Count"), Tag(std::int8_t(i + 1)));
            item.insert_or_assign(text("Slot"), Tag(std::int8_t(i)));
            item.insert_or_assign(text("display"), Tag(text("Épée de l'été n°" + std::to_string(i))));
            items.emplace_back(std::move(item));
        }
        player.insert_or_assign(text("Inventory"), Tag(std::move(items)));
        players.emplace_back(std::move(player));
    }
    nbt::Compound data;
    data.insert_or_assign(text("LevelName"), Tag(text("New World")));
    data.insert_or_assign(text("Players"), Tag(std::move(players)));
    nbt::Compound root;
    root.insert_or_assign(text("Data"), Tag(std::move(data)));
    return Tag(std::move(root));
}

Tag region_like() {
    nbt::List chunks;
    std::uint64_t seed = 88172645463325252ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int c = 0; c < 1024; ++c) {
        nbt::List sections;
        for (int s = 0; s < 8; ++s) {
            nbt::Compound section;
            nbt::LongArray states(512);
            for (auto& v : states) v = static_cast<std::int64_t>(next() & 0x0F0F0F0F0F0F0F0Full);
            section.insert_or_assign(text("block_states"), Tag(std::move(states)));
            nbt::ByteArray light(2048);
            for (auto& b : light) b = static_cast<std::int8_t>(next() & 0x77);
            section.insert_or_assign(text("SkyLight"), Tag(std::move(light)));
            section.insert_or_assign(text("Y"), Tag(std::int8_t(s)));
            sections.emplace_back(std::move(section));
        }
        nbt::Compound chunk;
        chunk.insert_or_assign(text("sections"), Tag(std::move(sections)));
        chunk.insert_or_assign(text("xPos"), Tag(std::int32_t{c % 32}));
        chunk.insert_or_assign(text("zPos"), Tag(std::int32_t{c / 32}));
        chunk.insert_or_assign(text("Status"), Tag(text("minecraft:full")));
        chunks.emplace_back(std::move(chunk));
    }
    nbt::Compound root;
    root.insert_or_assign(text("chunks"), Tag(std::move(chunks)));
    return Tag(std::move(root));
}

struct Document {
    nbt::NamedTag value;
    std::string plain;
    std::string packed;
};

const Document& document(int which) {
    static const Document docs[2] = {
        [] {
            Document d{{text(""), level_like()}, {}, {}};
            d.plain = *nbt::nbt_write(d.value);
            d.packed = world::gzip_deflate(d.plain);
            return d;
        }(),
        [] {
            Document d{{text(""), region_like()}, {}, {}};
            d.plain = *nbt::nbt_write(d.value, {1ull << 30, 10'000'000, 512});
            d.packed = world::gzip_deflate(d.plain);
            return d;
        }(),
    };
    return docs[which];
}

const nbt::NbtLimits wide{1ull << 30, 10'000'000, 512};

void label(benchmark::State& state) {
    const auto& d = document(static_cast<int>(state.range(0)));
    state.SetLabel(state.range(0) == 0 ? "level.dat-like" : "region-like");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.plain.size()));
}

void BM_Read(benchmark::State& state) {
    const auto& d = document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nbt::nbt_read(d.plain, wide));
    label(state);
}
// The same read with the C library keeping freed memory for the next pass,
// as Node's heap does between prismarine-nbt's passes: without it, each pass
// here faults its ~50 MB tree in afresh, a cost a one-off read pays but the
// peer's timed passes do not. Registered last: the setting stays for the rest
// of the process.
void BM_ReadWarmHeap(benchmark::State& state) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    const auto& d = document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nbt::nbt_read(d.plain, wide));
    label(state);
}
void BM_Write(benchmark::State& state) {
    const auto& d = document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nbt::nbt_write(d.value, wide));
    label(state);
}
void BM_Memcpy(benchmark::State& state) {
    const auto& d = document(static_cast<int>(state.range(0)));
    std::string copy(d.plain.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), d.plain.data(), d.plain.size());
        benchmark::ClobberMemory();
    }
    label(state);
}
void BM_ReadGzip(benchmark::State& state) {
    const auto& d = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto plain = world::gzip_inflate(d.packed, 1ull << 30);
        benchmark::DoNotOptimize(nbt::nbt_read(*plain, wide));
    }
    label(state);
}
void BM_ZlibInflate(benchmark::State& state) {
    const auto& d = document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world::gzip_inflate(d.packed, 1ull << 30));
    label(state);
}
void BM_WriteGzip(benchmark::State& state) {
    const auto& d = document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world::gzip_deflate(*nbt::nbt_write(d.value, wide)));
    label(state);
}
void BM_ZlibDeflate(benchmark::State& state) {
    const auto& d = document(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(world::gzip_deflate(d.plain));
    label(state);
}

// ---- prismarine-nbt, the Node peer: installed by scripts/setup.sh into a
// cache outside the tree; without it (or without Node) its runs are left out.

namespace fs = std::filesystem;

std::optional<fs::path> peer_modules() {
    fs::path cache;
    if (const char* set = std::getenv("TORVANE_NBT_PEER_CACHE"); set && *set) {
        cache = set;
    } else {
        const char* xdg = std::getenv("XDG_CACHE_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) cache = fs::path(xdg) / "torvane-launcher-build" / "nbt-peer";
        else if (home && *home) cache = fs::path(home) / ".cache" / "torvane-launcher-build" / "nbt-peer";
        else return std::nullopt;
    }
    std::error_code ec;
    if (!fs::is_regular_file(cache / "node_modules" / "prismarine-nbt" / "package.json", ec)) return std::nullopt;
    return cache;
}

// The document as plain NBT in a file for the peer, removed at exit.
struct DocumentFiles {
    fs::path folder;
    DocumentFiles() {
        std::string pattern = (fs::temp_directory_path() / "nbt-peer-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
        for (int which = 0; which < 2; ++which)
            std::ofstream(file(which), std::ios::binary) << document(which).plain;
    }
    ~DocumentFiles() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path file(int which) const { return folder / (which == 0 ? "level.nbt" : "region.nbt"); }
};

const DocumentFiles& document_files() {
    static const DocumentFiles files;
    return files;
}

// One pass of prismarine-nbt, after one that warms the JIT up: its seconds,
// so Node's start and the parse of the input are not counted.
std::optional<double> prismarine_pass(benchmark::State& state, const fs::path& modules, const std::string& op,
                                      int which) {
    const std::string file = document_files().file(which).string();
    platform::Command command{{TORVANE_NODE, TORVANE_NBT_PEER_SCRIPT, modules.string(), op, file, "1"},
                              {{"PATH", "/usr/bin:/bin"}}, {}, platform::Stdio::Null, platform::Stdio::Pipe,
                              platform::Stdio::Pipe, {}, false};
    auto ran = platform::run(std::move(command));
    if (!ran || !ran->status.success()) {
        state.SkipWithError(ran ? ("prismarine-nbt failed: " + ran->err).c_str() : ran.error().message().c_str());
        return std::nullopt;
    }
    double seconds = 0;
    std::uint64_t bytes = 0;
    std::istringstream(ran->out) >> seconds >> bytes;
    if (bytes != document(which).plain.size()) {
        state.SkipWithError("prismarine-nbt handled another number of bytes than the document's");
        return std::nullopt;
    }
    return seconds;
}

long minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A one-off read of `file` in this process, as the launcher reads a
// level.dat: the heap as the C library sets it, no pass before. Prints the
// seconds of the read and the bytes read, as the peer's script does, then the
// heap bytes the tree holds and the page faults the read took, which is where
// most of a one-off read's time goes.
int one_off_read(const char* file) {
    std::ifstream in(file, std::ios::binary);
    const std::string plain((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto heap_before = mallinfo2();
    const long faults_before = minor_faults();
    const auto start = std::chrono::steady_clock::now();
    auto tree = nbt::nbt_read(plain, wide);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long faults = minor_faults() - faults_before;
    const auto heap_after = mallinfo2();
    if (!tree) return 1;
    benchmark::DoNotOptimize(tree);
    const auto held = [](const struct mallinfo2& m) { return m.uordblks + m.hblkhd; };
    std::printf("%.9f %zu %zu %ld\n", seconds, plain.size(), held(heap_after) - held(heap_before), faults);
    return 0;
}

constexpr const char* one_off_flag = "--one-off-read";

void one_off_pass(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        static const std::string self = fs::read_symlink("/proc/self/exe").string();
        platform::Command command{{self, one_off_flag, document_files().file(which).string()},
                                  {{"PATH", "/usr/bin:/bin"}}, {}, platform::Stdio::Null, platform::Stdio::Pipe,
                                  platform::Stdio::Pipe, {}, false};
        auto ran = platform::run(std::move(command));
        if (!ran || !ran->status.success()) return state.SkipWithError("the one-off read failed");
        double seconds = 0;
        std::uint64_t bytes = 0, tree_bytes = 0;
        long faults = 0;
        std::istringstream(ran->out) >> seconds >> bytes >> tree_bytes >> faults;
        if (bytes != document(which).plain.size()) return state.SkipWithError("the one-off read read another size");
        state.SetIterationTime(seconds);
        state.counters["tree_MB"] = static_cast<double>(tree_bytes) / 1e6;
        state.counters["page_faults"] = static_cast<double>(faults);
    }
    label(state);
}

// Ours, the same operation as the peer's of that name.
using Operation = std::function<void(const Document&)>;
const std::pair<const char*, Operation> operations[] = {
    {"read", [](const Document& d) { benchmark::DoNotOptimize(nbt::nbt_read(d.plain, wide)); }},
    {"write", [](const Document& d) { benchmark::DoNotOptimize(nbt::nbt_write(d.value, wide)); }},
    {"read-gzip",
     [](const Document& d) {
         auto plain = world::gzip_inflate(d.packed, 1ull << 30);
         benchmark::DoNotOptimize(nbt::nbt_read(*plain, wide));
     }},
    {"write-gzip", [](const Document& d) { benchmark::DoNotOptimize(world::gzip_deflate(*nbt::nbt_write(d.value, wide))); }},
};

// One timed pass of ours after one that warms the heap up, the C library
// keeping freed memory as Node's heap does (the setting stays for the rest of
// the process: these run last).
void ours_pass(benchmark::State& state, const Operation& operation) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    const auto& d = document(static_cast<int>(state.range(0)));
    operation(d);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        operation(d);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    label(state);
}

void peer_pass(benchmark::State& state, const fs::path& modules, const std::string& op) {
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto seconds = prismarine_pass(state, modules, op, which);
        if (!seconds) return;
        state.SetIterationTime(*seconds);
    }
    label(state);
}

// Ten pairs at the least, so one swing of the load moves no median.
constexpr int rounds = 11;

std::string pair_name(const char* side, const std::string& op, int round) {
    return std::string(side) + "/" + op + "/round:" + std::to_string(round);
}

// Registered from main, after the rest: ours and the peer one after the other in each round.
bool register_pairs() {
    auto modules = peer_modules();
    if (!modules || std::string_view(TORVANE_NODE).empty()) {
        std::fputs("prismarine-nbt is not installed (scripts/setup.sh installs it): its runs are left out\n", stderr);
        return false;
    }
    for (int round = 0; round < rounds; ++round) {
        benchmark::RegisterBenchmark(pair_name("OursOneOff", "read", round).c_str(), one_off_pass)
            ->DenseRange(0, 1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(pair_name("PrismarineOneOff", "read", round).c_str(),
                                     [modules = *modules](benchmark::State& state) {
                                         peer_pass(state, modules, "read");
                                     })
            ->DenseRange(0, 1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    }
    for (const auto& [op, operation] : operations)
        for (int round = 0; round < rounds; ++round) {
            benchmark::RegisterBenchmark(pair_name("Ours", op, round).c_str(),
                                         [&operation](benchmark::State& state) { ours_pass(state, operation); })
                ->DenseRange(0, 1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(pair_name("Prismarine", op, round).c_str(),
                                         [modules = *modules, op = std::string(op)](benchmark::State& state) {
                                             peer_pass(state, modules, op);
                                         })
                ->DenseRange(0, 1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    return true;
}

// The median of the rounds' own ratios, run by run: "Ours/read/round:3/0/..." beside
// "Prismarine/read/round:3/0/...", or nothing when no round ran both.
void print_pairs(const bench_support::Runs& runs, const char* ours, const char* peer, const char* op,
                 const char* how) {
    for (int which = 0; which < 2; ++which) {
        std::vector<double> ratios;
        for (int round = 0; round < rounds; ++round) {
            const auto suffix = "/" + std::to_string(which) + "/iterations:1/manual_time";
            const auto* a = bench_support::find_run(runs, pair_name(ours, op, round) + suffix);
            const auto* b = bench_support::find_run(runs, pair_name(peer, op, round) + suffix);
            if (a && b && !a->error_occurred && !b->error_occurred && a->GetAdjustedRealTime() > 0)
                ratios.push_back(b->GetAdjustedRealTime() / a->GetAdjustedRealTime());
        }
        if (ratios.empty()) continue;
        std::printf("%s of the %s document, %s: prismarine-nbt takes %.2fx the time of ours (median of %zu paired "
                    "rounds; above 1: we are faster)\n",
                    op, which == 0 ? "level.dat-like" : "region-like", how, bench_support::median(ratios),
                    ratios.size());
    }
}

// The tree's heap bytes and the read's page faults in the one-off runs, their medians.
void print_one_off_tree(const bench_support::Runs& runs) {
    for (int which = 0; which < 2; ++which) {
        std::vector<double> megabytes, faults;
        for (int round = 0; round < rounds; ++round) {
            const auto* run = bench_support::find_run(
                runs, pair_name("OursOneOff", "read", round) + "/" + std::to_string(which) + "/iterations:1/manual_time");
            if (!run || run->error_occurred || !run->counters.contains("tree_MB")) continue;
            megabytes.push_back(run->counters.at("tree_MB"));
            faults.push_back(run->counters.at("page_faults"));
        }
        if (megabytes.empty()) continue;
        std::printf("one-off read of the %s document: the tree holds %.1f MB of heap, the read took %.0f page faults "
                    "(medians of %zu rounds)\n",
                    which == 0 ? "level.dat-like" : "region-like", bench_support::median(megabytes),
                    bench_support::median(faults), megabytes.size());
    }
}

void summary(const bench_support::Runs& runs) {
    print_pairs(runs, "OursOneOff", "PrismarineOneOff", "read",
                "ours one-off in a fresh process with the default heap, as the launcher reads level.dat");
    print_one_off_tree(runs);
    for (const auto& [op, operation] : operations)
        print_pairs(runs, "Ours", "Prismarine", op, "ours with a warm heap");
}

}  // namespace

BENCHMARK(BM_Read)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGzip)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteGzip)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibDeflate)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWarmHeap)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == one_off_flag) return one_off_read(argv[2]);
    register_pairs();
    return bench_support::run_benchmarks(argc, argv, summary);
}
