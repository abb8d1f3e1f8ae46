// The top bar's rules as plain data: the width thresholds, the account
// menu's press that closes it, the accounts' answer and the settings button.
#include <gtest/gtest.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "launcher_view/shell/top_bar.hpp"

namespace {

namespace lv = launcher_view;

TEST(TopBar, WidthThresholds) {
    struct Case {
        double width;
        bool compact, status, scrolls;
    };
    const Case cases[] = {
        {1179, true, false, true},   {1180, false, false, true}, {1279, false, false, true},
        {1280, false, true, true},   {1379, false, true, true},  {1380, false, true, false},
    };
    for (const auto& c : cases) {
        const auto layout = lv::top_bar_layout(c.width);
        EXPECT_EQ(layout.compact, c.compact) << c.width;
        EXPECT_EQ(layout.status, c.status) << c.width;
        EXPECT_EQ(layout.strip_scrolls, c.scrolls) << c.width;
    }
}

TEST(TopBar, TheSettingsButton) {
    EXPECT_EQ(lv::settings_button_target(lv::Page::Settings, false), lv::Page::Home);
    EXPECT_EQ(lv::settings_button_target(lv::Page::Mods, false), lv::Page::Settings);
    EXPECT_EQ(lv::settings_button_target(lv::Page::Settings, true), lv::Page::Settings) << "the flat plate stays";
}

// The press outside the menu that landed on the account button closes the
// menu for good: the click it then makes does not reopen it; the next one,
// or a click from the keyboard, toggles again.
TEST(TopBar, APressOnTheAccountButtonWhileItsMenuIsOpenClosesIt) {
    lv::Shell shell;
    EXPECT_TRUE(lv::account_button_clicked(shell, std::array{900.0, 60.0}));
    EXPECT_TRUE(shell.play_as_menu_open);
    lv::account_menu_dismissed(shell, {900.5, 61});
    EXPECT_FALSE(shell.play_as_menu_open);
    EXPECT_FALSE(lv::account_button_clicked(shell, std::array{900.5, 61.0}));
    EXPECT_FALSE(shell.play_as_menu_open);
    EXPECT_FALSE(shell.menu_dismissed);
    EXPECT_TRUE(lv::account_button_clicked(shell, std::array{900.5, 61.0})) << "the next click opens it";

    lv::account_menu_dismissed(shell, {10, 10});
    EXPECT_TRUE(lv::account_button_clicked(shell, std::array{900.0, 60.0})) << "a press elsewhere closed it";
    lv::account_menu_dismissed(shell, {900, 60});
    EXPECT_TRUE(lv::account_button_clicked(shell, std::nullopt)) << "the keyboard always toggles";
}

TEST(TopBar, WhoMayPlayAsTheProgramSaysIt) {
    auto reply = json::parse(R"({"choices": [
        {"kind": "microsoft", "key": "0123", "name": "Alex", "chosen": false},
        {"kind": "offline", "key": "Steve", "name": "Steve", "chosen": true},
        {"kind": "game", "key": "", "name": "Player", "chosen": false, "known": false}],
        "playing": {"kind": "offline", "name": "Steve"}, "signInAvailable": true})");
    ASSERT_TRUE(reply);
    auto play_as = lv::read_play_as(*reply);
    ASSERT_TRUE(play_as) << play_as.error().message();
    ASSERT_EQ(play_as->choices.size(), 3u);
    EXPECT_EQ(play_as->choices[1].name, "Steve");
    EXPECT_TRUE(play_as->choices[1].chosen);
    EXPECT_EQ(play_as->choices[2].kind, lv::PlayAsKind::GameName);
    EXPECT_FALSE(play_as->choices[2].known);
    EXPECT_TRUE(play_as->choices[1].known) << "an answer that does not say counts the name as known";
    EXPECT_TRUE(lv::sign_in_shown(*play_as));
    json::Writer request;
    request.value(lv::play_as_request(play_as->choices[0]));
    EXPECT_EQ(request.str(), R"({"kind":"microsoft","key":"0123"})");
    EXPECT_EQ(lv::play_as_kind_label(lv::PlayAsKind::GameName, false), "Offline");
    EXPECT_EQ(lv::play_as_kind_label(lv::PlayAsKind::GameName, true), "Offline, the game's name");
    EXPECT_EQ(lv::playing_kind_label(lv::PlayAsKind::Microsoft), "Microsoft account");

    play_as->playing = lv::PlayAsKind::Microsoft;
    EXPECT_FALSE(lv::sign_in_shown(*play_as));
    play_as->playing = lv::PlayAsKind::Offline;
    play_as->sign_in_available = false;
    EXPECT_FALSE(lv::sign_in_shown(*play_as)) << "a build without a Microsoft application id offers no sign-in";
    for (const char* bad : {R"({"choices": [{"kind": "robot", "key": "", "name": "x"}], "playing": {"kind": "game", "name": "P"}})",
                            R"({"choices": []})"}) {
        auto parsed = json::parse(bad);
        ASSERT_TRUE(parsed);
        EXPECT_FALSE(lv::read_play_as(*parsed)) << bad;
    }
}

