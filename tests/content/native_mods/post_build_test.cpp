// The mods' post-build programs: the list read and checked, each built by a
// stand-in cargo into the shared target folder and staged, then run in order
// against the version folder with its folders in the environment.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "base/error.hpp"
#include "native_mods/post_build.hpp"
#include "native_mods/step_runner.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

// The parent folders are made first, so a test can write into a tree that does not exist yet.
void put(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

namespace fs = std::filesystem;
using native_mods::BuildProgress;
using shared_enums::Profile;

TEST(PostBuildList, ReadInOrderAndRejectedWholeByOneBadEntry) {
    support::TempDir dir;
    const auto file = dir / "native-post-build.json";
    // A missing list file reads as an empty list and not as an error, so a build without
    // post-build programs needs no file.
    EXPECT_EQ(native_mods::read_native_post_build(dir.path())->size(), 0u);  // no file
    // An unknown member such as "extra" is passed over, while one bad entry fails the whole list:
    // "Fancy" is refused for its capital although the entry before it is good. Ids may hold an
    // underscore and digits, as a_1 does, but no dash, and 65 characters are too many. A bin or
    // package name with a slash is refused, since the bin name later becomes part of a path.
    const struct {
        std::string entries;
        std::string error;  // empty: read
    } cases[] = {
        {"[]", ""},
        {R"([{"mod":"fancy","package":"fancy-gen","bin":"gen","extra":1},{"mod":"a_1","package":"p","bin":"b","args":["x"]}])",
         ""},
        {R"([{"mod":"fancy","package":"p","bin":"b"},{"mod":"Fancy","package":"p","bin":"b"}])", "invalid mod id Fancy"},
        {R"([{"mod":"my-mod","package":"p","bin":"b"}])", "invalid mod id my-mod"},
        {R"([{"mod":"","package":"p","bin":"b"}])", "invalid mod id "},
        {fmt::format(R"([{{"mod":"{}","package":"p","bin":"b"}}])", std::string(65, 'a')),
         "invalid mod id " + std::string(65, 'a')},
        {R"([{"mod":"fancy","package":"p","bin":"../../evil"}])", "invalid bin name \"../../evil\""},
        {R"([{"mod":"fancy","package":"a/b","bin":"b"}])", "invalid package name \"a/b\""},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so every expected message starts with the same path.
        put(file, c.entries);
        auto read = native_mods::read_native_post_build(dir.path());
        if (c.error.empty()) {
            EXPECT_TRUE(read) << c.entries;
        } else {
            // An assertion and not an expectation: error() may be read only when no list came
            // back, so the test has to end here otherwise.
            ASSERT_FALSE(read) << c.entries;
            EXPECT_EQ(read.error().message(), file.string() + ": " + c.error);
        }
    }
    // The order of the file is kept, and an entry without "args" gets an empty list.
    put(file, R"([{"mod":"fancy","package":"p","bin":"b"},{"mod":"x","package":"q","bin":"c","args":["1","2"]}])");
    auto read = native_mods::read_native_post_build(dir.path());
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (std::vector<native_mods::PostBuild>{{"fancy", "p", "b", {}}, {"x", "q", "c", {"1", "2"}}}));
    // A file that cannot be read as text names its path once, then the reason.
    const struct {
        const char* name;
        std::function<void()> make;
        std::string reason;
    } unreadable[] = {
        {"a folder", [&] { fs::create_directories(file); }, base::system_text(EISDIR)},
        {"not UTF-8", [&] { put(file, "[\xff]"); }, std::string(platform::not_utf8_text)},
    };
    for (const auto& c : unreadable) {
        // This removes a folder as well as a file. Without it the second case could not write its
        // file, because the first left a folder at that path.
        fs::remove_all(file);
        c.make();
        auto refused = native_mods::read_native_post_build(dir.path());
        ASSERT_FALSE(refused) << c.name;
        EXPECT_EQ(refused.error().message(), file.string() + ": " + c.reason) << c.name;
    }
    fs::remove_all(file);
    // A map in place of the list, an entry without its bin and a text that breaks off. Only the
    // path in front is checked, which leaves the parser free in its wording.
    for (const char* broken : {R"({"mod":"fancy"})", R"([{"mod":"fancy","package":"p"}])", "[{"}) {
        put(file, broken);
        auto refused = native_mods::read_native_post_build(dir.path());
        ASSERT_FALSE(refused) << broken;
        EXPECT_TRUE(refused.error().message().starts_with(file.string() + ": ")) << refused.error().message();
    }
}

