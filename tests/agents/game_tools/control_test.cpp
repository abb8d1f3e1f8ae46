// The game's control file: which files are read, what the probe sends and
// which answers count, and the order of the two places.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fake_game.hpp"
#include "game_tools/game_tools.hpp"
#include "support/scoped.hpp"

namespace {
namespace fs = std::filesystem;

// Permissions are set exactly after writing, so the umask of whoever runs the tests has no say. By
// default only the owner can read and write, which the lookup requires.
void write_file(const fs::path& path, const std::string& text, fs::perms perms = fs::perms::owner_read | fs::perms::owner_write) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
    fs::permissions(path, perms);
}

// Both places lie in the test's folder, so a game really running on the machine is not found.
game_tools::Places places_in(const support::TempDir& dir) {
    return {dir / "launcher" / "game-control.json", dir / "tmp" / "torvane-control.json", std::chrono::milliseconds(500),
            std::chrono::milliseconds(300)};
}

TEST(GameControl, WhatTheProbeReadsSendsAndAccepts) {
    support::TempDir dir;
    const auto places = places_in(dir);
    struct Case {
        std::string answer;
        std::string file;  // "{port}" stands for the fake's port
        bool ready;
        bool connects;
    };
    // The accepted answers are JSON, with or without a line break; a bare ok is refused only after
    // connecting. The last four files never lead to a connection: 70000 is above the highest port
    // 65535, then come a port given as text, a missing token and text after the object. Trailing
    // spaces and unknown keys do no harm.
    const std::vector<Case> cases = {
        {"{\"ok\":true}\n", R"({"port":{port},"token":"t0k","extra":1}  )", true, true},
        {"\"ok\"", R"({"port":{port},"token":"t0k"})", true, true},
        {"ok\n", R"({"port":{port},"token":"t0k"})", false, true},
        {"", R"({"port":{port},"token":"t0k"})", false, true},
        {"{\"ok\":true}\n", R"({"port":70000,"token":"t0k"})", false, false},
        {"{\"ok\":true}\n", R"({"port":"{port}","token":"t0k"})", false, false},
        {"{\"ok\":true}\n", R"({"port":{port}})", false, false},
        {"{\"ok\":true}\n", R"({"port":{port},"token":"t0k"} x)", false, false},
    };
    for (const auto& c : cases) {
        // A new fake for each case starts its connection count at zero.
        FakeGame game(c.answer);
        std::string text = c.file;
        if (auto at = text.find("{port}"); at != std::string::npos) text.replace(at, 6, std::to_string(game.port()));
        write_file(places.launcher_file, text);
        EXPECT_EQ(game_tools::agent_game_ready(places), c.ready) << text;
        EXPECT_EQ(game.connections() > 0, c.connects) << text;
        if (c.connects) {
            EXPECT_EQ(game.received(), "auth t0k\n");
        }
    }
}

TEST(GameControl, OnlyTheUsersOwnPrivateFileIsProbedAndTheLauncherFileComesFirst) {
    support::TempDir dir;
    const auto places = places_in(dir);
    FakeGame game("{\"ok\":true}\n");
    const std::string text = R"({"port":)" + std::to_string(game.port()) + R"(,"token":"t"})";

    // With neither file present the launcher's path is the answer, so below it can also mean that
    // nothing was found.
    EXPECT_EQ(game_tools::find_game_control_file(places), places.launcher_file);
    write_file(places.player_file, text);
    EXPECT_EQ(game_tools::find_game_control_file(places), places.player_file);
    write_file(places.launcher_file, text);
    EXPECT_EQ(game_tools::find_game_control_file(places), places.launcher_file);

    // Another user could have written these: never read.
    fs::remove(places.launcher_file);
    for (auto writable : {fs::perms::group_write, fs::perms::others_write}) {
        // The whole mode is replaced each time, giving 0620 and then 0602, so each write bit is
        // tested alone.
        fs::permissions(places.player_file, fs::perms::owner_read | fs::perms::owner_write | writable);
        EXPECT_EQ(game_tools::find_game_control_file(places), places.launcher_file);
    }
    fs::remove(places.player_file);
    // The target is private and valid, which leaves the link itself as the only reason to refuse
    // it.
    write_file(dir / "real.json", text);
    fs::create_symlink(dir / "real.json", places.player_file);
    const int before = game.connections();
    EXPECT_EQ(game_tools::find_game_control_file(places), places.launcher_file);
    // The returned path alone would not show whether the linked file was tried; the unchanged
    // count does.
    EXPECT_EQ(game.connections(), before);
}

}  // namespace
