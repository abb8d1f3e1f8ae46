#include "launcher_view/servers/servers_state.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <type_traits>
#include <utility>

#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_server_page.hpp"
#include "launcher_view/shell/shell_state.hpp"
#include "list_steps/list_steps.hpp"
#include "shell_messages/instance_calls.hpp"
#include "shell_messages/server_calls.hpp"
#include "shell_messages/server_requests.hpp"

namespace launcher_view {
namespace {

using namespace std::chrono_literals;
namespace sm = shell_messages;

constexpr auto open_poll_period = 1s;
constexpr auto list_poll_period = 3s;

}  // namespace

void read_hosted_servers(Shell& shell, const ShellHooks& hooks) {
    auto& s = shell.servers;
    if (s.hosted_reading) {
        s.hosted_again = true;
        return;
    }
    s.hosted_reading = static_cast<bool>(start_job(hooks, sm::ServerList{}));
}

void open_server(Shell& shell, const std::string& id, const std::string& folder) {
    auto& s = shell.servers;
    // The server shown opened again (its row clicked once more) keeps its
    // page: a change waiting for the running save is not lost.
    if (s.open && std::filesystem::path(s.open->folder) == std::filesystem::path(folder)) return;
    // Changes that wait for the running save stay with the server they were made for.
    if (s.open && s.open->folder != folder && !s.pending_settings.empty())
        s.held_settings = ServersState::HeldSettings{s.open->folder, std::move(s.pending_settings)};
    s.open = ServersState::Listed{id, folder};
    // A notice is about the server it was said of.
    s.page_notice.reset();
    s.console_lines.clear();
    s.console_next = 0;
    s.facts.reset();
    s.pvp = sm::PvpState::NotKnown;
    s.pvp_asked = false;
    s.command_reply.reset();
    s.poll_at.reset();  // the next run reads it at once
    s.settings.reset();
    s.settings_error.reset();
    s.backups.clear();
    s.background.reset();
    s.pending_settings.clear();
    s.restart_needed.clear();
    s.update.reset();
}

void close_server(Shell& shell) {
    shell.servers.open.reset();
    shell.servers.console_lines.clear();
    shell.servers.poll_at.reset();
}

base::Result<void> start_hosted_server(Shell& shell, const ShellHooks& hooks, const std::string& id,
                                       const std::string& folder) {
    auto& s = shell.servers;
    // The start applies every saved setting, even one asked for while another
    // action still runs.
    if (s.open && s.open->folder == folder) s.restart_needed.clear();
    if (s.starting_id) return busy_failure();
    TORVANE_TRY(start_job(hooks, sm::ServerStart{folder}));
    s.starting_id = id;
    s.acting_folder = folder;
    s.page_error.reset();
    s.problem.reset();
    s.page_notice.reset();
    s.progress_lines.clear();
    return {};
}

base::Result<void> run_server_action(Shell& shell, const ShellHooks& hooks, const std::string& id,
                                     const std::string& folder, const std::vector<std::string>& args) {
    auto& s = shell.servers;
    if (s.starting_id) return busy_failure();
    TORVANE_TRY(start_job(hooks, sm::ServerAction{folder, args}));
    s.starting_id = id;
    s.acting_folder = folder;
    s.page_error.reset();
    s.problem.reset();
    return {};
}

base::Result<void> send_server_command(Shell& shell, const ShellHooks& hooks, const std::string& command) {
    auto& s = shell.servers;
    if (!s.open) return base::fail("no server is open");
    // The echo shows at once; the server's own answer comes with its log.
    s.console_lines.push_back("> " + command);
    if (s.console_lines.size() > server_console_cap) s.console_lines.pop_front();
    TORVANE_TRY(start_job(hooks, sm::ServerCommand{s.open->folder, command}));
    s.command_pending = true;
    return {};
}

base::Result<void> add_server_folder(Shell& shell, const ShellHooks& hooks, const std::string& name,
                                     const std::string& folder, const std::optional<std::string>& version) {
    auto& s = shell.servers;
    if (s.creating) return busy_failure();
    TORVANE_TRY(start_job(hooks, sm::ServerAdd{folder, name, version}));
    s.creating = true;
    s.page_error.reset();
    s.problem.reset();
    return {};
}

base::Result<void> delete_hosted_server(Shell& shell, const ShellHooks& hooks, const std::string& folder) {
    auto& s = shell.servers;
    if (s.removing) return busy_failure();
    TORVANE_TRY(start_job(hooks, sm::ServerDelete{folder}));
    s.removing = true;
    return {};
}

base::Result<void> open_server_panel(Shell& shell, const ShellHooks& hooks) {
    auto& s = shell.servers;
    if (!s.open) return base::fail("no server is open");
    if (s.panel_opening) return {};  // the first click's answer is still coming
    TORVANE_TRY(start_job(hooks, sm::ServerPanel{s.open->folder}));
    s.panel_opening = true;
    return {};
}

base::Result<void> create_hosted_server(Shell& shell, const ShellHooks& hooks, const CreateAsk& ask) {
    auto& s = shell.servers;
    if (s.creating) return busy_failure();
    auto request = ask;
    request.max_players = step_most_players(ask.max_players, 0);
    TORVANE_TRY(start_job(hooks, request));
    s.creating = true;
    s.page_error.reset();
    s.problem.reset();
    s.progress_lines.clear();
    return {};
}

std::optional<std::string> server_program_version(const std::optional<std::string>& instance_pin, bool java_instance,
                                                  const std::optional<std::string>& launcher_selection,
                                                  const std::vector<std::string>& installed) {
    if (java_instance) return std::nullopt;
    const auto& played = instance_pin ? instance_pin : launcher_selection;
    if (!played || std::ranges::find(installed, *played) == installed.end()) return std::nullopt;
    return played;
}

std::uint32_t step_most_players(std::uint32_t players, int step) {
    const auto stepped = static_cast<std::int64_t>(players) + step;
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(stepped, 1, sm::max_server_players));
}

