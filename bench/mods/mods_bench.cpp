// The registry's reading and checks against peers doing the same job, in one
// run: a 10,000-project index against nlohmann's ordered parse (speed and peak
// memory), check_download of a 64 MiB signed file against sha256sum plus
// minisign -V, check_mod_content of 65,536 entries against unzip -Z1, and a
// modpack's 64 MiB override extracted against unzip -o (speed and peak memory).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/registry_fixture/registry_fixture.hpp"
#include "torvane-mods/content.hpp"
#include "torvane-mods/download.hpp"
#include "torvane-mods/index.hpp"
#include "torvane-mods/modpack.hpp"

// POSIX leaves it to the program to declare this. run() passes it on so that children get the same
// environment.
extern char** environ;

namespace {

// Bytes held and the most held at once, for the peak-memory counters.
std::atomic<std::size_t> held{0}, peak{0};

}  // namespace

// Each block gets 16 extra bytes in front that hold its size, so delete can subtract the right
// amount. The offset is 16 and not sizeof(size_t) to keep the 16-byte alignment malloc gives on
// common 64-bit systems. Only the requested size is counted. Memory a C library takes straight
// from malloc does not show up here.
void* operator new(std::size_t size) {
    void* p = std::malloc(size + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = size;
    // The atomic += returns the new total, so each thread compares a value that includes its own
    // block.
    std::size_t now = held += size;
    std::size_t top = peak.load();
    // A failed exchange loads the current peak into top. If now is 100 and another thread has just
    // stored 120, the loop ends and leaves 120; if it stored 90, it tries again.
    while (now > top && !peak.compare_exchange_weak(top, now)) {
    }
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    // The pointer handed out lies 16 bytes past the start of the malloc block. Both the size and
    // free need that start, and the size must be read before the block is freed.
    void* base = static_cast<char*>(p) - 16;
    held -= *static_cast<std::size_t*>(base);
    std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
// The nothrow form too (a stable sort's buffer), so each block is freed by the
// allocator that made it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Going through the throwing form gives these blocks the same header, which every delete here
    // relies on.
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p); }

