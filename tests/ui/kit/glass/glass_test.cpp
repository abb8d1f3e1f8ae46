// The frosted glass: what a panel paints in each look, when the window images
// are rebuilt, and when shape images go back to the window's image store.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "appearance/appearance.hpp"
#include "glass/glass.hpp"
#include "glass_ui/glass_ui.hpp"

namespace {

using glass::GlassState;
using glass::Layer;
using glass::Rect;

const glass::Radii no_radii{};

// A still of one colour that records where it was read.
struct FakeStill {
    std::array<float, 3> colour{0.5f, 0.25f, 1.0f};
    std::vector<std::array<double, 3>> reads;  // softer, x, y

    // The returned reader captures this object, so the FakeStill must live as long as paint calls
    // may read from it. The generation is how a caller announces a new picture, since the reader
    // itself cannot be compared.
    glass::BackdropStill still(std::uint32_t generation = 1) {
        // The choice of grid is stored as 1 or 0 beside the coordinates, so one array comparison
        // checks a whole read.
        return {[this](bool softer, double x, double y) {
                    reads.push_back({softer ? 1.0 : 0.0, x, y});
                    return colour;
                },
                generation};
    }
};

// The tint has three different channels and a partial alpha, so swapped channels or a skipped
// blend would change the expected bytes.
colour::GlassLook a_look() {
    colour::GlassLook look = colour::accent_surface();
    look.tint = 0x204080;
    look.tint_alpha = 0.25f;
    return look;
}

TEST(Glass, UnderPerformanceAPanelIsTheLooksOpaqueTintInBothLooks) {
    for (bool light : {false, true}) {
        GlassState state;
        state.set_light(light);
        state.set_glass_look(a_look());
        // Without performance mode there is no flat fill. Once it is on, the tint is used at full
        // strength and its alpha of 0.25 plays no part.
        EXPECT_FALSE(state.performance_fill(12));
        state.set_performance(true);
        const auto fill = state.performance_fill(12);
        ASSERT_TRUE(fill) << light;
        EXPECT_EQ(fill->rgb, 0x204080u);
        EXPECT_EQ(fill->radius, 12);
    }
}

TEST(Glass, DarkWithoutAStillPaintsNothingLightPaintsTranslucentWhite) {
    GlassState dark;
    // The dark look has nothing to show until a backdrop is set, so the caller must handle an
    // empty result.
    EXPECT_FALSE(dark.paint_glass({10, 10, 100, 50}, Layer::Regular, no_radii, 800, 600));

    GlassState light;
    light.set_light(true);
    // The light look needs no backdrop: four equal white pixels are enough, and only the alpha
    // tells the regular kind from the strong one.
    for (auto [kind, alpha] : {std::pair{Layer::Regular, 0xD6}, std::pair{Layer::Strong, 0xF0}}) {
        const auto paint = light.paint_glass({10, 20, 100, 50}, kind, {8, 8, 8, 8}, 800, 600);
        ASSERT_TRUE(paint);
        EXPECT_EQ(paint->image->width, 2u);
        EXPECT_EQ(paint->image->height, 2u);
        std::vector<std::uint8_t> white;
        for (int p = 0; p < 4; ++p) white.insert(white.end(), {0xFF, 0xFF, 0xFF, static_cast<std::uint8_t>(alpha)});
        EXPECT_EQ(paint->image->rgba, white);
        EXPECT_FALSE(paint->opaque);
        EXPECT_EQ(paint->target, (Rect{10, 20, 100, 50}));  // stretched over the panel
        EXPECT_EQ(paint->radii[2], 8);
    }
    // A window size of zero or less yields no paint, even in the light look.
    for (float size : {0.0f, -1.0f}) EXPECT_FALSE(light.paint_glass({0, 0, 10, 10}, Layer::Regular, no_radii, size, 600));
}

TEST(Glass, DarkPanelsShowTheWindowsStillSampledPerQuarterCellAndTinted) {
    GlassState state;
    FakeStill still;
    state.set_glass_look(a_look());
    state.set_backdrop(still.still());
    // 10 x 6: 3 x 2 cells of 10/3 x 3 px, one cell of margin around
    const auto paint = state.paint_glass({2, 2, 4, 4}, Layer::Strong, no_radii, 10, 6);
    ASSERT_TRUE(paint);
    const auto& image = *paint->image;
    ASSERT_EQ(image.width, 5u);
    ASSERT_EQ(image.height, 4u);
    EXPECT_NEAR(paint->target.x, -10.0 / 3, 1e-9);
    EXPECT_NEAR(paint->target.y, -3, 1e-9);
    EXPECT_NEAR(paint->target.width, 10 + 20.0 / 3, 1e-9);
    EXPECT_NEAR(paint->target.height, 12, 1e-9);
    EXPECT_EQ(paint->clip, (Rect{2, 2, 4, 4}));
    EXPECT_TRUE(paint->opaque);
    ASSERT_EQ(still.reads.size(), 20u);
    // pixel (i, j) reads ((i - 0.5) w / cols, (j - 0.5) h / rows), the softer grid for the strong kind
    EXPECT_EQ(still.reads.front(), (std::array<double, 3>{1, -0.5 * 10 / 3, -1.5}));
    EXPECT_NEAR(still.reads.back()[1], 3.5 * 10 / 3, 1e-9);
    EXPECT_NEAR(still.reads.back()[2], 2.5 * 3, 1e-9);
    // (0.5, 0.25, 1) under 0x204080 at 0.25: round((s * 0.75 + t * 0.25) * 255)
    const std::uint8_t expected[4] = {104, 64, 223, 255};
    for (std::size_t p = 0; p < image.rgba.size(); p += 4)
        ASSERT_EQ(0, std::memcmp(&image.rgba[p], expected, 4)) << p / 4;

    still.reads.clear();
    // The regular kind has a window image of its own, so this paint reads the backdrop again
    // although the strong image for the same size exists.
    ASSERT_TRUE(state.paint_glass({0, 0, 1, 1}, Layer::Regular, no_radii, 10, 6));
    EXPECT_EQ(still.reads.front()[0], 0);  // the regular kind reads the soft grid
}

TEST(Glass, WindowImagesAreRebuiltOnResizeAndOnAnyGenerationChange) {
    // Declared before the state so that it is destroyed after it; the callback writes into this
    // vector.
    std::vector<std::uint64_t> released;
    GlassState state([&](std::uint64_t id) { released.push_back(id); });
    FakeStill still;
    state.set_backdrop(still.still());
    auto paint = [&](float w) { return state.paint_glass({0, 0, 50, 50}, Layer::Regular, no_radii, w, 600)->image; };
    const auto first = paint(800);
    EXPECT_EQ(first->width, 202u);  // 200 columns
    EXPECT_EQ(paint(800), first);   // reused while nothing changes
    // One more pixel of width rounds up to one more column, which needs a new image with a new id.
    const auto wider = paint(801);
    EXPECT_EQ(wider->width, 203u);  // 201 columns
    EXPECT_NE(wider->id, first->id);

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    auto blur = a_look();
    blur.blur = 12;  // a blur setting alone changes the look
    // The entries build on each other and must run in this order: each differs from the state the
    // previous one left, so each raises the generation by exactly one.
    const Change changes[] = {
        {"look", [&] { state.set_glass_look(a_look()); }},
        {"blur", [&] { state.set_glass_look(blur); }},
        {"still", [&] { state.set_backdrop(still.still(2)); }},
        {"performance", [&] { state.set_performance(true); }},
    };
    auto before = wider;
    for (const auto& change : changes) {
        const auto generation = state.generation();
        change.make();
        EXPECT_EQ(state.generation(), generation + 1) << change.what;
        const auto now = paint(801);
        EXPECT_NE(now->id, before->id) << change.what;
        before = now;
    }
    // The same inputs again raise nothing.
    const auto generation = state.generation();
    state.set_glass_look(blur);
    state.set_backdrop(still.still(2));
    state.set_performance(true);
    EXPECT_EQ(state.generation(), generation);
    // Retired images go back to the store at the next frame.
    state.begin_glass_frame();
    // Six images were made: two for the widths and one after each of the four changes. The last is
    // still current, so five go back.
    EXPECT_EQ(released.size(), 5u);
    EXPECT_EQ(std::set<std::uint64_t>(released.begin(), released.end()).count(first->id), 1u);
}

TEST(Glass, AShapeLivesWhilePaintedInConsecutiveFrames) {
    std::vector<std::uint64_t> released;
    GlassState state([&](std::uint64_t id) { released.push_back(id); });
    const glass::ShapeRequest corner{{100.4, 40.6, 16, 16}, Layer::Regular, 1, glass::TopLeft, 16};
    state.begin_glass_frame();  // frame n
    // The shape counts as painted in frame n. The start of n + 1 keeps it, because it was used in
    // the frame just ended; the start of n + 2 finds a whole frame without it and releases it.
    const auto shape = state.shape_image(corner);
    state.begin_glass_frame();  // n + 1: not painted
    EXPECT_TRUE(released.empty());
    EXPECT_EQ(state.shape_count(), 1u);
    state.begin_glass_frame();  // n + 2
    EXPECT_EQ(released, std::vector<std::uint64_t>{shape->id});
    EXPECT_EQ(state.shape_count(), 0u);

    // Painted every frame it stays the same image; the key rounds its bounds.
    released.clear();
    const auto kept = state.shape_image(corner);
    for (int frame = 0; frame < 3; ++frame) {
        state.begin_glass_frame();
        auto moved = corner;
        // Both 100.4 and 99.6 round to 100, so a shift of less than a pixel finds the same cached
        // image.
        moved.bounds.x = 99.6;
        EXPECT_EQ(state.shape_image(moved), kept);
    }
    EXPECT_TRUE(released.empty());
    // A new generation drops it at the next frame.
    state.set_light(true);
    state.begin_glass_frame();
    EXPECT_EQ(released, std::vector<std::uint64_t>{kept->id});
}

TEST(Glass, AShapesCutCornerIsClearInsideItsCircleAndSolidOutside) {
    GlassState state;
    state.set_light(true);
    // A 16 px square gives 4 cells a side plus a margin cell at each end, hence a width of 6.
    // Pixel (i, j) stands for the point ((i - 0.5) × 4, (j - 0.5) × 4).
    const auto shape = state.shape_image({{0, 0, 16, 16}, Layer::Strong, 1, glass::TopLeft, 16});
    ASSERT_EQ(shape->width, 6u);
    // Pixels are stored row by row with four bytes each, the alpha being the last.
    auto alpha = [&](std::uint32_t i, std::uint32_t j) { return shape->rgba[(j * shape->width + i) * 4 + 3]; };
    EXPECT_EQ(alpha(1, 1), 0);     // (2, 2): inside the circle round the top-left corner
    EXPECT_EQ(alpha(5, 5), 0xF0);  // (18, 18): outside it
    // This point lies in the margin above the shape, about 18.1 px from the corner and so beyond
    // the radius of 16.
    EXPECT_EQ(alpha(5, 0), 0xF0);  // (18, -2)
}

TEST(Glass, DialogSurfaceWashesOnlyTheDarkLook) {
    struct Case {
        bool dark;
        float scrim_alpha;
        colour::Colour ink;
    };
    // Both looks return two washes. The light one has its scrim at alpha 0 instead of leaving it
    // out, so the indices below hold for either.
    for (const auto& c : {Case{true, 0.5f, 0xffffff}, Case{false, 0.0f, 0x100a1f}}) {
        const auto palette = appearance::resolve_appearance(
            c.dark ? shared_enums::Appearance::Dark : shared_enums::Appearance::Light, settings::Accent{},
            appearance::WindowAppearance::Dark, std::nullopt);
        // dialog_surface is given only a radius and takes its colours from the look set here, so
        // this call has to come first. The look outlasts the loop.
        glass_ui::set_frame_look(palette);
        const auto surface = glass::dialog_surface(20);
        EXPECT_EQ(surface.kind, Layer::Regular);
        ASSERT_EQ(surface.washes.size(), 2u);
        EXPECT_EQ(colour::rgb_from_hsla(surface.washes[0].colour), 0x07050Fu);
        EXPECT_FLOAT_EQ(surface.washes[0].colour.a, c.scrim_alpha);
        EXPECT_EQ(colour::rgb_from_hsla(surface.washes[1].colour), c.ink);
        EXPECT_FLOAT_EQ(surface.washes[1].colour.a, 0.06f);
        EXPECT_EQ(surface.washes[1].radius, 20);
    }
    const auto card = glass::glass_card_shadowed(320);
    EXPECT_EQ(card.radius, 16);
    EXPECT_EQ(card.width, 320);
    EXPECT_EQ(card.padding, 6);
    ASSERT_EQ(card.shadows.size(), 2u);
    EXPECT_EQ(card.shadows[0].y, 10);
    EXPECT_EQ(card.shadows[0].spread, -3);
    EXPECT_EQ(card.shadows[1].blur, 6);
}

}  // namespace