void read_server_details(Shell& shell, const ShellHooks& hooks) {
    auto& s = shell.servers;
    if (!s.open) return;
    if (auto started = start_job(hooks, sm::ServerDetailsAsk{s.open->folder, s.open->id}); !started)
        s.settings_error = started.error().message();
}

namespace {

base::Result<void> start_save(ServersState& s, const ShellHooks& hooks, const std::string& folder,
                              const std::vector<std::pair<std::string, std::string>>& pairs) {
    sm::ServerSaveSettings request{folder, {}};
    for (auto& [key, value] : list_steps::setting_pairs(pairs)) request.settings.push_back({std::string(key), std::move(value)});
    TORVANE_TRY(start_job(hooks, request));
    s.saving = true;
    s.saving_folder = folder;
    return {};
}

}  // namespace

base::Result<void> save_server_settings(Shell& shell, const ShellHooks& hooks) {
    auto& s = shell.servers;
    if (!s.open) return base::fail("no server is open");
    if (s.saving || s.pending_settings.empty()) return {};  // saved when the running save ends
    TORVANE_TRY(start_save(s, hooks, s.open->folder, s.pending_settings));
    s.pending_settings.clear();
    s.page_error.reset();
    return {};
}

base::Result<void> check_server_update(Shell& shell, const ShellHooks& hooks) {
    auto& s = shell.servers;
    if (!s.open) return base::fail("no server is open");
    if (s.updating) return busy_failure();
    TORVANE_TRY(start_job(hooks, sm::ServerUpdateCheck{s.open->folder}));
    s.updating = true;
    return {};
}

std::vector<std::string> server_folders(const std::vector<ServersState::Listed>& listed) {
    std::vector<std::string> folders;
    folders.reserve(listed.size());
    for (const auto& server : listed) folders.push_back(server.folder);
    return folders;
}

