// Changes to one existing instance's record, icons and play time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "instances/list.hpp"
#include "instances/play.hpp"

namespace instances {

// Finds the instance, changes its record (made empty when missing) under the
// store's lock, trims and checks the name, saves, and lists it afresh.
base::Result<ListedInstance> edit_instance(const Roots& roots, std::string_view asked,
                                               const std::function<void(Meta&)>& change);

base::Result<ListedInstance> rename_instance(const Roots& roots, std::string_view asked, std::string_view name);
base::Result<ListedInstance> set_instance_icon_choice(const Roots& roots, std::string_view asked,
                                                          std::optional<InstanceIcon> icon);
base::Result<ListedInstance> set_instance_group(const Roots& roots, std::string_view asked,
                                                    std::optional<std::string> group);
base::Result<ListedInstance> set_instance_version(const Roots& roots, std::string_view asked,
                                                      std::optional<std::string> tag);
// `instance version`: "latest" follows the selection again; any other text
// must be a build `resolve` finds installed, so no path (".." or an absolute
// one) is ever kept as the pin. The resolver's error is returned.
base::Result<ListedInstance> pin_instance_version(const Roots& roots, std::string_view asked,
                                                      std::string_view version, const GameVersionResolver& resolve);

struct LaunchChange {
    std::optional<std::string> pre_launch, wrapper, post_exit;
    std::optional<std::map<std::string, std::string>> env;
    std::optional<bool> gamemode, mangohud, dedicated_gpu;
};
base::Result<ListedInstance> set_instance_launch_options(const Roots& roots, std::string_view asked,
                                                             const LaunchChange& change);

// A texture name (a-z, 0-9, "_") or "#" and six hexadecimal digits, trimmed.
base::Result<InstanceIcon> parse_instance_icon(std::string_view text);

// Adds the seconds (saturating) and sets last_played to `now`, even for an
// id no instance has.
base::Result<void> record_play_time(const Roots& roots, std::string_view id, std::uint64_t seconds,
                                        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace instances

namespace instances {

base::Result<ListedInstance> set_instance_version_tag(const Roots& roots, std::string_view asked, std::string tag);

// The edit dialog's save: name, group and icon as given (none clears them);
// the version only for a Torvane instance.
struct Details {
    std::optional<std::string> name, group;
    std::optional<InstanceIcon> icon;
    std::optional<std::string> version;
    bool torvane = true;
};
base::Result<ListedInstance> save_instance_details(const Roots& roots, std::string_view asked,
                                                       const Details& details);

// The three commands and the variables replace the stored ones; the switches stay.
base::Result<ListedInstance> set_instance_launch_hooks(const Roots& roots, std::string_view asked,
                                                           std::string pre_launch, std::string wrapper,
                                                           std::string post_exit,
                                                           std::map<std::string, std::string> env);

enum class LaunchSwitch { Gamemode, Mangohud, DedicatedGpu };
base::Result<ListedInstance> toggle_instance_launch_switch(const Roots& roots, std::string_view asked,
                                                               LaunchSwitch which);

// <folder>/assets/minecraft/textures/block/<n>.png, else .../item/<n>.png, when a file.
std::optional<std::filesystem::path> texture_path(const InstanceIcon& icon, const std::filesystem::path& folder);

// Writes icon.png through icon.png.part and a rename, or discards it the given way.
base::Result<void> set_instance_icon(const std::filesystem::path& folder, const std::optional<std::string>& png,
                                         const std::function<base::Result<void>(const std::filesystem::path&)>&
                                             discard);

// "Player" and five digits from the clock and the process id, written as
// "name:{name}\n" into every listed data folder that exists.
base::Result<std::string> assign_offline_player_name(
    const Roots& roots, std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
    std::uint32_t pid = 0);

}  // namespace instances