// Gives each test a build root, a version folder and a toolchain whose cargo is a shell script.
// The members are initialised in the order they are declared and build on each other (root on dir,
// workspace and target on root, toolchain on root and row), so that order must stay.
struct PostBuildSteps : ::testing::Test {
    support::TempDir dir;
    fs::path root = dir / "build";
    fs::path workspace = root / "native" / "stage";
    fs::path target = root / "native" / "target";
    fs::path version = dir / "versions" / "native-aaaaaaa-bbbbbbbbbbbb";
    native_mods::Toolchain row{.triple = "x86_64-unknown-linux-gnu", .components = {}, .linker = {}};
    native_mods::InstalledToolchain toolchain{root / "rust" / "1.99.1-x86_64-unknown-linux-gnu", row};
    std::vector<std::string> steps;
    // Set so that a leak would show: the programs' scripts also print variables whose names start
    // with TORVANE_GITHUB, and the expected text has none.
    support::ScopedEnv token{{"TORVANE_GITHUB_TOKEN", "secret"}};

    void SetUp() override {
        // The cargo script below appends its arguments to cargo-args, one line a call, then copies
        // programs/{bin} to {target}/{profile}/{bin}, for example programs/gen to fast/gen. It
        // ends with success even when there is nothing to copy, so a missing program is noticed
        // only when it is staged.
        for (const auto& folder : {workspace, version, toolchain.bin_dir(), dir / "programs"}) fs::create_directories(folder);
        // The stand-in cargo "builds" a bin by copying the test's program of that name.
        script(toolchain.cargo_path(),
               fmt::format("echo \"$@\" >> '{0}/cargo-args'\nbin=; profile=\n"
                           "while [ $# -gt 0 ]; do case \"$1\" in --bin) bin=$2; shift;; --profile) profile=$2; shift;; "
                           "esac; shift; done\nmkdir -p \"$CARGO_TARGET_DIR/$profile\"\n"
                           "cp '{0}/programs/'\"$bin\" \"$CARGO_TARGET_DIR/$profile/$bin\" 2>/dev/null || true",
                           dir.path().string()));
        // Both files are appended to, so two programs of one mod leave two records in the same
        // folders. The arguments are joined by spaces, which loses their borders: "--a" and "b c"
        // are recorded as "--a b c".
        const std::string records =
            "echo \"$(basename \"$0\") $*\" >> \"$TORVANE_NATIVE_CACHE_DIR/runs\"\npwd >> \"$TORVANE_NATIVE_CACHE_DIR/runs\"\n"
            "env | grep -E '^TORVANE_(NATIVE|GITHUB)' | sort >> \"$TORVANE_NATIVE_DATA_DIR/env\"";
        script(dir / "programs" / "gen", records);
        script(dir / "programs" / "second", records);
        // Both the text on the error stream and the exit code 3 are looked for in the failure
        // message.
        script(dir / "programs" / "fail", "echo 'boom' >&2; exit 3");
        // Reset once here, before with_context opens the same log for the building and again for
        // the running.
        ASSERT_TRUE(native_mods::reset_build_log(root));
    }
    // A freshly written file need not be executable, so the owner's rights are set after the
    // write.
    static void script(const fs::path& path, const std::string& body) {
        put(path, "#!/bin/sh\n" + body + "\n");
        fs::permissions(path, fs::perms::owner_all);
    }
    void list(std::string_view entries) {
        put(workspace / "native-post-build.json", entries);
    }
    // Takes a library function as well as a lambda. The context holds pointers to the toolchain
    // and to the open log, so it is good only during the call and f must not keep it. Progress
    // from every call gathers in steps until a test clears it.
    template <class F>
    auto with_context(Profile profile, F&& f) {
        auto log = platform::open_log(native_mods::build_log_path(root));
        // An assertion macro returns without a value, which does not compile in a function that
        // returns one, so this is an expectation.
        EXPECT_TRUE(log);
        native_mods::PostBuildContext context{root, &toolchain, workspace, target, profile, log->get(),
                                              [this](const BuildProgress& step) { steps.push_back(step.text()); }};
        return f(context);
    }
};

