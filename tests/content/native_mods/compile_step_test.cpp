// The game's compile step: cargo's status lines and bar as "Compiling"
// steps, and real compiles of a small fixture workspace with the packed
// Debian toolchain.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "native_mods/api_workspace.hpp"
#include "native_mods/build_steps.hpp"
#include "native_mods/cargo_commands.hpp"
#include "native_mods/compile_step.hpp"
#include "native_mods/native_crates.hpp"
#include "platform/files.hpp"
#include "real_toolchain.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using native_mods::BuildProgress;
using shared_enums::Profile;
using Texts = std::vector<std::string>;

// Checks how cargo's output becomes progress texts and how the compile step reports success and
// failure. Single output lines and small shell commands come first, then real cargo runs on copies
// of fixture workspaces. The sink made here appends each step's text to a vector owned by the
// caller, which must outlive the sink because it is held by reference. RealCompile opens the build
// log in SetUp, and its compile() builds the command and runs the step, so that a test can compare
// the texts, the error, the log and the built program's output.
native_mods::ProgressSink collect(Texts& into) {
    return [&into](const BuildProgress& step) { into.push_back(step.text()); };
}

TEST(CompileProgress, StatusLinesAndTheBarBecomeStepsOnceACrateIsNamed) {
    struct Case {
        std::vector<std::string> lines;
        Texts sent;
    };
    // In the third case the bar's 3/9 sends nothing yet. The Compiling line then names libc and
    // counts one more, giving 4 of 9, and the later 2/9 does not lower it, so the same text is
    // sent twice. In the second case the bar's 41 replaces the 1 counted from the status line.
    // Warnings, a negative count and the Finished line send nothing.
    const std::vector<Case> cases = {
        {{"   Compiling serde v1.0.1"}, {"Compiling the game (dev): 1 crates, now serde"}},
        // A status line and a redrawn bar in one line: an event each.
        {{"\x1b[32m   Compiling\x1b[0m serde v1.0.1\r    Building [==>  ] 41/230: serde"},
         {"Compiling the game (dev): 1 crates, now serde", "Compiling the game (dev): 41 of 230 crates, now serde"}},
        // Counts before any crate's name wait for it; a smaller count keeps the larger.
        {{"    Building [=>   ] 3/9: build-script", "   Compiling libc v0.2.1 (registry)",
          "    Building [=>   ] 2/9: libc"},
         {"Compiling the game (dev): 4 of 9 crates, now libc", "Compiling the game (dev): 4 of 9 crates, now libc"}},
        {{"warning: unused variable", "    Building [=>   ] -1/2: x", "   Finished `fast` profile"}, {}},
    };
    for (const auto& c : cases) {
        Texts sent;
        // A new object for each case, because it carries the counts and the crate's name from one
        // line to the next.
        native_mods::CompileProgress progress;
        for (const auto& line : c.lines) progress.take(line, Profile::Dev, collect(sent));
        EXPECT_EQ(sent, c.sent) << c.lines.front();
    }
}

TEST(CompileStep, ItsFailureSentencesNameTheStepInOneLanguage) {
    // The runner's sentences are English: the step's name in them is too,
    // whatever the window's language.
    support::TempDir dir;
    ASSERT_TRUE(native_mods::reset_build_log(dir.path()));
    auto log = platform::open_log(native_mods::build_log_path(dir.path()));
    ASSERT_TRUE(log);
    // No mods, and the same folder as workspace and unpatched: the commands run here fail before
    // any crate is compiled.
    const native_mods::CompileStep step{.workspace = dir.path(),
                                        .unpatched = dir.path(),
                                        .mods = {},
                                        .profile = Profile::Release,
                                        .log_fd = log->get(),
                                        .log_path = native_mods::build_log_path(dir.path())};
    i18n::set_language(3);  // German, from its shipped catalogue
    const auto run = [&](std::vector<std::string> argv) {
        platform::Command command;
        command.argv = std::move(argv);
        command.environment = {{"PATH", "/usr/bin:/bin"}};
        Texts sent;
        return native_mods::compile_game_step(std::move(command), step, collect(sent));
    };
    // Two different failures: a program that starts and exits with cargo's usual failure code, and
    // one that cannot be started because nothing exists at its path.
    const auto failed = run({"/bin/sh", "-c", "exit 101"});
    const auto missing = run({(dir / "no-cargo").string()});
    // The language is shared by the whole process, so it is set back before the first ASSERT. A
    // failed ASSERT returns at once and would leave German on for the tests that follow.
    i18n::set_language(i18n::english);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().message.starts_with("Compiling the game failed (exit code: 101). ")) << failed.error().message;
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message.starts_with("Could not start Compiling the game: ")) << missing.error().message;
}

struct RealCompile : ::testing::Test {
    support::TempDir dir;
    fs::path root = dir / "build";
    // Needs root, so it has to stay declared after it.
    native_mods::InstalledToolchain toolchain = native_tests::real_toolchain(root);
    platform::FileDescriptor log;

