// `multiplayer list`, `add` and `remove` on an instance's servers.dat.
#include "cli/multiplayer_command.hpp"
#include "base/shown.hpp"

#include <cstdio>

#include <fmt/format.h>

#include "cli/output.hpp"
#include "cli/routines.hpp"

namespace cli {
namespace {

using M = MultiplayerCommand;

void out(const std::string& text) { print_text(text); }

// Both paths return success: list_servers hands back its entries directly, with no error to pass
// on.
base::Result<void> list(const std::filesystem::path& instance, bool as_json) {
    const auto entries = server_list::list_servers(instance);
    // Returning before the empty check keeps the "No servers" sentence out of JSON output, where
    // an empty list is simply [].
    if (as_json) {
        print_json(server_list_json(entries));
        return {};
    }
    if (entries.empty()) out(fmt::format("No servers in {}\n", base::display(instance / "servers.dat")));
    // Numbering starts at 1, so entries[0] is shown as "1.".
    for (std::size_t i = 0; i < entries.size(); ++i)
        out(fmt::format("{}. {} ({})\n", i + 1, base::shown_text(entries[i].name), base::shown_text(entries[i].ip)));
    return {};
}

base::Result<void> add(const M::Add& command, const std::filesystem::path& instance, bool as_json) {
    // A missing name is passed on as an empty string. On failure the macro returns the error, so
    // nothing is printed.
    TORVANE_TRY_ASSIGN(auto added, server_list::add_server(instance, command.name.value_or(""), command.address));
    if (as_json) print_json(server_list_entry_json(added));
    else out(fmt::format("Added {}.\n", added.ip));
    return {};
}

base::Result<void> remove(const M::Remove& command, const std::filesystem::path& instance, bool as_json) {
    // The removed entry is handed back, which is how the message can still name it afterwards.
    TORVANE_TRY_ASSIGN(auto removed, server_list::remove_server(instance, command.server));
    if (as_json) print_json(json::Object{{"removed", server_list_entry_json(removed)}});
    else out(fmt::format("Removed {} ({}).\n", base::shown_text(removed.name), base::shown_text(removed.ip)));
    return {};
}

}  // namespace

json::Value server_list_entry_json(const server_list::ServerListEntry& entry) {
    // Only whether an icon exists is reported, not its data.
    return json::Object{{"name", entry.name}, {"address", entry.ip}, {"icon", entry.icon.has_value()}};
}

json::Value server_list_json(const std::vector<server_list::ServerListEntry>& entries) {
    json::Array items;
    items.reserve(entries.size());
    for (const auto& entry : entries) items.push_back(server_list_entry_json(entry));
    return items;
}

base::Result<void> run_multiplayer(const CliCommand::Multiplayer& command, const Invocation& call) {
    // `multiplayer` without a subcommand acts as `list`.
    const M chosen = command.command.value_or(M{M::List{}});
    // The generic visit needs every subcommand type to have an `instance` member of one same type.
    const auto instance_name = std::visit([](const auto& c) { return c.instance; }, chosen.value);
    TORVANE_TRY_ASSIGN(auto instance, instance_folder_for(call.folders, instance_name));
    if (const auto* adding = std::get_if<M::Add>(&chosen.value)) return add(*adding, instance, call.json);
    if (const auto* removing = std::get_if<M::Remove>(&chosen.value)) return remove(*removing, instance, call.json);
    // Whatever is neither add nor remove ends up here, so a new subcommand needs its own test
    // above.
    return list(instance, call.json);
}

}  // namespace cli
