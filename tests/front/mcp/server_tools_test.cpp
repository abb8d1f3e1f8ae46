// The dedicated server tools through `torvane-launcher mcp`, with a stand-in
// server in an installed build, and the managed process under them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "json/reader.hpp"
#include "mcp/managed_process.hpp"
#include "platform/files.hpp"
#include "runtime_slot/runtime_slot.hpp"
#include "support/mcp_client.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {
namespace fs = std::filesystem;

// Missing parent folders are made first, so a test can name a deep path in one call. Left at its
// default, the text gives an empty file, which is all a marker such as .installed needs.
void put(const fs::path& path, std::string_view text = "") {
    fs::create_directories(path.parent_path());
    platform::write_atomically(path, text).value();
}

// Prints its pid, echoes "say" lines, prints 2,500 lines for "spam", and
// stops on "stop" unless a ".ignore" file stands beside it.
constexpr std::string_view stand_in_server = R"(#!/bin/sh
echo "pid $$" > "$0.pid"
echo "Server starting"
while IFS= read -r line; do
  case "$line" in
    stop) [ -f "$0.ignore" ] || { echo "Stopping"; exit 0; } ;;
    "say "*) echo "${line#say }" ;;
    spam) i=0; while [ $i -lt 2500 ]; do i=$((i+1)); echo "line $i"; done; echo "spammed" ;;
  esac
done
)";

// Lays out an installed build whose client program is the shell script above, then hands out the
// environment that points the launcher at it. The members are initialised in the order they are
// declared, and version and program are built from dir, so dir has to stay first.
struct ServerSession {
    support::TempDir dir;
    fs::path version = dir / "launcher" / "versions" / "v2026.1.1";
    fs::path program = version / "torvane-client";  // the server is the client with --dedicated

    ServerSession() {
        put(version / ".installed");
        put(version / ".local/torvane-client/26.3/torvane-resources.json", "[]");
        put(program, stand_in_server);
        fs::permissions(program, fs::perms::owner_all);
    }
    // HOME, the game folder and the launcher folder all lie under the temporary folder, so a run
    // does not touch the ones of the user who starts the tests. The short waits travel the same
    // way, as JSON in one variable.
    std::map<std::string, std::string> env() const {
        return {{"HOME", (dir / "home").string()},
                {"TORVANE_HOME", (dir / "game").string()},
                {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()},
                {"TORVANE_TEST_MCP_WAITS", R"({"server_start":300,"server_reply":300,"stop_grace":500,"poll":20})"}};
    }
    // The script's pid file reads like "pid 1234": the first word is skipped and the second is
    // looked up under /proc. Without the check for an empty pid, a server that was never started
    // would count as alive, because "/proc/" itself exists. A process that has died but has not
    // been reaped still has its /proc entry and counts as alive too.
    bool server_alive() const {
        std::ifstream in(program.string() + ".pid");
        std::string word, pid;
        in >> word >> pid;
        return !pid.empty() && fs::exists("/proc/" + pid);
    }
};

// Keeps the text of the answer and drops the error flag. A check that must also see the flag
// compares the whole pair from tool_text instead.
std::string text_of(support::McpClient& client, int id, const std::string& tool, const json::Value& arguments) {
    return support::McpClient::tool_text(client.call(id, tool, arguments)).first;
}

