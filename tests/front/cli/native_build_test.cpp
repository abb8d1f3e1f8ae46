// `native-build` run for real: Debian's Rust served as the pinned toolchain
// by the fake distribution server, the fixture game's source from a fake
// GitHub at a tagged commit, a native mod with an API crate, and cargo
// compiling offline.
#include <gtest/gtest.h>

#include <algorithm>
#include <ranges>
#include <filesystem>
#include <fstream>
#include <regex>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "process.hpp"
#include "shell_messages/job_message.hpp"
#include "support/fake_github.hpp"
#include "support/fake_rust_dist.hpp"
#include "support/git_repository.hpp"
#include "support/overrides.hpp"
#include "support/prepared_build.hpp"
#include "support/registry_fixture/registry_fixture.hpp"
#include "support/scoped.hpp"
#include "window_jobs/window_jobs.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::Ran;

const fs::path fixtures = fs::path(TORVANE_SOURCE_ROOT) / "tests" / "fixtures" / "native";

std::vector<std::pair<std::string, std::string>> fixture_files(const std::string& name) {
    const auto root = fixtures / name;
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files.emplace_back(fs::relative(entry.path(), root).generic_string(), *platform::read_bytes(entry.path()));
    return files;
}

void write(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Standard error's lines without their "[mm:ss] " prefix.
std::vector<std::string> steps(const std::string& err) {
    std::vector<std::string> lines;
    static const std::regex prefix(R"(^\[\d\d:\d\d\] )");
    std::size_t at = 0;
    while (at < err.size()) {
        auto end = err.find('\n', at);
        if (end == std::string::npos) end = err.size();
        auto line = err.substr(at, end - at);
        if (std::regex_search(line, prefix)) lines.push_back(std::regex_replace(line, prefix, ""));
        at = end + 1;
    }
    return lines;
}

// The cargo subcommands build.log shows run, in order ("$ " lines of cargo).
std::vector<std::string> cargo_runs(const std::string& log) {
    static const std::regex line(R"re((?:^|\n)\$ "[^"]*/cargo" "([a-z]+)")re");
    std::vector<std::string> runs;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) runs.push_back((*it)[1].str());
    return runs;
}

bool has_step(const std::vector<std::string>& lines, std::string_view start) {
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(start); });
}

// Each of `in_order` begins some line of `shown`, in that order.
void expect_steps_in_order(const std::vector<std::string>& shown, const std::vector<std::string>& in_order) {
    std::size_t at = 0;
    for (const auto& step : in_order) {
        while (at < shown.size() && !shown[at].starts_with(step)) ++at;
        EXPECT_LT(at, shown.size()) << "missing in order: " << step << "\n" << fmt::format("{}", fmt::join(shown, "\n"));
    }
}

struct NativeBuild : ::testing::Test {
    cli_test::TempDir dir;
    support::FakeRustDist dist{support::FakeRustDist::Real{}};
    support::FakeGithub github;
    fs::path home = dir / "launcher";
    fs::path native = home / "native";
    fs::path mods = dir / "mods";
    std::string older;  // the game a commit before
    std::string game;   // the tagged commit
    std::vector<std::pair<std::string, std::string>> later_files;  // what the tagged commit adds
    fs::path overrides;