    // A fatal failure here keeps the test's body from running, so the tests can rely on an open
    // log. The descriptor is moved into the fixture because compile() hands on only its number,
    // which is valid only while the fixture holds it open.
    void SetUp() override {
        ASSERT_TRUE(native_mods::reset_build_log(root));
        auto opened = platform::open_log(native_mods::build_log_path(root));
        ASSERT_TRUE(opened);
        log = std::move(*opened);
    }
    // Works on a copy inside the temporary folder, so a test may overwrite sources and cargo may
    // write its target folder without touching the shared fixture.
    fs::path workspace(const std::string& name, const std::string& fixture = "steps") {
        const auto at = dir / name;
        native_tests::copy_fixture(fixture, at);
        return at;
    }
    // The Performance profile builds with cargo's "fast" profile, which is why the tests look for
    // the program in target/fast. Steps go into sent as they arrive, so it can hold some even when
    // the result is an error.
    base::expected<void, native_mods::StepFailure> compile(const fs::path& ws, Texts& sent,
                                                           std::string_view package = "torvane-client") {
        auto command = native_mods::cargo_build_command(root, toolchain, ws, false, ws / "target", Profile::Performance,
                                                        package);
        const native_mods::CompileStep step{.workspace = ws,
                                            .unpatched = ws,
                                            .mods = {},
                                            .profile = Profile::Performance,
                                            .log_fd = log.get(),
                                            .log_path = native_mods::build_log_path(root)};
        return native_mods::compile_game_step(std::move(command), step, collect(sent));
    }
    std::string build_log() const { return *platform::read_text(native_mods::build_log_path(root)); }
};

TEST_F(RealCompile, TheFixtureBuildsUnderAHostileEnvironmentWithItsProgress) {
    const auto ws = workspace("steps");
    Texts sent;
    // Declared outside the block so that the result outlives the hostile variables. They are set
    // both while the command is built and while it runs, and are gone before the built program is
    // started.
    base::expected<void, native_mods::StepFailure> built;
    {
        // Each of these breaks or changes a compile when cargo sees it.
        support::ScopedEnv hostile{{"RUSTFLAGS", "-Cbogus"},        {"RUSTC_WRAPPER", "/bin/false"},
                                   {"rustflags", "-Cbogus"},        {"CARGO_PROFILE_RELEASE_LTO", "bogus"},
                                   {"TORVANE_GITHUB_TOKEN", "secret"}, {"CARGO_BUILD_JOBS", "2"}};
        built = compile(ws, sent);
    }
    ASSERT_TRUE(built) << built.error().message;
    ASSERT_FALSE(sent.empty());
    // Cargo's first status line arrives before any count from the bar, so the first text has no
    // total yet.
    EXPECT_EQ(sent.front(), "Compiling the game (performance): 1 crates, now torvane-client");
    // Searched for anywhere in the list, since how often cargo redraws its bar, and so how many
    // steps are sent, varies between runs.
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Compiling the game (performance): 2 of 3 crates, now torvane-client"),
              sent.end())
        << fmt::format("{}", fmt::join(sent, "\n"));
    EXPECT_EQ(support::run_program((ws / "target" / "fast" / "torvane-client").string(), {}).out, "steps\n");
    const auto text = build_log();
    // The log opens with the command itself, each word in quotes, ahead of cargo's own output.
    EXPECT_TRUE(text.starts_with(fmt::format("$ \"{}\" \"build\"", toolchain.cargo_path().string()))) << text;
    EXPECT_NE(text.find("Compiling torvane-client v0.1.0"), std::string::npos) << text;
}