bool poll_servers(Shell& shell, const ShellHooks& hooks) {
    auto& s = shell.servers;
    if (shell.page != Page::Servers || s.poll_running || !s.poll_wanted) return false;
    const auto at = hooks.now();
    if (s.poll_at && at - *s.poll_at < (s.open ? open_poll_period : list_poll_period)) return false;
    s.poll_at = at;
    const auto started = [&] {
        if (s.open) return start_job(hooks, sm::ServerStatus{s.open->id, s.open->folder, s.console_next});
        sm::ServerStatuses request;
        const auto folders = server_folders(s.server_list);
        for (std::size_t i = 0; i < folders.size(); ++i) request.servers.push_back({s.server_list[i].id, folders[i]});
        return start_job(hooks, request);
    }();
    if (!started) return false;
    s.poll_running = true;
    return false;  // nothing shown changed yet
}

namespace {

// What the pages do with each kind of `sm::ServerMsg`, one function a kind; a
// kind added there without one here does not build.
void receive(Shell& shell, const ShellHooks& hooks, sm::ServerMsg::Status message) {
    auto& s = shell.servers;
    s.poll_running = false;
    const auto earlier = s.statuses.find(message.id);
    const bool now_running =
        message.status.phase == "running" && (earlier == s.statuses.end() || earlier->second.phase != message.status.phase);
    s.statuses[message.id] = message.status;
    // Console lines of a server that is no longer open are dropped.
    if (!s.open || s.open->id != message.id) return;
    if (now_running) {
        // The run takes the settings that waited for a restart.
        s.restart_needed.clear();
        s.pvp = sm::PvpState::NotKnown;
        s.pvp_asked = false;
    }
    for (auto& line : message.lines) {
        s.console_lines.push_back(std::move(line));
        if (s.console_lines.size() > server_console_cap) s.console_lines.pop_front();
    }
    s.console_next = message.next;
    if (message.facts) s.facts = std::move(message.facts);
    // The rule is read from a running server only.
    if (message.status.phase == "running" && s.pvp == sm::PvpState::NotKnown && !s.pvp_asked &&
        start_job(hooks, sm::ServerPvp{s.open->folder}))
        s.pvp_asked = true;
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::Statuses message) {
    auto& s = shell.servers;
    s.poll_running = false;
    // Merged: the open server's own poll and the statuses of servers
    // the list no longer polls keep their last answers.
    for (auto& one : message.statuses) s.statuses[one.id] = std::move(one.status);
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::Output message) {
    auto& s = shell.servers;
    s.progress_lines.push_back(std::move(message.line));
    while (s.progress_lines.size() > server_progress_cap) s.progress_lines.pop_front();
}

void receive(Shell& shell, const ShellHooks& hooks, sm::ServerMsg::ActionDone message) {
    auto& s = shell.servers;
    s.starting_id.reset();
    s.copying_game_files = false;
    if (!message.error) s.acting_folder.reset();
    s.poll_at.reset();
    if (message.error) {
        s.page_error = std::move(message.error);
        if (message.problem)
            s.problem = ServersState::Problem{*message.problem, message.free_port, s.acting_folder.value_or("")};
    } else if (message.notice && !message.notice->empty()) {
        s.page_notice = std::move(message.notice);
    }
    read_server_details(shell, hooks);
}

void receive(Shell& shell, const ShellHooks& hooks, sm::ServerMsg::ServerReady message) {
    auto& s = shell.servers;
    s.creating = false;
    if (message.error) {
        s.page_error = std::move(message.error);
        // Not about any listed server: the create dialog offers its fix.
        if (message.problem) s.problem = ServersState::Problem{*message.problem, message.free_port, std::string()};
        else s.problem.reset();
        return;
    }
    read_hosted_servers(shell, hooks);
    // A new server, made or added, closes an open create dialog.
    shell.create_dialog.reset();
    if (message.name && message.folder) {
        // By its folder, as a click on its row opens it: its row and card read one status.
        open_server(shell, *message.folder, *message.folder);
        // The page shows the new server, not the one a side list row named before.
        shell.shown_server = *message.folder;
        s.page_notice = *message.name + " is ready. Press Start, then give your friends the address below.";
        read_server_details(shell, hooks);
    }
}

void receive(Shell& shell, const ShellHooks& hooks, sm::ServerMsg::Deleted message) {
    auto& s = shell.servers;
    s.starting_id.reset();
    s.removing = false;
    shell.server_page.delete_armed = false;
    if (message.error) {
        s.page_error = std::move(message.error);
        return;
    }
    s.page_notice = "Server moved to the trash.";
    read_hosted_servers(shell, hooks);
    std::erase_if(s.server_list, [&](const ServersState::Listed& l) { return l.folder == message.folder; });
    // Gone from the rows at once: the list's reading may answer after the next frame.
    if (s.hosted && std::erase_if(*s.hosted, [&](const sm::ListedServer& l) { return l.folder == message.folder; }))
        s.hosted_changed = true;
    for (auto it = s.statuses.begin(); it != s.statuses.end();)
        it = it->first == message.folder ? s.statuses.erase(it) : std::next(it);
    if (s.open && s.open->folder == message.folder) close_server(shell);
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::PvpRule message) {
    auto& s = shell.servers;
    s.pvp = message.state;
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::CommandOutput message) {
    auto& s = shell.servers;
    s.command_pending = false;
    s.poll_at.reset();  // what the command changed shows at once
    if (message.error) {
        // A command that never reached the server says why in the page's header.
        s.page_error = message.error;
        s.problem.reset();
        s.command_reply = std::move(message.error);
    } else {
        std::string text;
        for (const auto& line : message.lines) text += (text.empty() ? "" : "\n") + line;
        s.command_reply = std::move(text);
    }
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::Details message) {
    auto& s = shell.servers;
    // Details of a server no longer open change nothing.
    if (!s.open || s.open->id != message.id) return;
    s.settings = std::move(message.settings);
    s.settings_error = std::move(message.settings_error);
    s.backups = std::move(message.backups);
    s.background = message.background;
}

void receive(Shell& shell, const ShellHooks& hooks, sm::ServerMsg::SettingsSaved message) {
    auto& s = shell.servers;
    s.saving = false;
    const bool of_open = s.open && s.saving_folder == s.open->folder;
    s.saving_folder.reset();
    if (message.error) {
        s.page_error = std::move(message.error);
    } else if (message.running && of_open) {
        s.restart_needed.insert(message.restart.begin(), message.restart.end());
    }
    // Changes made while it saved go next, a server left meanwhile
    // first; else the settings as they now are.
    if (auto held = std::exchange(s.held_settings, std::nullopt)) {
        if (auto saved = start_save(s, hooks, held->folder, held->pairs); !saved)
            s.page_error = saved.error().message();
    } else if (!s.pending_settings.empty()) {
        (void)save_server_settings(shell, hooks);
    } else {
        read_server_details(shell, hooks);
    }
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::UpdateCheck message) {
    auto& s = shell.servers;
    s.updating = false;
    if (message.error) {
        s.page_error = std::move(message.error);
        return;
    }
    s.update = std::move(message);
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::CreateWorldsListed message) {
    take_create_worlds(shell, std::move(message));
}

void receive(Shell& shell, const ShellHooks& hooks, sm::ServerMsg::ServersListed message) {
    auto& s = shell.servers;
    s.hosted_reading = false;
    if (!message.error) {
        s.hosted = std::move(message.servers);
        s.hosted_changed = true;
    }
    if (std::exchange(s.hosted_again, false)) read_hosted_servers(shell, hooks);
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::EulaAgreed message) {
    auto& s = shell.servers;
    if (message.error) s.page_error = std::move(message.error);
}

void receive(Shell& shell, const ShellHooks&, sm::ServerMsg::PanelOpened message) {
    auto& s = shell.servers;
    s.panel_opening = false;
    if (message.error) {
        s.page_error = std::move(message.error);
        s.problem.reset();
    }
}

}  // namespace

