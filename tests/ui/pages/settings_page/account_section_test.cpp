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
    SignInNow now;
    now.configured = configured;
    now.working = working;
    now.code = std::move(code);
    now.link = std::move(link);
    now.failure = std::move(failure);
    return now;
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

TEST(AccountSection, TheNameThatPlaysHasNoPlayAsButCanBeForgottenAndTheGameNameComesLast) {
    auto section = account_section(players(false, PlayAsKind::Offline, "Kai"), {});
    ASSERT_EQ(section.names.size(), 3U);
    EXPECT_EQ(section.names[0].description, "Offline name");
    EXPECT_EQ(ids(section.names[0]), (std::vector<std::string>{"offline-play-0", "offline-skin-0", "offline-forget-0"}));
    EXPECT_EQ(section.names[1].description, "Offline name · plays");
    EXPECT_EQ(ids(section.names[1]), (std::vector<std::string>{"offline-skin-1", "offline-forget-1"}));
    EXPECT_EQ(section.names[2].title, "Player");
    EXPECT_EQ(section.names[2].description, "Offline name · the game's own");

    section = account_section(players(false, PlayAsKind::GameName, ""), {});
    EXPECT_EQ(section.names[2].description, "Offline name · the game's own · plays");
    EXPECT_EQ(ids(section.names[2]), (std::vector<std::string>{"game-name-new"}));
}

// The glass look's chips: each name with its skin and remove buttons, the
// game's own name last with its new name; a click on a chip makes its name play, except the one that plays.
TEST(AccountSection, TheChipsOfferWhatTheirNameAllows) {
    const auto chip_ids = [](const settings_page::NameChip& chip) {
        std::vector<std::string> out{chip.id};
        for (const auto& b : chip.buttons) out.push_back(b.id);
        return out;
    };
    auto play_as = players(true, PlayAsKind::Offline, "Kai");
    auto section = account_section(play_as, {});
    ASSERT_EQ(section.chips.size(), 3U);  // no chip for the Microsoft account
    EXPECT_EQ(chip_ids(section.chips[0]), (std::vector<std::string>{"offline-chip-0", "offline-skin-0", "offline-forget-0"}));
    // The chip of the name that plays has no remove button.
    EXPECT_EQ(chip_ids(section.chips[1]), (std::vector<std::string>{"offline-chip-1", "offline-skin-1"}));
    EXPECT_EQ(chip_ids(section.chips[2]), (std::vector<std::string>{"game-name-chip", "game-name-new"}));
    EXPECT_TRUE(section.chips[1].plays);
    EXPECT_FALSE(section.chips[0].plays || section.chips[2].plays);
    EXPECT_EQ(section.chips[2].name, "Player");
    using Kind = AccountAction::Kind;
    const struct {
        PlayAsKind playing;
        const char* name;
        const char* id;
        Kind kind;
        std::string key;
    } clicks[] = {
        {PlayAsKind::Offline, "Kai", "offline-chip-0", Kind::PlayOffline, "Alex"},
        {PlayAsKind::Offline, "Kai", "offline-chip-1", Kind::None, ""},  // plays already
        {PlayAsKind::Offline, "Kai", "offline-chip-2", Kind::None, ""},  // not listed
        {PlayAsKind::Offline, "Kai", "game-name-chip", Kind::PlayGameName, ""},
        {PlayAsKind::GameName, "", "game-name-chip", Kind::None, ""},
        {PlayAsKind::Microsoft, "", "offline-chip-1", Kind::PlayOffline, "Kai"},
        {PlayAsKind::Microsoft, "", "offline-forget-1", Kind::Forget, "Kai"},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.id);
        const auto action = account_action(players(true, c.playing, c.name), c.id);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.key, c.key);
    }
    // While a Microsoft account plays, every name can be removed and no chip plays.
    section = account_section(players(true, PlayAsKind::Microsoft, ""), {});
    for (const auto& chip : section.chips) EXPECT_FALSE(chip.plays) << chip.id;
    EXPECT_EQ(chip_ids(section.chips[1]), (std::vector<std::string>{"offline-chip-1", "offline-skin-1", "offline-forget-1"}));
}