// Two mods' API crates made members of the game's workspace: cargo resolves
// and builds it offline, and the program hands the game both mods in order.
TEST_F(RealCompile, TwoApiModsBuildIntoAGameThatNamesThemInOrder) {
    const auto ws = workspace("game", "game");
    std::vector<native_mods::NativeModInput> mods;
    for (const std::string id : {"b", "a"}) {
        const auto api = dir / "mods" / id / "api";
        fs::create_directories(api / "src");
        ASSERT_TRUE(platform::write_atomically(
            api / "Cargo.toml", fmt::format("[package]\nname = \"{}-api\"\nversion = \"1.0.0\"\nedition = \"2024\"\n\n"
                                            "[dependencies]\ntorvane-client = \"0.1\"\n",
                                            id)));
        ASSERT_TRUE(platform::write_atomically(
            api / "src" / "lib.rs",
            fmt::format("struct Mod;\nimpl torvane_client::mod_api::Hooks for Mod {{\n"
                        "    fn started(&self) {{ println!(\"{0}: started\"); }}\n}}\n"
                        "pub fn hooks() -> Box<dyn torvane_client::mod_api::Hooks> {{ Box::new(Mod) }}\n",
                        id)));
        // The values are given by position, so they must follow the order of the struct's fields.
        // "api" is the crate's folder inside the mod's folder, as created above.
        mods.push_back(native_mods::NativeModInput{id, "1.0.0", dir / "mods" / id, {}, {}, {}, "api", {}, false});
    }
    // One empty list for each mod: neither depends on the other, so the order below is the only
    // thing that sorts them.
    const std::vector<std::vector<native_mods::Dependency>> dependencies(mods.size());
    // Indexes into mods, which holds b at 0 and a at 1. {1, 0} therefore means a before b, the
    // reverse of how they were added, so the program's "mods: a, b" cannot come from the order of
    // the vector.
    const std::vector<std::size_t> order = {1, 0};
    auto generated = native_mods::generate_mod_api_workspace(ws, mods, dependencies, order);
    ASSERT_TRUE(generated) << generated.error().message();
    // The check above is for an error, this one for the value returned, which must also be true
    // when there are API crates to add.
    ASSERT_TRUE(*generated);
    // Has to run between generating the workspace and compiling it. The compile passes --locked,
    // with which cargo refuses to change Cargo.lock, so the two new crates must be in the lock by
    // then. This command has no --locked and lets cargo add them.
    auto metadata = native_mods::cargo_with_injections_command(root, toolchain, ws, "metadata");
    // --offline keeps cargo from the network, and naming the format version fixes the shape of the
    // JSON that is read back.
    for (const char* word : {"--offline", "--format-version", "1"}) metadata.argv.emplace_back(word);
    auto resolved = native_mods::resolve_trait_mod_crates(std::move(metadata), root, log.get());
    ASSERT_TRUE(resolved) << resolved.error().message() << build_log();
    Texts sent;
    // The package is the generated wrapper, but the program it builds is still called
    // torvane-client.
    auto built = compile(ws, sent, "torvane-native-game");
    ASSERT_TRUE(built) << built.error().message;
    const auto ran = support::run_program((ws / "target" / "fast" / "torvane-client").string(), {});
    EXPECT_EQ(ran.exit_code, 0) << ran.err;
    // The order shows twice: in the list of names and in the order the started hooks are called.
    EXPECT_EQ(ran.out, "mods: a, b\nfixture game started with 2 native mods\na: started\nb: started\n");
}

TEST_F(RealCompile, ATypeErrorFailsWithCargosRenderedMessageFirst) {
    const auto ws = workspace("broken");
    // Replaces main.rs in the copy only, so the fixture itself still compiles for the other tests.
    fs::copy_file(ws / "type_error.rs", ws / "crates" / "torvane-client" / "src" / "main.rs",
                  fs::copy_options::overwrite_existing);
    Texts sent;
    auto built = compile(ws, sent);
    ASSERT_FALSE(built);
    const auto& message = built.error().message;
    // The compiler's message comes first because it says what is wrong. The sentence with the exit
    // code and the end of the output follows it.
    EXPECT_TRUE(message.starts_with("error[E0308]: mismatched types")) << message;
    // Cargo's own error line is led by its progress bar: shown once, among the last lines.
    EXPECT_NE(message.find(fmt::format("Compiling the game failed (exit code: 101). The end of its output, the whole "
                                       "of it in {}:\n",
                                       native_mods::build_log_path(root).string())),
              std::string::npos)
        << message;
    const auto could_not = message.find("error: could not compile");
    // An ASSERT because the search below starts at could_not + 1. With npos that would wrap round
    // to 0 and search the whole message again.
    ASSERT_NE(could_not, std::string::npos) << message;
    EXPECT_EQ(message.find("error: could not compile", could_not + 1), std::string::npos) << message;
    EXPECT_NE(build_log().find("error[E0308]: mismatched types"), std::string::npos);
}

TEST_F(RealCompile, AVendoredCrateTheGameLocksPassesTheCrateCheckAndBuilds) {
    // Debian's cfg-if as the registry (the workspace's own cargo config), used
    // by the client and by a native mod's crate.
    const auto ws = workspace("vendored", "vendored");
    auto lock = native_mods::read_lock_packages(*platform::read_text(ws / "Cargo.lock"));
    ASSERT_TRUE(lock) << lock.error().message();
    auto dependencies = native_mods::native_crate_dependencies(ws);
    ASSERT_TRUE(dependencies) << dependencies.error().message();
    // Read as mod, crate and version requirement: the mod "fancy" asks for cfg-if 1. The client's
    // own use of cfg-if is not listed, as only the crates of native mods are collected.
    EXPECT_EQ(*dependencies, (std::vector<native_mods::NativeCrateDependency>{{"fancy", "cfg-if", "1"}}));
    const std::vector<std::string> mods = {"fancy"};
    // The same lock is given for both arguments, as nothing has changed the workspace's lock since
    // it was copied. The check passes because cfg-if is already in it.
    auto checked = native_mods::check_crates_against_lock(*lock, *lock, *dependencies, mods);
    EXPECT_TRUE(checked) << checked.error().message();

    Texts sent;
    auto built = compile(ws, sent);
    ASSERT_TRUE(built) << built.error().message;
    EXPECT_EQ(support::run_program((ws / "target" / "fast" / "torvane-client").string(), {}).out, "unix fancy 64\n");
}

}  // namespace