bool apply_server_message(Shell& shell, const ShellHooks& hooks, sm::ServerMsg message) {
    std::visit([&](auto& kind) { receive(shell, hooks, std::move(kind)); }, message);
    return true;
}

std::optional<std::string> server_problem_action(const ServersState& servers) {
    if (!servers.problem) return std::nullopt;
    switch (servers.problem->kind) {
        case problem_port_in_use:
            if (servers.problem->free_port == 0) return std::nullopt;
            return i18n::translate_with("Use port {port}", {{"port", std::to_string(servers.problem->free_port)}});
        case problem_game_files: return std::string(i18n::translate("Prepare the game files"));
        case problem_eula: return std::string(i18n::translate("I agree to the EULA"));
        case problem_did_not_start: return std::string(i18n::translate("Open the logs"));
        default: return std::nullopt;
    }
}

namespace {

// Whether the build's prepared game files are complete, as the program tells.
bool prepared(const ShellHooks& hooks, const std::string& version) {
    if (!hooks.call) return false;
    const auto answer = shell_messages::call(hooks.call, shell_messages::VersionReadiness{version});
    return answer && answer->prepared;
}

base::Result<ServerFixDone> copy_or_prepare(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& version) {
    auto& s = shell.servers;
    if (version && prepared(hooks, *version)) {
        if (s.starting_id) return ServerFixDone{};  // an action runs: the problem is gone, nothing more
        TORVANE_TRY(start_job(hooks, sm::ServerGameFiles{*version}));
        s.starting_id = s.open ? s.open->id : std::string();
        s.acting_folder = s.open ? std::optional(s.open->folder) : std::nullopt;
        s.copying_game_files = true;
        s.progress_lines.clear();
        s.page_notice.reset();
        return ServerFixDone{.busy_label = std::string(i18n::translate("Copying the game files"))};
    }
    // Nothing prepared to copy: the home page prepares the build first.
    shell.create_dialog.reset();
    switch_page(shell, Page::Home);
    if (!shell.prepare.preparing) {
        PrepareAsk ask;
        ask.version = version;
        (void)prepare_version(shell, hooks, std::move(ask));
    }
    return ServerFixDone{};
}

}  // namespace

