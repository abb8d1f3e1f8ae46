/*
 * Turns the shell's server state into plain data for drawing: rows, the open server's card, two
 * share addresses and the players online. The page and panel builders take the shell as const and
 * write only into what they return; the two functions that change state settle the open server and
 * handle a row click. Settling belongs before building, since the builder neither opens a server
 * nor moves the tab in the state. Rows and card read their status from one shared map, while the
 * tab, the copied text and its time come from the shell's server page.
 */
#include "launcher_view/servers/glass_servers.hpp"

#include <algorithm>
#include <chrono>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "launcher_view/servers/flat_server_tabs.hpp"
#include "launcher_view/shell/shell_state.hpp"

namespace launcher_view {
namespace {

namespace sm = shell_messages;

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// A server no poll has answered for yet has no entry and gets a default ServerState, so callers
// need no check of their own.
sm::ServerState status_of(const Shell& shell, const std::string& id) {
    const auto found = shell.servers.statuses.find(id);
    return found == shell.servers.statuses.end() ? sm::ServerState{} : found->second;
}

// The phase is tested before the crash count: a stopped server is Neutral even after crashes, and
// a running one with 1 crash is a Warning. A phase that is neither also gives Warning.
DotTone tone_of(const sm::ServerState& status) {
    if (status.phase == "stopped") return DotTone::Neutral;
    if (status.phase == "running" && status.crashes == 0) return DotTone::Success;
    return DotTone::Warning;
}

// A mode without a label here is shown as it is written, and an empty one stays empty so that
// joined() drops it.
std::string mode_label(std::string_view mode) {
    if (mode == "survival") return tr("Survival");
    if (mode == "creative") return tr("Creative");
    if (mode == "adventure") return tr("Adventure");
    return std::string(mode);
}

// Empty parts leave no stray separator: "Survival", "" and "up to 8 players" give "Survival · up
// to 8 players".
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& part : parts) {
        if (part.empty()) continue;
        out += (out.empty() ? "" : " \u00B7 ") + part;
    }
    return out;
}

std::string players_line(const sm::ServerState& status, std::string_view text) {
    return i18n::translate_with(text, {{"online", std::to_string(status.players.size())},
                                       {"max", std::to_string(status.max_players.value_or(0))}});
}

// The player count always leads; a figure the status lacks is left out, not shown as zero. A tps
// of 19.96 is rounded to "20.0 TPS".
std::string live_detail(const sm::ServerState& status) {
    std::vector<std::string> parts = {players_line(status, "{online} of {max} players")};
    if (status.tps) parts.push_back(i18n::translate_with("{tps} TPS", {{"tps", fmt::format("{:.1f}", *status.tps)}}));
    if (status.mspt)
        parts.push_back(i18n::translate_with("{ms} ms a tick", {{"ms", fmt::format("{:.1f}", *status.mspt)}}));
    if (status.rss_bytes) parts.push_back(server_memory_text(*status.rss_bytes));
    return joined(parts);
}

// The open server's mode as its settings (or an edit of them) say, else what
// its server.toml named when the list was read.
std::string stopped_game_mode(const ServersState& s, const HostedServer& server, bool open) {
    // server_setting_text is given no server, so its answer may be used for the open one only;
    // other rows must pass false. An empty answer falls through to the listed mode.
    if (open)
        if (auto mode = server_setting_text(s, "world.game_mode"); !mode.empty()) return mode;
    return server.game_mode;
}

std::string stopped_detail(const ServersState& s) {
    const auto max = server_setting_text(s, "server.max_players");
    return joined({mode_label(server_setting_text(s, "world.game_mode")), server_setting_text(s, "world.name"),
                   max.empty() ? std::string() : i18n::translate_with("up to {max} players", {{"max", max}})});
}

// Needs s.open to be set, as it is dereferenced unchecked; glass_servers_page calls this only
// after finding the open server in the list.
GlassServersPage::Card card_of(const Shell& shell, const HostedServer& server, const FlatServerDetail& detail) {
    const auto& s = shell.servers;
    const auto status = status_of(shell, s.open->id);
    GlassServersPage::Card card;
    card.tone = tone_of(status);
    // Wider than the row's test: each phase but "stopped" counts, so a server between the two
    // phases already shows live figures and the waiting console text.
    card.running = status.phase != "stopped";
    card.status = server_status_label(status);
    if (card.running && status.uptime_seconds)
        card.status += " \u00B7 " + i18n::translate_with("up {time}", {{"time", uptime_label(*status.uptime_seconds)}});
    card.name = server.name;
    card.detail = card.running ? live_detail(status) : stopped_detail(s);
    card.busy = detail.busy;
    if (status.crashes > 0)
        card.crash_note = i18n::translate_with("The game crashed {count} times and was restarted by itself.",
                                               {{"count", std::to_string(status.crashes)}});
    card.busy_line = detail.busy_line;
    // The fix label depends on an error being shown, and may still be absent: a busy port with
    // free_port 0 offers none.
    if (s.page_error) {
        card.problem = *s.page_error;
        card.fix = server_problem_action(s);
    }
    card.notice = s.page_notice;
    // Dropped once stopped, because the next start applies the saved settings anyway.
    if (card.running) card.restart_note = detail.restart_note;
    card.console_empty = card.running ? tr("Waiting for the server's log\u2026")
                                      : tr("The console shows up here once the server starts.");
    return card;
}

}  // namespace

std::string server_stopped_label(std::string_view game_mode) {
    if (game_mode.empty()) return tr("Stopped");
    return i18n::translate_with("{mode} \u00B7 stopped", {{"mode", mode_label(game_mode)}});
}

