// The hosted servers' jobs: the server program's actions in a server's
// folder, the panels' statuses and console lines, console commands, a folder
// added to the list and a server moved to the trash. They answer on the
// servers channel; a server this window started is kept in its record, so
// the window stops it as it quits.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "game_builds/game_commands.hpp"
#include "i18n/i18n.hpp"
#include "json/codec.hpp"
#include "json/reader.hpp"
#include "platform/threads.hpp"
#include "run_context/folders.hpp"
#include "servers/hosting.hpp"
#include "heads/heads.hpp"
#include "instance_service/instance_service.hpp"
#include "servers/panel.hpp"
#include "servers/programs.hpp"
#include "servers/servers.hpp"
#include "shell_messages/server_requests.hpp"
#include "window_jobs/server_jobs.hpp"
#include "window_jobs/request_of.hpp"

namespace window_jobs {
namespace {

namespace sm = shell_messages;
namespace fs = std::filesystem;

// The server program's `update --check --json` answer.
struct UpdateCheck {
    std::optional<std::string> installed;
    bool available = false;
    std::optional<std::string> newest;
};

}  // namespace
}  // namespace window_jobs

template <>
struct json::Describe<window_jobs::UpdateCheck> {
    static constexpr std::string_view name = "UpdateCheck";
    static constexpr std::array fields = {json::field<&window_jobs::UpdateCheck::installed>("installed"),
                                          json::field<&window_jobs::UpdateCheck::available>("available",
                                                                                            json::defaulted),
                                          json::field<&window_jobs::UpdateCheck::newest>("newest")};
};

