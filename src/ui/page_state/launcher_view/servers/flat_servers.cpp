/*
 * Turns the shell's server state and a list of hosted servers into the plain values the Servers
 * page shows, and applies that page's own changes back to the shell. The folder is a server's
 * identity throughout: list_servers and open_listed_server pass it as the id, which is why a row's
 * status can be looked up by folder. settle_servers_page may open or close a server, while
 * flat_servers_page only reads, so a page built before settling still shows the earlier state.
 */
#include "launcher_view/servers/flat_servers.hpp"

#include <algorithm>
#include <utility>

#include "i18n/i18n.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace launcher_view {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// A server without a recorded status gets a default ServerState, so callers need no check of their
// own.
shell_messages::ServerState status_of(const Shell& shell, const std::string& id) {
    const auto found = shell.servers.statuses.find(id);
    return found == shell.servers.statuses.end() ? shell_messages::ServerState{} : found->second;
}

}  // namespace

// With home "/home/ann/" the trailing slash goes first; "/home/ann/mc" then leaves "/mc", loses
// its slash and becomes "~/mc", and the home folder itself becomes "~/". A home of "/" keeps its
// one slash, so "/srv/mc" leaves "srv/mc" with no slash in front, which is why the component check
// exempts that home.
std::string display_path(std::string_view path, std::string_view home) {
    while (home.size() > 1 && home.back() == '/') home.remove_suffix(1);
    if (home.empty() || !path.starts_with(home)) return std::string(path);
    auto rest = path.substr(home.size());
    // Whole components only: "/home/ann" is not the start of "/home/anna".
    if (!rest.empty() && rest.front() != '/' && home != "/") return std::string(path);
    if (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
    return "~/" + std::string(rest);
}

// The order of the tests is the priority: a step under way hides the phase, and a crash hides the
// pause, so a running server that is paused and has crashes at 1 reads as restarted. A phase not
// named here reads as Stopped.
std::string server_status_label(const shell_messages::ServerState& status) {
    if (status.busy) return i18n::translate_with("Updating: {step}", {{"step", *status.busy}});
    if (status.phase == "running" && status.crashes > 0) return tr("Running \u00B7 restarted after a crash");
    if (status.phase == "running" && status.paused) return tr("Running \u00B7 paused while nobody plays");
    if (status.phase == "running") return tr("Running");
    if (status.phase == "starting") return tr("Starting");
    if (status.phase == "stopping") return tr("Stopping");
    if (status.phase == "restarting") return tr("Restarting");
    return tr("Stopped");
}

FlatServersPage flat_servers_page(const Shell& shell, const std::vector<HostedServer>& servers, std::string_view home) {
    const auto& s = shell.servers;
    FlatServersPage page;
    if (s.open) {
        const auto listed = std::ranges::find(servers, s.open->folder, &HostedServer::folder);
        if (listed != servers.end()) {
            const auto status = status_of(shell, s.open->id);
            page.open = FlatServersPage::Open{
                .name = listed->name,
                .folder = display_path(listed->folder, home),
                .status = server_status_label(status),
                .running = status.phase != "stopped",
                .starting = s.starting_id == s.open->id,
                .console = {s.console_lines.begin(), s.console_lines.end()},
                .progress = {s.progress_lines.begin(), s.progress_lines.end()},
                .running_panel = status.phase == "running",
                .notice = s.page_notice,
            };
        }
    }
    page.title = tr("Servers");
    page.subtitle = tr("Host a world for your friends on this computer. Create one, press Start, and give them the "
                       "address.");
    page.adding = s.creating;
    // The notice has one place at a time: page.open already carries it when a server's page shows.
    if (!page.open) page.list_notice = s.page_notice;
    // The create dialog shows its own failure.
    if (s.page_error && (!shell.create_dialog || page.open))
        page.problem = FlatServersPage::Notice{*s.page_error, server_problem_action(s)};
    for (const auto& server : servers) {
        const auto status = status_of(shell, server.folder);
        // Any phase but stopped shows the count instead of the folder: three players with a limit
        // of 20 give "3 of 20 players", and an absent limit is written as 0.
        const std::string second =
            status.phase == "stopped"
                ? display_path(server.folder, home)
                : i18n::translate_with("{online} of {max} players",
                                       {{"online", std::to_string(status.players.size())},
                                        {"max", std::to_string(status.max_players.value_or(0))}});
        // Two servers may share a name (a second "My server" gets its own
        // folder), and then their Open buttons share an id: the button opens
        // the server of its own row's folder all the same.
        page.rows.push_back({"server-open-" + server.name, server.name, server.folder,
                             server_status_label(status) + " \u00B7 " + second});
    }
    if (servers.empty())
        page.empty_text = tr("No server yet. Create one: it takes a few seconds, and with the defaults (tick the EULA, "
                             "press Create) you get a friends-only survival world.");
    return page;
}

void list_servers(Shell& shell, const std::vector<HostedServer>& servers) {
    auto& listed = shell.servers.server_list;
    listed.clear();
    // A server is known by its folder: two of one name keep their own statuses.
    for (const auto& server : servers) listed.push_back({server.folder, server.folder});
}

void open_listed_server(Shell& shell, const HostedServer& server) {
    open_server(shell, server.folder, server.folder);
    shell.shown_server = server.folder;
}

bool settle_servers_page(Shell& shell, const std::vector<HostedServer>& listed, bool glass) {
    auto& s = shell.servers;
    if (shell.page != Page::Servers) return false;
    // The first showing uses up the flag whatever the list holds, so a list that is empty then and
    // gains its single server later does not open it by itself.
    const bool first = !std::exchange(s.page_visited, true);
    if (first && !s.open && listed.size() == 1) {
        open_listed_server(shell, listed.front());
        return true;
    }
    // Taken off the list by another program: the flat page shows the list
    // again. A list still being read may not hold a server just made.
    if (!glass && !s.hosted_reading && s.open &&
        std::ranges::find(listed, s.open->folder, &HostedServer::folder) == listed.end()) {
        // open_listed_server sets shown_server along with opening, so the two are also cleared
        // together.
        s.open.reset();
        shell.shown_server.reset();
    }
    return false;
}

void dismiss_server_problem(Shell& shell) {
    // page_notice is left alone, so dismissing a failure does not remove what another action
    // reported.
    shell.servers.problem.reset();
    shell.servers.page_error.reset();
}

std::optional<PartnerBanner> partner_banner(const settings::Settings& settings) {
    if (settings.partner_hidden) return std::nullopt;
    return PartnerBanner{settings.partner_seen_secs >= partner_seen_limit};
}

void hide_partner(Shell& shell, settings::Settings& settings, const ShellHooks& hooks) {
    settings.partner_hidden = true;
    // The flag is already set here and stays set when saving fails, so the banner is gone from
    // these settings either way. Without a save hook the choice lives in memory only, and an
    // earlier save error is left as it was.
    if (!hooks.save_settings) return;
    if (auto saved = hooks.save_settings(settings)) shell.settings_save_error.reset();
    else shell.settings_save_error = saved.error().message();
}

}  // namespace launcher_view
