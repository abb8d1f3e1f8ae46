// What a newcomer reads when something is refused or missing: plain
// sentences that say what failed, why and what to do.
#include <gtest/gtest.h>

#include <string>

#include "process.hpp"

namespace {

using cli_test::run_launcher;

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
