// Desktop shortcuts that play one instance (shell links, desktop entries,
// application bundles), the launcher's own applications-menu entry, and the
// quoting rules both need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "run_context/folders.hpp"

namespace shortcut {

// ---- Folders and the program written into entries ----

// The folders shortcuts go to.
struct Places {
    // TORVANE_LAUNCHER_DESKTOP when set and not empty, else the XDG desktop folder
    // (XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop); none without a home.
    std::optional<std::filesystem::path> desktop;
    // The applications folder that gets the menu copy of an instance's entry.
    std::optional<std::filesystem::path> menu;
};
// With `home` as the user's home folder (none: there is no home).
Places places_for(const std::optional<std::filesystem::path>& home);
// The running user's, the home taken from the environment or the password database.
Places user_places();
std::optional<std::filesystem::path> desktop_folder();
std::optional<std::filesystem::path> menu_folder();
// TORVANE_LAUNCHER_DESKTOP_EXEC when set and not empty, else the AppImage, else `program`.
std::filesystem::path desktop_entry_program(const std::filesystem::path& program);

// ---- Quoting ----

// The escapes of a desktop-entry string value: "\\", "\n", "\r", "\t".
// Other control characters have no escape: none.
std::optional<std::string> desktop_string_escape(std::string_view text);
// One argument of an Exec line, ready to write after "Exec=": between double
// quotes with '"', '`', '$' and '\' escaped, then '%' doubled and the string
// escapes applied (so a line break travels as "\n"). None for a text holding
// another control character, which an entry cannot carry.
std::optional<std::string> desktop_exec_quote(std::string_view text);
// One argument of a Windows command line, as CommandLineToArgvW splits it:
// between double quotes, a quote as \", backslashes before a quote or the end doubled.
std::string windows_quote(std::string_view text);
std::string xml_escape(std::string_view text);
// Single quotes for /bin/sh, each ' written as '\''.
std::string shell_quote(std::string_view text);

// ---- Names ----

enum class ShortcutKind : std::uint8_t { DesktopEntry = 0, AppBundle = 1, ShellLink = 2 };
std::string_view extension(ShortcutKind kind);
// The kind this build writes.
ShortcutKind native_kind();
std::string shortcut_file_name(std::string_view shown_name, ShortcutKind kind);
std::string instance_slug(std::string_view instance_name);

// ---- Writing ----

// Creates the parent folders, writes a "torvane-tmp" sibling and renames it over
// `path`; failures read "{path}: {error}".
base::Result<void> write_file_replacing(const std::filesystem::path& path, std::string_view contents);

struct LinkFields {
    std::string target;       // program path
    std::string arguments;
    std::string working_dir;  // empty: none
    std::string icon;         // icon file (index 0)
    std::string description;
};
// The shell-link file (MS-SHLLINK) of these fields; fails when a text is too long.
base::Result<std::string> lnk_bytes(const LinkFields& fields);
base::Result<void> write_lnk_shortcut(const std::filesystem::path& link, const std::filesystem::path& program,
                                          std::string_view arguments, std::string_view description);

// Text as UTF-16LE bytes (invalid UTF-8 as U+FFFD), the way links store it.
std::string utf16le(std::string_view text);
// "play --instance " and the Windows-quoted name.
std::string lnk_arguments(std::string_view instance_name);
// The instance's desktop entry; none when the name or path holds a control
// character other than a line break or tab.
std::optional<std::string> instance_desktop_entry(const std::filesystem::path& program, std::string_view instance_name,
                                                  std::string_view shown_name);

struct BundleFile {
    std::string path;  // relative to the bundle folder
    std::string contents;
    bool executable = false;
};
std::vector<BundleFile> bundle_files(const std::filesystem::path& program, std::string_view instance_name,
                                     std::string_view shown_name);

// ---- Instance shortcuts ----

inline constexpr std::string_view no_desktop_text = "This computer has no desktop folder.";

// Whether one desktop entry (file or bundle folder) is `instance_name`'s shortcut.
bool is_instance_shortcut(const std::filesystem::path& entry, std::string_view instance_name);
// The entries of one folder's listing that are `instance_name`'s shortcuts, in listing order.
std::vector<std::filesystem::path> instance_shortcut_files(std::filesystem::directory_iterator listing,
                                                           std::string_view instance_name);
// Sorted; the menu copy in `menu` is included when it belongs to the instance.
std::vector<std::filesystem::path> find_shortcuts_in(const std::filesystem::path& desktop,
                                                     const std::optional<std::filesystem::path>& menu,
                                                     std::string_view instance_name);
// Making a shortcut of `kind` in `desktop` (and its menu copy in `menu`), the
// work of create_instance_shortcut once the folders and program are known.
base::Result<std::vector<std::filesystem::path>> create_shortcut_in(
    const std::filesystem::path& desktop, const std::optional<std::filesystem::path>& menu, ShortcutKind kind,
    const std::filesystem::path& program, std::string_view instance_name, std::string_view shown_name);
std::vector<std::filesystem::path> find_instance_shortcuts(const Places& places, std::string_view instance_name);
base::Result<std::vector<std::filesystem::path>> create_instance_shortcut(const Places& places,
                                                                              const std::filesystem::path& program,
                                                                              std::string_view instance_name,
                                                                              std::string_view shown_name);
base::Result<std::vector<std::filesystem::path>> remove_instance_shortcuts(const Places& places,
                                                                               std::string_view instance_name);

// The two fields of the window's state that belong to shortcuts, and its actions.
struct Notice {
    std::string instance;
    bool failed = false;
    std::string text;
    bool operator==(const Notice&) const = default;
};
struct ShortcutState {
    std::optional<std::pair<std::string, bool>> shortcut_cache;
    std::optional<Notice> shortcut_notice;
};
bool has_instance_shortcut(ShortcutState& state, const Places& places, std::string_view instance_name);
void toggle_instance_shortcut(ShortcutState& state, const Places& places, std::string_view instance_name,
                              std::string_view shown_name, const std::filesystem::path& program);

// ---- The launcher's own menu entry ----

// XDG_DATA_HOME when absolute, else ~/.local/share; none without a home.
std::optional<std::filesystem::path> menu_data_folder();
struct MenuFile {
    std::filesystem::path path;  // relative to the menu data folder
    std::string contents;
};
std::vector<MenuFile> menu_files(const std::filesystem::path& program);
// Whether a file changed.
base::Result<bool> install_menu_entry(const std::filesystem::path& program);
base::Result<void> remove_menu_entry();
// The launcher's entries' Comment: what it is, unlike its Name.
std::string launcher_comment();
// The game's icon alone, in the hicolor theme of the menu data folder, for the
// installed launcher's shortcuts ("Icon=torvane").
base::Result<void> install_icons();
// The same taken away again, unless the menu entry is there and still uses it.
base::Result<void> remove_unused_icons();

// The `desktop-entry` command: records the choice in the settings first, so it
// holds even when the menu cannot be changed, then adds or removes the entry.
struct DesktopEntryRequest {
    bool remove = false;
    std::filesystem::path program;  // the running launcher
};
enum class DesktopEntryOutcome { InMenu, Removed };
base::Result<DesktopEntryOutcome> desktop_entry(const DesktopEntryRequest& request,
                                                    const run_context::Folders& folders);

// ---- The game's icon ----

// The icon drawn at `size` pixels as a PNG file.
std::string icon_png(unsigned size);
std::string icon_svg();
std::string icon_icns();

}  // namespace shortcut