    void SetUp() override {
        const auto bare = dir / "game.git";
        later_files.emplace_back("NOTES", "later\n");
        const auto commits = support::make_bare_repository(
            bare, {{fixture_files("game"), "2026-10-01T10:00:00Z"}, {later_files, "2026-10-02T10:00:00Z"}});
        older = commits[0];
        game = commits[1];
        ASSERT_TRUE(support::git_output(bare, {"tag", "v1.4.0", game}));
        github.serve_repository("torvane-rust/torvane", bare);
        const auto web = github.http().url("/");
        write_overrides({});
        // The base version: installed and prepared, with an x86-64 program as its client.
        const auto base = support::lay_out_build(home / "versions", "v1.4.0");
        fs::copy_file("/bin/true", base / "torvane-client", fs::copy_options::overwrite_existing);
        fs::create_directories(dir / "game" / "instances" / "t");
        add_mod("fancy", "fancy: hook ran");
    }
    void write_overrides(std::vector<std::pair<std::string, std::string>> more) {
        const auto web = github.http().url("/");
        more.insert(more.end(), {{"https://api.github.com/", web},
                                 {"https://github.com/", web},
                                 {"https://raw.githubusercontent.com/", web},
                                 {"https://codeload.github.com/", web},
                                 {"https://static.rust-lang.org/", dist.http().url("/")}});
        overrides = support::write_endpoint_overrides(dir.path(), more);
    }
    void add_mod(const std::string& id, const std::string& says, const std::string& extra = "") const {
        write(mods / id / "torvane-mixin.toml",
              fmt::format("[mod]\nid = \"{}\"\nversion = \"1.0.0\"\n\n[api]\npath = \"api\"\n{}", id, extra));
        write(mods / id / "api" / "Cargo.toml",
              fmt::format("[package]\nname = \"{}-api\"\nversion = \"1.0.0\"\nedition = \"2024\"\n\n"
                          "[dependencies]\ntorvane-client = \"0.1\"\n",
                          id));
        write(mods / id / "api" / "src" / "lib.rs",
              fmt::format("struct Mod;\nimpl torvane_client::mod_api::Hooks for Mod {{\n"
                          "    fn started(&self) {{ println!(\"{}\"); }}\n}}\n"
                          "pub fn hooks() -> Box<dyn torvane_client::mod_api::Hooks> {{ Box::new(Mod) }}\n",
                          says));
    }
    // The mixins tool as a finished install of its pinned commit leaves it
    // (cargo install --git of its repository is what makes one; Debian's
    // cargo cannot check a git source out: its libgit2 is older than the one
    // it was built for).
    static constexpr std::string_view tool_commit = "8e1ef7b3f490cda87ff43e5b4ba4f38c145c8348";
    void install_mixins_tool() const {
        const auto tool_root = native / "tools" / std::string(tool_commit.substr(0, 12));
        Ran installed = support::run_program("/usr/bin/cargo",
                                             {"install", "--offline", "--locked", "--path",
                                              (fixtures / "torvane-mixins").string(), "--root", tool_root.string()},
                                             {{"PATH", "/usr/bin:/bin"},
                                              {"HOME", dir.path().string()},
                                              {"CARGO_HOME", (dir / "cargo-home").string()},
                                              {"CARGO_TARGET_DIR", (dir / "tool-target").string()}});
        ASSERT_EQ(installed.exit_code, 0) << installed.err;
    }
    // A bundle with one mixin pinning the tool's commit: `code` goes in at
    // the game's marker for `target`.
    void add_mixin(const std::string& id, const std::string& injection, const std::string& target,
                   const std::string& code) const {
        write(mods / id / "torvane-native.json", fmt::format(R"({{"id":"{}","mixins":"{}"}})", id, tool_commit));
        write(mods / id / "mixins" / id / "torvane-mixin.toml",
              fmt::format("[mod]\nid = \"{}\"\nversion = \"1.0.0\"\n\n[[injection]]\nid = \"{}\"\ntarget = \"{}\"\n", id,
                          injection, target));
        write(mods / id / "mixins" / id / "inject" / (injection + ".rs"), code);
    }
    std::string record_of(const std::string& tag) const {
        return platform::read_text(home / "versions" / tag / "native-mods.json").value_or("");
    }
    Ran run(std::vector<std::string> args) const {
        return support::run_program(cli_test::launcher_path(), args, environment());
    }
    Ran build(std::vector<std::string> extra = {}) const {
        std::vector<std::string> args = {"native-build", mods.string(), "--trust-native-code", "--instance", "t"};
        args.insert(args.end(), extra.begin(), extra.end());
        return run(args);
    }
    std::string tag_of(const Ran& r) const {
        static const std::regex line(R"(^(native-[0-9a-f]{7}-[0-9a-f]{12}) built and selected for its instance \(\d+ s\)\.\n$)");
        std::smatch found;
        return std::regex_match(r.out, found, line) ? found[1].str() : "";
    }
    std::string log() const { return platform::read_text(native / "build.log").value_or(""); }
    std::map<std::string, std::string> environment() const {
        return {{"HOME", dir.path().string()},
                {"TORVANE_GITHUB_TOKEN", "not-for-mods"},
                {"TORVANE_HOME", (dir / "game").string()},
                {"TORVANE_LAUNCHER_HOME", home.string()},
                {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                {"TORVANE_TEST_RUST_PINS", dist.pins()},
                {"PATH", "/usr/bin:/bin"}};
    }
};

TEST_F(NativeBuild, FirstBuildThenUpToDateThenIncremental) {
    Ran first = build();
    ASSERT_EQ(first.exit_code, 0) << first.err << log();
    const auto tag = tag_of(first);
    ASSERT_TRUE(tag.starts_with("native-" + game.substr(0, 7))) << first.out;
    const auto shown = steps(first.err);
    const std::vector<std::string> in_order = {"First build: the whole game (several minutes) (performance)",
                                               "Downloading Rust 1.99.1 (once): ",
                                               "Downloading Torvane's source at " + game.substr(0, 7),
                                               "Compiling the game (performance): ",
                                               "Installing the build",
                                               "Built in "};
    expect_steps_in_order(shown, in_order);
    EXPECT_TRUE(shown.back().ends_with("(performance, first build)")) << first.err;

    const auto version = home / "versions" / tag;
    EXPECT_TRUE(fs::is_regular_file(version / ".installed"));
    const auto record = platform::read_text(version / "native-mods.json").value_or("");
    EXPECT_TRUE(record.starts_with(fmt::format(
        R"({{"base":"v1.4.0","torvane":"{}","base_torvane":"{}","pinned_by":[],"on_base":false,"torvane_mixins":"5a64af938ec86b00d53d16a408aabc0038fb3e57","hooks":null,"rust":"1.99.1","profile":"performance","target":"client","rust_target":null,"mods":[{{"id":"fancy","version":"1.0.0","sha256":")",
        game, game)))
        << record;
    EXPECT_TRUE(record.ends_with(R"("}],"left_out":[]})")) << record;
    EXPECT_TRUE(log().ends_with("Build completed.\n")) << log();
    const std::vector<std::string> every_run = {"fetch", "metadata", "fetch", "build"};
    EXPECT_EQ(cargo_runs(log()), every_run) << log();
    EXPECT_NE(platform::read_text(home / "instances.json").value_or("").find(tag), std::string::npos);
    EXPECT_FALSE(fs::exists(native / "mods.incoming"));
    EXPECT_FALSE(fs::exists(native / "programs"));
    // The built client starts the mod's hooks, played as the instance's own version.
    ASSERT_EQ(run({"account", "offline", "Steve"}).exit_code, 0);
    Ran played = run({"play", "--instance", "t"});
    EXPECT_EQ(played.exit_code, 0) << played.err;
    EXPECT_NE(played.out.find("fancy: hook ran"), std::string::npos) << played.out << played.err;

    // Nothing changed: no compile, no download; with --json the version and its seconds as one document.
    const auto asked = dist.requests();
    Ran again = build({"--json"});
    ASSERT_EQ(again.exit_code, 0) << again.err;
    static const std::regex built(R"re(^\{\n  "version": "([^"]+)",\n  "seconds": \d+\n\}\n$)re");
    std::smatch told;
    ASSERT_TRUE(std::regex_match(again.out, told, built)) << again.out;
    EXPECT_EQ(told[1].str(), tag);
    EXPECT_EQ(steps(again.err).front(), "Up to date (no build needed) (performance)") << again.err;
    // How long the check takes depends on the machine's load: only the words are the program's.
    const std::string done = steps(again.err).back();
    const std::string_view head = "Built in ", tail = " s (performance, up to date)";
    ASSERT_TRUE(done.starts_with(head) && done.ends_with(tail) && done.size() > head.size() + tail.size()) << again.err;
    EXPECT_TRUE(std::ranges::all_of(done.substr(head.size(), done.size() - head.size() - tail.size()),
                                    [](char c) { return c >= '0' && c <= '9'; }))
        << again.err;
    EXPECT_EQ(dist.requests(), asked);
    EXPECT_EQ(log().find("$ "), std::string::npos) << log();

    // One changed byte in the mod: an incremental build under a new tag.
    add_mod("fancy", "fancy: hook ran!");
    Ran changed = build();
    ASSERT_EQ(changed.exit_code, 0) << changed.err << log();
    EXPECT_NE(tag_of(changed), tag);
    EXPECT_EQ(steps(changed.err).front(), "Incremental rebuild: mods fancy (performance)") << changed.err;
    Ran replayed = support::run_program(home / "versions" / tag_of(changed) / "torvane-client", {}, {});
    EXPECT_NE(replayed.out.find("fancy: hook ran!"), std::string::npos) << replayed.out;
    // The incremental build runs every step of the first; cargo itself finds the work done.
    EXPECT_EQ(cargo_runs(log()), every_run) << log();

    // A new version in the mod's crate changes the resolved lock.
    const auto api_manifest = mods / "fancy" / "api" / "Cargo.toml";
    auto manifest = platform::read_text(api_manifest).value();
    manifest.replace(manifest.find("1.0.0"), 5, "1.0.1");
    write(api_manifest, manifest);
    Ran relocked = build();
    ASSERT_EQ(relocked.exit_code, 0) << relocked.err << log();
    EXPECT_EQ(cargo_runs(log()), every_run) << log();
    EXPECT_NE(platform::read_text(native / "stage" / "Cargo.lock").value_or("").find("\"1.0.1\""), std::string::npos);

    // A kept stage whose lock is not cargo's is resolved anew.
    write(native / "stage" / "Cargo.lock", "# not cargo's\n");
    add_mod("fancy", "fancy: hook ran!!");
    write(api_manifest, manifest);
    Ran restaged = build();
    ASSERT_EQ(restaged.exit_code, 0) << restaged.err << log();
    EXPECT_EQ(cargo_runs(log()), every_run) << log();
    Ran replayed_again = support::run_program(home / "versions" / tag_of(restaged) / "torvane-client", {}, {});
    EXPECT_NE(replayed_again.out.find("fancy: hook ran!!"), std::string::npos) << replayed_again.out;

    // Past the cache limit, the build's end empties cargo's output and says so.
    ASSERT_EQ(run({"settings", "native-cache-gib", "10"}).exit_code, 0);
    const auto big = native / "target" / "fast" / "big";
    { std::ofstream(big, std::ios::binary); }
    fs::resize_file(big, 11ull << 30);  // sparse
    Ran trimmed = build();
    ASSERT_EQ(trimmed.exit_code, 0) << trimmed.err;
    EXPECT_FALSE(fs::exists(big));
    static const std::regex cleared(R"(\nCleared (\d+) bytes of native build cache\. The next changed build will compile from scratch\.\n)");
    std::smatch found;
    const auto logged = log();
    ASSERT_TRUE(std::regex_search(logged, found, cleared)) << logged;
    EXPECT_GT(std::stoull(found[1].str()), 11ull << 30);
}

