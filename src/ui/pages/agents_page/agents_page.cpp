/*
 * Builds the block's texts, ids and buttons from State, while the click functions change that
 * State for the next build. begin_task and finish_task enclose an add or test run by the caller,
 * whose outcome add_status or test_status turns into a Status. Those runs and the No AI save share
 * one status line, so the latest outcome replaces the one before.
 */
#include "agents_page/agents_page.hpp"
#include "base/counted.hpp"

#include <algorithm>

#include <fmt/core.h>

namespace agents_page {

NoAiRow no_ai_row(bool on) {
    return {"No AI",
            on ? "On: every AI feature is hidden and off. The game opens no control socket, and torvane-ctl and the MCP "
                 "servers refuse."
               : "Hides and turns off every AI feature: agent control of the launcher and the game, torvane-ctl and the "
                 "MCP servers.",
            "no-ai", on};
}

// "a\r\n\nb\n" gives "a", "" and "b": a blank line inside is kept, but the final newline adds
// none, and empty text gives no lines.
CodeBox code_box(std::string_view text) {
    CodeBox box;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        box.lines.emplace_back(line);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return box;
}

namespace {

// copied_key holds a single id, so pressing one copy button turns the other's label back to
// "Copy".
Button copy_button(const State& state, std::string id) {
    const bool copied = state.copied_key == id;
    return {std::move(id), copied ? "Copied" : "Copy"};
}

}  // namespace

std::optional<AgentsBlock> agents_block(const State& state, bool no_ai, const std::vector<agents::AgentClient>& clients) {
    if (no_ai || clients.empty()) return std::nullopt;
    // An index past the end picks the last client: 7 with three clients gives 2. The empty check
    // above keeps size() - 1 from wrapping around.
    const std::size_t chosen = std::min(state.agent_client, clients.size() - 1);
    const auto& c = clients[chosen];
    AgentsBlock block;
    block.heading = "Connect an AI agent";
    block.paragraph =
        "Your own agent (Claude Code, Codex, Cursor or any MCP client) can drive the launcher and the game it starts, "
        "with the same commands as the terminal. It runs on your computer and talks to Torvane there; it asks before "
        "deleting anything.";
    block.chooser_id = "agent-client";
    for (std::size_t i = 0; i < clients.size(); ++i)
        block.chooser.push_back({"agent-client-" + clients[i].name, clients[i].name, i == chosen});
    if (auto command = agents::agent_command_text(c)) {
        block.command_intro = fmt::format("{} adds it with this command (it runs only when you click):", c.name);
        block.command = code_box(*command);
        // While busy only the label changes; a second click is refused by begin_task, not here.
        block.add = Button{"agent-add", state.busy ? std::string("Running…") : "Add to " + c.name};
        block.copy_command = copy_button(state, "agent-copy-command");
    }
    block.config_intro = (c.add ? "Or put this in " : "Put this in ") + c.file + ":";
    block.config = code_box(c.config);
    block.copy_config = copy_button(state, "agent-copy-config");
    block.test = Button{"agent-test", "Test the connection"};
    if (state.status.sentence) block.status = state.status;
    block.docs_id = "agent-docs";
    block.docs_text = "What an agent can do, and the commands";
    return block;
}

// The copy buttons have the same ids for every client, so without the reset "Copied" would stand
// beside another client's text. The busy flag stays, as a running task outlasts the switch.
void select_client(State& state, std::size_t index) {
    state.agent_client = index;
    state.copied_key.reset();
    state.status = {};
}

void copy_pressed(State& state, std::string button_id) { state.copied_key = std::move(button_id); }

void no_ai_saved(State& state, const base::Result<void>& saved) {
    state.status = saved ? Status{} : Status{false, saved.error().message()};
}

// A caller that gets true must end with finish_task on failure too, or busy stays set and later
// add and test clicks are refused.
bool begin_task(State& state) {
    if (state.busy) return false;
    state.busy = true;
    state.status = {};
    return true;
}

void finish_task(State& state, Status result) {
    state.busy = false;
    state.status = std::move(result);
}

Status add_status(const agents::AddResult& result) { return {result.ok, result.sentence}; }

// Only the Result's success decides ok, whatever the count; a failure shows the error's own
// message.
Status test_status(const base::Result<std::size_t>& counted) {
    if (counted)
        return {true, fmt::format("The MCP server answered with {}. Now ask your agent: \"Say hello from Torvane\".",
                                  base::counted(*counted, "tool"))};
    return {false, "The MCP server did not answer: " + counted.error().message()};
}

}  // namespace agents_page
