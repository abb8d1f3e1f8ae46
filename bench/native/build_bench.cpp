// `native-build` against cargo on the same stage and toolchain, in one run,
// taking turns: with nothing changed (the launcher finds the build installed;
// cargo checks its whole target folder), and after a change in a mod's API
// crate (the launcher stages, checks and compiles it; cargo compiles the same
// change made in the stage).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <fmt/format.h>

#include "support/fake_github.hpp"
#include "support/fake_rust_dist.hpp"
#include "support/git_repository.hpp"
#include "support/overrides.hpp"
#include "support/prepared_build.hpp"
#include "support/process.hpp"
#include "support/summary.hpp"

namespace {

namespace fs = std::filesystem;

// Times two ways of building one native mod, the launcher's native-build and cargo called
// directly, with nothing changed and after a rewrite of the mod's source. Main makes a temporary
// root, starts two fake servers and calls set_up, whose first launcher build leaves the toolchain,
// stage and target folder that the cargo runs reuse. The root, the launcher's environment and the
// change counter are shared globals, so the benchmarks are registered only once set_up has
// succeeded. Rounds alternate the four, which spreads slow drift of the machine over both sides.
constexpr int rounds = 3;
fs::path root;  // removed when the run ends
// Used for the launcher's runs only and filled by set_up just before its first build; cargo_build
// passes a map of its own.
std::map<std::string, std::string> env;
// Number of the last source written by either of the changed benchmarks. Sharing it keeps them
// from writing the same text twice. It is raised before use, so the first change is 1, and 0
// belongs to set_up.
unsigned changes = 0;

// Creates the parent folders and replaces an existing file. The unnamed stream closes at the end
// of its statement, so a build started afterwards reads the full contents.
void write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Only the number varies, padded to seven digits: 1 prints `fancy 0000001` and 12 prints `fancy
// 0000012`. Sources numbered below ten million therefore have equal length, and a change shows in
// the contents, not in the size.
std::string hook_source(unsigned n) {
    return fmt::format("struct Mod;\nimpl torvane_client::mod_api::Hooks for Mod {{\n"
                       "    fn started(&self) {{ println!(\"fancy {:07}\"); }}\n}}\n"
                       "pub fn hooks() -> Box<dyn torvane_client::mod_api::Hooks> {{ Box::new(Mod) }}\n",
                       n);
}

// The instance `t` is the folder that set_up creates under game/instances.
support::Ran native_build() {
    return support::run_program(TORVANE_LAUNCHER_PATH,
                                {"native-build", (root / "mods").string(), "--trust-native-code", "--instance", "t"}, env);
}

// Works only after a launcher build, since the toolchain, the stage and the target folder are the
// ones found under the launcher's home. Sharing them gives both sides the same compiler and the
// same already compiled crates.
support::Ran cargo_build() {
    const auto toolchain = root / "launcher" / "rust" / "1.99.1-x86_64-unknown-linux-gnu";
    const auto native = root / "launcher" / "native";
    // With `--locked` cargo fails rather than rewrite the lock file, so the stage's dependency
    // versions stay fixed between runs. RUSTC names the compiler by its full path, so it is not
    // looked up on PATH.
    return support::run_program(
        (toolchain / "bin" / "cargo").string(),
        {"build", "--manifest-path", (native / "stage" / "Cargo.toml").string(), "--locked", "--profile", "fast", "-p",
         "torvane-native-game", "--bin", "torvane-client"},
        {{"PATH", (toolchain / "bin").string() + ":/usr/bin:/bin"},
         {"HOME", root.string()},
         {"RUSTC", (toolchain / "bin" / "rustc").string()},
         {"CARGO_HOME", (root / "launcher" / "cargo").string()},
         {"CARGO_TARGET_DIR", (native / "target").string()}});
}

// Makes a non-zero exit a benchmark error with the child's standard error as its message, so a
// failed build is not taken for a quick one.
void check(benchmark::State& state, const support::Ran& ran) {
    if (ran.exit_code != 0) state.SkipWithError(ran.err.c_str());
}

void BM_NativeBuildUnchanged(benchmark::State& state) {
    for (auto _ : state) check(state, native_build());
}
void BM_CargoUnchanged(benchmark::State& state) {
    for (auto _ : state) check(state, cargo_build());
}
void BM_NativeBuildChanged(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // With two iterations per run and no repetitions, round 0 writes 1 and 2 here and 3 and 4
        // in the cargo benchmark; round 1 goes on with 5.
        write(root / "mods" / "fancy" / "api" / "src" / "lib.rs", hook_source(++changes));
        state.ResumeTiming();
        check(state, native_build());
    }
}
void BM_CargoChanged(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // Edits the staged copy of the crate, because cargo builds from the stage and does not
        // look at the mods folder.
        write(root / "launcher" / "native" / "stage" / "native-api" / "fancy" / "src" / "lib.rs", hook_source(++changes));
        state.ResumeTiming();
        check(state, cargo_build());
    }
}

using bench_support::median_time;

