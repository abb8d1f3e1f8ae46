// `play`: the instance's client under agent control, returned once its
// control file answers.
#include <chrono>
#include <thread>

#include <fmt/core.h>

#include "account/commands.hpp"
#include "account/file.hpp"
#include "account/game_session.hpp"
#include "account/players.hpp"
#include "account/refresh.hpp"
#include "account/secret_store.hpp"
#include "account/session_files.hpp"
#include "backend/backend.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/instances.hpp"
#include "mcp/arguments.hpp"
#include "mcp/tools.hpp"
#include "server_list/server_list.hpp"
#include "settings/settings.hpp"
#include "torvane-friends/invite.hpp"

namespace mcp {
namespace fs = std::filesystem;
namespace {

backend::GameSession for_the_client(account::GameSession session) {
    return {std::move(session.env), std::move(session.session_file), std::move(session.problem), session.sign_in_needed};
}

// The accounts code builds on the back end, so the client command gets it through these seams.
backend::AccountSeams account_seams(const account::AccountContext& context, const account::Accounts& accounts) {
    backend::AccountSeams seams;
    seams.prepare_account = [&context, &accounts](const fs::path& home) -> std::optional<backend::GameSession> {
        auto session = account::prepare_account_for_game(context, home);
        if (!session.session_file && !account::offline_player_name(accounts)) return std::nullopt;
        return for_the_client(std::move(session));
    };
    seams.prepare_chosen_account = [&context](const fs::path& home, std::string_view uuid) -> base::Result<backend::GameSession> {
        TORVANE_TRY_ASSIGN(auto session, account::prepare_player_for_game(context, home, account::Online{std::string(uuid)}));
        return for_the_client(std::move(session));
    };
    seams.remove_session_files = [] { account::remove_session_files(); };
    seams.take_keychain_notice = [] { return account::take_keychain_notice(); };
    return seams;
}

// The instance adapts a process-runner command; its changes come back as the game command's.
base::Result<void> apply_instance(backend::ChildCommand& command, const instances::ListedInstance& instance,
                                      const fs::path& game_home) {
    platform::Command stand_in;
    stand_in.argv = {command.program.string()};
    stand_in.argv.insert(stand_in.argv.end(), command.arguments.begin(), command.arguments.end());
    if (command.folder) stand_in.folder = *command.folder;
    TORVANE_TRY(instances::apply_instance_to_command(stand_in, instance, game_home));
    command.program = stand_in.argv.front();
    command.arguments.assign(stand_in.argv.begin() + 1, stand_in.argv.end());
    if (!stand_in.folder.empty()) command.folder = stand_in.folder;
    for (const auto& [name, value] : stand_in.environment) command.set(name, value);
    return {};
}

base::Result<backend::ChildCommand> client_command(McpSession& session, const json::Value& arguments,
                                                       std::string& tag) {
    const instances::Roots roots{session.folders.game_home(), session.folders.launcher_home()};
    instances::ListedInstance instance;
    if (auto asked = string_argument(arguments, "instance")) {
        TORVANE_TRY_ASSIGN(instance, instances::load_instance(roots, *asked));
    } else {
        instance = instances::selected_instance(roots);
    }
    auto resolve = [&](const std::optional<std::string>& asked) {
        return backend::resolve_game_version(session.folders, asked ? std::optional<std::string_view>(*asked) : std::nullopt);
    };
    TORVANE_TRY_ASSIGN(tag, instances::instance_game_version(instance, string_argument(arguments, "version"), resolve));
    http_agent::Session web([&folders = session.folders] { return settings::load_settings(folders).proxy; });
    const account::AccountContext context{session.folders, account::secret_store(session.folders),
                                          account::SignInServices{web}, account::msa_client_id()};
    auto accounts = account::load_accounts(session.folders);
    auto seams = account_seams(context, accounts);
    TORVANE_TRY_ASSIGN(auto command, backend::game_command(session.folders, tag, seams, backend::launcher_facts()));
    TORVANE_TRY(apply_instance(command, instance, session.folders.game_home()));
    auto& args = command.arguments;
    for (auto& word : game_tools::agent_control_args(game_tools::places(session.folders, session.waits)))
        args.push_back(std::move(word));
    if (auto world = string_argument(arguments, "world")) args.insert(args.end(), {"--world", *world});
    for (const char* flag : {"creative", "offscreen"})
        if (flag_argument(arguments, flag)) args.push_back(std::string("--") + flag);
    if (auto join = string_argument(arguments, "join"))
        TORVANE_TRY(backend::add_friend_join_args(command, *join, [](std::string_view code) -> base::Result<void> {
            auto invite = friends::parse_invite_code(code);
            if (!invite) return base::fail(std::string(friends::invite_error_message(invite.error())));
            return {};
        }));
    if (auto server = string_argument(arguments, "server"))
        args.insert(args.end(), {"--server", server_list::java_server_address(instance.folder, *server)});
    if (const auto* extra = arguments.find("arg"); extra && extra->is_array())
        for (const auto& item : *extra->as_array())
            if (const auto* text = item.as_string()) args.push_back(*text);
    return command;
}

}  // namespace

Outcome play_tool(McpSession& session, const json::Value& arguments) {
    if (session.client && session.client->run_state().running) return {true, "The client is already running."};
    std::string tag;
    auto command = client_command(session, arguments, tag);
    if (!command) return {true, command.error().message()};
    auto started = start_managed(session, true, std::move(*command));
    if (!started) return {true, started.error().message()};
    const auto places = game_tools::places(session.folders, session.waits);
    const auto deadline = std::chrono::steady_clock::now() + session.waits.client_ready;
    for (;;) {
        if (game_tools::agent_game_ready(places)) break;
        const auto state = started->run_state();
        const auto log = [&] { return joined_lines(started->recent_lines(20)); };
        if (!state.running) return {true, "The client stopped: " + state.exit_text.value_or("") + "\n" + log()};
        if (std::chrono::steady_clock::now() > deadline) {
            // Kept in the slot, still running, so a second play does not start a second game.
            auto text = "The client did not open its control socket within 2 minutes.\n" + log();
            if (session.client) session.client->release();
            session.client = std::move(*started);
            return {true, std::move(text)};
        }
        std::this_thread::sleep_for(session.waits.poll);
    }
    if (session.client) session.client->release();
    session.client = std::move(*started);
    return {false, "Started the " + tag + " client. The game_* tools play it; game_wait_ready waits until the world is ready."};
}

}  // namespace mcp
