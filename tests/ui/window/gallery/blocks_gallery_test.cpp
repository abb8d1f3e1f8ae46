// The page blocks in the four looks: sizes, ids and sampled colours of what the
// window module shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "appearance/appearance.hpp"
#include "gallery_support.hpp"

namespace {

bool near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
    for (int shift : {16, 8, 0})
        if (std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)) > tolerance) return false;
    return true;
}

// The pixel of the element's box that differs most from the ground.
std::uint32_t strongest(const gallery::Shown& shown, const std::string& id, std::uint32_t ground) {
    const auto& e = shown.element(id);
    std::uint32_t best = ground;
    int best_distance = -1;
    for (int y = static_cast<int>(e.y); y < static_cast<int>(e.y + e.height); ++y)
        for (int x = static_cast<int>(e.x); x < static_cast<int>(e.x + e.width); ++x) {
            const auto p = shown.pixel(x, y);
            int d = 0;
            for (int shift : {16, 8, 0})
                d += std::abs(static_cast<int>(p >> shift & 0xff) - static_cast<int>(ground >> shift & 0xff));
            if (d > best_distance) best_distance = d, best = p;
        }
    return best;
}

// Where `p` lies on the way from `from` to `to`: the share of the way, and how
// far off the line it is (per channel, largest).
struct Tone {
    double share = 0, off = 0;
};
Tone towards(std::uint32_t p, std::uint32_t from, std::uint32_t to) {
    double d[3], v[3], dot = 0, length = 0;
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        d[i] = static_cast<double>(static_cast<int>(to >> shift & 0xff) - static_cast<int>(from >> shift & 0xff));
        v[i] = static_cast<double>(static_cast<int>(p >> shift & 0xff) - static_cast<int>(from >> shift & 0xff));
        dot += d[i] * v[i];
        length += d[i] * d[i];
    }
    Tone tone;
    tone.share = length > 0 ? dot / length : 0;
    for (int i = 0; i < 3; ++i) tone.off = std::max(tone.off, std::abs(v[i] - tone.share * d[i]));
    return tone;
}

std::uint32_t centre(const gallery::Shown& shown, const std::string& id) {
    const auto& e = shown.element(id);
    return shown.pixel(static_cast<int>(e.x + e.width / 2), static_cast<int>(e.y + e.height / 2));
}

TEST(BlocksGallery, SizesIdsAndColoursInEachLook) {
    for (const char* look : gallery::looks) {
        SCOPED_TRACE(look);
        const bool glass = std::string_view(look).ends_with("glass");
        const auto shown = gallery::show("blocks", look);
        ASSERT_EQ(shown.exit_code, 0) << shown.err;

        // The glass track is a 4 px pill, the flat one 6 px and square.
        EXPECT_EQ(shown.element("progress-known").height, glass ? 4 : 6);
        // 0 shows a 2 % sliver; the fill of 0.25 -> 0.5 ends at half the track.
        EXPECT_NEAR(shown.element("progress-zero-fill").width, 8, 0.5);
        // A bar that learns its fraction mid-shuttle grows from the track's left edge.
        const auto& switched = shown.element("progress-switched");
        const auto& switched_fill = shown.element("progress-switched-fill");
        EXPECT_NEAR(switched_fill.x, switched.x, 0.5);
        EXPECT_NEAR(switched_fill.width, 200, 0.5);
        // A track that widens while its fill grows: the fill ends at its fraction of the new width.
        EXPECT_NEAR(shown.element("progress-widened-fill").width, 200, 0.5);
        // The flat card carries its two 2 px strips along its edges; the glass card has none.
        EXPECT_EQ(shown.elements.count("blocks-card-strip-top"), glass ? 0U : 1U);
        EXPECT_EQ(shown.elements.count("blocks-card-strip-bottom"), glass ? 0U : 1U);
        if (!glass) {
            const auto& card = shown.element("blocks-card");
            const auto& top = shown.element("blocks-card-strip-top");
            const auto& bottom = shown.element("blocks-card-strip-bottom");
            EXPECT_EQ(top.height, 2);
            EXPECT_EQ(top.y, card.y);
            EXPECT_EQ(bottom.y + bottom.height, card.y + card.height);
            EXPECT_NE(top.colour, bottom.colour);  // the light edge above, the shade below
        }
        // The selected kind tab (Mods) is 42 px and reaches 2 px below the strip.
        const auto& strip = shown.element("blocks-kind-tabs");
        const auto& on = shown.element("mods-kind-Mods");
        const auto& off = shown.element("mods-kind-Resource packs");
        EXPECT_EQ(on.height, 42);
        EXPECT_EQ(off.height, 38);
        EXPECT_EQ(on.y + on.height, strip.y + strip.height + 2);
        EXPECT_EQ(off.y + off.height, strip.y + strip.height);
        // Sampled against palette swatches on the same ground: the selected
        // tab is filled with `card`, the others with another colour.
        const auto tab_fill = [&](const gallery::Element& tab) {
            return shown.pixel(static_cast<int>(tab.x) + 4, static_cast<int>(tab.y + tab.height) - 4);
        };
        EXPECT_TRUE(near(tab_fill(on), centre(shown, "swatch-card")));
        EXPECT_FALSE(near(tab_fill(off), tab_fill(on), 0));
        // 3.5 rounds to four stars in `warning`, the fifth dimmed: each outline's
        // strongest pixel lies on the way from the ground to `warning`, or off it.
        const auto ground = shown.pixel(4, static_cast<int>(shown.element("swatch-warning").y));
        const auto warning = centre(shown, "swatch-warning");
        for (int i = 0; i < 5; ++i) {
            const auto tone = towards(strongest(shown, "stars-" + std::to_string(i), ground), ground, warning);
            if (i < 4) {
                EXPECT_GT(tone.share, 0.4) << i;
                EXPECT_LT(tone.off, 12) << i;
            } else {
                EXPECT_TRUE(tone.share < 0.4 || tone.off > 20) << tone.share << " " << tone.off;
            }
        }
        // Square icon buttons: half-size icons.
        EXPECT_EQ(shown.element("nav-Settings").width, 40);
        EXPECT_EQ(shown.element("nav-Settings-icon").width, 20);
        EXPECT_EQ(shown.element("add-instance-icon").width, 12);
        // A 40 px badge; the info box's danger strip is 6 px over the card's left edge.
        EXPECT_EQ(shown.element("badge-sharp-s").width, 40);
        EXPECT_EQ(shown.element("info-box-strip").width, 6);
        EXPECT_EQ(shown.element("info-box-strip").x + 6, shown.element("info-box").x);
        EXPECT_EQ(shown.element("create-difficulty-normal").height, 40);
        EXPECT_TRUE(shown.element("server-tab-Players").visible);
        EXPECT_TRUE(shown.element("ask-benchmark").visible);
        EXPECT_TRUE(shown.element("instance-mods-find").visible);
        EXPECT_TRUE(shown.element("culled-list-scrollbar").visible);
        EXPECT_FALSE(shown.element("toast-floating").visible);  // no toast yet
        EXPECT_FALSE(shown.element("toast-top").visible);
    }
}

}  // namespace