// The default build has no digests to download Rust with: Debian's rustc and
// cargo put by hand in the toolchain's folder, with its marker, are what it
// compiles with, and nothing is asked of the distribution server.
TEST_F(NativeBuild, AToolchainPutInItsFolderByHandBuildsWithoutPinsOrDownloads) {
    const auto toolchain = home / "rust" / "1.99.1-x86_64-unknown-linux-gnu";
    fs::create_directories(toolchain);
    for (const char* component : {"rustc", "cargo", "rust-std"}) {
        Ran unpacked = support::run_program("/bin/tar", {"-xzf", support::FakeRustDist::real_archive(component).string(),
                                                         "-C", toolchain.string(), "--strip-components=2"},
                                            {});
        ASSERT_EQ(unpacked.exit_code, 0) << unpacked.err;
    }
    write(toolchain / ".installed", "1.99.1");
    auto env = environment();
    env.erase("TORVANE_TEST_RUST_PINS");
    Ran built = support::run_program(cli_test::launcher_path(),
                                     {"native-build", mods.string(), "--trust-native-code", "--instance", "t"}, env);
    ASSERT_EQ(built.exit_code, 0) << built.err << log();
    EXPECT_FALSE(has_step(steps(built.err), "Downloading Rust")) << built.err;
    EXPECT_EQ(dist.requests(), 0u);
    EXPECT_NE(log().find(fmt::format("$ \"{}\" \"build\"", (toolchain / "bin" / "cargo").string())), std::string::npos)
        << log();
    Ran played = support::run_program(home / "versions" / tag_of(built) / "torvane-client", {}, {});
    EXPECT_NE(played.out.find("fancy: hook ran"), std::string::npos) << played.out << played.err;
}

