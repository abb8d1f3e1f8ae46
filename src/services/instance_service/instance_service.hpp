// The instance commands' services for all three front ends: listing,
// creating (Java Edition ones with their version and loader resolved on the
// web), editing, selecting and deleting instances. Each returns the instance
// as it is now; printing it is the front end's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <functional>
#include <variant>

#include "run_context/folders.hpp"
#include "base/error.hpp"
#include "base/progress.hpp"
#include "datapacks/datapacks.hpp"
#include "export/export.hpp"
#include "import/import.hpp"
#include "import/others.hpp"
#include "ports/folders.hpp"
#include "instances/edit.hpp"
#include "instances/java_edits.hpp"
#include "instances/list.hpp"
#include "launch/linux_tools.hpp"
#include "loaders/loaders.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "mojang/mojang.hpp"
#include "packs/pack_records.hpp"
#include "screenshots/screenshots.hpp"
#include "worlds/world_rows.hpp"

namespace http_agent {
class Session;
}

namespace instance_service {

// An instance and whether it is the selected one.
struct Shown {
    instances::ListedInstance instance;
    bool selected = false;
};

// The whole list as it is read, so a long one is not moved into a second list.
struct Listing {
    std::vector<instances::ListedInstance> instances;
    std::string selected;  // the selected instance's id
};

struct CreateRequest {
    std::string name;
    std::optional<std::string> copy = std::nullopt;       // a copy of this instance
    std::optional<std::string> minecraft = std::nullopt;  // a Java Edition instance of this version
    std::optional<std::string> loader = std::nullopt;     // with this mod loader
    std::optional<std::string> loader_version = std::nullopt;
    // The fraction of a copy's bytes written.
    base::Progress progress = {};
};

struct VersionsRequest {
    bool snapshots = false;
    bool old = false;  // old betas and alphas
};

struct JavaRequest {
    std::string instance;
    std::optional<std::filesystem::path> home = std::nullopt;
    bool automatic = false;
    std::optional<std::uint32_t> memory_mb = std::nullopt;
    std::optional<std::string> jvm_args = std::nullopt;
    std::optional<std::string> window = std::nullopt;  // "default" or "{width}x{height}"
};

struct LoaderRequest {
    std::string instance;
    std::string loader;  // a loader's name, or "none"
    std::optional<std::string> version = std::nullopt;
};

struct ExportRequest {
    std::optional<std::string> instance = std::nullopt;  // none: the selected one
    std::vector<std::string> worlds = {};                // as the worlds list names them
    exports::Format format = exports::Format::Mrpack;
    // None: a free "{name}.{ext}" in the working folder.
    std::optional<std::filesystem::path> out = std::nullopt;
    bool force = false;  // a file already there may be replaced
    // The fraction of the archive written; its cancel flag stops the export.
    base::Progress progress = {};
};
struct Exported {
    instances::ListedInstance instance;
    exports::ExportSummary summary;
};

// Each given field is changed; none shows the options as they are.
struct LaunchRequest {
    std::string instance;
    std::optional<std::string> pre_launch = std::nullopt;
    std::optional<std::string> wrapper = std::nullopt;
    std::optional<std::string> post_exit = std::nullopt;
    std::optional<std::string> env = std::nullopt;  // "NAME=value" pairs
    std::optional<std::string> gamemode = std::nullopt;  // "on" or "off", as the switches read
    std::optional<std::string> mangohud = std::nullopt;
    std::optional<std::string> dedicated_gpu = std::nullopt;
};
struct LaunchShown {
    instances::ListedInstance instance;
    launch::LinuxTools tools;  // what this computer has
};
// A line for the player.
using Lines = std::function<void(std::string_view line)>;

struct Shortcuts {
    instances::ListedInstance instance;
    std::vector<std::filesystem::path> paths;  // made, or moved to the Trash
};

struct ImportRequest {
    std::filesystem::path file;
    std::optional<std::string> instance = std::nullopt;  // a pack's instance; none: the selected one
    bool java = false;            // an .mrpack as a Java Edition instance
    bool trust_unsigned = false;  // the player accepts an unsigned game build
};
struct ImportedInstance {
    instances::ListedInstance instance;
    bool java = false;
};
struct ImportedPack {
    std::string pack;      // its file name, the key the settings use
    std::string instance;  // its name
    std::string title;     // as its row names it: a shader pack's own name, else the file name
};
struct ImportedBuild {
    std::string tag;  // now selected
};
// A Java modpack, imported as a port with its coverage report.
struct ImportedPort {
    ports::Port port;
};
using Imported = std::variant<ImportedInstance, ImportedPack, ImportedBuild, ImportedPort>;

struct CopyFromRequest {
    std::string name;  // the other launcher's instance
    std::optional<std::filesystem::path> folder = std::nullopt;  // that launcher's folder; none: the usual ones
    std::optional<std::string> as = std::nullopt;                // the new instance's name
    std::optional<std::string> minecraft = std::nullopt;         // when the other launcher recorded none
};
struct Copied {
    Shown shown;
    imports::FoundInstance from;
    // Its loader is not installed yet: the copied mods wait for it.
    bool loader_waits = false;
};

// The instance dialog's save, new or edited: what it makes or changes, in
// the order the steps run.
struct DialogSave {
    std::optional<instances::InstanceIcon> icon = std::nullopt;
    std::string name;                                    // trimmed again by the store
    std::optional<std::string> editing = std::nullopt;   // the edited instance's id; none: a new one
    std::optional<std::string> copy_from = std::nullopt; // a new one starts as a copy of this instance
    std::string group;                                   // trimmed; empty: no group
    std::optional<std::string> version = std::nullopt;   // the game build pinned; none: follow the selection
    bool set_version = false;                            // the pin is written, also when none
    // A new Java Edition instance: its Minecraft version and loader (an empty
    // loader version: the newest stable one).
    std::optional<instances::JavaChoice> java = std::nullopt;
    // An edited instance's new game (no Minecraft version: the game itself).
    std::optional<instances::JavaChoice> java_change = std::nullopt;
    enum class Picture : std::uint8_t { Keep, Remove, Set };
    Picture picture = Picture::Keep;
    std::string png;  // for Set
};
// The saved instance, or the first failure. A failure after the instance
// was made still names it, so the dialog goes on as an edit of it and a
// second save does not stumble over the name it already took.
struct DialogSaved {
    std::optional<instances::ListedInstance> instance;
    std::optional<std::string> error;
    std::optional<std::string> made;
};

// The instance services of one command, over the instance store's roots with
// the check of carried mods; the web only once a step goes on it.
class Instances {
public:
    // `http` is the run's session; without one the first step on the web
    // makes its own with the settings' proxy.
    explicit Instances(const run_context::Folders& folders, std::shared_ptr<http_agent::Session> http = nullptr);
    ~Instances();
    Instances(const Instances&) = delete;
    Instances& operator=(const Instances&) = delete;

