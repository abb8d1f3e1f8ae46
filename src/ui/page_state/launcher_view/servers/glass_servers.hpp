// The glass look's Servers page as plain data: the list of hosted servers
// in the right column, the open server's card (or the empty state), the
// address on this network under the list, the partner panel and the tab of
// the detail panel. The tabs' own rows are the flat page's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "launcher_view/servers/flat_servers.hpp"
#include "launcher_view/shared/animations.hpp"
#include "settings/record.hpp"

namespace launcher_view {

struct Shell;

// A status dot's tone.
enum class DotTone : std::uint8_t { Success, Warning, Neutral };

struct GlassServersPage {
    std::string title;
    std::string subtitle;
    struct Row {
        std::string id;  // "server-row-{index}"
        std::string name;
        std::string detail;
        DotTone tone = DotTone::Neutral;
        bool selected = false;
    };
    std::vector<Row> rows;
    bool adding = false;  // "Add a server folder…" dimmed while a folder is added or a server made
    // No open server in the list: the empty state, with the last failure.
    std::optional<std::string> empty_text;
    std::optional<std::string> empty_error;
    struct Card {
        DotTone tone = DotTone::Neutral;
        std::string status;  // "Running · up 1 h 01 min"
        std::string name;
        std::string detail;  // the live figures, else mode · world · up to N players
        bool running = false;
        bool busy = false;
        std::optional<std::string> crash_note;
        std::optional<std::string> busy_line;
        std::optional<std::string> problem;
        std::optional<std::string> fix;  // the fix button's label; none: only Dismiss
        std::optional<std::string> notice;
        std::optional<std::string> restart_note;
        // The console's lines are the view's own property (they change apart).
        std::string console_empty;
    };
    std::optional<Card> card;
    // What friends on this network type, under the list.
    std::optional<std::string> address;
    bool address_copied = false;  // its Copy shows a tick for 2 s
    std::uint8_t tab = 1;  // 1 Players, 2 Settings, 3 Backups
    std::optional<PartnerBanner> partner;
};

// Before a frame: with servers listed and none open, the first one opens; the
// detail panel never shows Overview, so it shows Players. True when it opened one.
bool settle_glass_servers(Shell& shell, const std::vector<HostedServer>& servers);
// A list row's click: the last problem and notice go, the status is asked at
// once, and that row's server opens (the one already open stays as it is).
void open_server_row(Shell& shell, const std::vector<HostedServer>& servers, std::size_t index);

// `lan` is this computer's address on its network, when it has one.
GlassServersPage glass_servers_page(const Shell& shell, const std::vector<HostedServer>& servers,
                                    const settings::Settings& settings, const std::optional<std::string>& lan,
                                    Instant now);

struct ServerFacts;

// The address panel's parts below "On this network": "Over the internet" by
// the Tailscale check's case, and "Online now" while the server runs with
// players on it.
struct GlassAddressPanel {
    std::string internet_text;
    struct Button {
        std::string id;  // "ts-install", "ts-open", "ts-login", "ts-check"
        std::string label;
    };
    std::vector<Button> buttons;
    // Tailscale runs: what friends it is shared with type, and its Copy's tick for 2 s.
    std::optional<std::string> join_address;
    bool join_copied = false;
    // The last Tailscale action's outcome, said in the Players tab's invite
    // section (shown once Tailscale runs); `notice_error` in the danger colour.
    std::optional<std::string> notice;
    bool notice_error = false;
    struct Player {
        std::string name;
        std::string face;  // 512 hexadecimal digits, empty without one
        std::string role;  // "Operator" or "Friend"
    };
    std::vector<Player> online;
};
GlassAddressPanel glass_address_panel(const Shell& shell, const ServerFacts& facts, Instant now);

// The stopped row's text: "{mode} · stopped" by the server's game mode, else "Stopped".
std::string server_stopped_label(std::string_view game_mode);

}  // namespace launcher_view