// All steps share one session and one server log, so their order matters: the line counts and the
// log tails expected further down depend on each command sent before them.
TEST(ServerTools, StartTalkReadTheLogAndStop) {
    // Declared before the client, so the client is destroyed first and the temporary folder is
    // removed after it.
    ServerSession s;
    support::McpClient client(support::launcher_path(), {"mcp"}, s.env());
    const fs::path folder = s.dir / "srv";

    auto refused = client.call(1, "server", json::Object{{"dir", folder.string()}});
    EXPECT_EQ(support::McpClient::tool_text(refused),
              std::make_pair(std::string("Running a server needs your agreement to the Minecraft EULA "
                                         "(https://aka.ms/MinecraftEULA). Accept it to continue."),
                             true));
    // The script writes this file as its very first step, so its absence shows that the program
    // was not run at all.
    EXPECT_FALSE(fs::exists(s.program.string() + ".pid"));
    // The agent passes on the player's answer; it does not give one.
    for (const auto& confirm : {json::Value(), json::Value(false), json::Value("true")}) {
        // The null value stands for an argument that is left out. Together with false and the
        // string "true" it shows that only a real JSON true counts as the player's answer.
        json::Value arguments = json::Object{{"dir", folder.string()}, {"accept_eula", true}};
        if (!confirm.is_null()) arguments.set("confirm", confirm);
        EXPECT_EQ(support::McpClient::tool_text(client.call(1, "server", arguments)),
                  std::make_pair(std::string("server with accept_eula agrees to the Minecraft EULA for the player: ask "
                                             "the player, then call it with confirm: true"),
                                 true));
    }
    // The three refused calls did carry accept_eula, so this also shows that the agreement is not
    // written down before the confirmation is checked.
    EXPECT_FALSE(fs::exists(folder / "eula.txt"));
    EXPECT_FALSE(fs::exists(s.program.string() + ".pid"));

    EXPECT_EQ(text_of(client, 2, "server",
                      json::Object{{"dir", folder.string()}, {"accept_eula", true}, {"confirm", true}}),
              "Started the v2026.1.1 server in " + folder.string() + ".\nServer starting");
    // The empty arguments name no folder and accept nothing, yet the answer is about the running
    // server: that check comes before the others.
    EXPECT_EQ(text_of(client, 3, "server", json::Object{}), "A server is already running. Stop it first.");
    // The script only knows lines that begin with "say ", so the answer "hi" shows that both
    // leading slashes were taken off before the line reached the console.
    EXPECT_EQ(text_of(client, 4, "server_command", json::Object{{"command", "//say hi"}}), "hi");
    // The script prints nothing for a word it does not know, so the call gives up after the reply
    // wait and says so instead of returning older lines.
    EXPECT_EQ(text_of(client, 5, "server_command", json::Object{{"command", "nothing"}}), "(no output yet)");
    EXPECT_EQ(text_of(client, 6, "server_command", json::Object{}), "command is required");
    // One command is one console line: a line break would type a second one.
    for (const char* broken : {"say one\nstop", "say one\rstop", "say one\n"})
        EXPECT_EQ(support::McpClient::tool_text(client.call(6, "server_command", json::Object{{"command", broken}})),
                  std::make_pair(std::string("command holds a line break: send one console command at a time"), true))
            << broken;
    // Once the log is full, a reply is still told apart from what came before.
    EXPECT_EQ(text_of(client, 7, "server_command", json::Object{{"command", "spam"}}).substr(0, 9), "line 502\n");
    EXPECT_EQ(text_of(client, 8, "server_command", json::Object{{"command", "say after"}}), "after");
    // Asking for zero lines still gives the status line, with its line break and nothing after it.
    EXPECT_EQ(text_of(client, 9, "server_log", json::Object{{"lines", 0}}), "[server running]\n");
    EXPECT_EQ(text_of(client, 10, "server_log", json::Object{{"lines", 2}}), "[server running]\nspammed\nafter");
    // The answer carries the last five log lines, among them the "Stopping" that the script prints
    // in reply to the stop.
    EXPECT_EQ(text_of(client, 11, "server_stop", json::Object{}), "The server stopped.\nline 2499\nline 2500\nspammed\nafter\nStopping");
    // A stopped server is forgotten, log included: a second stop and a log request get the same
    // answer as in a session that never had one.
    EXPECT_EQ(text_of(client, 12, "server_stop", json::Object{}), "No server was started in this session.");
    EXPECT_EQ(text_of(client, 13, "server_log", json::Object{}), "No server was started in this session.");
    EXPECT_EQ(text_of(client, 14, "server_command", json::Object{{"command", "x"}}),
              "No server is running. Start one with server.");
    EXPECT_TRUE(client.finish().status.success());
}