    const instances::Roots& roots() const { return roots_; }

    // Every instance, and which one is selected.
    Listing list() const;
    // Empty, a copy, or a Java Edition instance; a version or loader that can't
    // be resolved makes none.
    base::Result<Shown> create(const CreateRequest& request);
    // Minecraft: Java Edition's versions, releases and the kinds asked.
    base::Result<std::vector<minecraft_versions::ManifestVersion>> minecraft_versions(const VersionsRequest& request);
    base::Result<Shown> set_java(const JavaRequest& request);
    // Mojang's whole version list, as the instance dialog offers it.
    base::Result<minecraft_versions::VersionManifest> version_manifest();
    // A loader's versions for a Minecraft version, in the service's order.
    base::Result<std::vector<loaders::LoaderVersion>> loader_versions_for(std::string_view loader,
                                                                          std::string_view minecraft);
    // The instance dialog's save; a removed picture goes through `discard` (the Trash).
    DialogSaved save_dialog(const DialogSave& request,
                            const std::function<base::Result<void>(const std::filesystem::path&)>& discard);
    // The loader's versions for a Java Edition instance's Minecraft version.
    base::Result<std::vector<loaders::LoaderVersion>> loader_versions(std::string_view instance, std::string_view loader);
    base::Result<Shown> set_loader(const LoaderRequest& request);
    base::Result<Shown> rename(std::string_view instance, std::string_view name);
    // "none" clears the icon.
    base::Result<Shown> set_icon(std::string_view instance, std::string_view icon);
    base::Result<Shown> set_group(std::string_view instance, const std::optional<std::string>& group);
    base::Result<Shown> select(std::string_view instance);
    // "latest" follows the selection; else an installed build.
    base::Result<Shown> pin_version(std::string_view instance, std::string_view version);
    // Into the Trash; the listing as it was, its path the Trash's.
    base::Result<instances::ListedInstance> trash(std::string_view instance);

