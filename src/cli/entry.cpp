/*
 * Takes the program's arguments to an exit code: they are parsed against the command tree, read
 * into a typed record and handed to the handler of that command. Handlers sit in an array in the
 * order of the top-level names, so a name's place, the record's variant index and the array slot
 * must agree. A parse that stops early prints its text and ends there, while arguments without a
 * top-level command are reported back as not handled.
 */
#include "cli/entry.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

#include "cli/completions.hpp"
#include "cli/output.hpp"
#include "cli/help.hpp"
#include "cli/values.hpp"

namespace cli {
namespace {

// A name that isn't in the list gives the list's length, since find then returns end().
std::size_t place_of(std::string_view name) {
    auto names = top_level_names();
    return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

platform::Result<void> write_completions(const Command& root, const CliCommand::Completions& c) {
    auto shell = values::shells[static_cast<std::size_t>(c.shell)].name;
    std::fputs(completion_script(shell, root).c_str(), stdout);
    return {};
}

}  // namespace

void Runner::set(std::string_view name, Handler handler) {
    std::size_t place = place_of(name);
    // The bound keeps a place past the array from being written.
    if (place < handlers.size()) handlers[place] = std::move(handler);
}

platform::Result<void> run(const Command& root, const Parsed& parsed, const CliCommand& record, Runner& runner) {
    const Matches* command = parsed.root.subcommand();
    if (!command) return platform::fail("a subcommand is required but one was not provided");
    std::string_view name = top_level_names()[record.value.index()];
    if ((name == "versions" || name == "update") && runner.check_installed_versions) {
        auto prepared = runner.check_installed_versions();
        // With --json standard output holds nothing but the command's JSON.
        if (!parsed.json)
            for (const auto& [version, source] : prepared)
                progress_to_stderr(fmt::format("Prepared {} with the resources of {}.", version, source));
    }
    // An empty std::function tests false, so a command without a handler falls through to the
    // completions and then to the error.
    if (const auto& handler = runner.handlers[record.value.index()])
        return handler(Invocation{record, *command, parsed.json});
    if (auto* c = std::get_if<CliCommand::Completions>(&record.value)) return write_completions(root, *c);
    return platform::fail(fmt::format("`{}` is not available in this build yet", name));
}

EntryResult run_command_line(std::span<const std::string_view> args, EntryHooks& hooks) {
    bool no_ai = hooks.no_ai_enabled && hooks.no_ai_enabled();
    Command root = build_tree(no_ai);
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
    std::string_view name = command->name();
    platform::Result<void> outcome;
    // Tested before the hooks and the runner, so with No AI on neither the server nor a handler
    // starts.
    if (no_ai && (name == "mcp" || name == "agent-config")) {
        outcome = platform::fail(std::string(no_ai_refusal));
    } else if (name == "mcp") {
        outcome = hooks.run_mcp_server ? hooks.run_mcp_server()
                                       : platform::fail("`mcp` is not available in this build yet");
    } else {
        outcome = run(root, result.parsed, *record, hooks.runner);
        // Output is flushed before the session files go, and they go after a failed command too,
        // because the outcome is looked at only afterwards.
        std::fflush(stdout);
        if (hooks.remove_session_files) hooks.remove_session_files();
    }
    std::fflush(stdout);
    if (!outcome) {
        print_error_line(outcome.error().message());
        return {true, 1};
    }
    return {true, 0};
}

}  // namespace cli