base::Result<ServerFixDone> fix_server_problem(Shell& shell, const ShellHooks& hooks,
                                               const std::optional<std::string>& version) {
    auto& s = shell.servers;
    if (!server_problem_action(s)) return ServerFixDone{};
    const auto problem = *s.problem;
    switch (problem.kind) {
        case problem_game_files:
            s.problem.reset();
            s.page_error.reset();
            return copy_or_prepare(shell, hooks, version);
        case problem_eula:
            s.problem.reset();
            s.page_error.reset();
            if (shell.create_dialog) {
                // Written with the server when the dialog creates it.
                shell.create_dialog->eula = true;
                shell.create_dialog->eula_warning = false;
            } else if (s.open) {
                // Written in the background; a failed write is the page's error when it answers.
                if (auto started = start_job(hooks, sm::ServerEula{s.open->folder}); !started)
                    s.page_error = started.error().message();
            }
            return ServerFixDone{};
        case problem_did_not_start: {
            s.problem.reset();
            s.page_error.reset();
            shell.server_page.tab = ServerTab::Overview;
            if (!s.open) return ServerFixDone{};
            return ServerFixDone{.show_folder = (std::filesystem::path(s.open->folder) / "logs").string()};
        }
        default: break;
    }
    if (!s.open || s.open->folder != problem.folder) return base::fail(std::string(i18n::translate("Open that server first.")));
    const auto port = std::to_string(problem.free_port);
    s.problem.reset();
    s.page_error.reset();
    // A change of the port like any other: it replaces an earlier one, shows
    // at once (the address and the Port row too) and is saved; a save that
    // cannot start is the page's error.
    set_server_setting(shell, hooks, "server.port", port);
    if (s.page_error) return ServerFixDone{};
    // The port field shows the new port, not what was typed.
    shell.server_page.port_field.reset();
    s.page_notice = "The server now uses port " + port + ". Press Start again.";
    return ServerFixDone{};
}

}  // namespace launcher_view