namespace window_jobs {
namespace {

fs::path home_of(const Context& context) { return context.folders.launcher_home(); }

std::string not_running() { return std::string(i18n::translate("The server isn't running.")); }

sm::ServerState state_of(const servers::ServerStatus& status) {
    sm::ServerState state;
    state.phase = status.phase;
    for (const auto& player : status.players) state.players.push_back({player.name, player.uuid, player.ping});
    state.max_players = status.max_players;
    state.tps = status.tps;
    state.mspt = status.mspt;
    state.rss_bytes = status.rss_bytes;
    state.uptime_seconds = status.engine_uptime_seconds;
    state.crashes = status.crashes;
    state.last_crash = status.last_crash;
    state.paused = status.paused;
    state.installed = status.installed;
    state.available = status.available;
    state.busy = status.busy;
    if (status.last) state.last_update = status.last->first;
    return state;
}

sm::ServerProblem problem_kind(servers::ProblemKind kind) {
    switch (kind) {
        case servers::ProblemKind::PortInUse: return sm::ServerProblem::PortInUse;
        case servers::ProblemKind::GameFilesMissing: return sm::ServerProblem::GameFilesMissing;
        case servers::ProblemKind::EulaNeeded: return sm::ServerProblem::EulaNeeded;
        case servers::ProblemKind::DidNotStart: break;
    }
    return sm::ServerProblem::DidNotStart;
}

sm::ServerMsg::ActionDone problem_of(const servers::ServerProblem& problem) {
    sm::ServerMsg::ActionDone done;
    done.error = problem.message;
    if (problem.kind) done.problem = problem_kind(*problem.kind);
    done.free_port = problem.free_port;
    return done;
}

// Runs the server program with `args` in the folder, each output line a
// progress line; a start or stop this window asked for is noted in its record.
// A start is noted before the program runs, so a window closed while the
// server is still starting asks it to stop too; one that fails is taken out
// again, since it started nothing.
void run_action(const Context& context, const fs::path& folder, const std::vector<std::string>& args,
                const Post& post) {
    const bool starting = context.started_servers && !args.empty() && args.front() == "start";
    const bool noted = starting && context.started_servers->add(folder);
    auto ran = servers::run_server_command_with_progress(
        home_of(context), folder, args, [&](const base::ProgressReport& report) {
            post(sm::ServerMsg::Output{std::string(report.text)});
        });
    if (!ran) {
        if (noted) context.started_servers->remove(folder);
        post(problem_of(ran.error()));
        return;
    }
    if (context.started_servers && !args.empty() && args.front() == "stop") context.started_servers->remove(folder);
    post(sm::ServerMsg::ActionDone{std::string(), std::nullopt, std::nullopt, 0});
}

void start_server(const Context& context, const sm::ServerStart& job, const Post& post) {
    if (!post(sm::ServerMsg::Output{std::string(i18n::translate("A new world takes a minute the first time"))})) return;
    run_action(context, job.folder, {"start"}, post);
}

void server_action(const Context& context, const sm::ServerAction& job, const Post& post) {
    run_action(context, job.folder, job.args, post);
}

sm::ServerMsg action_failed(const json::Value&, std::string sentence) {
    return sm::ServerMsg::ActionDone{std::nullopt, std::move(sentence), std::nullopt, 0};
}

void statuses(const Context&, const sm::ServerStatuses& job, const Post& post) {
    sm::ServerMsg::Statuses answer;
    for (const auto& server : job.servers)
        answer.statuses.push_back({server.id, state_of(servers::query_server_status(server.folder))});
    post(answer);
}

sm::ServerMsg statuses_failed(const json::Value&, std::string) { return sm::ServerMsg::Statuses{}; }

// The open server's state and its console since the request's position. The
// two requests go out together, so a panel that never answers shows the
// server stopped after one request's limit, not two. Its player files and
// faces come along, read here rather than by the page's drawing.
void open_status(const Context& context, const sm::ServerStatus& job, const Post& post) {
    sm::ServerMsg::Status answer{job.id, {}, {}, job.since};
    if (const auto endpoint = servers::read_panel_endpoint(job.folder)) {
        std::optional<servers::PanelLogs> logs;
        auto reading = platform::start_thread("server-logs", [&] { logs = servers::read_panel_logs(*endpoint, job.since); });
        const auto status = servers::panel_status(*endpoint);
        reading.join();
        if (status) answer.status = state_of(*status);
        if (logs) {
            answer.lines = std::move(logs->lines);
            answer.next = logs->next;
        }
    }
    sm::ServerFacts asked{.folder = job.folder, .uuids = {}};
    for (const auto& player : answer.status.players)
        if (!player.uuid.empty()) asked.uuids.push_back(player.uuid);
    if (auto facts = server_facts(context, asked)) answer.facts = sm::value_of(*facts);
    post(answer);
}

sm::ServerMsg open_status_failed(const json::Value& request, std::string) {
    return sm::ServerMsg::Status{request_or_empty<sm::ServerStatus>(request).id, {}, {}, 0};
}

// Only a server with its panel file runs; without one nothing is sent.
void send_command(const Context&, const sm::ServerCommand& job, const Post& post) {
    const auto endpoint = servers::read_panel_endpoint(job.folder);
    if (!endpoint) {
        post(sm::ServerMsg::CommandOutput{{}, not_running()});
        return;
    }
    auto lines = servers::panel_send_command(*endpoint, job.command);
    if (lines) post(sm::ServerMsg::CommandOutput{std::move(*lines), std::nullopt});
    else post(sm::ServerMsg::CommandOutput{{}, lines.error().message()});
}

sm::ServerMsg command_failed(const json::Value&, std::string sentence) {
    return sm::ServerMsg::CommandOutput{{}, std::move(sentence)};
}

void read_pvp(const Context&, const sm::ServerPvp& job, const Post& post) {
    std::optional<std::vector<std::string>> lines;
    if (const auto endpoint = servers::read_panel_endpoint(job.folder))
        if (auto said = servers::panel_send_command(*endpoint, "gamerule pvp")) lines = std::move(*said);
    post(sm::ServerMsg::PvpRule{lines ? pvp_answer(*lines) : sm::PvpState::NotKnown});
}

sm::ServerMsg pvp_failed(const json::Value&, std::string) { return sm::ServerMsg::PvpRule{sm::PvpState::NotKnown}; }

// The panel's one-time login link goes straight to the browser from here:
// the panel may take its time to answer, and the link, which signs the
// player in, never crosses to the window.
void open_panel(const Context&, const sm::ServerPanel& job, const Post& post) {
    const auto endpoint = servers::read_panel_endpoint(job.folder);
    if (!endpoint) {
        post(sm::ServerMsg::PanelOpened{});
        return;
    }
    auto link = servers::panel_login_link(*endpoint);
    if (!link) {
        post(sm::ServerMsg::PanelOpened{link.error().message()});
        return;
    }
    // The opener's failure names the link; the notice must not show its token.
    if (!desktop_seams::open_link(*link)) {
        post(sm::ServerMsg::PanelOpened{std::string(i18n::translate("Could not open the web panel in a browser."))});
        return;
    }
    post(sm::ServerMsg::PanelOpened{});
}

sm::ServerMsg panel_failed(const json::Value&, std::string sentence) { return sm::ServerMsg::PanelOpened{std::move(sentence)}; }

// An existing server folder joins the list: the server programs made ready
// when missing, `init` run only when the folder holds no server.toml.
void add_server(const Context& context, const sm::ServerAdd& job, const Post& post) {
    const auto fail = [&](std::string sentence) { post(sm::ServerMsg::ServerReady{std::nullopt, std::nullopt, std::move(sentence)}); };
    const fs::path folder = job.folder;
    if (!servers::installed_server_program(home_of(context))) {
        if (!job.version) return fail(std::string(i18n::translate("Install a Torvane version first.")));
        if (auto ready = servers::ensure_server_programs(context.folders, *job.version); !ready)
            return fail(ready.error().message());
    }
    std::error_code error;
    if (!fs::is_regular_file(folder / "server.toml", error))
        if (auto init = servers::run_server_program(home_of(context), folder, {"init", "--yes"}); !init) {
            // The server program's own failure, with the fix it offers.
            sm::ServerMsg::ServerReady failed{std::nullopt, std::nullopt, init.error().message};
            if (init.error().kind) failed.problem = problem_kind(*init.error().kind);
            failed.free_port = init.error().free_port;
            post(failed);
            return;
        }
    servers::Entry entry{job.name, folder, std::nullopt};
    if (auto added = servers::add_server_entry(home_of(context), entry); !added) return fail(added.error().message());
    post(sm::ServerMsg::ServerReady{entry.name, entry.dir.string(), std::nullopt});
}

sm::ServerMsg add_failed(const json::Value&, std::string sentence) {
    return sm::ServerMsg::ServerReady{std::nullopt, std::nullopt, std::move(sentence)};
}

void delete_server(const Context& context, const sm::ServerDelete& job, const Post& post) {
    auto deleted = servers::delete_server(home_of(context), job.folder);
    if (deleted && context.started_servers) context.started_servers->remove(job.folder);
    post(sm::ServerMsg::Deleted{job.folder, deleted ? std::nullopt : std::optional(deleted.error().message())});
}

sm::ServerMsg delete_failed(const json::Value& request, std::string sentence) {
    return sm::ServerMsg::Deleted{request_or_empty<sm::ServerDelete>(request).folder, std::move(sentence)};
}

// A new hosted server from the create dialog, each step a progress line.
void create_server(const Context& context, sm::ServerCreate job, const Post& post) {
    servers::ServerCreation creation;
    creation.name = std::move(job.name);
    creation.game_mode = std::move(job.game_mode);
    creation.difficulty = std::move(job.difficulty);
    creation.players = std::move(job.players);
    if (job.world)
        creation.world = servers::CopiedWorld{*job.world};
    else
        creation.world = servers::NewWorld{std::move(job.seed)};
    creation.max_players = std::clamp<std::uint32_t>(job.max_players, 1, sm::max_server_players);
    creation.whitelist = job.whitelist;
    creation.online_mode = job.online_mode;
    creation.accept_eula = job.accept_eula;
    auto created = servers::create_hosted_server(context.folders, creation, job.version,
                                                 [&](const base::ProgressReport& report) {
                                                     post(sm::ServerMsg::Output{std::string(report.text)});
                                                 });
    if (!created) {
        const auto& problem = created.error();
        sm::ServerMsg::ServerReady failed{std::nullopt, std::nullopt, problem.message};
        if (problem.kind) failed.problem = problem_kind(*problem.kind);
        failed.free_port = problem.free_port;
        post(failed);
        return;
    }
    post(sm::ServerMsg::ServerReady{created->name, created->dir.string(), std::nullopt});
}

// The game files an installed build prepared, copied in for the servers
// (the server programs set up from that build when there are none yet).
void copy_game_files(const Context& context, const sm::ServerGameFiles& job, const Post& post) {
    if (!post(sm::ServerMsg::Output{
            i18n::translate_with("Copying the game files prepared for Torvane {version}", {{"version", job.version}})}))
        return;
    if (auto ready = servers::ensure_server_programs(context.folders, job.version); !ready) {
        post(sm::ServerMsg::ActionDone{std::nullopt, ready.error().message(), std::nullopt, 0});
        return;
    }
    post(sm::ServerMsg::ActionDone{std::string(i18n::translate("The game files are ready. Press Start again.")), std::nullopt,
                           std::nullopt, 0});
}

// The open server's settings, backups and log-on task. Backups that cannot
// be listed are none; settings that cannot be read say why.
void read_details(const Context& context, const sm::ServerDetailsAsk& job, const Post& post) {
    sm::ServerMsg::Details details;
    details.id = job.id;
    if (auto output = servers::run_server_program(home_of(context), job.folder, {"config", "--json"}); !output) {
        details.settings_error = output.error().message;
    } else if (auto settings = json::parse(base::unicode::trim(*output)); !settings) {
        details.settings_error = settings.error().text();
    } else {
        details.settings = std::move(*settings);
    }
    if (auto backups = servers::list_server_backups(home_of(context), job.folder))
        for (auto& backup : *backups) details.backups.push_back({std::move(backup.name), backup.bytes, backup.modified});
    details.background = servers::server_task_exists(job.folder);
    post(details);
}

sm::ServerMsg details_failed(const json::Value& request, std::string sentence) {
    sm::ServerMsg::Details details;
    details.id = request_or_empty<sm::ServerDetailsAsk>(request).id;
    details.settings_error = std::move(sentence);
    return details;
}

// A setting's name goes on the server program's command line before "=":
// one that reads as an option, or holds "=", would set something else.
bool plain_setting_key(std::string_view key) {
    if (key.empty() || key.front() == '-') return false;
    return std::ranges::none_of(key, [](char c) { return c == '=' || static_cast<unsigned char>(c) < 0x20; });
}

void save_settings(const Context& context, const sm::ServerSaveSettings& job, const Post& post) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& setting : job.settings) {
        if (!plain_setting_key(setting.key)) {
            sm::ServerMsg::SettingsSaved refused;
            refused.error = i18n::translate_with("\"{key}\" isn't a setting of this server.", {{"key", setting.key}});
            post(refused);
            return;
        }
        pairs.emplace_back(setting.key, setting.value);
    }
    sm::ServerMsg::SettingsSaved saved;
    if (auto applied = servers::set_server_config(home_of(context), job.folder, pairs); !applied) {
        saved.error = applied.error().message;
    } else {
        saved.applied = std::move(applied->applied);
        saved.restart = std::move(applied->restart);
        saved.running = applied->running;
    }
    post(saved);
}