TEST_F(PostBuildSteps, TwoStepsOfOneModAreBuiltStagedAndRunInOrderSharingItsFolders) {
    list(R"([{"mod":"fancy","package":"fancy-gen","bin":"gen","args":["--a","b c"]},
             {"mod":"fancy","package":"fancy-gen","bin":"second"}])");
    // A program staged by an earlier build never survives.
    put(root / "native" / "programs" / "post-build" / "7" / "old", "x");
    // Building only stages the programs; nothing of theirs runs before run_post_build_steps.
    auto programs = with_context(Profile::Dev, native_mods::build_post_build_programs);
    ASSERT_TRUE(programs) << programs.error().message();
    const auto staging = root / "native" / "programs" / "post-build";
    ASSERT_EQ(programs->size(), 2u);
    // Each program gets a folder named after its place in the list, 0 and 1 here, so equal bin
    // names of different entries cannot collide.
    EXPECT_EQ((*programs)[0].program, staging / "0" / "gen");
    EXPECT_EQ((*programs)[1].program, staging / "1" / "second");
    EXPECT_FALSE(fs::exists(staging / "7"));
    const auto args = *platform::read_text(dir / "cargo-args");
    // The Dev profile becomes cargo's "fast" with an extra setting for torvane-client; the Release
    // test below expects neither.
    EXPECT_EQ(args, fmt::format("build --manifest-path {0} --locked --profile fast -p fancy-gen --bin gen --config "
                                "profile.fast.package.torvane-client.opt-level=0\n"
                                "build --manifest-path {0} --locked --profile fast -p fancy-gen --bin second --config "
                                "profile.fast.package.torvane-client.opt-level=0\n",
                                (workspace / "Cargo.toml").string()));

    auto ran = with_context(Profile::Dev, [&](const native_mods::PostBuildContext& context) {
        return native_mods::run_post_build_steps(context, *programs, version);
    });
    ASSERT_TRUE(ran) << ran.error().message();
    // All programs are built before the first one runs.
    EXPECT_EQ(steps, (std::vector<std::string>{"Building fancy's post-build step", "Building fancy's post-build step",
                                               "Running fancy's post-build step", "Running fancy's post-build step"}));
    const auto cache = root / "native" / "cache" / "fancy";
    const auto data = version / "native-data" / "fancy";
    // The line after each name is the working directory, here the version folder. The space after
    // "second" comes from the script, which prints one before its empty argument list.
    EXPECT_EQ(*platform::read_text(cache / "runs"),
              fmt::format("gen --a b c\n{0}\nsecond \n{0}\n", version.string()));
    // The script sorts its output, so the variables stand in alphabetical order. The bundled data
    // lies in the workspace, the cache under the build root and the data in the version folder.
    const auto seen = fmt::format("TORVANE_NATIVE_BUNDLE_DATA_DIR={}\nTORVANE_NATIVE_CACHE_DIR={}\n"
                                  "TORVANE_NATIVE_DATA_DIR={}\nTORVANE_NATIVE_MOD=fancy\nTORVANE_NATIVE_VERSION_DIR={}\n",
                                  (workspace / "native-data" / "fancy").string(), cache.string(), data.string(),
                                  version.string());
    // Twice the same text, because both programs belong to one mod and append to one data folder.
    EXPECT_EQ(*platform::read_text(data / "env"), seen + seen);  // and never the token
    // Each program's command line leads its part of the log.
    const auto logged = *platform::read_text(native_mods::build_log_path(root));
    // Each argument is quoted in the log, so "b c" can be told from two arguments.
    const auto first = logged.find(fmt::format("$ \"{}\" \"--a\" \"b c\"\n", (staging / "0" / "gen").string()));
    const auto second = logged.find(fmt::format("$ \"{}\"\n", (staging / "1" / "second").string()));
    // npos is the largest value, so without these checks a missing second line would still pass
    // the comparison below.
    EXPECT_NE(first, std::string::npos) << logged;
    EXPECT_NE(second, std::string::npos) << logged;
    EXPECT_LT(first, second);
}

