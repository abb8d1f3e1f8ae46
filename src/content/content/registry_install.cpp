// Registry installs: where a project's file goes, what may not be
// overwritten, the registry's checks, and the entry recorded.
#include "content/registry_install.hpp"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "content/downloads.hpp"
#include "content/enabled_mods.hpp"
#include "content/installed_lists.hpp"
#include "content/folder_lock.hpp"
#include "content/install_checks.hpp"
#include "content/installed.hpp"
#include "content/registry_source.hpp"
#include "run_context/folders.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/download.hpp"

namespace content {
namespace fs = std::filesystem;
namespace {

using torvane_mods::ContentKind;
using Named = ContentKind::Named;

// This and the next text continue a sentence that starts with the project's name, so they begin in
// lower case and have no full stop.
constexpr std::string_view native_port_reason = "needs a native port: Torvane doesn't run WebAssembly mods any more";
constexpr std::string_view too_new_reason = "needs a newer Torvane than the game you play";

// The target file of a project's version, relative to the instance; or the refusal.
base::Result<std::string> target_file(const torvane_mods::Project& project, const torvane_mods::Version& version) {
    // Mods are stored under their project id, so a new version lands on the same path as the old
    // one. Resource packs and shaders keep the version's own file name, so an update can change
    // the path, and install_registry_version() then removes the old file.
    switch (project.kind.named()) {
    case Named::NativeMod: return fmt::format("torvane-native-mods/{}.tvnmod", project.id);
    case Named::Mod: return fmt::format("torvane-mods/{}.tvmod", project.id);
    case Named::Resourcepack: return fmt::format("resourcepacks/{}", version.file.name);
    case Named::Shader:
    case Named::Shaderpack: return fmt::format("shaderpacks/{}", version.file.name);
    case Named::Modpack: return base::fail("A modpack installs as its own profile (pack::install).");
    case Named::Datapack: return base::fail("A data pack goes into a world (fetch_datapack).");
    case Named::Other: break;
    }
    return base::fail(fmt::format("{} can't be installed here.", project.name));
}

// The link itself is examined, so a dangling link counts as present and blocks an install. A path
// that can't be examined counts as absent.
bool exists_no_follow(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

void remove_quietly(const fs::path& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

std::string mod_clash(std::string_view id, std::string_view folder) {
    return fmt::format("A mod with the id {} is already in {}: move it away first.", id, folder);
}

}  // namespace

// Derives the id from the recorded path, the reverse of target_file(). For
// "torvane-native-mods/foo.tvnmod" the rest is "/foo.tvnmod", 11 characters, and taking off 1 for
// the slash and 7 for the extension leaves "foo".
std::optional<std::string> installed_mod_id(const installed::Entry& entry) {
    std::string_view file = entry.file;
    constexpr std::string_view native = "torvane-native-mods";
    if (file.starts_with(native)) {
        auto rest = file.substr(native.size());
        if (!rest.starts_with('/') || !rest.ends_with(".tvnmod") || rest.size() < 1 + 7) return std::nullopt;
        return std::string(rest.substr(1, rest.size() - 1 - 7));
    }
    if (file.starts_with("torvane-mods/")) {
        // 13 is the length of "torvane-mods/". The extension is optional here, so
        // "torvane-mods/foo" and "torvane-mods/foo.tvmod" both give "foo".
        auto rest = file.substr(13);
        if (rest.ends_with(".tvmod")) rest.remove_suffix(6);
        return std::string(rest);
    }
    return std::nullopt;
}

// Refusals that need no file come first, then the download into a side folder, then the checks on
// that file. The instance's own files are touched only after those pass, so a failed download or
// check leaves the installed version in place. The installed list is written last.
base::Result<installed::Entry> install_registry_version(http_agent::Session& session, const RegistryInstall& in,
                                                            const FileCheck& check,
                                                            const base::Progress& progress) {
    // Held until the function returns, because the installed list is read, changed and written
    // back in between.
    auto lock = FolderLock::acquire(in.instance);
    const auto& project = in.project;
    const auto& version = in.version;
    auto hit = registry_hit(project);
    if (!hit) return base::fail(fmt::format("{} can't be installed here.", project.name));
    // Revocation is looked up by project and file digest before anything is downloaded.
    if (const auto* revoked = in.index.find_revoked(project.id, version.file.sha256))
        return base::fail(fmt::format("{} was taken down: {}", project.name, revoked->reason));
    TORVANE_TRY_ASSIGN(auto target, target_file(project, version));
    const bool native = project.kind.named() == Named::NativeMod;
    const bool is_mod = hit->kind == installed::Kind::Mod;

    auto entries = read_installed_entries(in.instance);
    auto ours = [&](const installed::Entry& e) { return e.source == SourceId::Torvane && e.project == project.id; };
    auto earlier_it = std::ranges::find_if(entries, ours);
    // Points into `entries`, so that vector mustn't change until the old file has been dealt with
    // below.
    const installed::Entry* earlier = earlier_it == entries.end() ? nullptr : &*earlier_it;
    const fs::path target_path = in.instance / target;
    // The recorded version is reinstalled only when its file is gone.
    if (earlier && earlier->version == version.version && exists_no_follow(in.instance / earlier->file))
        return *earlier;
    // A path recorded for another project is refused with that project's title, which tells the
    // player what to remove.
    for (const auto& e : entries)
        if (!ours(e) && e.file == target)
            return base::fail(fmt::format("{} belongs to {}: remove it first.", target, e.title));
    // A file already at the target may be replaced only if it is the one recorded for this
    // project. Anything else there, such as a file the player put in by hand, stops the install.
    if (exists_no_follow(target_path) && !(earlier && earlier->file == target)) {
        if (is_mod) return base::fail(mod_clash(project.id, native ? "torvane-native-mods" : "torvane-mods"));
        return base::fail(fmt::format("{} is already there: move it away first.", target));
    }
    // A mod may also lie there under its bare id without the extension, which the check of the
    // target path wouldn't notice.
    if (!native && project.kind.named() == Named::Mod && exists_no_follow(in.instance / "torvane-mods" / project.id))
        return base::fail(mod_clash(project.id, "torvane-mods"));

    const auto label = fmt::format("{} {}", project.name, version.version);
    const auto listed = registry_version(in.index, project, version, std::nullopt);
    const auto& file = listed.files.front();
    // The download folder is inside the instance, which normally puts it on the target's volume.
    // The rename further down can't move a file between volumes.
    TORVANE_TRY_ASSIGN(auto downloaded,
                       download_registry_file(session, file, in.instance / "mod-browser" / "downloads", in.local_files,
                                              progress.labelled(label)));
    // From here on, each check that fails deletes the download before returning its error.
    auto checked = torvane_mods::check_download(in.index, project, version, downloaded);
    if (!checked) {
        remove_quietly(downloaded);
        return base::unexpected(checked.error());
    }
    if (auto same = check_native_bundle_id(native, downloaded, project.id, checked->unsigned_); !same) {
        remove_quietly(downloaded);
        return base::unexpected(same.error());
    }
    // The caller's own check is optional: install_and_enable_registry_version() passes an empty
    // one.
    if (check) {
        auto passed = check(downloaded);
        if (!passed) {
            remove_quietly(downloaded);
            return base::unexpected(passed.error());
        }
    }
    std::error_code error;
    fs::create_directories(target_path.parent_path(), error);
    // Takes `error` by reference and so describes the latest file operation. It has to be called
    // before another one overwrites the code.
    const auto failed = [&error](const fs::path& path) {
        return base::fail(io_error_with_path(path, base::Error(base::system_text(error.value()), error.value())));
    };
    if (error) return failed(target_path.parent_path());
    // Replaces a file that is already at the target, which the checks above allow only for this
    // project's own.
    fs::rename(downloaded, target_path, error);
    if (error) return failed(target_path);
    // The old file goes only once the new one is in place. With a-1.zip recorded and a-2.zip
    // installed, a-1.zip is removed here. A native mod leaves an earlier .tvmod where it is, and a
    // recorded path is deleted only if is_content_path() accepts it.
    if (earlier && earlier->file != target && !(native && earlier->file.ends_with(".tvmod")) &&
        is_content_path(earlier->file))
        remove_quietly(in.instance / earlier->file);

    installed::Entry entry;
    entry.source = SourceId::Torvane;
    entry.project = project.id;
    entry.slug = project.id;
    entry.title = project.name;
    entry.kind = hit->kind;
    entry.version = version.version;
    entry.number = version.version;
    entry.file = target;
    // turn_off_revoked_content() looks for this exact prefix and takes the digest from what
    // follows it.
    entry.checksum = "SHA-256:" + version.file.sha256;
    entry.page = hit->page;
    entry.verdict = checked->unsigned_ ? "Unsigned" : "Verified";
    if (needs_native_port(version)) entry.skipped = {fmt::format("its code ({})", native_port_reason)};
    // Earlier records of the project go before the new one is added, so updates don't pile up
    // entries. `earlier` mustn't be used after this.
    drop_registry_entries(entries, project.id);
    entries.push_back(entry);
    TORVANE_TRY(write_installed_entries(entries, in.instance));
    return entry;
}

base::Result<installed::Entry> install_and_enable_registry_version(http_agent::Session& session,
                                                                       const RegistryInstall& install,
                                                                       const base::Progress& progress) {
    TORVANE_TRY_ASSIGN(auto entry, install_registry_version(session, install, {}, progress));
    // Also reached when the version was already installed and its old entry came back, so
    // installing again turns on a mod that had been switched off.
    if (entry.kind == installed::Kind::Mod) TORVANE_TRY(set_mod_enabled(install.instance, install.project.id, true));
    return entry;
}

// Takes the first usable version in the index's order, without comparing version numbers. The
// pointer leads into `project`, so the index must outlive it.
base::Result<const torvane_mods::Version*> pick_registry_version(const torvane_mods::Index& index,
                                                                     const torvane_mods::Project& project,
                                                                     std::optional<std::uint32_t> api_level) {
    const torvane_mods::Revoked* first_revoked = nullptr;
    bool too_new = false;
    for (const auto& version : project.versions) {
        if (version.game != run_context::game_minecraft_version) continue;
        if (const auto* revoked = index.find_revoked(project.id, version.file.sha256)) {
            if (!first_revoked) first_revoked = revoked;
            continue;
        }
        // Both levels must be known for a refusal. A game at level 5 passes over a version that
        // needs 7, while an unknown level on either side lets the version through.
        if (api_level && version.api_level && *api_level < *version.api_level) {
            too_new = true;
            continue;
        }
        return &version;
    }
    // When both reasons turned up, the newer version is named, because the player can act on that
    // by updating.
    if (too_new) return base::fail(fmt::format("{} {}: update it first.", project.name, too_new_reason));
    if (first_revoked) return base::fail(fmt::format("{} was taken down: {}", project.name, first_revoked->reason));
    return base::fail(fmt::format("{} has no version for {} to install.", project.name, run_context::game_minecraft_version));
}

base::Result<std::vector<installed::Entry>> install_registry_item(Registry& registry, const ModrinthHit& hit,
                                                                      const fs::path& instance,
                                                                      const base::Progress& progress) {
    const auto level = registry.api_level();
    // `project` and `version` below point into this index, and the local shared pointer keeps it
    // alive even if the registry's slot is refilled.
    TORVANE_TRY_ASSIGN(auto index, registry.load_index());
    const bool local = !is_remote_location(registry_index_location());
    const auto* project = index->find_project(hit.id);
    if (!project) return base::fail(fmt::format("{} isn't in Torvane's registry.", hit.title));
    TORVANE_TRY_ASSIGN(auto version, pick_registry_version(*index, *project, level));
    // Refused here before any download, whereas install_registry_version() itself would accept
    // such a version and note its code as skipped.
    if (needs_native_port(*version)) return base::fail(fmt::format("{} {}.", project->name, native_port_reason));
    TORVANE_TRY_ASSIGN(auto entry, install_and_enable_registry_version(
                                       registry.http(), {*index, local, *project, *version, instance}, progress));
    return std::vector<installed::Entry>{std::move(entry)};
}

// Puts the file straight into `folder` and records nothing in an installed list. The name and
// version come back to the caller instead.
base::Result<FetchedDatapack> fetch_registry_datapack(Registry& registry, const ModrinthHit& hit,
                                                          const fs::path& folder, const base::Progress& progress) {
    TORVANE_TRY_ASSIGN(auto index, registry.load_index());
    const bool local = !is_remote_location(registry_index_location());
    const auto* project = index->find_project(hit.id);
    if (!project || project->kind.named() != Named::Datapack)
        return base::fail(fmt::format("{} isn't a data pack in Torvane's registry.", hit.title));
    // Without an API level no version is passed over as too new, leaving the game version and
    // revocation to decide.
    TORVANE_TRY_ASSIGN(auto version, pick_registry_version(*index, *project, std::nullopt));
    const auto listed = registry_version(*index, *project, *version, std::nullopt);
    TORVANE_TRY_ASSIGN(auto file,
                       download_registry_file(registry.http(), listed.files.front(), folder, local, progress));
    auto checked = torvane_mods::check_download(*index, *project, *version, file);
    if (!checked) {
        remove_quietly(file);
        return base::unexpected(checked.error());
    }
    return FetchedDatapack{file, version->version};
}

// The digest may come with its "SHA-256:" prefix or bare. The result is a copy, so it stays valid
// after the index is gone.
std::optional<torvane_mods::Revoked> find_entry_revocation(std::string_view project, std::string_view checksum,
                                                           const torvane_mods::Index& index) {
    while (checksum.starts_with("SHA-256:")) checksum.remove_prefix(8);
    const auto* revoked = index.find_revoked(project, checksum);
    if (!revoked) return std::nullopt;
    return *revoked;
}

// Mods are switched off, while resource packs and shaders only earn a message asking the player to
// remove them. No file is deleted.
std::vector<std::string> turn_off_revoked_content(const torvane_mods::Index& index, const fs::path& folder) {
    auto lock = FolderLock::acquire(folder);
    std::vector<std::string> messages;
    // A sweep before the real work, which tells of entries left out itself.
    for (const auto& entry : read_installed_entries(folder, [](std::string_view) {})) {
        if (entry.source != SourceId::Torvane) continue;
        std::string_view digest;
        // A checksum without the prefix leaves the digest empty, and the lookup then has only the
        // project to go by.
        if (std::string_view(entry.checksum).starts_with("SHA-256:")) digest = std::string_view(entry.checksum).substr(8);
        const auto* revoked = index.find_revoked(entry.project, digest);
        if (!revoked) continue;
        if (entry.kind == installed::Kind::Mod) {
            auto id = installed_mod_id(entry);
            // A message is made only when the mod was on and could be switched off, so a later
            // sweep doesn't report it again. Packs and shaders are reported at each sweep while
            // they stay listed.
            if (id && is_mod_enabled(folder, *id) && set_mod_enabled(folder, *id, false))
                messages.push_back(fmt::format("{} was taken down and is off: {}", entry.title, revoked->reason));
        } else if (entry.kind == installed::Kind::ResourcePack || entry.kind == installed::Kind::Shader) {
            messages.push_back(fmt::format("{} was taken down: {} Remove it.", entry.title, revoked->reason));
        }
    }
    return messages;
}

// Sweeps twice: first with the index on disk, before this function returns, then with a loaded one
// in the job given to `start`. The first prints its messages to stderr and the second drops them.
void check_revoked_before_launch(const fs::path& folder, const fs::path& game_home,
                                 std::function<base::Result<SharedIndex>()> load_index,
                                 const ThreadStarter& start) {
    const auto entries = read_installed_entries(folder, [](std::string_view) {});
    // Without any entry from this registry, neither index is read and no job is started.
    if (std::ranges::none_of(entries, [](const installed::Entry& e) { return e.source == SourceId::Torvane; }))
        return;
    if (auto cached = read_cached_index(game_home))
        for (const auto& message : turn_off_revoked_content(*cached, folder))
            std::fputs((message + "\n").c_str(), stderr);
    // The job owns its copies of the folder and the loader, as it may run after this function's
    // parameters are gone.
    start([folder, load = std::move(load_index)] {
        if (auto index = load()) (void)turn_off_revoked_content(**index, folder);
    });
}

}  // namespace content