// A navigation pill is a tab stop: Tab onto it rings it, 4 px of `accent_text`
// outside its box, and a pill passed over carries no ring.
TEST(BlocksGallery, TabRingsTheNavigationPill) {
    const appearance::Palette palette =
        appearance::compute_palette(settings::Settings{}, appearance::WindowAppearance::Dark, std::nullopt);
    const auto rest = gallery::show("blocks", "dark-glass");
    ASSERT_EQ(rest.exit_code, 0) << rest.err;
    // The pill is the eighth stop of the page.
    const auto tabbed = gallery::show("blocks", "dark-glass", {{"TORVANE_TEST_KIT_KEYS", "tab,tab,tab,tab,tab,tab,tab,tab"}});
    ASSERT_EQ(tabbed.exit_code, 0) << tabbed.err;
    ASSERT_TRUE(tabbed.element("nav-Home-focus").visible);
    EXPECT_FALSE(tabbed.element("nav-Mods-focus").visible);
    const auto& pill = tabbed.element("nav-Home");
    const int mid = static_cast<int>(pill.y + pill.height / 2), left = static_cast<int>(pill.x);
    const std::uint32_t ring = colour::rgb_from_hsla(palette.accent_text);
    EXPECT_TRUE(near(tabbed.pixel(left - 3, mid), ring, 8)) << std::hex << tabbed.pixel(left - 3, mid);
    EXPECT_FALSE(near(rest.pixel(left - 3, mid), ring, 8));
}

// A kind tab is a tab stop with the focus rings: the first Tab of the page
// rings the first tab, 2.5 px of `accent_text` outside its box; the next tab
// carries none.
TEST(BlocksGallery, TabRingsTheKindTab) {
    const appearance::Palette palette =
        appearance::compute_palette(settings::Settings{}, appearance::WindowAppearance::Dark, std::nullopt);
    const auto rest = gallery::show("blocks", "dark-glass");
    ASSERT_EQ(rest.exit_code, 0) << rest.err;
    const auto tabbed = gallery::show("blocks", "dark-glass", {{"TORVANE_TEST_KIT_KEYS", "tab"}});
    ASSERT_EQ(tabbed.exit_code, 0) << tabbed.err;
    ASSERT_TRUE(tabbed.elements.count("mods-kind-Mods-focus"));
    EXPECT_TRUE(tabbed.element("mods-kind-Mods-focus").visible);
    EXPECT_FALSE(tabbed.element("mods-kind-Modpacks-focus").visible);
    const auto& tab = tabbed.element("mods-kind-Mods");
    const int mid = static_cast<int>(tab.y + tab.height / 2), left = static_cast<int>(tab.x);
    const std::uint32_t ring = colour::rgb_from_hsla(palette.accent_text);
    EXPECT_TRUE(near(tabbed.pixel(left - 3, mid), ring, 8)) << std::hex << tabbed.pixel(left - 3, mid);
    EXPECT_FALSE(near(rest.pixel(left - 3, mid), ring, 8));
}