// A build killed while the game compiles leaves nothing that counts as
// installed, and the instance keeps what it played; the next build succeeds.
TEST_F(NativeBuild, ABuildKilledMidCompileLeavesNothingHalfInstalled) {
    auto env = environment();
    env["LAUNCHER"] = cli_test::launcher_path();
    env["MODS"] = mods.string();
    env["ERR"] = (dir / "killed.err").string();
    Ran killed = support::run_program(
        "/bin/sh",
        {"-c", "\"$LAUNCHER\" native-build \"$MODS\" --trust-native-code --instance t 2>\"$ERR\" & pid=$!\n"
               "i=0; while [ $i -lt 6000 ] && ! grep -q 'Compiling the game' \"$ERR\"; do i=$((i+1)); sleep 0.05; done\n"
               "kill -KILL $pid; wait $pid; echo \"ended $?\""},
        env);
    ASSERT_EQ(killed.out, "ended 137\n") << killed.err << platform::read_text(dir / "killed.err").value_or("");
    const auto instances = platform::read_text(home / "instances.json").value_or("");
    EXPECT_EQ(instances.find("native-"), std::string::npos) << instances;
    Ran listed = run({"versions", "--installed"});
    EXPECT_EQ(listed.out.find("native-"), std::string::npos) << listed.out;

    Ran again = build();
    ASSERT_EQ(again.exit_code, 0) << again.err << log();
    const auto tag = tag_of(again);
    EXPECT_TRUE(fs::is_regular_file(home / "versions" / tag / ".installed"));
    EXPECT_NE(platform::read_text(home / "instances.json").value_or("").find(tag), std::string::npos);
}

TEST_F(NativeBuild, RefusalsBeforeAnythingIsCompiled) {
    // The same id twice.
    write(mods / "again" / "torvane-mixin.toml", "[mod]\nid = \"fancy\"\nversion = \"2.0.0\"\n");
    Ran twice = build();
    EXPECT_EQ(twice.exit_code, 1);
    EXPECT_EQ(twice.err.substr(twice.err.find("error: ")), "error: Duplicate native mod id fancy.\n");
    EXPECT_FALSE(fs::exists(native / "target"));
    fs::remove_all(mods / "again");

    // A link among the files that are copied and built: it is named, never followed.
    write(mods / "lamp" / "torvane-native.json", R"({"id":"lamp"})");
    write(mods / "lamp" / "mixins" / "lamp" / "torvane-mixin.toml", "[mod]\nid = \"lamp\"\nversion = \"1.0.0\"\n");
    fs::create_symlink("/etc/hostname", mods / "lamp" / "mixins" / "lamp" / "notes");
    Ran unreadable = build();
    EXPECT_EQ(unreadable.exit_code, 1);
    EXPECT_EQ(unreadable.err.substr(unreadable.err.find("error: ")),
              fmt::format("error: {} is a link: copy the file instead.\n",
                          (fs::canonical(mods) / "lamp" / "mixins" / "lamp" / "notes").string()));
    EXPECT_FALSE(fs::exists(native / "mods.incoming" / "lamp" / "notes"));
    EXPECT_FALSE(fs::exists(native / "target"));
    fs::remove_all(mods / "lamp");

    // Mods pinned to two commits of the game: the newer is built, and the
    // other mod is named.
    add_mod("a", "a", fmt::format("\n[compatibility]\ntorvane_revision = \"{}\"\n", older));
    add_mod("b", "b", fmt::format("\n[compatibility]\ntorvane_revision = \"{}\"\n", game));
    Ran pinned = build();
    EXPECT_EQ(pinned.exit_code, 1);
    const auto refusal = fmt::format("Made for other Torvane versions: a → {}; the build uses {}.", older.substr(0, 7),
                                     game.substr(0, 7));
    EXPECT_EQ(pinned.err, fmt::format("error: {} They often still build: pass --allow-version-mismatch to try.\n",
                                      refusal));
    EXPECT_TRUE(log().ends_with("The build failed: " + refusal + "\n")) << log();
    EXPECT_FALSE(fs::exists(native / "target"));
    // The server export of the same mods gives the same hint, through the player's language.
    Ran exported = run({"native-build", mods.string(), "--server-output", (dir / "pinned-engine").string(),
                        "--trust-native-code"});
    EXPECT_EQ(exported.exit_code, 1);
    EXPECT_EQ(exported.err, pinned.err);
    EXPECT_FALSE(fs::exists(dir / "pinned-engine"));

    // Another build holds the lock: nothing of its log is touched.
    write(native / "build.log", "the other build's log\n");
    {
        auto held = platform::open_locked(native / ".build.lock", platform::LockMode::Exclusive);
        ASSERT_TRUE(held);
        Ran busy = build();
        EXPECT_EQ(busy.exit_code, 1);
        EXPECT_EQ(busy.err, "error: A native build or cache cleanup is running. Try again when it finishes.\n");
    }
    EXPECT_EQ(log(), "the other build's log\n");
}

// A lock file that is not a file can't be locked, but only another build
// holding it may stop this one: the build runs unlocked, says why in its log
// and leaves the cache untouched.
TEST_F(NativeBuild, AnUnusableLockFileLeavesAWarningAndTheBuildRunsUnlocked) {
    fs::create_directories(native / ".build.lock");
    Ran r = build({"--profile", "dev"});
    ASSERT_EQ(r.exit_code, 0) << r.err << log();
    const auto logged = log();
    EXPECT_TRUE(logged.starts_with(fmt::format("warning: Refusing native cache cleanup at an unexpected file or link: {}\n",
                                               (fs::canonical(native) / ".build.lock").string())))
        << logged;
    EXPECT_TRUE(logged.ends_with("Build completed.\n")) << logged;
    EXPECT_TRUE(fs::is_directory(native / ".build.lock"));
    EXPECT_TRUE(fs::is_regular_file(home / "versions" / tag_of(r) / ".installed"));

    // The server export the same way.
    Ran exported = run({"native-build", mods.string(), "--server-output", (dir / "engine").string(),
                        "--trust-native-code", "--profile", "dev"});
    ASSERT_EQ(exported.exit_code, 0) << exported.err << log();
    EXPECT_TRUE(log().starts_with("warning: Refusing native cache cleanup at an unexpected file or link: ")) << log();
    EXPECT_TRUE(log().ends_with("Build completed.\n")) << log();
    EXPECT_TRUE(fs::is_regular_file(dir / "engine" / "torvane-engine"));
}

