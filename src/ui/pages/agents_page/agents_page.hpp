// The settings page's No AI row and "Connect an AI agent" block as plain
// data, and what their clicks do to the page's state. Long work (the add
// command, the self-test) is run by the caller; its result comes back here.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "agents/agents.hpp"
#include "base/error.hpp"

namespace agents_page {

struct Status {
    bool ok = false;
    std::optional<std::string> sentence;  // none: no status line
    bool operator==(const Status&) const = default;
};

struct State {
    std::size_t agent_client = 0;
    bool busy = false;
    Status status;
    std::optional<std::string> copied_key;
};

struct NoAiRow {
    std::string title;
    std::string description;
    std::string switch_id;
    bool on = false;
};
NoAiRow no_ai_row(bool on);

struct Choice {
    std::string id;
    std::string label;
    bool chosen = false;
};
struct Button {
    std::string id;
    std::string label;
};
struct CodeBox {
    std::vector<std::string> lines;
};

struct AgentsBlock {
    std::string heading;
    std::string paragraph;
    std::string chooser_id;
    std::vector<Choice> chooser;
    // Only for a client whose tool can add the server itself.
    std::optional<std::string> command_intro;
    std::optional<CodeBox> command;
    std::optional<Button> add;
    std::optional<Button> copy_command;
    std::string config_intro;
    CodeBox config;
    Button copy_config;
    Button test;
    std::optional<Status> status;  // only with a sentence
    std::string docs_id;
    std::string docs_text;
};
// None while No AI is on.
std::optional<AgentsBlock> agents_block(const State& state, bool no_ai, const std::vector<agents::AgentClient>& clients);
CodeBox code_box(std::string_view text);

// ---- clicks ----
void select_client(State& state, std::size_t index);
void copy_pressed(State& state, std::string button_id);
// The No AI click's save, given its outcome.
void no_ai_saved(State& state, const base::Result<void>& saved);
// An add or test click: false (and nothing changes) while one runs.
bool begin_task(State& state);
void finish_task(State& state, Status result);
Status add_status(const agents::AddResult& result);
Status test_status(const base::Result<std::size_t>& counted);

}  // namespace agents_page