// A new server's first friend is a real name only: the game's stand-in
// "Player" is never let in.
TEST(TopBar, TheStandInNameIsNeverLetIn) {
    const auto entry = [](lv::PlayAsKind kind, std::string name, bool known = true) {
        return lv::PlayAsEntry{kind, name, name, false, {}, known};
    };
    struct Case {
        const char* what;
        lv::PlayAs play_as;
        std::string own;
    };
    const auto microsoft = entry(lv::PlayAsKind::Microsoft, "Alex");
    const auto offline = entry(lv::PlayAsKind::Offline, "Steve");
    const Case cases[] = {
        {"nobody, no name of the game's", {{entry(lv::PlayAsKind::GameName, "Player", false)}, lv::PlayAsKind::GameName, "Player"},
         ""},
        {"the game's own name", {{entry(lv::PlayAsKind::GameName, "Kai")}, lv::PlayAsKind::GameName, "Kai"}, "Kai"},
        {"an offline name plays", {{offline, entry(lv::PlayAsKind::GameName, "Player", false)}, lv::PlayAsKind::Offline, "Steve"},
         ""},
        {"a Microsoft account plays",
         {{microsoft, offline, entry(lv::PlayAsKind::GameName, "Kai")}, lv::PlayAsKind::Microsoft, "Alex"}, "Alex"},
    };
    for (const auto& c : cases) EXPECT_EQ(lv::own_player_name(c.play_as), c.own) << c.what;
}

}  // namespace

#include "shell_messages/channel.hpp"

