/*
 * Builds the configuration texts and add commands for the agent clients, all derived from one
 * launcher path. The full client list is made first, then optionally narrowed to one id, and
 * either list can be turned into a JSON value. Commands are kept as separate unquoted arguments
 * and become a quoted shell line just for display, so the same data serves both running and
 * copying.
 */
#include "agents/agents.hpp"

#include <fmt/core.h>

#include "base/quoting.hpp"
#include "base/error.hpp"
#include "json/writer.hpp"

namespace agents {
namespace fs = std::filesystem;
namespace {

// A path that is not Unicode cannot be written as JSON: its lossy form stands in.
std::string exact_text(const fs::path& launcher) { return launcher.string(); }

std::string json_server_config(const fs::path& launcher) {
    json::Writer writer(true);
    writer.value(json::Object{
        {"mcpServers",
         json::Object{{"torvane", json::Object{{"command", exact_text(launcher)}, {"args", json::Array{json::Value("mcp")}}}}}}});
    return writer.take();
}

// The path goes into a double-quoted TOML string, where a backslash starts an escape, so
// backslashes and double quotes each get a backslash in front: C:\a is written as C:\\a and reads
// back as C:\a.
std::string toml_server_config(const fs::path& launcher) {
    std::string quoted;
    for (char c : launcher.string()) {
        if (c == '\\' || c == '"') quoted.push_back('\\');
        quoted.push_back(c);
    }
    return "[mcp_servers.torvane]\ncommand = \"" + quoted + "\"\nargs = [\"mcp\"]\n";
}

// An empty word is not plain, because without quotes it would vanish from the command line. Bytes
// of 0x80 and above match none of the ranges, so a word with non-ASCII text is quoted too.
bool plain_shell_word(std::string_view word) {
    if (word.empty()) return false;
    for (unsigned char c : word) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum && std::string_view("-_./:=@").find(static_cast<char>(c)) == std::string_view::npos) return false;
    }
    return true;
}

}  // namespace

// The "--" ends the client's own options, so the launcher path and "mcp" after it are taken as the
// command to register. The path is one element and must stay unquoted here, spaces included;
// quoting it would put the quotes into the registered path when the command is run directly.
std::vector<AgentClient> agent_clients(const fs::path& launcher) {
    const std::string shown = launcher.string();
    const std::string json = json_server_config(launcher);
    return {
        {"claude-code", "Claude Code", "~/.claude.json (or .mcp.json in a project)", json,
         AddCommand{"claude", {"mcp", "add", "--scope", "user", "torvane", "--", shown, "mcp"}}},
        {"codex", "Codex", "~/.codex/config.toml", toml_server_config(launcher),
         AddCommand{"codex", {"mcp", "add", "torvane", "--", shown, "mcp"}}},
        {"cursor", "Cursor", "~/.cursor/mcp.json", json, std::nullopt},
        {"generic", "Any MCP client", "its MCP settings (a stdio server)", json, std::nullopt},
    };
}

std::string shell_quote(std::string_view word) { return plain_shell_word(word) ? std::string(word) : base::shell_quoted(word); }

std::string shell_command_text(std::string_view program, const std::vector<std::string>& args) {
    std::string text = shell_quote(program);
    for (const auto& arg : args) text += " " + shell_quote(arg);
    return text;
}

std::optional<std::string> agent_command_text(const AgentClient& client) {
    if (!client.add) return std::nullopt;
    return shell_command_text(client.add->program, client.add->args);
}

json::Value agent_config_json(const fs::path& launcher) { return agent_config_json(launcher, agent_clients(launcher)); }

// A client without an add command still gets the "add" key, holding null, so each entry has the
// same keys.
json::Value agent_config_json(const fs::path& launcher, const std::vector<AgentClient>& shown) {
    json::Array clients;
    for (const auto& client : shown) {
        auto add = agent_command_text(client);
        clients.push_back(json::Object{{"id", client.id},
                                       {"name", client.name},
                                       {"file", client.file},
                                       {"config", client.config},
                                       {"add", add ? json::Value(*add) : json::Value()}});
    }
    return json::Object{
        {"server", json::Object{{"name", "torvane"}, {"command", exact_text(launcher)}, {"args", json::Array{json::Value("mcp")}}}},
        {"clients", std::move(clients)}};
}

std::vector<AgentClient> agent_config(const fs::path& launcher, const AgentConfigRequest& request) {
    auto clients = agent_clients(launcher);
    // The ids are distinct, so at most one client remains; an unknown id gives an empty list
    // rather than an error.
    if (request.client) std::erase_if(clients, [&](const AgentClient& c) { return c.id != *request.client; });
    return clients;
}

}  // namespace agents
