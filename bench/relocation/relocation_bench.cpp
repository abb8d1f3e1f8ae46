// The verified copy of a data root against `cp -a`, `sync` and `openssl dgst
// -sha256` of both trees (the fastest digest program here: coreutils' sha256sum
// lacks the processor's SHA instructions), on many small files and on two large ones. Run by hand:
//   relocation_bench [--benchmark_filter=...]   (trees go under $TMPDIR)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include "relocation/relocation.hpp"
#include "platform/folders.hpp"

// POSIX leaves the declaration of this variable to the program; run passes it on so that children
// get the same environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The files are full paths below root, and bytes is the sum of their sizes, from which the
// throughput is worked out.
struct Tree {
    fs::path root;
    std::vector<fs::path> files;
    std::uint64_t bytes = 0;
};

// This only fixes the name, once for each process; the folder itself appears when a tree is
// written into it.
fs::path work_folder() {
    static const fs::path folder = platform::temp_folder() / fmt::format("relocation-bench-{}", ::getpid());
    return folder;
}

// One block of 1 MiB is filled with a pattern that depends on the seed and is then written as
// often as needed. The last write is cut to what is left: 2.5 MiB takes two full blocks and half
// of a third. A size of 0 leaves an empty file.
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

// 20,000 files of 0.5 to 4 KiB in 200 folders, like instance and asset folders.
const Tree& small_tree() {
    // The tree is built on first use, so a filter that leaves out the small-file benchmarks also
    // saves writing it.
    static const Tree tree = [] {
        Tree t{work_folder() / "small", {}, 0};
        for (int folder = 0; folder < 200; ++folder) {
            const auto path = t.root / fmt::format("folder-{:03}", folder);
            fs::create_directories(path);
            for (int file = 0; file < 100; ++file) {
                // The remainder lies between 0 and 3,583, so sizes run from 512 to 4,095 bytes.
                // File 0 of folder 1 has number 100: 3,700 % 3,584 is 116, which makes 628 bytes.
                const std::uint64_t size = 512 + static_cast<std::uint64_t>((folder * 100 + file) * 37 % 3584);
                t.files.push_back(path / fmt::format("file-{:03}.dat", file));
                write_file(t.files.back(), size, static_cast<std::uint32_t>(file));
                t.bytes += size;
            }
        }
        return t;
    }();
    return tree;
}

// Two files of 512 MiB, like game builds and packed worlds.
const Tree& large_tree() {
    static const Tree tree = [] {
        Tree t{work_folder() / "large", {}, 0};
        fs::create_directories(t.root);
        for (int i = 0; i < 2; ++i) {
            t.files.push_back(t.root / fmt::format("big-{}.bin", i));
            // The seed is the file's number, so the two files differ in content.
            write_file(t.files.back(), 512ull << 20, static_cast<std::uint32_t>(i));
            t.bytes += 512ull << 20;
        }
        return t;
    }();
    return tree;
}

// Runs a program from an argument vector, its output discarded.
void run(const std::vector<std::string>& words) {
    // The pointers lead into the strings of words, which must stay unchanged until the child has
    // been started. posix_spawnp expects a list of non-const pointers that ends in a null pointer.
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes to /dev/null; the error messages of a failing program still reach
    // the terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    // posix_spawnp returns an error number directly, so anything but 0 means no child was started.
    // The file actions are then released here too, since the throw skips the call below.
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        throw std::runtime_error("cannot start " + words[0]);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code has a meaning only after a normal exit, so that is tested first; a child ended
    // by a signal also counts as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(words[0] + " failed");
}

// This carries results from the benchmarks to main. The keys have the form "small/ours" and
// "small/peer", and main puts them together from the same parts.
std::map<std::string, double>& seconds_per_copy() {
    static std::map<std::string, double> times;
    return times;
}

// Called after the timed loop, when the iteration count is final. The seconds passed in are the
// sum over all copies and are stored as the average for one.
void finish(benchmark::State& state, const Tree& tree, const std::string& key, double seconds) {
    const double copies = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(tree.bytes) * state.iterations());
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(tree.files.size()) * copies,
                                                   benchmark::Counter::kIsRate);
    seconds_per_copy()[key] = seconds / copies;
}

