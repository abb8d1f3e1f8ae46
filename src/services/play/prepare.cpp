// `prepare` on both roads: a Torvane instance gets the game client with the
// player's session, a Java Edition one its Minecraft through the Java launch.
#include <fmt/format.h>

#include "account/commands.hpp"
#include "account/file.hpp"
#include "account/game_session.hpp"
#include "account/players.hpp"
#include "account/refresh.hpp"
#include "account/secret_store.hpp"
#include "account/session_files.hpp"
#include "base/text.hpp"
#include "content/home_packs.hpp"
#include "content/registry_client.hpp"
#include "content/registry_install.hpp"
#include "game_builds/installed_builds.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/instances.hpp"
#include "launch/java_launch.hpp"
#include "platform/threads.hpp"
#include "play/play.hpp"
#include "server_list/server_list.hpp"
#include "settings/settings.hpp"
#include "skins/skins.hpp"
#include "torvane-friends/invite.hpp"
#include "torvane-mods/wasm.hpp"

namespace play {
namespace fs = std::filesystem;
namespace {

std::shared_ptr<http_agent::Session> web(const Context& context) {
    if (context.http) return context.http;
    // The proxy is passed as a callback that loads the settings when it is called, not as a value
    // read here.
    return std::make_shared<http_agent::Session>(
        [&folders = context.folders] { return settings::load_settings(folders).proxy; });
}

account::AccountContext account_context(const Context& context, http_agent::Session& session) {
    return {context.folders, account::secret_store(context.folders), account::SignInServices{session},
            account::msa_client_id()};
}

// Revoked registry content in `folder` is off before the game reads its mod
// list; a fresh index is applied in the background while the game starts.
// The run's index is kept by the check's thread too, which may outlive the run's other holders.
void sweep_revoked(const run_context::Folders& folders, const fs::path& folder,
                   const std::shared_ptr<http_agent::Session>& session,
                   const std::shared_ptr<content::RegistrySlots>& slots) {
    // The registry is given plain pointers to the session and the slots, so it owns neither.
    // `folders` is captured by value because the callback can be called from the background check,
    // after this function has returned.
    auto registry = std::make_shared<content::Registry>(content::RegistryContext{
        .http = session.get(),
        .game_home = folders.game_home(),
        .api_level =
            [folders] {
                return game_builds::current_api_level(
                    folders, [](std::string_view bytes) { return torvane_mods::scan_api_level_mark(bytes); });
            },
        .slots = slots.get()});
    // The index loader captures `registry`, `session` and `slots` together: the last two keep
    // alive what the registry only points to. The job runs on a detached thread that nobody waits
    // for, so anything it uses has to be owned by its captures.
    content::check_revoked_before_launch(
        folder, folders.game_home(), [registry, session, slots] { return registry->load_index(); },
        [](std::function<void()> job) { platform::start_thread("revoked content", std::move(job)).detach(); });
}

}  // namespace

// Each call makes new slots. Launches share an index only when the same pointer is handed to them
// through `Context::registry`.
std::shared_ptr<content::RegistrySlots> run_registry() { return std::make_shared<content::RegistrySlots>(); }

namespace {

base::Result<void> join_friend(run_context::ChildCommand& command, std::string_view code) {
    // The code is checked by the callback while the arguments are being added; an unreadable
    // invite comes back as a failure with the invite parser's own message.
    return game_builds::add_friend_join_args(command, code, [](std::string_view text) -> base::Result<void> {
        auto invite = friends::parse_invite_code(text);
        if (!invite) return base::fail(std::string(friends::invite_error_message(invite.error())));
        return {};
    });
}

void add(run_context::ChildCommand& command, std::initializer_list<std::string> words) {
    command.arguments.insert(command.arguments.end(), words);
}

// The words of the start after the instance's: the player's order (the join
// pair, the world, the server, creative, the extra words), or the agent's.
base::Result<void> add_start_words(run_context::ChildCommand& command, const Request& request,
                                   const instances::ListedInstance& instance) {
    // Reads `*request.server` without a check, so it may only be called where `request.server` is
    // known to be set. As a lambda, the server list is looked up only when a server was asked for.
    auto server = [&] { return server_list::java_server_address(instance.folder, *request.server); };
    // The two orders differ. With world "Home", creative and server "s", a player's start gets
    // `--world Home --server s --creative`, while an agent's gets its control words, then `--world
    // Home --creative --server s`.
    if (request.agent) {
        command.arguments.insert(command.arguments.end(), request.agent->control.begin(), request.agent->control.end());
        if (request.world) add(command, {"--world", *request.world});
        if (request.creative) add(command, {"--creative"});
        if (request.agent->offscreen) add(command, {"--offscreen"});
        if (request.join) TORVANE_TRY(join_friend(command, *request.join));
        if (request.server) add(command, {"--server", server()});
    } else {
        if (request.join) TORVANE_TRY(join_friend(command, *request.join));
        if (request.world) add(command, {"--world", *request.world});
        if (request.server) add(command, {"--server", server()});
        if (request.creative) add(command, {"--creative"});
    }
    // The caller's extra words close this part in both orders, but they need not end the command:
    // `prepare_torvane` can still append `--name` after them.
    command.arguments.insert(command.arguments.end(), request.arguments.begin(), request.arguments.end());
    return {};
}

// Who plays, as the accounts code answers for this start.
base::Result<std::optional<Session>> who_plays(const account::AccountContext& context,
                                               const account::Accounts& accounts,
                                               const std::optional<std::string>& chosen) {
    const fs::path home = context.folders.game_home();
    // Moves the account code's answer into the value `client_command` takes. The offline name
    // starts empty, and only the unchosen road below fills it.
    auto handed = [](account::GameSession session) {
        return Session{std::move(session.env), std::move(session.session_file), std::move(session.problem),
                       session.sign_in_needed, std::move(session.notice), std::nullopt};
    };
    // A chosen account always yields a session value or a failure, never an empty answer, and gets
    // no offline name. Whether it may play without a session file is decided in `client_command`.
    if (chosen) {
        TORVANE_TRY_ASSIGN(auto session, account::prepare_player_for_game(context, home, account::Online{*chosen}));
        return std::optional<Session>(handed(std::move(session)));
    }
    auto session = account::prepare_account_for_game(context, home);
    const auto offline = account::offline_player_name(accounts);
    // With neither a session file nor an offline name there is nobody to play. The empty answer
    // makes `client_command` ask for a username.
    if (!session.session_file && !offline) return std::optional<Session>();
    Session who = handed(std::move(session));
    // The offline name is kept only when there is no session file, so an online start is not
    // announced as offline.
    if (!who.session_file) who.offline_name = offline;
    return std::optional<Session>(std::move(who));
}

base::Result<Prepared> prepare_torvane(const Context& context, const Request& request,
                                       const instances::ListedInstance& instance) {
    const run_context::Folders& folders = context.folders;
    // This copy is changed below for a chosen account, and `who_plays`, the offline name and the
    // skin variables all read it. Change the selection before any of them runs.
    auto accounts = account::load_accounts(folders);
    std::optional<std::string> chosen;
    if (request.account) {
        const account::Account* found = account::find_account(accounts, *request.account);
        if (!found)
            return base::fail(fmt::format("No signed-in account {}. See `torvane-launcher account`.",
                                          base::lossy_text(*request.account)));
        // The request may give a name or a UUID; from here on the account is known by its UUID
        // alone.
        chosen = found->uuid;
        // For this start only: the saved selection stays as it is.
        TORVANE_TRY(account::select_player(accounts, account::Online{found->uuid}));
    }
    // Turns the optional string into an optional view for the version look-up. The view points
    // into `tag`, which lives for the length of the call.
    auto resolve = [&](const std::optional<std::string>& tag) {
        return game_builds::resolve_game_version(folders, tag ? std::optional<std::string_view>(*tag) : std::nullopt);
    };
    TORVANE_TRY_ASSIGN(auto tag, instances::instance_game_version(instance, request.version, resolve));
    const auto session = web(context);
    const auto accounts_context = account_context(context, *session);
    const auto& facts = context.facts;
    // Checked before `who_plays` prepares a session, so a build this computer cannot run is
    // refused with no session files to take back.
    TORVANE_TRY(game_builds::check_game_architecture(folders, tag, facts.host));
    // `who_plays` is an argument, so it has finished before the body of `client_command` starts.
    // That is why a later refusal in there needs the callback that removes the session files.
    TORVANE_TRY_ASSIGN(auto command,
                       client_command(folders, tag, who_plays(accounts_context, accounts, chosen), chosen.has_value(),
                                      [] { account::remove_session_files(); }, facts, context.note,
                                      context.playing_offline, context.keychain_notice));
    const fs::path game_home = folders.game_home();
    // A pack's home is checked beside the game home: one index serves both.
    const auto registry = context.registry ? context.registry : run_registry();
    sweep_revoked(folders, game_home, session, registry);
    // Called back with the pack's folder if the instance needs a home of its own. The revoked
    // content check then runs on that home too, with the same session and index as the game home.
    auto home_pack = [&](const fs::path& pack_folder) {
        return content::play_home_pack(game_home, pack_folder,
                                       [&](const fs::path& home) { sweep_revoked(folders, home, session, registry); });
    };
    const auto roots = instances::checked_roots(game_home, folders.launcher_home());
    TORVANE_TRY_ASSIGN(auto play_folder, instances::instance_play_folder(instance, game_home, roots.check_manifest, home_pack));
    // Without a play folder the command keeps the folder it was built with. With one, the
    // command's folder and `TORVANE_HOME` must name the same home, and the folder's arguments go
    // before the words of this start.
    if (play_folder) {
        if (context.note)
            for (const auto& line : play_folder->notes) context.note(line);
        command.folder = play_folder->home;
        command.set("TORVANE_HOME", play_folder->home.string());
        command.arguments.insert(command.arguments.end(), play_folder->arguments.begin(), play_folder->arguments.end());
    }
    TORVANE_TRY(add_start_words(command, request, instance));
    if (!request.agent) {
        // Reads the selection in `accounts`, so an account chosen for this start counts here and
        // not the saved one.
        if (auto name = account::offline_player_name(accounts)) add(command, {"--name", *name});
        for (const auto& [name, value] :
             skins::offline_skin_env(accounts, skins::offline_skins_dir(folders.launcher_home())))
            command.set(name, value);
    }
    // Must come before the return below, which moves `command` away. The program named here is the
    // game's own, as launch options are applied only when the game starts.
    auto hooks = instances::instance_hook_env(instance, command.program);
    return Prepared{instance, std::move(tag), std::move(command), std::move(hooks)};
}

base::Result<Prepared> prepare_java(const Context& context, const Request& request,
                                    const instances::ListedInstance& instance) {
    // Options that Java Edition cannot honour refuse the start instead of being dropped silently.
    // A server and extra arguments are accepted and used below.
    if (request.version || request.world || request.creative || request.join || request.account)
        return base::fail(fmt::format("{} plays Minecraft: Java Edition: --version, --world, --creative, --join "
                                      "and --account are for Torvane instances.",
                                      instance.name));
    std::optional<std::string> address;
    // A server given by name or list position becomes an address here, before the launch is
    // described.
    if (request.server) address = server_list::java_server_address(instance.folder, *request.server);
    const auto session = web(context);
    launch::JavaLaunch java;
    java.name = instance.name;
    java.java = instance.java;
    java.folder = instance.folder;
    java.launcher_home = context.folders.launcher_home();
    java.server = address;
    // The keychain's refusal of this start's renewed sign-in, told to this
    // start's caller even when the start then fails.
    std::optional<std::string> notice;
    // Captures locals by reference, so it may only be called while this function runs. It writes
    // `notice` as a side effect, which is why `notice` is declared before it and read after the
    // launch command is made.
    java.session = [&]() -> base::Result<mojang::Player> {
        TORVANE_TRY_ASSIGN(auto auth, account::prepare_java_auth(account_context(context, *session), notice));
        return mojang::Player{auth.name, auth.uuid, auth.access_token, auth.xuid};
    };
    java.fetch = launch::download_to_memory(*session);
    java.mojang_files = launch::download_minecraft_files(*session);
    java.progress = context.progress;
    auto game = launch::java_launch_command(java);
    // Told before the failure check, because a failed launch would otherwise return without
    // passing the notice on.
    if (notice) context.note(*notice);
    if (!game) return base::fail(std::move(game).error());
    auto command = launch::child_command(*game);
    command.arguments.insert(command.arguments.end(), request.arguments.begin(), request.arguments.end());
    auto hooks = instances::instance_hook_env(instance, command.program);
    // The empty tag marks a Java Edition start, which has no Torvane build.
    return Prepared{instance, {}, std::move(command), std::move(hooks)};
}

}  // namespace

// A string view need not end in a null character, so the length is passed along with the pointer.
void line_on_stderr(std::string_view line) { std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data()); }

void progress_on_stderr(const base::ProgressReport& report) {
    // Reports without text are skipped, so they leave no blank lines.
    if (!report.text.empty()) line_on_stderr(report.text);
}

base::Result<Prepared> prepare(const Context& context, const Request& request) {
    const auto roots = instances::checked_roots(context.folders.game_home(), context.folders.launcher_home());
    instances::ListedInstance instance;
    // A named instance that cannot be loaded fails the start; it does not fall back to the
    // selected one.
    if (request.instance) {
        TORVANE_TRY_ASSIGN(instance, instances::load_instance(roots, *request.instance));
    } else {
        instance = instances::selected_instance(roots);
    }
    // An agent plays the client under its control: a Java Edition instance is
    // refused by the build's choice.
    if (instance.java && !request.agent) return prepare_java(context, request, instance);
    return prepare_torvane(context, request, instance);
}

}  // namespace play
