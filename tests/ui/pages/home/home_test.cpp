/*
 * Checks the values behind the home page's preparation steps, its progress panel and the side
 * length of its background. The panel function takes the facts of the moment plus an EtaBase that
 * it updates itself, so the time-left test is one chain of calls whose order matters: each reads
 * the base the earlier ones left. The phase byte is shared by the process, so the test that sets
 * it puts it back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "appearance/appearance.hpp"
#include "home/home.hpp"

namespace home {
namespace {

// The phase is the index of the current step, counted from 0: with 2, steps 0 and 1 are done, 2 is
// current and 3 waits.
TEST(PreparationSteps, PhaseTwoMarksTwoDoneAndSoundsCurrent) {
    const colour::ColourSet& set = appearance::dark_set();
    const auto steps = preparation_steps(2, set);
    using S = Step::State;
    const S want[] = {S::Done, S::Done, S::Current, S::Pending};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(steps[i].state, want[i]) << i;
        EXPECT_EQ(steps[i].label.text, preparation_labels[i]);
        EXPECT_EQ(steps[i].label.weight, 500);
    }
    EXPECT_EQ(steps[0].check_icon, "icons/check.svg");
    EXPECT_EQ(steps[1].marker, colour::hsla_from_rgb(set.success));
    EXPECT_EQ(steps[1].label.colour, colour::hsla_from_rgb(set.text_secondary));
    EXPECT_EQ(steps[2].dot, 6);
    EXPECT_EQ(steps[2].marker, colour::hsla_from_rgb(set.accent_strong));
    EXPECT_EQ(steps[2].label.colour, colour::hsla_from_rgb(set.text));
    EXPECT_FALSE(steps[3].check_icon);
    EXPECT_FLOAT_EQ(steps[3].marker.a, 128.0F / 255.0F);
    EXPECT_EQ(steps[3].label.colour, colour::hsla_from_rgb(set.text_muted));
}

TEST(PreparationSteps, ThePhaseByteIsSharedByTheProcess) {
    // Kept and written back at the end so that later tests don't start from phase 3. EXPECT goes
    // on after a failure, so the restore still runs; a failing ASSERT here would skip it.
    const std::uint8_t before = current_prepare_phase();
    set_prepare_phase(3);
    EXPECT_EQ(current_prepare_phase(), 3);
    EXPECT_EQ(preparation_steps(current_prepare_phase(), appearance::light_set())[3].state, Step::State::Current);
    set_prepare_phase(before);
}

}  // namespace
}  // namespace home

namespace home {
namespace {

// The time left follows the rate since the base point, which a download's
// first sight sets and a falling count (a new download) sets again.
TEST(PreparationPanel, TheTimeLeftFromTheBasePoint) {
    using namespace std::chrono_literals;
    struct Case {
        std::chrono::duration<double> left;
        std::string text;
    };
    // Minutes are rounded up, so 61 s reads as 2 and 121 s as 3. 60.9 s still counts as one, since
    // the part of a second doesn't push it over.
    for (const auto& c : std::vector<Case>{{0s, "about a minute left"}, {45s, "about a minute left"},
                                           {60.9s, "about a minute left"}, {61s, "about 2 min left"},
                                           {120s, "about 2 min left"}, {121s, "about 3 min left"}})
        EXPECT_EQ(time_left_text(c.left), c.text) << c.left.count();
    using std::chrono::nanoseconds;
    struct Estimate {
        nanoseconds elapsed;
        std::uint64_t at_start, done, total;
        std::optional<nanoseconds> left;
    };
    // The estimate is elapsed × (total − done) ÷ (done − at_start): 10 s × 300 ÷ 100 = 30 s. No
    // progress gives no estimate instead of a division by zero, and done past total gives 0, where
    // the unsigned subtraction would wrap.
    const Estimate estimates[] = {
        {4900ms, 0, 516, 5160, std::nullopt},  // under five seconds
        {9s, 516, 516, 5160, std::nullopt},    // nothing done since
        {10s, 0, 100, 400, 30s},
        {5s, 0, 516, 5160, 45s},
        {5s, 0, 6000, 5160, 0s},  // past the total
        {5s, 50, 100, 100, 0s},
        {5s, 0, 3, 4, nanoseconds(1'666'666'667)},  // rounded to the nearest nanosecond
        {1000s, 0, 1, ~std::uint64_t{0}, std::nullopt},  // beyond what a duration holds
    };
    for (const auto& e : estimates)
        EXPECT_EQ(estimate_remaining(e.elapsed, e.at_start, e.done, e.total), e.left) << e.elapsed.count();

    const Moment t0{};
    EtaBase base;
    PanelFacts f;
    f.pin = "26.3";
    f.figures = std::pair<std::uint64_t, std::uint64_t>(100, 5160);
    auto panel = preparation_panel(f, base, t0);
    EXPECT_EQ(panel.line, "Downloading Minecraft 26.3 from Mojang \u00b7 100 of 5,160 files");
    EXPECT_FALSE(panel.time_left);
    ASSERT_TRUE(base.at);
    f.figures->first = 616;  // 5 s × 4544 ÷ 516: 44 s
    EXPECT_EQ(preparation_panel(f, base, t0 + 5s).time_left, "about a minute left");
    // 140 is less than the 616 before it but more than the base's 100, so the base holds. 15,687.5
    // s is 261.5 min, rounded up to 262.
    f.figures->first = 140;  // 125 s × 5020 ÷ 40: far off, from the same base
    EXPECT_EQ(preparation_panel(f, base, t0 + 125s).time_left, "about 262 min left");
    f.phase = 1;
    // 10 is under the base's 100, so the base moves to this count and there is no progress yet to
    // estimate from.
    f.figures = std::pair<std::uint64_t, std::uint64_t>(10, 200);
    panel = preparation_panel(f, base, t0 + 126s);
    EXPECT_EQ(panel.line, "Downloading from Mojang \u00b7 10 of 200 files");
    EXPECT_FALSE(panel.time_left) << "a new download starts the estimate again";
    EXPECT_EQ(base.done, 10u);
    EXPECT_FLOAT_EQ(*panel.fraction, 0.05F);

    // Without figures the base is cleared too, so the next download is measured from its own first
    // sight.
    f.figures.reset();
    f.newest_line = "Copying the sounds from your Minecraft install";
    panel = preparation_panel(f, base, t0 + 127s);
    EXPECT_EQ(panel.line, f.newest_line);
    EXPECT_FALSE(panel.fraction) << "the bar moves without a fraction";
    EXPECT_FALSE(base.at);
}

// The bar grows from the fraction the figures before the latest change
// showed; at the download's first figures it grows from nothing.
TEST(PreparationPanel, TheBarGrowsFromTheFiguresBefore) {
    PanelFacts f;
    f.figures = std::pair<std::uint64_t, std::uint64_t>(50, 200);
    EtaBase base;
    auto panel = preparation_panel(f, base, Moment{});
    EXPECT_FLOAT_EQ(*panel.fraction, 0.25F);
    EXPECT_FLOAT_EQ(panel.from, 0.0F);
    f.figures_before = std::pair<std::uint64_t, std::uint64_t>(25, 200);
    panel = preparation_panel(f, base, Moment{});
    EXPECT_FLOAT_EQ(*panel.fraction, 0.25F);
    EXPECT_FLOAT_EQ(panel.from, 0.125F);
}

TEST(PreparationPanel, ThePreviewShowsMadeUpFigures) {
    PanelFacts f;
    f.pin = "26.3";
    // No figures are set: the preview brings its own, 1,754 of 5,160, which is 0.3399, hence the
    // tolerance below.
    f.preview = true;
    f.play_waiting = true;
    EtaBase base;
    const auto panel = preparation_panel(f, base, Moment{});
    EXPECT_EQ(panel.line, "Downloading Minecraft 26.3 from Mojang \u00b7 1,754 of 5,160 files");
    EXPECT_EQ(panel.time_left, "about 2 min left");
    EXPECT_NEAR(*panel.fraction, 0.34F, 0.005F);
    EXPECT_TRUE(panel.play_chip);
    EXPECT_FALSE(base.at) << "the preview leaves the base alone";
}

}  // namespace

namespace {

TEST(BackgroundSide, TheLongerSideAtScaleRoundedUpTo256) {
    struct Case {
        double width, height, scale;
        std::uint32_t side;
    };
    // The longer side, at least 1, is multiplied by the scale, rounded up to a multiple of 256 and
    // capped at 16384: 1025 becomes 5 × 256 = 1280. A scale of 0 skips the rounding and gives 1.
    const Case cases[] = {
        {1000, 700, 1.5, 1536},  // 1500 rounds up
        {700, 1000, 1.5, 1536},  // the longer side, whichever it is
        {1024, 600, 1, 1024},    // a multiple stays
        {1025, 600, 1, 1280},
        {0, 0, 1, 256},          // each side at least 1
        {-5, 0, 2, 256},
        {1000, 700, 0, 1},       // nothing asked: one pixel
        {20000, 100, 1, 16384},  // capped
        {16300, 100, 1, 16384},
        {1000, 700, 1e30, 16384},
    };
    for (const auto& c : cases)
        EXPECT_EQ(background_side(c.width, c.height, c.scale), c.side) << c.width << "x" << c.height << "@" << c.scale;
    // Comparing NaN with <, > or == is false, so a plain "scale <= 0" test would miss it, and
    // converting it to an integer is undefined; it has to end at 1 like a scale of 0.
    EXPECT_EQ(background_side(1000, 700, std::nan("")), 1u);
}

}  // namespace
}  // namespace home