    // A zip or an .mrpack of the instance; the destination is checked before
    // any Modrinth lookup.
    base::Result<Exported> export_instance(const ExportRequest& request);
    // `warn` hears, before anything changes, of each switch turned on whose
    // tool this computer lacks.
    base::Result<LaunchShown> set_launch(const LaunchRequest& request, const Lines& warn);
    // The window's launch settings: its three commands, trimmed, and its
    // variables replace the stored ones, the switches stay; or one switch flips.
    base::Result<LaunchShown> set_launch_hooks(std::string_view instance, const std::string& pre_launch,
                                               const std::string& wrapper, const std::string& post_exit,
                                               std::string_view env);
    base::Result<LaunchShown> toggle_launch_switch(std::string_view instance, instances::LaunchSwitch which);
    // The window's memory field: kept only by a Java Edition instance, yet
    // a Torvane one is still found, tidied and saved.
    base::Result<Shown> set_memory(std::string_view instance, std::uint32_t mb);
    base::Result<Shortcuts> shortcut(const std::optional<std::string>& instance, bool remove);
    // What a file is, read but not changed.
    base::Result<imports::ImportKind> classify(const std::filesystem::path& file) const;
    // By what the file is: an instance archive, a pack for an instance, or a game build.
    base::Result<Imported> import_file(const ImportRequest& request, const base::Progress& progress);
    // Other launchers' instances, in `folder` or in their usual folders.
    base::Result<std::vector<imports::FoundInstance>> others(const std::optional<std::filesystem::path>& folder) const;
    // An error keeps its kind (a taken name), for the front end's hint.
    base::Result<Copied> copy_from(const CopyFromRequest& request);

private:
    Shown shown(instances::ListedInstance instance) const;
    http_agent::Session& web();
    const mojang::Fetch& fetch();

    const run_context::Folders& folders_;
    instances::Roots roots_;
    std::shared_ptr<http_agent::Session> http_;
    std::optional<mojang::Fetch> fetch_;
};

// The folder an instance's game data lies in, by its name or id; none: the selected one's.
base::Result<std::filesystem::path> instance_folder(const run_context::Folders& folders,
                                                    const std::optional<std::string>& instance);

// ---- An instance's worlds and their data packs ----
// Each finds the instance by name or id (none: the selected one), then the
// world by its folder or name, before anything changes.

struct WorldsListing {
    std::filesystem::path instance;  // the instance's folder
    std::vector<worlds::WorldRow> worlds;  // newest first
};
base::Result<WorldsListing> list_worlds(const run_context::Folders& folders, const std::optional<std::string>& instance);
// The game folder's own worlds a new server can copy from, newest first; with
// `rows` also each one's row as the worlds list reads it (level name, mode, size).
struct GameWorlds {
    std::vector<worlds::GameWorld> worlds;
    std::vector<worlds::WorldRow> rows;
};
GameWorlds game_worlds(const run_context::Folders& folders, bool rows);

struct WorldRequest {
    std::optional<std::string> instance = std::nullopt;
    std::string world;
};
// The new archive's path. `progress` hears the fraction written; its cancel
// flag stops the backup, which then leaves nothing.
base::Result<std::filesystem::path> backup_world(const run_context::Folders& folders, const WorldRequest& request,
                                                 const base::Progress& progress = {});
// The copy.
base::Result<worlds::WorldRow> copy_world(const run_context::Folders& folders, const WorldRequest& request);
// Into the Trash; the world as it was.
base::Result<worlds::WorldRow> trash_world(const run_context::Folders& folders, const WorldRequest& request);

struct WorldPacks {
    worlds::WorldRow world;
    std::vector<datapacks::DatapackRow> packs;
};
base::Result<WorldPacks> world_datapacks(const run_context::Folders& folders, const WorldRequest& request);
struct WorldPack {
    worlds::WorldRow world;
    datapacks::DatapackRow pack;
};
base::Result<WorldPack> add_datapack(const run_context::Folders& folders, const WorldRequest& request,
                                     const std::filesystem::path& file);
// Into the Trash; the pack as it was.
base::Result<WorldPack> remove_datapack(const run_context::Folders& folders, const WorldRequest& request,
                                        std::string_view pack);

// ---- An instance's resource and shader packs, and its screenshots ----
// Each finds the instance as above before anything changes.

struct KindPacks {
    packs::PackKind kind;
    std::vector<packs::PackRow> packs;
};
// Of one kind, or resource packs then shader packs.
base::Result<std::vector<KindPacks>> list_packs(const run_context::Folders& folders,
                                                const std::optional<std::string>& instance,
                                                std::optional<packs::PackKind> only);
// Added switched off; its kind is what the file holds.
base::Result<packs::PackRow> add_pack(const run_context::Folders& folders, const std::optional<std::string>& instance,
                                      const std::filesystem::path& file);
base::Result<packs::PackRow> switch_pack(const run_context::Folders& folders, const std::optional<std::string>& instance,
                                         packs::PackKind kind, std::string_view pack, bool on);
// Into the Trash; the pack as it was.
base::Result<packs::PackRow> remove_pack(const run_context::Folders& folders, const std::optional<std::string>& instance,
                                         packs::PackKind kind, std::string_view pack);

struct ScreenshotsListing {
    std::filesystem::path instance;  // the instance's folder
    std::vector<screenshots::Screenshot> screenshots;
};
base::Result<ScreenshotsListing> list_screenshots(const run_context::Folders& folders,
                                                  const std::optional<std::string>& instance);
// Into the Trash; the screenshot as it was.
base::Result<screenshots::Screenshot> remove_screenshot(const run_context::Folders& folders,
                                                        const std::optional<std::string>& instance,
                                                        std::string_view screenshot);

}  // namespace instance_service
