// Prism Launcher and MultiMC keep one data folder (libraries, assets, their
// copies of Mojang's version files, Java runtimes) and many instances under
// its "instances" folder, each described by an mmc-pack.json. Their files are
// other programs' and read with a size limit; whatever is missing or
// unreadable only makes the scan find nothing.
#include "platform/walk.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/vanilla_install.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

// Ancestors examined, the start folder included.
constexpr int examined_folders = 5;


// `instance` is set by find_root only when the walk meets an mmc-pack.json; otherwise
// scan_prism_folder looks for one by version and stores it here.
struct Found {
    fs::path root;
    std::optional<fs::path> instance;
};

// The data folder of the instance `folder`: the parent of the nearest
// "instances" folder at or above it, else the instance's parent.
std::optional<fs::path> root_of_instance(const fs::path& folder) {
    // From /data/instances/pack the second folder tried is "instances", which gives /data.
    // Trailing separators come off first because filename() is empty for a path ending in one.
    for (std::optional<fs::path> at = without_trailing_separators(folder); at; at = parent_folder(*at)) {
        if (at->filename() != "instances") continue;
        if (auto above = parent_folder(*at)) return above;
        break;
    }
    return parent_folder(folder);
}

// Walks upwards and stops at the first folder showing a known sign. mmc-pack.json is tested before
// the others, so a start inside an instance keeps that instance. With five folders examined, the
// match may lie at most four levels above the start: from pack/minecraft/mods, pack is the third.
std::optional<Found> find_root(const fs::path& start) {
    std::optional<fs::path> at = without_trailing_separators(start);
    for (int examined = 0; at && examined < examined_folders; ++examined, at = parent_folder(*at)) {
        if (regular_file(*at / "mmc-pack.json")) {
            auto root = root_of_instance(*at);
            if (!root) return std::nullopt;
            return Found{*root, *at};
        }
        // One sign is enough here; scan_prism_folder still demands the libraries and assets
        // folders.
        if (existing_folder(*at / "instances") || regular_file(*at / "prismlauncher.cfg") ||
            existing_folder(*at / "meta/net.minecraft"))
            return Found{*at, std::nullopt};
    }
    return std::nullopt;
}

const pyjson::Value* member(const pyjson::Value& value, std::string_view key) { return value.get(key); }

}  // namespace

std::vector<fs::path> list_instance_folders(const fs::path& instances) {
    std::vector<fs::path> folders;
    // A folder that cannot be opened or listed gives an empty list, just like one without
    // instances, and the scan goes on with the shared folders.
    auto listing = platform::Folder::open(instances, true);
    if (!listing) return folders;
    auto names = listing->names();
    if (!names) return folders;
    for (const auto& name : *names)
        if (regular_file(instances / name / "mmc-pack.json")) folders.push_back(instances / name);
    return folders;
}

// The first fitting folder wins, so the caller's order decides between several. Versions are
// compared as exact text: "1.20" does not match an instance of "1.20.1". A pack that cannot be
// read or has no component array is skipped.
std::optional<fs::path> find_matching_instance(const std::vector<fs::path>& folders, std::string_view version) {
    for (const auto& folder : folders) {
        auto pack = read_foreign_json(folder / "mmc-pack.json");
        if (!pack) continue;
        const pyjson::Value* components = member(*pack, "components");
        const pyjson::Array* list = components ? components->as_array() : nullptr;
        if (!list) continue;
        for (const auto& component : *list) {
            const pyjson::Value* uid = member(component, "uid");
            if (!uid || !uid->as_str() || *uid->as_str() != "net.minecraft") continue;
            const pyjson::Value* named = member(component, "version");
            if (named && named->as_str() && *named->as_str() == version) return folder;
        }
    }
    return std::nullopt;
}

std::optional<VanillaInstall> scan_prism_folder(const fs::path& start, std::string_view version) {
    auto found = find_root(start);
    if (!found) return std::nullopt;
    const fs::path& root = found->root;
    // Checked early because both paths go into the result as they are, with no later test.
    if (!existing_folder(root / "libraries") || !existing_folder(root / "assets")) return std::nullopt;
    if (!found->instance) {
        auto folders = list_instance_folders(root / "instances");
        sort_paths(folders);
        found->instance = find_matching_instance(folders, version);
    }
    const auto& instance = found->instance;
    const std::string v(version);
    const std::string json_name = v + ".json";

    // Order is precedence: the instance's own copies of the version file go before those in the
    // shared data folder.
    std::vector<fs::path> json_candidates;
    if (instance) {
        for (const char* folder : {"minecraft/versions", ".minecraft/versions", "versions"})
            json_candidates.push_back(*instance / folder / v / json_name);
    }
    json_candidates.push_back(root / "versions" / v / json_name);
    // Prism's own meta folder keeps the file directly under net.minecraft;
    // the version's own folder is probed first all the same.
    json_candidates.push_back(root / "meta/net.minecraft" / v / json_name);
    json_candidates.push_back(root / "meta/net.minecraft" / json_name);
    auto version_json = first_existing_file(json_candidates);
    if (!version_json) return std::nullopt;
    // Only the chosen file is parsed. If it cannot be read, the scan finds nothing; the remaining
    // candidates are not tried.
    auto parsed = read_foreign_json(*version_json);
    if (!parsed) return std::nullopt;

    std::vector<fs::path> jar_candidates;
    // A jar named by the version file goes before the fixed locations. An absent name, or one
    // maven_path cannot turn into a path, just leaves those locations to be tried.
    if (const pyjson::Value* main_jar = parsed->get("mainJar"); main_jar && main_jar->as_object()) {
        if (const pyjson::Value* name = main_jar->get("name"); name && name->as_str()) {
            if (auto path = maven_path(*name->as_str())) jar_candidates.push_back(root / "libraries" / *path);
        }
    }
    jar_candidates.push_back(root / "libraries/com/mojang/minecraft" / v / ("minecraft-" + v + "-client.jar"));
    jar_candidates.push_back(root / "versions" / v / (v + ".jar"));
    // Unlike the version file, the instance's own jars are tried last, after the shared ones.
    if (instance) {
        jar_candidates.push_back(*instance / "minecraft/versions" / v / (v + ".jar"));
        jar_candidates.push_back(*instance / ".minecraft/versions" / v / (v + ".jar"));
    }
    auto client_jar = first_existing_file(jar_candidates);
    if (!client_jar) return std::nullopt;

    VanillaInstall install;
    // Without an instance, or when it has no "minecraft" folder, the data folder itself serves as
    // the game folder.
    install.game_dir = instance && existing_folder(*instance / "minecraft") ? *instance / "minecraft" : root;
    install.version_json = *version_json;
    install.client_jar = *client_jar;
    install.libraries_dir = root / "libraries";
    install.assets_dir = root / "assets";
    // Not tested for existence, unlike libraries and assets, so a reader of runtime_dir must allow
    // for its absence.
    install.runtime_dir = root / "java";
    // The instance may still be none here, since the shared folders alone can supply both the
    // version file and the jar.
    install.prism = PrismRoot{root, instance};
    return install;
}

}  // namespace torvane_prepare