sm::ServerMsg save_failed(const json::Value&, std::string sentence) {
    sm::ServerMsg::SettingsSaved saved;
    saved.error = std::move(sentence);
    return saved;
}

void check_update(const Context& context, const sm::ServerUpdateCheck& job, const Post& post) {
    sm::ServerMsg::UpdateCheck info;
    auto output = servers::run_server_program(home_of(context), job.folder, {"update", "--check", "--json"});
    if (!output) {
        info.error = output.error().message;
    } else if (auto check = json::decode_bytes<UpdateCheck>(base::unicode::trim(*output)); !check) {
        info.error = check.error().text();
    } else {
        info.installed = std::move(check->installed);
        info.available = check->available;
        info.newest = std::move(check->newest);
    }
    post(info);
}

sm::ServerMsg update_check_failed(const json::Value&, std::string sentence) {
    sm::ServerMsg::UpdateCheck info;
    info.error = std::move(sentence);
    return info;
}

}  // namespace

sm::PvpState pvp_answer(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& line : lines) joined += (joined.empty() ? "" : " ") + line;
    const auto text = base::unicode::trim_end(joined);
    if (text.ends_with("true")) return sm::PvpState::On;
    if (text.ends_with("false")) return sm::PvpState::Off;
    return sm::PvpState::NotKnown;
}

