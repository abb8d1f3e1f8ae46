// Connecting AI agents: the four clients with their configuration texts and
// add commands, finding and running a client's own tool, the MCP server's
// self-test and the No AI switch.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "run_context/folders.hpp"

namespace agents {

struct AddCommand {
    std::string program;  // the bare name: "claude"
    std::vector<std::string> args;
};

struct AgentClient {
    std::string id;
    std::string name;
    std::string file;
    std::string config;
    std::optional<AddCommand> add;
};

// claude-code, codex, cursor, generic, for the launcher at `launcher`.
std::vector<AgentClient> agent_clients(const std::filesystem::path& launcher);
std::optional<std::string> agent_command_text(const AgentClient& client);
// A word for a POSIX shell: plain words as they are, others in single quotes.
std::string shell_quote(std::string_view word);
std::string shell_command_text(std::string_view program, const std::vector<std::string>& args);
json::Value agent_config_json(const std::filesystem::path& launcher);
// The server and only the given clients.
json::Value agent_config_json(const std::filesystem::path& launcher, const std::vector<AgentClient>& clients);

// The `agent-config` command's service: the clients it shows.
struct AgentConfigRequest {
    std::optional<std::string> client;  // one client's id; none: every client
};
std::vector<AgentClient> agent_config(const std::filesystem::path& launcher, const AgentConfigRequest& request);

// The file names a client's tool may have.
std::vector<std::string> agent_program_file_names(std::string_view program);

// Where a client's tool is looked for: PATH, then the usual install folders
// under the home folder and beyond.
struct SearchPlaces {
    std::optional<std::string> path_variable;
    std::optional<std::filesystem::path> home;
};
SearchPlaces search_places();
// The first executable regular file found, else the bare name.
std::filesystem::path find_agent_program(std::string_view program, const SearchPlaces& places);

struct AddResult {
    bool ok = false;
    std::string sentence;
};
AddResult run_agent_add_command(const AddCommand& command, const SearchPlaces& places, std::chrono::milliseconds limit);

// Starts `launcher mcp`, lists its tools and counts them.
base::Result<std::size_t> test_mcp_server(const std::filesystem::path& launcher, std::chrono::milliseconds limit);

bool no_ai_enabled(const run_context::Folders& folders);
base::Result<void> save_no_ai(const run_context::Folders& folders, bool on);

}  // namespace agents
