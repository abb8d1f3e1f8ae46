// `agent-config` run from a copy of the launcher in an awkward folder, and
// registering that copy with a recorder standing in for `claude`, while the
// agents' own files in HOME stay as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "agents/agents.hpp"
#include "json/reader.hpp"
#include "support/mcp_client.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"
#include "support/scripted.hpp"

namespace {
namespace fs = std::filesystem;

// The search goes on behind the inserted text, so a replacement that contains the mark is not
// replaced again. `mark` must not be empty, or a match would be found at every position.
std::string replaced(std::string text, std::string_view mark, const std::string& with) {
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
        text.replace(at, mark.size(), with);
    return text;
}

// @DIR@ is the test's folder, which needs no quoting itself.
constexpr std::string_view golden = R"(Claude Code
  Add it with:  claude mcp add --scope user torvane -- '@DIR@/My Tools/it'\''s/torvane-launcher' mcp
  Or put this in ~/.claude.json (or .mcp.json in a project):
    {
      "mcpServers": {
        "torvane": {
          "command": "@DIR@/My Tools/it's/torvane-launcher",
          "args": [
            "mcp"
          ]
        }
      }
    }

Codex
  Add it with:  codex mcp add torvane -- '@DIR@/My Tools/it'\''s/torvane-launcher' mcp
  Or put this in ~/.codex/config.toml:
    [mcp_servers.torvane]
    command = "@DIR@/My Tools/it's/torvane-launcher"
    args = ["mcp"]

Cursor
  Or put this in ~/.cursor/mcp.json:
    {
      "mcpServers": {
        "torvane": {
          "command": "@DIR@/My Tools/it's/torvane-launcher",
          "args": [
            "mcp"
          ]
        }
      }
    }

Any MCP client
  Or put this in its MCP settings (a stdio server):
    {
      "mcpServers": {
        "torvane": {
          "command": "@DIR@/My Tools/it's/torvane-launcher",
          "args": [
            "mcp"
          ]
        }
      }
    }

Then ask your agent to say hello: it can call the links tool, or play.
)";

// A launcher in a folder whose name needs quoting, with a home of its own. The order of the fields
// matters: each is initialised from the ones above it, so `dir` must stay first.
struct AwkwardCopy {
    support::TempDir dir;
    // The space and the apostrophe call for shell quoting, while JSON and TOML double-quoted
    // strings can hold both unescaped.
    fs::path launcher = dir / "My Tools" / "it's" / "torvane-launcher";
    fs::path home = dir / "home";
    // Each key is also written into its file, so the contents differ and a mix-up between two
    // files would show.
    std::map<std::string, fs::path> agent_files = {{".claude.json", home / ".claude.json"},
                                                   {"config.toml", home / ".codex" / "config.toml"},
                                                   {"mcp.json", home / ".cursor" / "mcp.json"}};
    // Programs started with this environment find their home and both Torvane folders inside the
    // test's folder, not in those of whoever runs the tests.
    std::map<std::string, std::string> env = {{"HOME", home.string()},
                                              {"TORVANE_HOME", (dir / "game").string()},
                                              {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()}};

    AwkwardCopy() {
        fs::create_directories(launcher.parent_path());
        // A link of the same file: the program finds itself under the new name.
        std::error_code linked;
        // The error code keeps a failed link from throwing. Hard links cannot cross file systems,
        // so a temporary folder on another one gets a plain copy instead.
        fs::create_hard_link(support::launcher_path(), launcher, linked);
        if (linked) fs::copy_file(support::launcher_path(), launcher);
        for (const auto& [name, path] : agent_files) {
            fs::create_directories(path.parent_path());
            // Binary mode keeps the carriage return as written, so even a rewrite that only
            // changed the line ending would fail the later comparison.
            std::ofstream(path, std::ios::binary) << "{\"the player's own\": \"" << name << "\"}\r\n";
        }
    }
    support::Ran run(const std::vector<std::string>& args) const { return support::run_program(launcher.string(), args, env); }
    void expect_agent_files_untouched() const {
        for (const auto& [name, path] : agent_files)
            EXPECT_EQ(support::read_file(path), "{\"the player's own\": \"" + name + "\"}\r\n") << path;
    }
};