TEST_F(NativeBuild, TheServerExportGoesIntoANewFolderOutsideTheLaunchersOwn) {
    const auto exported = [&](const fs::path& to) {
        return run({"native-build", (mods / "fancy").string(), "--server-output", to.string(), "--trust-native-code"});
    };
    fs::create_directories(dir / "taken");
    fs::create_directory_symlink(home / "versions", dir / "into-versions");
    fs::create_directories(native);
    fs::create_directory_symlink(native, dir / "into-native");
    const std::pair<fs::path, std::string> refused[] = {
        {dir / "taken", (dir / "taken").string() + " already exists. Move it away, or build into another folder."},
        {dir / "new" / "..", "Choose a new folder for the server export."},
        {dir / "into-versions" / "engine", "Export the server outside the launcher's managed folders."},
        {dir / "into-native" / "engine", "Export the server outside the launcher's managed folders."},
        {home / "exports" / ".." / "native" / "engine", "Export the server outside the launcher's managed folders."},
    };
    for (const auto& [to, text] : refused) {
        Ran r = exported(to);
        EXPECT_EQ(r.exit_code, 1) << to;
        EXPECT_EQ(r.err, "error: " + text + "\n") << to;
        EXPECT_EQ(log(), "The build failed: " + text + "\n") << to;
    }
    EXPECT_FALSE(fs::exists(native / "target")) << "a refused export builds nothing";

    // With --json the engine's path as one document, as text the path and the hint. Only versions and
    // the native folder are the launcher's: the rest of its data root, and the game's, take an export.
    const auto engine = home / "exports" / "engine";
    Ran r = run({"--json", "native-build", (mods / "fancy").string(), "--server-output", engine.string(),
                 "--trust-native-code"});
    ASSERT_EQ(r.exit_code, 0) << r.err << log();
    EXPECT_EQ(r.out, fmt::format("{{\n  \"engine\": \"{}\"\n}}\n", (engine / "torvane-engine").string()));
    EXPECT_TRUE(fs::is_regular_file(engine / "torvane-engine"));
    EXPECT_NE(log().find("\"--no-default-features\""), std::string::npos);
    const auto engine_out = dir / "game" / "engine-out";
    Ran again = exported(engine_out);
    ASSERT_EQ(again.exit_code, 0) << again.err << log();
    EXPECT_EQ(again.out, fmt::format("Built the server engine: {}\nPoint the server at it: set engine.path to this file in "
                                     "the server's server.toml (docs/hosting.md); the launcher writes nothing itself.\n",
                                     (engine_out / "torvane-engine").string()));
    EXPECT_TRUE(fs::is_regular_file(engine_out / "torvane-engine"));
    EXPECT_FALSE(fs::exists(home / "instances.json")) << "no instance is touched";
    EXPECT_FALSE(fs::exists(home / "settings.json"));
}

// The mixins tool installed, each build applies, caches and reuses the
// patched source.
TEST_F(NativeBuild, AMixinModIsPatchedInByTheToolAndThePatchedSourceIsReused) {
    install_mixins_tool();
    fs::remove_all(mods / "fancy");
    add_mixin("glow", "shine", "started", "println!(\"glow mixin ran\");\n");

    Ran first = build();
    ASSERT_EQ(first.exit_code, 0) << first.err << log();
    const auto shown = steps(first.err);
    EXPECT_FALSE(has_step(shown, "Building torvane-mixins")) << first.err;
    EXPECT_TRUE(has_step(shown, "Applying the mixins")) << first.err;
    const auto tag = tag_of(first);
    Ran played = support::run_program(home / "versions" / tag / "torvane-client", {}, {});
    EXPECT_NE(played.out.find("glow mixin ran"), std::string::npos) << played.out;
    EXPECT_FALSE(fs::exists(native / "mixins.incoming"));

    // The same inputs again, the version gone: the patched source is reused.
    fs::remove_all(home / "versions" / tag);
    Ran again = build();
    ASSERT_EQ(again.exit_code, 0) << again.err << log();
    EXPECT_TRUE(has_step(steps(again.err), "Reusing patched game source")) << again.err;
    EXPECT_FALSE(has_step(steps(again.err), "Applying the mixins")) << again.err;

    // Without the patched source the tool runs again.
    fs::remove_all(home / "versions" / tag);
    fs::remove_all(native / "patched");
    Ran third = build();
    ASSERT_EQ(third.exit_code, 0) << third.err << log();
    EXPECT_TRUE(has_step(steps(third.err), "Applying the mixins")) << third.err;
    EXPECT_FALSE(has_step(steps(third.err), "Building torvane-mixins")) << third.err;

    // A target the game lacks: the tool's error object names the mod, which is
    // left out, and with no mod left the build says so.
    add_mixin("glow", "shine", "nowhere", "println!(\"glow mixin ran\");\n");
    Ran failing = build();
    EXPECT_EQ(failing.exit_code, 1);
    EXPECT_TRUE(has_step(steps(failing.err), "glow was left out")) << failing.err;
    EXPECT_NE(failing.err.find("glow (shine): E12: no target nowhere"), std::string::npos) << failing.err;
    EXPECT_FALSE(fs::exists(native / "mixins.incoming"));
}