namespace {

// A face is asked for once per player and source, each player by a job of
// its own: again when the skin behind it changes (an answer for the old skin
// is dropped), a minute after an account's skin could not be fetched, after
// a failed job, and, at a page switch, while it has no face yet.
TEST(TopBar, PlayerHeadsAreAskedForWhenMissingOrChanged) {
    lv::Shell shell;
    settings::Settings settings;
    lv::Instant at{};
    std::vector<std::string> requests;
    lv::ShellHooks hooks;
    hooks.clock = [&] { return at; };
    hooks.start_job = [&](std::string_view job, const json::Value& request) -> base::Result<void> {
        json::Writer text;
        text.value(request);
        requests.push_back(std::string(job) + " " + text.str());
        return {};
    };
    const auto answer = [&](std::string id, std::string pixels, bool unreachable, std::optional<std::string> source) {
        lv::apply_message(shell, settings, hooks,
                          shell_messages::PlayerHead{std::move(id), std::move(pixels), unreachable, std::move(source)});
    };
    const std::string face(512, 'a');
    lv::PlayAs play_as;
    play_as.choices = {{lv::PlayAsKind::Microsoft, "0123", "Alex", false, "0123", true, "skin-url"},
                       {lv::PlayAsKind::GameName, "", "Player", true, "p1"}};
    lv::refresh_player_heads(shell, hooks, play_as);
    lv::refresh_player_heads(shell, hooks, play_as, true);
    ASSERT_EQ(requests.size(), 2u) << "nothing again while the answers are owed";
    EXPECT_EQ(requests[0], R"(account-head {"key":"0123","source":"skin-url"})");
    EXPECT_EQ(requests[1], R"(offline-head {"name":"Player","source":null})");

    answer("0123", "", true, "skin-url");
    answer("p1", "", false, std::nullopt);
    at += std::chrono::seconds(59);
    lv::refresh_player_heads(shell, hooks, play_as);
    EXPECT_EQ(requests.size(), 2u);
    at += std::chrono::seconds(1);
    lv::refresh_player_heads(shell, hooks, play_as);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2], R"(account-head {"key":"0123","source":"skin-url"})")
        << "the account a minute after its skin was out of reach";
    answer("0123", face, false, "skin-url");

    // A page switch asks for the face still missing; a face once there is kept.
    lv::refresh_player_heads(shell, hooks, play_as);
    EXPECT_EQ(requests.size(), 3u);
    lv::refresh_player_heads(shell, hooks, play_as, true);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[3], R"(offline-head {"name":"Player","source":null})");
    answer("p1", "", false, std::nullopt);

    // A new skin file for the name: asked again, the answer made from the old one dropped.
    play_as.choices[1].source = "1700";
    lv::refresh_player_heads(shell, hooks, play_as);
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[4], R"(offline-head {"name":"Player","source":"1700"})");
    answer("p1", face, false, std::nullopt);
    EXPECT_EQ(shell.player_heads["p1"], "");
    answer("p1", face, false, "1700");
    EXPECT_EQ(shell.player_heads["p1"], face);
    answer("0123", "", true, "skin-url");
    EXPECT_EQ(shell.player_heads["0123"], face) << "a head that could not be made keeps the one shown";

    // A failed job (answered with no face) lets its player be asked for again;
    // a player no longer a choice is forgotten.
    play_as.choices.push_back({lv::PlayAsKind::Offline, "Steve", "Steve", false, "s1"});
    lv::refresh_player_heads(shell, hooks, play_as);
    ASSERT_EQ(requests.size(), 6u);
    answer("s1", "", false, std::nullopt);
    play_as.choices.erase(play_as.choices.begin());
    lv::refresh_player_heads(shell, hooks, play_as, true);
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[6], R"(offline-head {"name":"Steve","source":null})");
    EXPECT_FALSE(shell.heads_asked.contains("0123"));
    EXPECT_FALSE(shell.player_heads.contains("0123")) << "nor is its face kept";

    const std::string red = [] {
        std::string hex;
        for (int i = 0; i < 64; ++i) hex += "ff0000ff";
        return hex;
    }();
    const auto pixels = lv::head_pixels(red);
    ASSERT_TRUE(pixels);
    EXPECT_EQ((*pixels)[0], 0xff);
    EXPECT_EQ((*pixels)[1], 0x00);
    EXPECT_EQ((*pixels)[255], 0xff);
    for (const std::string& bad : {std::string(), red.substr(2), std::string(510, '0') + "FF", std::string(510, '0') + "g0"})
        EXPECT_FALSE(lv::head_pixels(bad)) << bad;
}

