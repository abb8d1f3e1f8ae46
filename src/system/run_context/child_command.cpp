/*
 * Resolves a command's ordered environment changes: value_of scans them from the end for one name,
 * child_environment replays them all over a base, and process_command puts that result beside the
 * argument words.
 */
#include "run_context/child_command.hpp"

namespace run_context {

std::optional<std::string> ChildCommand::value_of(std::string_view name) const {
    for (auto change = environment.rbegin(); change != environment.rend(); ++change)
        if (change->name == name) return change->value;
    return std::nullopt;
}

platform::Environment child_environment(const ChildCommand& command, platform::Environment base) {
    for (const auto& change : command.environment) {
        // A later change overrides an earlier one: set A=1, remove A, set A=2 leaves A=2.
        if (change.value) base.insert_or_assign(change.name, *change.value);
        else if (auto found = base.find(change.name); found != base.end()) base.erase(found);
    }
    return base;
}

platform::Command process_command(const ChildCommand& command, platform::Environment base) {
    platform::Command out;
    out.argv.push_back(command.program.string());
    out.argv.insert(out.argv.end(), command.arguments.begin(), command.arguments.end());
    out.environment = child_environment(command, std::move(base));
    if (command.folder) out.folder = *command.folder;
    return out;
}

}  // namespace run_context
