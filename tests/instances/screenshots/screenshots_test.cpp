/*
 * Lists and looks up pictures in a game's screenshots folder, using real files in a temporary
 * directory. Order depends on modification times, so the tests set these by hand instead of
 * relying on how fast the files are created.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "screenshots/screenshots.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;

// Pictures by their extension in any letter case; a name that only starts with
// "." has none; folders and links are left out; a name that is no UTF-8 is
// kept, shown lossily. Newest first, equal times in descending name order.
TEST(ListScreenshots, PicturesByExtensionNewestFirst) {
    support::TempDir game;
    const fs::path dir = game / "screenshots";
    // Makes the screenshots folder and, inside it, a folder with a picture's name that must not be
    // listed.
    fs::create_directories(dir / "e.png");
    // The single byte E9 is not valid UTF-8, so the shown name has U+FFFD in its place.
    const std::string odd = "caf\xe9.png";
    for (const std::string& name : std::vector<std::string>{"a.PNG", "b.jpeg", "c.JPG", "d.webp", ".png", "noext", "notes.txt",
                                   "2024-05-01_10.00.00_1.png", "2024-05-01_10.00.00_2.png", odd})
        std::ofstream(dir / name) << "x";
    fs::create_symlink(dir / "a.PNG", dir / "link.png");
    // Offsets from a fixed moment keep the order the same on each run.
    const auto at = [](int seconds) {
        return fs::file_time_type::clock::from_sys(std::chrono::sys_seconds(std::chrono::seconds(1700000000 + seconds)));
    };
    // The three files get seconds 1, 2 and 3 and so list as c, b, a. The odd name at 0 comes last,
    // and the two at 10 come first, with _2 before _1 by name.
    int second = 0;
    for (const char* name : {"a.PNG", "b.jpeg", "c.JPG"}) fs::last_write_time(dir / name, at(++second));
    fs::last_write_time(dir / odd, at(0));
    for (const char* name : {"2024-05-01_10.00.00_1.png", "2024-05-01_10.00.00_2.png"}) fs::last_write_time(dir / name, at(10));
    std::vector<std::string> names;
    for (const auto& shot : screenshots::list_screenshots(game.path())) names.push_back(shot.file_name);
    EXPECT_EQ(names, (std::vector<std::string>{"2024-05-01_10.00.00_2.png", "2024-05-01_10.00.00_1.png", "c.JPG",
                                               "b.jpeg", "a.PNG", "caf\uFFFD.png"}));
    const auto shots = screenshots::list_screenshots(game.path());
    // The path keeps the original bytes, so the file can still be opened though its shown name is
    // altered.
    EXPECT_EQ(shots.back().path, dir / odd);
    EXPECT_EQ(shots.back().bytes, 1u);
    EXPECT_TRUE(screenshots::list_screenshots(game / "nowhere").empty());
}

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
    // Two files share this stem, and the newer one wins.
    EXPECT_EQ(screenshots::find_screenshot(game.path(), "shot")->file_name, "shot.png");
    // Matching is exact: letter case, a leading space or a mere prefix makes the lookup fail, and
    // the message repeats the name as given.
    for (const char* missing : {"", "Shot", " shot", "2026-01-02_10"})
        EXPECT_EQ(screenshots::find_screenshot(game.path(), missing).error().message(),
                  "No screenshot " + std::string(missing) + " in " + (game / "screenshots").string())
            << missing;
}

}  // namespace
