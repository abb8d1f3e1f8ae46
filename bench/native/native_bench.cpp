// The native build's staging mirror against `rsync -rc --delete` (both compare
// contents), unchanged and with one file changed, over 5,000 files of 200 MB;
// and the build tag of a 2,000-file, 20 MB mod against hashing the same files
// with `find -type f | sort | xargs cat | sha256sum`. Each pair runs on the
// same trees, interleaved, in one run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "native_mods/source_listing.hpp"
#include "native_mods/staging.hpp"
#include "support/summary.hpp"

// Times the native build's mirror and build tag against rsync and a shell pipeline over generated
// trees. A tree is written under the temporary root on first use and then kept, so both sides of a
// pair read the same files. The mirror benchmarks have a destination each and fill it before their
// loop, so the timed part works on an existing copy, which argument 1 alters first. Main must set
// the root before a benchmark asks for a tree, and removes it at the end.
extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path root;  // removed when the run ends

// `count` files of `size` bytes in folders of 100, with bytes that differ per file.
fs::path make_tree(const std::string& name, int count, std::size_t size) {
    const fs::path folder = root / name;
    std::string bytes(size, '\0');
    for (int i = 0; i < count; ++i) {
        for (std::size_t j = 0; j < size; ++j) bytes[j] = static_cast<char>(((j + 1) * 2654435761u ^ i) >> 13);
        // A hundred files share a folder: file 777 becomes d7/f777.rs, the path that touch_one
        // overwrites.
        const fs::path file = folder / ("d" + std::to_string(i / 100)) / ("f" + std::to_string(i) + ".rs");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    return folder;
}

// 5,000 files of 40,000 bytes make 200 MB in folders d0 to d49. The benchmarks first call this
// ahead of their loops, so writing the tree is not timed.
const fs::path& mirror_source() {
    static const fs::path made = make_tree("mirror-source", 5000, 40 * 1000);
    return made;
}

const fs::path& mod_tree() {
    static const fs::path made = make_tree("mod", 2000, 10 * 1000);
    return made;
}

// Gives true only for a program that started, ended by itself and returned 0.
bool run(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    std::vector<std::string> copy = words;
    // The spawn call wants writable strings, so pointers are taken into a copy. The copy is
    // complete before the first pointer is taken and stays unchanged, as a reallocation could
    // leave them dangling.
    for (auto& word : copy) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard output away, so the hash line does not land in the benchmark's
    // report; standard error stays visible.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // This variant searches PATH, which lets `rsync` be given without a folder.
    const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // pid names a child only after a successful start; waiting on its initial 0 would mean any
    // child in the process group.
    if (started) ::waitpid(pid, &status, 0);
    return started && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One destination file's bytes changed, before a timed round.
void touch_one(const fs::path& destination) {
    // Cuts a 40,000-byte file to seven bytes, so size and contents both differ from the source.
    // The folder d7 must exist already, which the copy made before the loop sees to.
    std::ofstream(destination / "d7" / "f777.rs", std::ios::binary | std::ios::trunc) << "changed";
}

void BM_MirrorDir(benchmark::State& state) {
    const bool changed = state.range(0) != 0;
    const fs::path destination = root / "mirror-ours";
    // The full first copy happens here, outside the loop, so the timed calls start from a complete
    // destination.
    if (!native_mods::mirror_dir(mirror_source(), destination)) state.SkipWithError("mirror failed");
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            touch_one(destination);
            state.ResumeTiming();
        }
        if (!native_mods::mirror_dir(mirror_source(), destination)) state.SkipWithError("mirror failed");
    }
}

void BM_Rsync(benchmark::State& state) {
    const bool changed = state.range(0) != 0;
    const std::string destination = (root / "mirror-rsync").string() + "/";
    // The slash after the source makes rsync copy the folder's contents and not the folder itself,
    // so files land directly in destination/d7, where touch_one expects them. Without `-t` file
    // times are not carried over, so `-c` is what lets rsync recognise equal files.
    const std::vector<std::string> words = {"rsync", "-rc", "--delete", mirror_source().string() + "/", destination};
    if (!run(words)) state.SkipWithError("rsync cannot run");
    for (auto _ : state) {
        if (changed) {
            state.PauseTiming();
            touch_one(destination);
            state.ResumeTiming();
        }
        run(words);
    }
}

void BM_NativeBuildTag(benchmark::State& state) {
    native_mods::NativeModInput mod;
    mod.id = "bench";
    mod.folder = mod_tree();
    const std::string revision(40, 'a');
    for (auto _ : state) {
        // The span views the one mod without copying it, so mod has to outlive the call.
        auto tag = native_mods::native_build_tag(revision, revision, shared_enums::Profile::Release, false, {},
                                                 std::span(&mod, 1));
        if (!tag) state.SkipWithError("tag failed");
        // Keeps the compiler from dropping a result that nothing else reads.
        benchmark::DoNotOptimize(tag);
    }
}

void BM_FindSortCatSha256sum(benchmark::State& state) {
    // sort fixes the order, which find leaves to the file system. xargs may split the list over
    // several cat runs, but they write to the same pipe in turn, so one hash covers the files.
    const std::vector<std::string> words = {
        "/bin/sh", "-c", "cd \"$1\" && find . -type f | sort | xargs cat | sha256sum", "sh", mod_tree().string()};
    for (auto _ : state)
        if (!run(words)) state.SkipWithError("the shell pipeline failed");
}

}  // namespace

// Argument 0 leaves the destination alone and 1 alters a file before each iteration. They become
// part of the names, as in `BM_MirrorDir/0` in the summary.
BENCHMARK(BM_MirrorDir)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Rsync)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_NativeBuildTag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindSortCatSha256sum)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    // The folder is not created here; make_tree creates it along with its first subfolder.
    root = fs::temp_directory_path() / ("native-bench-" + std::to_string(::getpid()));
    benchmark::Initialize(&argc, argv);
    bench_support::SummaryReporter reporter([](const bench_support::Runs& runs) {
        bench_support::print_time_ratios(runs, {{"BM_MirrorDir/0", "BM_Rsync/0"},
                                                {"BM_MirrorDir/1", "BM_Rsync/1"},
                                                {"BM_NativeBuildTag", "BM_FindSortCatSha256sum"}});
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}