// An account whose skin could not be fetched is asked for again by the
// message pump once its minute is up, with no page switch, and the resting
// pump wakes for it; a name left without a face for another reason waits for
// the next page switch, and a face asked for is asked once.
TEST(TopBar, ThePumpAsksAgainForAnUnreachableSkinOnceItsMinuteIsUp) {
    using namespace std::chrono_literals;
    lv::Shell shell;
    settings::Settings settings;
    lv::Instant at{};
    auto [send, receive] = shell_messages::make_channel<shell_messages::JobMessage>();
    shell.job_receiver = std::move(receive);
    std::vector<std::string> requests;
    int refused = 0;
    bool refuse = false;
    lv::ShellHooks hooks;
    hooks.clock = [&] { return at; };
    hooks.start_job = [&](std::string_view job, const json::Value& request) -> base::Result<void> {
        if (refuse) {
            ++refused;
            return base::fail("no thread");
        }
        json::Writer text;
        text.value(request);
        requests.push_back(std::string(job) + " " + text.str());
        return {};
    };
    const auto answer = [&](std::string id, std::string pixels, bool unreachable, std::optional<std::string> source) {
        send.send(shell_messages::PlayerHead{std::move(id), std::move(pixels), unreachable, std::move(source)});
        lv::pump(shell, settings, hooks);
    };
    lv::PlayAs play_as;
    play_as.choices = {{lv::PlayAsKind::Microsoft, "0123", "Alex", true, "0123", true, "skin-url"},
                       {lv::PlayAsKind::Offline, "Steve", "Steve", false, "s1"}};
    lv::refresh_player_heads(shell, hooks, play_as);
    ASSERT_EQ(requests.size(), 2u);
    answer("0123", "", true, "skin-url");
    answer("s1", "", false, std::nullopt);
    EXPECT_EQ(lv::pump_rest(shell, hooks), std::chrono::nanoseconds(60s)) << "the pump wakes when the account is due";

    at += 59s;
    lv::pump(shell, settings, hooks);
    EXPECT_EQ(requests.size(), 2u);
    at += 1s;
    lv::pump(shell, settings, hooks);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2], R"(account-head {"key":"0123","source":"skin-url"})");
    EXPECT_EQ(lv::pump_rest(shell, hooks), std::nullopt) << "nothing due while its answer is owed";
    at += 10min;
    lv::pump(shell, settings, hooks);
    EXPECT_EQ(requests.size(), 3u);

    // Out of reach again, then in reach: one more try a minute later, then none.
    answer("0123", "", true, "skin-url");
    at += 60s;
    lv::pump(shell, settings, hooks);
    ASSERT_EQ(requests.size(), 4u);
    answer("0123", std::string(512, 'a'), false, "skin-url");
    EXPECT_EQ(shell.player_heads["0123"], std::string(512, 'a'));
    EXPECT_EQ(lv::pump_rest(shell, hooks), std::nullopt);
    at += 10min;
    lv::pump(shell, settings, hooks);
    EXPECT_EQ(requests.size(), 4u);

    // The name still without a face is asked for at the page switch.
    lv::refresh_player_heads(shell, hooks, play_as, true);
    ASSERT_EQ(requests.size(), 6u);
    EXPECT_EQ(requests[5], R"(offline-head {"name":"Steve","source":null})");

    // A job that would not start is tried again a minute later, not on every run.
    answer("0123", "", true, "skin-url");
    refuse = true;
    at += 60s;
    lv::pump(shell, settings, hooks);
    lv::pump(shell, settings, hooks);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(lv::pump_rest(shell, hooks), std::chrono::nanoseconds(60s));
    refuse = false;
    at += 60s;
    lv::pump(shell, settings, hooks);
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[6], R"(account-head {"key":"0123","source":"skin-url"})");
}

