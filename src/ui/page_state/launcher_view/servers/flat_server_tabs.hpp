// The open server's Overview and Players tabs in the flat look as plain data,
// and what their controls change. Both read the server's player files and
// this computer's address afresh on every draw (`ServerFacts`, answered by
// the program), so what is on disk is what shows.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.hpp"
#include "launcher_view/shared/animations.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

struct ServerFacts {
    std::vector<std::string> ops;
    struct Allowed {
        std::string name;
        std::string uuid = {};
    };
    std::vector<Allowed> allowed;
    std::vector<std::string> banned;
    // A uuid's face as 512 hexadecimal digits; empty when there is none.
    std::map<std::string, std::string> faces;
    std::optional<std::string> lan_address;
};
// The program's answer read leniently: anything missing is empty.
ServerFacts server_facts_from(const json::Value& answer);

// The port of the server's settings when it is a non-negative whole number, else 25565.
std::uint16_t server_game_port(const Shell& shell);
// "localhost:{port}" without a network address, else the address, a colon
// and the port (the default one too: friends copy it whole).
std::string server_lan_address(const std::optional<std::string>& lan, std::uint16_t port);

struct FlatServerPlayers {
    std::string online_heading;
    std::optional<std::string> online_empty;
    struct Online {
        std::string name;
        std::string face;
        std::optional<std::string> detail;
        bool op = false;
    };
    std::vector<Online> online;
    bool stopped = true;
    bool busy = false;
    bool friends_only = true;
    std::string friends_text;
    std::string typed;
    std::optional<std::string> field_error;
    struct Allowed {
        std::string name;
        std::string face;
        bool known = false;  // a uuid is there, so the face's box shows it
        std::optional<std::string> detail;
        bool op = false;
        bool listed = false;  // on whitelist.json: it has Remove
    };
    std::vector<Allowed> allowed;
    std::optional<std::string> banned_note;
    std::vector<std::string> banned;
};
FlatServerPlayers flat_server_players(const Shell& shell, const ServerFacts& facts);

// A name the game takes: 3 to 16 ASCII letters, digits or underscores.
bool is_minecraft_name(std::string_view name);
void type_player_name(Shell& shell, std::string text);
// "Let in" and Enter: the trimmed name checked, the field emptied, then the
// server program adds it to the list.
void let_player_in(Shell& shell, const ShellHooks& hooks);
// The frame's values: the player's name and whether the row showed an operator.
void change_operator(Shell& shell, const ShellHooks& hooks, const std::string& name, bool op);
void remove_allowed_player(Shell& shell, const ShellHooks& hooks, const std::string& name);
// "kick", "ban" or "pardon" of a player, while the server runs.
void player_command(Shell& shell, const ShellHooks& hooks, std::string_view verb, const std::string& name);
void flip_friends_only(Shell& shell, const ShellHooks& hooks, bool was_on);

struct FlatServerOverview {
    std::string address;
    std::string copy_label;
    std::string elsewhere;
    struct Chip {
        std::string name;
        std::string face;
    };
    std::vector<Chip> online;
    // The Tailscale card: 0 looking, 1 not installed, 2 not running, 3 sign-in
    // needed, 4 connected.
    int sharing = 0;
    std::string sharing_text;
    std::optional<std::string> sharing_reason;
    std::string join_address;
    std::string join_copy_label;
    std::string join_line;
    struct Notice {
        std::string text;
        bool error = false;
    };
    std::optional<Notice> notice;
    struct ConsoleLine {
        std::string text;
        bool command = false;  // an echoed command, in the highlight colour
    };
    std::vector<ConsoleLine> console;
    std::optional<std::string> console_empty;
    bool command_field = false;
};
FlatServerOverview flat_server_overview(const Shell& shell, const ServerFacts& facts, Instant now);

// What a Copy button copied and when: its label reads "Copied" for 2 s.
void note_copied(Shell& shell, std::string text, Instant now);
// "Open Tailscale" and "Sign in to Tailscale" ended: the next pump tick checks
// again; `error` is why the app did not open.
void tailscale_app_opened(Shell& shell, std::optional<std::string> error);

}  // namespace launcher_view
