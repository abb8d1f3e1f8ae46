// The window's game: one start at a time, the join a press carries, and what
// the play job's answers leave.
#include <gtest/gtest.h>

#include "i18n/i18n.hpp"
#include "launcher_view/home/game.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace sm = shell_messages;
using launcher_view::PlayAsk;

// Gives "-" when the member is missing or isn't a string, so a test can check that a request left
// a field out with the same comparison it uses for a value.
std::string field(const json::Value& request, std::string_view name) {
    const auto* value = request.find(name);
    return value && value->as_string() ? std::string(value->as_string()->view()) : std::string("-");
}

TEST(Game, OnePressStartsOneGameAndAnotherOnlyAfterItsEnd) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    launcher_view::Shell shell;
    settings::Settings settings;
    launcher_view::play(shell, hooks, PlayAsk{"t"});
    // The first press has set shell.game.starting, and no answer has come yet, so this one must
    // send no request.
    launcher_view::play(shell, hooks, PlayAsk{"t"});
    EXPECT_EQ(started.count("play-game"), 1u) << "a second press while starting";
    EXPECT_EQ(field(started.requests[0], "instance"), "t");

    // The answer moves the game from starting to running and keeps its environment. The empty
    // third field means that no error came with it.
    launcher_view::game_started(shell, settings, hooks, sm::GameStarted{"t", "T", std::nullopt, false, {"INST_ID=t"}});
    EXPECT_FALSE(shell.game.starting);
    EXPECT_EQ(shell.game.running, "t");
    EXPECT_EQ(shell.game.environment, std::vector<std::string>{"INST_ID=t"});
    launcher_view::play(shell, hooks, PlayAsk{"t"});
    EXPECT_EQ(started.count("play-game"), 1u) << "a press while it runs";

    // The end clears running, which is what lets the next press through, and leaves the error and
    // the crash for the page to show.
    launcher_view::game_ended(shell, hooks,
                              sm::ProcessEnded{.error = "Exited with exit code: 3", .source = sm::Source::Game, .crashed = true,
                                               .crash_summary = "java.lang.Error: boom", .crash_report = "/g/crash-reports/c.txt"});
    EXPECT_FALSE(shell.game.running);
    EXPECT_EQ(shell.game.play_error, "Exited with exit code: 3");
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(shell.game.crash, (launcher_view::CrashNotice{"java.lang.Error: boom", "/g/crash-reports/c.txt", false}));
    EXPECT_TRUE(shell.lists_stale) << "the played time is read again";
    launcher_view::play(shell, hooks, PlayAsk{"t"});
    // The recorder keeps counting through the whole test, so two means one start before the crash
    // and one after it.
    EXPECT_EQ(started.count("play-game"), 2u);
    EXPECT_FALSE(shell.game.play_error) << "a new start clears the last failure";
    EXPECT_FALSE(shell.game.crash) << "and the crash card";
}

