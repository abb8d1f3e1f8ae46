// The relay against a scripted control program: the messages it is sent, the
// answers it picks, its failures, and a new program once the file changes.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "fake_game.hpp"
#include "game_tools/game_tools.hpp"
#include "json/reader.hpp"
#include "support/scoped.hpp"

namespace {
namespace fs = std::filesystem;

// Logs its arguments and input; before each answer it prints junk, a
// notification and an answer to another id.
constexpr std::string_view scripted_ctl = R"(#!/bin/sh
echo "$*" >> "$0.argv"
while IFS= read -r line; do
  echo "$line" >> "$0.in"
  id=$(printf '%s' "$line" | sed -n 's/^{"jsonrpc":"2.0","id":\([0-9]*\).*/\1/p')
  [ -z "$id" ] && continue
  echo "not json"
  echo '{"jsonrpc":"2.0","method":"notifications/progress"}'
  echo '{"jsonrpc":"2.0","id":999,"result":{}}'
  case "$line" in
    *'"tools/list"'*) echo '{"jsonrpc":"2.0","id":'$id',"result":{"tools":[{"name":"a"},{"name":"launch"}]}}' ;;
    *'"name":"bad"'*) echo '{"jsonrpc":"2.0","id":'$id',"error":{"code":-32602,"message":"bad"}}' ;;
    *'"name":"nomessage"'*) echo '{"jsonrpc":"2.0","id":'$id',"error":{"code":1}}' ;;
    *'"name":"quit"'*) exit 0 ;;
    *'"name":"huge"'*) head -c 67108865 /dev/zero | tr '\0' x; echo ;;
    *) echo '{"jsonrpc":"2.0","id":'$id',"result":{"id":'$id'}}' ;;
  esac
done
)";

// One relay serves the first half, so its request ids run on: 1 for initialize, 2 for tools/list,
// then one for each call that reaches the program. The script puts the id into its answer, which
// lets the test tell which request was answered.
TEST(GameRelay, RequestsAnswersFailuresAndANewProgramForANewFile) {
    // As under `mcp`: a program that has gone is a write error, not a signal.
    std::signal(SIGPIPE, SIG_IGN);
    support::TempDir dir;
    run_context::Folders folders(nullptr, {dir / "launcher", dir / "game"});
    const auto ctl = folders.version("v1") / "torvane-ctl";
    fs::create_directories(ctl.parent_path());
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before the relay runs it.
    std::ofstream(ctl) << scripted_ctl;
    // The relay runs the script as a program, so it needs the execute bit.
    fs::permissions(ctl, fs::perms::owner_all);
    game_tools::Places places{dir / "launcher" / "game-control.json", dir / "tmp" / "torvane-control.json",
                              std::chrono::milliseconds(500), std::chrono::milliseconds(300)};

    // No folder was made for v2, so open fails before any program starts, and the error names the
    // version.
    auto missing = game_tools::GameRelay::open(folders, places, "v2", places.launcher_file);
    EXPECT_EQ(missing.error().message(), "v2 has no torvane-ctl");

    // No launcher file has been written yet and the relay still opens; the path is only handed to
    // the program as its --socket argument.
    auto relay = game_tools::GameRelay::open(folders, places, "v1", places.launcher_file);
    ASSERT_TRUE(relay) << relay.error().message();
    // Listed as it is called: the prefix the calls take off is put on.
    EXPECT_EQ(relay->tools(), (json::Array{json::Object{{"name", "game_a"},
                                                        {"description", "In the running game (start it with play): "}}}));
    // Getting id 3 back shows that the relay read past the junk line, the notification and the
    // answer to id 999 that the script prints first.
    EXPECT_EQ(*relay->call_tool("game_a", json::Object{{"x", 1}}), json::Value(json::Object{{"id", 3}}));
    // The script adds one line here at each start, so an exact match also proves that it was
    // started just once for the listing and the call.
    EXPECT_EQ(support::read_file(ctl.string() + ".argv"), "--socket " + places.launcher_file.string() + " mcp\n");
    // The order matters: initialize, the initialized notification, then the list and the call. The
    // notification carries no id, so the script answers nothing to it, and a relay that waited for
    // an answer there would hang or fail. The tool goes out as "a", without its prefix.
    EXPECT_EQ(support::read_file(ctl.string() + ".in"),
              R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"protocolVersion":"2025-06-18","capabilities":{},"clientInfo":{"name":"torvane-launcher","version":"1.4.4"}}})"
              "\n"
              R"({"jsonrpc":"2.0","method":"notifications/initialized"})"
              "\n"
              R"({"jsonrpc":"2.0","id":2,"method":"tools/list","params":{}})"
              "\n"
              R"({"jsonrpc":"2.0","id":3,"method":"tools/call","params":{"name":"a","arguments":{"x":1}}})"
              "\n");
    // The error's own message is passed on; the next call gets an error object without one and
    // falls back to the plain word "error".
    EXPECT_EQ(relay->call_tool("game_bad", json::Object{}).error().message(), "bad");
    EXPECT_EQ(relay->call_tool("game_nomessage", json::Object{}).error().message(), "error");
    // A name without the game_ prefix is refused before anything is sent, so it uses up no id.
    EXPECT_EQ(relay->call_tool("other", json::Object{}).error().message(), "not a game tool");
    // An answer over the line limit is refused as it comes; the program stays and answers the next call.
    EXPECT_EQ(relay->call_tool("game_huge", json::Object{}).error().message(),
              "torvane-ctl answered with more than 64 MiB in one message");
    // The script sent 67108865 bytes, one more than 64 * 1024 * 1024. Ids 4, 5 and 6 went to bad,
    // nomessage and huge, so this call is 7; the rest of the huge line must be skipped first, or
    // it would be taken for this answer.
    EXPECT_EQ(*relay->call_tool("game_a", json::Object{}), json::Value(json::Object{{"id", 7}}));
    // The script exits without answering, so the relay sees the output end while it still waits.
    EXPECT_EQ(relay->call_tool("game_quit", json::Object{}).error().message(), "torvane-ctl stopped");
    // Only the start is compared, since the message may go on after these words.
    EXPECT_TRUE(relay->call_tool("game_a", json::Object{}).error().message().starts_with("torvane-ctl stopped"));

    // A game the player started answers in the player file: a new program for it.
    FakeGame game("{\"ok\":true}\n");
    fs::create_directories(places.player_file.parent_path());
    // The file names the port FakeGame really listens on, so a check that connects to it gets an
    // answer.
    std::ofstream(places.player_file) << R"({"port":)" << game.port() << R"(,"token":"t"})";
    fs::permissions(places.player_file, fs::perms::owner_read | fs::perms::owner_write);
    // Id 3 again instead of a higher one: the new program got its own initialize and tools/list,
    // and the count began anew.
    EXPECT_EQ(*relay->call_tool("game_a", json::Object{}), json::Value(json::Object{{"id", 3}}));
    EXPECT_NE(support::read_file(ctl.string() + ".argv").find("--socket " + places.player_file.string() + " mcp\n"), std::string::npos);
}

