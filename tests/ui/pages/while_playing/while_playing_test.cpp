// The rows of how the game runs: their choices as the record holds them, and
// what a click leaves in it.
#include <gtest/gtest.h>

#include "while_playing/while_playing.hpp"

namespace {

TEST(WhilePlayingRows, ChoicesFollowTheRecordAndClicksChangeIt) {
    settings::Settings s;
    auto row = while_playing::while_playing_row(s);
    EXPECT_EQ(row.description, "The launcher stays open while you play.");
    EXPECT_TRUE(row.options[0].selected);
    // The older "hide" shows as Minimise.
    s.while_playing = shared_enums::WhilePlaying::Hide;
    EXPECT_TRUE(while_playing::while_playing_row(s).options[1].selected);
    ASSERT_TRUE(while_playing::apply(s, "while-playing-Stay"));
    EXPECT_EQ(s.while_playing, shared_enums::WhilePlaying::Stay);
    ASSERT_TRUE(while_playing::apply(s, "while-playing-Minimise"));
    EXPECT_EQ(s.while_playing, shared_enums::WhilePlaying::Minimize);

    EXPECT_TRUE(while_playing::mods_update_row(s).on) << "unset reads on";
    ASSERT_TRUE(while_playing::apply(s, "mods-auto-update"));
    EXPECT_EQ(s.mods_auto_update, false);

    s.native_release = true;
    row = while_playing::native_profile_row(s);
    EXPECT_TRUE(row.options[2].selected) << "the older flag chooses the release build";
    EXPECT_EQ(row.description, "Experimental. Builds the native mods you trust into a game of their own. Release "
                               "build: slower to build, slightly faster game.");
    ASSERT_TRUE(while_playing::apply(s, "settings-native-profile-Dev build"));
    EXPECT_EQ(s.native_profile, shared_enums::Profile::Dev);
    EXPECT_FALSE(s.native_release);
    EXPECT_FALSE(while_playing::apply(s, "settings-native-profile-Fast build"));
    EXPECT_FALSE(while_playing::apply(s, "nothing"));
}

}  // namespace
