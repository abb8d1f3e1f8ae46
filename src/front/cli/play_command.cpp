// `play` on both roads: a Torvane instance starts the game client with the
// player's session, a Java Edition one its Minecraft through the Java launch.
// Both then run in the foreground, add their play time and run the post-exit
// command.
#include "cli/play_command.hpp"

#include <chrono>
#include <cstdio>

#include <fmt/format.h>

#include "account/file.hpp"
#include "account/game_session.hpp"
#include "account/refresh.hpp"
#include "account/secret_store.hpp"
#include "account/players.hpp"
#include "account/session_files.hpp"
#include "backend/backend.hpp"
#include "backend/installed_builds.hpp"
#include "content/home_packs.hpp"
#include "content/registry_client.hpp"
#include "content/registry_install.hpp"
#include "cli/instance_command.hpp"
#include "cli/output.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/instances.hpp"
#include "launch/java_launch.hpp"
#include "launch/start.hpp"
#include "base/text.hpp"
#include "platform/threads.hpp"
#include "ports/folders.hpp"
#include "launch/linux_tools.hpp"
#include "server_list/server_list.hpp"
#include "settings/settings.hpp"
#include "skins/skins.hpp"
#include "torvane-friends/invite.hpp"
#include "torvane-mods/wasm.hpp"
#include "runtime_slot/runtime_slot.hpp"

