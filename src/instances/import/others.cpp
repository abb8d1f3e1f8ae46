/*
 * Finds the Minecraft instances other launchers keep on this computer and copies one into a new
 * Java instance. The readers turn a launcher's own files into a FoundInstance with a name, a game
 * folder and, where the files tell, a version and loader. find_other_instances looks in known
 * places, while list_other_instances works out from marker files what a given folder is; both rest
 * on the same readers. import_other_instance takes one result, resolves its version and has
 * copy_game_folder fill the new instance. Reading passes over what it can't use, whereas copying
 * stops at the first failure.
 */
#include "import/others.hpp"

#include <algorithm>
#include <array>
#include <tuple>

#include <fmt/format.h>

#include "base/lines.hpp"
#include "content/utilities.hpp"
#include "instances/names.hpp"
#include "json/reader.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "platform/entries.hpp"
#include "platform/folders.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "base/text.hpp"
#include "base/unicode.hpp"
#include "platform/walk.hpp"
#include "torvane-port-pack/manifests.hpp"

namespace imports {
namespace {

namespace fs = std::filesystem;

// find_other_instances picks a reader by comparing with this text, so the entries in
// find_launcher_folders must spell it the same way.
constexpr std::string_view official = "the official launcher";

// An entry that can't be looked at counts as no folder, and is_file below answers the same way.
bool is_folder(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::Folder;
}

bool is_file(const fs::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A missing, unreadable or malformed file comes out as nothing, so callers treat a broken file
// like an absent one. The read is bounded at 16 MiB. A UTF-8 byte order mark, three bytes long, is
// taken off first, since it isn't part of the JSON grammar.
std::optional<json::Value> read_json(const fs::path& file) {
    auto bytes = platform::read_bytes(file, 16ull << 20);
    if (!bytes) return std::nullopt;
    std::string_view text = *bytes;
    while (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    auto value = json::parse_bytes(text);
    if (!value) return std::nullopt;
    return std::move(*value);
}

// The entries of a folder in listing order; an unreadable folder has none.
std::vector<fs::path> entries_of(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code forms don't throw; an error part-way ends the listing and keeps the entries
    // read up to then.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
    return out;
}

void sort_found(std::vector<FoundInstance>& found) {
    // The sort is stable, so names that compare equal keep the order in which they were listed.
    std::ranges::stable_sort(found, instances::lowercase_less, &FoundInstance::name);
}

std::string name_of(const fs::path& folder) { return base::lossy_text(folder.filename().string()); }

// Version and loader stay unset, as a listing can't tell them. The CurseForge paths add them
// afterwards with read_curseforge_instance_game, while Modrinth profiles go without, and
// import_other_instance then needs a version from its caller.
std::vector<FoundInstance> list_dir_sorted(const fs::path& folder, std::string_view source) {
    std::vector<FoundInstance> out;
    for (const auto& entry : entries_of(folder)) {
        if (!entry.has_filename()) continue;
        // One of these entries is enough: a folder with just an options.txt is listed, and one
        // with none of the five isn't.
        bool game = false;
        for (std::string_view inside : {"saves", "mods", "options.txt", "resourcepacks", "config"})
            game = game || platform::entry_info(entry / inside).value_or(platform::EntryInfo{}).kind != platform::EntryKind::Missing;
        if (!game) continue;
        out.push_back({name_of(entry), entry, std::nullopt, std::nullopt, "", std::string(source), false});
    }
    sort_found(out);
    return out;
}

}  // namespace

// Gives the instance back unchanged when its game can't be read. The Minecraft version is taken
// over in any case after that, but the loader only as a pair, a known kind with a version that
// isn't empty, since other_instance_loader needs both.
FoundInstance read_curseforge_instance_game(FoundInstance found) {
    auto game = torvane_port_pack::read_instance_game(found.game_dir);
    if (!game) return found;
    found.minecraft = game->minecraft;
    const std::string loader = ascii_lower(game->loader);
    if ((loader == "quilt" || loader == "forge" || loader == "neoforge" || loader == "fabric") &&
        !game->loader_version.empty()) {
        found.loader_kind = loader;
        found.loader_version = game->loader_version;
    }
    return found;
}

// Keeps the instance whose folder has exactly this name; whole filenames are compared, so "Pack"
// doesn't match "Pack 2". The game is read for matches only, which spares the rest of a long
// listing.
std::vector<FoundInstance> curseforge_instances_named(std::vector<FoundInstance> found, std::string_view name) {
    std::vector<FoundInstance> out;
    for (auto& f : found)
        if (f.game_dir.filename() == fs::path(name)) out.push_back(read_curseforge_instance_game(std::move(f)));
    return out;
}

// The name is matched in any ASCII case, so "instances" and "Instances" both stay. is_directory
// follows links and, given an error_code, answers false instead of throwing, which drops the path.
std::vector<fs::path> instances_folders(std::vector<fs::path> paths) {
    std::erase_if(paths, [](const fs::path& p) {
        std::error_code ec;
        return ascii_lower(p.filename().string()) != "instances" || !fs::is_directory(p, ec);
    });
    return paths;
}

namespace {

std::vector<FoundInstance> list_curseforge_instances(const fs::path& folder) {
    auto found = list_dir_sorted(folder / "Instances", "the CurseForge app");
    for (auto& f : found) f = read_curseforge_instance_game(std::move(f));
    return found;
}

std::vector<FoundInstance> list_modrinth_profiles(const fs::path& folder) {
    return list_dir_sorted(folder / "profiles", "the Modrinth App");
}

std::vector<FoundInstance> read_launcher_profiles(const fs::path& folder) {
    std::vector<FoundInstance> out;
    auto value = read_json(folder / "launcher_profiles.json");
    const json::Value* profiles = value && value->is_object() ? value->find("profiles") : nullptr;
    if (!profiles || !profiles->is_object()) return out;
    // The keys aren't used, as the name shown comes from the profile itself. A profile that can't
    // be read is left out and the others are still listed.
    for (const auto& [key, profile] : *profiles->as_object())
        if (auto found = read_official_profile(folder, profile)) out.push_back(std::move(*found));
    sort_found(out);
    return out;
}

std::vector<FoundInstance> list_multimc_instances(const fs::path& folder, std::string_view source) {
    // The folder may be the launcher's own or the one that directly holds the instances, so either
    // can be given.
    const fs::path instances = is_folder(folder / "instances") ? folder / "instances" : folder;
    std::vector<FoundInstance> out;
    for (const auto& entry : entries_of(instances))
        if (auto found = read_multimc_instance(entry, source)) out.push_back(std::move(*found));
    sort_found(out);
    return out;
}

std::vector<FoundInstance> list_atlauncher_instances(const fs::path& folder) {
    const auto named = instances_folders(entries_of(folder));
    // The first match in listing order is used; without one, the folder itself is searched for
    // instances.
    const fs::path instances = named.empty() ? folder : named.front();
    std::vector<FoundInstance> out;
    for (const auto& entry : entries_of(instances))
        if (auto found = read_atlauncher_instance(entry)) out.push_back(std::move(*found));
    sort_found(out);
    return out;
}

// Compares the text of the paths without asking the disk, so two different links to one folder
// count as different. Appending an empty part adds a trailing slash where there is none, which
// makes "/a/b" and "/a/b/" equal.
bool same_folder(const fs::path& a, const fs::path& b) {
    return a.lexically_normal() == b.lexically_normal() ||
           (a.lexically_normal() / "") == (b.lexically_normal() / "");
}

// The two lists serve opposite cases in copy_game_folder. A game folder that is also the
// launcher's own gives only the listed entries; a folder of the instance's own gives everything
// but the excluded ones. Both match exact names at the top level and no deeper, so a folder named
// logs inside config is still copied.
constexpr std::string_view listed_entries[] = {"mods",        "saves",       "config",        "shaderpacks",
                                               "screenshots", "options.txt", "servers.dat",   "resourcepacks",
                                               "optionsshaders.txt"};
constexpr std::string_view excluded_entries[] = {"logs",          "crash-reports",        "server-terrain",
                                                 ".curseclient",  "mod-browser.json",     "torvane-bluemap.txt",
                                                 "minecraftinstance.json"};

// Files and folders only: a link is neither followed nor copied, so nothing
// the new instance writes can reach the other launcher's tree.
base::Result<void> copy_tree(const platform::Folder& from, std::string_view name, const fs::path& to) {
    TORVANE_TRY_ASSIGN(auto info, from.entry(name));
    if (info.kind == platform::EntryKind::File) return platform::copy_file_new(from.path() / std::string(name), to);
    // Anything that is neither a file nor a folder counts as done, so a link among the entries
    // doesn't stop the rest from being copied.
    if (info.kind != platform::EntryKind::Folder) return {};
    TORVANE_TRY_ASSIGN(auto folder, from.open_folder(name));
    TORVANE_TRY(platform::create_folders(to));
    TORVANE_TRY_ASSIGN(auto names, folder.names());
    // Goes down one level for each child; the first failure ends the whole copy and leaves what
    // was written so far in place.
    for (const auto& child : names) TORVANE_TRY(copy_tree(folder, child, to / child));
    return {};
}

}  // namespace

// Walks up from the path and compares each component whole and with its case:
// "/games/MultiMC/instances" matches "MultiMC", but "/games/MultiMC-old" doesn't.
bool path_under_named_folder(const fs::path& path, std::initializer_list<std::string_view> names) {
    // A trailing slash gives an empty filename before the end is reached, so the walk stops only
    // at a path that is its own parent, as the root and the empty path are.
    for (fs::path at = path; at.has_filename() || at != at.parent_path(); at = at.parent_path()) {
        if (std::ranges::find(names, at.filename().string()) != names.end()) return true;
        if (at == at.parent_path()) break;
    }
    return false;
}

// Without a home folder there is nothing to search from. When the data or config folder isn't
// known, the usual XDG defaults below home are used.
std::optional<UserFolders> user_folders() {
    auto home = platform::home_folder();
    if (!home) return std::nullopt;
    auto data = platform::data_folder(home);
    auto config = platform::config_folder(home);
    return UserFolders{*home, data.value_or(*home / ".local" / "share"), config.value_or(*home / ".config")};
}

// Lists candidates without checking the disk. The order matters, because find_other_instances
// keeps the first of two entries that lead to the same folder. The name selects the reader there,
// so a launcher gives instances only if that function has a branch for its name.
std::vector<LauncherFolder> find_launcher_folders(const UserFolders& f) {
    auto flatpak = [&](std::string_view app, const fs::path& relative) {
        return content::flatpak_app_path(f.home, app, relative);
    };
    return {
        {"the official launcher", f.home / ".minecraft"},
        {"the official launcher", flatpak("com.mojang.Minecraft", ".minecraft")},
        {"Prism Launcher", f.data / "PrismLauncher"},
        {"Prism Launcher", flatpak("org.prismlauncher.PrismLauncher", "data/PrismLauncher")},
        {"MultiMC", f.data / "multimc"},
        {"Modrinth App", f.data / "ModrinthApp"},
        {"Modrinth App", flatpak("com.modrinth.ModrinthApp", "data/ModrinthApp")},
        {"ATLauncher", f.data / "atlauncher"},
        {"ATLauncher", flatpak("com.atlauncher.ATLauncher", "data/atlauncher")},
        {"Dawn Client", f.home / ".dawn"},
        {"SKLauncher", f.home / ".sklauncher"},
        {"Modrinth App", f.data / "com.modrinth.theseus"},
        {"AstralRinth", f.data / "AstralRinthApp"},
        {"GDLauncher", f.data / "gdlauncher_carbon"},
        {"GDLauncher", f.config / "gdlauncher_next"},
    };
}

std::optional<FoundInstance> read_official_profile(const fs::path& folder, const json::Value& profile) {
    const json::String* type_text = json::string_at(profile, {"type"});
    const std::string type = type_text ? type_text->str() : "custom";
    const json::String* last = json::string_at(profile, {"lastVersionId"});
    FoundInstance found;
    found.source = std::string(official);
    // These two types follow the newest version, so a word is stored in place of a version id and
    // resolved against the manifest at import.
    if (type == "latest-release" || type == "latest-snapshot") {
        found.minecraft = type == "latest-release" ? "latest" : "latest-snapshot";
    } else {
        // The id names a file below versions/: only a plain id may.
        if (!last || last->empty() || !mojang::checked_version_path(*last)) return std::nullopt;
        found.minecraft = *last;
        // A modded version's file names in inheritsFrom the Minecraft version it builds on.
        // Without the file or the field, the id itself stays as the Minecraft version and no
        // loader is set.
        auto file = read_json(folder / "versions" / last->view() / (*last + ".json"));
        if (const json::String* parent = file ? json::string_at(*file, {"inheritsFrom"}) : nullptr) {
            found.minecraft = *parent;
            // Cuts the loader's version out of the id. With parent 1.20.4,
            // "fabric-loader-0.15.7-1.20.4" loses its prefix and then "-1.20.4", leaving "0.15.7".
            // An id without that ending, such as "neoforge-21.1.5", loses the prefix alone.
            auto after = [&](std::string_view prefix) {
                std::string rest = last->substr(prefix.size());
                const std::string ending = "-" + *parent;
                if (rest.ends_with(ending)) rest.resize(rest.size() - ending.size());
                return rest;
            };
            // Three loaders are known by how the id begins. Forge has the Minecraft version in
            // front, so it is found by its middle: in "1.20.1-forge-47.2.0" the match is at 6, and
            // 7 characters further on "47.2.0" begins.
            if (last->starts_with("fabric-loader-")) found.loader_kind = "fabric", found.loader_version = after("fabric-loader-");
            else if (last->starts_with("quilt-loader-")) found.loader_kind = "quilt", found.loader_version = after("quilt-loader-");
            else if (last->starts_with("neoforge-")) found.loader_kind = "neoforge", found.loader_version = after("neoforge-");
            else if (auto at = last->find("-forge-"); at != std::string::npos)
                found.loader_kind = "forge", found.loader_version = last->substr(at + 7);
        }
    }
    // A name of nothing but blanks counts as none. The type then gives the name, or, for other
    // types, the version id that was checked above.
    const json::String* name = json::string_at(profile, {"name"});
    if (name && !base::unicode::trim(*name).empty()) found.name = std::string(base::unicode::trim(*name));
    else if (type == "latest-release") found.name = "Latest release";
    else if (type == "latest-snapshot") found.name = "Latest snapshot";
    else found.name = last ? last->str() : "";
    const json::String* game_dir = json::string_at(profile, {"gameDir"});
    found.game_dir = game_dir && !game_dir->empty() ? fs::path(*game_dir) : folder;
    // A profile without a gameDir plays in the launcher's own folder. Marking it here makes
    // copy_game_folder take the listed entries only, so the launcher's data, such as versions/,
    // stays behind.
    found.copy_listed_only = same_folder(found.game_dir, folder);
    return found;
}

// Needs an mmc-pack.json with a net.minecraft component that gives its version; anything less is
// no instance. list_other_instances relies on that to tell a single instance from a folder full of
// them.
std::optional<FoundInstance> read_multimc_instance(const fs::path& folder, std::string_view source) {
    auto pack = read_json(folder / "mmc-pack.json");
    const json::Value* components = pack && pack->is_object() ? pack->find("components") : nullptr;
    if (!components || !components->is_array()) return std::nullopt;
    FoundInstance found;
    bool has_minecraft = false;
    for (const auto& c : *components->as_array())
        if (const json::String* uid = json::string_at(c, {"uid"}); uid && *uid == "net.minecraft") {
            const json::String* version = json::string_at(c, {"version"});
            if (!version) return std::nullopt;
            found.minecraft = *version;
            has_minecraft = true;
            break;
        }
    if (!has_minecraft) return std::nullopt;
    static constexpr std::pair<std::string_view, std::string_view> loaders[] = {
        {"net.neoforged", "neoforge"},
        {"net.minecraftforge", "forge"},
        {"org.quiltmc.quilt-loader", "quilt"},
        {"net.fabricmc.fabric-loader", "fabric"}};
    // A second pass, so the loader may stand before or after net.minecraft in the list. The first
    // known loader with a version wins, and one without a version is passed over.
    for (const auto& c : *components->as_array()) {
        const json::String* uid = json::string_at(c, {"uid"});
        const json::String* version = json::string_at(c, {"version"});
        if (!uid || !version) continue;
        auto kind = std::ranges::find(loaders, std::string_view(*uid), &std::pair<std::string_view, std::string_view>::first);
        if (kind == std::end(loaders)) continue;
        found.loader_kind = std::string(kind->second);
        found.loader_version = *version;
        break;
    }
    // When neither folder exists the path without the dot is given, so the instance is listed all
    // the same.
    found.game_dir = is_folder(folder / "minecraft")    ? folder / "minecraft"
                     : is_folder(folder / ".minecraft") ? folder / ".minecraft"
                                                        : folder / "minecraft";
    // A path that ends in a slash has no filename, which is needed as the name when instance.cfg
    // gives none.
    if (!folder.has_filename()) return std::nullopt;
    found.name = name_of(folder);
    if (auto cfg = platform::read_text(folder / "instance.cfg", 1 << 20)) {
        std::optional<std::string> section;
        // Lines before any section header count, as do those under [General]; a name key in
        // another section is ignored. An instance.cfg that can't be read leaves the folder's name
        // in place.
        for (const auto raw : base::split_lines(*cfg)) {
            const auto line = base::unicode::trim(raw);
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                section = std::string(line.substr(1, line.size() - 2));
                continue;
            }
            if (section && *section != "General") continue;
            auto eq = line.find('=');
            // The first equals sign splits the line, so "name=a=b" gives "a=b". The first name
            // line ends the search even when its value is empty, and the folder's name then stays.
            if (eq == std::string_view::npos || base::unicode::trim(line.substr(0, eq)) != "name") continue;
            auto value = std::string(base::unicode::trim(line.substr(eq + 1)));
            if (!value.empty()) found.name = value;
            break;
        }
    }
    found.source = std::string(source);
    return found;
}

// The launcher object is required, so an instance.json that has just an id isn't taken for an
// ATLauncher instance. The id is the Minecraft version here, while the instance's own name is
// inside launcher.
std::optional<FoundInstance> read_atlauncher_instance(const fs::path& folder) {
    auto value = read_json(folder / "instance.json");
    if (!value) return std::nullopt;
    const json::String* id = json::string_at(*value, {"id"});
    if (!id || base::unicode::trim(*id).empty()) return std::nullopt;
    const json::Value* launcher = value->is_object() ? value->find("launcher") : nullptr;
    if (!launcher || !launcher->is_object()) return std::nullopt;
    FoundInstance found;
    found.minecraft = std::string(base::unicode::trim(*id));
    if (const json::String* name = json::string_at(*launcher, {"name"}); name && !base::unicode::trim(*name).empty()) found.name = std::string(base::unicode::trim(*name));
    else if (folder.has_filename()) found.name = name_of(folder);
    else return std::nullopt;
    // The loader is optional: a type outside the four known ones or a blank version leaves the
    // instance without a loader instead of dropping it. Type and version are trimmed first, and "
    // Fabric " becomes "fabric".
    if (const json::Value* loader = launcher->find("loaderVersion")) {
        const json::String* type = json::string_at(*loader, {"type"});
        const json::String* version = json::string_at(*loader, {"version"});
        if (type && version) {
            const std::string kind = ascii_lower(std::string(base::unicode::trim(*type)));
            const std::string v = std::string(base::unicode::trim(*version));
            if ((kind == "fabric" || kind == "quilt" || kind == "forge" || kind == "neoforge") && !v.empty()) {
                found.loader_kind = kind;
                found.loader_version = v;
            }
        }
    }
    found.game_dir = folder;
    found.source = "ATLauncher";
    return found;
}

// The tests go from marker files to looser guesses, and the first that fits decides, so their
// order is part of the result. source matters only at the end, as the launcher name for folders
// read the MultiMC way.
std::vector<FoundInstance> list_other_instances(const fs::path& folder, const std::optional<std::string>& source) {
    if (is_file(folder / "launcher_profiles.json")) return read_launcher_profiles(folder);
    if (is_file(folder / "minecraftinstance.json")) {
        // The folder is a single instance, but the reader lists a parent, so the parent is listed
        // and filtered by this folder's name. The instance therefore shows up only if it holds one
        // of the entries list_dir_sorted looks for.
        const fs::path parent = folder.has_parent_path() ? folder.parent_path() : folder;
        return curseforge_instances_named(list_dir_sorted(parent, "the CurseForge app"), folder.filename().string());
    }
    if (is_file(folder / "instance.json")) {
        auto one = read_atlauncher_instance(folder);
        return one ? std::vector<FoundInstance>{*one} : std::vector<FoundInstance>{};
    }
    // Counts only when something was found, because MultiMC-style launchers can have an instances
    // folder too; without ATLauncher's own files in it the search goes on.
    if (auto at = list_atlauncher_instances(folder); !at.empty()) return at;
    if (is_folder(folder / "Instances")) return list_curseforge_instances(folder);
    if (is_folder(folder / "profiles")) return list_modrinth_profiles(folder);
    // MultiMC and Prism Launcher are read the same way, so only the path can tell them apart. When
    // it doesn't, the phrase names both.
    std::string phrase = source                                                    ? *source
                         : path_under_named_folder(folder, {"multimc", "MultiMC"}) ? "MultiMC"
                         : path_under_named_folder(folder, {"PrismLauncher"})      ? "Prism Launcher"
                                                                                   : "Prism Launcher or MultiMC";
    if (auto one = read_multimc_instance(folder, phrase)) return {*one};
    return list_multimc_instances(folder, phrase);
}

std::vector<FoundInstance> find_other_instances(const UserFolders& folders) {
    std::vector<FoundInstance> out;
    std::vector<fs::path> taken;
    for (const auto& launcher : find_launcher_folders(folders)) {
        // Skips a folder already read under an earlier entry, so its instances aren't listed
        // twice. A folder is remembered only after it is known to exist.
        if (std::ranges::any_of(taken, [&](const fs::path& t) { return same_folder(t, launcher.path); })) continue;
        if (!is_folder(launcher.path)) continue;
        taken.push_back(launcher.path);
        std::vector<FoundInstance> found;
        if (launcher.name == "MultiMC" || launcher.name == "Prism Launcher") found = list_multimc_instances(launcher.path, launcher.name);
        else if (launcher.name == "ATLauncher") found = list_atlauncher_instances(launcher.path);
        else if (launcher.name == "Modrinth App") found = list_modrinth_profiles(launcher.path);
        else if (launcher.name == official) found = read_launcher_profiles(launcher.path);
        out.insert(out.end(), found.begin(), found.end());
    }
    // CurseForge has no entry among the launcher folders and is read here from its place under
    // Documents. Its instances come last, since sorting is done within each launcher's list and
    // not across them.
    auto curseforge = list_curseforge_instances(folders.home / "Documents" / "curseforge" / "minecraft");
    out.insert(out.end(), curseforge.begin(), curseforge.end());
    return out;
}

// A loader without a version, or of a kind that isn't recognised, gives nothing, and the import
// then records no loader.
std::optional<instances::Loader> other_instance_loader(const FoundInstance& found) {
    if (!found.loader_version) return std::nullopt;
    auto kind = instances::parse_loader_kind(found.loader_kind);
    if (!kind) return std::nullopt;
    return instances::Loader{*kind, *found.loader_version};
}

json::Value other_instance_json(const FoundInstance& f) {
    auto text_or_null = [](const std::optional<std::string>& t) { return t ? json::Value(*t) : json::Value(nullptr); };
    json::Object o;
    o.emplace_back("launcher", f.source);
    o.emplace_back("name", f.name);
    o.emplace_back("minecraft", text_or_null(f.minecraft));
    // Tied to the version, so loader and loader_version are either both set or both null.
    o.emplace_back("loader", f.loader_version ? json::Value(f.loader_kind) : json::Value(nullptr));
    o.emplace_back("loader_version", text_or_null(f.loader_version));
    o.emplace_back("game", base::lossy_text(f.game_dir.string()));
    o.emplace_back("shared", f.copy_listed_only);
    return json::Value(std::move(o));
}

base::Result<void> copy_game_folder(const FoundInstance& found, const fs::path& target) {
    TORVANE_TRY(platform::create_folders(target));
    TORVANE_TRY_ASSIGN(auto from, platform::Folder::open(found.game_dir, true));
    TORVANE_TRY_ASSIGN(auto names, from.names());
    for (const auto& name : names) {
        const bool listed = std::ranges::find(listed_entries, name) != std::end(listed_entries);
        const bool excluded = std::ranges::find(excluded_entries, name) != std::end(excluded_entries);
        // A shared folder lets only listed names through, and any other folder all but the
        // excluded ones. So versions/ is left behind in the first case and copied in the second,
        // while logs/ is copied in neither.
        if (found.copy_listed_only ? !listed : excluded) continue;
        TORVANE_TRY(copy_tree(from, name, target / name));
    }
    return {};
}

base::Result<instances::ListedInstance> import_other_instance(const instances::Roots& roots,
                                                                  const FoundInstance& found, std::string_view name,
                                                                  const std::optional<std::string>& minecraft,
                                                                  const mojang::Fetch& fetch) {
    // The caller's version wins over the one found, and it is the only source for instances whose
    // files give none, such as Modrinth profiles.
    const std::optional<std::string> version = minecraft ? minecraft : found.minecraft;
    if (!version)
        return base::fail(fmt::format(
            "{} doesn't say which Minecraft version {} plays here: name it with --minecraft.", found.source, found.name));
    // The version is resolved before the instance is made, so one that isn't known fails before
    // anything is copied. The manifest's id is what gets recorded, not a word such as "latest".
    TORVANE_TRY_ASSIGN(auto manifest, minecraft_versions::fetch_version_manifest(roots.launcher_home / "minecraft", fetch));
    TORVANE_TRY_ASSIGN(auto resolved, minecraft_versions::resolve_minecraft_version(manifest, *version));
    instances::NewRecord record;
    record.java = instances::JavaGame{};
    record.java->minecraft = resolved.get().id;
    record.java->loader = other_instance_loader(found);
    // The copy runs as the filling step of the new instance. Its failure is passed on with the
    // source folder in front, so the message says which game folder was being copied.
    return instances::make_filled_instance(roots, name, record, [&](const fs::path& folder) -> base::Result<void> {
        if (auto copied = copy_game_folder(found, folder); !copied)
            return base::fail(fmt::format("Could not copy {}: {}", base::lossy_text(found.game_dir.string()),
                                              copied.error().message()));
        return {};
    });
}

}  // namespace imports