namespace {

namespace rf = registry_fixture;
using namespace torvane_mods;

// Built once, on the first call. Both index benchmarks call this before they read held, so the
// text and the projects used to make it stay out of the time and the peak.
const std::string& index_text() {
    static const std::string text = [] {
        std::vector<Project> projects;
        for (int i = 0; i < 10000; ++i) {
            auto p = rf::project("project_" + std::to_string(i), i % 3 ? "mod" : "resourcepack", std::to_string(i));
            p.description = "A project of the registry, number " + std::to_string(i) + ", with a longer description.";
            p.authors = {"someone", "someone_else"};
            p.tags = {"tag", "other"};
            p.versions[0].capabilities = {Capability::Chat, Capability::Hud};
            p.versions[0].changelog = "Fixed things.";
            projects.push_back(std::move(p));
        }
        return rf::index_text(rf::index(std::move(projects)));
    }();
    return text;
}

// Expects the caller to have set peak to before ahead of its loop. The result is the highest point
// over all iterations, in units of 1,000,000 bytes: from 5,000,000 held to a peak of 45,000,000
// gives 40.
void peak_counter(benchmark::State& state, std::size_t before) {
    state.counters["peak_MB"] = static_cast<double>(peak.load() - before) / 1e6;
}

void BM_IndexParseAndValidate(benchmark::State& state) {
    const auto& text = index_text();
    std::size_t before = held.load();
    // Lowers the mark to what is held now, as otherwise a higher peak from an earlier benchmark or
    // from building the input would be reported.
    peak = before;
    for (auto _ : state) {
        // The index is destroyed at the end of each iteration, so the peak is that of one parse
        // and not a sum.
        auto index = Index::parse(text);
        if (!index) state.SkipWithError(index.error().message().c_str());
        benchmark::DoNotOptimize(index);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    peak_counter(state, before);
}
BENCHMARK(BM_IndexParseAndValidate)->Unit(benchmark::kMillisecond);

void BM_NlohmannOrderedParse(benchmark::State& state) {
    const auto& text = index_text();
    std::size_t before = held.load();
    peak = before;
    for (auto _ : state) {
        auto value = nlohmann::ordered_json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    peak_counter(state, before);
}
BENCHMARK(BM_NlohmannOrderedParse)->Unit(benchmark::kMillisecond);

// Runs a program with its output thrown away and waits for it. args is taken by value because argv
// needs writable char pointers, which stay valid until the child is started. The first argument
// must be a path, since posix_spawn does not search PATH.
int run(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Stays -1 if the program could not be started. Otherwise it is the raw wait status, which is
    // 0 only for a normal exit with code 0; exit code 1 gives 256.
    int status = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

struct SignedFile {
    // Members are initialised in the order declared, so dir must stay ahead of file and pub, which
    // are built from it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "torvane-mods-bench";
    std::filesystem::path file = dir / "big-1.0.zip";
    std::filesystem::path pub = dir / "key.pub";
    Index index;
    SignedFile() {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        rf::Signer signer(dir);
        std::string bulk(64 * 1024 * 1024 - 4096, '\0');
        // Each byte depends only on its position, so every run gets the same content without a
        // random source: position 0 gives 0, 1 gives 158, and 2 gives 316, cut to 60.
        for (std::size_t i = 0; i < bulk.size(); ++i) bulk[i] = static_cast<char>((i * 2654435761u) >> 24);
        rf::write_zip(file, {{"pack.mcmeta", R"({"pack": {"pack_format": 15}})", true}, {"bulk.bin", bulk, true}});
        // The order matters: the archive must be complete before its bytes go into the project
        // entry and before it is signed, and the index is made last, from the finished entry.
        auto bytes = rf::read_file(file);
        auto p = rf::project("big", "resourcepack", bytes);
        p.versions[0].api = "15";
        p.key = signer.public_key;
        p.versions[0].file.signature = signer.sign(file);
        // minisign expects a comment line ahead of the key in a public key file.
        rf::write_file(pub, "untrusted comment: key\n" + signer.public_key + "\n");
        index = rf::index({p});
    }
};

// The first call writes and signs the file. Callers make it ahead of their loop, so that work is
// not timed.
SignedFile& signed_file() {
    static SignedFile s;
    return s;
}

void BM_CheckDownload64MiB(benchmark::State& state) {
    auto& s = signed_file();
    for (auto _ : state) {
        auto checked = check_download(s.index, s.index.projects[0], s.index.projects[0].versions[0], s.file);
        if (!checked) state.SkipWithError(checked.error().message().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(s.file)));
}
BENCHMARK(BM_CheckDownload64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha256sumAndMinisign64MiB(benchmark::State& state) {
    auto& s = signed_file();
    for (auto _ : state) {
        // The two programs run one after the other and each reads the whole file. If the first
        // fails, the second is not started.
        if (run({"/usr/bin/sha256sum", s.file.string()}) != 0 ||
            run({"/usr/bin/minisign", "-V", "-q", "-p", s.pub.string(), "-m", s.file.string()}) != 0)
            state.SkipWithError("sha256sum or minisign failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::filesystem::file_size(s.file)));
}
BENCHMARK(BM_Sha256sumAndMinisign64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

struct ManyEntries {
    std::filesystem::path file = std::filesystem::temp_directory_path() / "torvane-mods-bench-content.tvmod";
    // The result is dereferenced at once, so this text must stay one that check_mod_manifest
    // accepts.
    Manifest manifest = *check_mod_manifest(
        "id = \"m\"\nname = \"M\"\nversion = \"1\"\napi = \"0.2\"\ncapabilities = [\"registries\"]\n");
    ManyEntries() {
        std::vector<rf::ZipEntry> entries;
        // 65,536 is one more than the 16-bit entry count of a plain zip end record can hold, so
        // the archive is also a case for the zip64 form.
        for (int i = 0; i < 65536; ++i)
            entries.push_back({"assets/m/textures/block/b" + std::to_string(i) + ".png", "x", true});
        rf::write_zip(file, entries);
    }
};

ManyEntries& many_entries() {
    static ManyEntries m;
    return m;
}

void BM_CheckModContent65536(benchmark::State& state) {
    auto& m = many_entries();
    for (auto _ : state) {
        auto content = check_mod_content(m.file, m.manifest);
        if (!content) state.SkipWithError(content.error().message().c_str());
        benchmark::DoNotOptimize(content);
    }
    // kIsRate divides the total by the elapsed time, here wall time: 10 iterations in 2 seconds
    // give 327,680 entries per second.
    state.counters["entries/s"] = benchmark::Counter(65536.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CheckModContent65536)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipList65536(benchmark::State& state) {
    auto& m = many_entries();
    for (auto _ : state)
        if (run({"/usr/bin/unzip", "-Z1", m.file.string()}) != 0) state.SkipWithError("unzip failed");
    state.counters["entries/s"] = benchmark::Counter(65536.0 * static_cast<double>(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UnzipList65536)->Unit(benchmark::kMillisecond)->UseRealTime();

struct BigOverride {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "torvane-mods-bench-pack";
    std::filesystem::path pack = dir / "p.tvpack";
    std::filesystem::path game = dir / "game";
    BigOverride() {
        // Clears what an interrupted run may have left, since the destructor only runs at a normal
        // end.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(game);
        std::string bulk(64 * 1024 * 1024, '\0');
        for (std::size_t i = 0; i < bulk.size(); ++i) bulk[i] = static_cast<char>((i * 2654435761u) >> 24);
        rf::write_zip(pack, {{"torvane-modpack.toml",
                              "format = 1\nid = \"p\"\nname = \"P\"\nversion = \"1\"\ngame = \"26.3\"\n"},
                             {"overrides/resourcepacks/big.zip", bulk}});
    }
    // The static object is destroyed at program exit, which removes the pack together with
    // everything extracted into game.
    ~BigOverride() { std::filesystem::remove_all(dir); }
};

BigOverride& big_override() {
    static BigOverride b;
    return b;
}

// The override is streamed to disk: the peak stays near the copy's buffer.
void BM_ExtractModpackOverride64MiB(benchmark::State& state) {
    auto& b = big_override();
    std::size_t before = held.load();
    // The constructor held the whole 64 MiB in memory. Without this reset, that would hide the
    // small peak of a streamed copy.
    peak = before;
    for (auto _ : state) {
        auto placed = modpack::extract_modpack_overrides(b.pack, b.game);
        if (!placed) state.SkipWithError(placed.error().message().c_str());
    }
    // Counts the bytes of the extracted file rather than the size of the pack, as the peer below
    // does, so the two rates compare.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64 * 1024 * 1024);
    peak_counter(state, before);
}
BENCHMARK(BM_ExtractModpackOverride64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnzipOverride64MiB(benchmark::State& state) {
    auto& b = big_override();
    // Each iteration extracts over the files of the last one, so -o is needed to keep unzip from
    // asking. No shell is involved: the pattern reaches unzip as written, and unzip matches it
    // against the entry names.
    for (auto _ : state)
        if (run({"/usr/bin/unzip", "-o", "-qq", b.pack.string(), "overrides/*", "-d", b.game.string()}) != 0)
            state.SkipWithError("unzip failed");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 64 * 1024 * 1024);
}
BENCHMARK(BM_UnzipOverride64MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
