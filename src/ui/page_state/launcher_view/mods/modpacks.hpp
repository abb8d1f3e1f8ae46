// The Mods page's modpacks section as plain data: the import buttons and the
// progress card of the running pack job, the registry packs installed as
// profiles of their own, the imported ports and the selected port's detail
// with its tiles, actions, notes and filtered mod list; and its clicks, which
// start the program's pack jobs and calls.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "shell_messages/job_message.hpp"
#include "shell_messages/modpack_calls.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// The lists as the program's "modpacks" call answers them.
using ListedPortRow = shell_messages::ListedPortRow;
using ListedPort = shell_messages::ListedPort;
using ListedHomePack = shell_messages::ListedHomePack;

inline constexpr std::size_t pack_log_cap = 2000;

struct PacksState {
    std::vector<ListedPort> ports;
    std::vector<ListedHomePack> home_packs;
    // The lists were read since the last change; a failed read's sentence.
    bool loaded = false;
    std::optional<std::string> list_error;
    std::deque<std::string> log;
    bool busy = false;
    std::optional<std::string> message;
    std::optional<shared_enums::PortStatus> filter;  // none: All
    // A port's name, or "torvane:" and a home pack's id.
    std::optional<std::string> armed;
};

// Reads the lists when they are not loaded (the Launcher's list reload calls it each
// draw); the first port is selected when none is.
void reload_pack_lists(Shell& shell, const ShellHooks& hooks);

struct ModpacksPage {
    struct Button {
        std::string id;
        std::string label;
        bool enabled = true;
        bool danger = false;  // "Remove for good"
        // 0 accent-filled, 1 secondary, 2 text only.
        std::uint8_t kind = 1;
    };
    std::string title;  // "Your modpacks"
    std::vector<Button> imports;
    std::string import_note;
    // The progress card: "Working" or "Done", and the log's last six lines.
    std::optional<std::string> card_label;
    bool working = false;
    std::vector<std::string> card_lines;
    std::optional<std::string> message;
    struct Setting {
        std::string label;
        std::string description;
        std::vector<Button> buttons;
        bool open = false;  // the selected port: "Open" as a label
    };
    std::vector<Setting> home_packs;
    std::vector<Setting> ports;
    struct Tile {
        std::string count;
        std::string word;
        std::uint8_t status = 0;
    };
    struct Row {
        std::string label;
        std::string plain;
        std::string detail;
        std::string word;
        std::uint8_t status = 0;
    };
    struct Detail {
        std::string name;
        std::string label;
        std::string summary;
        // The coverage sentences under the header: the first stands out.
        std::vector<std::string> explanation;
        std::vector<Tile> tiles;
        std::vector<Button> actions;
        std::optional<std::string> play_message;
        std::vector<std::string> notes;
        struct Option {
            std::string id;
            std::string label;
            bool selected = false;
            int value = -1;  // -1: All
        };
        std::vector<Option> filters;
        std::vector<Row> rows;
    };
    std::optional<Detail> detail;
    std::optional<std::string> empty_note;
};

// `home`: the player's home folder, which paths are shown under as "~/".
ModpacksPage modpacks_page(const Shell& shell, std::string_view home);

// The clicks. A path the dialog answered: dropped while a pack job runs.
void start_pack_import(Shell& shell, const ShellHooks& hooks, std::string path);
// "pack-port" (no jars folder) and "pack-from" with the folder the player chose.
void port_selected_pack(Shell& shell, const ShellHooks& hooks, std::optional<std::string> jars);
// "pack-remove" and "remove-pack-{id}": the first click arms, the second on
// the same key moves the pack into the trash.
void pack_removal_click(Shell& shell, const ShellHooks& hooks, const std::string& key);
// "open-{name}", "pack-filter-{label}" (-1: All), the two Plays.
void open_port(Shell& shell, const std::string& name);
void pick_pack_filter(Shell& shell, int status);
void play_port(Shell& shell, const ShellHooks& hooks);
void play_home_pack(Shell& shell, const ShellHooks& hooks, const std::string& id);

// The pump's part: a line of the running job, and its end.
void pack_progress(Shell& shell, shell_messages::PackProgress message);
void pack_done(Shell& shell, shell_messages::PackDone message);

}  // namespace launcher_view
