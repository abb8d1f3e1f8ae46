// The flat look's page of one hosted server as plain data: its header (state,
// controls, busy line, restart note, figures), its tabs, the Settings tab's
// rows and the Backups tab with the server programs' updates, and what each
// control changes. The record it reads is `Shell::servers`; what the page
// keeps between frames is `ServerPageChoices`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launcher_view/shared/animations.hpp"
#include "shell_messages/server_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;
struct ServersState;

enum class ServerTab : std::uint8_t { Overview, Players, Settings, Backups };

struct ServerPageChoices {
    // The open server these belong to: another one starts them afresh.
    std::optional<std::string> folder;
    ServerTab tab = ServerTab::Overview;
    // What the player typed into the message and port fields; until then
    // they show the setting's value.
    std::optional<std::string> motd_field;
    std::optional<std::string> port_field;
    // The running action's words for the busy line, and what the page says
    // when it ends well (the server program's actions carry no notice).
    std::optional<std::string> busy_label;
    std::optional<std::string> done_notice;
    std::optional<std::string> restore_armed;  // the backup whose Restore was clicked once
    // "Delete server…" was clicked: the name field and Move to trash show.
    bool delete_armed = false;
    std::string delete_typed;
    // The Players tab's name field and its check's message.
    std::string player_typed;
    std::optional<std::string> player_error;
    // The text a Copy button last copied, and when.
    std::optional<std::string> copied_text;
    std::optional<Instant> copied_at;
};

// A setting's text: the newest pending change of the key, else the value the
// server program reported (a JSON text as it is, anything else as JSON), else "".
std::string server_setting_text(const ServersState& servers, std::string_view dotted_key);
// Memory in use: gigabytes with two decimals and " GB".
std::string server_memory_text(std::uint64_t bytes);
// How long a server has been up: "59 s", "59 min", "1 h 01 min", "1 d 0 h".
std::string uptime_label(std::uint64_t seconds);
// A backup's title and kind (possibly empty) from the name the server program gave it.
struct BackupLabels {
    std::string title;
    std::string kind;
};
BackupLabels backup_labels(std::string_view name);
// The plain words that name a setting's key in the restart note (the key itself
// when unknown), translated.
std::string server_setting_label(std::string_view dotted_key);

struct FlatServerDetail {
    ServerTab tab = ServerTab::Overview;
    // The title block: "← All servers" (left out with one server or none
    // while the create dialog is open), the state with its uptime, its
    // square's tone, and the crashes' note.
    bool back_link = true;
    std::string status_line;
    enum class Tone : std::uint8_t { Success, Accent, Muted };
    Tone status_tone = Tone::Muted;
    std::optional<std::string> crash_note;
    bool stopped = true;
    bool busy = false;
    std::optional<std::string> busy_line;  // "{label}… {newest progress line}"
    std::optional<std::string> restart_note;
    struct Figure {
        std::string value;
        std::string label;
    };
    std::vector<Figure> figures;

    // The Settings tab: its one message while the settings are not there, else its rows.
    std::optional<std::string> settings_message;
    struct Option {
        std::string id;
        std::string label;
        std::string value;
        bool selected = false;
        std::string name;  // the untranslated label the strip names and translates
    };
    struct Step {
        std::string id;
        bool active = false;
        std::int64_t target = 0;
    };
    struct Row {
        enum class Control : std::uint8_t { Field, Choice, Stepper, Switch };
        std::string label = {};
        std::string description = {};
        Control control = Control::Field;
        std::string key = {};  // the setting, or the switch's id
        // Field: its id, text, placeholder, width and Save button's id.
        std::string field = {};
        std::string text = {};
        std::string placeholder = {};
        int width = 0;
        std::string save = {};
        std::vector<Option> options = {};
        std::string prefix = {};  // Choice: the strip's id, its options' ids "{prefix}-{name}"
        Step less = {};
        Step more = {};
        std::int64_t number = 0;
        bool on = false;
        bool active = true;
    };
    std::vector<Row> settings;

    // The Backups tab.
    std::string backup_hint;
    std::optional<std::string> backups_too_old;
    bool auto_backup = false;
    std::string auto_backup_text;
    bool restore_notice = false;
    struct Backup {
        std::string id;  // "restore-{index}"
        std::string name;
        std::string title;
        std::string detail;
        bool armed = false;
    };
    std::vector<Backup> backups;
    // The updates section.
    std::string version_text;
    std::optional<std::string> newer_tag;  // "Update now" to it, else "Check for updates"
    bool checking = false;
    std::optional<Row> keep_versions;
};

FlatServerDetail flat_server_detail(const Shell& shell, const ServerPageChoices& page);

// The Settings tab's last row: the open server (named `name` in the list, ""
// when it is not listed) moved to the trash once its name is typed exactly.
// The gate says why it cannot be now: not stopped, running in the
// background, or something still running or unsaved (or its details not
// read yet).
struct ServerDeleteRow {
    bool armed = false;
    bool can_arm = false;
    bool can_confirm = false;
    std::optional<std::string> gate;
    std::string typed;
    // "Type {name} to confirm." around the name.
    std::string prompt_before;
    std::string name;
    std::string prompt_after;
};
std::optional<std::string> server_delete_gate(const Shell& shell);
ServerDeleteRow server_delete_row(const Shell& shell, const ServerPageChoices& page, std::string_view name);
void arm_server_delete(Shell& shell);
void cancel_server_delete(Shell& shell);
void type_server_delete(Shell& shell, std::string text);
// Move to trash: only with the gate open and the name typed byte for byte.
void confirm_server_delete(Shell& shell, const ShellHooks& hooks, std::string_view name);

// The page's choices follow the open server: a newly opened one starts with
// the first tab and the fields seeded again; an action that ended well says
// its notice.
void settle_server_page(Shell& shell);
void choose_server_tab(Shell& shell, ServerTab tab);
// A setting changed on the page: pending (replacing an earlier change of the
// key), shown at once and saved.
void set_server_setting(Shell& shell, const ShellHooks& hooks, std::string_view dotted_key, std::string value);
enum class ServerField : std::uint8_t { Motd, Port };
// What is typed into a field shows in its row; Save and Enter are the
// window's field dispatch, which reads the field itself.
void type_server_field(Shell& shell, ServerField field, std::string text);
// A stepper's button, when its target is within the row's bounds.
void step_server_setting(Shell& shell, const ShellHooks& hooks, std::string_view id);
// The switches "pvp", "online-mode", "background", "auto-backup" and "friends-only".
void flip_server_switch(Shell& shell, const ShellHooks& hooks, std::string_view id);
// A server action with its busy words and its notice when it ends well.
void run_page_action(Shell& shell, const ShellHooks& hooks, std::string label, std::vector<std::string> args,
                     std::optional<std::string> notice = std::nullopt);
void restart_server(Shell& shell, const ShellHooks& hooks);
// "Restore" arms a backup; on the armed one it restores it; Cancel disarms.
void restore_backup(Shell& shell, const ShellHooks& hooks, std::size_t index);
void cancel_restore(Shell& shell);
void check_for_server_update(Shell& shell, const ShellHooks& hooks);
void update_server_now(Shell& shell, const ShellHooks& hooks);

}  // namespace launcher_view
