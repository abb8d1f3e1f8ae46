// The create-a-server dialog: its defaults, the request Create sends from
// the choices and fields, the EULA reminder, and how the creation's end
// closes it or keeps every choice.
#include <gtest/gtest.h>

#include <fstream>

#include "launcher_view/servers/flat_server_create.hpp"
#include "launcher_view/servers/glass_server_create.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "recording_hooks.hpp"
#include "support/scoped.hpp"

namespace {

namespace fs = std::filesystem;
using launcher_view::CreateField;
using launcher_view_test::Started;

// Unpacks a JSON array so it can be compared with a plain vector. as_array() and as_string() are
// dereferenced unchecked, so the value must be an array that holds only strings.
std::vector<std::string> texts(const json::Value& array) {
    std::vector<std::string> out;
    for (const auto& one : *array.as_array()) out.push_back(one.as_string()->str());
    return out;
}

// The dialog opens at once and asks for the game's worlds in the background,
// the glass one with the rows' details; the answer fills the open dialog,
// the newest picked for a copy, and an answer with no dialog open is dropped.
TEST(FlatServerCreate, TheWorldsComeFromAJobAndFillTheOpenDialog) {
    launcher_view::Shell shell;
    Started started;
    // The hooks keep the address of `started`, so it must stay in place and outlive every call
    // made through them.
    const auto hooks = started.hooks();
    namespace sm = shell_messages;
    // The first world comes with an icon, a title, a mode and a size, the second with only its
    // name and folder. That is why world_details ends up with one entry while worlds has two.
    const sm::ServerMsg::CreateWorldsListed listed{{{"new", "/game/saves/new", "/game/saves/new/icon.png", "New Land", "Creative", 2048},
                                         {"old", "/game/saves/old"}}};
    launcher_view::take_create_worlds(shell, listed);
    EXPECT_FALSE(shell.create_dialog);
    // Both rounds share one shell and one recorder: the job count runs on from 1 to 2, and the
    // second opening has to replace the dialog that the first round filled.
    for (const bool glass : {false, true}) {
        SCOPED_TRACE(glass);
        if (glass) launcher_view::open_glass_create_dialog(shell, 0, "Ann", {}, {});
        else launcher_view::open_create_dialog(shell, 0, "Ann", {});
        launcher_view::read_create_worlds(shell, hooks);
        ASSERT_EQ(started.count("server-create-worlds"), glass ? 2u : 1u);
        EXPECT_EQ(*started.requests_of("server-create-worlds").back().find("details")->as_bool(), glass);
        EXPECT_TRUE(shell.create_dialog->worlds.empty()) << "nothing is read before the answer";
        launcher_view::take_create_worlds(shell, listed);
        const auto& d = *shell.create_dialog;
        EXPECT_EQ(d.worlds, (std::vector<launcher_view::SaveWorld>{
                                {"new", "/game/saves/new", fs::path("/game/saves/new/icon.png")}, {"old", "/game/saves/old"}}));
        // The preselected world is the first one in the answer, and it is held by its folder, not
        // by its name.
        EXPECT_EQ(d.world, fs::path("/game/saves/new"));
        ASSERT_EQ(d.world_details.size(), 1u);
        EXPECT_EQ(d.world_details.at("/game/saves/new").title, "New Land");
        // The size is in thousands of bytes, rounded up: 2048 is 2.048 thousand and shows as 3 kB.
        EXPECT_EQ(d.world_details.at("/game/saves/new").detail, "Torvane \u00B7 Creative \u00B7 3 kB");
    }
}

TEST(FlatServerCreate, CreateSendsTheChoicesOnceTheEulaIsTicked) {
    launcher_view::Shell shell;
    Started started;
    const auto hooks = started.hooks();
    // The worlds are handed in at opening here, so no listing job is needed and the job list stays
    // empty until a creation really starts.
    launcher_view::open_create_dialog(shell, 0, "Ann", {{"valley", "/game/saves/valley"}});
    auto shown = launcher_view::flat_create_dialog(shell);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, "My server");
    EXPECT_EQ(shown->friends, "Ann");
    EXPECT_EQ(shown->players, "10");

    // Unticked: the reminder, nothing started; ticking hides it.
    launcher_view::create_server(shell, hooks, "26.3");
    EXPECT_TRUE(started.jobs.empty());
    EXPECT_EQ(launcher_view::flat_create_dialog(shell)->status, "Tick the EULA box to create the server.");
    launcher_view::tick_create_eula(shell);
    EXPECT_FALSE(launcher_view::flat_create_dialog(shell)->eula_warning);

