// The flat look's Servers page as plain data: the list of hosted servers with
// each one's state, the problem notice of the last failed action, and the
// open server's page while its entry is listed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/record.hpp"
#include "shell_messages/server_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// A hosted server of servers.json: its name (the page's id for it) and folder.
struct HostedServer {
    std::string name;
    std::string folder;
    std::string game_mode = {};  // as its server.toml names it when listed; empty: none
    bool operator==(const HostedServer&) const = default;
};

// A path as the player reads it: under the home folder "~/" and the rest;
// anything else (a sibling that only starts like it, no home) unchanged.
std::string display_path(std::string_view path, std::string_view home);

// A server's state in words, by its phase.
std::string server_status_label(const shell_messages::ServerState& status);

struct FlatServersPage {
    std::string title;
    std::string subtitle;
    bool adding = false;  // "Add a server folder…" is inert while one is added
    struct Notice {
        std::string message;
        std::optional<std::string> fix;  // the fix's button label; none: only Dismiss
    };
    // The last failed action's notice, on the list and on the open server's page.
    std::optional<Notice> problem;
    // What the last action said when it ended with no server open (a server moved to the trash).
    std::optional<std::string> list_notice;
    struct Row {
        std::string id;  // "server-open-" + the name
        std::string name;
        std::string folder;
        std::string detail;
    };
    std::vector<Row> rows;
    std::optional<std::string> empty_text;
    // The open server, when its entry is still listed: its page shows instead.
    struct Open {
        std::string name;
        std::string folder;
        std::string status;
        bool running = false;  // not stopped: Stop rather than Start
        bool starting = false;
        std::vector<std::string> console;
        std::vector<std::string> progress;
        bool running_panel = false;  // running: its web panel can be opened
        std::optional<std::string> notice;
    };
    std::optional<Open> open;
};

FlatServersPage flat_servers_page(const Shell& shell, const std::vector<HostedServer>& servers, std::string_view home);

// The list the status poll reads, as the page lists the servers.
void list_servers(Shell& shell, const std::vector<HostedServer>& servers);
// A row's "Open": that server's page.
// The Servers page as it is shown: its first showing in the run opens the
// only server listed; in the flat look an open server no longer listed
// closes. True when a server was opened (its details are to be read).
bool settle_servers_page(Shell& shell, const std::vector<HostedServer>& listed, bool glass);

void open_listed_server(Shell& shell, const HostedServer& server);
// The problem notice's Dismiss: gone until an action fails again (a failure
// with no fix offered is a notice with only Dismiss).
void dismiss_server_problem(Shell& shell);

// The partner's banner on the list: none once the player hid it; its hide
// pill only after the card was offered for three minutes.
struct PartnerBanner {
    bool hide = false;
};
std::optional<PartnerBanner> partner_banner(const settings::Settings& settings);
// The pill's click: hidden for good, saved; a failed save is the banner's error.
void hide_partner(Shell& shell, settings::Settings& settings, const ShellHooks& hooks);

}  // namespace launcher_view
