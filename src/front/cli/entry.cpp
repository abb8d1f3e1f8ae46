#include "cli/entry.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "cli/output.hpp"
#include "cli/help.hpp"
#include "platform/signals.hpp"

namespace cli {

base::Result<void> run(const run_context::Folders& folders, const Command& root, const Parsed& parsed,
                           const CliCommand& record, Runner& runner, std::shared_ptr<http_agent::Session> http,
                           bool no_ai) {
    const Matches* command = parsed.root.subcommand();
    if (!command)
        return base::fail(base::ErrorKind::MissingSubcommand, "a subcommand is required but one was not provided");
    std::string_view name = top_level_names()[record.value.index()];
    const bool lists_versions = std::holds_alternative<CliCommand::Versions>(record.value) ||
                                std::holds_alternative<CliCommand::Update>(record.value);
    const Invocation call{folders, root, record, *command, parsed.json, std::move(http), no_ai};
    if (lists_versions && runner.check_installed_versions) {
        auto prepared = runner.check_installed_versions(call);
        // With --json standard output holds nothing but the command's JSON.
        if (!parsed.json)
            for (const auto& [version, source] : prepared)
                progress_to_stderr(fmt::format("Prepared {} with the resources of {}.", version, source));
    }
    if (const auto& handler = runner.handler_of(record)) return handler(call);
    return base::fail(fmt::format("`{}` is not available in this build yet", name));
}

bool names_command(std::span<const std::string_view> args) {
    return std::ranges::any_of(args, [](std::string_view word) { return word == "help" || is_top_level_name(word); });
}

// "setup" reaches the command line only when it is no quiet request of the
// setup build (start-up serves those first): say how to make one.
constexpr std::string_view setup_usage =
    "setup installs the launcher for this account without a window, from its setup build: "
    "TORVANE_LAUNCHER_SETUP=1 torvane-launcher setup --quiet [--dir FOLDER] [--desktop-shortcut]";

// "uninstall" reaches the command line only when asked for its help.
constexpr std::string_view uninstall_usage =
    "uninstall opens the installed launcher's uninstaller, or takes the launcher out without a window: "
    "torvane-launcher uninstall --quiet [--remove-data] (--remove-data also removes the launcher's own data, "
    "never the game's)";

EntryResult run_command_line(std::span<const std::string_view> args, EntryHooks& hooks) {
    if (!args.empty() && args.front() == "setup") {
        print_error_line(setup_usage);
        return {true, 2};
    }
    // The two run modes the start-up serves are no commands of the tree, but their help is asked like one's.
    const bool asked_help = args.size() == 2 && args.front() == "help";
    if ((asked_help && args[1] == "setup") || (asked_help && args[1] == "uninstall") ||
        (!args.empty() && args.front() == "uninstall")) {
        const bool setup = asked_help && args[1] == "setup";
        print_text(fmt::format("{}\n", setup ? setup_usage : uninstall_usage));
        return {true, 0};
    }
    bool no_ai = hooks.no_ai_enabled && hooks.no_ai_enabled();
    // A line that names no command (`--version`, `--help`, a mistyped word)
    // is answered at the top level, which reads no command's arguments: only
    // a line that names one builds the whole tree.
    Command root = build_tree(no_ai, names_command(args));
    ParseResult result = parse(root, args);
    if (result.outcome != Outcome::Parsed) {
        std::FILE* stream = result.outcome == Outcome::UsageError ? stderr : stdout;
        std::fputs(result.text.c_str(), stream);
        return {true, result.exit_code()};
    }
    const Matches* command = result.parsed.root.subcommand();
    if (!command || !is_top_level_name(command->name())) return {false, 0};

    auto record = read_cli_command(result.parsed.root);
    if (!record) {
        const Command* path[] = {&root};
        std::fputs(usage_error(path, record.error().message()).c_str(), stderr);
        return {true, 2};
    }
    const bool mcp = std::holds_alternative<CliCommand::Mcp>(record->value);
    base::Result<void> outcome;
    if (no_ai && (mcp || std::holds_alternative<CliCommand::AgentConfig>(record->value))) {
        outcome = base::fail(std::string(no_ai_refusal));
    } else if (mcp) {
        outcome = hooks.run_mcp_server ? hooks.run_mcp_server()
                                       : base::fail("`mcp` is not available in this build yet");
    } else {
        outcome = run(hooks.folders, root, result.parsed, *record, hooks.runner, hooks.http, no_ai);
        std::fflush(stdout);
        if (hooks.remove_session_files) hooks.remove_session_files();
    }
    std::fflush(stdout);
    if (!outcome) {
        print_error_line(outcome.error().message());
        // Stopped by Ctrl-C or SIGTERM, and tidied up: the shell hears it as stopped.
        if (const int signal = platform::caught_stop_signal();
            signal != 0 && outcome.error().kind() == base::ErrorKind::Cancelled)
            platform::end_by_signal(signal);
        return {true, 1};
    }
    return {true, 0};
}

}  // namespace cli
