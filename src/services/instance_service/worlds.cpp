// An instance's worlds and their data packs, found by name.
#include "instance_service/instance_service.hpp"
#include "instances/instances.hpp"
#include "worlds/worlds.hpp"

namespace instance_service {
namespace {

// Finds an instance's folder, then a world inside it, and runs one operation on that world or its
// data packs. `find` does both lookups for the calls that name a world, so an instance or world
// that isn't found ends the call before anything is changed. Listing an instance's worlds needs
// only the folder, and `game_worlds` reads the game's home folder and takes no instance.
struct Found {
    std::filesystem::path instance;
    worlds::WorldRow world;
};

base::Result<Found> find(const run_context::Folders& folders, const WorldRequest& request) {
    TORVANE_TRY_ASSIGN(auto instance, instance_folder(folders, request.instance));
    TORVANE_TRY_ASSIGN(auto world, worlds::find_world(instance, request.world));
    return Found{std::move(instance), std::move(world)};
}

}  // namespace

// Shared with the pack and screenshot functions. Only a named instance can fail; without a name
// the selected instance's folder is returned directly.
base::Result<std::filesystem::path> instance_folder(const run_context::Folders& folders,
                                                    const std::optional<std::string>& asked) {
    const instances::Roots roots{folders.game_home(), folders.launcher_home()};
    if (!asked) return instances::selected_instance(roots).folder;
    TORVANE_TRY_ASSIGN(auto instance, instances::load_instance(roots, *asked));
    // The move is written out because a member of a local isn't moved on return by itself.
    return std::move(instance.folder);
}

base::Result<WorldsListing> list_worlds(const run_context::Folders& folders, const std::optional<std::string>& instance) {
    TORVANE_TRY_ASSIGN(auto folder, instance_folder(folders, instance));
    // Read before `folder` is moved into the result.
    auto rows = worlds::list_worlds(folder);
    return WorldsListing{std::move(folder), std::move(rows)};
}

GameWorlds game_worlds(const run_context::Folders& folders, bool rows) {
    GameWorlds listed{worlds::list_game_worlds(folders.game_home()), {}};
    // The rows are read only on request; otherwise they stay empty, which doesn't mean there are
    // no worlds.
    if (rows) listed.rows = worlds::list_worlds(folders.game_home());
    return listed;
}

base::Result<std::filesystem::path> backup_world(const run_context::Folders& folders, const WorldRequest& request,
                                                 const base::Progress& progress) {
    TORVANE_TRY_ASSIGN(auto found, find(folders, request));
    // Passes the clock itself and not a time, so the backup code reads it when it needs to.
    return worlds::backup_world(found.instance, found.world, std::chrono::system_clock::now, progress);
}

base::Result<worlds::WorldRow> copy_world(const run_context::Folders& folders, const WorldRequest& request) {
    TORVANE_TRY_ASSIGN(auto found, find(folders, request));
    return worlds::copy_world(found.world);
}

base::Result<worlds::WorldRow> trash_world(const run_context::Folders& folders, const WorldRequest& request) {
    TORVANE_TRY_ASSIGN(auto found, find(folders, request));
    TORVANE_TRY(worlds::trash_world(found.world));
    // This row was looked up before the world was trashed, so the caller can still name what went.
    return std::move(found.world);
}

base::Result<WorldPacks> world_datapacks(const run_context::Folders& folders, const WorldRequest& request) {
    TORVANE_TRY_ASSIGN(auto found, find(folders, request));
    // Needs the world's path, so it runs before the row is moved away.
    auto packs = datapacks::list_datapacks(found.world.path);
    return WorldPacks{std::move(found.world), std::move(packs)};
}

base::Result<WorldPack> add_datapack(const run_context::Folders& folders, const WorldRequest& request,
                                     const std::filesystem::path& file) {
    TORVANE_TRY_ASSIGN(auto found, find(folders, request));
    // On failure the error is returned alone; the world's row comes back only with a pack that was
    // added.
    TORVANE_TRY_ASSIGN(auto pack, datapacks::add_datapack(found.world.path, file));
    return WorldPack{std::move(found.world), std::move(pack)};
}

base::Result<WorldPack> remove_datapack(const run_context::Folders& folders, const WorldRequest& request,
                                        std::string_view name) {
    TORVANE_TRY_ASSIGN(auto found, find(folders, request));
    // The name is looked for in this one world, so the same pack in other worlds isn't affected.
    TORVANE_TRY_ASSIGN(auto pack, datapacks::remove_datapack(found.world.path, name));
    return WorldPack{std::move(found.world), std::move(pack)};
}

}  // namespace instance_service
