// The mixins tool revision a build uses, and a finished build installed as a
// version: complete before it is marked, gone again when a post-build fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "native_mods/build_install.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace {

void put(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

namespace fs = std::filesystem;
using native_mods::NativeModInput;

// The first digit says nothing about age. The dates in the test below decide that, so the id
// starting with 2 is as new as the one starting with e.
const std::string old_pin(40, '1');
const std::string new_pin(40, 'e');
const std::string other_pin(40, '2');
const std::string fallback(native_mods::default_mixins_revision);

// Ids are m0, m1 and so on, taken from the list's size before each mod is added. A nullopt entry
// is a mod that names no revision.
std::vector<NativeModInput> pinned(std::vector<std::optional<std::string>> pins) {
    std::vector<NativeModInput> mods;
    for (auto& pin : pins) {
        NativeModInput mod;
        mod.id = "m" + std::to_string(mods.size());
        mod.mixins = pin;
        mods.push_back(std::move(mod));
    }
    return mods;
}

// Dates are looked up only when the mods name at least two different revisions. The default then
// joins the candidates, so it can win over pins that are all older. A malformed pin is refused
// before any lookup.
TEST(MixinsRevision, OnePinOrTheDefaultAsItIsAndBetweenSeveralTheNewest) {
    const std::map<std::string, std::string> dates = {{old_pin, "2026-01-01T00:00:00Z"},
                                                      {new_pin, "2026-12-01T00:00:00Z"},
                                                      {other_pin, "2026-12-01T00:00:00Z"},
                                                      {fallback, "2026-06-01T00:00:00Z"}};
    std::vector<std::string> asked;
    // Each request is noted before it is answered, so failed lookups count too. A commit that is
    // not in the table plays the part of a failing server.
    const native_mods::CommitDate date_of = [&](std::string_view commit) -> base::Result<std::string> {
        asked.emplace_back(commit);
        auto found = dates.find(std::string(commit));
        if (found == dates.end()) return base::fail("HTTP 404");
        return found->second;
    };
    // With old_pin and new_pin the default is a third candidate, hence 3 lookups; with old_pin and
    // the default itself there are just 2. The last case also stops at 2: the unknown commit fails
    // and no third date is asked for. Upper-case hex digits are not accepted.
    const struct {
        std::vector<std::optional<std::string>> pins;
        std::string result;  // or the error
        std::size_t lookups;
    } cases[] = {
        {{std::nullopt, std::nullopt}, fallback, 0},
        {{old_pin, std::nullopt, old_pin}, old_pin, 0},  // older than the default, but the only pin
        {{"main"}, "error: main is not a torvane-mixins commit (40 hex digits).", 0},
        {{std::string(40, 'A')}, "error: " + std::string(40, 'A') + " is not a torvane-mixins commit (40 hex digits).", 0},
        {{old_pin, "v1"}, "error: v1 is not a torvane-mixins commit (40 hex digits).", 0},
        {{old_pin, new_pin}, new_pin, 3},
        {{old_pin, fallback}, fallback, 2},
        {{new_pin, other_pin}, new_pin, 3},  // the same date: the greater id
        {{old_pin, std::string(40, '9')},
         "error: Can't tell which of the mods' torvane-mixins revisions is newest: HTTP 404", 2},
    };
    for (const auto& c : cases) {
        // The lookups of the previous case must go, or the count below would add up over the
        // table.
        asked.clear();
        auto mods = pinned(c.pins);
        auto chosen = native_mods::choose_mixins_revision(mods, date_of);
        EXPECT_EQ(chosen ? *chosen : "error: " + chosen.error().message(), c.result);
        EXPECT_EQ(asked.size(), c.lookups) << c.result;
    }
}

struct BuildInstall : ::testing::Test {
    support::TempDir dir;
    native_mods::OutputFolders folders{dir / "versions", dir / "root"};
    fs::path base = dir / "versions" / "v1.4.0";
    fs::path built = dir / "built-program";

    void SetUp() override {
        // The contents start with "base ", so a file that reads "built" can only have come from
        // the built program.
        for (const char* name : {"torvane-client", "torvane-engine", ".installed", "resources.json"})
            put(base / name, std::string("base ") + name);
        put(built, "built");
        fs::permissions(built, fs::perms(0755));
    }
    // The default post is an empty function and means that the build has no post-build step. One
    // name serves both kinds of build; the server flag decides which folder it lands in.
    native_mods::BuildInstall install(bool server, std::function<base::Result<void>(const fs::path&)> post = {}) {
        return {base, "native-aaaaaaa-bbbbbbbbbbbb", built, server, R"({"schema":1})", std::move(post)};
    }
    static std::set<std::string> names(const fs::path& folder) {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
        return out;
    }
};

TEST_F(BuildInstall, TheVersionIsCompleteBeforeItIsMarkedAndReplacesAnUnmarkedOne) {
    const auto version = folders.versions / "native-aaaaaaa-bbbbbbbbbbbb";
    // The folder has the version's name but no .installed file. The exact listing at the end shows
    // that the stale file went, so the folder is replaced and not merged into.
    put(version / "stale", "from a build whose marker was lost");
    bool ran = false;
    // The post-build step is used here to look at the folder midway: it already has its final path
    // and its native-mods.json, but not yet the marker. A step that fails therefore never leaves a
    // version that looks finished.
    auto done = native_mods::install_build_version(folders, install(false, [&](const fs::path& at) -> base::Result<void> {
        ran = true;
        EXPECT_EQ(at, version);
        EXPECT_FALSE(fs::exists(at / ".installed"));
        EXPECT_TRUE(fs::exists(at / "native-mods.json"));
        return {};
    }));
    ASSERT_TRUE(done) << done.error().message();
    // Without this check the expectations inside the callback would pass unnoticed if it were
    // never called.
    EXPECT_TRUE(ran);
    EXPECT_EQ(names(version), (std::set<std::string>{"torvane-client", "torvane-engine", "resources.json",
                                                     "native-mods.json", ".installed"}));
    EXPECT_EQ(*platform::read_bytes(version / "torvane-client"), "built");
    EXPECT_EQ(fs::status(version / "torvane-client").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(*platform::read_bytes(version / "native-mods.json"), R"({"schema":1})");
    EXPECT_EQ(names(folders.versions), (std::set<std::string>{"v1.4.0", "native-aaaaaaa-bbbbbbbbbbbb"}));
}

// A server build takes the program as torvane-engine and lands under the build root, not among the
// versions. The base's own engine must not win over it, and no client program is in the folder.
TEST_F(BuildInstall, AServerGoesToServerBuildsWithTheBuiltEngineAndAFailedPostBuildLeavesNothing) {
    ASSERT_TRUE(native_mods::install_build_version(folders, install(true)));
    const auto engine = folders.build_root / "native" / "server-builds" / "native-aaaaaaa-bbbbbbbbbbbb";
    EXPECT_EQ(names(engine), (std::set<std::string>{"resources.json", "torvane-engine", "native-mods.json", ".installed"}));
    EXPECT_EQ(*platform::read_bytes(engine / "torvane-engine"), "built");

    // The step's error comes back word for word. The half-made version is removed, while the base
    // beside it stays.
    auto failed = native_mods::install_build_version(
        folders, install(false, [](const fs::path&) -> base::Result<void> {
            return base::fail("fancy's post-build step failed (exit code: 3).");
        }));
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message(), "fancy's post-build step failed (exit code: 3).");
    EXPECT_EQ(names(folders.versions), std::set<std::string>{"v1.4.0"});

    // With the program gone the install fails on copying it, and the message says which file was
    // meant, as the bare system text would not.
    fs::remove(built);
    auto no_program = native_mods::install_build_version(folders, install(false));
    ASSERT_FALSE(no_program);
    EXPECT_EQ(no_program.error().message(), "The built game: No such file or directory (os error 2)");
}

}  // namespace
