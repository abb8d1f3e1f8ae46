// What a newcomer reads when something is refused or missing: plain
// sentences that say what failed, why and what to do.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/files.hpp"
#include "process.hpp"

namespace {

namespace fs = std::filesystem;
using cli_test::run_launcher;
using support::Ran;

// One home kept across runs, as a player's is.
struct Home {
    support::TempDir dir;
    fs::path launcher = dir / "launcher";
    fs::path game = dir / "game";
    Ran run(const std::vector<std::string>& args) const {
        return support::run_program(support::launcher_path(), args,
                                    {{"HOME", dir.path().string()},
                                     {"TORVANE_HOME", game.string()},
                                     {"TORVANE_LAUNCHER_HOME", launcher.string()}});
    }
};

void put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    ASSERT_TRUE(platform::write_atomically(file, text));
}
std::string read(const fs::path& file) { return platform::read_text(file).value_or("(none)"); }

TEST(PlainMessages, AdviceToInstallOnlyWhereThisBuildCanInstall) {
    const auto without_keys = run_launcher({"play"});
    EXPECT_EQ(without_keys.exit_code, 1);
    EXPECT_EQ(without_keys.err,
              "error: No version is installed yet, and this build can't install Torvane releases: it has no release "
              "key built in to check them. A launcher from Torvane's own releases can install them.\n");
    // Any usable key: the install could then check a release.
    const auto with_keys =
        run_launcher({"play"}, {{"TORVANE_TEST_RELEASE_KEYS", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="}});
    EXPECT_EQ(with_keys.err, "error: No version is installed yet. Run `torvane-launcher install latest` to get one.\n");
}

}  // namespace
