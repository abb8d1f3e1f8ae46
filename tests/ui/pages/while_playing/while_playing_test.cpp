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

// The architecture row shows only on ARM64; only a different choice counts
// as a change (which looks at the releases again).
TEST(WhilePlayingRows, ArchitectureOnlyOnArm64AndOnlyAChangeCounts) {
    settings::Settings s;
    EXPECT_FALSE(while_playing::architecture_row(s, false));
    auto row = while_playing::architecture_row(s, true);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->options.size(), 3U);
    EXPECT_EQ(row->options[0].id, "game-architecture-Automatic");
    EXPECT_TRUE(row->options[0].selected);
    EXPECT_FALSE(while_playing::choose_architecture(s, "game-architecture-Automatic"));
    EXPECT_TRUE(while_playing::choose_architecture(s, "game-architecture-ARM64"));
    EXPECT_EQ(s.game_architecture, shared_enums::GameArchitecture::Arm64);
    EXPECT_TRUE(while_playing::architecture_row(s, true)->options[2].selected);
    EXPECT_FALSE(while_playing::choose_architecture(s, "game-architecture-ARM64"));
    EXPECT_FALSE(while_playing::choose_architecture(s, "game-architecture-PowerPC"));
}

// The proxy line describes while the field is focused or its text is usable;
// otherwise it says what is wrong, the credentials hidden.
TEST(WhilePlayingRows, ProxyLineAndWhatItStores) {
    const std::string described = while_playing::proxy_row("", false).description;
    EXPECT_TRUE(described.starts_with("Downloads, sign-ins and updates go through this proxy")) << described;
    struct Case {
        const char* typed;
        bool focused;
        const char* line;  // null: the description
    };
    const Case cases[] = {
        {"http://user:pw@", false, "http://***@ isn't a proxy address. Write it as http://host:port or socks5://host:port."},
        {"http://user:pw@", true, nullptr},
        {" http://127.0.0.1:7890 ", false, nullptr},
        {"socks5h://proxy.lan:1080", false, nullptr},
        {"   ", false, nullptr},
    };
    for (const auto& c : cases) {
        const auto row = while_playing::proxy_row(c.typed, c.focused);
        EXPECT_EQ(row.problem, c.line != nullptr) << c.typed;
        EXPECT_EQ(row.description, c.line ? c.line : described) << c.typed;
    }
    EXPECT_EQ(while_playing::stored_proxy("  http://h:1 \t"), "http://h:1");
    EXPECT_EQ(while_playing::stored_proxy("  "), std::nullopt);
}

}  // namespace
