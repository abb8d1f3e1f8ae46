// The glass create-a-server dialog: friends added one at a time under the
// game's name rule, the preview that follows every choice, the steppers'
// bounds, the world rows' labels and the footer's status.
#include <gtest/gtest.h>

#include "launcher_view/servers/glass_server_create.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"

namespace {

namespace fs = std::filesystem;
using launcher_view::CreateField;
using launcher_view::GlassCreateDialog;
using launcher_view_test::Started;

// Gives the names in the order the pills are drawn, so a comparison checks order as well as
// content.
std::vector<std::string> names(const GlassCreateDialog& g) {
    std::vector<std::string> out;
    for (const auto& pill : g.friends) out.push_back(pill.name);
    return out;
}

// Builds what the dialog shows at this moment. The result is a snapshot, so it must be drawn again
// after each change to the shell. EXPECT is used because ASSERT can't return from a function with
// a value; the empty dialog then avoids reading an optional that holds nothing.
GlassCreateDialog drawn(const launcher_view::Shell& shell, double width = 1200) {
    auto g = launcher_view::glass_create_dialog(shell, width, "/home/ann");
    EXPECT_TRUE(g);
    return g ? *g : GlassCreateDialog{};
}

TEST(GlassServerCreate, FriendsJoinOneAtATimeOnlyUnderTheGamesNameRule) {
    launcher_view::Shell shell;
    launcher_view::open_glass_create_dialog(shell, 0, "Steve", {}, {});
    auto g = drawn(shell);
    EXPECT_EQ(names(g), (std::vector<std::string>{"Steve"}));
    EXPECT_TRUE(g.friends[0].operator_);
    EXPECT_FALSE(g.friends[0].remove) << "the operator stays";
    EXPECT_EQ(g.name, "") << "the placeholder shows the default name";

    // The cases share one shell, so each builds on the names added before it. Steve is refused as
    // a duplicate of the operator, but steve is taken, because duplicates are compared with their
    // case. The spaces around Steve_1 are trimmed.
    const struct {
        const char* typed;
        bool added;
    } cases[] = {{"ab", false},     {"a b", false}, {"St\xC3\xA9ve", false}, {"abcdefghijklmnopq", false},
                 {"Steve", false},  {"", false},    {"steve", true},         {" Steve_1 ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto before = shell.create_dialog->friend_names;
        launcher_view::type_create_field(shell, CreateField::Friends, c.typed);
        // The button must agree with what adding really does, so both are checked against the same
        // flag.
        EXPECT_EQ(drawn(shell).add_enabled, c.added);
        launcher_view::add_create_friend(shell);
        // The flag counts as 0 or 1, so the list grows by one name or stays as it was.
        EXPECT_EQ(shell.create_dialog->friend_names.size(), before.size() + c.added);
        // A refused name stays in the field as typed; an added one empties it.
        EXPECT_EQ(shell.create_dialog->friends, c.added ? "" : c.typed);
    }
    EXPECT_EQ(names(drawn(shell)), (std::vector<std::string>{"Steve", "steve", "Steve_1"}));

    // Removing the second moves the third up, its button with it.
    launcher_view::remove_create_friend(shell, 1);
    // Index 0 is the operator, whose pill can't be removed, so this call changes nothing.
    launcher_view::remove_create_friend(shell, 0);
    g = drawn(shell);
    EXPECT_EQ(names(g), (std::vector<std::string>{"Steve", "Steve_1"}));
    // The number in the button's id is the position, not the player: Steve_1 was at 2 and is at 1
    // once steve is gone.
    EXPECT_EQ(g.friends[1].remove, "create-friend-remove-1");

    // Create sends the list, then what is still typed in the field.
    Started started;
    const auto hooks = started.hooks();
    // Without the tick, create_server would only raise the reminder and start no job.
    launcher_view::tick_create_eula(shell);
    // The field may hold several names with commas between them. Here alex is appended, and Steve
    // is left out because the list already has that name.
    launcher_view::type_create_field(shell, CreateField::Friends, "alex, Steve");
    launcher_view::create_server(shell, hooks, std::nullopt);
    ASSERT_EQ(started.count("server-create"), 1u);
    std::vector<std::string> sent;
    for (const auto& one : *started.requests.back().find("players")->as_array()) sent.push_back(one.as_string()->str());
    EXPECT_EQ(sent, (std::vector<std::string>{"Steve", "Steve_1", "alex"}));
    // The name field was never filled in, so the default shown as its placeholder is what gets
    // sent.
    EXPECT_EQ(started.requests.back().find("name")->as_string()->view(), "My server");
}

TEST(GlassServerCreate, ThePreviewFollowsTheChoices) {
    launcher_view::Shell shell;
    const fs::path a = "/game/saves/a", b = "/game/saves/b";
    // World a has an icon and a label, b has neither, so the two cover the full row and its
    // fallbacks. Labels are found by the world's folder.
    launcher_view::open_glass_create_dialog(shell, 1, "", {{"a", a, a / "icon.png"}, {"b", b, std::nullopt}},
                                            {{a, {"Valley", "Torvane \u00B7 Survival \u00B7 1000 kB"}}});
    auto g = drawn(shell);
    EXPECT_TRUE(g.friends.empty()) << "no name known";
    EXPECT_EQ(g.preview_name, "My server");
    EXPECT_EQ(g.summary, "Survival \u00B7 Normal \u00B7 up to 10 players \u00B7 friends only");
    EXPECT_EQ(g.world_line, "A new world with a random seed");
    EXPECT_FALSE(g.picture);
    EXPECT_EQ(g.world_cards.at(1).detail, "2 worlds to pick from");

    // The name is trimmed for the preview, and a seed of spaces alone counts as no seed, so the
    // world line stays at random.
    launcher_view::type_create_field(shell, CreateField::Name, "  Q ");
    launcher_view::type_create_field(shell, CreateField::Seed, "  ");
    launcher_view::choose_create_option(shell, "create-mode", "adventure");
    launcher_view::choose_create_option(shell, "create-difficulty", "hard");
    launcher_view::choose_create_option(shell, "create-who", "anyone");
    g = drawn(shell);
    EXPECT_EQ(g.preview_name, "Q");
    EXPECT_EQ(g.summary, "Adventure \u00B7 Hard \u00B7 up to 10 players \u00B7 anyone with the address");
    EXPECT_EQ(g.world_line, "A new world with a random seed");
    EXPECT_EQ(g.picture_mode, 2);
    launcher_view::type_create_field(shell, CreateField::Seed, "x");
    EXPECT_EQ(drawn(shell).world_line, "New world, seed x");

    // A copy: the newest world ticked, its level name and icon; one without a
    // label shows its folder's name and where it lies.
    launcher_view::choose_create_option(shell, "create-world", "copy");
    g = drawn(shell);
    EXPECT_EQ(g.world_line, "A copy of Valley");
    EXPECT_EQ(g.picture, a / "icon.png");
    ASSERT_EQ(g.worlds.size(), 2u);
    EXPECT_TRUE(g.worlds[0].selected);
    EXPECT_EQ(g.worlds[0].detail, "Torvane \u00B7 Survival \u00B7 1000 kB");
    launcher_view::pick_create_world(shell, 1);
    g = drawn(shell);
    EXPECT_EQ(g.world_line, "A copy of b");
    EXPECT_FALSE(g.picture) << "no icon.png: the game mode's own picture";
    EXPECT_EQ(g.worlds[1].title, "b");
    EXPECT_EQ(g.worlds[1].detail, "/game/saves/b");
    // One world at a time is ticked: picking the second must also clear the first.
    EXPECT_TRUE(g.worlds[1].selected);
    EXPECT_FALSE(g.worlds[0].selected);
}

TEST(GlassServerCreate, TheCopyCardIsDeadWithoutWorldsAndTheSteppersStopAtTheirBounds) {
    launcher_view::Shell shell;
    launcher_view::open_glass_create_dialog(shell, 0, "", {}, {});
    auto g = drawn(shell);
    EXPECT_FALSE(g.world_cards.at(1).enabled);
    EXPECT_EQ(g.world_cards.at(1).detail, "No worlds yet");

    // The steps add up on one dialog that starts at 10 players. Twenty steps down stop at 1, one
    // up gives 2, 97 more give 99, and of the last five only the first counts, since 100 is the
    // top. At either end the button that would go further is off.
    const struct {
        int steps;
        const char* players;
        bool fewer, more;
    } cases[] = {{-20, "1", false, true}, {1, "2", true, true}, {97, "99", true, true}, {5, "100", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        for (int i = 0; i < std::abs(c.steps); ++i) launcher_view::step_create_players(shell, c.steps < 0 ? -1 : 1);
        g = drawn(shell);
        EXPECT_EQ(g.players, c.players);
        EXPECT_EQ(g.fewer, c.fewer);
        EXPECT_EQ(g.more, c.more);
    }
    // The title fits 2.4 per cent of the width, held between two bounds: 1200 gives 28.8, while
    // 1000 would give 24 but stays at 25.6, and 2000 would give 48 but stays at 33.6.
    for (const auto& [width, size] : {std::pair{1000.0, 25.6}, {1200.0, 28.8}, {1400.0, 33.6}, {2000.0, 33.6}})
        EXPECT_DOUBLE_EQ(launcher_view::create_title_size(width), size) << width;
}

TEST(GlassServerCreate, TheFooterShowsProgressThenTheErrorBeforeTheReminder) {
    launcher_view::Shell shell;
    Started started;
    const auto hooks = started.hooks();
    launcher_view::open_glass_create_dialog(shell, 0, "Steve", {}, {});
    // The box isn't ticked yet, so this raises the warning instead of starting the creation.
    launcher_view::create_server(shell, hooks, std::nullopt);
    auto g = drawn(shell);
    EXPECT_EQ(g.status, "Tick the EULA box to create the server.");
    EXPECT_EQ(g.status_tone, GlassCreateDialog::Tone::Danger);
    EXPECT_TRUE(g.eula_warning);

    launcher_view::tick_create_eula(shell);
    launcher_view::create_server(shell, hooks, std::nullopt);
    g = drawn(shell);
    EXPECT_TRUE(g.busy);
    EXPECT_EQ(g.status, "Creating\u2026 ");
    EXPECT_EQ(g.status_tone, GlassCreateDialog::Tone::Faint);
    launcher_view::close_create_dialog(shell);
    EXPECT_TRUE(shell.create_dialog) << "not while it creates";

    // A failure for want of the game files offers their fix; one needing the
    // EULA shows only its text, and wins over the reminder.
    launcher_view::apply_server_message(shell, hooks,
                                        shell_messages::ServerMsg::ServerReady{{}, {}, "The game files are missing.", shell_messages::ServerProblem::GameFilesMissing});
    g = drawn(shell);
    EXPECT_FALSE(g.busy);
    EXPECT_EQ(g.status, "The game files are missing.");
    EXPECT_EQ(g.fix, "Prepare the game files");
    // Creating again puts the dialog back to work, so the next failure answers a new attempt. The
    // box is still ticked from before.
    launcher_view::create_server(shell, hooks, std::nullopt);
    launcher_view::apply_server_message(shell, hooks, shell_messages::ServerMsg::ServerReady{{}, {}, "Agree first.", shell_messages::ServerProblem::EulaNeeded});
    // Set by hand, because with the box ticked the reminder wouldn't come up by itself. Now the
    // error and the reminder compete for the one status line.
    shell.create_dialog->eula_warning = true;
    g = drawn(shell);
    EXPECT_EQ(g.status, "Agree first.");
    EXPECT_FALSE(g.fix);

    // Closing forgets the error; the record starts over.
    launcher_view::close_create_dialog(shell);
    launcher_view::open_glass_create_dialog(shell, 0, "Steve", {}, {});
    g = drawn(shell);
    EXPECT_EQ(g.status_tone, GlassCreateDialog::Tone::None);
    // The tick isn't carried over either: a reopened dialog asks for the EULA again.
    EXPECT_FALSE(g.eula);
}

}  // namespace
