// The agents block's data and its clicks, without a window.
#include <gtest/gtest.h>

#include "agents_page/agents_page.hpp"

namespace {

// A client's position in this list is the index that select_client takes, so the cases below rely
// on its order: 0 is Claude Code, 7 is Any MCP client.
const auto clients = agents::agent_clients("/opt/torvane/torvane-launcher");

TEST(AgentsBlock, EachClientShowsItsCommandOrOnlyItsConfig) {
    agents_page::State state;
    struct Case {
        std::size_t index;
        std::string chosen;
        bool command;
        std::string intro;
    };
    // A client with a command has the config as its second choice, so its intro starts with "Or
    // put this"; one without a command has only the config and starts with "Put this".
    const std::vector<Case> cases = {
        {0, "Claude Code", true, "Or put this in ~/.claude.json (or .mcp.json in a project):"},
        {1, "Codex", true, "Or put this in ~/.codex/config.toml:"},
        {2, "Cursor", false, "Put this in ~/.cursor/mcp.json:"},
        {7, "Any MCP client", false, "Put this in its MCP settings (a stdio server):"},
    };
    for (const auto& c : cases) {
        // The same state goes through all the cases, so each selection has to replace the one
        // before it.
        agents_page::select_client(state, c.index);
        auto block = agents_page::agents_block(state, false, clients);
        ASSERT_TRUE(block);
        std::string chosen;
        // If no choice is marked chosen, the string stays empty and the comparison fails.
        for (const auto& choice : block->chooser)
            if (choice.chosen) chosen = choice.label;
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(block->add.has_value(), c.command) << c.chosen;
        EXPECT_EQ(block->copy_command.has_value(), c.command) << c.chosen;
        EXPECT_EQ(block->config_intro, c.intro);
    }
    // A fresh State shows the client at index 0 without any select_client call.
    auto claude = *agents_page::agents_block(agents_page::State{}, false, clients);
    EXPECT_EQ(claude.add->label, "Add to Claude Code");
    EXPECT_EQ(claude.chooser.front().id, "agent-client-Claude Code");
    EXPECT_EQ(claude.config.lines.front(), "{");
    EXPECT_EQ(claude.config.lines.back(), "}");
    // With the second argument true the result is empty, so it has to be tested before it is
    // dereferenced.
    EXPECT_FALSE(agents_page::agents_block(state, true, clients));
    EXPECT_EQ(agents_page::no_ai_row(true).description.substr(0, 3), "On:");
}

TEST(AgentsBlock, CopiedFollowsTheLastButtonAndBusyClicksAreIgnored) {
    agents_page::State state;
    // Builds the block anew from the state at each call. Dereferencing copy_command needs a client
    // that has a command, as 0 and 1 do.
    const auto labels = [&] {
        auto block = *agents_page::agents_block(state, false, clients);
        return block.copy_command->label + "/" + block.copy_config.label;
    };
    agents_page::copy_pressed(state, "agent-copy-command");
    EXPECT_EQ(labels(), "Copied/Copy");
    agents_page::copy_pressed(state, "agent-copy-config");
    EXPECT_EQ(labels(), "Copy/Copied");
    // Choosing another client clears the "Copied" mark, because the text that was copied belonged
    // to the client shown before.
    agents_page::select_client(state, 1);
    EXPECT_EQ(labels(), "Copy/Copy");

    // begin_task marks the state busy and returns true; until finish_task clears that, another
    // call returns false and must start no work.
    ASSERT_TRUE(agents_page::begin_task(state));
    EXPECT_EQ(agents_page::agents_block(state, false, clients)->add->label, "Running…");
    EXPECT_FALSE(agents_page::begin_task(state));
    agents_page::finish_task(state, agents_page::test_status(std::size_t{57}));
    EXPECT_FALSE(state.busy);
    EXPECT_EQ(agents_page::agents_block(state, false, clients)->status,
              (agents_page::Status{true, "The MCP server answered with 57 tools. Now ask your agent: \"Say hello from Torvane\"."}));
    agents_page::finish_task(state, agents_page::add_status({false, "claude is not installed here (or not on the PATH): copy the config instead."}));
    EXPECT_FALSE(agents_page::agents_block(state, false, clients)->status->ok);
    // A save that works clears the status line, even one left by another task; a save that fails
    // puts its error there word for word.
    agents_page::no_ai_saved(state, base::Result<void>{});
    EXPECT_FALSE(agents_page::agents_block(state, false, clients)->status);
    agents_page::no_ai_saved(state, base::fail("Could not save No AI: x"));
    EXPECT_EQ(state.status.sentence, "Could not save No AI: x");
}

}  // namespace
