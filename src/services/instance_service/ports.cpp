// The instance services that move instances in and out of the launcher or
// change how they start.
#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "build_import/build_import.hpp"
#include "build_service/build_service.hpp"
#include "content/downloads.hpp"
#include "content/modrinth.hpp"
#include "instance_service/instance_service.hpp"
#include "instances/instances.hpp"
#include "launch_options/options.hpp"
#include "list_steps/selections.hpp"
#include "packs/pack_folders.hpp"
#include "platform/entries.hpp"
#include "ports/import_pack.hpp"
#include "run_context/launcher_facts.hpp"
#include "settings_service/settings_service.hpp"
#include "shortcut/shortcut.hpp"
#include "worlds/world_rows.hpp"

namespace instance_service {
namespace {

using instances::ListedInstance;

// Exports, imports and copies instances, sets their launch options and makes their shortcuts,
// leaving the work on disk to other modules. The `Instances` methods share the object's roots,
// folders and web access, and hand back what they changed or made together with what a caller
// needs to report it. An import is sorted by kind first and then sent down one branch, while a
// copy from another launcher goes through `others` to find its source. Errors return at the step
// that met them, so lookups and parsing come before the calls that write.
std::string shown_path(const std::filesystem::path& path) { return base::lossy_text(path.string()); }

// Only a named instance can fail to load; without a name the selected one is returned as it is.
base::Result<ListedInstance> instance_or_selected(const instances::Roots& roots,
                                                  const std::optional<std::string>& asked) {
    if (!asked) return instances::selected_instance(roots);
    return instances::load_instance(roots, *asked);
}

// Ties the name shown in a warning to the `LinuxTools` member that says whether the tool was
// found, so one loop can check all the switches.
struct Switch {
    std::string_view tool;
    bool launch::LinuxTools::*found;
};
// In the order of `LaunchRequest`'s switches.
constexpr Switch switches[] = {
    {"GameMode (gamemoderun)", &launch::LinuxTools::gamemode},
    {"MangoHud", &launch::LinuxTools::mangohud},
    {"A second graphics card", &launch::LinuxTools::gpu},
};

// Keeps "not given" apart from "given but blank": nullopt stays nullopt and leaves the option
// alone, while "  " becomes an empty string that still counts as a change in `set_launch`.
std::optional<std::string> trimmed(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string(base::unicode::trim(*text));
}

}  // namespace

// Settles the instance, the worlds, the destination and the downloads in that order, and only then
// writes the export.
base::Result<Exported> Instances::export_instance(const ExportRequest& request) {
    TORVANE_TRY_ASSIGN(auto instance, instance_or_selected(roots_, request.instance));
    std::vector<std::string> worlds;
    // Each asked name is swapped for the world's real folder name, which is what the export takes.
    // The first world that isn't found ends the export before anything is written.
    for (const auto& asked : request.worlds) {
        TORVANE_TRY_ASSIGN(auto row, worlds::find_world(instance.folder, asked));
        worlds.push_back(row.path.filename().string());
    }
    std::filesystem::path out;
    if (request.out) {
        out = *request.out;
    } else {
        // The `error_code` form turns an unreadable working folder, such as one deleted meanwhile,
        // into an error result instead of an exception. The working folder matters only when no
        // destination was given.
        std::error_code ec;
        auto here = std::filesystem::current_path(ec);
        if (ec) return base::fail(base::system_text(ec.value()));
        out = exports::export_file_path(here, instance.name, request.format);
    }
    // Before the Modrinth lookups, so a refusal comes at once.
    TORVANE_TRY(exports::check_destination(out, request.force));
    std::vector<exports::PackDownload> downloads;
    // Other formats skip the lookups and pass an empty download list on.
    if (request.format == exports::Format::Mrpack) {
        downloads = exports::mrpack_download_entries(instance.folder, [&](const installed::Entry& entry) {
            return exports::find_modrinth_file(
                entry, [&](std::string_view version) { return content::modrinth_version_files(web(), version); });
        });
    }
    TORVANE_TRY_ASSIGN(auto summary, exports::export_instance({.instance = instance.folder,
                                                               .name = instance.name,
                                                               .format = request.format,
                                                               .worlds = worlds,
                                                               .downloads = downloads,
                                                               .destination = out,
                                                               .replace = request.force,
                                                               .java = instance.java,
                                                               .progress = request.progress}));
    return Exported{std::move(instance), std::move(summary)};
}

// Applies just the options present in the request and returns the instance with the tools found.
// All values are parsed before the one call that saves, so a bad variable or switch value leaves
// the instance unchanged.
base::Result<LaunchShown> Instances::set_launch(const LaunchRequest& request, const Lines& warn) {
    instances::LaunchChange change;
    if (request.env) TORVANE_TRY_ASSIGN(change.env, launch_options::parse_launch_env(*request.env));
    // Both arrays must keep the order and length of `switches`, since one index serves all three:
    // i = 1 reads `request.mangohud`, fills `change.mangohud` and checks `LinuxTools::mangohud`.
    // The loops run to the size of `switches`, so a new switch needs an entry in each.
    const std::optional<std::string>* asked[] = {&request.gamemode, &request.mangohud, &request.dedicated_gpu};
    std::optional<bool>* set[] = {&change.gamemode, &change.mangohud, &change.dedicated_gpu};
    for (std::size_t i = 0; i < std::size(switches); ++i)
        if (*asked[i]) TORVANE_TRY_ASSIGN(*set[i], settings_service::parse_on_off(**asked[i]));
    const auto tools = launch::linux_tools_override();
    // Warns only about a switch being turned on: one that is absent or turned off gives false
    // here. A missing tool doesn't stop the change, and the switch is stored all the same.
    for (std::size_t i = 0; i < std::size(switches); ++i)
        if (set[i]->value_or(false) && !(tools.*switches[i].found) && warn)
            warn(fmt::format("{} isn't on this computer: the switch does nothing until it is.", switches[i].tool));
    change.pre_launch = trimmed(request.pre_launch);
    change.wrapper = trimmed(request.wrapper);
    change.post_exit = trimmed(request.post_exit);
    // Tests whether a value is present, not what it is: `gamemode` set to false is still a change.
    // With nothing asked, the instance is just loaded and shown, and nothing is saved.
    const bool changes = change.pre_launch || change.wrapper || change.post_exit || change.env || change.gamemode ||
                         change.mangohud || change.dedicated_gpu;
    TORVANE_TRY_ASSIGN(auto instance, changes ? instances::set_instance_launch_options(roots_, request.instance, change)
                                              : instances::load_instance(roots_, request.instance));
    return LaunchShown{std::move(instance), tools};
}

// Sets the three hooks and the variables together. Unlike in `set_launch`, none can be left out,
// so a blank hook is passed on as an empty string and not as "keep the old one". The variables are
// parsed first, so a mistake in them changes no hook.
base::Result<LaunchShown> Instances::set_launch_hooks(std::string_view instance, const std::string& pre_launch,
                                                     const std::string& wrapper, const std::string& post_exit,
                                                     std::string_view env) {
    TORVANE_TRY_ASSIGN(auto variables, launch_options::parse_launch_env(env));
    TORVANE_TRY_ASSIGN(auto changed, instances::set_instance_launch_hooks(
                                         roots_, instance, std::string(base::unicode::trim(pre_launch)),
                                         std::string(base::unicode::trim(wrapper)),
                                         std::string(base::unicode::trim(post_exit)), std::move(variables)));
    return LaunchShown{std::move(changed), launch::linux_tools_override()};
}

// Gives no warning about a missing tool; the caller can tell from the tools in the result.
base::Result<LaunchShown> Instances::toggle_launch_switch(std::string_view instance, instances::LaunchSwitch which) {
    TORVANE_TRY_ASSIGN(auto changed, instances::toggle_instance_launch_switch(roots_, instance, which));
    return LaunchShown{std::move(changed), launch::linux_tools_override()};
}

// The instance is resolved even for a removal, so a name that can't be loaded fails before any
// shortcut is touched.
base::Result<Shortcuts> Instances::shortcut(const std::optional<std::string>& asked, bool remove) {
    TORVANE_TRY_ASSIGN(auto instance, instance_or_selected(roots_, asked));
    const auto places = shortcut::user_places();
    std::vector<std::filesystem::path> paths;
    if (remove) {
        // Removal goes by id alone, so it doesn't depend on the instance's present name.
        TORVANE_TRY_ASSIGN(paths, shortcut::remove_instance_shortcuts(places, instance.id));
    } else {
        TORVANE_TRY_ASSIGN(paths, shortcut::create_instance_shortcut(places, run_context::launcher_install_path(),
                                                                     instance.id, instance.name));
    }
    return Shortcuts{std::move(instance), std::move(paths)};
}

// Uses the same check and the same game build test as `import_file`, so the kind told here is the
// branch taken there, unless the request asks for a Java instance.
base::Result<imports::ImportKind> Instances::classify(const std::filesystem::path& file) const {
    return imports::import_dropped_file(file, build_import::is_game_build_file);
}

base::Result<Imported> Instances::import_file(const ImportRequest& request, const base::Progress& progress) {
    imports::ImportServices services;
    // Wraps the verified download so that the import code needs no web access of its own, and
    // labels its progress with the file's name. It captures `this`, so it must not outlive the
    // object.
    services.download = [this](const content::ModrinthFile& file, const std::filesystem::path& folder,
                               const base::Progress& told) -> base::Result<void> {
        TORVANE_TRY(content::download_verified(web(), file, folder, told.labelled(file.filename)));
        return {};
    };
    services.fetch = fetch();
    services.is_game_build = build_import::is_game_build_file;
    // Comes before the sorting by kind: the same pack could otherwise be taken down another
    // branch. The flag in the result is true on this path and false for an instance archive.
    if (request.java) {
        TORVANE_TRY_ASSIGN(auto made, imports::import_mrpack_as_java_instance(roots_, request.file, progress, services));
        return ImportedInstance{std::move(made), true};
    }
    TORVANE_TRY_ASSIGN(auto kind, imports::import_dropped_file(request.file, services.is_game_build));
    const std::string file = imports::file_label(request.file);
    switch (kind) {
        case imports::ImportKind::InstanceArchive: {
            TORVANE_TRY_ASSIGN(auto made, imports::import_instance_archive(roots_, request.file, progress, services));
            return ImportedInstance{std::move(made), false};
        }
        // Both kinds are added the same way. This is the one branch that uses `request.instance`;
        // without a name the pack goes to the selected instance.
        case imports::ImportKind::ResourcePack:
        case imports::ImportKind::ShaderPack: {
            TORVANE_TRY_ASSIGN(auto instance, instance_or_selected(roots_, request.instance));
            TORVANE_TRY_ASSIGN(auto pack, packs::add_pack(instance.folder, request.file));
            return ImportedPack{std::move(pack.name), std::move(instance.name), std::move(pack.title)};
        }
        // A data pack belongs to a world and not to an instance, so it is refused with the command
        // that takes it.
        case imports::ImportKind::DataPack:
            return base::fail(fmt::format(
                "{} is a data pack: put it into a world with torvane-launcher worlds datapack-add <world> <file>", file));
        case imports::ImportKind::JavaModpack: {
            // Adapts the progress object to the plain line callback the port import takes; it
            // holds a reference, so it is good for this call only.
            const auto say = [&progress](std::string_view line) { progress(line); };
            TORVANE_TRY_ASSIGN(auto port, ports::import_port_pack(roots_.game_home, request.file, ports::port_web(web()), say,
                                                                  roots_.check_manifest));
            return ImportedPort{std::move(port)};
        }
        case imports::ImportKind::GameBuild: {
            // The build runs with the player's rights and nothing signed it.
            TORVANE_TRY_ASSIGN(auto placed,
                               build_service::import_build(folders_, {.path = request.file,
                                                                      .trusted = request.trust_unsigned}));
            return ImportedBuild{std::move(placed.tag)};
        }
    }
    // Reached only by a kind that no case handles. As the switch has no default, a compiler can
    // point out a kind added later.
    return base::fail(fmt::format("{} can't be imported.", file));
}

base::Result<std::vector<imports::FoundInstance>> Instances::others(
    const std::optional<std::filesystem::path>& folder) const {
    if (folder) {
        // A path without entry info and a path to a plain file get the same message.
        auto info = platform::entry_info(*folder);
        if (!info || info->kind != platform::EntryKind::Folder)
            return base::fail(fmt::format("{} isn't a folder.", shown_path(*folder)));
        return imports::list_other_instances(*folder);
    }
    // Without the user's folders there is nowhere to look: saying none was
    // found would be wrong.
    auto user = imports::user_folders();
    if (!user) return base::fail("No home folder.");
    return imports::find_other_instances(*user);
}

// Goes ahead only when exactly one instance has the name. If two launchers both have a "Survival",
// `named` holds two entries and the call fails; giving a folder narrows the search to that place.
base::Result<Copied> Instances::copy_from(const CopyFromRequest& request) {
    TORVANE_TRY_ASSIGN(const auto found, others(request.folder));
    const auto named = list_steps::entries_named(found, request.name);
    if (named.empty())
        return base::fail(
            fmt::format("No other launcher has an instance called {}: torvane-launcher instance others", request.name));
    if (named.size() > 1)
        return base::fail(
            fmt::format("More than one launcher has an instance called {}: say which with --folder.", request.name));
    // Copied out of the constant list, so that it can be moved into the result later.
    auto one = *named.front();
    TORVANE_TRY_ASSIGN(auto made, imports::import_other_instance(roots_, one, request.as.value_or(one.name),
                                                                 request.minecraft, fetch()));
    // True when the source names a loader version but no loader is worked out for it. This must be
    // computed before `one` is moved into the result on the next line.
    const bool waits = one.loader_version && !imports::other_instance_loader(one);
    return Copied{shown(std::move(made)), std::move(one), waits};
}

}  // namespace instance_service