    // A name of blanks counts as none: the request below carries the default "My server". The seed
    // is not trimmed and goes out as "42 " with its space.
    launcher_view::type_create_field(shell, CreateField::Name, "   ");
    launcher_view::type_create_field(shell, CreateField::Seed, "42 ");
    // Commas and runs of spaces both separate names, and empty pieces and repeats are dropped, so
    // this text gives alex and bo.
    launcher_view::type_create_field(shell, CreateField::Friends, "alex,  bo  alex");
    launcher_view::choose_create_option(shell, "create-mode", "creative");
    launcher_view::choose_create_option(shell, "create-difficulty", "nightmare");  // not offered
    launcher_view::choose_create_option(shell, "create-who", "anyone");
    // Three steps down from the default of 10 give the 7 that the request carries.
    for (int i = 0; i < 3; ++i) launcher_view::step_create_players(shell, -1);
    launcher_view::create_server(shell, hooks, "26.3");
    // No answer has come in since the first call, so this one must be ignored.
    launcher_view::create_server(shell, hooks, "26.3");
    ASSERT_EQ(started.count("server-create"), 1u) << "one creation at a time";
    const auto& ask = started.requests.back();
    EXPECT_EQ(ask.find("name")->as_string()->view(), "My server");
    EXPECT_EQ(ask.find("seed")->as_string()->view(), "42 ");
    EXPECT_EQ(texts(*ask.find("players")), (std::vector<std::string>{"alex", "bo"}));
    EXPECT_EQ(ask.find("game_mode")->as_string()->view(), "creative");
    // The option that isn't offered left the default difficulty in place.
    EXPECT_EQ(ask.find("difficulty")->as_string()->view(), "normal");
    EXPECT_EQ(*ask.find("max_players")->as_u64(), 7u);
    EXPECT_FALSE(*ask.find("whitelist")->as_bool());
    EXPECT_FALSE(ask.find("world")) << "a new world";
    EXPECT_EQ(ask.find("version")->as_string()->view(), "26.3");
    EXPECT_EQ(launcher_view::flat_create_dialog(shell)->status, "Creating\u2026 ");
    launcher_view::close_create_dialog(shell);
    EXPECT_TRUE(shell.create_dialog) << "not while it creates";

    // A failure keeps every choice and says why; Create again copies the world.
    launcher_view::apply_server_message(shell, hooks, shell_messages::ServerMsg::ServerReady{{}, {}, "Couldn't copy the world: x"});
    launcher_view::settle_create_dialog(shell);
    ASSERT_TRUE(shell.create_dialog);
    shown = launcher_view::flat_create_dialog(shell);
    EXPECT_EQ(shown->status, "Couldn't copy the world: x");
    EXPECT_TRUE(shown->status_danger);
    EXPECT_EQ(shown->seed, "42 ");
    launcher_view::choose_create_option(shell, "create-world", "copy");
    EXPECT_TRUE(launcher_view::flat_create_dialog(shell)->worlds.at(0).selected);
    // The EULA isn't ticked again, so a second job shows that the tick outlived the failure. No
    // version is named this time, and the creation must start all the same.
    launcher_view::create_server(shell, hooks, std::nullopt);
    ASSERT_EQ(started.count("server-create"), 2u);
    EXPECT_EQ(started.requests.back().find("world")->as_string()->view(), "/game/saves/valley");
    // With no error the same two calls close the dialog and open the new server's page by the
    // folder in the message.
    launcher_view::apply_server_message(shell, hooks,
                                        shell_messages::ServerMsg::ServerReady{"My server", "/srv/my-server", std::nullopt});
    launcher_view::settle_create_dialog(shell);
    EXPECT_FALSE(shell.create_dialog);
    ASSERT_TRUE(shell.servers.open);
    EXPECT_EQ(shell.servers.open->folder, "/srv/my-server");

    // Reopening starts over; with two servers the name is the third's.
    launcher_view::open_create_dialog(shell, 2, "", {});
    shown = launcher_view::flat_create_dialog(shell);
    EXPECT_EQ(shown->name, "Server 3");
    EXPECT_EQ(shown->seed, "");
    launcher_view::choose_create_option(shell, "create-world", "copy");
    EXPECT_EQ(launcher_view::flat_create_dialog(shell)->no_world,
              "You have no single-player world yet: play one first, or choose New world.");
}

}  // namespace
