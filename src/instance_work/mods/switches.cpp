// `mods enable`, `mods disable` and `mods remove`.
#include <fmt/format.h>

#include "content/content_switches.hpp"
#include "content/enabled_mods.hpp"
#include "content/folder_lock.hpp"
#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "content/registry_trust.hpp"
#include "github_mods/install.hpp"
#include "mods/mods.hpp"

namespace mods {

namespace {

// The entry switched to the state `wanted` picks from the one it is in now.
template <class Wanted>
base::Result<Switched> switch_entry(Content& content, const Place& place, std::string_view project, Wanted wanted) {
    const auto entries = content::read_installed_entries(place.folder);
    const auto* entry = content::find_installed_entry(entries, project);
    if (!entry) return base::fail(fmt::format("{} wasn't installed by the browser.", project));
    if (place.java()) {
        const bool on = wanted(content::content_file_exists(place.folder, *entry));
        TORVANE_TRY(content::set_content_enabled(place.folder, *entry, on));
        return Switched{entry->title, on};
    }
    auto id = content::mod_id_from_install_path(entry->file);
    if (!id || entry->kind != installed::Kind::Mod)
        return base::fail(fmt::format("{} isn't a mod: only mods turn on and off.", entry->title));
    const bool on = wanted(content::is_mod_enabled(place.folder, *id));
    if (on && entry->source == content::SourceId::Torvane) {
        if (auto index = content.registry().load_index())
            if (auto revoked = content::find_entry_revocation(entry->project, entry->checksum, **index))
                return base::fail(fmt::format("{} was taken down: {}", entry->title, revoked->reason));
    }
    TORVANE_TRY(content::set_mod_enabled(place.folder, *id, on));
    return Switched{entry->title, on};
}

}  // namespace

base::Result<Switched> set_enabled(Content& content, const Place& place, std::string_view project, bool on) {
    return switch_entry(content, place, project, [on](bool) { return on; });
}

base::Result<Switched> switch_over(Content& content, const Place& place, std::string_view project) {
    // The state is read and written under one hold: nothing switches it in between.
    const auto lock = content::FolderLock::acquire(place.folder);
    return switch_entry(content, place, project, [](bool now) { return !now; });
}

base::Result<Removed> remove(const Place& place, std::string_view project) {
    if (!place.java()) {
        TORVANE_TRY_ASSIGN(auto from_github, github_mods::remove_github_native_mod(place.folder, project));
        if (from_github) return Removed{std::string(project), {}, true};
    }
    // A Java instance's mods are plain jars (on or off as a ".disabled" twin):
    // no carried folder and no on/off line of the game's own mods to undo.
    TORVANE_TRY_ASSIGN(auto removed, place.java() ? content::remove_installed_entry(place.folder, project)
                                                  : content::uninstall_entries(place.folder, project));
    return Removed{removed.title, removed.file, false};
}

}  // namespace mods
