#include <gtest/gtest.h>

#include <array>
#include <optional>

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
        // Too big to decode, yet a PNG: refused by its size.
        {4097, 1, TextureKind::Skin, "A skin is 64×64 (or the older 64×32) pixels; this one is 4097×1."},
        {1, 5000, TextureKind::Cape, "A cape is 64×32 (or the older 22×17) pixels; this one is 1×5000."},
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
    for (const auto& bytes : not_png) {
        EXPECT_EQ(read_png_rgba(bytes).error().message(), "That isn't a PNG picture.");
        EXPECT_EQ(check_skin_picture(bytes).error().message(), "That isn't a PNG picture.");
    }
    EXPECT_EQ(read_png_rgba(support::png_bytes(4097, 1)).error().message(), "That isn't a PNG picture.");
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

    EXPECT_EQ(remove_offline_name(accounts, "nobody").error().message(), "No offline name nobody.");
    EXPECT_EQ(accounts.looks.size(), 2u);
    ASSERT_TRUE(remove_offline_name(accounts, "player_one"));
    EXPECT_EQ(accounts.offline, std::vector<std::string>{"Other"});
    EXPECT_FALSE(accounts.offline_selected);
    EXPECT_FALSE(accounts.looks.contains("player_one"));
    // The record alone: its files wait for it to be written.
    EXPECT_TRUE(fs::exists(folder / "player_one.png"));
    remove_offline_textures(folder, "Player_One");
    EXPECT_FALSE(fs::exists(folder / "player_one.png"));
    EXPECT_FALSE(fs::exists(folder / "player_one.cape.png"));
}

// A store that fails names the file it failed on with the system's words,
// the chosen file's own when it cannot be read, and writes nothing.
TEST(OfflineTextures, AFailedStoreNamesTheFileThatFailed) {
    support::TempDir dir;
    ASSERT_TRUE(platform::write_atomically(dir / "skin.png", support::png_bytes(64, 64)));
    ASSERT_TRUE(platform::write_atomically(dir / "taken", "a file where the folder goes"));
    struct Case {
        fs::path folder, source, named;
    };
    for (const auto& c : {Case{dir / "skins", dir / "none.png", dir / "none.png"},
                          Case{dir / "taken" / "skins", dir / "skin.png", dir / "taken" / "skins"}}) {
        SCOPED_TRACE(c.source.string());
        const auto stored = store_offline_texture(c.folder, "Kai_7", c.source, TextureKind::Skin);
        ASSERT_FALSE(stored);
        const std::string said = stored.error().message();
        EXPECT_EQ(said.rfind(c.named.string() + ": ", 0), 0U) << said;
        EXPECT_NE(said.find(" (os error "), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(dir / "skins"));
    }
    EXPECT_EQ(store_offline_texture(dir / "skins", "Kai_7", dir / "none.png", TextureKind::Cape).error().message(),
              (dir / "none.png").string() + ": No such file or directory (os error 2)");
}

namespace {

// A skin whose every pixel tells where it came from: red x·4, green y·4. The
// overlay layer's areas are clear except at the given places.
struct Source {
    std::uint32_t x, y;
    std::uint8_t alpha = 255;
};
Picture marked_skin(std::uint32_t height, const std::vector<Source>& overlay_pixels) {
    Picture skin{64, height, std::vector<std::uint8_t>(std::size_t{64} * height * 4)};
    const auto is_overlay = [](std::uint32_t x, std::uint32_t y) {
        return (x >= 32 && y < 16) || (y >= 32 && y < 48) || (y >= 48 && (x < 16 || x >= 48));
    };
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            auto* p = &skin.rgba[(std::size_t{y} * 64 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 4);
            p[1] = static_cast<std::uint8_t>(y * 4);
            p[2] = 1;
            p[3] = is_overlay(x, y) ? 0 : 255;
        }
    // One base pixel stored clear: the front view still draws it opaque.
    skin.rgba[(std::size_t{9} * 64 + 9) * 4 + 3] = 0;
    for (const auto& lit : overlay_pixels) skin.rgba[(std::size_t{lit.y} * 64 + lit.x) * 4 + 3] = lit.alpha;
    return skin;
}

}  // namespace

