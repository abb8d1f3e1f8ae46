// Finding, making and removing an instance's shortcuts, and the window's two actions.
#include "shortcut/shortcut.hpp"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "base/error.hpp"
#include "i18n/i18n.hpp"
#include "platform/folder_lists.hpp"
#include "platform/trash.hpp"

namespace fs = std::filesystem;

namespace shortcut {
namespace {

// Built from the instance's own name and not the shown one, so the copy keeps its path when the
// title changes: "My World" gives torvane-instance-My-World.desktop.
fs::path menu_copy(const fs::path& menu, std::string_view instance_name) {
    return menu / fmt::format("torvane-instance-{}.desktop", instance_slug(instance_name));
}

// Compares the written components only and never asks the file system: "a//b" equals "a/b", but a
// symbolic link and the path it leads to stay different.
bool same(const fs::path& a, const fs::path& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// A dangling link counts as present, because the link itself already occupies the name. A status
// query that fails gives false.
bool exists_unfollowed(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

constexpr std::string_view control_text = "The instance's name holds a control character, which a shortcut cannot carry.";

}  // namespace

// Uses up the listing it is given. Erasing in place keeps the survivors in listing order; sorting
// is left to find_shortcuts_in.
std::vector<fs::path> instance_shortcut_files(fs::directory_iterator listing, std::string_view instance_name) {
    auto entries = platform::list_dir_entries(std::move(listing));
    std::erase_if(entries, [&](const fs::path& entry) { return !is_instance_shortcut(entry, instance_name); });
    return entries;
}

std::vector<fs::path> find_shortcuts_in(const fs::path& desktop, const std::optional<fs::path>& menu,
                                        std::string_view instance_name) {
    std::error_code ec;
    fs::directory_iterator listing(desktop, ec);
    // A desktop that cannot be listed holds no shortcut.
    auto found = ec ? std::vector<fs::path>{} : instance_shortcut_files(std::move(listing), instance_name);
    if (menu) {
        auto copy = menu_copy(*menu, instance_name);
        if (is_instance_shortcut(copy, instance_name)) found.push_back(copy);
    }
    // If the desktop and menu folders are the same, the menu copy is found twice, once by the
    // listing and once by its fixed path. Sorting puts the two side by side, which std::unique
    // needs, as it only drops neighbours.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(), same), found.end());
    return found;
}

std::vector<fs::path> find_instance_shortcuts(const Places& places, std::string_view instance_name) {
    // Without a desktop the answer is empty, and the menu folder isn't looked at either.
    if (!places.desktop) return {};
    return find_shortcuts_in(*places.desktop, native_kind() == ShortcutKind::DesktopEntry ? places.menu : std::nullopt,
                             instance_name);
}

// On success the desktop path comes first in the result, and toggle_instance_shortcut names that
// one to the user. The menu copy, if made, follows it.
base::Result<std::vector<fs::path>> create_shortcut_in(const fs::path& desktop, const std::optional<fs::path>& menu,
                                                           ShortcutKind kind, const fs::path& program,
                                                           std::string_view instance_name, std::string_view shown_name) {
    const fs::path target = desktop / shortcut_file_name(shown_name, kind);
    std::optional<fs::path> copy;
    if (menu && kind == ShortcutKind::DesktopEntry) copy = menu_copy(*menu, instance_name);

    // Checked before anything moves, so a name we cannot write changes nothing.
    std::optional<std::string> entry;
    if (kind == ShortcutKind::DesktopEntry) {
        entry = instance_desktop_entry(program, instance_name, shown_name);
        if (!entry) return base::fail(std::string(control_text));
    }

    for (const auto& old : find_shortcuts_in(desktop, menu, instance_name)) {
        // The files about to be written are replaced in place, so they skip the trash. What goes
        // there is a shortcut left under an earlier title: after a change from "Old" to "New",
        // "Old (Torvane).desktop" is moved and "New (Torvane).desktop" is written below.
        if (same(old, target) || (copy && same(old, *copy))) continue;
        TORVANE_TRY(platform::move_to_trash(old));
    }
    // Two instances with the same shown name lead to the same file name. Only a file that
    // is_instance_shortcut ties to this instance may be overwritten; another one stops the work
    // here.
    if (exists_unfollowed(target) && !is_instance_shortcut(target, instance_name))
        return base::fail(fmt::format("{} is already on the desktop, and isn't this instance's shortcut.",
                                          target.filename().string()));

    std::vector<fs::path> written;
    switch (kind) {
    case ShortcutKind::ShellLink: {
        auto made = write_lnk_shortcut(target, program, lnk_arguments(instance_name),
                                       fmt::format("Play {} in Torvane", shown_name));
        TORVANE_TRY(made);
        written.push_back(target);
        break;
    }
    case ShortcutKind::DesktopEntry:
        // The entry is set whenever this case is reached, as the check above returned early
        // otherwise. Desktop and menu get the same text.
        TORVANE_TRY(write_file_replacing(target, *entry));
        written.push_back(target);
        if (copy) {
            TORVANE_TRY(write_file_replacing(*copy, *entry));
            written.push_back(*copy);
        }
        break;
    case ShortcutKind::AppBundle:
        for (const auto& file : bundle_files(program, instance_name, shown_name)) {
            const fs::path path = target / file.path;
            TORVANE_TRY(write_file_replacing(path, file.contents));
            if (file.executable) {
                std::error_code ec;
                // Adding the execute bits leaves the file's other permissions as they were. It has
                // to follow the write, which puts a new file in place by renaming.
                fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                                fs::perm_options::add, ec);
                if (ec) return base::fail(base::file_error(path, ec.value()));
            }
        }
        // A bundle is reported as its folder alone, the unit that is_instance_shortcut judges and
        // the trash takes, and not as the files inside.
        written.push_back(target);
        break;
    }
    return written;
}

base::Result<std::vector<fs::path>> create_instance_shortcut(const Places& places, const fs::path& program,
                                                                 std::string_view instance_name,
                                                                 std::string_view shown_name) {
    if (!places.desktop) return base::fail(std::string(no_desktop_text));
    const auto kind = native_kind();
    return create_shortcut_in(*places.desktop, kind == ShortcutKind::DesktopEntry ? places.menu : std::nullopt, kind,
                              desktop_entry_program(program), instance_name, shown_name);
}

base::Result<std::vector<fs::path>> remove_instance_shortcuts(const Places& places,
                                                                  std::string_view instance_name) {
    if (!places.desktop) return base::fail(std::string(no_desktop_text));
    auto found = find_instance_shortcuts(places, instance_name);
    // Stops at the first path that cannot be moved; those before it are already in the trash. With
    // nothing found, the result is an empty list and no error.
    for (const auto& path : found)
        TORVANE_TRY(platform::move_to_trash(path));
    return found;
}

bool has_instance_shortcut(ShortcutState& state, const Places& places, std::string_view instance_name) {
    // Holds the answer for one instance at a time, sparing a listing of the desktop on repeated
    // calls. Asking about another name replaces it, and a change made outside the launcher goes
    // unseen until then or until a toggle.
    if (state.shortcut_cache && state.shortcut_cache->first == instance_name) return state.shortcut_cache->second;
    bool has = !find_instance_shortcuts(places, instance_name).empty();
    state.shortcut_cache = std::pair(std::string(instance_name), has);
    return has;
}

// Reports success and failure alike through shortcut_notice, so the caller has no result to check.
// Each call replaces the previous notice.
void toggle_instance_shortcut(ShortcutState& state, const Places& places, std::string_view instance_name,
                              std::string_view shown_name, const fs::path& program) {
    Notice notice{std::string(instance_name), false, {}};
    if (has_instance_shortcut(state, places, instance_name)) {
        auto removed = remove_instance_shortcuts(places, instance_name);
        if (removed) notice.text = i18n::translate_with("{name}'s shortcut is in the trash.", {{"name", shown_name}});
        else notice = {std::string(instance_name), true, removed.error().message()};
    } else {
        auto made = create_instance_shortcut(places, program, instance_name, shown_name);
        if (made)
            notice.text = i18n::translate_with("{file} is on your desktop: it plays {name}.",
                                               {{"file", made->front().filename().string()}, {"name", shown_name}});
        else
            notice = {std::string(instance_name), true, made.error().message()};
    }
    // Dropped after a failure too, since some files may have been moved or written before the
    // error. The next has_instance_shortcut call looks at the folders again.
    state.shortcut_cache.reset();
    state.shortcut_notice = std::move(notice);
}

}  // namespace shortcut
