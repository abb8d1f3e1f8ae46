// Two list steps against the tools that do the same job on the same input, in
// paired rounds: a folder's visible sub-folders (10,000 entries) against
// `find DIR -mindepth 1 -maxdepth 1 -type d ! -name '.*'`, and the lines of a
// 100,000-line torvane-mods.txt without one mod's key against
// `grep -v -E '^[[:space:]]*mod\.abc[[:space:]]*:'`.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "content/installed_lists.hpp"
#include "platform/files.hpp"
#include "platform/folder_lists.hpp"
#include "support/summary.hpp"

namespace {

namespace fs = std::filesystem;

// The process id keeps runs started at the same time apart. Within one process the path stays the
// same, so main can delete what the benchmarks made.
fs::path root() { return fs::temp_directory_path() / fmt::format("torvane-lists-bench-{}", ::getpid()); }
fs::path folder() { return root() / "folder"; }
fs::path mods_file() { return root() / "torvane-mods.txt"; }

void make_inputs() {
    // Each benchmark calls this, so whichever runs first builds the inputs. The mods file is
    // written last: once it exists, the folder is already filled.
    if (fs::exists(mods_file())) return;
    fs::create_directories(folder());
    // Folders, files and hidden folders mixed, as a build cache holds them.
    for (int n = 0; n < 10'000; ++n) {
        const auto name = fmt::format("{}entry-{:05}", n % 10 == 0 ? "." : "", n);
        // Of 10,000 entries, 3,334 have n divisible by 3 and become files, leaving 6,666 folders.
        // Folders with n divisible by 10 but not by 3 are hidden: 1,000 - 334 = 666. That leaves
        // the 6,000 visible ones checked below.
        if (n % 3 == 0)
            std::ofstream(folder() / name) << "x";
        else
            fs::create_directory(folder() / name);
    }
    std::string text;
    for (int n = 0; n < 100'000; ++n)
        text += n % 1000 == 0 ? fmt::format("  mod.abc : {}\n", n % 2 == 0) : fmt::format("mod.mod{}:true\n", n);
    std::ofstream(mods_file(), std::ios::binary) << text;
}

void BM_VisibleSubfolders(benchmark::State& state) {
    make_inputs();
    for (auto _ : state) {
        auto found = platform::visible_subfolders(fs::directory_iterator(folder()));
        benchmark::DoNotOptimize(found);
        if (found.size() != 6000) state.SkipWithError("wrong folder count");
    }
}

void BM_FindFolders(benchmark::State& state) {
    make_inputs();
    const auto command =
        fmt::format("find '{}' -mindepth 1 -maxdepth 1 -type d ! -name '.*' > /dev/null", folder().string());
    // std::system starts a shell, which starts find, so the measured time holds both start-ups as
    // well as the listing.
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("find failed");
}

void BM_ModsFileLinesExcept(benchmark::State& state) {
    make_inputs();
    for (auto _ : state) {
        // The whole step as set_mod_enabled takes it: the file read, its lines kept.
        auto text = platform::read_text(mods_file(), 64 << 20);
        if (!text) {
            state.SkipWithError("read failed");
            return;
        }
        auto kept = content::mods_file_lines_except(*text, "abc");
        benchmark::DoNotOptimize(kept);
        // A wrong count marks the run as failed, so a fast but wrong result gives no time.
        if (kept.size() != 99'900) state.SkipWithError("wrong line count");
    }
}

void BM_GrepLines(benchmark::State& state) {
    make_inputs();
    const auto command =
        fmt::format("grep -v -E '^[[:space:]]*mod\\.abc[[:space:]]*:' '{}' > /dev/null", mods_file().string());
    // grep ends with 0 when it selected at least one line, which holds here as most lines lack the
    // key.
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("grep failed");
}

}  // namespace

int main(int argc, char** argv) {
    // Registering all four inside the loop puts each pair side by side in every round, so a slow
    // spell of the machine tends to touch both.
    for (int round = 0; round < 3; ++round) {
        benchmark::RegisterBenchmark(fmt::format("VisibleSubfolders/round:{}", round).c_str(), BM_VisibleSubfolders)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // Wall time is needed because find works in a child process, whose CPU time is not counted
        // as this process's own.
        benchmark::RegisterBenchmark(fmt::format("FindFolders/round:{}", round).c_str(), BM_FindFolders)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(fmt::format("ModsFileLinesExcept/round:{}", round).c_str(), BM_ModsFileLinesExcept)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(fmt::format("GrepLines/round:{}", round).c_str(), BM_GrepLines)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    const int status = bench_support::run_benchmarks(argc, argv, [](const bench_support::Runs& runs) {
        const auto ratio = [&](const char* ours, const char* peer, const char* what) {
            const double a = bench_support::median_time(runs, ours), b = bench_support::median_time(runs, peer);
            // Both medians must be above zero before dividing. With 2 ms against 4 ms this prints
            // 0.50x, so below 1 means ours is faster.
            if (a > 0 && b > 0) std::printf("%s takes %.2fx the time of its peer\n", what, a / b);
        };
        ratio("VisibleSubfolders/", "FindFolders/", "visible_subfolders");
        ratio("ModsFileLinesExcept/", "GrepLines/", "mods_file_lines_except");
    });
    std::filesystem::remove_all(root());
    return status;
}
