// `mods install`: a project routed by its kind into a world, its own profile
// or the instance.
#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "content/carried.hpp"
#include "content/datapack_fetch.hpp"
#include "content/home_packs.hpp"
#include "content/installed.hpp"
#include "content/registry_install.hpp"
#include "content/registry_modpack.hpp"
#include "content/registry_source.hpp"
#include "datapacks/datapacks.hpp"
#include "instances/icon_picture.hpp"
#include "instances/list.hpp"
#include "instances/mod_target.hpp"
#include "mods/entries.hpp"
#include "game_builds/installed_builds.hpp"
#include "game_builds/prepared.hpp"
#include "native_status/native_status.hpp"
#include "ports/import_pack.hpp"
#include "settings/settings.hpp"
#include "worlds/world_rows.hpp"

namespace mods {
namespace {

using content::SourceId;

constexpr std::string_view native_note =
    "Native mods aren't sandboxed: they run with full access to your computer, like any program. Install only mods "
    "whose authors you trust. To play with one, build the game on the Mods page; the first build downloads Rust and "
    "takes 20 to 30 minutes.";

base::Result<WorldDatapack> install_into_world(Content& content, const Place& place, const content::ModSource& source,
                                               const content::ModrinthHit& project, const InstallRequest& request) {
    // request.world is dereferenced without a test, so callers must have checked it, as install
    // does.
    TORVANE_TRY_ASSIGN(auto world, worlds::find_world(place.folder, *request.world));
    const auto progress = content.context().progress.labelled(project.title);
    // Adapts the registry's fetch to the pair of file and version that fetch_datapack expects, so
    // that function can use the registry without holding a Content.
    auto from_registry = [&content](const content::ModrinthHit& hit, const std::filesystem::path& into,
                                    const base::Progress& p)
        -> base::Result<std::pair<std::filesystem::path, std::string>> {
        TORVANE_TRY_ASSIGN(auto fetched, content::fetch_registry_datapack(content.registry(), hit, into, p));
        return std::pair{fetched.file, fetched.version};
    };
    TORVANE_TRY_ASSIGN(auto fetched, content::fetch_datapack(source, from_registry, project, request.everything,
                                                             world.path, progress));
    // Filled by position, so these values must stay in the order of the struct's fields. The
    // counts and the summary come from the same census and therefore agree.
    return WorldDatapack{world.path,
                         world.name,
                         project.title,
                         fetched.row.name,
                         fetched.number,
                         fetched.census.runs,
                         fetched.census.not_read,
                         datapacks::datapack_support_summary(fetched.census)};
}

// Wider than the kind alone: a project listed as a mod that also carries the "datapack" category
// counts too. install uses the narrower test when request.kind_alone is set.
bool is_data_pack(const content::ModrinthHit& project) {
    return project.kind == installed::Kind::DataPack ||
           std::find(project.categories.begin(), project.categories.end(), "datapack") != project.categories.end();
}

// Downloaded beside the ports, imported as a port and ported with the game
// tables of the chosen version when they are prepared.
// An instance made from a modpack shows the pack's own icon until one is
// picked for it; a failed fetch leaves it without one, silently.
void fetch_pack_icon(Content& content, const content::ModrinthHit& project, const std::filesystem::path& data_folder) {
    if (!project.icon_url || !content.http()) return;
    instances::fetch_instance_icon(*content.http(), content.context().folders.launcher_home(), data_folder,
                                   *project.icon_url);
}

base::Result<InstallOutcome> import_modpack(Content& content, const content::ModSource& source,
                                            const content::ModrinthHit& project) {
    const Context& context = content.context();
    const std::filesystem::path game_home = context.folders.game_home();
    const std::filesystem::path downloads = ports::ports_dir(game_home) / "downloads";
    TORVANE_TRY_ASSIGN(const auto file, content::pick_modpack_version(source, project, downloads,
                                                                      context.progress.labelled(project.title)));
    // Stays empty when no game version resolves or the resolved one isn't prepared. Neither is an
    // error here: the import goes ahead and is handed the empty value.
    std::optional<std::filesystem::path> facts;
    if (auto tag = game_builds::resolve_game_version(context.folders, std::nullopt);
        tag && game_builds::version_is_prepared(context.folders, *tag))
        facts = context.folders.prepared_resources(*tag);
    // Each step is a line of the command's output and the install's status of the moment.
    const auto say = [&context](std::string_view line) {
        context.note(line);
        context.progress(line);
    };
    TORVANE_TRY_ASSIGN(auto port, ports::import_and_port_pack(game_home, file, facts, ports::port_web(*content.http()),
                                                              say, instances::checked_roots(game_home, {}).check_manifest));
    // The icon comes last because its folder is known only once the port exists.
    fetch_pack_icon(content, project, ports::port_home_dir(port.dir));
    return InstallOutcome(PortedModpack{std::move(port)});
}

}  // namespace

base::Result<void> notice_native_mods(const Context& context) {
    // The flag makes this a one-time notice, so the installs here and those from GitHub can all
    // call it freely.
    if (settings::load_settings(context.folders).native_mods_noticed) return {};
    // The note is given before the flag is saved. If saving fails, the player has still seen it,
    // the error goes to the caller, and the note appears again next time.
    context.note(native_note);
    return settings::change_settings(context.folders, [](settings::Settings& now) -> base::Result<void> {
        now.native_mods_noticed = true;
        return {};
    });
}

// The entries a project brings into the place: Java Edition content with its
// dependencies for the instance's loader, else as its source and kind call for.
base::Result<std::vector<installed::Entry>> install_entries(Content& content, const Place& place,
                                                            const content::ModSource& source,
                                                            const content::ModrinthHit& project, bool everything) {
    const Context& context = content.context();
    const auto& progress = context.progress;
    // This branch never reads `everything`; that flag matters only to the ways below.
    if (place.java())
        return content::install_with_dependencies(source, instances::mod_target(*place.instance->java), project,
                                                  place.folder, progress);
    // Both ways capture content by reference, which holds because they are used only within this
    // call.
    content::InstallWays ways;
    ways.registry = [&content](const content::ModrinthHit& hit, const std::filesystem::path& folder,
                               const base::Progress& p) {
        return content::install_registry_item(content.registry(), hit, folder, p);
    };
    ways.carry = [&content, everything](const content::ModrinthHit& hit, const std::filesystem::path& folder,
                                        const base::Progress& p)
        -> base::Result<std::vector<installed::Entry>> {
        // The backend is chosen by the hit's own source, not the outer one, so a hit from another
        // source is looked up where it belongs. The carry context gets a bare pointer to it, so
        // the port has to finish before this lambda returns and releases the backend.
        auto carried_source = content::source_backend(hit.source, content.registry());
        if (!carried_source) return base::fail("CurseForge support is coming soon.");
        content::CarryContext carry{content.context().folders.launcher_home(), carried_source.get(), folder,
                                    everything, p, content.context().port_check};
        return content::install_ported_mod(carry, hit);
    };
    return content::install_content(source, ways, project, everything, place.folder, progress);
}

// The order of the tests decides where a project goes: a world first, then the refusal of a data
// pack without one, then modpacks, and the place's own folder for the rest.
base::Result<InstallOutcome> install(Content& content, const Place& place, const InstallRequest& request) {
    auto source = content::source_backend(request.source, content.registry());
    if (!source) return base::fail("CurseForge support is coming soon.");
    TORVANE_TRY_ASSIGN(auto project, source->project(request.project));
    // Called as soon as the project is known, before anything is installed or refused on account
    // of its kind.
    if (request.found) request.found(project);
    const bool data_pack = request.kind_alone ? project.kind == installed::Kind::DataPack : is_data_pack(project);
    // Without kind_alone, a named world takes the project whatever its kind. With it, only a real
    // data pack goes there: a mod asked for with a world and kind_alone falls through and is
    // installed into the place.
    if (request.world && (data_pack || !request.kind_alone)) {
        TORVANE_TRY_ASSIGN(auto placed, install_into_world(content, place, *source, project, request));
        return InstallOutcome(std::move(placed));
    }
    // A data pack with a world has already returned above, so only one without a world gets here.
    if (data_pack)
        return base::fail(fmt::format("{} is a data pack: say which world with --world.", project.title));
    // A modpack doesn't use the place at all; both ways below work in a folder of their own, which
    // is also where the icon goes.
    if (project.kind == installed::Kind::Modpack) {
        if (project.source == SourceId::Torvane) {
            TORVANE_TRY_ASSIGN(auto pack, content::install_registry_modpack(content.registry(), project.id,
                                                                            content.context().progress));
            fetch_pack_icon(content, project, content::pack_home_dir(pack.folder));
            return InstallOutcome(RegistryModpack{std::move(pack)});
        }
        return import_modpack(content, *source, project);
    }
    // Only a mod or a resource pack comes with its Java Edition dependencies;
    // a shader pack goes in as the same content on every instance.
    const bool with_dependencies =
        place.java() && (project.kind == installed::Kind::Mod || project.kind == installed::Kind::ResourcePack);
    // The same folder without its instance, so that install_entries takes its general branch even
    // when the place is a Java Edition one.
    const Place as_content{std::nullopt, place.folder};
    TORVANE_TRY_ASSIGN(auto entries, install_entries(content, with_dependencies ? place : as_content, *source, project,
                                                     request.everything));
    // One native bundle among the entries is enough for the notice, which comes only after the
    // install has succeeded.
    const bool native =
        std::ranges::any_of(entries, [](const installed::Entry& e) { return native_status::is_native_bundle_path(e.file); });
    if (native) TORVANE_TRY(notice_native_mods(content.context()));
    return InstallOutcome(Installed{std::move(entries), native});
}

base::Result<std::vector<installed::Entry>> install_again(Content& content, const Place& place,
                                                          std::string_view project_id, SourceId source_id) {
    auto source = content::source_backend(source_id, content.registry());
    if (!source) return base::fail("CurseForge support is coming soon.");
    TORVANE_TRY_ASSIGN(auto project, source->project(project_id));
    // Goes straight to the entries, without install's routing to worlds or modpacks and without
    // the native notice. The place is passed as it is, so on a Java Edition instance each kind
    // takes the branch with dependencies.
    return install_entries(content, place, *source, project, true);
}

}  // namespace mods

namespace mods {

// A dry run of the port: a version is picked and returned with its project, and no entry is
// installed here.
base::Result<Checked> check(Content& content, const Place& place, std::string_view project_name, bool everything,
                            content::SourceId source_id, bool* no_version) {
    auto source = content::source_backend(source_id, content.registry());
    if (!source) return base::fail("CurseForge support is coming soon.");
    TORVANE_TRY_ASSIGN(auto project, source->project(project_name));
    if (project.kind != installed::Kind::Mod) return base::fail(fmt::format("{} isn't a Java mod.", project.title));
    content::CarryContext context;
    context.launcher_root = content.context().folders.launcher_home();
    // A bare pointer, so `source` must stay alive until the pick below is done.
    context.source = source.get();
    // These fields match what install_entries sets for a real port, the mod file check included,
    // so both judge a version by the same settings when `everything` is the same.
    context.instance = place.folder;
    context.allow_other_game_versions = everything;
    context.check_mod_file = content.context().port_check;
    TORVANE_TRY_ASSIGN(auto picked,
                       content::pick_portable_version(context, project, content.context().progress.labelled(project.title),
                                                      no_version));
    return Checked{std::move(project), std::move(picked)};
}

}  // namespace mods
