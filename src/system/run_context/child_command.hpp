// A command for a child program as the launcher builds it: program, ordered
// arguments, an optional working folder and ordered environment changes on
// top of the launcher's own environment. Building one starts nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.hpp"

namespace run_context {

struct EnvironmentChange {
    std::string name;
    std::optional<std::string> value;  // none: removed
    bool operator==(const EnvironmentChange&) const = default;
};

struct ChildCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;
    std::optional<std::filesystem::path> folder;
    std::vector<EnvironmentChange> environment;

    void set(std::string name, std::string value) { environment.push_back({std::move(name), std::move(value)}); }
    void remove(std::string name) { environment.push_back({std::move(name), std::nullopt}); }
    // The value the last change gives; a removal counts as absent.
    std::optional<std::string> value_of(std::string_view name) const;
    bool operator==(const ChildCommand&) const = default;
};

// The environment the child gets: `base` with the changes applied in order.
platform::Environment child_environment(const ChildCommand& command,
                                        platform::Environment base = platform::inherited_environment());
// What the process runner starts: the program and arguments as words.
platform::Command process_command(const ChildCommand& command, platform::Environment base = platform::inherited_environment());

}  // namespace run_context