// A game without a name of its own (torvane-player.txt names none) has no
// chip nor row to play under, while the header keeps "Player".
TEST(AccountSection, AGameWithoutItsOwnNameHasNoChipNorRow) {
    auto play_as = players(false, PlayAsKind::GameName, "");
    play_as.choices.back().known = false;
    play_as.playing_name = "Player";
    const auto section = account_section(play_as, {});
    ASSERT_EQ(section.chips.size(), 2U);
    EXPECT_EQ(section.chips[1].id, "offline-chip-1");
    ASSERT_EQ(section.names.size(), 2U);
    EXPECT_EQ(section.names.back().title, "Kai");
    EXPECT_EQ(section.who.name, "Player");
    EXPECT_EQ(account_action(play_as, "game-name-chip").kind, AccountAction::Kind::None);
    play_as.playing = PlayAsKind::Offline;
    play_as.choices.back().chosen = false;
    EXPECT_EQ(account_action(play_as, "game-name-chip").kind, AccountAction::Kind::None);
}

TEST(AccountSection, TheHeaderSaysWhoPlays) {
    struct Case {
        PlayAsKind playing;
        std::string playing_name, head;
        settings_page::WhoPlays who;
    };
    const Case cases[] = {
        {PlayAsKind::Microsoft, "Steve", "uuid-1", {"Steve", "Microsoft account · online servers too", true, "uuid-1"}},
        {PlayAsKind::Offline, "Kai", "kai-id", {"Kai", "Offline · plays on Lumeric and LAN worlds", true, std::nullopt}},
        {PlayAsKind::GameName, "Player12345", "game-id", {"Player12345", "Enter a username to play", false, std::nullopt}},
        {PlayAsKind::GameName, "", "", {"Player", "Enter a username to play", false, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.who.status);
        auto play_as = players(true, c.playing, c.playing_name);
        play_as.playing_name = c.playing_name;
        play_as.playing_head = c.head;
        const auto who = account_section(play_as, {}).who;
        EXPECT_EQ(who.name, c.who.name);
        EXPECT_EQ(who.status, c.who.status);
        EXPECT_EQ(who.lit, c.who.lit);
        EXPECT_EQ(who.head, c.who.head);
    }
}

// Offline names are Torvane's: a saved Microsoft account plays Java Edition
// whichever name is chosen, and the names say so once there is one.
TEST(AccountSection, TheNamesSayWhoPlaysJavaEditionOnceAnAccountIsSaved) {
    const std::string note = "Java Edition plays as your Microsoft account while one is signed in, even with "
                             "an offline name chosen: offline names are for Torvane.";
    for (const auto playing : {PlayAsKind::Offline, PlayAsKind::GameName, PlayAsKind::Microsoft})
        EXPECT_EQ(account_section(players(true, playing, "Kai"), {}).java_note, note);
    EXPECT_EQ(account_section(players(false, PlayAsKind::Offline, "Kai"), {}).java_note, std::nullopt);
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
        {"idle, nobody saved: what an account is for", false, sign_in(true), "Play online with your Microsoft account",
         "A Microsoft account plays online servers with your name and skin, and lets Torvane download Minecraft from "
         "Mojang.",
         true, true},
        {"idle, one saved", true, sign_in(true), "Another account", "Add another account.", true, true},
        {"asking", false, sign_in(true, true), "Play online with your Microsoft account",
         "Asking Microsoft…", false, true},
        {"the code shown", false,
         sign_in(true, true, "ABCD-1234", "https://microsoft.com/link?otc=ABCD"),
         "Play online with your Microsoft account",
         "Open https://microsoft.com/link?otc=ABCD in your browser and enter this code:", false, true},
        {"approved: the sign-in's step in place of the code", false, [] {
             auto now = sign_in(true, true);
             now.step = 3;  // Xbox Live
             return now;
         }(),
         "Play online with your Microsoft account", "Signing in to Xbox Live…", false, true},
        {"failed: the message and the button again", false, sign_in(true, false, {}, {}, "Sign-in cancelled."),
         "Play online with your Microsoft account", "Sign-in cancelled.", true, true},
        {"signed in: its name until the next sign-in", true, [] {
             auto now = sign_in(true);
             now.signed_in_as = "Alex";
             return now;
         }(),
         "Another account", "Signed in as Alex.", true, true},
        // Without a client id a refused name is still told here, where
        // nothing else would tell it.
        {"failed without a client id: a refused name", false,
         sign_in(false, false, {}, {}, "ab: an offline name is 3 to 16"), "Play online with your Microsoft account",
         "ab: an offline name is 3 to 16", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto section = account_section(players(c.microsoft, PlayAsKind::GameName, ""), c.now);
        EXPECT_EQ(section.card_title, c.title);
        EXPECT_EQ(section.card_body.value_or(""), c.body);
        EXPECT_EQ(section.sign_in.has_value(), c.button);
        EXPECT_EQ(section.note.has_value(), c.note);
        EXPECT_EQ(section.code, c.now.code);
        EXPECT_EQ(section.failed, std::string_view(c.what).starts_with("failed"));
        // The glass look shows its button alone in that one state.
        EXPECT_EQ(section.intro, std::string_view(c.what).starts_with("idle, nobody saved"));
    }
    const auto saved = account_section(players(true, PlayAsKind::Offline, "Alex"), {});
    ASSERT_EQ(saved.accounts.size(), 1U);
    EXPECT_EQ(ids(saved.accounts[0]), (std::vector<std::string>{"select-0", "refresh-0", "sign-out-0"}));
    EXPECT_EQ(saved.accounts[0].state.value_or(""), "Sign-in not checked");
    EXPECT_EQ(saved.accounts[0].state_icon, "info-box");
    EXPECT_EQ(saved.accounts[0].head.value_or(""), "uuid-1");
    // The account that plays offers to play offline instead.
    const auto playing = account_section(players(true, PlayAsKind::Microsoft, ""), {});
    ASSERT_EQ(playing.accounts.size(), 1U);
    EXPECT_EQ(ids(playing.accounts[0]), (std::vector<std::string>{"offline-0", "refresh-0", "sign-out-0"}));
    EXPECT_EQ(playing.accounts[0].buttons[0].label, "Play offline");
}

std::vector<std::string> ids(const std::vector<settings_page::AccountButton>& buttons) {
    std::vector<std::string> out;
    for (const auto& b : buttons) out.push_back(b.id);
    return out;
}

// While the code shows: copy, open privately (or copy the link, with the note
// saying why), open and cancel; while Microsoft is asked: cancel alone; an
// account signed in again names itself in the title and under the body.
TEST(AccountSection, TheCardsButtonsFollowTheSignIn) {
    auto now = sign_in(true, true, "ABCD-1234", "https://microsoft.com/link");
    auto section = account_section(players(false, PlayAsKind::GameName, ""), now);
    EXPECT_EQ(ids(section.actions),
              (std::vector<std::string>{"sign-in-copy", "sign-in-copy-link", "sign-in-open", "sign-in-cancel"}));
    EXPECT_EQ(section.private_note.value_or(""), "Open this link in a private window to pick another account.");
    ASSERT_TRUE(section.other);
    EXPECT_EQ(section.other->label, "Use a different Microsoft account");
    now.private_browser = true;
    section = account_section(players(false, PlayAsKind::GameName, ""), now);
    EXPECT_EQ(ids(section.actions),
              (std::vector<std::string>{"sign-in-copy", "sign-in-private", "sign-in-open", "sign-in-cancel"}));
    EXPECT_FALSE(section.private_note);

    section = account_section(players(false, PlayAsKind::GameName, ""), sign_in(true, true));
    EXPECT_EQ(ids(section.actions), (std::vector<std::string>{"sign-in-cancel-working"}));
    EXPECT_FALSE(section.other);

    // Steve (uuid-1) signed in again: asking, then failed.
    now = sign_in(true, true);
    now.target = launcher_view::SignInTarget{"uuid-1"};
    section = account_section(players(true, PlayAsKind::GameName, ""), now);
    EXPECT_EQ(section.card_title, "Sign in again as Steve");
    EXPECT_EQ(section.target_line.value_or(""), "Use the Microsoft account for Steve.");
    EXPECT_EQ(section.accounts[0].state.value_or(""), "Asking Microsoft…");
    EXPECT_FALSE(section.accounts[0].buttons[1].enabled);
    // Approved in the browser: the row follows the sign-in's steps, still busy.
    now.step = 6;
    section = account_section(players(true, PlayAsKind::GameName, ""), now);
    EXPECT_EQ(section.accounts[0].state.value_or(""), "Loading Minecraft profile…");
    EXPECT_EQ(section.accounts[0].state_icon, "clock");
    EXPECT_FALSE(section.accounts[0].buttons[1].enabled);
    now = sign_in(true, false, {}, {}, "The code ran out.");
    now.target = launcher_view::SignInTarget{"uuid-1", "Steve"};
    section = account_section(players(true, PlayAsKind::GameName, ""), now);
    EXPECT_EQ(section.card_body.value_or(""), "The code ran out.");
    EXPECT_EQ(ids(section.actions), (std::vector<std::string>{"sign-in", "sign-in-cancel-target"}));
    EXPECT_FALSE(section.sign_in);
    EXPECT_EQ(account_action(players(true, PlayAsKind::GameName, ""), "sign-in", now).kind,
              AccountAction::Kind::SignInAgain);
    EXPECT_EQ(section.actions[0].key, "uuid-1");
    // The target signed out meanwhile: the card still names it, by the name
    // it had, and offers "Sign in again" (which does nothing now) and Cancel.
    const auto gone = players(false, PlayAsKind::GameName, "");
    section = account_section(gone, now);
    EXPECT_EQ(section.card_title, "Sign in again as Steve");
    EXPECT_EQ(section.card_body.value_or(""), "The code ran out.");
    EXPECT_TRUE(section.failed);
    EXPECT_EQ(section.target_line.value_or(""), "Use the Microsoft account for Steve.");
    EXPECT_EQ(ids(section.actions), (std::vector<std::string>{"sign-in", "sign-in-cancel-target"}));
    EXPECT_EQ(section.actions[0].label, "Sign in again");
    EXPECT_FALSE(section.sign_in);
    EXPECT_EQ(account_action(gone, "sign-in", now, {}, "uuid-1").kind, AccountAction::Kind::None);
    EXPECT_EQ(account_action(gone, "sign-in", now).kind, AccountAction::Kind::None) << "never a new account's sign-in";
    EXPECT_EQ(account_action(gone, "sign-in-cancel-target", now).kind, AccountAction::Kind::CancelSignIn);
    // Idle with a target: the idle body, and still the target's line and buttons.
    now.failure.reset();
    section = account_section(players(true, PlayAsKind::GameName, ""), now);
    EXPECT_EQ(section.card_body.value_or(""), "Add another account.");
    EXPECT_EQ(section.target_line.value_or(""), "Use the Microsoft account for Steve.");
    EXPECT_EQ(ids(section.actions), (std::vector<std::string>{"sign-in", "sign-in-cancel-target"}));
    // No client id: the notice replaces the body and no buttons are offered;
    // the heading and the target's line keep their rules. A failure of an
    // account action is told first, since nothing else would tell it.
    now = sign_in(false, false, {}, {}, "Could not sign Steve out.");
    now.target = launcher_view::SignInTarget{"uuid-1", "Steve"};
    section = account_section(players(true, PlayAsKind::GameName, ""), now);
    EXPECT_EQ(section.card_body.value_or(""), "Could not sign Steve out.");
    EXPECT_TRUE(section.failed);
    now.failure.reset();
    now.target->name = "Steve";
    now.keychain_warning = "The keychain keeps nothing.";
    section = account_section(players(true, PlayAsKind::GameName, ""), now);
    EXPECT_EQ(section.card_title, "Sign in again as Steve");
    EXPECT_EQ(section.card_body.value_or(""),
              "This build of the launcher has no Microsoft sign-in (TORVANE_MSA_CLIENT_ID).");
    EXPECT_FALSE(section.failed);
    EXPECT_EQ(section.target_line.value_or(""), "Use the Microsoft account for Steve.");
    EXPECT_EQ(section.keychain.value_or(""), "The keychain keeps nothing.");
    EXPECT_TRUE(section.actions.empty());
    EXPECT_FALSE(section.sign_in);
}

// A saved account's state line and its Refresh: "Sign in again" once the check
// says so (a device-code sign-in), "Checking…" and no action while one runs.
TEST(AccountSection, ASavedAccountsRowFollowsItsCheck) {
    const auto play_as = players(true, PlayAsKind::Microsoft, "");
    struct Case {
        const char* what;
        settings_page::AccountChecks checks;
        std::string state, refresh;
        AccountAction::Kind click;
        std::string icon;
    };
    const Case cases[] = {
        {"ready", {{{"uuid-1", "ready"}}, {}, {}, {}}, "Ready for online play", "Refresh", AccountAction::Kind::Refresh,
         "check"},
        {"stale", {{{"uuid-1", "needs_refresh"}}, {}, {}, {}}, "Needs refresh", "Refresh", AccountAction::Kind::Refresh,
         "reload"},
        {"expired", {{{"uuid-1", "sign_in_required"}}, {}, {}, {}}, "Sign in again", "Sign in again",
         AccountAction::Kind::SignInAgain, "user"},
        {"unreachable", {{{"uuid-1", "retry"}}, {}, {}, {}}, "Could not check sign-in", "Refresh",
         AccountAction::Kind::Refresh, "reload"},
        {"checking", {{}, {"uuid-1"}, {{"uuid-1", 1}}, {}}, "Reading keychain…", "Checking…", AccountAction::Kind::None,
         "clock"},
        {"signing out", {{}, {"uuid-1"}, {{"uuid-1", 8}}, {}}, "Signing out…", "Checking…", AccountAction::Kind::None,
         "clock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto section = account_section(play_as, sign_in(true), c.checks);
        ASSERT_EQ(section.accounts.size(), 1U);
        const auto& row = section.accounts[0];
        EXPECT_EQ(row.description, "Microsoft account · plays");
        EXPECT_EQ(row.state.value_or(""), c.state);
        EXPECT_EQ(row.state_icon, c.icon);
        EXPECT_FALSE(row.detail);
        EXPECT_EQ(ids(row), (std::vector<std::string>{"offline-0", "refresh-0", "sign-out-0"}));
        EXPECT_EQ(row.buttons[1].label, c.refresh);
        const auto action = account_action(play_as, "refresh-0", sign_in(true), c.checks);
        EXPECT_EQ(action.kind, c.click);
        EXPECT_EQ(account_action(play_as, "sign-out-0", sign_in(true), c.checks).kind,
                  c.click == AccountAction::Kind::None ? AccountAction::Kind::None : AccountAction::Kind::SignOut);
    }
}

// The check's own sentence shows under the state only when it says more than the label.
TEST(AccountSection, ACheckSaysWhyUnderItsState) {
    const auto play_as = players(true, PlayAsKind::Microsoft, "");
    settings_page::AccountChecks checks;
    checks.states["uuid-1"] = "sign_in_required";
    checks.details["uuid-1"] = "Sign in again in your browser.";
    EXPECT_EQ(account_section(play_as, sign_in(true), checks).accounts[0].detail.value_or(""),
              "Sign in again in your browser.");
    checks.states["uuid-1"] = "ready";
    checks.details["uuid-1"] = "Ready for online play";
    EXPECT_FALSE(account_section(play_as, sign_in(true), checks).accounts[0].detail);
    // While a job runs for it, the row says what runs and nothing more.
    checks.states["uuid-1"] = "retry";
    checks.details["uuid-1"] = "The keychain did not answer.";
    checks.busy.insert("uuid-1");
    EXPECT_FALSE(account_section(play_as, sign_in(true), checks).accounts[0].detail);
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
        {"offline-skin-1", AccountAction::Kind::ToggleSkin, "Kai"},
        {"skin-model-slim", AccountAction::Kind::SlimArms, ""},
        {"select-0", AccountAction::Kind::PlayMicrosoft, "uuid-1"},
        {"offline-0", AccountAction::Kind::None, ""},  // only the account that plays steps back
        {"select-1", AccountAction::Kind::None, ""},   // no second account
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
    EXPECT_EQ(account_action(players(true, PlayAsKind::Microsoft, ""), "offline-0").kind,
              AccountAction::Kind::StopPlayingAccount);
    // The name that plays is forgotten like any other (the accounts then clear the choice).
    const auto forget = account_action(players(false, PlayAsKind::Offline, "Kai"), "offline-forget-1");
    EXPECT_EQ(forget.kind, AccountAction::Kind::Forget);
    EXPECT_EQ(forget.key, "Kai");
}

// A saved account's buttons are numbered by row and name the account they
// were drawn for: after the list changed under them (an account signed out,
// another added before it) each still acts on its own account, and one whose
// account is gone does nothing.
TEST(AccountSection, AccountButtonsFollowTheirAccountNotItsPlace) {
    PlayAs before;
    before.choices = {{PlayAsKind::Microsoft, "uuid-1", "Steve", false, ""},
                      {PlayAsKind::Microsoft, "uuid-2", "Alex", true, ""}};
    const auto section = account_section(before, sign_in(true), {});
    ASSERT_EQ(section.accounts.size(), 2U);
    EXPECT_EQ(ids(section.accounts[0]), (std::vector<std::string>{"select-0", "refresh-0", "sign-out-0"}));
    EXPECT_EQ(ids(section.accounts[1]), (std::vector<std::string>{"offline-1", "refresh-1", "sign-out-1"}));
    const auto& steve = section.accounts[0].buttons;
    const auto& alex = section.accounts[1].buttons;
    for (const auto& button : steve) EXPECT_EQ(button.key, "uuid-1");
    PlayAs after;
    after.choices = {{PlayAsKind::Microsoft, "uuid-3", "Kai", false, ""},
                     {PlayAsKind::Microsoft, "uuid-2", "Alex", true, ""}};
    PlayAs alone;
    alone.choices = {{PlayAsKind::Microsoft, "uuid-2", "Alex", true, ""}};
    struct Case {
        const PlayAs* list;
        settings_page::AccountButton button;
        AccountAction::Kind kind;
        std::string key;
    };
    const Case cases[] = {
        {&after, steve[0], AccountAction::Kind::None, ""},  // Steve signed out meanwhile, Kai in his row
        {&after, steve[1], AccountAction::Kind::None, ""},
        {&after, steve[2], AccountAction::Kind::None, ""},
        {&after, alex[0], AccountAction::Kind::StopPlayingAccount, "uuid-2"},
        {&after, alex[1], AccountAction::Kind::Refresh, "uuid-2"},
        {&after, alex[2], AccountAction::Kind::SignOut, "uuid-2"},
        {&alone, alex[2], AccountAction::Kind::SignOut, "uuid-2"},  // Alex moved up a row
        {&after, {"select-0", "", false, true, ""}, AccountAction::Kind::PlayMicrosoft, "uuid-3"},  // by row alone
        {&after, {"select-", "", false, true, ""}, AccountAction::Kind::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button.id + " for " + c.button.key);
        const auto action = account_action(*c.list, c.button.id, sign_in(true), {}, c.button.key);
        EXPECT_EQ(action.kind, c.kind);
        EXPECT_EQ(action.key, c.key);
    }
}

// The chooser follows the name's look: "Default skin" and "No cape" only for
// what is kept, the arms in use marked; a name no longer listed has none.
TEST(AccountSection, TheSkinChooserFollowsTheNamesLook) {
    const auto play_as = players(false, PlayAsKind::Offline, "Alex");
    const settings_page::SkinEditor editor{"Kai", "Kai's skin is kept.", false};
    EXPECT_FALSE(settings_page::skin_chooser(play_as, std::nullopt, {}));
    EXPECT_FALSE(settings_page::skin_chooser(play_as, settings_page::SkinEditor{"Sam", {}, false}, {}));
    auto chooser = settings_page::skin_chooser(play_as, editor, {});
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->label, "Kai's skin");
    EXPECT_FALSE(chooser->default_skin);
    EXPECT_FALSE(chooser->no_cape);
    ASSERT_EQ(chooser->arms.size(), 2U);
    EXPECT_TRUE(chooser->arms[0].primary);
    EXPECT_EQ(chooser->message.value_or(""), "Kai's skin is kept.");
    chooser = settings_page::skin_chooser(play_as, editor, {{"Kai", {true, true, true}}});
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->default_skin->id, "skin-remove");
    EXPECT_EQ(chooser->no_cape->id, "cape-remove");
    EXPECT_TRUE(chooser->arms[1].primary);
    EXPECT_FALSE(chooser->arms[0].primary);
    EXPECT_EQ(settings_page::kept_sentence("Kai", true), "Kai's cape is kept.");
}

}  // namespace
