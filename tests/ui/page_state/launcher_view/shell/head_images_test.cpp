// A player's face is enlarged once per size and scale factor and shared by
// every head drawn so; a new face empties that player's enlargements.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "json/value.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "launcher_view/shell/top_bar.hpp"

namespace {

namespace lv = launcher_view;

// 64 pixels of one RGBA colour as the heads job sends them.
std::string face_of(const std::string& rgba_hex) {
    std::string hex;
    for (int i = 0; i < 64; ++i) hex += rgba_hex;
    return hex;
}

// The premultiplied blue, green, red, alpha of the enlarged image's pixel X, Y.
std::array<std::uint8_t, 4> pixel(const art::RenderImage& image, std::uint32_t x, std::uint32_t y) {
    const auto* p = &image.bgra[(std::size_t{y} * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(PlayerHeadImages, EachSizeAndScaleIsEnlargedOnceAndANewFaceEmptiesThem) {
    lv::Shell shell;
    settings::Settings settings;
    lv::Instant at{};
    lv::ShellHooks hooks;
    hooks.clock = [&] { return at; };
    hooks.start_job = [](std::string_view, const json::Value&) -> base::Result<void> { return {}; };
    lv::PlayAs play_as;
    play_as.choices = {{lv::PlayAsKind::Offline, "Alex", "Alex", true, "a1"},
                       {lv::PlayAsKind::Offline, "Kai", "Kai", false, "k1"}};
    lv::refresh_player_heads(shell, hooks, play_as);
    const auto answer = [&](std::string id, std::string pixels) {
        lv::apply_message(shell, settings, hooks, shell_messages::PlayerHead{std::move(id), std::move(pixels), false});
    };

    EXPECT_FALSE(lv::player_head_image(shell, "a1", 26, 1)) << "no face yet: the placeholder";
    EXPECT_FALSE(lv::player_head_image(shell, "nobody", 26, 1));
    answer("a1", face_of("ff0000ff"));
    answer("k1", face_of("00ff00ff"));

    // The top bar's avatar, a menu row and the accounts list: three sizes,
    // each asked twice (two heads of one size share one image).
    const auto small = lv::player_head_image(shell, "a1", 26, 1);
    ASSERT_TRUE(small);
    EXPECT_EQ(lv::player_head_image(shell, "a1", 26, 1), small);
    EXPECT_EQ(lv::player_head_image(shell, "a1", 30, 1), lv::player_head_image(shell, "a1", 30, 1));
    EXPECT_EQ(lv::player_head_image(shell, "a1", 80, 1), lv::player_head_image(shell, "a1", 80, 1));
    EXPECT_EQ(shell.head_images["a1"].size(), 3u);
    EXPECT_EQ(small->width, 26u);
    EXPECT_EQ(small->height, 26u);
    EXPECT_EQ(pixel(*small, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 0xff, 0xff}));
    EXPECT_EQ(pixel(*small, 25, 25), (std::array<std::uint8_t, 4>{0, 0, 0xff, 0xff}));

    // Another display's scale factor adds its own; the old ones stay.
    const auto sharp = lv::player_head_image(shell, "a1", 26, 2);
    ASSERT_TRUE(sharp);
    EXPECT_EQ(sharp->width, 52u);
    EXPECT_EQ(shell.head_images["a1"].size(), 4u);
    EXPECT_EQ(lv::player_head_image(shell, "a1", 26, 1), small);
    // Another player's face is its own.
    const auto kai = lv::player_head_image(shell, "k1", 26, 1);
    ASSERT_TRUE(kai);
    EXPECT_EQ(pixel(*kai, 3, 3), (std::array<std::uint8_t, 4>{0, 0xff, 0, 0xff}));

    // A new face empties the player's enlargements alone; a head still drawn
    // keeps its image until it is drawn again, from the new face.
    answer("a1", face_of("0000ff80"));
    EXPECT_FALSE(shell.head_images.contains("a1"));
    EXPECT_EQ(shell.head_images["k1"].size(), 1u);
    EXPECT_EQ(pixel(*small, 0, 0), (std::array<std::uint8_t, 4>{0, 0, 0xff, 0xff}));
    const auto renewed = lv::player_head_image(shell, "a1", 26, 1);
    ASSERT_TRUE(renewed);
    EXPECT_NE(renewed, small);
    EXPECT_EQ(pixel(*renewed, 0, 0), (std::array<std::uint8_t, 4>{0x80, 0, 0, 0x80}));
    EXPECT_EQ(shell.head_images["a1"].size(), 1u);

    // The same face answered again (a page switch asks again for an old
    // one), or an answer without a face, keeps the face and its enlargements.
    answer("a1", face_of("0000ff80"));
    EXPECT_EQ(lv::player_head_image(shell, "a1", 26, 1), renewed);
    answer("a1", "");
    EXPECT_EQ(lv::player_head_image(shell, "a1", 26, 1), renewed);
    EXPECT_EQ(pixel(*renewed, 0, 0), (std::array<std::uint8_t, 4>{0x80, 0, 0, 0x80}));
}

}  // namespace