bool settle_glass_servers(Shell& shell, const std::vector<HostedServer>& servers) {
    auto& page = shell.server_page;
    if (page.tab == ServerTab::Overview) page.tab = ServerTab::Players;
    // False means that no server was opened; the tab may still have changed just above.
    if (shell.servers.open || servers.empty()) return false;
    open_listed_server(shell, servers.front());
    // Opening starts on Overview, which this page shows as Players.
    shell.server_page.tab = ServerTab::Players;
    return true;
}

void open_server_row(Shell& shell, const std::vector<HostedServer>& servers, std::size_t index) {
    // The index comes from a drawn row, and the list may have become shorter since.
    if (index >= servers.size()) return;
    auto& s = shell.servers;
    s.page_error.reset();
    s.problem.reset();
    s.page_notice.reset();
    // Without a last poll time poll_servers skips its waiting period, so the status is asked on
    // its next run.
    s.poll_at.reset();
    open_listed_server(shell, servers[index]);
    settle_glass_servers(shell, servers);
}

GlassServersPage glass_servers_page(const Shell& shell, const std::vector<HostedServer>& servers,
                                    const settings::Settings& settings, const std::optional<std::string>& lan,
                                    Instant now) {
    const auto& s = shell.servers;
    GlassServersPage page;
    page.title = tr("Servers");
    page.subtitle = tr("Host a world for your friends with buttons and no commands. The same program runs on a VPS.");
    page.adding = s.creating;
    const HostedServer* open = nullptr;
    // Matched by folder. The pointer refers into the caller's list, and comparing addresses below
    // marks at most one row as selected.
    if (s.open)
        if (auto found = std::ranges::find(servers, s.open->folder, &HostedServer::folder); found != servers.end())
            open = &*found;
    for (std::size_t i = 0; i < servers.size(); ++i) {
        const auto& server = servers[i];
        const auto status = status_of(shell, server.folder);
        const bool selected = open == &server;
        std::string detail;
        if (status.phase == "running")
            detail = players_line(status, "{online} of {max} online");
        else if (status.phase == "stopped")
            detail = server_stopped_label(stopped_game_mode(s, server, selected));
        else
            detail = server_status_label(status);
        // The number in the id is the position in this list, the same index open_server_row
        // expects.
        page.rows.push_back({"server-row-" + std::to_string(i), server.name, std::move(detail), tone_of(status), selected});
    }
    if (open) {
        page.card = card_of(shell, *open, flat_server_detail(shell, shell.server_page));
        page.address = server_lan_address(lan, server_game_port(shell));
        const auto& copied = shell.server_page;
        page.address_copied = copied.copied_text == page.address && copied.copied_at &&
                              now - *copied.copied_at < std::chrono::seconds(2);
        const auto tab = shell.server_page.tab;
        // Whatever is neither Settings nor Backups becomes 1, so an Overview tab that was not
        // settled still draws as Players.
        page.tab = tab == ServerTab::Settings ? 2 : tab == ServerTab::Backups ? 3 : 1;
    } else {
        page.empty_text = tr("No server yet. Create one: it takes a few seconds, and with the defaults (tick the EULA, "
                             "press Create) you get a friends-only survival world.");
        page.empty_error = s.page_error;
    }
    page.partner = partner_banner(settings);
    return page;
}

GlassAddressPanel glass_address_panel(const Shell& shell, const ServerFacts& facts, Instant now) {
    // The flat Overview's reading of the check and of the join address.
    const auto overview = flat_server_overview(shell, facts, now);
    GlassAddressPanel panel;
    const GlassAddressPanel::Button check{"ts-check", tr("Check again")};
    // While the check is running there is no button; cases 1 to 3 pair one action with "Check
    // again"; any other value counts as connected and gives the join address instead of buttons.
    switch (overview.sharing) {
        case 0: panel.internet_text = tr("Looking for Tailscale\u2026"); break;
        case 1:
            panel.internet_text = i18n::translate_with(
                "Install Tailscale: friends anywhere join without opening your router (free, only the people you "
                "invite). Or forward TCP port {port} to this computer.",
                {{"port", std::to_string(server_game_port(shell))}});
            panel.buttons = {{"ts-install", tr("Install Tailscale")}, check};
            break;
        case 2:
            panel.internet_text = tr("Tailscale is installed but not running. Open it and switch it on.");
            panel.buttons = {{"ts-open", tr("Open Tailscale")}, check};
            break;
        case 3:
            panel.internet_text = tr("Tailscale is installed. Sign in with your own account in Tailscale (Torvane never "
                                     "sees it), then come back here.");
            panel.buttons = {{"ts-login", tr("Sign in to Tailscale")}, check};
            break;
        default: {
            panel.internet_text = tr("Through Tailscale. Only the friends you invite can reach it.");
            panel.join_address = overview.join_address;
            const auto& copied = shell.server_page;
            // Both addresses share one copied text and time, so copying a different one ends this
            // tick early; at exactly 2 s it is gone too.
            panel.join_copied = copied.copied_text == overview.join_address && copied.copied_at &&
                                now - *copied.copied_at < std::chrono::seconds(2);
        }
    }
    // A failed "Open Tailscale" or sign-in says why whatever the state: the flat look's rule.
    if (overview.notice) {
        panel.notice = overview.notice->text;
        panel.notice_error = overview.notice->error;
    }
    // The list is this function's own copy, so names and faces can be moved out of it. A stopped
    // server leaves the panel's list empty.
    if (auto players = flat_server_players(shell, facts); !players.stopped)
        for (auto& player : players.online)
            panel.online.push_back({std::move(player.name), std::move(player.face), tr(player.op ? "Operator" : "Friend")});
    return panel;
}

}  // namespace launcher_view
