/*
 * Flattens the command tree into a table of strings and hands it to the script writer of one
 * shell. A depth-first walk adds a node for each visible command, and files values, positional
 * choices and paths under keys that start with the node's key. The writers need only the table,
 * not the tree.
 */
#include "cli/completions.hpp"

#include <fmt/format.h>

namespace cli {
namespace {

// globals is taken by value: a command adds its own and passes the list down, while siblings don't
// see each other's. The pointers refer into the tree, which must stay in place during the walk.
void walk(const Command& c, const std::string& key, std::vector<const Arg*> globals, CompletionTable& table) {
    CompletionNode node;
    node.key = key;
    for (const auto& sub : c.subcommands)
        if (!sub.hidden) node.subcommands.push_back(sub.name);
    if (c.group) node.subcommands.emplace_back("help");
    for (const auto& a : c.args)
        if (a.global) globals.push_back(&a);
    auto add_option = [&](const Arg& a) {
        std::string name = "--" + a.long_name;
        node.options.push_back(name);
        if (a.takes_value()) node.takes_value.push_back(name);
        if (a.kind == Kind::Path) table.paths.push_back(key + " " + name);
        if (a.kind == Kind::Choice) {
            CompletionValues values{key + " " + name, {}};
            for (const auto& v : a.values) values.words.emplace_back(v.name);
            table.values.push_back(std::move(values));
        }
    };
    std::size_t slot = 0;
    for (const auto& a : c.args) {
        if (a.hidden) continue;
        if (a.positional()) {
            // Hidden arguments were skipped above and take no number, so the first visible
            // positional of root/settings is "root/settings 0".
            const std::string at = fmt::format("{} {}", key, slot++);
            if (!a.values.empty()) {
                CompletionValues choices{at, {}};
                for (const auto& v : a.values) choices.words.emplace_back(v.name);
                table.choices.push_back(std::move(choices));
            }
            if (a.kind == Kind::Path) table.paths.push_back(at);
            for (const auto& after : a.after) {
                CompletionValues choices{fmt::format("{} {}", at, after.previous), {}};
                for (const auto& v : after.values) choices.words.emplace_back(v.name);
                table.choices.push_back(std::move(choices));
                if (after.path) table.paths.push_back(fmt::format("{} {}", at, after.previous));
            }
        } else if (!a.global) {
            add_option(a);
        }
    }
    // Globals are left out of the loop above and added here, so a command's own global appears
    // once.
    for (const Arg* g : globals) add_option(*g);
    node.options.emplace_back("--help");
    if (key == "root") node.options.emplace_back("--version");
    table.nodes.push_back(std::move(node));
    for (const auto& sub : c.subcommands)
        if (!sub.hidden) walk(sub, key + "/" + sub.name, globals, table);
}

}  // namespace

CompletionTable completion_table(const Command& root) {
    CompletionTable table;
    walk(root, "root", {}, table);
    return table;
}

std::string completion_script(std::string_view shell, const Command& root) {
    CompletionTable table = completion_table(root);
    if (shell == "bash") return bash_script(table);
    if (shell == "zsh") return zsh_script(table);
    if (shell == "fish") return fish_script(table);
    if (shell == "elvish") return elvish_script(table);
    // Any name not matched above ends here, not only "powershell".
    return powershell_script(table);
}

}  // namespace cli
