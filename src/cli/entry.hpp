#pragma once
// The command-line entry and the runner's dispatch frame.

#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/command.hpp"
#include "cli/parse.hpp"
#include "platform/error.hpp"

namespace cli {

// What one run of a top-level command is given.
struct Invocation {
    const CliCommand& command;
    const Matches& matches;  // the top-level command's own parse result
    bool json;               // the global `--json` switch
};

using Handler = std::function<platform::Result<void>(const Invocation&)>;

struct Runner {
    // By the place of the command in the top-level list; an empty handler
    // means the command's back end is not built yet.
    std::array<Handler, 35> handlers;
    // The start-up pass of `versions` and `update`: (version, source) pairs.
    std::function<std::vector<std::pair<std::string, std::string>>()> check_installed_versions;

    void set(std::string_view name, Handler handler);
};

// A runner holding the handlers of every command this build can run.
Runner built_in_runner();

struct EntryHooks {
    std::function<bool()> no_ai_enabled;
    std::function<platform::Result<void>()> run_mcp_server;
    std::function<void()> remove_session_files;
    Runner runner;
};

struct EntryResult {
    bool handled = false;  // false: no command was given, the window opens
    int exit_code = 0;
};

inline constexpr std::string_view no_ai_refusal = "AI features are off: turn off No AI in the launcher's settings";

// `args` without the program name.
EntryResult run_command_line(std::span<const std::string_view> args, EntryHooks& hooks);

// Runs one parsed command through the handlers.
platform::Result<void> run(const Command& root, const Parsed& parsed, const CliCommand& command, Runner& runner);

}  // namespace cli