bool StartedServers::add(const fs::path& folder) {
    std::lock_guard lock(mutex_);
    for (const auto& known : folders_)
        if (servers::same_server_path(known, folder)) return false;
    folders_.push_back(folder);
    return true;
}

void StartedServers::remove(const fs::path& folder) {
    std::lock_guard lock(mutex_);
    std::erase_if(folders_, [&](const fs::path& known) { return servers::same_server_path(known, folder); });
}

std::vector<fs::path> StartedServers::take() {
    std::lock_guard lock(mutex_);
    return std::exchange(folders_, {});
}

// Read under the lock: two polls asking at once read the picture once.
std::string PlayerFaces::face(const std::string& text, const std::function<std::string()>& read) {
    std::lock_guard lock(mutex_);
    if (const auto found = faces_.find(text); found != faces_.end()) return found->second;
    return faces_.emplace(text, read()).first->second;
}

void ServerStops::join() {
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
    threads_.clear();
}

ServerStops send_server_stops(StartedServers& started, std::chrono::milliseconds limit) {
    std::vector<std::thread> threads;
    for (auto& folder : started.take())
        threads.push_back(platform::start_thread("server-stop", [folder = std::move(folder), limit] {
            // One limit for the whole stop, the systemd question included.
            const auto deadline = std::chrono::steady_clock::now() + limit;
            if (servers::server_task_exists(folder, limit)) return;
            const auto endpoint = servers::read_panel_endpoint(folder);
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (endpoint && left.count() > 0) servers::panel_stop(*endpoint, left);
        }));
    return ServerStops(std::move(threads));
}

