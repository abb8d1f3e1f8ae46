// The instance list: the game home, the folders under <game home>/instances
// and the ports, joined with their records and sorted for the player.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "instances/file.hpp"
#include "instances/store.hpp"
#include "launch_options/launch_options.hpp"
#include "torvane-port-pack/carried.hpp"

namespace instances {

// Where the game's data and the launcher's own files live, resolved once at start-up.
struct Roots {
    std::filesystem::path game_home;
    std::filesystem::path launcher_home;
    LockWait wait{};
    // Reads carried mods' manifests; without one every manifest file counts.
    torvane_port_pack::ManifestCheck check_manifest{};
};
// The roots with the mods library's reader as the check of carried mods.
Roots checked_roots(std::filesystem::path game_home, std::filesystem::path launcher_home);

enum class InstanceKind : std::uint8_t { Home, Folder, Port, Pack };

// "default", "own", "port", "pack".
std::string_view kind_word(InstanceKind kind);

inline constexpr std::string_view home_id = "torvane";
inline constexpr std::string_view home_name = "Torvane";

struct ListedInstance {
    std::optional<InstanceIcon> icon;
    std::string id;
    std::string name;
    std::filesystem::path path;    // where it lives
    InstanceKind kind = InstanceKind::Home;
    std::filesystem::path folder;  // the game data folder it runs in
    launch_options::Options launch;
    std::optional<std::string> group;
    std::optional<std::string> version;
    std::optional<JavaGame> java;
    std::uint64_t played_secs = 0;
    std::optional<std::uint64_t> last_played;  // seconds since 1970
};

// A listing and what it took out of instances.json: the stale folder records
// it pruned and, when that save failed, why (the list is the pruned one all
// the same, and the next listing tries again).
struct Listing {
    std::vector<ListedInstance> instances;
    std::vector<std::string> pruned;
    std::optional<base::Error> not_saved;
};

// The Home instance first, then the rest by group and lower-cased name. A
// stale folder record is pruned (one save) only when the whole `instances`
// folder was listed; records of ports and packs always stay. Nothing is
// printed: the caller says a failed save (see `reported`).
Listing list_instances(const Roots& roots);
// The listing's instances, a save of its prune that failed said on standard
// error first: "Torvane: instances.json is not saved: {error}" and a line feed.
std::vector<ListedInstance> reported(Listing listing);

// The list built from records already read, without pruning (for callers
// that hold the store's lock).
std::vector<ListedInstance> list_with(const Roots& roots, const Records& records);

// The one rule of an instance's name: the listed instance called `name`
// (trimmed of Unicode white space, ASCII case ignored); none when it is free.
const ListedInstance* named(const std::vector<ListedInstance>& list, std::string_view name);

// By exact id, then by name (`named`), then by the id after its first ":";
// the asked text is trimmed first.
base::Result<ListedInstance> find_instance(const std::vector<ListedInstance>& list, std::string_view asked);

base::Error name_taken_error(std::string_view name);  // kind `NameTaken`
std::string name_taken_error_with_hint(std::string_view name);

}  // namespace instances

namespace instances {

// "under a minute", "{m} min", "{h} h {mm} min" (minutes in two digits), and
// "{h} h" from 100 hours on.
std::string format_play_time(std::uint64_t seconds);

}  // namespace instances
