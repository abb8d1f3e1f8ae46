#pragma once
// Shell completion scripts for the whole command tree.

#include <string>
#include <string_view>
#include <vector>

#include "cli/tree.hpp"

namespace cli {

// What the shell may offer at one command of the tree ("root/servers/run").
struct CompletionNode {
    std::string key;
    std::vector<std::string> subcommands;  // with `help` for a group
    std::vector<std::string> options;      // every long option, globals and help included
    std::vector<std::string> takes_value;  // the options that consume the next word
};

// The possible values after one option of one node ("root/packs/on --kind").
struct CompletionValues {
    std::string key;
    std::vector<std::string> words;
};

struct CompletionTable {
    std::vector<CompletionNode> nodes;
    std::vector<CompletionValues> values;
    // The possible values of a node's positional slot, counted from 0
    // ("root/completions 0"), or of a slot after a given word ("root/settings 1 language").
    std::vector<CompletionValues> choices;
    // The option values and slots (keys as above) that name files.
    std::vector<std::string> paths;
};

CompletionTable completion_table(const Command& root);

// `shell` is one of bash, elvish, fish, powershell, zsh.
std::string completion_script(std::string_view shell, const Command& root);

std::string bash_script(const CompletionTable& table);
std::string zsh_script(const CompletionTable& table);
std::string fish_script(const CompletionTable& table);
std::string elvish_script(const CompletionTable& table);
std::string powershell_script(const CompletionTable& table);

}  // namespace cli
