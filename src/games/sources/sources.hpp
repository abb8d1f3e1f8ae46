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

#include "base/error.hpp"
#include "base/progress.hpp"
#include "mojang/mojang.hpp"

namespace sources {

struct FoundVersion {
    std::filesystem::path root;
    std::filesystem::path jar;
    std::optional<std::filesystem::path> json;
    // The jar and version file sit where a Minecraft folder keeps them, so the
    // root can serve as one as it is (paths only, nothing read).
    bool is_standard_layout(std::string_view version) const;
    bool operator==(const FoundVersion&) const = default;
};

// A place a launcher usually keeps its game files, with its name as shown.
struct LauncherFolder {
    std::string name;
    std::filesystem::path path;
    bool operator==(const LauncherFolder&) const = default;
};

struct Searched {
    std::filesystem::path path;
    std::string reason;
    bool operator==(const Searched&) const = default;
};

// Paths equal component by component: repeated and trailing separators and
// "." steps do not count; nothing is read from disk.
bool same_path(const std::filesystem::path& a, const std::filesystem::path& b);

// The folder and its ancestors, nearest first, at most four.
std::vector<std::filesystem::path> folder_and_ancestors(const std::filesystem::path& folder);
// Every folder but `other` (compared by `same_path`), in order.
std::vector<std::filesystem::path> folders_except(const std::vector<std::filesystem::path>& folders,
                                                  const std::filesystem::path& other);
// "versions/{name}/{name}.jar" for each entry of `versions` whose name is
// UTF-8 and starts with `prefix`, in listing order; a link is not listed through.
std::vector<std::string> prefixed_version_jars(const std::filesystem::path& versions, std::string_view prefix);

// "group/path/artifact/version/artifact-version[-classifier].ext", or none.
std::optional<std::string> maven_path(std::string_view coordinate);

// The found version, or the reason there is none.
std::variant<FoundVersion, std::string> find_version_in_folder(const std::filesystem::path& folder,
                                                                const mojang::MinecraftPins& pins);

// Removes a file, or a link (never its target), or an empty folder.
base::Result<void> remove_existing(const std::filesystem::path& path);
// A link to a folder; a hard link to a file, else (another file system) a copy.
base::Result<void> link_or_copy(const std::filesystem::path& source, const std::filesystem::path& destination);
base::Result<void> stage_found_version(const std::filesystem::path& destination, const FoundVersion& found,
                                           const mojang::MinecraftPins& pins, const mojang::Fetch& fetch,
                                           const base::Progress& progress);

struct NotFound {
    std::vector<Searched> searched;
    bool operator==(const NotFound&) const = default;
};
// The folder to use as the Minecraft folder, or where the search looked.
using SearchOutcome = std::variant<std::filesystem::path, NotFound>;

// The pinned jar looked for in and above the folder the player chose, then in
// `launchers` in order; what is found is used in place or staged into `destination`.
base::Result<SearchOutcome> find_in_chosen_folder(const std::filesystem::path& chosen,
                                                      const mojang::MinecraftPins& pins,
                                                      const std::vector<LauncherFolder>& launchers,
                                                      const std::filesystem::path& destination,
                                                      const mojang::Fetch& fetch, const base::Progress& progress);
// A client jar the player chose, with the libraries and assets beside it or in
// one of `others`; the folder to use as the Minecraft folder.
base::Result<std::filesystem::path> use_chosen_jar(const std::filesystem::path& jar,
                                                       const mojang::MinecraftPins& pins,
                                                       const std::vector<std::filesystem::path>& others,
                                                       const std::filesystem::path& destination,
                                                       const mojang::Fetch& fetch, const base::Progress& progress);

std::string minecraft_not_found_message(std::string_view version, const std::vector<Searched>& searched,
                                        const std::filesystem::path& chosen);

}  // namespace sources
