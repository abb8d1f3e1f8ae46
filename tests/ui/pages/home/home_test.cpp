#include <gtest/gtest.h>

#include "appearance/appearance.hpp"
#include "home/home.hpp"

namespace home {
namespace {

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
    const std::uint8_t before = current_prepare_phase();
    set_prepare_phase(3);
    EXPECT_EQ(current_prepare_phase(), 3);
    EXPECT_EQ(preparation_steps(current_prepare_phase(), appearance::light_set())[3].state, Step::State::Current);
    set_prepare_phase(before);
}

}  // namespace
}  // namespace home
