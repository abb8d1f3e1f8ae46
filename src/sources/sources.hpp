// Minecraft: Java Edition's game files taken from other launchers' folders:
// the pinned client jar looked for where each launcher keeps it, and a
// Minecraft folder staged from what was found by links, never by writing
// into the other launcher's tree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "mojang/mojang.hpp"
#include "platform/error.hpp"

namespace sources {

struct FoundVersion {
    std::filesystem::path root;
    std::filesystem::path jar;
    std::optional<std::filesystem::path> json;
    bool operator==(const FoundVersion&) const = default;
};

struct Searched {
    std::filesystem::path path;
    std::string reason;
    bool operator==(const Searched&) const = default;
};

// "group/path/artifact/version/artifact-version[-classifier].ext", or none.
std::optional<std::string> maven_path(std::string_view coordinate);

// The found version, or the reason there is none.
std::variant<FoundVersion, std::string> find_version_in_folder(const std::filesystem::path& folder,
                                                                const mojang::MinecraftPins& pins);

// Removes a file, or a link (never its target), or an empty folder.
platform::Result<void> remove_existing(const std::filesystem::path& path);
// A link to a folder; a hard link to a file, else (another file system) a copy.
platform::Result<void> link_or_copy(const std::filesystem::path& source, const std::filesystem::path& destination);
platform::Result<void> stage_found_version(const std::filesystem::path& destination, const FoundVersion& found,
                                           const mojang::MinecraftPins& pins, const mojang::Fetch& fetch,
                                           const mojang::Progress& progress);

std::string minecraft_not_found_message(std::string_view version, const std::vector<Searched>& searched,
                                        const std::filesystem::path& chosen);

}  // namespace sources
