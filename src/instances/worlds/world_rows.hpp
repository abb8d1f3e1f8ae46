#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/locks.hpp"

namespace worlds {

struct WorldRow {
    std::string folder;  // the folder's own name, lossy
    std::filesystem::path path;
    std::string name;  // LevelName, else the folder
    std::optional<std::string> version;
    std::optional<std::filesystem::path> icon;
    std::string mode;  // "Survival", "Creative", "Adventure", "Spectator" or "Hardcore"
    std::chrono::system_clock::time_point last_played;
    std::uint64_t size = 0;
    bool operator==(const WorldRow&) const = default;
};

std::filesystem::path saves_folder(const std::filesystem::path& instance);

// A world folder that is a link lies outside the instance, somewhere the
// player never gave the launcher: it is neither listed nor read nor written,
// and asking for it by its folder's name gives this sentence.
base::Error linked_world_error(const std::filesystem::path& world);

// Newest first; folders without a readable level.dat are no worlds, nor are links.
std::vector<WorldRow> list_worlds(const std::filesystem::path& instance);
// The rows `read_world_row` makes of a saves folder's entries, in listing
// order; folders a copy is being staged in are left out.
std::vector<WorldRow> collect_worlds(const std::vector<std::string>& names, const std::filesystem::path& saves);
// A world a new server can start from: a folder of the game's saves.
struct GameWorld {
    std::string name;  // the folder's own name, lossy
    std::filesystem::path folder;
    bool operator==(const GameWorld&) const = default;
};
struct ServerWorldChoice {
    std::string name;
    std::int64_t modified_ns = 0;  // of its level.dat; 0 when that cannot be read
    std::filesystem::path folder;
    bool operator==(const ServerWorldChoice&) const = default;
};
// The folder's entries holding a level.dat file (a linked level.dat counts),
// in listing order, but for links and folders a copy is being staged in; a
// folder that cannot be listed gives none.
std::vector<ServerWorldChoice> server_world_choices(const std::filesystem::path& saves);
// The game's saves with a level.dat, newest first, equal times in listing order.
std::vector<GameWorld> list_game_worlds(const std::filesystem::path& game_home);
// By folder exactly, else by name ignoring ASCII case.
base::Result<WorldRow> find_world(const std::filesystem::path& instance, std::string_view name);
std::optional<WorldRow> read_world_row(const std::filesystem::path& folder);
// Bytes of every entry below; links count their own size and are not followed.
std::uint64_t world_folder_size(const std::filesystem::path& folder);

// The world's session.lock, held the way the game holds it; the failure is
// "lock acquisition failed because the operation would block" while the game
// has the world open.
base::Result<platform::LockFile> lock_world_session(const std::filesystem::path& world);

// A cleaned `base` (characters no file name may hold become "_", white space
// and full stops trimmed, "World" when nothing is left) followed by `suffix`,
// numbered " (n)" from `first` (0 means unnumbered first) until the name is free.
// The base is cut, between two characters, so the name fits the file system
// with `spare` bytes left for a temporary name made of it.
std::string unique_child_name(const std::filesystem::path& parent, std::string_view base, std::string_view suffix,
                              std::uint32_t first, std::size_t spare = 0);

// Files and real folders only: session.lock files, links, FIFOs, sockets and
// devices are left out, so a link in a downloaded world never pulls its
// target in. The first failure ends it.
base::Result<void> copy_world_folder(const std::filesystem::path& source, const std::filesystem::path& destination);
base::Result<WorldRow> copy_world(const WorldRow& row);
base::Result<void> trash_world(const WorldRow& row);

}  // namespace worlds
