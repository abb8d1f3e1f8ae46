/*
 * Turns installed mods on and off and removes installed content, guided by the browser's entry
 * list. A mod file is switched by renaming it between its recorded name and a `.disabled` twin, so
 * that state is read from the disk and not from the entry. The two removals by key find the entry,
 * move its files to the trash and rewrite the list last. The functions that change an instance
 * hold its FolderLock while they work.
 */
#include "content/content_switches.hpp"

#include <cerrno>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "content/enabled_mods.hpp"
#include "content/installed_lists.hpp"
#include "content/folder_lock.hpp"
#include "content/installed.hpp"
#include "platform/entries.hpp"
#include "platform/path_steps.hpp"
#include "platform/trash.hpp"

namespace content {

namespace {

bool is_plain_file_entry(const std::filesystem::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

bool entry_exists(const std::filesystem::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

// Into the trash, so a removal the player regrets can be undone; only a plain
// file, so a folder in the file's place is never taken; absence is fine.
base::Result<void> delete_file_if_present(const std::filesystem::path& path, const std::string& shown) {
    auto info = platform::entry_info(path);
    if (!info || info->kind == platform::EntryKind::Missing) return {};
    if (info->kind != platform::EntryKind::File) return base::fail(base::file_error(shown, EISDIR));
    if (auto moved = platform::move_to_trash(path); !moved)
        return base::fail(fmt::format("{}: {}", shown, moved.error().message()));
    return {};
}

// Takes the list by value to edit it. `found` must not point into that list, since its fields are
// read while entries are dropped.
base::Result<void> write_without(std::vector<installed::Entry> entries, const installed::Entry& found,
                                     const std::filesystem::path& instance) {
    drop_entries_of_project(entries, found.source, found.project);
    return write_installed_entries(entries, instance);
}

}  // namespace

// The recorded path is joined to the instance only if is_content_path accepts it. Switching and
// the removals rely on this gate, so a caller has to handle getting nothing.
std::optional<std::filesystem::path> content_file_path(const std::filesystem::path& instance,
                                                       const installed::Entry& entry) {
    if (!is_content_path(entry.file)) return std::nullopt;
    return instance / entry.file;
}

std::optional<std::filesystem::path> disabled_path(const std::filesystem::path& instance,
                                                   const installed::Entry& entry) {
    if (!is_content_path(entry.file)) return std::nullopt;
    // The suffix follows the whole name: `a.jar` becomes `a.jar.disabled`.
    return instance / (entry.file + ".disabled");
}

// The twin alone decides: while a plain `.disabled` file is there the mod counts as off, even with
// a file under the normal name beside it. Other kinds can't be switched and count as on.
bool is_content_enabled(const std::filesystem::path& instance, const installed::Entry& entry) {
    if (entry.kind != installed::Kind::Mod) return true;
    auto twin = disabled_path(instance, entry);
    return !twin || !is_plain_file_entry(*twin);
}

// Looks only at the normal name, so a mod that is turned off gives false as well. Other kinds give
// true without a look at the disk.
bool content_file_exists(const std::filesystem::path& instance, const installed::Entry& entry) {
    if (entry.kind != installed::Kind::Mod) return true;
    auto file = content_file_path(instance, entry);
    return file && entry_exists(*file);
}

base::Result<void> set_content_enabled(const std::filesystem::path& instance, const installed::Entry& entry,
                                           bool on) {
    auto lock = FolderLock::acquire(instance);
    if (entry.kind != installed::Kind::Mod)
        return base::fail(fmt::format("{} isn't a mod: only mods turn on and off.", entry.title));
    auto content = content_file_path(instance, entry);
    auto twin = disabled_path(instance, entry);
    if (!content || !twin) return base::fail(fmt::format("{} isn't a plain file name.", entry.file));
    const auto& from = on ? *twin : *content;
    const auto& to = on ? *content : *twin;
    // Asking for the state the mod is already in succeeds. With neither name present the rename
    // below is still tried, and its failure becomes the error.
    if (!entry_exists(from) && is_plain_file_entry(to)) return {};
    // Onto a twin that is there: a.jar and a.jar.disabled are one mod's two
    // names, and an update that kept the name leaves the old copy as the twin.
    auto moved = platform::rename_entry(from, to);
    if (!moved) return base::fail(base::file_error(from, moved.error().os_code()));
    return {};
}

base::Result<installed::Entry> remove_installed_entry(const std::filesystem::path& instance,
                                                          std::string_view key) {
    auto lock = FolderLock::acquire(instance);
    auto entries = read_installed_entries(instance);
    const auto* found = find_installed_entry(entries, key);
    if (!found) return base::fail(fmt::format("{} wasn't installed by the browser.", key));
    // Copied, because `found` points into `entries`, which is moved away below while the entry is
    // still needed.
    auto entry = *found;
    // Both names are tried, since a mod that is turned off exists only under its twin's name.
    for (const auto& path : {content_file_path(instance, entry), disabled_path(instance, entry)}) {
        if (path) TORVANE_TRY(delete_file_if_present(*path, path->string()));
    }
    TORVANE_TRY(write_without(std::move(entries), entry, instance));
    return entry;
}

base::Result<void> remove_carried_mod(const std::filesystem::path& instance, const installed::Entry& entry) {
    auto lock = FolderLock::acquire(instance);
    constexpr std::string_view folder = "torvane-mods";
    // Checked before anything is touched; the id at the end is cut from the path on the strength
    // of this prefix.
    if (!entry.file.starts_with(std::string(folder) + "/"))
        return base::fail(fmt::format("{} isn't in {}/.", entry.file, folder));
    if (auto path = content_file_path(instance, entry)) {
        // The trash takes a link as the link and never follows it.
        if (entry_exists(*path))
            if (auto moved = platform::move_to_trash(*path); !moved)
                return base::fail(fmt::format("{}: {}", entry.file, moved.error().message()));
    }
    // Runs even when the folder was already gone. `torvane-mods/foo` gives the id `foo`. The entry
    // stays in the list: dropping it is the caller's part.
    return set_mod_enabled(instance, std::string_view(entry.file).substr(folder.size() + 1), false);
}

// `torvane-mods/foo.tvmod` gives `foo`. A carried folder such as `torvane-mods/foo` has no
// extension and gives nothing, and so do an empty id (`torvane-mods/.tvmod`) and a deeper path
// (`torvane-mods/a/b.tvmod`).
std::optional<std::string> mod_id_from_install_path(std::string_view file) {
    struct Place {
        std::string_view folder, extension;
    };
    for (auto place : {Place{"torvane-native-mods/", ".tvnmod"}, Place{"torvane-mods/", ".tvmod"}}) {
        if (!file.starts_with(place.folder) || !file.ends_with(place.extension)) continue;
        auto id = file.substr(place.folder.size(), file.size() - place.folder.size() - place.extension.size());
        if (id.empty() || id.find('/') != std::string_view::npos) continue;
        return std::string(id);
    }
    return std::nullopt;
}

base::Result<installed::Entry> uninstall_entries(const std::filesystem::path& instance, std::string_view key) {
    auto lock = FolderLock::acquire(instance);
    auto entries = read_installed_entries(instance);
    const auto* found = find_installed_entry(entries, key);
    if (!found) return base::fail(fmt::format("{} wasn't installed by the browser.", key));
    auto entry = *found;
    // A mod from another source is a folder, which delete_file_if_present refuses as not being a
    // plain file. remove_carried_mod takes the instance's lock again while it is held here, so
    // acquire has to allow that.
    if (entry.kind == installed::Kind::Mod && entry.source != shared_enums::SourceId::Torvane) {
        TORVANE_TRY(remove_carried_mod(instance, entry));
    } else if (auto path = content_file_path(instance, entry)) {
        TORVANE_TRY(delete_file_if_present(*path, entry.file));
    }
    // Torvane's own mods are turned off here, by the id in their file name; carried ones were
    // turned off in the branch above.
    if (entry.source == shared_enums::SourceId::Torvane) {
        if (auto id = mod_id_from_install_path(entry.file)) {
            if (entry.file.ends_with(".tvnmod")) {
                // A WebAssembly build of the same mod left from before would load beside it.
                (void)platform::remove_file(instance / "torvane-mods" / (*id + ".tvmod"));
            }
            TORVANE_TRY(set_mod_enabled(instance, *id, false));
        }
    }
    // Last, so an error above keeps the entry and the removal can be repeated: files already gone
    // don't count as a failure the second time.
    TORVANE_TRY(write_without(std::move(entries), entry, instance));
    return entry;
}

}  // namespace content
