// The game's compile step: cargo's status lines and bar as "Compiling"
// steps, and real compiles of a small fixture workspace with the packed
// Debian toolchain.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>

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

native_mods::ProgressSink collect(Texts& into) {
    return [&into](const BuildProgress& step) { into.push_back(step.text()); };
}

TEST(CompileProgress, StatusLinesAndTheBarBecomeStepsOnceACrateIsNamed) {
    struct Case {
        std::vector<std::string> lines;
        Texts sent;
    };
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
        native_mods::CompileProgress progress;
        for (const auto& line : c.lines) progress.take(line, Profile::Dev, collect(sent));
        EXPECT_EQ(sent, c.sent) << c.lines.front();
    }
}

struct RealCompile : ::testing::Test {
    support::TempDir dir;
    fs::path root = dir / "build";
    native_mods::InstalledToolchain toolchain = native_tests::real_toolchain(root);
    platform::FileDescriptor log;

    void SetUp() override {
        ASSERT_TRUE(native_mods::reset_build_log(root));
        auto opened = platform::open_log(native_mods::build_log_path(root));
        ASSERT_TRUE(opened);
        log = std::move(*opened);
    }
    fs::path workspace(const std::string& name, const std::string& fixture = "steps") {
        const auto at = dir / name;
        native_tests::copy_fixture(fixture, at);
        return at;
    }
    base::expected<void, native_mods::StepFailure> compile(const fs::path& ws, Texts& sent) {
        auto command = native_mods::cargo_build_command(root, toolchain, ws, false, ws / "target", Profile::Performance,
                                                        "torvane-client");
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
    EXPECT_EQ(sent.front(), "Compiling the game (performance): 1 crates, now torvane-client");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "Compiling the game (performance): 2 of 3 crates, now torvane-client"),
              sent.end())
        << fmt::format("{}", fmt::join(sent, "\n"));
    EXPECT_EQ(support::run_program((ws / "target" / "fast" / "torvane-client").string(), {}).out, "steps\n");
    const auto text = build_log();
    EXPECT_TRUE(text.starts_with(fmt::format("$ \"{}\" \"build\"", toolchain.cargo_path().string()))) << text;
    EXPECT_NE(text.find("Compiling torvane-client v0.1.0"), std::string::npos) << text;
}

TEST_F(RealCompile, ATypeErrorFailsWithCargosRenderedMessageFirst) {
    const auto ws = workspace("broken");
    fs::copy_file(ws / "type_error.rs", ws / "crates" / "torvane-client" / "src" / "main.rs",
                  fs::copy_options::overwrite_existing);
    Texts sent;
    auto built = compile(ws, sent);
    ASSERT_FALSE(built);
    const auto& message = built.error().message;
    EXPECT_TRUE(message.starts_with("error[E0308]: mismatched types")) << message;
    EXPECT_NE(message.find(fmt::format("Compiling the game failed (exit code: 101). Its first errors and the end of "
                                       "its output, the whole of it in {}:\n",
                                       native_mods::build_log_path(root).string())),
              std::string::npos)
        << message;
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
    EXPECT_EQ(*dependencies, (std::vector<native_mods::NativeCrateDependency>{{"fancy", "cfg-if", "1"}}));
    const std::vector<std::string> mods = {"fancy"};
    auto checked = native_mods::check_crates_against_lock(*lock, *lock, *dependencies, mods);
    EXPECT_TRUE(checked) << checked.error().message();

    Texts sent;
    auto built = compile(ws, sent);
    ASSERT_TRUE(built) << built.error().message;
    EXPECT_EQ(support::run_program((ws / "target" / "fast" / "torvane-client").string(), {}).out, "unix fancy 64\n");
}

}  // namespace