TEST(AgentConfig, ACopyInAnAwkwardFolderNamesAndTestsItself) {
    AwkwardCopy copy;
    // The expected texts are made by plain substitution, which escapes nothing. An apostrophe in
    // the temporary folder's name would need shell quoting, and a double quote or backslash would
    // need JSON and TOML escapes, so the test stops here for such a name.
    ASSERT_EQ(copy.dir.path().string().find_first_not_of(
                  "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./"),
              std::string::npos);
    // Inside single quotes the shell has no escape for an apostrophe: the quote is closed, an
    // escaped apostrophe added and the quote opened again. For a folder /tmp/t this gives
    // '/tmp/t/My Tools/it'\''s/torvane-launcher'.
    const std::string quoted = "'" + copy.dir.path().string() + "/My Tools/it'\\''s/torvane-launcher'";

    auto text = copy.run({"agent-config"});
    ASSERT_EQ(text.exit_code, 0) << text.err;
    EXPECT_EQ(text.out, replaced(std::string(golden), "@DIR@", copy.dir.path().string()));

    auto codex = copy.run({"--json", "agent-config", "--client", "codex"});
    ASSERT_EQ(codex.exit_code, 0) << codex.err;
    auto document = json::parse(codex.out).value();
    // The command here is the bare path without shell quotes, since JSON keeps it apart from its
    // arguments; only the `add` text below is meant for a shell.
    EXPECT_EQ(*document.find("server"), json::Value(json::Object{{"name", "torvane"},
                                                                 {"command", copy.launcher.string()},
                                                                 {"args", json::Array{"mcp"}}}));
    const auto& clients = *document.find("clients")->as_array();
    // `--client` narrows the list to one entry, and the size must hold before index 0 is used.
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_EQ(*clients[0].find("id"), json::Value("codex"));
    EXPECT_EQ(*clients[0].find("add"), json::Value("codex mcp add torvane -- " + quoted + " mcp"));

    // The self-test counts what an agent's client would be listed.
    support::McpClient client(copy.launcher.string(), {"mcp"}, copy.env);
    auto listed = json::parse(*client.exchange(R"({"id":1,"method":"tools/list"})")).value();
    // The expected number comes from the running server, so adding a tool does not break this
    // test.
    const auto count = listed.find("result")->find("tools")->as_array()->size();
    EXPECT_TRUE(client.finish().status.success());
    // The self-test is about the server and not the client, so naming one must leave the count as
    // it is.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"agent-config", "--test"},
                                                 std::vector<std::string>{"agent-config", "--test", "--client", "cursor"}}) {
        auto tested = copy.run(args);
        EXPECT_EQ(tested.exit_code, 0) << tested.err;
        EXPECT_EQ(tested.out, "The MCP server answered with " + std::to_string(count) + " tools.\n");
    }
    copy.expect_agent_files_untouched();
}

// The add command runs only from the settings page; here it registers the
// copy with a recorder as `claude`, and the command it was given serves MCP.
TEST(AgentConfig, ClaudeIsGivenTheCommandThatStartsThisCopy) {
    AwkwardCopy copy;
    support::Scripted recorder(copy.dir / "recorder");
    recorder.install_as(copy.dir / "bin" / "claude");
    // The add command is started from this process and not through `copy.run`, so the recorder's
    // variable has to be set here.
    support::ScopedEnv scripted({{"SCRIPTED_PROGRAM", recorder.variable()}});
    const agents::SearchPlaces places{(copy.dir / "bin").string(), copy.home};

    auto document = json::parse(copy.run({"--json", "agent-config"}).out).value();
    // The path is taken from the launcher's own report instead of `copy.launcher`, so a wrong
    // report would show in the recorded arguments.
    const fs::path reported = document.find("server")->find("command")->as_string()->view();
    // `front()` relies on Claude Code being the first client, and `value()` throws if that client
    // had no add command.
    const auto add = agents::agent_clients(reported).front().add.value();
    auto added = agents::run_agent_add_command(add, places, std::chrono::seconds(60));
    EXPECT_TRUE(added.ok);
    EXPECT_EQ(added.sentence, "Added. Restart claude if it is open, then ask it: \"Say hello from Torvane\".");
    const auto runs = recorder.args();
    ASSERT_EQ(runs.size(), 1u);
    // The launcher's path must arrive as one unquoted argument in spite of its space. Counting
    // from 0, `--` is word 5, the path word 6 and `mcp` word 7; the last two are started below as
    // a server, which is why the whole list is asserted first.
    const std::vector<std::string> expected = {"mcp", "add", "--scope", "user", "torvane", "--", copy.launcher.string(), "mcp"};
    ASSERT_EQ(runs[0], expected);

    // What claude would start from now on.
    support::McpClient server(runs[0][6], {runs[0][7]}, copy.env);
    auto init = server.exchange(R"({"id":1,"method":"initialize"})");
    ASSERT_TRUE(init);
    EXPECT_NE(init->find(R"("serverInfo":{"name":"torvane-launcher")"), std::string::npos) << *init;
    EXPECT_TRUE(server.finish().status.success());

    // From here on the recorder fails as a tool would that already knows the server. The sentence
    // quotes its output without the final line break.
    recorder.answer(R"({"claude": {"stdout": "already exists\n", "exit": 1}})");
    auto again = agents::run_agent_add_command(add, places, std::chrono::seconds(60));
    EXPECT_EQ(again.sentence, "claude said: already exists");
    EXPECT_FALSE(again.ok);
    // The recorder only notes its arguments, so a change in these files could only come from the
    // launcher or the add code.
    copy.expect_agent_files_untouched();
}

}  // namespace