// Play, a world's row and a saved server's Join ask one rule: a prepared
// build and nothing starting, running or being prepared; a Java Edition
// instance's Join only the last.
TEST(Game, WhatMayStartAGameNow) {
    enum class Busy { None, Starting, Running, Preparing };
    struct Case {
        const char* what;
        bool java;
        std::optional<std::string> version;
        bool prepared;
        Busy busy;
        bool play, start;
    };
    // The two answers differ only for an idle Java Edition instance, which can be started with no
    // version and nothing prepared, though can_play says no. The "nothing installed" row has
    // prepared set, which shows that a version is required on its own account.
    const Case cases[] = {
        {"prepared and idle", false, "v1", true, Busy::None, true, true},
        {"not prepared", false, "v1", false, Busy::None, false, false},
        {"nothing installed", false, std::nullopt, true, Busy::None, false, false},
        {"while a preparation runs", false, "v1", true, Busy::Preparing, false, false},
        {"while a start is under way", false, "v1", true, Busy::Starting, false, false},
        {"while the game runs", false, "v1", true, Busy::Running, false, false},
        {"a Java Edition instance", true, std::nullopt, false, Busy::None, false, true},
        {"a Java Edition instance while a preparation runs", true, std::nullopt, false, Busy::Preparing, false, false},
        {"a Java Edition instance while a game runs", true, std::nullopt, false, Busy::Running, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        launcher_view::Shell shell;
        // Each busy state sets just its own field on a fresh shell, so a row fails if that one
        // field is no longer looked at.
        if (c.busy == Busy::Starting) shell.game.starting = "t";
        if (c.busy == Busy::Running) shell.game.running = "t";
        if (c.busy == Busy::Preparing) shell.prepare.preparing = true;
        EXPECT_EQ(launcher_view::can_play(shell, c.java, c.version, c.prepared), c.play);
        EXPECT_EQ(launcher_view::can_start_game(shell, c.java, c.version, c.prepared), c.start);
    }
}

TEST(Game, AJavaEditionStartKeepsOnlyAServerToJoin) {
    struct Case {
        bool java;
        // A flag and its value: the flag decides whether the value goes out as the request's world
        // or its server.
        std::pair<std::string, std::string> join;
        std::string world, server, code;
    };
    // With java set the world and the join code are dropped, while the server address still goes
    // through. A dash stands for a field that the request must not carry.
    const std::vector<Case> cases = {
        {false, {"--world", "saves/W"}, "saves/W", "-", "ABCD"},
        {false, {"--server", "127.0.0.1:25570"}, "-", "127.0.0.1:25570", "ABCD"},
        {true, {"--world", "saves/W"}, "-", "-", "-"},
        {true, {"--server", "127.0.0.1:25570"}, "-", "127.0.0.1:25570", "-"},
    };
    for (const auto& c : cases) {
        launcher_view_test::Started started;
        launcher_view::Shell shell;
        shell.game.join = c.join;
        shell.game.join_code = "ABCD";
        launcher_view::play(shell, started.hooks(), PlayAsk{std::nullopt, c.java});
        // Fatal on purpose, since the lines below index the first request and there would be
        // nothing to read if none was sent.
        ASSERT_EQ(started.requests.size(), 1u);
        EXPECT_EQ(field(started.requests[0], "world"), c.world);
        EXPECT_EQ(field(started.requests[0], "server"), c.server);
        EXPECT_EQ(field(started.requests[0], "join"), c.code);
        // Both are cleared even when the request left them out, as with a Java Edition world.
        // Otherwise the next press would carry a join nobody asked for.
        EXPECT_FALSE(shell.game.join || shell.game.join_code) << "the join belongs to one press";
    }
}

// A start that failed ends the start; nobody to play asks for a player; the
// window is minimised only when the player's saved choice says so, and
// comes back at the game's end.
TEST(Game, FailedStartsAndTheWindowWhilePlaying) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    std::vector<bool> minimised;
    // Records each call in order, so the test can tell a window never touched from one put down
    // and brought back.
    hooks.minimise = [&](bool on) { minimised.push_back(on); };
    settings::Settings stored;
    stored.while_playing = shared_enums::WhilePlaying::Minimize;
    hooks.load_settings = [&] { return std::optional(stored); };
    launcher_view::Shell shell;
    settings::Settings in_window;  // says Stay: settings.json's word wins

    launcher_view::play(shell, hooks, PlayAsk{});
    // An error in the answer means that no game runs: starting is cleared, the text becomes the
    // play error, and the flag after it opens the sign-in prompt. The window must not be minimised
    // for it.
    launcher_view::game_started(shell, in_window, hooks, sm::GameStarted{"", "", "Enter a username", true, {}});
    EXPECT_FALSE(shell.game.starting);
    EXPECT_TRUE(shell.game.sign_in_prompt);
    EXPECT_EQ(shell.game.play_error, "Enter a username");
    EXPECT_TRUE(minimised.empty());

    // A new press is accepted because the failure ended the start, and it takes the old prompt
    // away.
    launcher_view::play(shell, hooks, PlayAsk{});
    EXPECT_FALSE(shell.game.sign_in_prompt);
    // The world list is asked for and answered before the game starts, so the last check asks
    // again for a folder that already has its list. The game's end has to make that list due for
    // another read.
    ASSERT_TRUE(shell.home_lists.worlds.load_worlds_async("/game"));
    shell.home_lists.worlds.apply_worlds_list("/game", {});
    launcher_view::game_started(shell, in_window, hooks, sm::GameStarted{"t", "T", std::nullopt, false, {}});
    // An end without an error leaves no play error behind.
    launcher_view::game_ended(shell, hooks, sm::ProcessEnded{std::nullopt, sm::Source::Game});
    EXPECT_EQ(minimised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(shell.game.play_error);
    EXPECT_TRUE(shell.home_lists.worlds.load_worlds_async("/game")) << "the game may have made worlds";
}

// What settings.json says holds, Hide putting the window down as Minimise
// does, and becomes the window's own choice, so the settings page and the
// window's next save keep it; after a failed save the window's own choice
// holds, as the file is stale.
TEST(Game, TheWindowWhilePlayingFollowsTheLatestChoice) {
    using W = shared_enums::WhilePlaying;
    struct Case {
        W stored, in_window;
        bool save_failed, minimised;
        W kept;
    };
    // Fields are the file's choice, the window's, whether the last save failed, whether the window
    // goes down, and the choice kept. In the third row the file says Stay and the window Minimize;
    // as the save failed, the window's choice wins, so it is minimised and Minimize is kept.
    for (const auto& c : std::vector<Case>{{W::Hide, W::Stay, false, true, W::Hide},
                                           {W::Stay, W::Minimize, false, false, W::Stay},
                                           {W::Stay, W::Minimize, true, true, W::Minimize},
                                           {W::Minimize, W::Stay, true, false, W::Stay}}) {
        launcher_view_test::Started started;
        auto hooks = started.hooks();
        std::vector<bool> minimised;
        hooks.minimise = [&](bool on) { minimised.push_back(on); };
        settings::Settings stored;
        stored.while_playing = c.stored;
        hooks.load_settings = [&] { return std::optional(stored); };
        launcher_view::Shell shell;
        // Any saved error text marks the file as stale; the test needs no real failed write.
        if (c.save_failed) shell.settings_save_error = "settings.json: No space left on device (os error 28)";
        settings::Settings in_window;
        in_window.while_playing = c.in_window;
        launcher_view::play(shell, hooks, PlayAsk{"t"});
        // Takes in_window by reference and writes the choice that held back into it, which the
        // kept check below reads.
        launcher_view::game_started(shell, in_window, hooks, sm::GameStarted{"t", "T", std::nullopt, false, {}});
        EXPECT_EQ(minimised, c.minimised ? std::vector<bool>{true} : std::vector<bool>{})
            << static_cast<int>(c.stored) << " " << static_cast<int>(c.in_window) << " " << c.save_failed;
        EXPECT_EQ(in_window.while_playing, c.kept)
            << static_cast<int>(c.stored) << " " << static_cast<int>(c.in_window) << " " << c.save_failed;
        launcher_view::game_ended(shell, hooks, sm::ProcessEnded{std::nullopt, sm::Source::Game});
        EXPECT_EQ(minimised, c.minimised ? (std::vector<bool>{true, false}) : std::vector<bool>{})
            << "only a window put down comes back";
    }
}

}  // namespace

