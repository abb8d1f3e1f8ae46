// `play` through the built launcher's `mcp`: a stand-in client in an installed
// build announces its control port, the launcher's probe finds it, and the
// game build's control program is the relay.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

#include "json/reader.hpp"
#include "platform/files.hpp"
#include "support/mcp_client.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {
namespace fs = std::filesystem;

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// The game build's control program: lists its tools under its own names (and
// a "launch" of its own) and answers a call with the arguments it was started
// with and the name it was sent.
constexpr std::string_view stand_in_ctl = R"(#!/bin/sh
while IFS= read -r line; do
  id=$(printf '%s' "$line" | sed -n 's/^{"jsonrpc":"2.0","id":\([0-9]*\).*/\1/p')
  [ -z "$id" ] && continue
  case "$line" in
    *'"tools/list"'*) echo '{"jsonrpc":"2.0","id":'$id',"result":{"tools":[{"name":"launch"},{"name":"screenshot","description":"A frame.","inputSchema":{"type":"object"}}]}}' ;;
    *'"name":"screenshot"'*) printf '{"jsonrpc":"2.0","id":%s,"result":{"content":[{"type":"text","text":"state for %s"}],"isError":false}}\n' "$id" "$*" ;;
    *) echo '{"jsonrpc":"2.0","id":'$id',"result":{}}' ;;
  esac
done
)";

struct PlaySession {
    support::TempDir dir;
    fs::path version = dir / "launcher" / "versions" / "v2026.1.1";
    fs::path game = dir / "client";  // the stand-in's own records
    std::map<std::string, std::string> env{
        {"HOME", (dir / "home").string()},
        {"TORVANE_HOME", (dir / "game").string()},
        {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
        {"TORVANE_NO_KEYCHAIN", "1"},
        {"TORVANE_CONTROL", (dir / "player-control.json").string()},
        {"TMPDIR", (dir / "tmp").string()},
        {"GAME_STAND_IN", game.string()}};

    explicit PlaySession(std::string waits = R"({"client_ready":20000,"poll":20})") {
        env["TORVANE_TEST_MCP_WAITS"] = std::move(waits);
        put(version / ".installed", "");
        put(version / "research-lock.json", "{}");
        put(version / ".local/torvane-client/26.3/torvane-resources.json", "[]");
        fs::create_directories(game);
        fs::create_directories(dir / "tmp");
        fs::copy_file(GAME_STAND_IN_PROGRAM, version / "torvane-client");
        put(version / "torvane-ctl", stand_in_ctl);
        fs::permissions(version / "torvane-ctl", fs::perms::owner_all);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"account", "offline", "Steve"}, {"multiplayer", "add", "a.example", "--name", "A"},
              {"multiplayer", "add", "b.example:25570", "--name", "B"}, {"multiplayer", "add", "c.example", "--name", "C"}}) {
            auto ran = support::run_program(support::launcher_path(), args, env);
            EXPECT_EQ(ran.exit_code, 0) << args[0] << ": " << ran.err;
        }
    }
    ~PlaySession() { stop_client(); }
    std::vector<std::string> argv() const {
        std::vector<std::string> words;
        const auto recorded = json::parse(support::read_file(game / "argv.json")).value();
        for (const auto& word : *recorded.as_array()) words.push_back(*word.as_string());
        return words;
    }
    int client_pid() const {
        const auto text = support::read_file(game / "pid");
        return text.empty() ? 0 : std::stoi(text);
    }
    bool client_alive() const { return client_pid() > 0 && ::kill(client_pid(), 0) == 0; }
    void stop_client() const {
        if (client_alive()) ::kill(client_pid(), SIGKILL);
    }
};

std::pair<std::string, bool> call(support::McpClient& client, int id, const std::string& tool, const json::Value& arguments) {
    return support::McpClient::tool_text(client.call(id, tool, arguments));
}

