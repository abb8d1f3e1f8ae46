// The flat look's create-a-server dialog as plain data: its record (every
// choice with its default, so ticking the EULA and Create is enough), what
// each control changes, the request Create sends, and the dialog's status.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell_messages/server_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// A single-player world of the game: a folder of saves holding a level.dat.
struct SaveWorld {
    std::string name;
    std::filesystem::path folder;
    std::optional<std::filesystem::path> icon = std::nullopt;  // its icon.png, when it has one
    bool operator==(const SaveWorld&) const = default;
};
// A world's title (its level name) and detail ("Torvane · Survival · 12 kB").
struct WorldLabel {
    std::string title;
    std::string detail;
};

struct CreateDialog {
    std::vector<SaveWorld> worlds;
    std::optional<std::filesystem::path> world;  // the world copied when not a new one
    std::string game_mode = "survival";
    std::string difficulty = "normal";
    std::uint32_t max_players = 10;
    bool new_world = true;
    bool friends_only = true;
    bool check_accounts = true;
    bool eula = false;
    bool eula_warning = false;
    // The three fields: the name (its default wholly selected), the seed, the friends.
    std::string name;
    std::string seed;
    std::string friends;
    std::string default_name;
    bool sent = false;  // a creation of this dialog runs
    // The glass look adds friends one at a time (`friends` is then the name
    // being typed) and shows each world's title and detail.
    bool glass = false;
    std::vector<std::string> friend_names;
    std::map<std::filesystem::path, WorldLabel> world_details;
};

// Opening starts over: the default name from how many servers there are, the
// player's own name as the first friend, the newest world picked for a copy.
void open_create_dialog(Shell& shell, std::size_t servers, std::string own_name, std::vector<SaveWorld> worlds);
// The game's worlds read for the open dialog in the background (every
// level.dat is opened), with the glass rows' details when it is the glass one.
void read_create_worlds(Shell& shell, const ShellHooks& hooks);
// Their answer: the open dialog's worlds, newest first, the newest picked
// for a copy unless one was; in the glass look each labelled with its level
// name, game mode and size.
void take_create_worlds(Shell& shell, shell_messages::ServerMsg::CreateWorldsListed listed);
// Cancel, the close button and Escape; never while a creation runs.
void close_create_dialog(Shell& shell);
// A chip of a choice ("create-world", "create-mode", "create-difficulty",
// "create-who") and its key; keys not offered change nothing.
void choose_create_option(Shell& shell, std::string_view choice, std::string_view key);
void step_create_players(Shell& shell, int step);
void pick_create_world(Shell& shell, std::size_t index);
void tick_create_eula(Shell& shell);
enum class CreateField : std::uint8_t { Name, Seed, Friends };
void type_create_field(Shell& shell, CreateField field, std::string text);
// The friends typed: split at commas and blanks, each name once, after those listed.
std::vector<std::string> create_friends(std::vector<std::string> listed, std::string_view typed);
// Create (and Enter in the fields): the EULA ticked, else the reminder;
// then the creation with the selected version, one at a time.
void create_server(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& version);
// After the pump: a creation that ended well closes the dialog (the new
// server's page opens); one that failed keeps every choice.
void settle_create_dialog(Shell& shell);

struct FlatCreateDialog {
    struct Chip {
        std::string id;
        std::string label;
        bool selected = false;
    };
    struct Choice {
        std::string id;
        std::vector<Chip> chips;
    };
    std::vector<Choice> choices;  // world, game mode, difficulty, who can join
    bool new_world = true;
    struct WorldRow {
        std::string id;
        std::string name;
        bool selected = false;
    };
    std::vector<WorldRow> worlds;
    std::optional<std::string> no_world;  // copying with no world to copy
    std::string players;
    // The steppers beside it, inert at 1 and at 100.
    bool fewer = false;
    bool more = false;
    bool friends_only = true;
    bool eula = false;
    bool eula_warning = false;
    bool busy = false;
    std::string name;
    std::string seed;
    std::string friends;
    std::string status;
    bool status_danger = false;
    // "Prepare the game files" beside a failure that lacks them.
    std::optional<std::string> fix;
};

std::optional<FlatCreateDialog> flat_create_dialog(const Shell& shell);

}  // namespace launcher_view
