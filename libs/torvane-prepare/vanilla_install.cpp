/*
 * Builds candidate sets of paths for one game version and probes the disk to pick one.
 * locate_vanilla_install drives the search: search_places gives an ordered list of folders, each
 * folder yields its possible layouts, and the candidates are then tested for their files.
 * apply_vanilla_paths works on such a result and lets explicit paths replace parts of it. The
 * remaining functions turn library coordinates into jar paths and fill version placeholders. They
 * share no state; everything passes through arguments and return values.
 */
#include "torvane-prepare/vanilla_install.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "platform/entries.hpp"
#include "platform/environment.hpp"
#include "platform/folders.hpp"
#include "platform/path_steps.hpp"
#include "torvane-prepare/paths.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> present(const std::optional<fs::path>& path) {
    if (path && !path->empty()) return path;
    return std::nullopt;
}

// The chosen folder, else TORVANE_MINECRAFT_DIR; empty values count as absent.
std::optional<fs::path> explicit_folder(const std::optional<fs::path>& chosen) {
    if (auto folder = present(chosen)) return folder;
    return platform::env::path("TORVANE_MINECRAFT_DIR");
}


}  // namespace

// The views point into `name`, so its text must outlive them. There is one part more than there
// are colons: "a::b" gives "a", "" and "b", and an empty name gives one empty part. Callers check
// the count and the contents themselves.
std::vector<std::string_view> coordinate_parts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto colon = name.find(':', start);
        parts.push_back(name.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) return parts;
        start = colon + 1;
    }
}

