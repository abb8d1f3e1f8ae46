// The data folder part: what refuses a move, and the steps from the picker's
// answer to a chosen folder, each replacing the line under the texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "location_page/location_page.hpp"

namespace {

using location_page::Chosen;
using location_page::State;

// The refusal text that both data_move_blocker and the "refused meanwhile" row are compared with,
// whole. The two literals join into one string, so the space at the end of the first one is
// needed.
const std::string busy = "Close the game and servers, and wait for downloads, builds, imports and sign-in to finish "
                         "before moving data.";

TEST(DataMoveBlocker, TheEnvironmentFirstThenAnythingRunning) {
    launcher_view::Shell idle;
    EXPECT_EQ(location_page::data_move_blocker(false, idle), std::nullopt);
    EXPECT_TRUE(location_page::data_move_blocker(true, idle)->starts_with(
        "Data folders are set by TORVANE_LAUNCHER_HOME or TORVANE_HOME."));

    // Each row sets one activity on an idle Shell, and every one of them must give the same text;
    // the row's name is printed when one does not.
    const std::pair<const char*, std::function<void(launcher_view::Shell&)>> running[] = {
        {"game running", [](auto& s) { s.game.running = "survival"; }},
        {"game starting", [](auto& s) { s.game.starting = ""; }},
        {"install", [](auto& s) { s.installing_tag = "v1.4.4"; }},
        {"removal", [](auto& s) { s.removing_tags.insert("v1.4.3"); }},
        {"import", [](auto& s) { s.importing_build = true; }},
        {"native build", [](auto& s) { s.native.status = "Compiling"; }},
        {"sign-in", [](auto& s) { s.signing_in = true; }},
        {"server up", [](auto& s) { s.servers.statuses["a"].phase = "running"; }},
        {"server being made", [](auto& s) { s.servers.creating = true; }},
    };
    for (const auto& [what, make] : running) {
        // A new Shell for each row, or the activity of an earlier row would still be set and could
        // cause the refusal.
        launcher_view::Shell shell;
        make(shell);
        EXPECT_EQ(location_page::data_move_blocker(false, shell), busy) << what;
    }
    launcher_view::Shell stopped;
    // The entry for "a" is in the map here as in the "server up" row, so it is the phase that
    // decides, not that a status exists.
    stopped.servers.statuses["a"].phase = "stopped";
    EXPECT_EQ(location_page::data_move_blocker(false, stopped), std::nullopt);
}

TEST(DataFolderChosen, EachAnswerLeavesItsLine) {
    const std::optional<std::string> none;
    struct Case {
        const char* what;
        std::optional<Chosen> chosen;
        std::optional<std::string> blocker;
        std::optional<std::string> target, message;
    };
    // The rows also fix which reason wins. "unlisted" is not marked empty either, yet its error
    // text is shown instead of the request for an empty folder. "refused meanwhile" has a usable
    // folder, yet the blocker leaves the target unset.
    const Case cases[] = {
        {"closed", std::nullopt, none, none, none},
        {"empty", Chosen{"/data/new", std::nullopt, true}, none, "/data/new", none},
        {"not empty", Chosen{"/data/full", std::nullopt, false}, none, none,
         "Choose an empty folder for Torvane's data."},
        {"unlisted", Chosen{"/data/x", "Permission denied", false}, none, none,
         "Could not choose data folder: Permission denied"},
        {"refused meanwhile", Chosen{"/data/new", std::nullopt, true}, busy, none, busy},
    };
    for (const auto& c : cases) {
        // The state starts with a line already in it, so the "closed" and "empty" rows show that
        // the old line is cleared, not just left unset.
        State state{std::nullopt, "an older line"};
        location_page::folder_chosen(state, c.blocker, c.chosen);
        EXPECT_EQ(state.target, c.target) << c.what;
        EXPECT_EQ(state.message, c.message) << c.what;
    }
}

TEST(DataFolderPart, TheConfirmationAndTheButtonsFollowTheState) {
    State state;
    auto part = location_page::data_folder_part(state, std::nullopt, "~/.local/share/torvane", std::nullopt);
    EXPECT_TRUE(part.move_enabled);
    EXPECT_EQ(part.confirm, std::nullopt);
    state.target = "/mnt/big/torvane";
    // The target chosen earlier stays while a blocker appears, so the question is still shown and
    // just the button is refused.
    part = location_page::data_folder_part(state, busy, "~/.local/share/torvane", "Data moved.");
    EXPECT_EQ(part.confirm, "Move all data to /mnt/big/torvane?");
    EXPECT_FALSE(part.move_enabled) << "a game started meanwhile fades Move and restart";
    EXPECT_EQ(part.message, busy) << "and the line says why";
    EXPECT_EQ(part.moved_notice, "Data moved.");
    // The caller passes the bare reason; move_failed puts its own words in front and stores the
    // line in the state.
    location_page::move_failed(state, "No such file or directory");
    EXPECT_EQ(state.message, "Could not start data move: No such file or directory");
}

}  // namespace