// Six entries go in and four come out. The exact name "launch" and the bare string are dropped,
// while "Launch" stays because case counts. A name that is absent or not a string becomes the bare
// prefix "game_", and a missing description becomes the bare sentence.
TEST(GameRelay, TheGamesToolsAreListedUnderTheNamesTheirCallsTakeOff) {
    const auto listed = json::parse(R"([
        {"name": "launch", "description": "the launcher's own"},
        {"name": "screenshot", "description": "A frame as PNG.", "inputSchema": {"type": "object"}},
        {"name": "Launch"},
        {"description": "no name"},
        {"name": 7},
        "not a tool"
    ])");
    ASSERT_TRUE(listed);
    const std::string prefix = "In the running game (start it with play): ";
    const json::Array expected{
        json::Object{{"name", "game_screenshot"}, {"description", prefix + "A frame as PNG."},
                     {"inputSchema", json::Object{{"type", "object"}}}},
        json::Object{{"name", "game_Launch"}, {"description", prefix}},
        json::Object{{"description", prefix + "no name"}, {"name", "game_"}},
        json::Object{{"name", "game_"}, {"description", prefix}},
    };
    EXPECT_EQ(game_tools::rename_game_tools(&*listed), expected);
    // A tools member that is a number, like the null pointer below, gives an empty list and no
    // failure.
    const json::Value object = json::Object{{"tools", 1}};
    EXPECT_TRUE(game_tools::rename_game_tools(object.find("tools")).empty());
    EXPECT_TRUE(game_tools::rename_game_tools(nullptr).empty());
}

TEST(GameRelay, AControlFileSomeoneElseCouldHaveWrittenIsNeverHandedOn) {
    support::TempDir dir;
    run_context::Folders folders(nullptr, {dir / "launcher", dir / "game"});
    const auto ctl = folders.version("v1") / "torvane-ctl";
    fs::create_directories(ctl.parent_path());
    std::ofstream(ctl) << scripted_ctl;
    fs::permissions(ctl, fs::perms::owner_all);
    const game_tools::Places places{dir / "launcher" / "game-control.json", dir / "tmp" / "torvane-control.json",
                                    std::chrono::milliseconds(500), std::chrono::milliseconds(300)};
    // A game answers behind it, so only the file's own state can refuse it.
    FakeGame game("{\"ok\":true}\n");
    const std::string text = R"({"port":)" + std::to_string(game.port()) + R"(,"token":"t"})";
    // The link's target is private to its owner, so the link case can only be refused for being a
    // link, not for the mode of the file behind it.
    std::ofstream(dir / "own.json") << text;
    fs::permissions(dir / "own.json", fs::perms::owner_read | fs::perms::owner_write);
    const auto rw = fs::perms::owner_read | fs::perms::owner_write;
    struct Case {
        const char* what;
        // Planting is put off until the loop calls it, because all the cases use the same path.
        std::function<void()> plant;
    };
    // The modes are set after writing and replace the old ones, so the umask can't take away the
    // write bit that a case is about.
    const Case cases[] = {
        {"group-writable", [&] { std::ofstream(places.launcher_file) << text; fs::permissions(places.launcher_file, rw | fs::perms::group_write); }},
        {"writable by others", [&] { std::ofstream(places.launcher_file) << text; fs::permissions(places.launcher_file, rw | fs::perms::others_write); }},
        {"a link to an own file", [&] { fs::create_symlink(dir / "own.json", places.launcher_file); }},
    };
    fs::create_directories(places.launcher_file.parent_path());
    for (const auto& c : cases) {
        // Clears what the case before left; on the first round there is nothing to remove, which
        // is no error.
        fs::remove(places.launcher_file);
        c.plant();
        // The path goes from the finder straight into open, so the refusal is checked for the two
        // together.
        const auto chosen = game_tools::find_game_control_file(places);
        auto relay = game_tools::GameRelay::open(folders, places, "v1", chosen);
        ASSERT_FALSE(relay) << c.what;
        EXPECT_EQ(relay.error().message(),
                  places.launcher_file.string() +
                      " isn't used as the game's control file: it must be your own file that nobody else can change.")
            << c.what;
        // The script's first command creates this file, so its absence shows that the script never
        // ran.
        EXPECT_FALSE(fs::exists(ctl.string() + ".argv")) << c.what << ": the control program never started";
    }
}

}  // namespace
