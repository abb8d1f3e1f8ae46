// Selecting, looking up, creating, copying and deleting instances.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "base/progress.hpp"
#include "instances/list.hpp"
#include "platform/staging.hpp"

namespace instances {

// The instance the settings select when it is listed, else the Home instance.
ListedInstance selected_instance(const Roots& roots);
// The same from a listing the caller has (`list_instances`, never empty).
ListedInstance selected_in(const Roots& roots, const std::vector<ListedInstance>& list);
base::Result<ListedInstance> select_instance(const Roots& roots, std::string_view asked);
base::Result<ListedInstance> load_instance(const Roots& roots, std::string_view asked);

// The top-level names a copy of an instance's data folder leaves out.
inline constexpr std::string_view copy_skipped[] = {
    "logs",       "ports",         "sessions",      "instances",     "telemetry",
    "mod-browser", "torvane-packs", "crash-reports", ".torvane-cache", "server-terrain"};
// What a new Torvane instance takes from the game home.
inline constexpr std::string_view game_settings_files[] = {"options.txt", "torvane-player.txt"};

// What a new instance's record starts with.
struct NewRecord {
    std::optional<InstanceIcon> icon;
    std::optional<std::string> group;
    std::optional<JavaGame> java;
};

// Whether no listed instance has that name (trimmed; ASCII case ignored).
bool instance_name_free(const Roots& roots, std::string_view name);

// A new instance's folder while it is filled: hidden in <game home>/instances,
// it becomes an instance only once `place_instance` renames it into place and
// records it, so a crash or a kill midway lists nothing half made, and a later
// listing sweeps what such a run left. The failure reads "Could not make
// {folder}: {error}" with the folder the name would get.
base::Result<platform::StagingFolder> stage_instance(const Roots& roots, std::string_view name);
// Under the store's lock: the name checked again, the first free folder name
// taken by a rename that never replaces (so two processes never share a
// folder or a name), the record saved. A failed save leaves the folder.
base::Result<ListedInstance> place_instance(const Roots& roots, platform::StagingFolder& staged,
                                                std::string_view name, const NewRecord& record);

// Writes a new instance's files into the folder it is given; its error is returned as it is.
using Fill = std::function<base::Result<void>(const std::filesystem::path& folder)>;
// The name checked, the folder staged and filled, then placed.
base::Result<ListedInstance> make_filled_instance(const Roots& roots, std::string_view name, const NewRecord& record,
                                                      const Fill& fill);

// A new instance, empty or as a copy of `source`; a Java Edition one when
// `minecraft` is given; its folder filled out of sight as above.
base::Result<ListedInstance> make_instance(const Roots& roots, std::string_view name,
                                               const std::optional<ListedInstance>& source,
                                               const std::optional<std::string>& minecraft,
                                               const base::Progress& progress = {});
base::Result<ListedInstance> create_instance(const Roots& roots, std::string_view name,
                                                 const std::optional<std::string>& minecraft);
// `progress` hears the fraction of the source's bytes copied.
base::Result<ListedInstance> create_instance_from(const Roots& roots, std::string_view name,
                                                      const std::optional<std::string>& source,
                                                      const base::Progress& progress = {});
base::Result<void> copy_game_settings_files(const std::filesystem::path& game_home,
                                                const std::filesystem::path& folder);

struct Deleted {
    ListedInstance instance;
    std::optional<std::string> settings_error;  // the selection could not be cleared
};
base::Result<Deleted> delete_instance(const Roots& roots, std::string_view asked);
// For the command line: a failed settings save is the error.
base::Result<ListedInstance> trash_instance(const Roots& roots, std::string_view asked);

}  // namespace instances