TEST(Pictures, SkinFrontViewTakesEachFaceFromItsPlace) {
    struct Expect {
        std::uint32_t x, y;             // in the front view
        std::optional<Source> from;     // none: left clear
    };
    struct Case {
        const char* what;
        std::uint32_t height;
        shared_enums::Model model;
        std::vector<Source> overlay;
        std::vector<Expect> expected;
    };
    const Case cases[] = {
        {"old 64x32, classic: left limbs mirrored, only the hat above",
         32,
         shared_enums::Model::Classic,
         {{40, 8}, {41, 8, 1}},
         {{4, 0, Source{40, 8}},     // hat over the head
          {5, 0, Source{41, 8}},     // a hat pixel of alpha 1 still replaces the head's, opaque
          {6, 0, Source{10, 8}},     // clear hat: the head shows
          {5, 1, Source{9, 9}},      // a clear base pixel, drawn opaque
          {11, 7, Source{15, 15}},
          {4, 8, Source{20, 20}},    // body
          {0, 8, Source{44, 20}},    // right arm
          {3, 19, Source{47, 31}},
          {12, 8, Source{47, 20}},   // left arm: the right one mirrored
          {15, 19, Source{44, 31}},
          {4, 20, Source{4, 20}},    // right leg
          {8, 20, Source{7, 20}},    // left leg, mirrored
          {11, 31, Source{4, 31}},
          {0, 0, std::nullopt},      // beside the head
          {3, 7, std::nullopt},
          {12, 0, std::nullopt},
          {15, 7, std::nullopt}}},
        {"64x64, slim: 3-pixel arms and every overlay",
         64,
         shared_enums::Model::Slim,
         {{20, 36}, {44, 36}, {52, 52}, {4, 36}, {4, 52}},
         {{4, 8, Source{20, 36}},    // jacket
          {5, 8, Source{21, 20}},
          {1, 8, Source{44, 36}},    // right sleeve, the arm beside the body
          {2, 8, Source{45, 20}},
          {12, 8, Source{52, 52}},   // left sleeve
          {14, 19, Source{38, 63}},  // left arm, not mirrored
          {4, 20, Source{4, 36}},    // right trouser leg
          {8, 20, Source{4, 52}},    // left trouser leg
          {9, 20, Source{21, 52}},   // left leg
          {0, 8, std::nullopt},      // the slim arms' outer columns
          {0, 19, std::nullopt},
          {15, 8, std::nullopt},
          {15, 19, std::nullopt}}},
        {"64x64, classic: arms reach the outer columns",
         64,
         shared_enums::Model::Classic,
         {},
         {{0, 8, Source{44, 20}}, {15, 19, Source{39, 63}}, {12, 8, Source{36, 52}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto view = skin_front_view(marked_skin(c.height, c.overlay), c.model);
        ASSERT_EQ(view.size(), std::size_t{front_view_width} * front_view_height * 4);
        for (const auto& e : c.expected) {
            const auto* p = &view[(std::size_t{e.y} * front_view_width + e.x) * 4];
            const std::array<int, 4> got = {p[0], p[1], p[2], p[3]};
            const std::array<int, 4> want =
                e.from ? std::array<int, 4>{int(e.from->x * 4), int(e.from->y * 4), 1, 255} : std::array<int, 4>{};
            EXPECT_EQ(got, want) << "at " << e.x << "," << e.y;
        }
    }
}

TEST(OfflineTextures, PreviewsFollowTheLookAndTheNameRule) {
    support::TempDir dir;
    const auto folder = dir / "skins";
    ASSERT_TRUE(platform::write_atomically(dir / "skin.png", support::png_bytes(64, 32)));
    ASSERT_TRUE(platform::write_atomically(dir / "cape.png", support::png_bytes(22, 17)));
    ASSERT_TRUE(store_offline_texture(folder, "Steve", dir / "skin.png", TextureKind::Skin));
    ASSERT_TRUE(store_offline_texture(folder, "Steve", dir / "cape.png", TextureKind::Cape));

    auto both = look_preview(folder, "steve", {shared_enums::Model::Classic, true, true});
    ASSERT_TRUE(both.skin && both.cape);
    EXPECT_EQ(both.skin->size(), std::size_t{16} * 32 * 4);
    EXPECT_EQ(both.cape->size(), std::size_t{10} * 16 * 4);
    // A kept file the look does not use shows nothing; so does a broken one.
    auto none = look_preview(folder, "Steve", {shared_enums::Model::Classic, false, false});
    EXPECT_FALSE(none.skin || none.cape);
    ASSERT_TRUE(platform::write_atomically(folder / "steve.png", "not a picture"));
    EXPECT_FALSE(look_preview(folder, "Steve", {shared_enums::Model::Classic, true, false}).skin);
    // A hand-edited name that would leave the folder reads nothing there.
    ASSERT_TRUE(platform::write_atomically(dir / "x.png", support::png_bytes(64, 64)));
    EXPECT_FALSE(look_preview(folder, "../x", {shared_enums::Model::Classic, true, false}).skin);
}
