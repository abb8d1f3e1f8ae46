// The Account section's rows and card from who may play and the sign-in's
// state, and which player a row's button names.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "settings_page/account_section.hpp"

namespace {

using launcher_view::PlayAs;
using launcher_view::PlayAsKind;
using settings_page::AccountAction;
using settings_page::account_action;
using settings_page::account_section;
using settings_page::SignInNow;

SignInNow sign_in(bool configured, bool working = false, std::optional<std::string> code = {},
                  std::optional<std::string> link = {}, std::optional<std::string> failure = {}) {
    return {configured, working, std::move(code), std::move(link), std::move(failure)};
}

PlayAs players(bool microsoft, PlayAsKind playing, const std::string& name) {
    PlayAs play_as;
    if (microsoft) play_as.choices.push_back({PlayAsKind::Microsoft, "uuid-1", "Steve", playing == PlayAsKind::Microsoft, ""});
    for (const char* offline : {"Alex", "Kai"})
        play_as.choices.push_back({PlayAsKind::Offline, offline, offline, playing == PlayAsKind::Offline && name == offline, ""});
    play_as.choices.push_back({PlayAsKind::GameName, "", "Player", playing == PlayAsKind::GameName, ""});
    play_as.playing = playing;
    return play_as;
}

std::vector<std::string> ids(const settings_page::NameRow& row) {
    std::vector<std::string> out;
    for (const auto& b : row.buttons) out.push_back(b.id);
    return out;
}

TEST(AccountSection, TheNameThatPlaysHasNoPlayAsAndTheGameNameComesLast) {
    auto section = account_section(players(false, PlayAsKind::Offline, "Kai"), {});
    ASSERT_EQ(section.names.size(), 3U);
    EXPECT_EQ(section.names[0].description, "Offline name");
    EXPECT_EQ(ids(section.names[0]), (std::vector<std::string>{"offline-play-0", "offline-forget-0"}));
    EXPECT_EQ(section.names[1].description, "Offline name · plays");
    EXPECT_EQ(ids(section.names[1]), (std::vector<std::string>{"offline-forget-1"}));
    EXPECT_EQ(section.names[2].title, "Player");
    EXPECT_EQ(section.names[2].description, "Offline name · the game's own");

    section = account_section(players(false, PlayAsKind::GameName, ""), {});
    EXPECT_EQ(section.names[2].description, "Offline name · the game's own · plays");
    EXPECT_EQ(ids(section.names[2]), (std::vector<std::string>{"game-name-new"}));
}

TEST(AccountSection, TheCardFollowsTheAccountsAndTheSignIn) {
    struct Case {
        const char* what;
        bool microsoft;
        SignInNow now;
        std::string title, body;
        bool button, note;
    };
    const Case cases[] = {
        {"no client id", false, sign_in(false), "Play online with your Microsoft account",
         "This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).", false, false},
        {"idle, nobody saved: no subtitle", false, sign_in(true), "Play online with your Microsoft account", "",
         true, true},
        {"idle, one saved", true, sign_in(true), "Another account", "Add another account.", true, true},
        {"asking", false, sign_in(true, true), "Play online with your Microsoft account",
         "Asking Microsoft…", false, true},
        {"the code shown", false,
         sign_in(true, true, "ABCD-1234", "https://microsoft.com/link?otc=ABCD"),
         "Play online with your Microsoft account",
         "Open https://microsoft.com/link?otc=ABCD in your browser and enter this code:", false, true},
        {"failed: the message and the button again", false, sign_in(true, false, {}, {}, "Sign-in cancelled."),
         "Play online with your Microsoft account", "Sign-in cancelled.", true, true},
        {"a refused name without a client id", false, sign_in(false, false, {}, {}, "ab: an offline name is 3 to 16"),
         "Play online with your Microsoft account", "ab: an offline name is 3 to 16", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto section = account_section(players(c.microsoft, PlayAsKind::GameName, ""), c.now);
        EXPECT_EQ(section.card_title, c.title);
        EXPECT_EQ(section.card_body.value_or(""), c.body);
        EXPECT_EQ(section.sign_in.has_value(), c.button);
        EXPECT_EQ(section.note.has_value(), c.note);
        EXPECT_EQ(section.code, c.now.code);
    }
    const auto saved = account_section(players(true, PlayAsKind::Offline, "Alex"), {});
    ASSERT_EQ(saved.accounts.size(), 1U);
    EXPECT_EQ(ids(saved.accounts[0]), (std::vector<std::string>{"microsoft-play-0"}));
}

TEST(AccountSection, AButtonNamesItsRowsPlayerOrNothing) {
    const auto play_as = players(true, PlayAsKind::GameName, "");
    struct Case {
        std::string id;
        AccountAction::Kind kind;
        std::string key;
    };
    const Case cases[] = {
        {"offline-play-1", AccountAction::Kind::PlayOffline, "Kai"},
        {"offline-forget-0", AccountAction::Kind::Forget, "Alex"},
        {"microsoft-play-0", AccountAction::Kind::PlayMicrosoft, "uuid-1"},
        {"offline-play-2", AccountAction::Kind::None, ""},  // a row no longer listed
        {"offline-play-1x", AccountAction::Kind::None, ""},
        {"offline-play-", AccountAction::Kind::None, ""},
        {"game-name-new", AccountAction::Kind::NewGameName, ""},
        {"offline-add", AccountAction::Kind::Add, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const auto action = account_action(play_as, c.id);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.key, c.key);
    }
}

}  // namespace