// A name's skin turned off (its face's source gone) or changed is asked for
// again at once, and the face made from the old skin goes with it: an answer
// with no face to give (no build's default skins) leaves the placeholder, one
// with the default skin's face shows that. An account's face stays while its
// new skin downloads.
TEST(TopBar, ANamesFaceGoesWithTheSkinItWasMadeFrom) {
    lv::Shell shell;
    settings::Settings settings;
    std::vector<std::string> requests;
    lv::ShellHooks hooks;
    hooks.clock = [] { return lv::Instant{}; };
    hooks.start_job = [&](std::string_view job, const json::Value& request) -> base::Result<void> {
        json::Writer text;
        text.value(request);
        requests.push_back(std::string(job) + " " + text.str());
        return {};
    };
    const auto answer = [&](std::string id, std::string pixels, std::optional<std::string> source) {
        lv::apply_message(shell, settings, hooks, shell_messages::PlayerHead{std::move(id), std::move(pixels), false, std::move(source)});
    };
    const std::string own(512, 'a'), fallback(512, 'b'), account(512, 'c');
    lv::PlayAs play_as;
    play_as.choices = {{lv::PlayAsKind::Microsoft, "0123", "Alex", false, "0123", true, "skin-url"},
                       {lv::PlayAsKind::Offline, "Kai_7", "Kai_7", true, "k7", true, "1700"}};
    lv::refresh_player_heads(shell, hooks, play_as);
    answer("0123", account, "skin-url");
    answer("k7", own, "1700");
    ASSERT_EQ(shell.player_heads["k7"], own);

    play_as.choices[1].source.reset();
    lv::refresh_player_heads(shell, hooks, play_as);
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2], R"(offline-head {"name":"Kai_7","source":null})");
    EXPECT_FALSE(shell.player_heads.contains("k7")) << "the turned-off skin's face shows no longer";
    answer("k7", "", std::nullopt);
    EXPECT_EQ(shell.player_heads["k7"], "") << "no face to give: the placeholder";

    play_as.choices[1].source = "1800";
    lv::refresh_player_heads(shell, hooks, play_as);
    answer("k7", own, "1800");
    play_as.choices[1].source.reset();
    lv::refresh_player_heads(shell, hooks, play_as);
    answer("k7", fallback, std::nullopt);
    EXPECT_EQ(shell.player_heads["k7"], fallback) << "the default skin's face";

    play_as.choices[0].source = "new-skin-url";
    lv::refresh_player_heads(shell, hooks, play_as);
    EXPECT_EQ(requests.back(), R"(account-head {"key":"0123","source":"new-skin-url"})");
    EXPECT_EQ(shell.player_heads["0123"], account) << "kept while the new skin downloads";
}

// A face that came fine is asked for again at a page switch once its answer is
// older than 59 seconds, so a skin changed elsewhere shows without a restart;
// the message pump's refresh leaves it, and a face asked for is asked once.
TEST(TopBar, APageSwitchAsksAgainForFacesOlderThan59Seconds) {
    lv::Shell shell;
    settings::Settings settings;
    lv::Instant at{};
    std::vector<std::string> asked;
    lv::ShellHooks hooks;
    hooks.clock = [&] { return at; };
    hooks.start_job = [&](std::string_view job, const json::Value&) -> base::Result<void> {
        asked.emplace_back(job);
        return {};
    };
    lv::PlayAs play_as;
    play_as.choices = {{lv::PlayAsKind::Microsoft, "0123", "Alex", true, "0123", true, "skin-url"},
                       {lv::PlayAsKind::Offline, "Steve", "Steve", false, "s1", true, "1700"}};
    const auto answer_all = [&] {
        for (const auto& [id, source] : {std::pair{"0123", "skin-url"}, std::pair{"s1", "1700"}})
            lv::apply_message(shell, settings, hooks,
                              shell_messages::PlayerHead{id, std::string(512, 'a'), false, std::string(source)});
    };
    using Asked = std::vector<std::string>;
    lv::refresh_player_heads(shell, hooks, play_as);
    answer_all();
    at += std::chrono::seconds(59);
    lv::refresh_player_heads(shell, hooks, play_as, true);
    EXPECT_EQ(asked.size(), 2u) << "59 seconds old: fresh";
    at += std::chrono::seconds(1);
    lv::refresh_player_heads(shell, hooks, play_as);
    EXPECT_EQ(asked.size(), 2u) << "no page switch";
    lv::refresh_player_heads(shell, hooks, play_as, true);
    lv::refresh_player_heads(shell, hooks, play_as, true);
    EXPECT_EQ(asked, (Asked{"account-head", "offline-head", "account-head", "offline-head"}));
    answer_all();
    lv::refresh_player_heads(shell, hooks, play_as, true);
    EXPECT_EQ(asked.size(), 4u) << "just answered";
}

}  // namespace