// A path whose entry cannot be read counts as no file, so callers can probe candidates without
// handling errors.
bool regular_file(const fs::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

bool existing_folder(const fs::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::Folder;
}

fs::path home_folder() { return platform::home_folder().value_or(fs::path(".")); }

// Only a whole first component counts: "~/games" is expanded, while "~games/x" comes back
// unchanged.
fs::path expand_home(const fs::path& path) {
    auto it = path.begin();
    if (it == path.end() || it->native() != "~") return path;
    fs::path out = home_folder();
    // A trailing slash shows up as an empty last component; appending it would leave a separator
    // at the end of the result.
    for (++it; it != path.end(); ++it)
        if (!it->empty()) out /= *it;
    return out;
}

fs::path resolve_minecraft_dir(const std::optional<fs::path>& chosen) {
    if (auto folder = explicit_folder(chosen)) return expand_home(*folder);
    return home_folder() / ".minecraft";
}

void push_atlauncher_places(std::vector<Place>& places, const std::vector<fs::path>& folders) {
    for (const auto& folder : folders) places.push_back({"ATLauncher", folder});
}

// An explicit folder shuts out the default places altogether, so a wrong choice is not hidden by
// an install found elsewhere. Both branches return at least one place, which
// locate_vanilla_install relies on.
std::vector<Place> search_places(const std::optional<fs::path>& chosen) {
    std::vector<Place> places;
    if (auto folder = explicit_folder(chosen)) {
        const fs::path start = expand_home(*folder);
        places.push_back({"the folder chosen", start});
        // Climbs to the nearest "instances" folder and adds the folder holding it:
        // /data/app/instances/pack also gives /data/app. Trailing separators go first because
        // filename() is empty for a path that ends in one.
        for (std::optional<fs::path> at = without_trailing_separators(start); at; at = parent_folder(*at)) {
            if (at->filename() != "instances") continue;
            if (auto above = parent_folder(*at)) places.push_back({"the launcher above it", *above});
            break;
        }
        return places;
    }
    const fs::path home = home_folder();
    // No explicit folder was found above, so this resolves to .minecraft under the home folder.
    places.push_back({"the official launcher", resolve_minecraft_dir(std::nullopt)});
    std::vector<fs::path> atlauncher;
    // The optional home is passed on as it is, without the "." that home_folder() falls back to.
    // Without a data folder the ATLauncher place is left out.
    if (auto data = platform::data_folder(platform::home_folder())) atlauncher.push_back(*data / "atlauncher");
    push_atlauncher_places(places, atlauncher);
    places.push_back({"the CurseForge app", home / "curseforge/minecraft/Install"});
    return places;
}

VanillaInstall official_layout(const fs::path& folder, std::string_view version) {
    const std::string v(version);
    VanillaInstall install;
    install.game_dir = folder;
    install.version_json = folder / "versions" / v / (v + ".json");
    install.client_jar = folder / "versions" / v / (v + ".jar");
    install.libraries_dir = folder / "libraries";
    install.assets_dir = folder / "assets";
    install.runtime_dir = folder / "runtime";
    return install;
}

// The version file and the jar lie in separate trees here: "1.20.1" gives
// configs/json/minecraft/1.20.1.json and libraries/net/minecraft/client/1.20.1/client-1.20.1.jar.
VanillaInstall atlauncher_layout(const fs::path& folder, std::string_view version) {
    const std::string v(version);
    VanillaInstall install;
    install.game_dir = folder;
    install.version_json = folder / "configs/json/minecraft" / (v + ".json");
    install.client_jar = folder / "libraries/net/minecraft/client" / v / ("client-" + v + ".jar");
    install.libraries_dir = folder / "libraries";
    install.assets_dir = folder / "assets";
    install.runtime_dir = folder / "runtimes/minecraft";
    return install;
}

VanillaInstall locate_vanilla_install(const std::optional<fs::path>& chosen, std::string_view version) {
    const auto places = search_places(chosen);
    std::vector<VanillaInstall> candidates;
    // Candidate order is priority: an earlier place goes before a later one, and within a place a
    // Prism match goes before the two fixed layouts.
    for (const auto& place : places) {
        if (auto prism = scan_prism_folder(place.folder, version)) candidates.push_back(std::move(*prism));
        candidates.push_back(official_layout(place.folder, version));
        candidates.push_back(atlauncher_layout(place.folder, version));
    }
    // This pass covers every place before the weaker one below starts, so a complete install in a
    // later place wins over an earlier one that has only its version file.
    for (const auto& candidate : candidates)
        if (regular_file(candidate.version_json) && regular_file(candidate.client_jar)) return candidate;
    for (const auto& candidate : candidates)
        if (regular_file(candidate.version_json)) return candidate;
    VanillaInstall fallback = official_layout(places.front().folder, version);
    fallback.looked_in = places;
    return fallback;
}

VanillaInstall apply_vanilla_paths(VanillaInstall install, const VanillaPaths& paths, std::string_view version) {
    // Must come before the single paths: a found instance replaces the whole install and would
    // wipe them out. When the scan finds nothing, the install passed in stays.
    if (auto instance = present(paths.instance_dir)) {
        if (auto found = scan_prism_folder(expand_home(*instance), version)) install = std::move(*found);
    }
    if (auto p = present(paths.version_json)) install.version_json = expand_home(*p);
    if (auto p = present(paths.client_jar)) install.client_jar = expand_home(*p);
    if (auto p = present(paths.libraries_dir)) install.libraries_dir = expand_home(*p);
    if (auto p = present(paths.assets_dir)) install.assets_dir = expand_home(*p);
    return install;
}

std::optional<fs::path> first_existing_file(const std::vector<fs::path>& candidates) {
    for (const auto& candidate : candidates)
        if (regular_file(candidate)) return candidate;
    return std::nullopt;
}

// "org.lwjgl:lwjgl:3.3.1:natives-linux" gives org/lwjgl/lwjgl/3.3.1/lwjgl-3.3.1-natives-linux.jar.
// Dots become folders in the group only.
std::optional<std::string> maven_path(std::string_view name) {
    const auto parts = coordinate_parts(name);
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    for (std::string_view part : parts) {
        // Parts become path components, so an empty one, a separator or ".." would change the
        // folder the path leads to; such names give no path.
        if (part.empty() || part.find('/') != std::string_view::npos || part.find('\\') != std::string_view::npos ||
            part.find("..") != std::string_view::npos)
            return std::nullopt;
    }
    std::string group(parts[0]);
    std::replace(group.begin(), group.end(), '.', '/');
    const std::string suffix = parts.size() == 4 ? fmt::format("-{}", parts[3]) : std::string();
    return fmt::format("{0}/{1}/{2}/{1}-{2}{3}.jar", group, parts[1], parts[2], suffix);
}

// With the classifier folded in, "org.lwjgl:lwjgl:3.3.1:natives-linux" is looked for at
// org/lwjgl/lwjgl-natives-linux/3.3.1/lwjgl-natives-linux-3.3.1.jar. When neither file exists the
// given path is returned, so the result may name a missing file.
fs::path library_file(const fs::path& libraries, std::string_view name, const fs::path& relative) {
    const fs::path given = libraries / relative;
    if (regular_file(given)) return given;
    const auto parts = coordinate_parts(name);
    if (parts.size() != 4) return given;
    std::string group(parts[0]);
    std::replace(group.begin(), group.end(), '.', '/');
    const std::string artifact = fmt::format("{}-{}", parts[1], parts[3]);
    const std::string folded = fmt::format("{0}/{1}/{2}/{1}-{2}.jar", group, artifact, parts[2]);
    // The parts have not been through maven_path's checks, so the folded path is checked here
    // before it is joined to the folder.
    const auto checked = safe_relative_path(folded);
    if (!checked) return given;
    const fs::path alternative = libraries / *checked;
    return regular_file(alternative) ? alternative : given;
}

std::string fill_version(std::string_view text, std::string_view version) {
    std::string out;
    constexpr std::string_view placeholder = "{version}";
    std::size_t start = 0;
    // The search resumes after the placeholder in `text`, so inserted version text is never
    // scanned again. The append after the loop copies the tail, or the whole text when there is no
    // placeholder.
    for (auto at = text.find(placeholder); at != std::string_view::npos; at = text.find(placeholder, start)) {
        out.append(text.substr(start, at - start));
        out.append(version);
        start = at + placeholder.size();
    }
    out.append(text.substr(start));
    return out;
}

}  // namespace torvane_prepare