// A bundle file beside the mixin that can't be read for the record's digest
// (a link, never followed) leaves the digest out; the mixin is still built.
TEST_F(NativeBuild, AModWhoseSourceDigestCannotBeComputedIsRecordedWithoutOne) {
    install_mixins_tool();
    fs::remove_all(mods / "fancy");
    add_mixin("lamp", "shine", "started", "println!(\"lamp mixin ran\");\n");
    fs::create_symlink("/etc/hostname", mods / "lamp" / "notes");
    Ran r = build();
    ASSERT_EQ(r.exit_code, 0) << r.err << log();
    const auto record = record_of(tag_of(r));
    EXPECT_NE(record.find(R"("mods":[{"id":"lamp","version":"1.0.0","sha256":null}])"), std::string::npos) << record;
    Ran played = support::run_program(home / "versions" / tag_of(r) / "torvane-client", {}, {});
    EXPECT_NE(played.out.find("lamp mixin ran"), std::string::npos) << played.out;
}

// The window's build job on the same chain: the instance's switched-on
// bundle is unpacked, patched in by the tool and compiled; the window hears
// each step, then one end with the new tag, and the instance plays it.
TEST_F(NativeBuild, TheWindowsJobBuildsTheInstancesBundlesAndPinsIt) {
    install_mixins_tool();
    fs::remove_all(mods / "fancy");
    const auto instance = dir / "game" / "instances" / "t";
    fs::create_directories(instance / "torvane-native-mods");
    registry_fixture::write_zip(
        instance / "torvane-native-mods" / "glow.tvnmod",
        {{"torvane-native.json",
          fmt::format(R"({{"schema":1,"id":"glow","version":"1.0.0","game":"26.3","torvane":"{}","mixins":"{}"}})",
                      game, tool_commit)},
         {"mixins/glow/torvane-mixin.toml",
          "[mod]\nid = \"glow\"\nversion = \"1.0.0\"\n[compatibility]\ntorvane_revision = \"" + game +
              "\"\n\n[[injection]]\nid = \"shine\"\ntarget = \"started\"\n"},
         {"mixins/glow/inject/shine.rs", "println!(\"glow mixin ran\");\n"}});
    write(instance / "torvane-mods.txt", "mod.glow: true\n");

    std::vector<std::string> steps_heard;
    std::vector<shell_messages::NativeDone> ends;
    {
        const auto env = environment();
        support::ScopedEnv scoped{{"TORVANE_HOME", std::nullopt}};
        for (const auto& [name, value] : env) scoped.set(name, value);
        const run_context::Folders folders(nullptr, {home, dir / "game"});
        const auto* job = window_jobs::find(window_jobs::jobs(), "native-build");
        ASSERT_NE(job, nullptr);
        const window_jobs::Post post([&](std::string_view, const std::string& json) {
            auto message = shell_messages::decode(json).value();
            if (const auto* step = std::get_if<shell_messages::NativeProgress>(&message)) steps_heard.push_back(step->text);
            if (const auto* done = std::get_if<shell_messages::NativeDone>(&message)) ends.push_back(*done);
            return true;
        });
        job->run(window_jobs::Context{folders}, json::Value(json::Object{{"instance", "t"}}), post);
    }
    ASSERT_EQ(ends.size(), 1u);
    ASSERT_TRUE(ends[0].tag) << ends[0].error.value_or("") << log();
    EXPECT_FALSE(ends[0].error);
    const auto tag = *ends[0].tag;
    EXPECT_TRUE(tag.starts_with("native-" + game.substr(0, 7))) << tag;
    const std::vector<std::string> in_order = {"First build: the whole game (several minutes) (performance)",
                                               "Downloading Torvane's source at " + game.substr(0, 7),
                                               "Applying the mixins", "Compiling the game (performance): ",
                                               "Installing the build", "Built in "};
    expect_steps_in_order(steps_heard, in_order);
    EXPECT_TRUE(log().ends_with("Build completed.\n")) << log();
    EXPECT_NE(platform::read_text(home / "instances.json").value_or("").find(tag), std::string::npos);
    Ran played = support::run_program(home / "versions" / tag / "torvane-client", {}, {});
    EXPECT_NE(played.out.find("glow mixin ran"), std::string::npos) << played.out;
}

// The window's job sends a refusal for the mods' game versions opening with
// the words the window's build-anyway dialog looks for.
TEST_F(NativeBuild, TheWindowsJobSendsAVersionRefusalInTheDialogsWords) {
    fs::remove_all(mods / "fancy");
    const auto instance = dir / "game" / "instances" / "t";
    fs::create_directories(instance / "torvane-native-mods");
    for (const auto& [id, revision] : {std::pair<std::string, std::string>{"a", older}, {"b", game}})
        registry_fixture::write_zip(
            instance / "torvane-native-mods" / (id + ".tvnmod"),
            {{"torvane-native.json",
              fmt::format(R"({{"schema":1,"id":"{}","version":"1.0.0","game":"26.3","torvane":"{}","mixins":"{}"}})", id,
                          revision, tool_commit)},
             {"mixins/" + id + "/torvane-mixin.toml",
              "[mod]\nid = \"" + id + "\"\nversion = \"1.0.0\"\n[compatibility]\ntorvane_revision = \"" + revision +
                  "\"\n"}});
    write(instance / "torvane-mods.txt", "mod.a: true\nmod.b: true\n");

    std::vector<shell_messages::NativeDone> ends;
    {
        const auto env = environment();
        support::ScopedEnv scoped{{"TORVANE_HOME", std::nullopt}};
        for (const auto& [name, value] : env) scoped.set(name, value);
        const run_context::Folders folders(nullptr, {home, dir / "game"});
        const auto* job = window_jobs::find(window_jobs::jobs(), "native-build");
        ASSERT_NE(job, nullptr);
        const window_jobs::Post post([&](std::string_view, const std::string& json) {
            auto message = shell_messages::decode(json).value();
            if (const auto* done = std::get_if<shell_messages::NativeDone>(&message)) ends.push_back(*done);
            return true;
        });
        job->run(window_jobs::Context{folders}, json::Value(json::Object{{"instance", "t"}}), post);
    }
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].tag);
    EXPECT_EQ(ends[0].error, fmt::format("Made for other Torvane versions: a \u2192 {}; the build uses {}.",
                                         older.substr(0, 7), game.substr(0, 7)))
        << log();
}

