/*
 * Connects AI agents to the launcher's MCP server and keeps the switch for AI features. A test run
 * asks the server to answer and reports its number of tools; otherwise the client settings are
 * printed, as text to paste or as JSON. The switch is saved first, when a state is given, and then
 * read again for the output.
 */
#include "cli/agent_config_command.hpp"
#include "base/counted.hpp"

#include <fmt/core.h>

#include "agents/agents.hpp"
#include "base/lines.hpp"
#include "cli/output.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"
#include "torvane-mcp/waits.hpp"

namespace cli {

base::Result<void> run_agent_config(const CliCommand::AgentConfig& command, const Invocation& call) {
    const auto launcher = run_context::launcher_install_path();
    if (command.test) {
        // A server that doesn't answer returns its error here, so "answered" is only ever printed
        // as true.
        TORVANE_TRY_ASSIGN(auto count, agents::test_mcp_server(launcher, torvane_mcp::Waits{}.child_limit));
        if (call.json)
            print_json(json::Object{{"answered", true}, {"tools", static_cast<std::uint64_t>(count)}});
        else
            print_line(fmt::format("The MCP server answered with {}.", base::counted(count, "tool")));
        return {};
    }
    const auto clients = agents::agent_config(launcher, {.client = command.client});
    if (call.json) {
        print_json(agents::agent_config_json(launcher, clients));
        return {};
    }
    std::string text;
    for (const auto& client : clients) {
        text += client.name + "\n";
        if (auto add = agents::agent_command_text(client)) text += "  Add it with:  " + *add + "\n";
        text += "  Or put this in " + client.file + ":\n";
        // Indents each config line by four spaces, so a config of several lines stays under its
        // heading.
        base::for_each_line(client.config, [&](std::string_view line) { text += "    " + std::string(line) + "\n"; });
        text += "\n";
    }
    text += "Then ask your agent to say hello: it can call the links tool, or play.\n";
    print_text(text);
    return {};
}

base::Result<void> run_no_ai(const CliCommand::NoAi& command, const Invocation& call) {
    // Only "on" saves true; any other word saves false. Without a word nothing is saved and the
    // present state is shown.
    if (command.state) TORVANE_TRY(agents::save_no_ai(call.folders, *command.state == "on"));
    const bool on = agents::no_ai_enabled(call.folders);
    if (call.json)
        print_json(json::Object{{"no_ai", on}});
    else
        print_line(on ? "No AI is on: every AI feature is hidden and off." : "No AI is off: AI features are available.");
    return {};
}

}  // namespace cli