namespace {

// A Play that must prepare first starts once the preparation worked, through
// the pump as the job's messages arrive; a failed one starts nothing, and no
// game or second preparation starts while one runs.
// The job keeps the figures shown before the latest change, so the bar grows
// from them; a report that changes nothing keeps them, and a new preparation
// starts from none.
TEST(Preparation, TheFiguresBeforeTheLatestChangeAreKept) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    launcher_view::Shell shell;
    settings::Settings settings;
    using Figures = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
    // The outer braces fill the optional, the inner ones the pair of done and total.
    const Figures ten{{10, 100}};
    ASSERT_TRUE(launcher_view::prepare_version(shell, hooks, {"v1", false, std::nullopt}));
    // Nothing was shown before the first report, so there are no earlier figures to keep.
    launcher_view::apply_message(shell, settings, hooks, sm::PrepareStatus{sm::PreparePhase::GameFiles, 10, 100});
    EXPECT_EQ(shell.prepare.figures_before, Figures{});
    // Going from 10 to 30 moves the old pair, 10 of 100, into figures_before.
    launcher_view::apply_message(shell, settings, hooks, sm::PrepareStatus{sm::PreparePhase::GameFiles, 30, 100});
    EXPECT_EQ(shell.prepare.figures_before, ten);
    launcher_view::apply_message(shell, settings, hooks, sm::PrepareStatus{sm::PreparePhase::GameFiles, 30, 100});
    EXPECT_EQ(shell.prepare.figures_before, ten) << "the same figures again";
    // Only one preparation may run, so this one has to end before the next can be asked for.
    launcher_view::apply_message(shell, settings, hooks, sm::ProcessEnded{std::nullopt, sm::Source::Preparation});
    ASSERT_TRUE(launcher_view::prepare_version(shell, hooks, {"v1", false, std::nullopt}));
    // The last run stopped at 30 of 100; finding nothing here shows that its figures didn't carry
    // over.
    launcher_view::apply_message(shell, settings, hooks, sm::PrepareStatus{sm::PreparePhase::GameFiles, 5, 100});
    EXPECT_EQ(shell.prepare.figures_before, Figures{});
}