// A start the window's start job refuses before any build leaves its reason
// as the build log's one line, but never touches the log of a build that runs.
TEST(NativeBuildStart, ARefusedStartIsTheBuildLogsLine) {
    struct Case {
        const char* what;
        bool installed;
        bool lock_held;
    };
    for (const auto& c : {Case{"nothing installed", false, false}, Case{"another build runs", false, true},
                          Case{"no mod turned on", true, false}}) {
        SCOPED_TRACE(c.what);
        cli_test::TempDir dir;
        const auto home = dir / "launcher";
        const auto instance = dir / "game" / "instances" / "t";
        fs::create_directories(instance);
        if (c.installed) support::lay_out_build(home / "versions", "v1.4.0");
        write(home / "native" / "build.log", "an earlier build\nBuild completed.\n");
        std::optional<platform::LockFile> held;
        if (c.lock_held) held = platform::open_locked(home / "native" / ".build.lock", platform::LockMode::Exclusive).value();

        std::vector<shell_messages::NativeStartDecided> ends;
        {
            support::ScopedEnv scoped{{"HOME", dir.path().string()},
                                      {"TORVANE_HOME", (dir / "game").string()},
                                      {"TORVANE_LAUNCHER_HOME", home.string()}};
            const run_context::Folders folders(nullptr, {home, dir / "game"});
            const auto* job = window_jobs::find(window_jobs::jobs(), "native-build-start");
            ASSERT_NE(job, nullptr);
            const window_jobs::Post post([&](std::string_view, const std::string& json) {
                auto message = shell_messages::decode(json).value();
                if (const auto* done = std::get_if<shell_messages::NativeStartDecided>(&message)) ends.push_back(*done);
                return true;
            });
            job->run(window_jobs::Context{folders}, json::Value(json::Object{}), post);
        }
        ASSERT_EQ(ends.size(), 1u);
        ASSERT_TRUE(ends[0].error);
        const auto log = platform::read_text(home / "native" / "build.log").value_or("");
        if (c.lock_held) {
            EXPECT_EQ(log, "an earlier build\nBuild completed.\n");
        } else {
            if (!c.installed) EXPECT_EQ(*ends[0].error, "Install Torvane first.");
            else EXPECT_TRUE(ends[0].error->starts_with("No native mod is turned on in ")) << *ends[0].error;
            EXPECT_EQ(log, *ends[0].error + "\n");
        }
    }
}

