// The glass look's create-a-server dialog as plain data: the preview aside
// (name, picture, summary and world lines) and the form pane (name, world,
// game mode, difficulty, most players, who can join with one friend added at a
// time, the account check, the EULA and the footer's status and buttons). Its
// record is the flat dialog's; only the friends list and the worlds' labels
// are its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/servers/flat_server_create.hpp"

namespace launcher_view {

struct Shell;

// Opening starts over as the flat dialog's does, but with an empty name field
// (the placeholder shows the default), the player's own name as the first of
// the friends list and an empty friend field.
void open_glass_create_dialog(Shell& shell, std::size_t servers, std::string own_name, std::vector<SaveWorld> worlds,
                              std::map<std::filesystem::path, WorldLabel> details);
// The typed name is a new friend when, trimmed, it is 3 to 16 letters, digits
// or underscores and not already listed (letter case counts).
bool create_friend_addable(const CreateDialog& dialog);
// Enter in the friend field and its Add: the name joins the list and the
// field empties; anything else changes nothing.
void add_create_friend(Shell& shell);
// Every entry of that name leaves the list; the first one (the operator) stays.
void remove_create_friend(Shell& shell, std::size_t index);
void flip_create_accounts(Shell& shell);
// The title follows the window: 2.4 % of its width within 25.6 and 33.6 px.
double create_title_size(double window_width);

struct GlassCreateDialog {
    double title_size = 25.6;
    // The aside.
    std::string preview_name;
    std::string summary;
    std::string world_line;
    std::optional<std::filesystem::path> picture;  // the copied world's icon.png
    std::uint8_t picture_mode = 0;                 // else the built-in one: survival, creative, adventure
    struct Card {
        std::string id;
        std::string title;
        std::string detail;
        bool selected = false;
        bool enabled = true;
    };
    std::vector<Card> world_cards;  // new, copy
    bool new_world = true;
    struct WorldRow {
        std::string id;
        std::string title;
        std::string detail;
        std::optional<std::filesystem::path> icon;
        bool selected = false;
    };
    std::vector<WorldRow> worlds;
    std::vector<Card> modes;  // the game-mode tiles
    struct Chip {
        std::string id;
        std::string label;
        bool selected = false;
    };
    std::vector<Chip> difficulties;
    std::string players;
    bool fewer = true;
    bool more = true;
    std::vector<Card> who;  // friends only, anyone with the address
    bool friends_only = true;
    struct Pill {
        std::string name;
        bool operator_ = false;               // the first one
        std::optional<std::string> remove;    // "create-friend-remove-{index}"; never for the first
    };
    std::vector<Pill> friends;
    bool add_enabled = false;
    bool check_accounts = true;
    bool eula = false;
    bool eula_warning = false;
    bool busy = false;
    std::string name;
    std::string seed;
    std::string friend_text;
    enum class Tone : std::uint8_t { None, Faint, Danger };
    Tone status_tone = Tone::None;
    std::string status;
    std::optional<std::string> fix;  // "Prepare the game files" beside a failure that lacks them
};

// `home` is the user's home folder, shown as "~" in a world row without its label.
std::optional<GlassCreateDialog> glass_create_dialog(const Shell& shell, double window_width, std::string_view home);

}  // namespace launcher_view