// The first line is shown as it is, in every language.
TEST(Preparation, ItsFirstLineIsNotTranslated) {
    launcher_view_test::Started started;
    const auto hooks = started.hooks();
    launcher_view::Shell shell;
    i18n::set_language(*i18n::language_from_code("fr"));
    const bool prepared = launcher_view::prepare_version(shell, hooks, {"v1", false, std::nullopt});
    // The language is global, so it is set back before the ASSERT below. A failure there returns
    // at once and would leave the later tests running in French.
    i18n::set_language(i18n::english);
    ASSERT_TRUE(prepared);
    EXPECT_EQ(shell.progress_lines, (std::deque<std::string>{"Checking Java and your Minecraft install"}));
}

TEST(Preparation, APlayWaitingForItStartsOnlyAfterItWorked) {
    launcher_view_test::Started started;
    auto hooks = started.hooks();
    std::vector<std::pair<std::string, double>> timings;
    // The key arrives as a view, so it is copied into a string that stays valid after the call.
    hooks.record = [&](std::string_view key, double ms) { timings.emplace_back(key, ms); };
    launcher_view::Shell shell;
    settings::Settings settings;
    // Leftovers of an earlier game, put there so the checks below can show that a preparation
    // clears both.
    shell.game.play_error = "an old failure";
    shell.progress_lines = {"a line of the last game"};
    // The last field is the press to carry out once the preparation has worked; empty, as in the
    // tests above, means prepare only.
    ASSERT_TRUE(launcher_view::prepare_version(shell, hooks, {"v1", false, PlayAsk{"t"}}));
    EXPECT_EQ(field(started.requests[0], "version"), "v1");
    EXPECT_EQ(shell.progress_lines, (std::deque<std::string>{"Checking Java and your Minecraft install"}))
        << "the console starts over with what runs first";
    EXPECT_FALSE(shell.game.play_error);
    EXPECT_FALSE(launcher_view::prepare_version(shell, hooks, {"v1", true, std::nullopt})) << "one at a time";
    launcher_view::play(shell, hooks, PlayAsk{"t"});
    EXPECT_EQ(started.count("play-game"), 0u) << "Play waits while it prepares";

    // A count above its total is cut to the total, so 7000 of 5160 is kept as 5160 of 5160.
    launcher_view::apply_message(shell, settings, hooks, sm::PrepareStatus{sm::PreparePhase::GameFiles, 7000, 5160});
    EXPECT_EQ(shell.prepare.figures, (std::pair<std::uint64_t, std::uint64_t>(5160, 5160))) << "never past the total";
    // A total of zero gives nothing to measure against, so the figures are dropped and just the
    // phase is kept.
    launcher_view::apply_message(shell, settings, hooks, sm::PrepareStatus{sm::PreparePhase::Preparer, 0, 0});
    EXPECT_EQ(shell.prepare.phase, 3);
    EXPECT_FALSE(shell.prepare.figures);
    // Both jobs end with the same kind of message, and its source tells which one is over.
    // Ignoring it would start the waiting play too early.
    launcher_view::apply_message(shell, settings, hooks, sm::ProcessEnded{std::nullopt, sm::Source::Game});
    EXPECT_TRUE(shell.prepare.preparing) << "a game's end is not the preparation's";
    // Moves the clock that the hooks read, so the recorded time is exactly 2000.0 ms and can be
    // compared for equality without a real wait.
    started.at += std::chrono::seconds(2);
    launcher_view::apply_message(shell, settings, hooks, sm::ProcessEnded{std::nullopt, sm::Source::Preparation});
    EXPECT_FALSE(shell.prepare.preparing);
    EXPECT_EQ(started.count("play-game"), 1u);
    EXPECT_EQ(field(started.requests.back(), "instance"), "t");
    ASSERT_EQ(timings.size(), 1u);
    EXPECT_EQ(timings[0], (std::pair<std::string, double>("launcher.prepare_ms", 2000.0)));
    // The play that just went out has set starting, and that blocks a new preparation as well.
    EXPECT_FALSE(launcher_view::prepare_version(shell, hooks, {"v1", false, std::nullopt})) << "not while starting";

    // A fresh shell with the same recorder: nothing is running in it, yet the count of starts goes
    // on from one.
    launcher_view::Shell other;
    ASSERT_TRUE(launcher_view::prepare_version(other, hooks, {"v1", true, PlayAsk{"t"}}));
    // The error stays with the preparation and the waiting press is dropped, so a later
    // preparation that works can't start a game from this old press.
    launcher_view::apply_message(other, settings, hooks, sm::ProcessEnded{"No Minecraft 26.3 here.", sm::Source::Preparation});
    EXPECT_EQ(other.prepare.error, "No Minecraft 26.3 here.");
    EXPECT_FALSE(other.prepare.play_after);
    EXPECT_EQ(started.count("play-game"), 1u) << "a failed preparation starts nothing";
}

}  // namespace