TEST(ServerTools, TheSessionsEndStopsTheServerAndKillsOneThatIgnoresIt) {
    ServerSession s;
    // The script looks for this file when "stop" arrives, and with it in place goes on reading
    // instead of leaving its loop.
    put(s.program.string() + ".ignore");
    support::McpClient client(support::launcher_path(), {"mcp"}, s.env());
    auto started = text_of(client, 1, "server", json::Object{{"dir", (s.dir / "srv").string()}, {"accept_eula", true}, {"confirm", true}});
    ASSERT_TRUE(started.starts_with("Started the v2026.1.1 server")) << started;
    ASSERT_TRUE(s.server_alive());
    // Ending the session is the only stop request in this test; server_stop is not called.
    EXPECT_TRUE(client.finish().status.success());
    // Killed after the grace; the kill reaches it a moment later.
    for (int i = 0; i < 100 && s.server_alive(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop above gives the process up to two seconds to vanish, 100 rounds of 20 ms, and ends
    // as soon as it is gone.
    EXPECT_FALSE(s.server_alive());
}

// A line that is not UTF-8 costs the agent an error answer, not its session
// and the server it started.
TEST(ServerTools, ALineThatIsNotUtf8LeavesTheSessionAndItsServer) {
    ServerSession s;
    support::McpClient client(support::launcher_path(), {"mcp"}, s.env());
    auto started = text_of(client, 1, "server", json::Object{{"dir", (s.dir / "srv").string()}, {"accept_eula", true}, {"confirm", true}});
    ASSERT_TRUE(started.starts_with("Started the v2026.1.1 server")) << started;
    // The first line is no JSON at all. The second would be a proper tool call but for the lone
    // byte 0xC3, which opens a two-byte UTF-8 sequence that the quote after it does not complete.
    for (const std::string line : {"\xff\xfe", "{\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":\"server_log\",\"x\":\"\xc3\"}}"}) {
        auto answer = json::parse(client.exchange(line).value());
        ASSERT_TRUE(answer);
        // The id is null even for the second line, which carries id 2: nothing is taken from a
        // line that cannot be read. The code -32700 is JSON-RPC's parse error.
        EXPECT_EQ(*answer->find("id"), json::Value());
        EXPECT_EQ(*answer->find("error")->find("code"), json::Value(-32700));
    }
    EXPECT_TRUE(s.server_alive());
    // The answer comes from the server started before the two bad lines, as no other one was
    // started.
    EXPECT_EQ(text_of(client, 3, "server_command", json::Object{{"command", "say still here"}}), "still here");
    EXPECT_EQ(text_of(client, 4, "server_log", json::Object{{"lines", 1}}), "[server running]\nstill here");
    EXPECT_TRUE(client.finish().status.success());
}

// Runs short shell scripts through the streaming runner and checks what is left afterwards. The
// first prints 2,500 lines, of which 2,000 are kept, so the oldest one left is 501. The second
// shows that a carriage return before the line break is dropped and that a last line without a
// line break still counts.
TEST(ManagedProcess, TheLogKeepsTheLastLinesAndTheExitText) {
    support::TempDir dir;
    struct Case {
        std::string script;
        std::size_t lines;
        std::string first, last;
        std::optional<std::string> exit_text;
    };
    const std::vector<Case> cases = {
        {"i=0; while [ $i -lt 2500 ]; do i=$((i+1)); echo \"$i\"; done", 2000, "501", "2500", std::nullopt},
        {"printf 'a\\r\\nb'; exit 3", 2, "a", "b", "Exited with exit code: 3"},
        {"kill -9 $$", 0, "", "", "Exited with signal 9 (SIGKILL)"},
    };
    for (const auto& c : cases) {
        run_context::ChildCommand command{"/bin/sh", {"-c", c.script}, std::nullopt, {}};
        runtime_slot::RunOptions options;
        options.launcher_home = dir.path();
        // A short poll lets the test notice each script's end quickly.
        options.exit_poll = std::chrono::milliseconds(10);
        // The process is started by a function handed in from outside: it receives the events
        // callback and returns the input and a way to stop, or the error. That lets this test use
        // the real runner with its own options.
        auto process = mcp::ManagedProcess::start([&](mcp::ManagedProcess::Events events)
                                                          -> base::Result<mcp::ManagedProcess::Started> {
            // Turns each runner message into one call of events with the line, the finished flag
            // and the failure. The callback is captured by value because the parameter ends with
            // this function, while the sender is handed on to the runner.
            auto sender = [events](runtime_slot::ProgramMessage m) { events(std::move(m.line), m.finished, std::move(m.failure)); };
            TORVANE_TRY_ASSIGN(auto running, runtime_slot::run_program_streaming(false, command, sender, options));
            return mcp::ManagedProcess::Started{std::move(running.input), [p = running.process] { p->stop(); }};
        });
        ASSERT_TRUE(process) << process.error().message();
        // Waits up to five seconds, 500 rounds of 10 ms. The state and the lines are read only
        // after that, so a script that is still printing is not judged halfway.
        for (int i = 0; i < 500 && process->run_state().running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const auto state = process->run_state();
        EXPECT_FALSE(state.running) << c.script;
        // A script that ends with code 0 leaves no exit text; a nonzero code and a signal each
        // have their own wording.
        EXPECT_EQ(state.exit_text, c.exit_text) << c.script;
        // Asks for more lines than the log can hold, so the size shows how many were really kept.
        const auto lines = process->recent_lines(5000);
        ASSERT_EQ(lines.size(), c.lines) << c.script;
        // The killed script prints nothing, and front() and back() must not be called on an empty
        // list.
        if (!lines.empty()) {
            EXPECT_EQ(lines.front(), c.first);
            EXPECT_EQ(lines.back(), c.last);
        }
        EXPECT_EQ(process->recent_lines(0).size(), 0u);
    }
}

}  // namespace