TEST(PlayTool, StartsTheClientUnderAgentControlAndLeavesItRunning) {
    PlaySession s;
    support::McpClient client(support::launcher_path(), {"mcp"}, s.env);
    // The relay opened before any game runs points at the launcher's file.
    ASSERT_TRUE(client.exchange(R"({"id":1,"method":"tools/list"})"));

    // A world is a folder under saves: a path or a dot name starts no game.
    int refused_id = 100;
    for (const std::string& world : std::vector<std::string>{"../W", "..", ".", "W/x", "W\\x", std::string("W\0x", 3)}) {
        EXPECT_EQ(call(client, refused_id++, "play", json::Object{{"world", world}}),
                  std::make_pair(world + " is not a world's name: give the name of a folder under saves", true));
        EXPECT_FALSE(fs::exists(s.game / "argv.json")) << world;
    }

    // A client that ends before its control port answers.
    put(s.game / "exit-first", "");
    EXPECT_EQ(call(client, 2, "play", json::Object{}),
              std::make_pair(std::string("The client stopped: \nGame starting\nLoading the world"), true));
    fs::remove(s.game / "exit-first");

    const json::Value arguments = json::Object{{"world", "W"},  {"creative", true},
                                               {"offscreen", "yes"}, {"server", "2"},
                                               {"arg", json::Array{"a", 5, "b"}}, {"confirm", true}};
    EXPECT_EQ(call(client, 3, "play", arguments),
              std::make_pair(std::string("Started the v2026.1.1 client. The game_* tools play it; game_wait_ready "
                                         "waits until the world is ready."),
                             false));
    const auto control = (s.dir / "launcher" / "game-control.json").string();
    const auto words = s.argv();
    const std::vector<std::string> tail = {"--control-socket", control, "--world", "W", "--creative",
                                           "--server", "b.example:25570", "a", "b"};
    ASSERT_GE(words.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(words.end() - static_cast<long>(tail.size()), words.end()), tail);
    // The probe presents the token the game chose, and nothing else.
    const std::string token = support::read_file(s.game / "token");
    ASSERT_FALSE(token.empty());
    const std::string received = support::read_file(s.game / "received");
    ASSERT_FALSE(received.empty());
    std::istringstream lines(received);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line, "auth " + token);

    EXPECT_EQ(call(client, 4, "play", json::Object{}), std::make_pair(std::string("The client is already running."), true));

    // The game's own tool is listed and called as game_screenshot; its "launch" is not offered.
    auto shot = client.call(5, "game_screenshot", json::Object{});
    EXPECT_EQ(support::McpClient::tool_text(shot).first, "state for --socket " + control + " mcp");
    auto listed = client.exchange(R"({"id":6,"method":"tools/list"})");
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->ends_with(
        R"({"name":"game_screenshot","description":"In the running game (start it with play): A frame.","inputSchema":{"type":"object"}}]}})"))
        << listed->substr(listed->size() - 160);
    EXPECT_EQ(listed->find(R"("game_launch")"), std::string::npos);
    EXPECT_EQ(listed->find(token), std::string::npos);

    const int pid = s.client_pid();
    auto finished = client.finish();
    EXPECT_TRUE(finished.status.success()) << finished.err;
    EXPECT_EQ(finished.err.find(token), std::string::npos);
    // The game the agent started plays on after the session.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(s.client_pid(), pid);
    EXPECT_TRUE(s.client_alive());
}

TEST(PlayTool, AClientPastTheDeadlineKeepsItsSlot) {
    PlaySession s(R"({"client_ready":3000,"poll":20})");
    put(s.game / "silent", "");
    support::McpClient client(support::launcher_path(), {"mcp"}, s.env);
    EXPECT_EQ(call(client, 1, "play", json::Object{}),
              std::make_pair(std::string("The client did not open its control socket within 2 minutes.\nGame starting\n"
                                         "Loading the world"),
                             true));
    EXPECT_TRUE(s.client_alive());
    // Still running, so a second game is not started beside it.
    const int pid = s.client_pid();
    EXPECT_EQ(call(client, 2, "play", json::Object{}), std::make_pair(std::string("The client is already running."), true));
    EXPECT_EQ(s.client_pid(), pid);
    EXPECT_TRUE(client.finish().status.success());
}

}  // namespace
