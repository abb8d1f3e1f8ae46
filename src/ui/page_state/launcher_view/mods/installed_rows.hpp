// The installed content of an instance as rows: the Mods page's installed
// section and the home page's Mods tab read the same program answer
// ("home-mods") and switch and remove through the same steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "settings/record.hpp"
#include "shell_messages/call_message.hpp"

namespace launcher_view {

struct Shell;
struct ShellHooks;

// An installed item, or a native mod from GitHub, as the page draws it.
struct InstalledRow {
    std::string project;
    std::string title;
    // The badge: the project's cached icon, else the title's first letter.
    std::optional<shell_messages::PictureFile> icon;
    std::string initial;
    // The verdict, the number, where it came from and the file, joined by " · ";
    // a native mod's version alone.
    std::string detail;
    // "Installed in {instance}", then a "Not ported: {item}" line for each; a
    // native mod's "Local file · {file}" or "from GitHub: {source}".
    std::vector<std::string> lines;
    // "checked: {checksum}", in the mono face; none for a native mod from GitHub.
    std::optional<std::string> checksum;
    // "Update to {version}" once the update check found one; inert while a content job runs.
    std::optional<std::string> update;
    bool update_enabled = false;
    // The switch: none for what this instance cannot switch.
    bool switchable = false;
    bool on = false;
    // Inert while its answer is awaited; a content job running refuses it with why.
    bool switch_enabled = false;
    // "Remove", or "Remove for good" once armed; a native mod's is inert
    // while a content job runs or GitHub is asked (the others refuse a busy
    // folder themselves).
    bool armed = false;
    bool remove_enabled = true;
    bool github = false;
    // A native bundle the browser installed: "Open folder" opens torvane-native-mods.
    bool open_folder = false;
    // A native bundle put in by hand; it and a GitHub mod have the native
    // controls, "native-switch-{id}" and "native-remove-{file}".
    bool local = false;
    std::string switch_id;
    std::string remove_id;
    // A GitHub mod: "Check for updates" (inert while GitHub is asked), or
    // "Update to {version}" once a newer release is known; "Source" opens its tree.
    std::optional<std::string> github_update;
    bool github_check_enabled = false;
    std::string github_source;
};

// The answer's rows for the instance named `instance` (its display name;
// `instance_id` none for the game's own) whose folder is `folder`; `armed`
// is the project whose removal waits for its second click, a native row's
// the shell's one armed native removal.
std::vector<InstalledRow> installed_rows(const Shell& shell, const std::vector<shell_messages::ModRow>& rows,
                                         const std::optional<std::string>& armed, const std::string& instance,
                                         const std::optional<std::string>& instance_id, const std::string& folder = {});

// Which list a switch or removal was asked from: Home's Mods tab or the Mods
// page. Either way its result is the mod pages' one notice (`install_result`),
// which the page's status line and the tab both show.
enum class ToldOn : std::uint8_t { HomeMods, ModsPage };
// A row's switch: a native mod's line of torvane-mods.txt or a jar's name is
// changed at once, anything else through the switch job, whose answer says
// the new state. An at-once failure is the notice and a success clears it,
// but on the Mods page a jar's success says its new state.
void switch_installed(Shell& shell, const ShellHooks& hooks, const std::string& instance_id,
                      const std::string& folder, const shell_messages::ModRow& row, ToldOn where = ToldOn::HomeMods);
// A row's removal after its second click, into the trash; done or refused,
// every list of the instance's content reads it again. True once removed.
bool remove_installed(Shell& shell, const ShellHooks& hooks, const std::string& instance_id, const std::string& project,
                      ToldOn where);
// Whether the native row whose bundle is `key` in `folder` waits for its second click.
bool native_remove_armed(const Shell& shell, const std::string& folder, const std::string& key);
// A native row's Remove on either list: the first click arms it (another
// row's arming goes), the second removes it, a bundle put in by hand by its
// file, a GitHub mod with its record.
void click_native_remove(Shell& shell, const ShellHooks& hooks, const std::string& instance_id,
                         const std::string& folder, const shell_messages::ModRow& row, ToldOn where);
// A bundle put in by hand goes to the trash by its file.
void remove_local_native(Shell& shell, const ShellHooks& hooks, const std::string& folder, const shell_messages::ModRow& row,
                         ToldOn where);
// One item's update: its project installed again by its source and id, as a
// result row's Install would, which takes the newest version.
void update_installed(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks,
                      const std::optional<std::string>& instance, const shell_messages::ModRow& row);
// A GitHub mod's update check, against its repository's newest release or commit.
void check_github_mod(Shell& shell, const ShellHooks& hooks, const std::optional<std::string>& instance,
                      const shell_messages::ModRow& row);

}  // namespace launcher_view