TEST_F(PostBuildSteps, TheFirstFailingProgramEndsTheStepsAndItsCacheStays) {
    list(R"([{"mod":"fancy","package":"p","bin":"fail"},{"mod":"other","package":"p","bin":"gen"}])");
    auto programs = with_context(Profile::Release, native_mods::build_post_build_programs);
    ASSERT_TRUE(programs) << programs.error().message();
    EXPECT_EQ(*platform::read_text(dir / "cargo-args"),
              fmt::format("build --manifest-path {0} --locked --profile release -p p --bin fail\n"
                          "build --manifest-path {0} --locked --profile release -p p --bin gen\n",
                          (workspace / "Cargo.toml").string()));
    // Drops the two "Building" entries, so that only what ran is compared.
    steps.clear();
    auto ran = with_context(Profile::Release, [&](const native_mods::PostBuildContext& context) {
        return native_mods::run_post_build_steps(context, *programs, version);
    });
    ASSERT_FALSE(ran);
    EXPECT_TRUE(ran.error().message().starts_with("fancy's post-build step failed (exit code: 3). ")) << ran.error().message();
    EXPECT_NE(ran.error().message().find("boom"), std::string::npos);
    EXPECT_EQ(steps, std::vector<std::string>{"Running fancy's post-build step"});
    EXPECT_TRUE(fs::is_directory(root / "native" / "cache" / "fancy"));
    // A mod's cache folder is not made ahead of its step: "other" was built and staged but never
    // reached.
    EXPECT_FALSE(fs::exists(root / "native" / "cache" / "other"));

    // A bin cargo did not make: the copy names the built program's path.
    fs::remove(dir / "programs" / "gen");
    list(R"([{"mod":"other","package":"p","bin":"gen"}])");
    fs::remove_all(target);
    auto missing = with_context(Profile::Release, native_mods::build_post_build_programs);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().message().starts_with((target / "release" / "gen").string() + ": "))
        << missing.error().message();
}

// A staged program that is gone cannot start: the build ends naming the mod's step, not a path inside the build root.
TEST_F(PostBuildSteps, AProgramThatCannotStartEndsTheStepsNamingIt) {
    list(R"([{"mod":"other","package":"p","bin":"gen"}])");
    auto gone = with_context(Profile::Release, native_mods::build_post_build_programs);
    ASSERT_TRUE(gone) << gone.error().message();
    // Removed between building and running, so the start itself fails with ENOENT and no exit code
    // exists to report.
    fs::remove(gone->front().program);
    auto unstarted = with_context(Profile::Release, [&](const native_mods::PostBuildContext& context) {
        return native_mods::run_post_build_steps(context, *gone, version);
    });
    ASSERT_FALSE(unstarted);
    EXPECT_EQ(unstarted.error().message(),
              fmt::format("Could not start other's post-build step: {}", base::system_text(ENOENT)));
}

}  // namespace
