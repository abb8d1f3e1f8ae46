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
