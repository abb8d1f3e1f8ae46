// Links handed to the desktop's opener: only web links, and only https ones
// for a page where the player pays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "desktop_seams/desktop_seams.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;

namespace {

TEST(Links, APaymentPageOpensOverHttpsOnly) {
    support::TempDir dir;
    const fs::path opened = dir / "opened";
    fs::create_directories(dir / "bin");
    // The opener records each link on a line of its own.
    std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    support::ScopedEnv path{{"PATH", (dir / "bin").string() + ":/usr/bin:/bin"}};
    struct Case {
        std::string link;
        bool https_only;
        std::string error;  // empty: opened
    };
    const std::vector<Case> cases = {
        {"http://torvane.net/shop/pay?_ptxn=txn_01h", true, "http://torvane.net/shop/pay?_ptxn=txn_01h is not an https link"},
        {"HTTPS://torvane.net/shop/pay", true, "HTTPS://torvane.net/shop/pay is not an https link"},
        {"file:///etc/passwd", false, "file:///etc/passwd is not a web link"},
        {"https://torvane.net/shop/pay?_ptxn=txn_01h", true, ""},
    };
    for (const auto& c : cases) {
        const auto result = c.https_only ? desktop_seams::open_https_link(c.link) : desktop_seams::open_link(c.link);
        EXPECT_EQ(result ? "" : result.error().message(), c.error) << c.link;
    }
    // The opener is not waited for.
    for (int i = 0; i < 200 && !fs::exists(opened); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(platform::read_text(opened).value_or(""), "https://torvane.net/shop/pay?_ptxn=txn_01h\n");
}

// A missing folder is made before the file manager is asked for it; one that
// cannot be made (its parent is a file) is asked for all the same.
TEST(Links, AFolderIsOpenedWhetherOrNotItCouldBeMade) {
    support::TempDir dir;
    const fs::path opened = dir / "opened";
    fs::create_directories(dir / "bin");
    std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
    support::ScopedEnv path{{"PATH", (dir / "bin").string() + ":/usr/bin:/bin"}};
    std::ofstream(dir / "game") << "a file where the game folder goes";
    const fs::path made = dir / "saves", unmakeable = dir / "game" / "screenshots";
    for (const auto& folder : {made, unmakeable}) {
        const auto result = desktop_seams::open_made_folder(folder);
        EXPECT_TRUE(result) << folder << ": " << (result ? "" : result.error().message());
    }
    EXPECT_TRUE(fs::is_directory(made));
    const std::string both = made.string() + "\n" + unmakeable.string() + "\n";
    for (int i = 0; i < 200 && platform::read_text(opened).value_or("").size() < both.size(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The two openers are not waited for, so either may write first.
    const auto lines = platform::read_text(opened).value_or("");
    EXPECT_EQ(lines.size(), both.size()) << lines;
    EXPECT_NE(lines.find(unmakeable.string() + "\n"), std::string::npos) << lines;
    EXPECT_NE(lines.find(made.string() + "\n"), std::string::npos) << lines;
}

}  // namespace
