// The table of top-level commands and the handlers that serve them: each
// handler reads its record, calls the command's service and prints the outcome.
#include <cstdio>

#include "cli/account_handler.hpp"
#include "cli/agent_config_command.hpp"
#include "cli/benchmark_command.hpp"
#include "cli/completions.hpp"
#include "cli/tree.hpp"
#include "cli/entry.hpp"
#include "cli/instance_command.hpp"
#include "cli/java_command.hpp"
#include "cli/logs_command.hpp"
#include "cli/modpack_command.hpp"
#include "cli/output.hpp"
#include "cli/mods_command.hpp"
#include "cli/multiplayer_command.hpp"
#include "cli/native_command.hpp"
#include "cli/play_command.hpp"
#include "cli/prepare_command.hpp"
#include "cli/rust_command.hpp"
#include "cli/server_command.hpp"
#include "cli/servers_command.hpp"
#include "cli/data_command.hpp"
#include "cli/settings_command.hpp"
#include "cli/share_log_command.hpp"
#include "cli/update_command.hpp"
#include "cli/values.hpp"
#include "cli/versions_command.hpp"
#include "cli/world_command.hpp"
#include "http_agent/http_agent.hpp"
#include "launch/java_launch.hpp"
#include "preparation/preparation.hpp"
#include "run_context/launcher_facts.hpp"
#include "settings/settings.hpp"
#include "shortcut/shortcut.hpp"

namespace cli {
namespace {

using C = CliCommand;

// The Invocation goes unnamed because the script depends on the shell alone: there is no JSON form
// and no folder is read.
base::Result<void> completions(const C::Completions& command, const Invocation&) {
    // The parsed shell is used as an index, so `values::shells` must list its entries in the order
    // of the enum behind `command.shell`. Inserting a shell in one place and not the other would
    // print another shell's script.
    auto shell = values::shells[static_cast<std::size_t>(command.shell)].name;
    // The whole tree, No AI or not: the commands it hides from help still parse.
    std::fputs(completion_script(shell, build_tree(false)).c_str(), stdout);
    return {};
}

// One handler both adds and removes the entry: the service gets the `remove` flag together with
// the path of the running executable, and the outcome it returns, not the flag, decides what is
// printed.
base::Result<void> desktop_entry(const C::DesktopEntry& command, const Invocation& call) {
    const shortcut::DesktopEntryRequest request{.remove = command.remove, .program = run_context::current_exe_path()};
    TORVANE_TRY_ASSIGN(auto outcome, shortcut::desktop_entry(request, call.folders));
    // Both forms of output derive from this one value. After a removal the JSON is
    // {"desktop_entry": false}, after any other outcome {"desktop_entry": true}, hence the
    // negation below.
    const bool removed = outcome == shortcut::DesktopEntryOutcome::Removed;
    // Named after the setting the command also records.
    if (call.json)
        print_json(json::Object{{"desktop_entry", json::Value(!removed)}});
    else
        std::fputs(removed ? "Removed Torvane from the applications menu.\n" : "Torvane is in the applications menu.\n",
                   stdout);
    return {};
}

base::Result<void> instance(const C::Instance& command, const Invocation& call) {
    // A bare `instance` with no subcommand runs as `instance list`. The run's session is passed
    // along so that the service can share it.
    return run_instance_command(command.command.value_or(InstanceCommand{InstanceCommand::List{}}), call.json,
                                call.folders, call.http);
}

// The start-up pass, with the pinned Minecraft downloaded from Mojang over the run's session.
std::vector<std::pair<std::string, std::string>> check_installed_versions(const Invocation& call) {
    // Reuses the run's session when there is one. Otherwise a new one gets a callback that loads
    // the proxy from the settings when it is called. That callback holds the folders by reference,
    // so they must outlive the session.
    auto session = call.http ? call.http
                             : std::make_shared<http_agent::Session>(
                                   [&folders = call.folders] { return settings::load_settings(folders).proxy; });
    // The session is captured by value, so the lambda shares its ownership and the session stays
    // alive for as long as `download` or a copy of it does.
    const auto download = [session](const game_builds::ResearchLock& lock, const std::filesystem::path& minecraft,
                                    const preparation::Lines& progress) {
        // The downloader reports progress as records while the start-up pass takes plain lines, so
        // the inner lambda hands on just the text of each report. It refers to `progress`, which
        // has to stay valid until the download returns.
        return launch::download_pinned_minecraft(lock, minecraft, launch::download_minecraft_files(*session),
                                                 [&progress](const base::ProgressReport& r) { progress(r.text); });
    };
    // The pass itself knows nothing of the web: it receives the download as a callable and returns
    // pairs of strings to its caller.
    return preparation::check_installed_versions(call.folders, download);
}

}  // namespace

// Each `serve` pairs a command's record type with the function that handles it, so a new command
// needs its own entry in this list.
Runner built_in_runner() {
    auto runner = Runner::every_command(
        serve<C::Completions>(completions), serve<C::DesktopEntry>(desktop_entry), serve<C::Account>(account_command),
        serve<C::Java>(run_java), serve<C::Instance>(instance), serve<C::Play>(run_play), serve<C::Prepare>(run_prepare), serve<C::Versions>(run_versions),
        serve<C::Install>(run_install), serve<C::Remove>(run_remove), serve<C::ImportBuild>(run_import_build),
        serve<C::Notes>(run_notes), serve<C::Worlds>(run_worlds), serve<C::Packs>(run_packs),
        serve<C::Screenshots>(run_screenshots), serve<C::Multiplayer>(run_multiplayer), serve<C::Mods>(run_mods_command),
        serve<C::Modpack>(run_modpack),
        serve<C::Settings>(settings_command), serve<C::Servers>(run_servers), serve<C::Server>(run_server), serve<C::GameArgs>(game_args_command), serve<C::Links>(links_command),
        serve<C::AgentConfig>(run_agent_config), serve<C::NoAi>(run_no_ai),
        serve<C::Update>(run_update), serve<C::Logs>(run_logs), serve<C::ShareLog>(run_share_log),
        serve<C::UnshareLog>(run_unshare_log), serve<C::Data>(run_data_command), serve<C::Rust>(run_rust),
        serve<C::NativeCache>(run_native_cache), serve<C::NativeBuild>(run_native_build),
        serve<C::Benchmark>(run_benchmark),
        // `mcp` is served by the entry's server hook.
        NotBuilt<C::Mcp>{});
    // The start-up pass is not a command, so it is set on the runner separately, after the table
    // is built.
    runner.check_installed_versions = check_installed_versions;
    return runner;
}

}  // namespace cli