namespace cli {
namespace fs = std::filesystem;
namespace {

using Play = CliCommand::Play;

std::shared_ptr<http_agent::Session> web(const Invocation& call) {
    if (call.http) return call.http;
    return std::make_shared<http_agent::Session>(
        [&folders = call.folders] { return settings::load_settings(folders).proxy; });
}

account::AccountContext account_context(const Invocation& call, http_agent::Session& session) {
    return {call.folders, account::secret_store(call.folders), account::SignInServices{session},
            account::msa_client_id()};
}

// The address of a `--server` value: the instance's own multiplayer list
// entry, else the value as typed.
std::string resolve_join_server(const fs::path& game_folder, std::string_view text) {
    return server_list::java_server_address(game_folder, text);
}

void add_hook_variables(backend::ChildCommand& command, const launch::HookVariables& variables) {
    for (const auto& [name, value] : variables) command.set(name, value);
}

// Revoked registry content in `folder` is off before the game reads its mod
// list; a fresh index is applied in the background while the game starts.
void sweep_revoked(const Invocation& call, const fs::path& folder, const std::shared_ptr<http_agent::Session>& session) {
    backend::Folders folders = call.folders;
    auto registry = std::make_shared<content::Registry>(content::RegistryContext{
        session.get(), folders.game_home(), [folders] {
            return backend::current_api_level(folders,
                                              [](std::string_view bytes) { return torvane_mods::scan_api_level_mark(bytes); });
        }});
    content::check_revoked_before_launch(
        folder, folders.game_home(), [registry, session] { return registry->load_index(); },
        [](std::function<void()> job) { platform::start_thread("revoked content", std::move(job)).detach(); });
}

// The instances module adapts a process-runner command; its changes come back
// as changes of the game command.
base::Result<void> apply_instance(backend::ChildCommand& command, const instances::ListedInstance& instance,
                                      const instances::Roots& roots, const ports::HomePackCommand& home_pack) {
    const fs::path& game_home = roots.game_home;
    platform::Command stand_in;
    stand_in.argv = {command.program.string()};
    stand_in.argv.insert(stand_in.argv.end(), command.arguments.begin(), command.arguments.end());
    if (command.folder) stand_in.folder = *command.folder;
    TORVANE_TRY(instances::apply_instance_to_command(stand_in, instance, game_home, roots.check_manifest, home_pack));
    command.program = stand_in.argv.front();
    command.arguments.assign(stand_in.argv.begin() + 1, stand_in.argv.end());
    if (!stand_in.folder.empty()) command.folder = stand_in.folder;
    for (const auto& [name, value] : stand_in.environment) command.set(name, value);
    return {};
}

base::Result<void> common_end(const Invocation& call, const instances::ListedInstance& instance,
                                  backend::ChildCommand command, const launch::HookVariables& hooks,
                                  std::chrono::steady_clock::time_point started) {
    const fs::path launcher_home = call.folders.launcher_home();
    auto final_command = launch::start_game_process(launcher_home, std::move(command), instance.launch,
                                                    launch::linux_tools_override());
    auto outcome = run_to_exit(launcher_home, std::move(final_command));
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
    const instances::Roots roots{call.folders.game_home(), launcher_home};
    if (auto saved = instances::record_play_time(roots, instance.id, static_cast<std::uint64_t>(seconds)); !saved)
        print_line(fmt::format("Play time not saved: {}", saved.error().message()), stderr);
    launch::run_instance_post_exit(instance.launch, instance.folder, hooks);
    return outcome;
}

base::Result<void> play_java(const Play& c, const instances::ListedInstance& instance, const Invocation& call) {
    if (c.version || c.world || c.creative || c.join || c.account)
        return base::fail(fmt::format("{} plays Minecraft: Java Edition: --version, --world, --creative, --join "
                                          "and --account are for Torvane instances.",
                                          instance.name));
    std::optional<std::string> address;
    if (c.server) address = resolve_join_server(instance.folder, *c.server);
    const auto session = web(call);
    launch::JavaLaunch request;
    request.name = instance.name;
    request.java = instance.java;
    request.folder = instance.folder;
    request.launcher_home = call.folders.launcher_home();
    request.server = address;
    request.session = [&]() -> base::Result<mojang::Player> {
        TORVANE_TRY_ASSIGN(auto auth, account::prepare_java_auth(account_context(call, *session)));
        return mojang::Player{auth.name, auth.uuid, auth.access_token, auth.xuid};
    };
    request.fetch = launch::download_to_memory(*session);
    request.progress = [](std::string_view line) { progress_to_stderr(line); };
    TORVANE_TRY_ASSIGN(auto game, launch::java_launch_command(request));
    if (auto notice = account::take_keychain_notice()) print_line(*notice, stderr);
    auto command = launch::child_command(game);
    command.arguments.insert(command.arguments.end(), c.arg.begin(), c.arg.end());
    auto hooks = instances::instance_hook_env(instance, command.program);
    add_hook_variables(command, hooks);
    return common_end(call, instance, std::move(command), hooks, std::chrono::steady_clock::now());
}

backend::GameSession for_the_client(account::GameSession session) {
    return {std::move(session.env), std::move(session.session_file), std::move(session.problem), session.sign_in_needed};
}

// The accounts code builds on the back end, so the client command gets it
// through these seams.
backend::AccountSeams account_seams(const account::AccountContext& context, const account::Accounts& accounts) {
    backend::AccountSeams seams;
    seams.prepare_account = [&context, &accounts](const fs::path& home) -> std::optional<backend::GameSession> {
        auto session = account::prepare_account_for_game(context, home);
        if (!session.session_file && !account::offline_player_name(accounts)) return std::nullopt;
        return for_the_client(std::move(session));
    };
    seams.prepare_chosen_account = [&context](const fs::path& home,
                                              std::string_view uuid) -> base::Result<backend::GameSession> {
        TORVANE_TRY_ASSIGN(auto session,
                           account::prepare_player_for_game(context, home, account::Online{std::string(uuid)}));
        return for_the_client(std::move(session));
    };
    seams.remove_session_files = [] { account::remove_session_files(); };
    seams.take_keychain_notice = [] { return account::take_keychain_notice(); };
    return seams;
}

base::Result<void> play_torvane(const Play& c, const instances::ListedInstance& instance, const Invocation& call) {
    auto accounts = account::load_accounts(call.folders);
    std::optional<std::string> chosen;
    if (c.account) {
        const account::Account* found = account::find_account(accounts, *c.account);
        if (!found)
            return base::fail(fmt::format("No signed-in account {}. See `torvane-launcher account`.",
                                              base::lossy_text(*c.account)));
        chosen = found->uuid;
        // For this launch only: the saved selection stays as it is.
        TORVANE_TRY(account::select_player(accounts, account::Online{found->uuid}));
    }
    auto resolve = [&](const std::optional<std::string>& tag) {
        return backend::resolve_game_version(call.folders, tag ? std::optional<std::string_view>(*tag) : std::nullopt);
    };
    TORVANE_TRY_ASSIGN(auto tag, instances::instance_game_version(instance, c.version, resolve));
    const auto session = web(call);
    const auto context = account_context(call, *session);
    auto seams = account_seams(context, accounts);
    TORVANE_TRY_ASSIGN(auto command,
                       backend::game_command_for_account(call.folders, tag,
                                                         chosen ? std::optional<std::string_view>(*chosen) : std::nullopt,
                                                         seams, backend::launcher_facts()));
    const fs::path game_home = call.folders.game_home();
    sweep_revoked(call, game_home, session);
    auto home_pack = [&](platform::Command& pack_command, const fs::path& pack_folder) {
        return content::home_pack_command(game_home, pack_command, pack_folder,
                                          [&](const fs::path& home) { sweep_revoked(call, home, session); });
    };
    TORVANE_TRY(apply_instance(command, instance, instance_roots(call.folders), home_pack));
    if (c.join)
        TORVANE_TRY(backend::add_friend_join_args(command, *c.join, [](std::string_view code) -> base::Result<void> {
            auto invite = friends::parse_invite_code(code);
            if (!invite) return base::fail(std::string(friends::invite_error_message(invite.error())));
            return {};
        }));
    if (c.world) command.arguments.insert(command.arguments.end(), {"--world", *c.world});
    if (c.server) command.arguments.insert(command.arguments.end(), {"--server", resolve_join_server(instance.folder, *c.server)});
    if (c.creative) command.arguments.push_back("--creative");
    command.arguments.insert(command.arguments.end(), c.arg.begin(), c.arg.end());
    auto started = std::chrono::steady_clock::now();
    if (auto name = account::offline_player_name(accounts))
        command.arguments.insert(command.arguments.end(), {"--name", *name});
    for (const auto& [name, value] :
         skins::offline_skin_env(accounts, skins::offline_skins_dir(call.folders.launcher_home())))
        command.set(name, value);
    auto hooks = instances::instance_hook_env(instance, command.program);
    add_hook_variables(command, hooks);
    return common_end(call, instance, std::move(command), hooks, started);
}

}  // namespace

base::Result<void> run_to_exit(const fs::path& launcher_home, backend::ChildCommand command) {
    TORVANE_TRY_ASSIGN(auto prepared, runtime_slot::prepare_runtime_command(launcher_home, std::move(command)));
    auto process = backend::process_command(prepared.command);
    process.in = process.out = process.err = platform::Stdio::Inherit;
    auto started = platform::start(std::move(process));
    if (!started)
        return base::fail(fmt::format("Could not start {}: {}", base::display(prepared.command.program),
                                          started.error().message()));
    auto finished = started->wait();
    if (!finished)
        return base::fail(fmt::format("Could not start {}: the wait ended early",
                                          base::display(prepared.command.program)));
    if (finished->status.success()) return {};
    return base::fail(fmt::format("Exited with {}", platform::status_text(finished->status)));
}

base::Result<void> run_play(const Play& c, const Invocation& call) {
    const instances::Roots roots = instance_roots(call.folders);
    instances::ListedInstance instance;
    if (c.instance) {
        TORVANE_TRY_ASSIGN(instance, instances::load_instance(roots, *c.instance));
    } else {
        instance = instances::selected_instance(roots);
    }
    return instance.java ? play_java(c, instance, call) : play_torvane(c, instance, call);
}

}  // namespace cli
