// The widget kit as the window draws it, in the four looks, and Tab's walk
// through its stops with the focus rings it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "appearance/appearance.hpp"
#include "gallery_support.hpp"

namespace {

int channel(std::uint32_t c, int shift) { return static_cast<int>(c >> shift & 0xff); }

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}

// `over` drawn at alpha byte `alpha` on `under`.
std::uint32_t blend(std::uint32_t under, std::uint32_t over, int alpha) {
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double v = channel(under, shift) + (channel(over, shift) - channel(under, shift)) * alpha / 255.0;
        out |= static_cast<std::uint32_t>(std::lround(v)) << shift;
    }
    return out;
}

std::uint32_t rgb(colour::Hsla c) { return colour::rgb_from_hsla(c); }

appearance::Palette dark_glass() {
    return appearance::compute_palette(settings::Settings{}, appearance::WindowAppearance::Dark, std::nullopt);
}

// The darkest pixel inside an element (its text, on a light fill).
std::uint32_t darkest(const gallery::Shown& shown, const gallery::Element& e) {
    std::uint32_t best = 0xffffff;
    int best_sum = 3 * 255;
    for (int y = static_cast<int>(e.y); y < static_cast<int>(e.y + e.height); ++y)
        for (int x = static_cast<int>(e.x); x < static_cast<int>(e.x + e.width); ++x) {
            const std::uint32_t p = shown.pixel(x, y);
            const int sum = channel(p, 16) + channel(p, 8) + channel(p, 0);
            if (sum < best_sum) best_sum = sum, best = p;
        }
    return best;
}

}  // namespace

TEST(KitGallery, EveryWidgetKindInTheFourLooks) {
    for (const char* look : gallery::looks) {
        const auto shown = gallery::show("kit", look);
        ASSERT_EQ(shown.exit_code, 0) << look << ": " << shown.err;
        SCOPED_TRACE(look);
        const auto& copy = shown.element("owner-copy");
        EXPECT_EQ(copy.height, 36);
        EXPECT_EQ(shown.element("owner-copy-label").x - copy.x, 14);

        const auto& add = shown.element("instance-mods-add");
        const auto& plus = shown.element("instance-mods-add-icon");
        EXPECT_EQ(plus.width, 16);
        EXPECT_EQ(plus.height, 16);
        EXPECT_EQ(plus.x - add.x, 14);
        EXPECT_EQ(shown.element("instance-mods-add-label").x - (plus.x + plus.width), 8);

        const auto& primary = shown.element("owner-open");
        EXPECT_EQ(primary.height, 56);
        EXPECT_EQ(shown.element("owner-open-label").x - primary.x, 28);
        EXPECT_EQ(shown.element("join-friend").height, 34);

        const auto& title = shown.element("page-heading-title");
        EXPECT_EQ(title.height, 46);

        // An empty tray is its padding (and border) alone.
        EXPECT_EQ(shown.element("empty-tray").width, 8);
        EXPECT_EQ(shown.element("empty-tray").height, 8);
        EXPECT_EQ(shown.element("server-tabs-Players").height, std::string(look).find("glass") != std::string::npos ? 32 : 28);
        EXPECT_EQ(shown.element("mods-everything-switch").width, 40);
        EXPECT_EQ(shown.element("mods-everything-switch-knob").x - shown.element("mods-everything-switch").x, 20);
        EXPECT_EQ(shown.element("console-follow-switch-knob").x - shown.element("console-follow-switch").x, 4);
    }
}

TEST(KitGallery, DarkGlassColoursAsPainted) {
    const auto shown = gallery::show("kit", "dark-glass");
    ASSERT_EQ(shown.exit_code, 0) << shown.err;
    // The primary button is white with #100a1f text.
    const auto& primary = shown.element("server-save");
    EXPECT_EQ(shown.pixel(static_cast<int>(primary.x) + 4, static_cast<int>(primary.y + primary.height / 2)), 0xffffffU);
    EXPECT_TRUE(near(darkest(shown, shown.element("server-save-label")), 0x100a1f, 12));

    // Secondary: #231c4a at alpha 230 over what lies under it, edged #b9acff at 31.
    const auto& secondary = shown.element("join-friend");
    const int mid = static_cast<int>(secondary.y + secondary.height / 2);
    const std::uint32_t under = shown.pixel(static_cast<int>(secondary.x) - 6, mid);
    const std::uint32_t fill = shown.pixel(static_cast<int>(std::ceil(secondary.x)) + 3, mid);
    // Its first whole pixel column: boxes after text sit at fractional x.
    const std::uint32_t edge = shown.pixel(static_cast<int>(std::ceil(secondary.x)), mid);
    EXPECT_TRUE(near(fill, blend(under, 0x231c4a, 230), 3)) << std::hex << fill << " on " << under;
    EXPECT_TRUE(near(edge, blend(under, 0xb9acff, 31), 3)) << std::hex << edge << " on " << under << " at " << secondary.x;

    // Under the pointer the icon button's hover layer (ink at 0.08) is read from
    // the hover tracker; with motion off it stands at its end at once.
    const auto hovered = gallery::show("kit", "dark-glass", {{"TORVANE_TEST_KIT_KEYS", "hover:add-instance"}});
    ASSERT_EQ(hovered.exit_code, 0) << hovered.err;
    const auto& button = shown.element("add-instance");
    const int bx = static_cast<int>(std::ceil(button.x)) + 3, by = static_cast<int>(button.y + button.height / 2);
    const std::uint32_t at_rest = shown.pixel(bx, by);
    EXPECT_TRUE(near(hovered.pixel(bx, by), blend(at_rest, 0xffffff, 20), 3))
        << std::hex << hovered.pixel(bx, by) << " over " << at_rest;
}

