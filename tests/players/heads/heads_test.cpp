#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include "platform/base64.hpp"
#include "heads/heads.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "support/fake_http.hpp"
#include "support/overrides.hpp"
#include "support/png.hpp"
#include "support/scoped.hpp"

using namespace heads;
namespace fs = std::filesystem;

namespace {

// Face pixels red, hat pixels transparent except (41, 9), which is blue with alpha 1.
std::uint32_t skin_pixel(std::uint32_t x, std::uint32_t y) {
    if (x == 41 && y == 9) return 0x0000FF01;
    if (x >= 40) return 0x00FF0000;
    return 0xFF0000FF;
}

const std::string steve_uuid = "3d5cec06bd1531fa982f5dac8c06f1c7";

std::string base64(std::string_view text) { return platform::encode_base64(text); }

std::string profile_reply(std::string_view url) {
    const auto textures = fmt::format(R"({{"textures":{{"SKIN":{{"url":"{}"}}}}}})", url);
    return fmt::format(R"({{"id":"x","properties":[{{"name":"other","value":"e30="}},{{"name":"textures","value":"{}"}}]}})",
                       base64(textures));
}

}  // namespace

TEST(DefaultSkins, IndexOfAUuid) {
    EXPECT_EQ(default_skin_index(steve_uuid), 15);
    EXPECT_EQ(default_skin_entry(15), "wide/steve");
    EXPECT_EQ(default_skin_index("3d5cec06-bd15-31fa-982f-5dac8c06f1c7"), 15);
    EXPECT_EQ(default_skin_index(std::string(32, '0')), 0);
    EXPECT_EQ(default_skin_index(std::string(32, 'F')), 0);
    EXPECT_EQ(default_skin_index(std::string(31, '0')), std::nullopt);
    EXPECT_EQ(default_skin_index(std::string(31, '0') + "g"), std::nullopt);
}

TEST(Heads, TheHatCoversTheFaceWhereverItIsNotTransparent) {
    auto head = head_from_skin(support::png_bytes(64, 32, skin_pixel));
    ASSERT_TRUE(head);
    EXPECT_EQ((std::array<int, 4>{(*head)[0], (*head)[1], (*head)[2], (*head)[3]}), (std::array<int, 4>{255, 0, 0, 255}));
    const auto* covered = &(*head)[(1 * 8 + 1) * 4];
    EXPECT_EQ((std::array<int, 4>{covered[0], covered[1], covered[2], covered[3]}), (std::array<int, 4>{0, 0, 255, 1}));
    EXPECT_FALSE(head_from_skin(support::png_bytes(32, 32)));
    EXPECT_FALSE(head_from_skin("not a png"));
}

TEST(Heads, TextureUrls) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"http://textures.minecraft.net/texture/abc123", true},
        {"https://textures.minecraft.net/texture/ABC", true},
        {"http://textures.minecraft.net/texture/", false},
        {"http://textures.minecraft.net/texture/abc?x=1", false},
        {"http://textures.minecraft.net/texture/abc/def", false},
        {"http://textures.minecraft.net:80/texture/abc", false},
        {"http://evil.example/texture/abc", false},
        {"ftp://textures.minecraft.net/texture/abc", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_texture_url(c.url), c.accepted) << c.url;
}