// A mod whose patched-in code no longer compiles is blamed through the
// tool's stage record and left out; the others are built without it.
TEST_F(NativeBuild, AModWhoseCodeNoLongerCompilesIsLeftOutAndTheRestBuilt) {
    install_mixins_tool();
    fs::remove_all(mods / "fancy");
    add_mixin("glow", "shine", "started", "println!(\"glow mixin ran\");\n");
    add_mixin("b", "hook", "started", "let count: u32 = \"several\";\nprintln!(\"{count}\");\n");

    Ran r = build();
    ASSERT_EQ(r.exit_code, 0) << r.err << log();
    EXPECT_EQ(std::ranges::count(steps(r.err), std::string("b was left out: made for another Torvane version")), 1)
        << r.err;
    const auto logged = log();
    EXPECT_NE(logged.find("mismatched types"), std::string::npos) << logged;
    const auto lines_of = [&](std::string_view line) {
        std::size_t n = 0;
        for (auto at = logged.find(line); at != std::string::npos; at = logged.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(lines_of("warning: b was left out: made for another Torvane version\n"), 1u) << logged;
    // Each attempt tells the overlap of the mods it found, b among them though the second leaves it out.
    EXPECT_EQ(lines_of("warning: mods b, glow both inject at `started`"), 2u) << logged;
    const auto record = record_of(tag_of(r));
    EXPECT_TRUE(record.ends_with(R"("left_out":[{"id":"b","version":"1.0.0","why":"other-version","with":null}]})"))
        << record;
    Ran played = support::run_program(home / "versions" / tag_of(r) / "torvane-client", {}, {});
    EXPECT_NE(played.out.find("glow mixin ran"), std::string::npos) << played.out;
}

// Mods made for two commits of the game: built on the base's own commit when
// pins are ignored, and with the warning when the mismatch is allowed; the
// dev profile compiles the client without optimising it.
TEST_F(NativeBuild, MismatchedPinsBuildOnTheBaseOrAnywayAndTheDevProfileSkipsOptimising) {
    fs::remove_all(mods / "fancy");
    add_mod("a", "a", fmt::format("\n[compatibility]\ntorvane_revision = \"{}\"\n", older));
    add_mod("b", "b", fmt::format("\n[compatibility]\ntorvane_revision = \"{}\"\n", game));

    Ran ignoring = build({"--ignore-pins"});
    ASSERT_EQ(ignoring.exit_code, 0) << ignoring.err << log();
    const auto tag = tag_of(ignoring);
    const auto record = record_of(tag);
    EXPECT_NE(record.find(fmt::format(R"("torvane":"{}")", game)), std::string::npos) << record;
    EXPECT_NE(record.find(R"("on_base":true)"), std::string::npos) << record;

    Ran allowed = build({"--allow-version-mismatch"});
    ASSERT_EQ(allowed.exit_code, 0) << allowed.err << log();
    EXPECT_EQ(tag_of(allowed), tag);
    EXPECT_NE(log().find(fmt::format("warning: Some mods were made for other Torvane versions (a → {}; the build uses "
                                     "{}). Building anyway on {}.\n",
                                     older.substr(0, 7), game.substr(0, 7), game.substr(0, 7))),
              std::string::npos)
        << log();

    Ran dev = build({"--allow-version-mismatch", "--profile", "dev"});
    ASSERT_EQ(dev.exit_code, 0) << dev.err << log();
    EXPECT_NE(tag_of(dev), tag);
    EXPECT_NE(log().find(R"("--config" "profile.fast.package.torvane-client.opt-level=0")"), std::string::npos) << log();
    EXPECT_NE(record_of(tag_of(dev)).find(R"("profile":"dev")"), std::string::npos) << record_of(tag_of(dev));

    // Only the three names are taken: "fast" with stray white space is refused before anything is built.
    Ran fast = build({"--allow-version-mismatch", "--profile", " fast\n"});
    EXPECT_EQ(fast.exit_code, 2) << fast.err << log();
}

// The game's post-build list names two programs of fancy's API crate: built
// with the game, run in order in the new version with the mod's folders.
struct NativeBuildWithPostBuild : NativeBuild {
    void SetUp() override {
        later_files.emplace_back("native-post-build.json",
                                 R"([{"mod":"fancy","package":"fancy-api","bin":"gen","args":["one","two"]},)"
                                 R"({"mod":"fancy","package":"fancy-api","bin":"second"}])");
        NativeBuild::SetUp();
        // Each appends its name, its arguments and the mod variables it sees
        // (the token too, were it given) to the cache's runs and writes them
        // to the data folder; second fails with exit code 3 while the cache
        // holds "fail".
        for (const std::string bin : {"gen", "second"})
            write(mods / "fancy" / "api" / "src" / "bin" / (bin + ".rs"),
                  fmt::format(R"rs(use std::io::Write;
fn main() {{
    let cache = std::env::var("TORVANE_NATIVE_CACHE_DIR").unwrap();
    let data = std::env::var("TORVANE_NATIVE_DATA_DIR").unwrap();
    if "{0}" == "second" && std::path::Path::new(&cache).join("fail").exists() {{
        eprintln!("boom");
        std::process::exit(3);
    }}
    let mut seen: Vec<String> = std::env::vars().map(|(k, _)| k).filter(|k| k.starts_with("TORVANE_NATIVE_") || k == "TORVANE_GITHUB_TOKEN").collect();
    seen.sort();
    let args: Vec<String> = std::env::args().skip(1).collect();
    let line = format!("{0} [{{}}] {{}}\n", args.join(" "), seen.join(" "));
    let runs = std::path::Path::new(&cache).join("runs");
    std::fs::OpenOptions::new().create(true).append(true).open(runs).unwrap().write_all(line.as_bytes()).unwrap();
    std::fs::write(std::path::Path::new(&data).join("{0}"), line).unwrap();
}}
)rs",
                              bin));
    }
};

TEST_F(NativeBuildWithPostBuild, TheModsProgramsRunInOrderAndAFailingOneInstallsNothing) {
    Ran r = build();
    ASSERT_EQ(r.exit_code, 0) << r.err << log();
    const auto tag = tag_of(r);
    // One line per program, though both read the same.
    const auto shown = steps(r.err);
    EXPECT_EQ(std::ranges::count(shown, std::string("Building fancy's post-build step")), 2) << r.err;
    EXPECT_EQ(std::ranges::count(shown, std::string("Running fancy's post-build step")), 2) << r.err;
    const std::string seen =
        "TORVANE_NATIVE_BUNDLE_DATA_DIR TORVANE_NATIVE_CACHE_DIR TORVANE_NATIVE_DATA_DIR TORVANE_NATIVE_MOD "
        "TORVANE_NATIVE_VERSION_DIR";
    const auto cache = native / "cache" / "fancy";
    EXPECT_EQ(platform::read_text(cache / "runs").value_or(""),
              fmt::format("gen [one two] {0}\nsecond [] {0}\n", seen));
    const auto data = home / "versions" / tag / "native-data" / "fancy";
    EXPECT_TRUE(fs::is_regular_file(data / "gen"));
    EXPECT_TRUE(fs::is_regular_file(data / "second"));

    // The next build's second program fails: no new version, the instance
    // keeps the one it has, the mod's cache stays.
    write(cache / "fail", "");
    add_mod("fancy", "fancy: hook ran!");
    Ran failed = build();
    EXPECT_EQ(failed.exit_code, 1);
    // The end of the output goes on under the error, line by line.
    EXPECT_TRUE(failed.err.ends_with("\nerror: fancy's post-build step failed (exit code: 3). The end of its output, "
                                     "the whole of it in " +
                                     (native / "build.log").string() + ":\nboom\n"))
        << failed.err;
    std::size_t versions = 0;
    for (const auto& entry : fs::directory_iterator(home / "versions"))
        if (entry.path().filename().string().starts_with("native-")) ++versions;
    EXPECT_EQ(versions, 1u) << "only the first build's version";
    EXPECT_NE(platform::read_text(home / "instances.json").value_or("").find(tag), std::string::npos);
    EXPECT_TRUE(fs::is_directory(cache));
}

}  // namespace
