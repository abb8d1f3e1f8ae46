/*
 * Checks how the launcher reads an architecture name and how it writes the graphics API into a
 * game's options file. The writer changes the file only where no API was chosen, and its result
 * says whether it wrote. The switch over several folders builds on the same rule and passes
 * failures to a callback instead of stopping.
 */
#include <gtest/gtest.h>

#include "game_builds/game_builds.hpp"
#include "platform/files.hpp"
#include "support/scoped.hpp"

namespace fs = std::filesystem;
using namespace game_builds;
using shared_enums::GameArchitecture;

// Case and surrounding blanks don't matter. The 32-bit names give no value instead of falling back
// to `Auto`.
TEST(GameSettings, ParseGameArchitecture) {
    struct Case {
        std::string_view text;
        std::optional<GameArchitecture> architecture;
    };
    const Case cases[] = {
        {"auto", GameArchitecture::Auto}, {"Default", GameArchitecture::Auto},
        {"x64", GameArchitecture::X64},   {"AMD64", GameArchitecture::X64},
        {"x86_64", GameArchitecture::X64}, {" ARM64 ", GameArchitecture::Arm64},
        {"aarch64\t", GameArchitecture::Arm64}, {"x86", std::nullopt},
        {"i686", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_game_architecture(c.text), c.architecture) << c.text;
}

TEST(GameSettings, SetGraphicsApi) {
    struct Case {
        std::optional<std::string_view> before;
        bool written;
        std::string_view after;
    };
    // A missing or `auto` entry is replaced, and the rewrite turns `\r\n` into `\n` and ends the
    // last line. A chosen API leaves the file as it is, byte for byte, even without a final line
    // end. With two entries the last one counts: `auto` followed by `vulkan` is a choice.
    const Case cases[] = {
        {std::nullopt, true, "graphicsApi:dx12\n"},
        {"", true, "graphicsApi:dx12\n"},
        {"fov:90\r\n graphicsApi : auto \r\nvsync:on", true, "fov:90\ngraphicsApi:dx12\nvsync:on\n"},
        {"fov:90\n", true, "fov:90\ngraphicsApi:dx12\n"},
        {"graphicsApi: vulkan\r\nfov:90", false, "graphicsApi: vulkan\r\nfov:90"},
        {"graphicsApi:auto\ngraphicsApi:vulkan\n", false, "graphicsApi:auto\ngraphicsApi:vulkan\n"},
    };
    for (const auto& c : cases) {
        support::TempDir dir;
        const fs::path folder = dir / "game" / "inner";
        // Without a `before` text neither `inner` nor its parent exists, so the function has to
        // create both folders itself.
        if (c.before) {
            fs::create_directories(folder);
            platform::write_atomically(folder / graphics_file, *c.before).value();
        }
        EXPECT_EQ(set_graphics_api(folder, "dx12").value(), c.written);
        EXPECT_EQ(platform::read_text(folder / graphics_file).value(), c.after);
    }
}

TEST(GameSettings, SetGraphicsApiReportsAnUnreadableFile) {
    support::TempDir dir;
    fs::create_directories(dir / graphics_file);  // a folder in the file's place
    auto written = set_graphics_api(dir.path(), "dx12");
    ASSERT_FALSE(written);
    EXPECT_TRUE(written.error().message().starts_with(base::display(dir / graphics_file) + ": "));
}

// Every folder is tried; one that fails is told once with the API's name and
// the file's own error, and the folders after it still switch.
TEST(GameSettings, SwitchingSeveralFoldersTellsEachFailureByTheApisName) {
    support::TempDir dir;
    const fs::path broken = dir / "broken", automatic = dir / "automatic", chosen = dir / "chosen";
    fs::create_directories(broken / graphics_file);  // a folder in the file's place
    fs::create_directories(chosen);
    platform::write_atomically(chosen / graphics_file, "graphicsApi:vulkan\n").value();
    std::vector<std::string> told;
    // The game data folder named twice (it is also the default instance's) is switched and told once.
    switch_graphics_api({broken, automatic, broken, chosen}, "gl", "OpenGL",
                        [&](std::string_view line) { told.emplace_back(line); });
    // An assertion that stops the test, because `told[0]` is read below.
    ASSERT_EQ(told.size(), 1u);
    const std::string start = "Torvane launcher: could not switch to OpenGL: " + base::display(broken / graphics_file) + ": ";
    EXPECT_TRUE(told[0].starts_with(start)) << told[0];
    EXPECT_EQ(platform::read_text(automatic / graphics_file).value(), "graphicsApi:gl\n");
    // Keeping a chosen API is not a failure, so this folder is left alone and nothing is told
    // about it.
    EXPECT_EQ(platform::read_text(chosen / graphics_file).value(), "graphicsApi:vulkan\n");
}