TEST(PlayerHead, ProfileAndSkinAreCachedAndAFailedSkinFallsBack) {
    support::TempDir dir;
    auto no_proxy = support::no_proxy_environment();
    support::FakeHttp fake;
    const std::string texture_url = "http://textures.minecraft.net/texture/0abc";
    fake.route("GET", "/session/minecraft/profile/" + steve_uuid, support::Reply{200, {}, profile_reply(texture_url)});
    fake.route("GET", "/texture/0abc", support::Reply{200, {}, support::png_bytes(64, 64, skin_pixel)});
    const auto overrides = support::write_endpoint_overrides(
        dir.path(), {{"https://sessionserver.mojang.com/", fake.url("/")}, {"http://textures.minecraft.net/", fake.url("/")}});
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}};
    const auto game_files = dir / "game";
    fs::create_directories(game_files / "assets/minecraft/textures/entity/player/wide");
    ASSERT_TRUE(platform::write_atomically(game_files / "assets/minecraft/textures/entity/player/wide/steve.png",
                                           support::png_bytes(64, 64)));
    http_agent::Session session;
    const account::Account steve{steve_uuid, "Steve", {}, {}};
    const auto folder = dir / "profile-heads";

    auto first = player_head(session, steve, folder, game_files);
    ASSERT_TRUE(first.head);
    EXPECT_FALSE(first.unreachable);
    EXPECT_EQ((*first.head)[0], 255);
    EXPECT_EQ(platform::read_text(folder / (steve_uuid + ".skin-url")).value(), texture_url);
    const auto digest = platform::digest::hex_of(platform::digest::Algorithm::sha1, texture_url);
    EXPECT_TRUE(fs::exists(folder / (digest + ".png")));
    EXPECT_EQ(cached_skin_png(texture_url, folder).value(), support::png_bytes(64, 64, skin_pixel));

    auto again = player_head(session, steve, folder, game_files);
    EXPECT_EQ(again.head, first.head);
    EXPECT_EQ(fake.requests().size(), 2u);

    // A damaged cached skin is asked for again; a failing texture server gives the default head.
    ASSERT_TRUE(platform::write_atomically(folder / (digest + ".png"), "damaged"));
    fake.route("GET", "/texture/0abc", support::Reply{500, {}, "no"});
    auto failed = player_head(session, steve, folder, game_files);
    EXPECT_TRUE(failed.unreachable);
    ASSERT_TRUE(failed.head);
    EXPECT_EQ((*failed.head)[0], 0x80);
    EXPECT_EQ(fake.count("/texture/0abc"), 2u);
}

TEST(PlayerHead, AnEmptyFreshProfileAsksNothingAndForeignUrlsAreNotFetched) {
    support::TempDir dir;
    auto no_proxy = support::no_proxy_environment();
    support::FakeHttp fake;
    const auto overrides = support::write_endpoint_overrides(
        dir.path(), {{"https://sessionserver.mojang.com/", fake.url("/")}, {"http://textures.minecraft.net/", fake.url("/")}});
    support::ScopedEnv env{{"TORVANE_ENDPOINT_OVERRIDES", overrides.string()}};
    http_agent::Session session;
    const auto folder = dir / "profile-heads";
    fs::create_directories(folder);
    ASSERT_TRUE(platform::write_atomically(folder / (steve_uuid + ".skin-url"), ""));
    auto none = player_head(session, account::Account{steve_uuid, "Steve", {}, {}}, folder, dir / "game");
    EXPECT_FALSE(none.head);
    EXPECT_FALSE(none.unreachable);
    account::Account foreign{steve_uuid, "Steve", std::pair<std::string, std::string>{fake.url("/texture/0abc"), "classic"}, {}};
    EXPECT_FALSE(player_head(session, foreign, folder, dir / "game").head);
    EXPECT_TRUE(fake.requests().empty());

    // A profile without a textures property is not remembered: the next lookup asks again.
    const std::string alex_uuid = "0123456789abcdef0123456789abcdef";
    fake.route("GET", "/session/minecraft/profile/" + alex_uuid,
               support::Reply{200, {}, R"({"id":"x","properties":[{"name":"other","value":"e30="}]})"});
    const account::Account alex{alex_uuid, "Alex", {}, {}};
    EXPECT_FALSE(player_head(session, alex, folder, dir / "game").head);
    EXPECT_FALSE(fs::exists(folder / (alex_uuid + ".skin-url")));
    (void)player_head(session, alex, folder, dir / "game");
    EXPECT_EQ(fake.count("/session/minecraft/profile/" + alex_uuid), 2u);
}
