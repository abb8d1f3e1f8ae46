// The window's game: one start at a time, the join a press carries, and what
// the play job's answers leave.
#include <gtest/gtest.h>

#include "launcher_view/game.hpp"
#include "launcher_view/shell.hpp"
#include "recording_hooks.hpp"

namespace {

namespace sm = shell_messages;
using launcher_view::PlayAsk;

// Returns "-" both for a missing member and for one that is not a string, so a test can expect
// absence with the same comparison as a value.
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
    launcher_view::play(shell, hooks, PlayAsk{"t"});
    // Nothing has answered the first request yet, so the start is still pending when the second
    // press comes.
    EXPECT_EQ(started.count("play-game"), 1u) << "a second press while starting";
    EXPECT_EQ(field(started.requests[0], "instance"), "t");

    launcher_view::game_started(shell, settings, hooks, sm::GameStarted{"t", "T", std::nullopt, false, {"INST_ID=t"}});
    EXPECT_FALSE(shell.game.starting);
    EXPECT_EQ(shell.game.running, "t");
    EXPECT_EQ(shell.game.environment, std::vector<std::string>{"INST_ID=t"});
    // The end of `starting` does not open the way to a new start: `running` now holds "t", and
    // that alone has to stop this press.
    launcher_view::play(shell, hooks, PlayAsk{"t"});
    EXPECT_EQ(started.count("play-game"), 1u) << "a press while it runs";

    // The end's text becomes `play_error`, which stays until the next start, and `running` is
    // emptied, which lets the press below start a second job.
    launcher_view::game_ended(shell, hooks, sm::ProcessEnded{"Exited with exit code: 3", 1});
    EXPECT_FALSE(shell.game.running);
    EXPECT_EQ(shell.game.play_error, "Exited with exit code: 3");
    EXPECT_TRUE(shell.lists_stale) << "the played time is read again";
    launcher_view::play(shell, hooks, PlayAsk{"t"});
    EXPECT_EQ(started.count("play-game"), 2u);
    EXPECT_FALSE(shell.game.play_error) << "a new start clears the last failure";
}

TEST(Game, AJavaEditionStartKeepsOnlyAServerToJoin) {
    // `join` is an argument name with its value, as the shell holds it before the press. The last
    // three are the request members expected from it, "-" where the member must be absent.
    struct Case {
        bool java;
        std::pair<std::string, std::string> join;
        std::string world, server, code;
    };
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
        // No instance is named here; the second member marks a Java edition start. With it set,
        // the world and the join code are left out of the request and a server address still goes
        // through.
        launcher_view::play(shell, started.hooks(), PlayAsk{std::nullopt, c.java});
        ASSERT_EQ(started.requests.size(), 1u);
        EXPECT_EQ(field(started.requests[0], "world"), c.world);
        EXPECT_EQ(field(started.requests[0], "server"), c.server);
        EXPECT_EQ(field(started.requests[0], "join"), c.code);
        // Both are cleared even in the Java rows, where the world or the code was never sent, so a
        // later press cannot pick up a stale join.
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
    // Records each call in order, so the list shows both how often the window was asked to change
    // and which way.
    hooks.minimise = [&](bool on) { minimised.push_back(on); };
    settings::Settings stored;
    stored.while_playing = shared_enums::WhilePlaying::Minimize;
    hooks.load_settings = [&] { return std::optional(stored); };
    launcher_view::Shell shell;
    settings::Settings in_window;  // says Stay: settings.json's word wins

    launcher_view::play(shell, hooks, PlayAsk{});
    // The third member is the failure text and the fourth raises the sign-in prompt. Although the
    // stored choice is Minimize, a failed start must leave the window alone.
    launcher_view::game_started(shell, in_window, hooks, sm::GameStarted{"", "", "Enter a username", true, {}});
    EXPECT_FALSE(shell.game.starting);
    EXPECT_TRUE(shell.game.sign_in_prompt);
    EXPECT_EQ(shell.game.play_error, "Enter a username");
    EXPECT_TRUE(minimised.empty());

    launcher_view::play(shell, hooks, PlayAsk{});
    EXPECT_FALSE(shell.game.sign_in_prompt);
    launcher_view::game_started(shell, in_window, hooks, sm::GameStarted{"t", "T", std::nullopt, false, {}});
    launcher_view::game_ended(shell, hooks, sm::ProcessEnded{std::nullopt, 1});
    // One `true` from the start and one `false` from the end. The failed start before them added
    // nothing, and an end without a text leaves no error.
    EXPECT_EQ(minimised, (std::vector<bool>{true, false}));
    EXPECT_FALSE(shell.game.play_error);
}

}  // namespace