void summary(const bench_support::Runs& runs) {
    // Divides our median by the peer's: 50 ms against 200 ms gives 0.25. When either is not
    // positive, for example because a filter left that benchmark out, the result is 0 and the line
    // prints 0.00x.
    const auto ratio = [&](const char* ours, const char* peer) {
        const double a = median_time(runs, ours), b = median_time(runs, peer);
        return a > 0 && b > 0 ? a / b : 0.0;
    };
    std::printf("native-build with nothing changed takes %.2fx the time of cargo build\n",
                ratio("NativeBuildUnchanged/", "CargoUnchanged/"));
    std::printf("native-build after a change in a mod takes %.2fx the time of cargo build\n",
                ratio("NativeBuildChanged/", "CargoChanged/"));
}

// The fixture game at a tag of a fake GitHub, Debian's Rust from the fake
// distribution server, a prepared base version, one native mod, and a first
// build made before anything is timed.
bool set_up(support::FakeRustDist& dist, support::FakeGithub& github) {
    const auto fixture = fs::path(TORVANE_SOURCE_ROOT) / "tests" / "fixtures" / "native" / "game";
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(fixture))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            // Paths are kept relative to the fixture and with forward slashes, since they become
            // the paths inside the repository.
            files.emplace_back(fs::relative(entry.path(), fixture).generic_string(),
                               std::string(std::istreambuf_iterator<char>(in), {}));
        }
    const auto bare = root / "game.git";
    // The list describes a single commit, so front() is its id, which the tag below needs.
    const auto commit = support::make_bare_repository(bare, {{files, "2026-10-01T10:00:00Z"}}).front();
    if (!support::git_output(bare, {"tag", "v1.4.0", commit})) return false;
    github.serve_repository("torvane-rust/torvane", bare);
    const auto web = github.http().url("/");
    // Four GitHub hosts lead to one local server and the Rust distribution host to the other.
    const auto overrides = support::write_endpoint_overrides(
        root, {{"https://api.github.com/", web}, {"https://github.com/", web}, {"https://raw.githubusercontent.com/", web},
               {"https://codeload.github.com/", web}, {"https://static.rust-lang.org/", dist.http().url("/")}});
    const auto base = support::lay_out_build(root / "launcher" / "versions", "v1.4.0");
    // The prepared version needs no working game here, so /bin/true fills its place as a real
    // executable that exits with 0.
    fs::copy_file("/bin/true", base / "torvane-client", fs::copy_options::overwrite_existing);
    fs::create_directories(root / "game" / "instances" / "t");
    // The `[api]` path names the crate folder written next, whose lib.rs is the file that the
    // changed benchmark rewrites.
    write(root / "mods" / "fancy" / "torvane-mixin.toml", "[mod]\nid = \"fancy\"\nversion = \"1.0.0\"\n\n[api]\npath = \"api\"\n");
    write(root / "mods" / "fancy" / "api" / "Cargo.toml",
          "[package]\nname = \"fancy-api\"\nversion = \"1.0.0\"\nedition = \"2024\"\n\n[dependencies]\ntorvane-client = \"0.1\"\n");
    write(root / "mods" / "fancy" / "api" / "src" / "lib.rs", hook_source(0));
    env = {{"HOME", root.string()},
           {"TORVANE_HOME", (root / "game").string()},
           {"TORVANE_LAUNCHER_HOME", (root / "launcher").string()},
           {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
           {"TORVANE_TEST_RUST_PINS", dist.pins()},
           {"PATH", "/usr/bin:/bin"}};
    // Needs the environment set above. This build takes the one-time cost of fetching the
    // toolchain and compiling everything, which would otherwise fall into the first timed run.
    const auto first = native_build();
    if (first.exit_code != 0) std::fprintf(stderr, "the first build failed:\n%s\n", first.err.c_str());
    return first.exit_code == 0;
}

}  // namespace

int main(int argc, char** argv) {
    root = fs::temp_directory_path() / ("native-build-bench-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // Both servers are locals of main, so they stay up for the timed builds and not just for
    // set_up.
    support::FakeRustDist dist{support::FakeRustDist::Real{}};
    support::FakeGithub github;
    // Stays 1 when set_up fails, so the program then reports failure without running a benchmark.
    int code = 1;
    if (set_up(dist, github)) {
        using Bench = void (*)(benchmark::State&);
        const std::pair<const char*, Bench> pairs[] = {{"NativeBuildUnchanged", BM_NativeBuildUnchanged},
                                                       {"CargoUnchanged", BM_CargoUnchanged},
                                                       {"NativeBuildChanged", BM_NativeBuildChanged},
                                                       {"CargoChanged", BM_CargoChanged}};
        // Rounds are the outer loop, so the registration order is the four benchmarks of round 0,
        // then those of round 1, and not three rounds of one benchmark in a row.
        for (int round = 0; round < rounds; ++round)
            for (auto [bench, fn] : pairs)
                benchmark::RegisterBenchmark(fmt::format("{}/round:{}", bench, round).c_str(), fn)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->Iterations(2);
        code = bench_support::run_benchmarks(argc, argv, summary);
    }
    std::error_code error;
    // The overload with an error code does not throw, so a folder that cannot be removed leaves
    // the exit code as it is.
    fs::remove_all(root, error);
    return code;
}