namespace {

// Only a listed server's folder is read or written, so no other path the
// window names reaches the disk.
base::Result<fs::path> listed_folder(const Context& context, const std::string& named) {
    const fs::path folder(named);
    const auto listed = servers::load_servers(home_of(context));
    if (folder.empty() || std::ranges::none_of(listed, [&](const servers::Entry& entry) {
            return servers::same_server_path(entry.dir, folder);
        }))
        return base::fail(fmt::format("{} is not a server this launcher lists", folder.string()));
    return folder;
}

}  // namespace

base::Result<void> accept_listed_server_eula(const Context& context, const sm::ServerEula& request) {
    TORVANE_TRY_ASSIGN(auto folder, listed_folder(context, request.folder));
    return game_builds::accept_server_eula(folder);
}

namespace {

void agree_to_eula(const Context& context, const sm::ServerEula& job, const Post& post) {
    sm::ServerMsg::EulaAgreed answer{job.folder};
    if (auto agreed = accept_listed_server_eula(context, job); !agreed) answer.error = agreed.error().message();
    post(answer);
}

sm::ServerMsg eula_failed(const json::Value& request, std::string sentence) {
    return sm::ServerMsg::EulaAgreed{request_or_empty<sm::ServerEula>(request).folder, std::move(sentence)};
}

void list_hosted_servers(const Context& context, const json::Value&, const Post& post) {
    sm::ServerMsg::ServersListed answer;
    for (const auto& entry : servers::load_servers(home_of(context)))
        // A stopped server's line names its game mode, which only its files know.
        answer.servers.push_back({entry.name, entry.dir.string(), servers::read_server_game_mode(entry.dir)});
    post(answer);
}

// The create dialog's worlds, read off the window's thread: each one's
// level.dat is opened, and with the details each world's files are measured.
void list_create_worlds(const Context& context, const sm::ServerCreateWorlds& job, const Post& post) {
    auto listed = instance_service::game_worlds(context.folders, job.details);
    sm::ServerMsg::CreateWorldsListed answer;
    for (auto& world : listed.worlds) {
        sm::CreateWorld one{std::move(world.name), world.folder.string()};
        std::error_code ec;
        if (fs::is_regular_file(world.folder / "icon.png", ec)) one.icon = (world.folder / "icon.png").string();
        if (const auto row = std::ranges::find(listed.rows, world.folder, &worlds::WorldRow::path); row != listed.rows.end()) {
            one.title = row->name;
            one.mode = row->mode;
            one.size = row->size;
        }
        answer.worlds.push_back(std::move(one));
    }
    post(answer);
}

// A fault lists no world: the dialog offers a new one.
sm::ServerMsg create_worlds_failed(const json::Value&, std::string) { return sm::ServerMsg::CreateWorldsListed{}; }

sm::ServerMsg list_failed(const json::Value&, std::string sentence) {
    return sm::ServerMsg::ServersListed{{}, std::move(sentence)};
}

}  // namespace

