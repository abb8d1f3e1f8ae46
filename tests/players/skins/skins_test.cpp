#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "skins/skins.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

using namespace skins;
namespace fs = std::filesystem;

TEST(Pictures, AcceptedSizesAndTheirTexts) {
    struct Case {
        std::uint32_t width, height;
        TextureKind kind;
        const char* error;  // none: accepted
    };
    const Case cases[] = {
        {64, 64, TextureKind::Skin, nullptr},
        {64, 32, TextureKind::Skin, nullptr},
        {128, 128, TextureKind::Skin, "A skin is 64×64 (or the older 64×32) pixels; this one is 128×128."},
        {32, 64, TextureKind::Skin, "A skin is 64×64 (or the older 64×32) pixels; this one is 32×64."},
        {64, 32, TextureKind::Cape, nullptr},
        {22, 17, TextureKind::Cape, nullptr},
        {64, 64, TextureKind::Cape, "A cape is 64×32 (or the older 22×17) pixels; this one is 64×64."},
        {4097, 1, TextureKind::Skin, "That isn't a PNG picture."},
    };
    for (const auto& c : cases) {
        const auto bytes = support::png_bytes(c.width, c.height);
        auto checked = c.kind == TextureKind::Skin ? check_skin_picture(bytes) : check_cape_picture(bytes);
        if (!c.error) {
            ASSERT_TRUE(checked) << c.width << "x" << c.height;
            EXPECT_EQ(checked->rgba.size(), std::size_t{c.width} * c.height * 4);
        } else {
            ASSERT_FALSE(checked);
            EXPECT_EQ(checked.error().message(), c.error);
        }
    }
    const std::string not_png[] = {"", "GIF89a", std::string("\xff\xd8\xff\xe0", 4), "RIFF\0\0\0\0WEBP",
                                   support::png_bytes(64, 64).substr(0, 40)};
    for (const auto& bytes : not_png) EXPECT_EQ(read_png_rgba(bytes).error().message(), "That isn't a PNG picture.");
}

TEST(Pictures, CapeFrontFaceOfTheSmallCape) {
    auto cape = check_cape_picture(support::png_bytes(22, 17, [](std::uint32_t x, std::uint32_t y) {
                    return (x << 24) | (y << 16) | 0xFF;
                })).value();
    const auto front = cape_front_pixels(cape);
    ASSERT_EQ(front.size(), 160u * 4);
    EXPECT_EQ(front[0], 1);  // (1, 1)
    EXPECT_EQ(front[1], 1);
    EXPECT_EQ(front[159 * 4], 10);  // (10, 16)
    EXPECT_EQ(front[159 * 4 + 1], 16);
}

TEST(OfflineTextures, EnvironmentAndRemovalFollowTheFiles) {
    support::TempDir dir;
    const auto folder = dir / "skins";
    ASSERT_TRUE(platform::write_atomically(dir / "skin.png", support::png_bytes(64, 64)));
    ASSERT_TRUE(platform::write_atomically(dir / "cape.png", support::png_bytes(22, 17)));
    ASSERT_TRUE(store_offline_texture(folder, "Player_One", dir / "skin.png", TextureKind::Skin));
    ASSERT_TRUE(store_offline_texture(folder, "PLAYER_ONE", dir / "cape.png", TextureKind::Cape));
    EXPECT_TRUE(fs::exists(folder / "player_one.png"));
    EXPECT_TRUE(fs::exists(folder / "player_one.cape.png"));
    EXPECT_EQ(store_offline_texture(folder, "../../x", dir / "skin.png", TextureKind::Skin).error().message(),
              "../../x: an offline name is 3 to 16 letters, digits or _");

    account::Accounts accounts;
    accounts.offline = {"Player_One", "Other"};
    accounts.offline_selected = "Player_One";
    accounts.looks["player_one"] = account::Look{shared_enums::Model::Slim, true, true};
    accounts.looks["other"] = account::Look{shared_enums::Model::Slim, true, false};
    EXPECT_EQ(offline_skin_env(accounts, folder),
              (EnvEntries{{"TORVANE_OFFLINE_SKIN", (folder / "player_one.png").string()},
                          {"TORVANE_OFFLINE_SKIN_MODEL", "slim"},
                          {"TORVANE_OFFLINE_CAPE", (folder / "player_one.cape.png").string()}}));
    // A flagged skin without its file gives no entry, not even the model; a folder is no file.
    fs::create_directories(folder / "other.png");
    EXPECT_EQ(offline_look_env(folder, "Other", accounts.looks["other"]), EnvEntries{});
    accounts.accounts = {{"u", "Steve", {}, {}}};
    accounts.selected = "u";
    EXPECT_EQ(offline_skin_env(accounts, folder), EnvEntries{});

    EXPECT_EQ(remove_offline_name(accounts, "nobody", folder).error().message(), "No offline name nobody.");
    EXPECT_EQ(accounts.looks.size(), 2u);
    ASSERT_TRUE(remove_offline_name(accounts, "player_one", folder));
    EXPECT_EQ(accounts.offline, std::vector<std::string>{"Other"});
    EXPECT_FALSE(accounts.offline_selected);
    EXPECT_FALSE(accounts.looks.contains("player_one"));
    EXPECT_FALSE(fs::exists(folder / "player_one.png"));
    EXPECT_FALSE(fs::exists(folder / "player_one.cape.png"));
}
