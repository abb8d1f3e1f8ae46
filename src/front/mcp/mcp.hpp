// The launcher's MCP server: its identity, the session's slots, the tool list
// of built-in, command-line and game tools, and the routing of calls.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "cli_tools/cli_tools.hpp"
#include "game_tools/game_tools.hpp"
#include "json/value.hpp"
#include "mcp/managed_process.hpp"
#include "run_context/folders.hpp"
#include "torvane-mcp/torvane-mcp.hpp"
#include "torvane-mcp/waits.hpp"

namespace content {
struct RegistrySlots;
}

namespace mcp {

torvane_mcp::ServerInfo launcher_server_info();

// A launcher tool's answer: an error flag and one text.
struct Outcome {
    bool error = false;
    std::string text;
};

// What lives from one request to the next.
struct McpSession {
    McpSession(const run_context::Folders& run_folders, torvane_mcp::Waits run_waits)
        : folders(run_folders), waits(run_waits) {}
    McpSession(const McpSession&) = delete;
    McpSession& operator=(const McpSession&) = delete;
    ~McpSession();

    const run_context::Folders& folders;
    torvane_mcp::Waits waits;
    // The launcher a command-line tool runs; empty: this program.
    std::filesystem::path launcher;
    std::optional<mcp::ManagedProcess> server;
    std::optional<mcp::ManagedProcess> client;
    std::optional<game_tools::GameRelay> relay;
    // The sign-in started by account_sign_in, behind the account module's own type.
    std::shared_ptr<void> sign_in;
    // The registry index every play of the session checks revoked content against.
    std::shared_ptr<content::RegistrySlots> registry;
    // Reads the No AI switch afresh at every call.
    std::function<bool()> no_ai_enabled;
    // The command tree does not change while the program runs, so its tools are built once.
    std::optional<std::vector<cli_tools::CliTool>> cli_tools;
    std::optional<json::Value> own_tools;
};

// The built-in and command-line tools of the session, built at the first need.
const std::vector<cli_tools::CliTool>& session_cli_tools(McpSession& session);
const json::Array& session_tool_list(McpSession& session);
torvane_mcp::McpResult handle_tool_request(McpSession& session, std::string_view method, const json::Value& params);
Outcome run_builtin_tool(McpSession& session, std::string_view name, const json::Value& arguments);
game_tools::GameRelay* open_game_tools(McpSession& session);

// Serves the session on `input_fd` and `output_fd` until the input ends, then
// stops a server it started and lets a client run on.
base::Result<void> run_mcp_server(McpSession& session, int input_fd, int output_fd);
// The `mcp` command: standard input, and a private copy of standard output.
base::Result<void> run_mcp_command(const run_context::Folders& folders, const torvane_mcp::Waits& waits,
                                       std::function<bool()> no_ai_enabled);

}  // namespace mcp