base::Result<sm::ServerFactsReply> server_facts(const Context& context, const sm::ServerFacts& request) {
    TORVANE_TRY_ASSIGN(auto folder, listed_folder(context, request.folder));
    sm::ServerFactsReply answer;
    answer.ops = servers::read_player_list(folder, "ops.json");
    for (const auto& entry : servers::read_player_entries(folder, "whitelist.json"))
        answer.allowed.push_back({entry.name, entry.uuid});
    answer.banned = servers::read_player_list(folder, "banned-players.json");
    // Faces from the default skins of the game files the server programs use,
    // read once a run.
    const auto game_files = servers::game_files_dir(servers::server_runtime_dir(home_of(context)), run_context::game_minecraft_version);
    const auto read_face = [&](const std::string& uuid) {
        std::string hex;
        if (const auto head = heads::default_skin_for_uuid(game_files, uuid))
            for (const auto byte : *head) hex += fmt::format("{:02x}", byte);
        return hex;
    };
    const auto add_face = [&](const std::string& uuid) {
        if (uuid.empty() || answer.faces.contains(uuid)) return;
        answer.faces.emplace(uuid, context.faces ? context.faces->face(uuid, [&] { return read_face(uuid); })
                                                 : read_face(uuid));
    };
    for (const auto& uuid : request.uuids) add_face(uuid);
    for (const auto& one : answer.allowed) add_face(one.uuid);
    answer.lan = servers::local_lan_address();
    // The release the launcher's own server programs are, for a server whose status names none.
    answer.runtime = servers::installed_server_runtime(home_of(context));
    return answer;
}

std::span<const Job> server_jobs() {
    static const std::vector<Job> table = {
        typed_job<sm::ServerStart, start_server>(action_failed),
        typed_job<sm::ServerAction, server_action>(action_failed),
        typed_job<sm::ServerStatuses, statuses>(statuses_failed),
        typed_job<sm::ServerStatus, open_status>(open_status_failed),
        typed_job<sm::ServerCommand, send_command>(command_failed),
        typed_job<sm::ServerPvp, read_pvp>(pvp_failed),
        typed_job<sm::ServerAdd, add_server>(add_failed),
        typed_job<sm::ServerDelete, delete_server>(delete_failed),
        typed_job<sm::ServerPanel, open_panel>(panel_failed),
        typed_job<sm::ServerCreate, create_server>(add_failed),
        typed_job<sm::ServerGameFiles, copy_game_files>(action_failed),
        typed_job<sm::ServerDetailsAsk, read_details>(details_failed),
        typed_job<sm::ServerSaveSettings, save_settings>(save_failed),
        typed_job<sm::ServerUpdateCheck, check_update>(update_check_failed),
        {sm::ServerList::job, list_hosted_servers, nullptr, nullptr, list_failed},
        typed_job<sm::ServerEula, agree_to_eula>(eula_failed),
        typed_job<sm::ServerCreateWorlds, list_create_worlds>(create_worlds_failed),
    };
    return table;
}

}  // namespace window_jobs
