// Agent clients: the texts for an awkward launcher path, finding a client's
// tool, running its add command, and the MCP server's self-test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "agents/agents.hpp"
#include "support/process.hpp"
#include "support/scoped.hpp"

namespace {
namespace fs = std::filesystem;

// The temporary stream closes at the end of its statement, so the text is complete before the file
// is made executable. A script still open for writing could fail to start.
void write_script(const fs::path& path, const std::string& body) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

TEST(AgentTexts, QuotingAndConfigurationsOfAnAwkwardPath) {
    struct Case {
        std::string word;
        std::string quoted;
    };
    // An empty word needs '' or the shell would drop it. The apostrophe closes the quotes, is
    // escaped and opens them again; a backslash and $(id) stay as they are, since single quotes
    // keep the shell from reading them. A letter outside ASCII is quoted too.
    const std::vector<Case> cases = {
        {"plain-Word_1./:=@", "plain-Word_1./:=@"}, {"", "''"},         {"a b", "'a b'"},
        {"it's", "'it'\\''s'"},                      {"C:\\x", "'C:\\x'"}, {"é", "'é'"},
        {"$(id)", "'$(id)'"},
    };
    for (const auto& c : cases) EXPECT_EQ(agents::shell_quote(c.word), c.quoted) << c.word;

    const fs::path launcher = "/opt/My Tools/it's \"q\"\\/torvane-launcher";
    const auto clients = agents::agent_clients(launcher);
    ASSERT_EQ(clients.size(), 4u);
    // One comparison covers the four ids and their order, which the indices below depend on.
    EXPECT_EQ(clients[0].id + clients[1].id + clients[2].id + clients[3].id, "claude-codecodexcursorgeneric");
    // For the shell only the apostrophe changes; the double quotes and the backslash pass through
    // single quotes untouched.
    EXPECT_EQ(agents::agent_command_text(clients[0]),
              "claude mcp add --scope user torvane -- '/opt/My Tools/it'\\''s \"q\"\\/torvane-launcher' mcp");
    // In TOML it is the other way round: the double quotes and the backslash gain a backslash
    // each, and the apostrophe stays. The JSON below follows the same pattern.
    EXPECT_EQ(clients[1].config,
              "[mcp_servers.torvane]\ncommand = \"/opt/My Tools/it's \\\"q\\\"\\\\/torvane-launcher\"\nargs = [\"mcp\"]\n");
    EXPECT_EQ(clients[2].config,
              "{\n  \"mcpServers\": {\n    \"torvane\": {\n      \"command\": \"/opt/My Tools/it's \\\"q\\\"\\\\/torvane-launcher\",\n"
              "      \"args\": [\n        \"mcp\"\n      ]\n    }\n  }\n}");
    // These two clients have only a configuration to paste, so there is no command text.
    EXPECT_FALSE(agents::agent_command_text(clients[2]));
    EXPECT_FALSE(agents::agent_command_text(clients[3]));
}

TEST(AgentPrograms, FoundOnThePathThenInTheKnownFolders) {
    support::TempDir dir;
    write_script(dir / "early" / "claude", "exit 0");
    write_script(dir / "late" / "claude", "exit 0");
    write_script(dir / "home" / ".cargo/bin" / "claude", "exit 0");
    fs::create_directories(dir / "folder" / "claude");  // a folder is no program
    std::ofstream(dir / "plain" / "claude");             // nor a file that cannot run
    fs::create_directories(dir / "plain");
    std::ofstream(dir / "plain" / "claude") << "x";
    const auto p = [&](const char* sub) { return (dir / sub).string(); };
    struct Case {
        std::optional<std::string> path;
        std::optional<fs::path> home;
        fs::path found;
    };
    // In the first case the folder and the file without execute permission are passed over, and
    // `early` wins over `late` by its place on the path. The next two fall back to the home
    // folder, once with a useless path and once with none. With no home either, the bare name
    // comes back instead of an error.
    const std::vector<Case> cases = {
        {p("folder") + ":" + p("plain") + ":" + p("early") + ":" + p("late"), dir / "home", dir / "early" / "claude"},
        {p("folder"), dir / "home", dir / "home" / ".cargo/bin" / "claude"},
        {std::nullopt, dir / "home", dir / "home" / ".cargo/bin" / "claude"},
        {p("folder"), std::nullopt, "claude"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(agents::find_agent_program("claude", {c.path, c.home}), c.found) << c.path.value_or("(unset)");
}

TEST(AgentPrograms, TheAddCommandsOutcomeIsOneSentence) {
    support::TempDir dir;
    // The path holds just the test's own folder and there is no home, so each round's script
    // decides what is found.
    const agents::SearchPlaces places{(dir / "bin").string(), std::nullopt};
    const agents::AddCommand add{"claude", {"mcp", "add", "--scope", "user", "torvane", "--", "/x/torvane-launcher", "mcp"}};
    struct Case {
        std::string script;  // none: no program at all
        agents::AddResult result;
    };
    // Error output goes before normal output: in the third case it is a lone space, which is
    // trimmed away, so nothing follows "claude said: " although "out" was printed. The last script
    // outlives the limit of 1000 ms; `exec` makes the sleep the started process itself and not a
    // child of the shell.
    const std::vector<Case> cases = {
        {"echo \"$@\" > \"$(dirname \"$0\")/argv\"",
         {true, "Added. Restart claude if it is open, then ask it: \"Say hello from Torvane\"."}},
        {"echo already exists; exit 1", {false, "claude said: already exists"}},
        {"echo out; echo ' ' >&2; exit 1", {false, "claude said: "}},
        {"", {false, "claude is not installed here (or not on the PATH): copy the config instead."}},
        {"exec sleep 5", {false, "claude did not finish within a minute."}},
    };
    for (const auto& c : cases) {
        // Clearing the folder removes the previous round's script, without which the empty case
        // would still find a program.
        fs::remove_all(dir / "bin");
        if (!c.script.empty()) write_script(dir / "bin" / "claude", c.script);
        auto result = agents::run_agent_add_command(add, places, std::chrono::milliseconds(1000));
        EXPECT_EQ(result.ok, c.result.ok) << c.script;
        EXPECT_EQ(result.sentence, c.result.sentence) << c.script;
    }
    // The script runs once more after the loop because each round wipes the folder, and the
    // recorded arguments with it.
    write_script(dir / "bin" / "claude", "echo \"$@\" > \"$(dirname \"$0\")/argv\"");
    (void)agents::run_agent_add_command(add, places, std::chrono::milliseconds(5000));
    EXPECT_EQ(support::read_file(dir / "bin" / "argv"), "mcp add --scope user torvane -- /x/torvane-launcher mcp\n");
}

TEST(AgentSelfTest, CountsTheListedToolsOrSaysWhyNot) {
    support::TempDir dir;
    // The self-test is given no environment, so the folders are set in this process for the server
    // it starts.
    support::ScopedEnv env({{"HOME", (dir / "home").string()},
                            {"TORVANE_HOME", (dir / "game").string()},
                            {"TORVANE_LAUNCHER_HOME", (dir / "launcher").string()}});
    auto counted = agents::test_mcp_server(support::launcher_path(), std::chrono::seconds(60));
    ASSERT_TRUE(counted) << counted.error().message();
    // A lower bound leaves room for more tools.
    EXPECT_GT(*counted, 7u);

    struct Case {
        std::string script;
        std::string result;  // a count, or the failure
    };
    // In the first case a line that is no JSON and an answer whose id is the text "2" are skipped,
    // then the empty list under the number 2 counts as 0. In the second the first answer with that
    // id decides, so the list after the error is ignored. `cat` reads the requests to their end
    // before anything is answered.
    const std::vector<Case> cases = {
        {R"(cat >/dev/null; echo 'log line'; echo '{"id":"2","result":{"tools":[1]}}'; echo '{"id":2,"result":{"tools":[]}}')", "0"},
        {R"(cat >/dev/null; echo '{"id":2,"error":{}}'; echo '{"id":2,"result":{"tools":[]}}')",
         "The MCP server did not list its tools."},
        {"cat >/dev/null", "The MCP server did not list its tools."},
        {"cat >/dev/null; echo '  error: no  ' >&2; exit 1", "error: no"},
        {"exec sleep 5", "The MCP server did not finish within a minute."},
    };
    for (const auto& c : cases) {
        write_script(dir / "server", c.script);
        auto result = agents::test_mcp_server(dir / "server", std::chrono::milliseconds(1000));
        // Count and failure are folded into one string, so a single column covers both outcomes.
        EXPECT_EQ(result ? std::to_string(*result) : result.error().message(), c.result) << c.script;
    }
    auto missing = agents::test_mcp_server(dir / "none", std::chrono::seconds(1));
    EXPECT_EQ(missing.error().message(), "Could not start " + (dir / "none").string() + ": No such file or directory (os error 2)");
}

}  // namespace
