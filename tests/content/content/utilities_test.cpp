/*
 * Exercises helpers that stand apart from each other: fetching a whole body over HTTP, building
 * paths and quoted arguments, and turning a theme's hue or colour into an accent. The fetches run
 * against a fake server within the test, whose routes must be set before they are asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "content/utilities.hpp"
#include "support/fake_http.hpp"

namespace {

namespace fs = std::filesystem;
using namespace content;
using support::Reply;

}  // namespace

TEST(Utilities, FetchBytesGivesTheWholeBodyOrTheError) {
    support::FakeHttp fake;
    http_agent::Session session;
    http_agent::WebSettings settings;
    fake.route("GET", "/big", Reply{.generated_size = 3u << 20});
    fake.route("GET", "/gone", Reply{.status = 404});
    // The server promises 1000 bytes and stops after 999. A body short by a single byte has to
    // come back as an error, not as a shorter success.
    fake.route("GET", "/cut", Reply{.body = std::string(1000, 'x'), .cut_after = 999});

    auto big = fetch_bytes(session, fake.url("/big"), settings);
    ASSERT_TRUE(big) << big.error().message();
    EXPECT_EQ(*big, support::generated_body(3u << 20));
    // A Java runtime's file can be larger than any service's answer.
    fake.route("GET", "/runtime-file", Reply{.generated_size = 33u << 20});
    auto file = fetch_bytes(session, fake.url("/runtime-file"), settings);
    ASSERT_TRUE(file) << file.error().message();
    EXPECT_EQ(file->size(), 33u << 20);

    for (const char* path : {"/gone", "/cut"}) {
        SCOPED_TRACE(path);
        auto failed = fetch_bytes(session, fake.url(path), settings);
        ASSERT_FALSE(failed);
        EXPECT_FALSE(failed.error().message().empty());
    }
    // The status has to appear in the message itself, since that text is what the test can search.
    EXPECT_NE(fetch_bytes(session, fake.url("/gone"), settings).error().message().find("404"), std::string::npos);
}

TEST(Utilities, PathsAndQuotedArguments) {
    const fs::path home = "/home/p";
    EXPECT_EQ(flatpak_app_path(home, "com.mojang.Minecraft", ".minecraft"),
              fs::path("/home/p/.var/app/com.mojang.Minecraft/.minecraft"));
    EXPECT_EQ(flatpak_app_path(home, "org.prismlauncher.PrismLauncher", "data/PrismLauncher"),
              fs::path("/home/p/.var/app/org.prismlauncher.PrismLauncher/data/PrismLauncher"));
    // Nothing inside is escaped, spaces and backslashes included.
    EXPECT_EQ(quote_arg("C:\\Games\\My Pack"), "\"C:\\Games\\My Pack\"");
    EXPECT_EQ(quote_arg(""), "\"\"");
}

TEST(Utilities, ThemeAccents) {
    struct Case {
        float hue;
        float expected;
    };
    // Hues wrap into 0 up to but not including 360: -30 + 360 is 330, and 725 - 720 is 5. The last
    // row is a rounding trap: floats near 360 lie about 0.00003 apart, so -0.000001 + 360 rounds
    // to 360 itself and must still end as 0.
    const Case cases[] = {{-30, 330}, {725, 5}, {360, 0}, {0, 0}, {-720, 0}, {359.5f, 359.5f}, {-1e-6f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hue);
        auto accent = theme_accent(ThemeHue{c.hue});
        ASSERT_TRUE(accent.hue);
        EXPECT_FLOAT_EQ(*accent.hue, c.expected);
        EXPECT_FALSE(accent.custom);
    }
    // NaN and infinity cannot be wrapped into the range, so they give the default accent.
    EXPECT_EQ(theme_accent(ThemeHue{std::numeric_limits<float>::quiet_NaN()}), settings::Accent{});
    EXPECT_EQ(theme_accent(ThemeHue{std::numeric_limits<float>::infinity()}), settings::Accent{});
    EXPECT_EQ(theme_accent(ThemeColour{0x3366cc}), settings::Accent::from_rgb(0x3366cc));
    EXPECT_TRUE(theme_accent(ThemeColour{0x3366cc}).custom);
}