// Under the pointer the standard button's fill goes from 8% to 14% ink and the
// primary one is 90% opaque, in the same frame; the light look's primary button
// is #100a1f with white text.
TEST(KitGallery, ButtonsUnderThePointerAndInTheLightLook) {
    struct Case {
        const char* look;
        const char* keys;
        const char* id;
        std::uint32_t colour;  // over what lies beside the button
        int alpha;
    };
    const Case cases[] = {
        {"dark-glass", "", "owner-copy", 0xffffff, 20},
        {"dark-glass", "hover:owner-copy", "owner-copy", 0xffffff, 36},
        {"dark-glass", "hover:server-save", "server-save", 0xffffff, 230},
        {"light-glass", "", "owner-copy", 0x100a1f, 20},
        {"light-glass", "", "server-save", 0x100a1f, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.look) + " " + c.keys + " " + c.id);
        const auto shown = gallery::show("kit", c.look, {{"TORVANE_TEST_KIT_KEYS", c.keys}});
        ASSERT_EQ(shown.exit_code, 0) << shown.err;
        const auto& button = shown.element(c.id);
        const int mid = static_cast<int>(button.y + button.height / 2);
        const std::uint32_t beside = shown.pixel(static_cast<int>(button.x) - 6, mid);
        const std::uint32_t fill = shown.pixel(static_cast<int>(std::ceil(button.x)) + 3, mid);
        EXPECT_TRUE(near(fill, blend(beside, c.colour, c.alpha), 3)) << std::hex << fill << " on " << beside;
    }
    const auto light = gallery::show("kit", "light-glass");
    ASSERT_EQ(light.exit_code, 0) << light.err;
    // The lightest pixel of the label: its text on the dark fill.
    const auto& label = light.element("server-save-label");
    int lightest = 0;
    for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.height); ++y)
        for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.width); ++x)
            lightest = std::max(lightest, channel(light.pixel(x, y), 8));
    EXPECT_GE(lightest, 240);
}

TEST(KitGallery, TabVisitsTheStopsInOrderAndRingsTheFocusedOne) {
    const auto rest = gallery::show("kit", "dark-glass");
    ASSERT_EQ(rest.exit_code, 0) << rest.err;
    std::vector<std::string> order;
    for (int i = 0;; ++i) {
        const std::string prefix = "tab-" + std::to_string(i) + "-";
        const auto it = std::find_if(rest.elements.begin(), rest.elements.end(),
                                     [&](const auto& e) { return e.first.starts_with(prefix); });
        if (it == rest.elements.end()) break;
        order.push_back(it->first.substr(prefix.size()));
    }
    const std::vector<std::string> first{"owner-copy", "instance-mods-add", "server-save", "add-instance",
                                         "nav-Settings", "home-mods", "owner-open", "join-friend", "owner-later",
                                         "mods-everything-switch", "console-follow-switch", "appearance-Dark"};
    ASSERT_GE(order.size(), first.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + static_cast<long>(first.size())), first);
    EXPECT_EQ(std::count(order.begin(), order.end(), "play-prepare"), 0);  // disabled
    EXPECT_EQ(std::count(order.begin(), order.end(), "play-skip"), 1);

    // Three Tabs focus the third stop: 1.5 px of `background` hugs it inside 2.5 px of `accent_text`.
    const appearance::Palette palette = dark_glass();
    const auto tabbed = gallery::show("kit", "dark-glass", {{"TORVANE_TEST_KIT_KEYS", "tab,tab,tab"}});
    ASSERT_EQ(tabbed.exit_code, 0) << tabbed.err;
    const auto& focused = tabbed.element("server-save");
    const int mid = static_cast<int>(focused.y + focused.height / 2);
    const int left = static_cast<int>(focused.x);
    EXPECT_TRUE(near(tabbed.pixel(left - 3, mid), rgb(palette.accent_text), 8));
    EXPECT_TRUE(near(tabbed.pixel(left - 1, mid), rgb(palette.background), 24));
    EXPECT_FALSE(near(rest.pixel(left - 3, mid), rgb(palette.accent_text), 8));

    // A mouse press takes the rings away; the focus stays.
    const auto pressed = gallery::show("kit", "dark-glass", {{"TORVANE_TEST_KIT_KEYS", "tab,tab,tab,press"}});
    ASSERT_EQ(pressed.exit_code, 0) << pressed.err;
    EXPECT_EQ(pressed.pixel(left - 3, mid), rest.pixel(left - 3, mid));
}
