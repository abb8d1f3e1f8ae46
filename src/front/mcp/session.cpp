/*
 * Answers an agent's requests to list and call tools. handle_tool_request sends names starting
 * with game_ to the game relay, unless the session's own list has them, and the rest to
 * run_builtin_tool, which runs a native tool or a CLI command and scrubs console output before it
 * leaves. The CLI tools, the session's own tool list and the relay are made on first use and kept
 * in the session. When serving ends, run_mcp_server stops the dedicated server but lets go of the
 * game without stopping it.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "build_info/build_info.hpp"
#include "cli_tools/cli_tools.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_log/game_log.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "mcp/catalogue.hpp"
#include "mcp/mcp.hpp"
#include "mcp/tools.hpp"
#include "platform/streams.hpp"

namespace mcp {
namespace {

constexpr std::string_view no_ai_refusal = "AI features are off: turn off No AI in the launcher's settings";

// Makes a protocol error, for a request that can't be carried out. A built-in tool that ran and
// failed is answered with a normal result whose isError is true.
torvane_mcp::McpResult refuse(std::int64_t code, std::string message) {
    return base::unexpected(torvane_mcp::McpError{code, std::move(message), std::nullopt});
}

// Names must match whole; a definition without a name is passed over.
bool lists(const json::Array& tools, std::string_view name) {
    for (const auto& tool : tools)
        if (const auto* own = tool.find("name"); own && *own == json::Value(name)) return true;
    return false;
}

}  // namespace

torvane_mcp::ServerInfo launcher_server_info() {
    return {"torvane-launcher", std::string(build_info::version),
            "Manage Torvane, a Rust reimplementation of Minecraft Java Edition: install versions, prepare them from the "
            "player's own Minecraft, start the client or a dedicated server. Every tool is a torvane-launcher CLI "
            "command of the same name (mods_search is torvane-launcher mods search). Once play started the game, or "
            "the player turned on Agent Control in a game they started, the game_* tools play it: game_state, game_ui "
            "(every widget of the open screen), game_click, game_goto, game_screenshot..."};
}

McpSession::~McpSession() = default;

namespace {

// The result is an array even if the catalogue is not, so the CLI tools are still listed and
// session_tool_list can take the array out without a check.
json::Value tool_list_of(const std::vector<cli_tools::CliTool>& cli) {
    json::Value catalogue = builtin_tool_catalogue();
    json::Array tools = catalogue.is_array() ? std::move(*catalogue.as_array()) : json::Array{};
    for (const auto& tool : cli) tools.push_back(cli_tools::cli_tool_definition(tool));
    return tools;
}

// The tools that hand over what a game or a server printed: a log or a
// console names the player, their folders and servers and what they signed
// in with, so an agent reads it only as it would leave the machine.
constexpr std::array<std::string_view, 5> console_tools = {"play", "server", "server_command", "server_log",
                                                          "server_stop"};
// `modpack play` runs the game in the foreground: its answer is the game's console.
constexpr std::array<std::string_view, 3> console_commands = {"logs", "servers run", "modpack play"};

// The native names are tried first, so a CLI tool of the same name would not be reached through
// here.
Outcome run_tool(McpSession& session, std::string_view name, const json::Value& arguments) {
    if (name == "play") return play_tool(session, arguments);
    if (name == "server") return server_tool(session, arguments);
    if (name == "server_command") return server_command_tool(session, arguments);
    if (name == "server_log") return server_log_tool(session, arguments);
    if (name == "server_stop") return server_stop_tool(session);
    if (name == "account_list") return account_list_tool(session);
    if (name == "account_sign_in") return account_sign_in_tool(session);
    for (const auto& tool : session_cli_tools(session))
        if (tool.name == name) {
            auto outcome = cli_tools::run_cli_tool(tool, arguments, session.launcher);
            return {outcome.error, std::move(outcome.text)};
        }
    return {true, "Unknown tool " + std::string(name)};
}

// Native tools are matched by tool name, CLI tools by their command path such as "servers run". A
// new tool that returns console text has to be added to one of the two arrays, or run_builtin_tool
// passes its text on unscrubbed.
bool hands_over_a_console(McpSession& session, std::string_view name) {
    if (std::ranges::find(console_tools, name) != console_tools.end()) return true;
    for (const auto& tool : session_cli_tools(session))
        if (tool.name == name) return std::ranges::find(console_commands, tool.path_text()) != console_commands.end();
    return false;
}

}  // namespace

// The list is made once and then kept, so the reference stays good for as long as the session
// holds it.
const std::vector<cli_tools::CliTool>& session_cli_tools(McpSession& session) {
    if (!session.cli_tools) session.cli_tools = cli_tools::list_cli_tools();
    return *session.cli_tools;
}

const json::Array& session_tool_list(McpSession& session) {
    if (!session.own_tools) session.own_tools = tool_list_of(session_cli_tools(session));
    return *session.own_tools->as_array();
}

// The pointer belongs to the session and is null when no version resolves or the relay can't be
// opened. A failure is not remembered: the next request tries again, so the game tools can appear
// after a version is installed in mid-session.
game_tools::GameRelay* open_game_tools(McpSession& session) {
    if (session.relay) return &*session.relay;
    auto tag = game_builds::resolve_game_version(session.folders, std::nullopt);
    if (!tag) return nullptr;
    const auto places = game_tools::places(session.folders, session.waits);
    auto relay = game_tools::GameRelay::open(session.folders, places, *tag, game_tools::find_game_control_file(places));
    if (!relay) return nullptr;
    session.relay.emplace(std::move(*relay));
    return &*session.relay;
}

// Scrubbing follows the run and covers failures too, since an error text can also carry console
// lines: server_tool adds the log of a server that stopped early.
Outcome run_builtin_tool(McpSession& session, std::string_view name, const json::Value& arguments) {
    auto outcome = run_tool(session, name, arguments);
    if (hands_over_a_console(session, name)) outcome.text = game_log::scrub_outgoing(session.folders, outcome.text);
    return outcome;
}

// Listing the tools works even while No AI is on; only calls are refused.
torvane_mcp::McpResult handle_tool_request(McpSession& session, std::string_view method, const json::Value& params) {
    if (method == "tools/list") {
        // A copy, because the game tools are added to it below. Added to the session's own list,
        // they would pile up with each listing and pass as built-in tools in the checks further
        // down.
        json::Value tools = session_tool_list(session);
        if (auto* relay = open_game_tools(session))
            for (const auto& tool : relay->tools()) tools.as_array()->push_back(tool);
        return json::Object{{"tools", std::move(tools)}};
    }
    if (method != "tools/call") return refuse(-32601, "Method not found: " + std::string(method));
    // Asked at each call, not once at the start, so a change of the setting counts from the next
    // call. With no function set, calls go through.
    if (session.no_ai_enabled && session.no_ai_enabled()) return refuse(-32000, std::string(no_ai_refusal));
    const auto* name_member = params.find("name");
    if (!name_member || !name_member->is_string()) return refuse(-32602, "name is required");
    const std::string name = *name_member->as_string();
    const auto* given = params.find("arguments");
    // A call without arguments is given an empty object, so the tools can look up members without
    // a special case.
    const json::Value arguments = given ? *given : json::Value(json::Object{});

    const json::Array& own = session_tool_list(session);
    // The session's own list comes first: a built-in tool whose name starts with game_ would still
    // run here and not in the relay.
    if (name.starts_with("game_") && !lists(own, name)) {
        auto* relay = open_game_tools(session);
        if (!relay) return refuse(-32602, "No installed version with torvane-ctl: install one first");
        // The list held before the call decides, even when the call replaces the relay.
        if (!lists(relay->tools(), name)) return refuse(-32602, "Unknown tool " + name);
        auto result = relay->call_tool(name, arguments);
        if (!result) return refuse(-32603, result.error().message());
        return std::move(*result);
    }
    if (!lists(own, name)) return refuse(-32602, "Unknown tool " + name);
    auto outcome = run_builtin_tool(session, name, arguments);
    return json::Object{{"content", json::Array{json::Object{{"type", "text"}, {"text", std::move(outcome.text)}}}},
                        {"isError", outcome.error}};
}

base::Result<void> run_mcp_server(McpSession& session, int input_fd, int output_fd) {
    // The result is held back until the end, so the clean-up below runs whether serving ended well
    // or with an error.
    auto served = torvane_mcp::serve(
        launcher_server_info(),
        [&session](std::string_view method, const json::Value& params) { return handle_tool_request(session, method, params); },
        input_fd, output_fd);
    if (session.server) {
        auto server = std::move(*session.server);
        session.server.reset();
        server.stop(session.waits.stop_grace, session.waits.poll);
    }
    // The game the agent started plays on; only the hold on it goes.
    if (session.client) session.client->release();
    session.client.reset();
    session.relay.reset();
    session.sign_in.reset();
    return served;
}

base::Result<void> run_mcp_command(const run_context::Folders& folders, const torvane_mcp::Waits& waits,
                                       std::function<bool()> no_ai_enabled) {
    // answers owns the descriptor and only its number is passed on, so it has to outlive
    // run_mcp_server. Requests are read from descriptor 0, standard input.
    TORVANE_TRY_ASSIGN(auto answers, platform::take_standard_output());
    McpSession session(folders, waits);
    session.no_ai_enabled = std::move(no_ai_enabled);
    return run_mcp_server(session, 0, answers.get());
}

}  // namespace mcp
