// Selecting, looking up, creating, copying and deleting instances.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "instances/list.hpp"

namespace instances {

// The instance the settings select when it is listed, else the Home instance.
ListedInstance selected_instance(const Roots& roots);
base::Result<ListedInstance> select_instance(const Roots& roots, std::string_view asked);
base::Result<ListedInstance> load_instance(const Roots& roots, std::string_view asked);

// The top-level names a copy of an instance's data folder leaves out.
inline constexpr std::string_view copy_skipped[] = {
    "logs",       "ports",         "sessions",      "instances",     "telemetry",
    "mod-browser", "torvane-packs", "crash-reports", ".torvane-cache", "server-terrain"};
// What a new Torvane instance takes from the game home.
inline constexpr std::string_view game_settings_files[] = {"options.txt", "torvane-player.txt"};

// A new instance, empty or as a copy of `source`; a Java Edition one when
// `minecraft` is given. The folder is claimed by a mkdir and recorded under
// the store's lock, so two processes never share a folder or a name; the copy
// itself runs after that, outside the lock.
base::Result<ListedInstance> make_instance(const Roots& roots, std::string_view name,
                                               const std::optional<ListedInstance>& source,
                                               const std::optional<std::string>& minecraft);
base::Result<ListedInstance> create_instance(const Roots& roots, std::string_view name,
                                                 const std::optional<std::string>& minecraft);
base::Result<ListedInstance> create_instance_from(const Roots& roots, std::string_view name,
                                                      const std::optional<std::string>& source);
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