void verified_copy(benchmark::State& state, const Tree& tree, const std::string& key) {
    const auto target = work_folder() / "copy";
    double seconds = 0;
    for (auto _ : state) {
        fs::remove_all(target);
        // The clock starts after the old copy is gone, so the times compared in main leave the
        // removal out. The library's own time covers the whole iteration, removal included.
        const auto start = std::chrono::steady_clock::now();
        // 20,000 "Verified file" lines would measure the terminal, not the copy.
        auto copied = relocation::copy_verified_tree(tree.root, target, {}, {[](std::string_view) {}, {}});
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!copied) state.SkipWithError(copied.error().message().c_str());
    }
    finish(state, tree, key, seconds);
}

void cp_and_openssl_dgst(benchmark::State& state, const Tree& tree, const std::string& key) {
    const auto target = work_folder() / "copy";
    std::vector<fs::path> relative;
    // Relative paths let the loop below name the same files once under the source and once under
    // the copy.
    for (const auto& file : tree.files) relative.push_back(file.lexically_relative(tree.root));
    double seconds = 0;
    for (auto _ : state) {
        fs::remove_all(target);
        const auto start = std::chrono::steady_clock::now();
        // The target was removed just before, so cp makes it a copy of the root itself and does
        // not nest the tree one level deeper.
        run({"cp", "-a", "--", tree.root.string(), target.string()});
        // The copy on the disk before it is checked, as ours does.
        run({"sync", "-f", "--", target.string()});
        for (const auto& root : {tree.root, target}) {
            // Files go to openssl in groups of 2,000, which keeps the argument list within the
            // system's limit. The 20,000 small files take ten processes for each tree, twenty for
            // each copy; the two large files fit in one for each tree. The min below ends the last
            // group at the end of the list.
            for (size_t first = 0; first < relative.size(); first += 2000) {
                std::vector<std::string> words{"openssl", "dgst", "-sha256", "--"};
                for (size_t i = first; i < std::min(relative.size(), first + 2000); ++i)
                    words.push_back((root / relative[i]).string());
                run(words);
            }
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    finish(state, tree, key, seconds);
}

// The key's first half names the tree and its second half the side; main looks for exactly these
// words.
void BM_VerifiedCopy_SmallFiles(benchmark::State& s) { verified_copy(s, small_tree(), "small/ours"); }
void BM_CpOpensslDgst_SmallFiles(benchmark::State& s) { cp_and_openssl_dgst(s, small_tree(), "small/peer"); }
void BM_VerifiedCopy_LargeFiles(benchmark::State& s) { verified_copy(s, large_tree(), "large/ours"); }
void BM_CpOpensslDgst_LargeFiles(benchmark::State& s) { cp_and_openssl_dgst(s, large_tree(), "large/peer"); }

BENCHMARK(BM_VerifiedCopy_SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CpOpensslDgst_SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// The large tree is 1 GiB, so each copy moves far more data than one of the small tree, and two
// iterations are run instead of three.
BENCHMARK(BM_VerifiedCopy_LargeFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_CpOpensslDgst_LargeFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* kind : {"small", "large"}) {
        auto& times = seconds_per_copy();
        const auto ours = times.find(std::string(kind) + "/ours");
        const auto peer = times.find(std::string(kind) + "/peer");
        // A side left out by a filter has no entry in the map, and then no line is printed for
        // that tree. The ratio is the peer's time over ours, so above 1 means that ours is faster:
        // 6 s against 4 s prints 1.50.
        if (ours != times.end() && peer != times.end() && ours->second > 0)
            std::printf("%s files: verified copy %.3f s, cp -a + sync + openssl dgst %.3f s, ratio (peer/ours) %.2f\n", kind,
                        ours->second, peer->second, peer->second / ours->second);
    }
    // Errors are ignored here, as the results are already printed. If no tree was ever built the
    // folder does not exist, and removing it does nothing.
    std::error_code ignored;
    fs::remove_all(work_folder(), ignored);
    return 0;
}
