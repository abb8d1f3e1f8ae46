#include <gtest/gtest.h>

#include <fstream>

#include "screenshots/screenshots.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

TEST(FindScreenshot, ByFileNameOrWithoutItsExtension) {
    support::TempDir game;
    fs::create_directories(game / "screenshots");
    for (const char* name : {"2026-01-02_10.00.00.png", "shot.jpg", "shot.png"})
        std::ofstream(game / "screenshots" / name) << "x";
    // Listed newest first: shot.png before shot.jpg.
    const auto now = fs::file_time_type::clock::now();
    fs::last_write_time(game / "screenshots/shot.jpg", now - std::chrono::hours(2));
    fs::last_write_time(game / "screenshots/shot.png", now - std::chrono::hours(1));

    EXPECT_EQ(screenshots::find_screenshot(game.path(), "2026-01-02_10.00.00.png")->file_name, "2026-01-02_10.00.00.png");
    EXPECT_EQ(screenshots::find_screenshot(game.path(), "2026-01-02_10.00.00")->file_name, "2026-01-02_10.00.00.png");
    EXPECT_EQ(screenshots::find_screenshot(game.path(), "shot")->file_name, "shot.png");
    for (const char* missing : {"", "Shot", " shot", "2026-01-02_10"})
        EXPECT_EQ(screenshots::find_screenshot(game.path(), missing).error().message(),
                  "No screenshot " + std::string(missing) + " in " + (game / "screenshots").string())
            << missing;
}

}  // namespace
