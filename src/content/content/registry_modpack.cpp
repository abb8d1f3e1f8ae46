/*
 * Installs or updates a modpack from the registry. The archive is downloaded, checked and read,
 * each mod in its manifest is installed into the pack's home, and pack.json is written last. Two
 * guards cover the early returns: HomeSnapshot puts the old mod places back and NewFolder deletes
 * a pack folder that wasn't there before. Both act in their destructors until they are marked
 * finished at the very end, so a new step that can fail belongs before those marks.
 */
#include "content/registry_modpack.hpp"

#include <mutex>
#include <system_error>

#include <fmt/format.h>

#include "content/enabled_mods.hpp"
#include "content/folder_lock.hpp"
#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "content/registry_source.hpp"
#include "json/codec.hpp"
#include "platform/durable.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "torvane-mods/download.hpp"
#include "torvane-mods/modpack.hpp"

namespace content {

namespace fs = std::filesystem;

namespace {

// The places of a pack's home that mod installs change.
constexpr const char* mod_places[] = {"torvane-mods", "torvane-native-mods", "mod-browser.json", "torvane-mods.txt"};

// Two installs of one pack (or of two packs) take turns.
std::mutex pack_installs;

bool entry_exists(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

// Hard links of every file below `from` at the same names below `to`: what
// the installs replace (always by rename) or delete keeps its old bytes here.
base::Result<void> link_tree(const fs::path& from, const fs::path& to) {
    // Folders are made anew and only files are linked; other kinds of entry are left out without
    // an error. A link shares its bytes with the original, so code that wrote to a file in place
    // would change the kept copy too. Both paths must be on one volume.
    auto info = platform::entry_info(from);
    if (!info) return base::fail(info.error());
    if (info->kind == platform::EntryKind::File) return platform::hard_link(from, to);
    if (info->kind != platform::EntryKind::Folder) return {};
    TORVANE_TRY(platform::make_folder(to));
    std::error_code ec;
    for (fs::directory_iterator it(from, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        TORVANE_TRY(link_tree(it->path(), to / it->path().filename()));
    // A failed open or step sets ec and ends the loop, so without this test a half-read folder
    // would pass as complete.
    if (ec) return base::fail(base::file_error(from, ec.value()));
    return {};
}

// The mod places of a home as they were, put back unless the update finishes.
class HomeSnapshot {
public:
    static base::Result<HomeSnapshot> take(const fs::path& home, const fs::path& scratch) {
        HomeSnapshot snapshot(home, scratch);
        for (const char* place : mod_places) {
            if (!entry_exists(home / place)) continue;
            TORVANE_TRY(link_tree(home / place, scratch / place));
            snapshot.present_.push_back(place);
        }
        return snapshot;
    }
    // Marks the source as done, so that destroying the moved-from object doesn't undo an update
    // that is still running.
    HomeSnapshot(HomeSnapshot&& other) noexcept
        : home_(std::move(other.home_)), scratch_(std::move(other.scratch_)), present_(std::move(other.present_)),
          done_(std::exchange(other.done_, true)) {}
    ~HomeSnapshot() {
        if (!done_) {
            std::error_code ec;
            for (const char* place : mod_places) {
                bool was = std::find(present_.begin(), present_.end(), place) != present_.end();
                // The new content has to go first, since a rename can't replace a folder that
                // isn't empty. A place that was absent at the start is just deleted, such as a
                // torvane-mods.txt first written by this install.
                fs::remove_all(home_ / place, ec);
                if (was) (void)platform::rename_entry(scratch_ / place, home_ / place);
            }
        }
        std::error_code ec;
        // Runs after success as well. Deleting the old links then leaves files still linked in the
        // home untouched.
        fs::remove_all(scratch_, ec);
    }
    void keep_new() { done_ = true; }

private:
    HomeSnapshot(fs::path home, fs::path scratch) : home_(std::move(home)), scratch_(std::move(scratch)) {}
    fs::path home_;
    fs::path scratch_;
    // Holds pointers taken from mod_places itself. The destructor's find compares addresses, not
    // text, so add nothing from elsewhere.
    std::vector<const char*> present_;
    bool done_ = false;
};

// Removes a pack folder this install made, unless it finishes.
struct NewFolder {
    fs::path folder;
    bool made = false;
    bool done = false;
    ~NewFolder() {
        if (made && !done) {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    }
};

}  // namespace

base::Result<installed::InstalledPack> install_registry_modpack(Registry& registry, std::string_view id,
                                                                    const base::Progress& progress) {
    // Held through the downloads too, so a second install in this process waits until the first
    // has returned.
    std::lock_guard serial(pack_installs);
    // The index, project and version used below all point into this shared index, so it has to
    // live until the function returns.
    TORVANE_TRY_ASSIGN(auto shared, registry.load_index());
    const auto& index = *shared;
    const bool local = !is_remote_location(registry_index_location());
    const auto* project = index.find_project(id);
    if (!project) return base::fail(fmt::format("{} isn't in Torvane's registry.", id));
    if (project->kind.named() != torvane_mods::ContentKind::Named::Modpack)
        return base::fail(fmt::format("{} is a {}, not a modpack.", project->name, project->kind.name()));
    TORVANE_TRY_ASSIGN(const auto* version, pick_registry_version(index, *project, std::nullopt));

    const auto pack = home_packs_dir(registry.game_home()) / project->id;
    // The existence check must come before create_folders, or each pack would look old and a
    // failed first install would leave its folder behind. Declared ahead of the lock and the
    // snapshot, this guard is destroyed after both.
    NewFolder new_folder{pack, !entry_exists(pack)};
    // The pack's folder is held to the end, so a removal waits for the install.
    if (auto made = platform::create_folders(pack); !made) return base::fail(made.error());
    const auto held = FolderLock::acquire(pack);
    const auto label = fmt::format("{} {}", project->name, version->version);
    const auto listed = registry_version(index, *project, *version, std::nullopt);
    if (listed.files.empty()) return base::fail(fmt::format("{} has no file to download.", project->name));
    TORVANE_TRY_ASSIGN(auto archive, download_registry_file(registry.http(), listed.files.front(), pack / "downloads",
                                                            local, progress.labelled(label)));
    auto checked = torvane_mods::check_download(index, *project, *version, archive);
    if (!checked) {
        (void)platform::remove_file(archive);
        return base::fail(checked.error());
    }
    TORVANE_TRY_ASSIGN(auto contents, torvane_mods::modpack::read_modpack_archive(archive));
    const auto home = pack_home_dir(pack);
    std::error_code ec;
    fs::create_directories(home, ec);
    if (ec) return base::fail(base::file_error(home, ec.value()));

    const auto previous = read_home_pack(pack);
    // Made inside the pack's folder, which keeps it beside the home for the hard links and the
    // renames back. The snapshot deletes it.
    TORVANE_TRY_ASSIGN(auto scratch, platform::make_unique_folder(pack, ".update-"));
    TORVANE_TRY_ASSIGN(auto snapshot, HomeSnapshot::take(home, scratch));
    std::vector<std::string> mods;
    for (const auto& mod : contents.manifest.mods) {
        const auto* mod_project = index.find_project(mod.id);
        const torvane_mods::Version* mod_version = nullptr;
        if (mod_project)
            for (const auto& v : mod_project->versions)
                if (v.version == mod.version && v.file.sha256 == mod.sha256) mod_version = &v;
        if (!mod_version)
            return base::fail(fmt::format("{} needs {} {}, which isn't in the registry.", project->name, mod.id,
                                              mod.version));
        bool on = mod.on;
        // For a mod the pack already had, the player's switch beats the manifest: one turned off
        // stays off though the manifest says on. A recorded "abc 1.2" is cut at the space to
        // compare "abc". This must be read before the install below, which switches the mod on.
        if (previous)
            for (const auto& text : previous->record.mods)
                if (std::string_view(text).substr(0, text.find(' ')) == mod.id) on = is_mod_enabled(home, mod.id);
        TORVANE_TRY(install_and_enable_registry_version(
            registry.http(), RegistryInstall{index, local, *mod_project, *mod_version, home}, progress));
        TORVANE_TRY(set_mod_enabled(home, mod.id, on));
        mods.push_back(fmt::format("{} {}", mod.id, mod.version));
    }
    // Since pack.json is written last, its absence means no install has finished here. A later
    // update skips the overrides, so settings changed by the player aren't overwritten.
    if (!entry_exists(pack / "pack.json")) TORVANE_TRY(torvane_mods::modpack::extract_modpack_overrides(archive, home));
    const auto kept = pack / archive.filename();
    // Moves the archive out of the downloads folder. It has to follow the extraction, which still
    // reads the old path.
    TORVANE_TRY(platform::rename_entry(archive, kept));
    installed::auto_::Installed record{project->id, project->name, version->version, version->file.sha256, mods};
    auto written = platform::write_atomically(pack / "pack.json", json::to_string_pretty(record));
    if (!written) return base::fail(base::file_error(pack / "pack.json", written.error().os_code()));
    // From here the new state stands. Any return above this line still triggers the rollback,
    // including a failed write of pack.json.
    snapshot.keep_new();
    new_folder.done = true;
    return installed::InstalledPack{pack, std::move(record)};
}

}  // namespace content
