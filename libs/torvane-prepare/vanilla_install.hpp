// Where the player's own vanilla Minecraft is: the preparer never downloads
// it. One version's files are looked for in a fixed list of places (the
// folder chosen or TORVANE_MINECRAFT_DIR, else the official launcher's,
// ATLauncher's and the CurseForge app's folders), in the layouts of the
// official launcher, ATLauncher and Prism Launcher or MultiMC. Nothing here
// fails or writes: when nothing fits, the places looked in are kept for the
// message that names them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvane_prepare {

struct Place {
    std::string label;  // "the folder chosen", "the official launcher", ...
    std::filesystem::path folder;
};

struct PrismRoot {
    std::filesystem::path root;                     // the launcher's data folder
    std::optional<std::filesystem::path> instance;  // the instance folder, when one was picked
};

struct VanillaInstall {
    std::filesystem::path game_dir;
    std::filesystem::path version_json;
    std::filesystem::path client_jar;
    std::filesystem::path libraries_dir;
    std::filesystem::path assets_dir;
    std::filesystem::path runtime_dir;  // where that launcher keeps its Java runtimes
    std::vector<Place> looked_in;       // only when nothing fitted
    std::optional<PrismRoot> prism;     // found by the Prism and MultiMC scan
};

// Paths the caller already knows; each replaces the located one. An empty
// path counts as absent.
struct VanillaPaths {
    std::optional<std::filesystem::path> version_json;
    std::optional<std::filesystem::path> client_jar;
    std::optional<std::filesystem::path> libraries_dir;
    std::optional<std::filesystem::path> assets_dir;
    std::optional<std::filesystem::path> instance_dir;  // a Prism or MultiMC instance to read instead
};

// The home folder that "~" and the default places stand on: $HOME (else
// the password database's), "." when there is none.
std::filesystem::path home_folder();

// A first component of exactly "~" replaced by the home folder.
std::filesystem::path expand_home(const std::filesystem::path& path);

// The vanilla game folder to read: the chosen folder, else
// $TORVANE_MINECRAFT_DIR, else ~/.minecraft (each with "~" expanded).
std::filesystem::path resolve_minecraft_dir(const std::optional<std::filesystem::path>& chosen);

// The places to look, in order.
std::vector<Place> search_places(const std::optional<std::filesystem::path>& chosen);
// Appends an "ATLauncher" place for each folder given (zero or one).
void push_atlauncher_places(std::vector<Place>& places, const std::vector<std::filesystem::path>& folders);

// The official launcher's and ATLauncher's layouts of one folder.
VanillaInstall official_layout(const std::filesystem::path& folder, std::string_view version);
VanillaInstall atlauncher_layout(const std::filesystem::path& folder, std::string_view version);

// The first candidate with both the version file and the jar, else the first
// with the version file, else the official layout of the first place with
// `looked_in` listing every place.
VanillaInstall locate_vanilla_install(const std::optional<std::filesystem::path>& chosen, std::string_view version);
// The explicit paths applied, an `instance_dir` first (when the Prism scan finds it).
VanillaInstall apply_vanilla_paths(VanillaInstall install, const VanillaPaths& paths, std::string_view version);

// A Prism Launcher or MultiMC install found from a folder in its tree (the
// folder and its four nearest ancestors are examined), for one version.
std::optional<VanillaInstall> scan_prism_folder(const std::filesystem::path& start, std::string_view version);
// The folders of an "instances" folder that hold an mmc-pack.json, in listing order.
std::vector<std::filesystem::path> list_instance_folders(const std::filesystem::path& instances);
// The first folder whose mmc-pack.json names the version for "net.minecraft".
std::optional<std::filesystem::path> find_matching_instance(const std::vector<std::filesystem::path>& folders,
                                                            std::string_view version);
// The first candidate that is a regular file (links followed).
std::optional<std::filesystem::path> first_existing_file(const std::vector<std::filesystem::path>& candidates);

// A Maven coordinate's parts between its colons.
std::vector<std::string_view> coordinate_parts(std::string_view name);
// The Maven layout's relative path of "group:artifact:version[:classifier]".
std::optional<std::string> maven_path(std::string_view name);
// Where a library lies in a libraries folder: its given path, else the path
// with the classifier folded into the artifact name, when that exists.
std::filesystem::path library_file(const std::filesystem::path& libraries, std::string_view name,
                                   const std::filesystem::path& relative);
// Every "{version}" replaced.
std::string fill_version(std::string_view text, std::string_view version);

bool regular_file(const std::filesystem::path& path);
bool existing_folder(const std::filesystem::path& path);

}  // namespace torvane_prepare
