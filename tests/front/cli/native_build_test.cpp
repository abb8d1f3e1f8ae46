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

#include "platform/files.hpp"
#include "platform/locks.hpp"
#include "process.hpp"
#include "support/fake_github.hpp"
#include "support/fake_rust_dist.hpp"
#include "support/git_repository.hpp"
#include "support/overrides.hpp"
#include "support/prepared_build.hpp"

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

bool has_step(const std::vector<std::string>& lines, std::string_view start) {
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(start); });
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
    fs::path overrides;

    void SetUp() override {
        const auto bare = dir / "game.git";
        const auto commits = support::make_bare_repository(
            bare, {{fixture_files("game"), "2026-10-01T10:00:00Z"}, {{{"NOTES", "later\n"}}, "2026-10-02T10:00:00Z"}});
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
    void add_mod(const std::string& id, const std::string& says, const std::string& extra = "") {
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
    Ran run(std::vector<std::string> args) const {
        return support::run_program(cli_test::launcher_path(), args,
                                    {{"HOME", dir.path().string()},
                                     {"TORVANE_HOME", (dir / "game").string()},
                                     {"TORVANE_LAUNCHER_HOME", home.string()},
                                     {"TORVANE_ENDPOINT_OVERRIDES", overrides.string()},
                                     {"TORVANE_TEST_RUST_PINS", dist.pins()},
                                     {"PATH", "/usr/bin:/bin"}});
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
    std::size_t at = 0;
    for (const auto& step : in_order) {
        while (at < shown.size() && !shown[at].starts_with(step)) ++at;
        EXPECT_LT(at, shown.size()) << "missing in order: " << step << "\n" << first.err;
    }
    EXPECT_EQ(std::ranges::adjacent_find(shown), shown.end()) << "a line repeats the one above it\n" << first.err;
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
    EXPECT_NE(platform::read_text(home / "instances.json").value_or("").find(tag), std::string::npos);
    EXPECT_FALSE(fs::exists(native / "mods.incoming"));
    EXPECT_FALSE(fs::exists(native / "programs"));
    // The built client starts the mod's hooks.
    Ran played = support::run_program(version / "torvane-client", {}, {});
    EXPECT_EQ(played.exit_code, 0) << played.err;
    EXPECT_NE(played.out.find("fancy: hook ran"), std::string::npos) << played.out;

    // Nothing changed: no compile, no download.
    const auto asked = dist.requests();
    Ran again = build();
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(tag_of(again), tag);
    EXPECT_EQ(steps(again.err).front(), "Up to date (no build needed) (performance)") << again.err;
    EXPECT_EQ(steps(again.err).back(), "Built in 0 s (performance, up to date)") << again.err;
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
}

TEST_F(NativeBuild, RefusalsBeforeAnythingIsCompiled) {
    // The same id twice.
    write(mods / "again" / "torvane-mixin.toml", "[mod]\nid = \"fancy\"\nversion = \"2.0.0\"\n");
    Ran twice = build();
    EXPECT_EQ(twice.exit_code, 1);
    EXPECT_EQ(twice.err.substr(twice.err.find("error: ")), "error: Duplicate native mod id fancy.\n");
    EXPECT_FALSE(fs::exists(native / "target"));
    fs::remove_all(mods / "again");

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

TEST_F(NativeBuild, TheServerExportGoesIntoANewFolderOutsideTheLaunchersOwn) {
    const auto exported = [&](const fs::path& to) {
        return run({"native-build", (mods / "fancy").string(), "--server-output", to.string(), "--trust-native-code"});
    };
    fs::create_directories(dir / "taken");
    fs::create_directory_symlink(home / "versions", dir / "into-versions");
    const std::pair<fs::path, std::string> refused[] = {
        {dir / "taken", (dir / "taken").string() + " already exists. Move it away, or build into another folder."},
        {dir / "new" / "..", "Choose a new folder for the server export."},
        {dir / "into-versions" / "engine", "Export the server outside the launcher's managed folders."},
    };
    for (const auto& [to, text] : refused) {
        Ran r = exported(to);
        EXPECT_EQ(r.exit_code, 1) << to;
        EXPECT_EQ(r.err, "error: " + text + "\n") << to;
    }
    EXPECT_FALSE(fs::exists(native / "target")) << "a refused export builds nothing";

    Ran r = exported(dir / "engine");
    ASSERT_EQ(r.exit_code, 0) << r.err << log();
    EXPECT_EQ(r.out, fmt::format("Built the server engine: {}\nPoint the server at it: set engine.path to this file in the "
                                 "server's server.toml (docs/hosting.md); the launcher writes nothing itself.\n",
                                 (dir / "engine" / "torvane-engine").string()));
    EXPECT_TRUE(fs::is_regular_file(dir / "engine" / "torvane-engine"));
    EXPECT_NE(log().find("\"--no-default-features\""), std::string::npos);
    EXPECT_FALSE(fs::exists(home / "instances.json")) << "no instance is touched";
    EXPECT_FALSE(fs::exists(home / "settings.json"));
}

// The mixins tool as a finished install left it (cargo install --git of its
// repository is what makes one; Debian's cargo cannot check a git source out
// here), so each build applies, caches and reuses the patched source.
TEST_F(NativeBuild, AMixinModIsPatchedInByTheToolAndThePatchedSourceIsReused) {
    const std::string tool_commit = "8e1ef7b3f490cda87ff43e5b4ba4f38c145c8348";
    const auto tool_root = native / "tools" / tool_commit.substr(0, 12);
    Ran installed = support::run_program(
        "/usr/bin/cargo",
        {"install", "--offline", "--locked", "--path", (fixtures / "torvane-mixins").string(), "--root", tool_root.string()},
        {{"PATH", "/usr/bin:/bin"}, {"HOME", dir.path().string()}, {"CARGO_HOME", (dir / "cargo-home").string()},
         {"CARGO_TARGET_DIR", (dir / "tool-target").string()}});
    ASSERT_EQ(installed.exit_code, 0) << installed.err;
    write(tool_root / ".torvane-revision", tool_commit);
    fs::remove_all(mods / "fancy");
    // A bundle whose mixin pins the tool's commit.
    write(mods / "glow" / "torvane-native.json", fmt::format(R"({{"id":"glow","mixins":"{}"}})", tool_commit));
    write(mods / "glow" / "mixins" / "glow" / "torvane-mixin.toml",
          "[mod]\nid = \"glow\"\nversion = \"1.0.0\"\n\n[[injection]]\nid = \"shine\"\ntarget = \"started\"\n");
    write(mods / "glow" / "mixins" / "glow" / "inject" / "shine.rs", "println!(\"glow mixin ran\");\n");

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
    write(mods / "glow" / "mixins" / "glow" / "torvane-mixin.toml",
          "[mod]\nid = \"glow\"\nversion = \"1.0.0\"\n\n[[injection]]\nid = \"shine\"\ntarget = \"nowhere\"\n");
    Ran failing = build();
    EXPECT_EQ(failing.exit_code, 1);
    EXPECT_TRUE(has_step(steps(failing.err), "glow was left out")) << failing.err;
    EXPECT_NE(failing.err.find("glow (shine): E12: no target nowhere"), std::string::npos) << failing.err;
    EXPECT_FALSE(fs::exists(native / "mixins.incoming"));
}

}  // namespace
