#include <gtest/gtest.h>

#include "glass_ui/glass_ui.hpp"
#include "launcher_view/shared/hover.hpp"

using namespace launcher_view;
using namespace std::chrono_literals;
using Kind = HoverLayer::Kind;

namespace {

// A tracker and an animation store on one hand-moved clock.
struct Scene {
    Instant now{};
    HoverTracker tracker{[this] { return now; }};
    AnimationStore store{[this] { return now; }};
    MotionMode mode = MotionMode::Full;

    // A colour of alpha 0.5 fades in to its alpha squared.
    static constexpr float end = 0.25F;
    HoverLayer layer(std::string_view key) {
        HoverContext c{tracker, store, motion_animation(motion::quick, mode)};
        return hover_fade(c, key, colour::Hsla{0, 0, 1, 0.5F}, 8);
    }
    // The layer's background alpha, or -1 for the empty box.
    float alpha(std::string_view key) {
        HoverLayer l = layer(key);
        return l.kind == Kind::Empty ? -1.0F : l.background.a;
    }
};

}  // namespace

TEST(Hover, EnterStayLeave) {
    Scene s;
    EXPECT_EQ(s.alpha("a"), -1.0F);
    s.tracker.record_hover("a", true);
    EXPECT_EQ(s.alpha("a"), 0.0F);
    s.now += 75ms;
    const float half = s.alpha("a");
    EXPECT_GT(half, 0.0F);
    EXPECT_LT(half, Scene::end);
    s.now += 75ms;
    EXPECT_EQ(s.alpha("a"), Scene::end);
    s.now += 10s;
    EXPECT_EQ(s.alpha("a"), Scene::end);  // the faded-in state holds
    EXPECT_TRUE(s.tracker.is_hovered("a"));
    EXPECT_FALSE(s.tracker.is_hovered("a "));

    s.tracker.record_hover("a", false);
    EXPECT_EQ(s.alpha("a"), Scene::end);  // a fresh "out" animation from its start
    s.now += 149ms;
    EXPECT_GT(s.alpha("a"), 0.0F);
    s.now += 1ms;
    EXPECT_EQ(s.alpha("a"), -1.0F);
}

TEST(Hover, MovingFromOneElementToAnother) {
    {  // A hovered long before B: A has no fade-out left.
        Scene s;
        s.tracker.record_hover("a", true);
        s.now += 400ms;
        s.tracker.record_hover("b", true);
        EXPECT_EQ(s.alpha("a"), -1.0F);
        EXPECT_EQ(s.alpha("b"), 0.0F);
    }
    {  // A hovered 50 ms: it fades out for the 100 ms left of its window.
        Scene s;
        s.tracker.record_hover("a", true);
        s.now += 50ms;
        s.tracker.record_hover("b", true);
        EXPECT_EQ(s.alpha("a"), Scene::end);
        s.now += 99ms;
        EXPECT_GT(s.alpha("a"), 0.0F);
        s.now += 1ms;
        EXPECT_EQ(s.alpha("a"), -1.0F);
    }
    {  // A left, then B entered: B's entry empties `previous`, ending A's fade at once.
        Scene s;
        s.tracker.record_hover("a", true);
        s.now += 400ms;
        s.tracker.record_hover("a", false);
        s.now += 10ms;
        EXPECT_GT(s.alpha("a"), 0.0F);
        s.tracker.record_hover("b", true);
        EXPECT_EQ(s.alpha("a"), -1.0F);
    }
    {  // Leaving an element that is not current changes nothing.
        Scene s;
        s.tracker.record_hover("b", true);
        s.tracker.record_hover("a", false);
        EXPECT_TRUE(s.tracker.is_hovered("b"));
        EXPECT_EQ(s.alpha("a"), -1.0F);
    }
}

TEST(Hover, ReEnteringStartsAFreshFadeIn) {
    Scene s;
    s.tracker.record_hover("a", true);
    s.now += 300ms;
    const auto first = s.tracker.layer_state("a");
    s.tracker.record_hover("a", false);
    s.now += 100ms;
    s.tracker.record_hover("a", true);
    const auto again = s.tracker.layer_state("a");
    EXPECT_EQ(again.phase, HoverTracker::Phase::In);
    EXPECT_NE(again.id, first.id);
    EXPECT_EQ(s.alpha("a"), 0.0F);
    // Entering again while current changes nothing, so the animation goes on.
    s.now += 150ms;
    s.tracker.record_hover("a", true);
    EXPECT_EQ(s.tracker.layer_state("a").id, again.id);
    EXPECT_EQ(s.alpha("a"), Scene::end);
}

TEST(Hover, ReducedMotionJumpsToTheEnd) {
    Scene s;
    s.mode = MotionMode::Reduced;
    s.tracker.record_hover("a", true);
    EXPECT_EQ(s.alpha("a"), Scene::end);
    EXPECT_FALSE(s.store.wants_frame());
    s.tracker.record_hover("a", false);
    EXPECT_EQ(s.alpha("a"), 0.0F);  // the transparent end of the fade-out, until its window ends
    s.now += 150ms;
    EXPECT_EQ(s.alpha("a"), -1.0F);
}

TEST(Hover, AnimationIds) {
    const Instant epoch{};
    EXPECT_EQ(hover_animation_id("nav-Settings", "in", epoch, epoch + 2s + 1500ns),
              (AnimationId{"nav-Settings-in", 2'000'001}));
    EXPECT_EQ(hover_animation_id("k", "out", epoch + 1s, epoch), (AnimationId{"k-out", 0}));
}

TEST(Hover, LayerMembers) {
    Scene s;
    s.tracker.record_hover("a", true);
    s.now += 1s;
    // Reduced motion shows each member's faded-in end at once.
    HoverContext c{s.tracker, s.store, motion_animation(motion::quick, MotionMode::Reduced)};
    glass_ui::look_state().light = false;

    EXPECT_EQ(hover_fade_wash(c, "a", 0x123456).background, colour::hsla_from_rgb(0x123456, 15.0F / 255.0F));
    EXPECT_EQ(hover_fade_wash_scaled(c, "a", 0x123456, 0.5F).background.a, 64.0F / 255.0F);  // 63.75
    EXPECT_FLOAT_EQ(hover_fade_ink(c, "a", 4).background.a, 0.07F);
    EXPECT_FLOAT_EQ(hover_fade_delta(c, "a", colour::Hsla{0, 0, 1, 0.08F}, 10).background.a, 0.08F)
        << "the kit's layer ends at its own colour, not squared";
    EXPECT_FLOAT_EQ(hover_fade_icon(c, "a", 4, 0.12F, 0.04F).background.a, 0.08F);
    const HoverLayer plate = hover_fade_plate(c, "a", 0xabcdef);
    EXPECT_EQ(plate.kind, Kind::Plate);
    EXPECT_EQ(plate.plate_tint_rgba, 0xabcdef1fU);
    EXPECT_EQ(plate.plate_level, 1);
    EXPECT_EQ(plate.opacity, 1.0F);
    const HoverLayer row = hover_fade_row(c, "a", 2, 0xabcdef, 0.1F);
    EXPECT_EQ(row.plate_tint_rgba, 0xabcdef0dU);  // 12.75 rounds to 13
    EXPECT_EQ(row.plate_level, 2);
    EXPECT_EQ(hover_fade_tint(c, "b", 4, colour::Hsla{0, 0, 1, 1}).kind, Kind::Empty);
    EXPECT_EQ(alpha_byte(-3.0F), 0);
    EXPECT_EQ(alpha_byte(12.5F), 13);
}
