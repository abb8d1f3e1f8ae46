// `rust` status, install and remove against a fake distribution server that
// serves small stand-in archives, pinned for the test build.
#include <gtest/gtest.h>

#include <filesystem>

#include <fmt/format.h>

#include "platform/executable.hpp"
#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "process.hpp"
#include "support/fake_rust_dist.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;
using support::ArchiveEntry;
using support::FakeRustDist;

// Both constants end in a newline because `rust` prints them one after the other: first the state
// of the toolchain, then whether a program can be linked. The tests join them as std::string,
// since two string_views can't be added.
constexpr std::string_view not_installed = "Rust 1.99.1 is not installed (`torvane-launcher rust install`).\n";
constexpr std::string_view can_link = "This computer can link the game.\n";

// The launcher's folders under `dir` and the fake's addresses; with the
// digests of its downloads unless `pinned` is false (the default build has none).
std::map<std::string, std::string> launcher_env(const cli_test::TempDir& dir, const FakeRustDist& dist,
                                                bool pinned = true) {
    // Every folder named here lies under the test's own temporary folder, so a run starts from an
    // empty launcher home and leaves the next test nothing.
    std::map<std::string, std::string> env = {{"HOME", dir.path().string()},
                                              {"TORVANE_HOME", (dir / "game").string()},
                                              {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                                              {"TORVANE_ENDPOINT_OVERRIDES", dist.overrides_file(dir.path()).string()}};
    // Without pins the variable is left out altogether, not set to an empty text.
    if (pinned) env.emplace("TORVANE_TEST_RUST_PINS", dist.pins());
    return env;
}

// GoogleTest builds a new fixture for each test, so no toolchain or request count carries over
// between tests. `dir` has to stay the first member, because the paths below are initialised from
// it.
struct RustCommand : ::testing::Test {
    cli_test::TempDir dir;
    FakeRustDist dist;
    fs::path home = dir / "launcher";
    fs::path toolchain = home / "rust" / "1.99.1-x86_64-unknown-linux-gnu";
    // The toolchain's name with a dot before it and .partial after it, in the same folder. An
    // install unpacks here, so `toolchain` doesn't exist until all the downloads have been
    // accepted.
    fs::path staging = home / "rust" / ".1.99.1-x86_64-unknown-linux-gnu.partial";

    // Built again for each run, so dist.pins() is asked after whatever the test has published by
    // then.
    std::map<std::string, std::string> env() const { return launcher_env(dir, dist); }
    // A variable in `extra` replaces the one of the same name, because operator[] assigns where
    // emplace would keep the old value.
    Ran run(const std::vector<std::string>& args, std::map<std::string, std::string> extra = {}) const {
        auto vars = env();
        for (auto& [k, v] : extra) vars[k] = v;
        return support::run_program(cli_test::launcher_path(), args, vars);
    }
    // The line for an installed toolchain: install prints it alone, whether it has just downloaded
    // or found everything in place, and status prints it ahead of the link line.
    std::string installed_line() const {
        return fmt::format("rustc 1.99.1 (stand-in 2026-10-15) in {}\n", toolchain.string());
    }
};

// Picks the progress lines out of the error output. stoi stops at the percent sign, so
// "29%\nother\n63%\n" gives 29 and 63; a line that ends in % but doesn't start with a number would
// make it throw.
std::vector<int> percents(const std::string& err) {
    std::vector<int> out;
    std::size_t at = 0;
    while (at < err.size()) {
        auto end = err.find('\n', at);
        auto line = err.substr(at, end - at);
        // Text without a final newline ends the loop here. npos + 1 would wrap round to 0 and read
        // the text from the start again, for ever.
        at = end == std::string::npos ? err.size() : end + 1;
        if (!line.empty() && line.back() == '%') out.push_back(std::stoi(line));
    }
    return out;
}

// One long story in which each step starts from what the one before left on disk, so the order of
// the runs matters.
TEST_F(RustCommand, StatusInstallRerunAndRemove) {
    Ran r = run({"rust"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, std::string(not_installed) + std::string(can_link));
    r = run({"--json", "rust", "status"});
    // In the status object a null "link" means that linking works; a sentence there says why it
    // doesn't. "installed" and "version" are null together when there is no toolchain.
    EXPECT_EQ(r.out,
              "{\n  \"pinned\": \"1.99.1\",\n  \"host\": \"x86_64-unknown-linux-gnu\",\n  \"installed\": null,\n"
              "  \"version\": null,\n  \"link\": null\n}\n");

    r = run({"rust", "install"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, installed_line());
    // Every line ten points past the one before; the last past 90 (100 is
    // added only when the downloads ended at 90 or below).
    const auto shown = percents(r.err);
    ASSERT_FALSE(shown.empty()) << r.err;
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GE(shown[i], shown[i - 1] + 10) << r.err;
    EXPECT_GT(shown.back(), 90) << r.err;
    // The marker holds the bare version with no newline, and it is what later runs go by to call
    // the toolchain installed.
    EXPECT_EQ(*platform::read_bytes(toolchain / ".installed"), "1.99.1");
    // Both levels of each archive are dropped; its own files are not written.
    EXPECT_TRUE(platform::is_executable_file(toolchain / "bin" / "rustc"));
    EXPECT_TRUE(fs::exists(toolchain / "bin" / "cargo"));
    EXPECT_TRUE(fs::exists(toolchain / "lib/rustlib/x86_64-unknown-linux-gnu/lib/libstd-stand-in.rlib"));
    for (const char* absent : {"manifest.in", "components", "install.sh", "version"})
        EXPECT_FALSE(fs::exists(toolchain / absent)) << absent;
    EXPECT_FALSE(fs::exists(staging));
    // directory_iterator also gives names that start with a dot, so a count of 1 rules out a
    // leftover staging folder or part file beside the toolchain.
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "rust"), fs::directory_iterator()), 1);

    // The count is kept so that the second install can be shown to ask the server for nothing; its
    // empty error output shows that it prints no progress either.
    const auto asked = dist.requests();
    r = run({"rust", "install"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, installed_line());
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(dist.requests(), asked);
    // With --json install prints the status object of the toolchain it installed.
    const auto installed_json = fmt::format(
        "{{\n  \"pinned\": \"1.99.1\",\n  \"host\": \"x86_64-unknown-linux-gnu\",\n  \"installed\": \"{}\",\n"
        "  \"version\": \"rustc 1.99.1 (stand-in 2026-10-15)\",\n  \"link\": null\n}}\n",
        toolchain.string());
    r = run({"--json", "rust", "install"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, installed_json);
    EXPECT_EQ(run({"--json", "rust"}).out, installed_json);
    EXPECT_EQ(run({"rust", "status"}).out, installed_line() + std::string(can_link));

    // Gives remove something to delete in each of its three folders. The tmp folder goes as well,
    // but the answer below lists just rust and cargo.
    fs::create_directories(home / "cargo" / "registry");
    fs::create_directories(home / "tmp");
    r = run({"--json", "rust", "remove"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, fmt::format("{{\n  \"removed\": [\n    \"{}\",\n    \"{}\"\n  ]\n}}\n", (home / "rust").string(),
                                 (home / "cargo").string()));
    for (const char* gone : {"rust", "cargo", "tmp"}) EXPECT_FALSE(fs::exists(home / gone)) << gone;
    // Removing again with nothing left is no error, so the command can be repeated freely.
    r = run({"rust", "remove"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "Removed the launcher's Rust toolchain and Cargo home.\n");
    for (const char* gone : {"rust", "cargo", "tmp"}) EXPECT_FALSE(fs::exists(home / gone)) << gone;
    EXPECT_EQ(run({"rust"}).out, std::string(not_installed) + std::string(can_link));
}

TEST_F(RustCommand, ABodyWithoutLengthCountsEachDownloadAsNineTenthsAtOnce) {
    // Each of the three downloads jumps to 0.9 of its third at its first
    // piece: (0.9 + i) / 3 in single precision, cut to whole percents.
    for (const char* component : {"rustc", "cargo", "rust-std"}) dist.serve_as(component, {.chunked = true});
    Ran r = run({"rust", "install"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // 0.9 / 3 falls a hair under 0.3 in single precision, which gives 29 and not 30; 1.9 / 3 gives
    // 63 and 2.9 / 3 gives 96. The end of the first download, at 33, is less than ten points past
    // 29 and so gets no line, and 96 is above 90, so no 100 follows.
    EXPECT_EQ(r.err, "29%\n63%\n96%\n");
}

TEST_F(RustCommand, ADownloadThatIsNotThePinnedFileInstallsNothing) {
    // Bytes other than the pinned ones: refused before they are unpacked.
    dist.publish("rust-std", FakeRustDist::component_archive("rust-std-x86_64-unknown-linux-gnu", {}), "other bytes");
    Ran r = run({"rust", "install"});
    EXPECT_EQ(r.exit_code, 1);
    // Searched for and not compared whole, because the progress of the downloads is on the same
    // stream ahead of the error.
    EXPECT_NE(r.err.find("error: Rust 1.99.1 (rust-std): rust-std-1.99.1-x86_64-unknown-linux-gnu.tar.gz doesn't "
                         "match its signed checksum (corrupted or tampered with), so it was not installed. Try "
                         "again.\n"),
              std::string::npos)
        << r.err;
    // The components are unpacked in the order rustc, cargo, rust-std, so the first two are
    // already in the staging folder when the third is refused. They don't count as an
    // installation: status looks at `toolchain`, which was never made.
    EXPECT_TRUE(fs::exists(staging / "bin" / "rustc"));
    EXPECT_TRUE(fs::exists(staging / "bin" / "cargo"));
    EXPECT_FALSE(fs::exists(toolchain));
    EXPECT_EQ(run({"rust"}).out, std::string(not_installed) + std::string(can_link));

    // A body running past its pinned size stops there with the same text,
    // rather than filling the disk before its digest is known.
    dist.publish("rust-std", FakeRustDist::component_archive("rust-std-x86_64-unknown-linux-gnu", {}));
    // 1 TiB, sent without a length, so the launcher has to notice the excess by counting what
    // arrives. The ull suffix is needed because an int can't be shifted by 40.
    dist.serve_as("rust-std", {.generated_size = 1ull << 40, .chunked = true});
    r = run({"rust", "install"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("error: Rust 1.99.1 (rust-std): rust-std-1.99.1-x86_64-unknown-linux-gnu.tar.gz doesn't "
                         "match its signed checksum"),
              std::string::npos)
        << r.err;

    // A cut body.
    dist.serve_as("cargo", {.cut_after = 10});
    r = run({"rust", "install"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("error: Rust 1.99.1 (cargo): Download interrupted: "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(toolchain));
}

TEST_F(RustCommand, AnInstallCutShortOrHalfMarkedIsDoneAgain) {
    // What a killed install leaves: a staging folder and a part file.
    fs::create_directories(staging / "bin");
    // This old rustc exits with 3. If it survived into the new toolchain, the install below could
    // not print the version line.
    platform::write_atomically(staging / "bin" / "rustc", "#!/bin/sh\nexit 3\n").value();
    platform::write_atomically(home / "rust" / ".cargo-1.99.1-x86_64-unknown-linux-gnu.tar.gz.part-4242", "x").value();
    // A toolchain folder whose marker is a folder is not installed.
    fs::create_directories(toolchain / ".installed");
    EXPECT_EQ(run({"rust"}).out, std::string(not_installed) + std::string(can_link));
    Ran r = run({"rust", "install"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, installed_line());
    // The staging folder and the part file of the dead install are swept too, not just the
    // toolchain replaced.
    EXPECT_EQ(std::distance(fs::directory_iterator(home / "rust"), fs::directory_iterator()), 1);
    // No marker at all: not installed either.
    fs::remove(toolchain / ".installed");
    EXPECT_EQ(run({"rust"}).out, std::string(not_installed) + std::string(can_link));
}

TEST_F(RustCommand, ABuildOrInstallHoldingTheLockMakesInstallAndRemoveWait) {
    fs::create_directories(home / "native");
    // The test process holds the lock for the whole loop, so a launcher that blocked on it would
    // never return. Both commands give up with exit code 1 instead.
    auto held = platform::open_locked(home / "native" / ".build.lock", platform::LockMode::Exclusive);
    ASSERT_TRUE(held);
    // The first element spells out its type because the list's element type is deduced from it;
    // the bare braces of the second give none.
    for (const auto& args : {std::vector<std::string>{"rust", "install"}, {"rust", "remove"}}) {
        Ran r = run(args);
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_EQ(r.err, "error: A native build or cache cleanup is running. Try again when it finishes.\n");
    }
    // The lock is taken before anything is fetched, so a refused install costs no download.
    EXPECT_EQ(dist.requests(), 0u);
    // Two installs at once: one installs, the other is refused or finds it installed.
    *held = platform::LockFile{};
    const auto both = support::run_together(cli_test::launcher_path(), {{"rust", "install"}, {"rust", "install"}}, env());
    // Timing decides the outcome: overlapping runs give one success and one refusal, runs that
    // happen to follow each other give two successes. So the test asks for at least one and not
    // exactly one.
    int installed = 0;
    for (const auto& ran : both) {
        if (ran.exit_code == 0) ++installed;
        else EXPECT_EQ(ran.err, "error: A native build or cache cleanup is running. Try again when it finishes.\n");
    }
    EXPECT_GE(installed, 1);
    EXPECT_EQ(*platform::read_bytes(toolchain / ".installed"), "1.99.1");
}

TEST(RustCommandReal, DebiansRustPackedAsTheReleaseInstallsAndCompilesFromItsOwnFolder) {
    cli_test::TempDir dir;
    FakeRustDist dist{FakeRustDist::Real{}};
    const auto home = dir / "launcher";
    const auto toolchain = home / "rust" / "1.99.1-x86_64-unknown-linux-gnu";
    const auto env = launcher_env(dir, dist);
    Ran r = support::run_program(cli_test::launcher_path(), {"rust", "install"}, env);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The packed compiler reports Debian's own version, not 1.99.1, so the expected line is built
    // from what /usr/bin/rustc says, cut at its first newline. The folder keeps the pinned name
    // all the same.
    const Ran debian = support::run_program("/usr/bin/rustc", {"--version"}, {});
    ASSERT_FALSE(debian.out.empty());
    EXPECT_EQ(r.out, fmt::format("{} in {}\n", debian.out.substr(0, debian.out.find('\n')), toolchain.string()));

    // The unpacked compiler's standard library is its own folder's, and it
    // links a program with the computer's cc.
    const auto rustc = (toolchain / "bin" / "rustc").string();
    // A compiler that still looked for its library where Debian keeps it would print another
    // folder here.
    EXPECT_EQ(support::run_program(rustc, {"--print", "sysroot"}, {}).out, toolchain.string() + "\n");
    platform::write_atomically(dir / "hello.rs", "fn main() { println!(\"hello\"); }\n").value();
    r = support::run_program(rustc, {"-o", (dir / "hello").string(), (dir / "hello.rs").string()}, {});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(support::run_program((dir / "hello").string(), {}, {}).out, "hello\n");
}

TEST(RustCommandProblems, ARustcThatFailsOrNoCompilerToLinkWithIsSaid) {
    cli_test::TempDir dir;
    FakeRustDist dist;
    // Published without differing bytes, so it passes the digest check and the failure comes when
    // the launcher starts it. The 0755 mode lets it be run, and the spaces around "boom" show that
    // its message is trimmed.
    dist.publish("rustc", FakeRustDist::component_archive(
                              "rustc", {{"bin/rustc", ArchiveEntry::Kind::File, "#!/bin/sh\necho ' boom ' >&2\nexit 1\n",
                                         0755}}));
    auto env = launcher_env(dir, dist);
    Ran r = support::run_program(cli_test::launcher_path(), {"rust", "install"}, env);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("error: Rust 1.99.1 doesn't start: boom\n"), std::string::npos) << r.err;
    // The toolchain is in place after the failed install, so status tries the same rustc and
    // reports the same error instead of "not installed". Nothing is downloaded, so the whole error
    // output can be compared.
    r = support::run_program(cli_test::launcher_path(), {"rust"}, env);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "error: Rust 1.99.1 doesn't start: boom\n");

    // A PATH without cc: the link sentence.
    fs::remove_all(dir / "launcher" / "rust");
    fs::create_directories(dir / "bin");
    // The new PATH holds just this one name, so sh is found and cc is not.
    fs::create_symlink("/bin/sh", dir / "bin" / "sh");
    env["PATH"] = (dir / "bin").string();
    r = support::run_program(cli_test::launcher_path(), {"--json", "rust"}, env);
    EXPECT_EQ(r.out,
              "{\n  \"pinned\": \"1.99.1\",\n  \"host\": \"x86_64-unknown-linux-gnu\",\n  \"installed\": null,\n"
              "  \"version\": null,\n"
              "  \"link\": \"This computer can't link the game: Rust needs a C compiler (cc) on the PATH, such as "
              "Debian's gcc.\"\n}\n");
}

// A launcher built without the downloads' digests (the default build) still
// has its platform's row: it downloads nothing, says so in the status, and
// finds and uses a toolchain put in its folder by hand.
TEST(RustCommandUnpinned, NothingIsDownloadedAndAToolchainPutInItsFolderIsUsed) {
    cli_test::TempDir dir;
    FakeRustDist dist;
    const auto home = dir / "launcher";
    const auto toolchain = home / "rust" / "1.99.1-x86_64-unknown-linux-gnu";
    // false leaves the digests out, which makes this launcher act like the default build.
    const auto env = launcher_env(dir, dist, false);
    const auto run = [&](const std::vector<std::string>& args) {
        return support::run_program(cli_test::launcher_path(), args, env);
    };
    // One sentence for two uses: status prints it as its first line and succeeds, install prints
    // it after "error: " and fails.
    const auto cannot = fmt::format(
        "This launcher was built without the digests of Rust 1.99.1's downloads, so it can't download Rust. Put Rust "
        "1.99.1 for x86_64-unknown-linux-gnu in {}, with a file .installed in it, or use a launcher built with them.",
        toolchain.string());

    Ran r = run({"rust"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, cannot + "\n" + std::string(can_link));
    r = run({"--json", "rust", "status"});
    EXPECT_NE(r.out.find("\"host\": \"x86_64-unknown-linux-gnu\",\n  \"installed\": null,"), std::string::npos)
        << r.out;
    r = run({"rust", "install"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err, "error: " + cannot + "\n");
    EXPECT_EQ(dist.requests(), 0u);
    EXPECT_FALSE(fs::exists(home / "rust" / ".1.99.1-x86_64-unknown-linux-gnu.partial"));

    fs::create_directories(toolchain / "bin");
    platform::write_atomically(toolchain / "bin" / "rustc", "#!/bin/sh\necho 'rustc 1.99.1 (by hand)'\n").value();
    // The script needs the execute permission, because the launcher runs it to learn its version.
    fs::permissions(toolchain / "bin" / "rustc", fs::perms::owner_all);
    platform::write_atomically(toolchain / ".installed", "1.99.1").value();
    // "(by hand)" comes from the script's output and not from the marker, which shows that status
    // asks the placed compiler itself.
    const auto placed = fmt::format("rustc 1.99.1 (by hand) in {}\n", toolchain.string());
    EXPECT_EQ(run({"rust"}).out, placed + std::string(can_link));
    r = run({"--json", "rust"});
    EXPECT_NE(r.out.find(fmt::format("\"installed\": \"{}\",\n  \"version\": \"rustc 1.99.1 (by hand)\"",
                                     toolchain.string())),
              std::string::npos)
        << r.out;
    // The search for an installed toolchain comes before the refusal to download, so install
    // succeeds here even without digests.
    r = run({"rust", "install"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, placed);
    EXPECT_EQ(dist.requests(), 0u);
}

TEST(RustCommandProblems, RemovingTakesALinkAwayAndLeavesWhatItPointsAt) {
    cli_test::TempDir dir;
    const auto home = dir / "launcher";
    fs::create_directories(home);
    // The folder behind the link has content, so a removal that followed the link would be noticed
    // by its loss.
    fs::create_directories(dir / "elsewhere" / "keep");
    fs::create_directory_symlink(dir / "elsewhere", home / "rust");
    Ran r = support::run_program(cli_test::launcher_path(), {"rust", "remove"},
                                 {{"HOME", dir.path().string()}, {"TORVANE_LAUNCHER_HOME", home.string()}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // symlink_status looks at the link itself. A plain exists(home / "rust") follows it, and would
    // also say false for a link left behind with its target gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(home / "rust")));
    EXPECT_TRUE(fs::exists(dir / "elsewhere" / "keep"));
}

}  // namespace
