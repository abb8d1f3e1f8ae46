// The launcher's command-line commands offered as MCP tools: one tool per
// leaf command of the parser's own tree, run as a child launcher with --json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tree.hpp"
#include "json/value.hpp"

namespace cli_tools {

struct CliTool {
    cli::Command command;  // the leaf, with its name, about text and arguments
    std::string name;      // "mods_remove"
    std::vector<std::string> path;  // "mods", "remove"

    std::string path_text() const;
};

// A tool's answer: an error flag and one text.
struct Outcome {
    bool error = false;
    std::string text;
    bool operator==(const Outcome&) const = default;
};

// Every leaf command of `root` that is offered, in tree order.
std::vector<CliTool> collect_cli_tools(const cli::Command& root);
// The same of the parser's tree as built now.
std::vector<CliTool> list_cli_tools();
bool needs_confirmation(std::string_view path_text);
json::Value cli_tool_definition(const CliTool& tool);

// The words after "--json" for a call, or the failure's text.
struct Words {
    std::vector<std::string> words;
    std::string failure;
};
Words call_words(const CliTool& tool, const json::Value& arguments);

// Runs the call as `program --json {words}` with no input and gives what it
// printed. `program` empty: the running launcher.
Outcome run_cli_tool(const CliTool& tool, const json::Value& arguments, const std::filesystem::path& program = {});

}  // namespace cli_tools
