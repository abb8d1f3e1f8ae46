/*
 * Reads the descriptions that launchers and pack formats leave behind and brings them to one Pack
 * shape. The index readers work on parsed JSON plus the list of archive entry names, and tally the
 * override files from those names. Missing or mistyped members mostly turn into empty fields, not
 * errors; read_modlist fails when the top level is not an object. read_instance_game starts from a
 * folder instead: it parses the launcher's files itself and reuses the CurseForge manifest reader
 * as its second source.
 */
#include "torvane-port-pack/manifests.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "platform/files.hpp"
#include "torvane-port-pack/capped.hpp"

namespace torvane_port_pack {
namespace {

// Takes null and non-objects and answers null, so lookups can be chained without a check at each
// level.
const json::Value* member(const json::Value* value, std::string_view name) {
    return value && value->is_object() ? value->find(name) : nullptr;
}

const json::String* string_member(const json::Value* value, std::string_view name) {
    const json::Value* found = member(value, name);
    return found ? found->as_string() : nullptr;
}

std::string text_member(const json::Value* value, std::string_view name) {
    const json::String* found = string_member(value, name);
    return found ? found->str() : std::string();
}

// A negative number gives nothing, since the cast would turn it into a huge id.
std::optional<std::uint64_t> whole_number(const json::Value* value) {
    if (!value) return std::nullopt;
    if (const std::uint64_t* n = value->as_u64()) return *n;
    if (const std::int64_t* n = value->as_i64(); n && *n >= 0) return static_cast<std::uint64_t>(*n);
    return std::nullopt;
}

// Folds an empty text into "absent", where text_member folds absence into an empty text.
std::optional<std::string> non_empty(const json::Value* value, std::string_view name) {
    const json::String* found = string_member(value, name);
    if (!found || found->empty()) return std::nullopt;
    return found->str();
}

}  // namespace

// Splits at the first dash, so later ones stay in the second part: "fabric-0.16.9-1.21.1" gives
// "fabric" and "0.16.9-1.21.1". Without a dash the whole text is the first part.
std::pair<std::string, std::string> split_at_dash(std::string_view text) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return {std::string(text), ""};
    return {std::string(text.substr(0, dash)), std::string(text.substr(dash + 1))};
}

// Returns a view into the caller's text, which has to outlive it. The loop also removes marks that
// are repeated.
std::string_view without_byte_order_marks(std::string_view text) {
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    while (text.starts_with(mark)) text.remove_prefix(mark.size());
    return text;
}

std::vector<PackFile> modrinth_pack_files(const json::Value& files) {
    std::vector<PackFile> out;
    const json::Array* list = files.as_array();
    if (!list) return out;
    for (const json::Value& element : *list) {
        PackFile file;
        file.path = text_member(&element, "path");
        // The inner lookup gives null when there are no hashes, and sha1 then stays unset.
        if (const json::String* sha1 = string_member(member(&element, "hashes"), "sha1")) file.sha1 = sha1->str();
        const json::Value* env = member(&element, "env");
        file.client = text_member(env, "client");
        file.server = text_member(env, "server");
        if (const json::Value* downloads = member(&element, "downloads"))
            if (const json::Array* urls = downloads->as_array())
                for (const json::Value& url : *urls)
                    if (const json::String* text = url.as_string()) file.downloads.push_back(text->str());
        // An entry is added even when members were missing, so the result has one file for each
        // element of the list.
        out.push_back(std::move(file));
    }
    return out;
}

std::vector<PackFile> curseforge_pack_files(const json::Value& files) {
    std::vector<PackFile> out;
    const json::Array* list = files.as_array();
    if (!list) return out;
    for (const json::Value& element : *list) {
        const auto project = whole_number(member(&element, "projectID"));
        const auto file_id = whole_number(member(&element, "fileID"));
        PackFile file;
        // The name is built from the two ids: project 12 and file 34 give "mods/curseforge-12-34".
        // A missing id shows as 0 in the path, and the pair below is then left unset, so test the
        // pair and not the path.
        file.path = fmt::format("mods/curseforge-{}-{}", project.value_or(0), file_id.value_or(0));
        if (project && file_id) file.curseforge = std::pair{*project, *file_id};
        out.push_back(std::move(file));
    }
    return out;
}

// Counts files by the first path part below a prefix. "overrides/config/a.toml" adds one to
// "config", and "overrides/options.txt" adds one to "options.txt".
OverrideTally tally_overrides(const std::vector<std::string>& names, const std::vector<std::string_view>& prefixes) {
    OverrideTally tally;
    for (const std::string& name : names) {
        // Names ending in a slash are folder entries and would inflate the counts.
        if (name.ends_with('/')) continue;
        for (std::string_view prefix : prefixes) {
            // The length test comes first because it keeps the index at the end in range.
            // Requiring the slash there stops "overrides" from matching "overrides-old/a.txt".
            if (name.size() <= prefix.size() || !name.starts_with(prefix) || name[prefix.size()] != '/') continue;
            const std::string_view rest = std::string_view(name).substr(prefix.size() + 1);
            auto& count = tally[std::string(rest.substr(0, rest.find('/')))];
            count = count + 1;
        }
    }
    return tally;
}

Pack read_modrinth_index(const json::Value& index, const std::vector<std::string>& names) {
    Pack pack;
    const json::Value* dependencies = member(&index, "dependencies");
    // Maps the index's dependency key to the loader name used in Pack. The order matters: the
    // first key present with a text value wins.
    static constexpr std::pair<std::string_view, std::string_view> loaders[] = {
        {"neoforge", "neoforge"}, {"forge", "forge"}, {"fabric-loader", "fabric"}, {"quilt-loader", "quilt"}};
    for (const auto& [key, loader] : loaders) {
        if (const json::String* version = string_member(dependencies, key)) {
            pack.loader = loader;
            pack.loader_version = version->str();
            break;
        }
    }
    const json::Value* files = member(&index, "files");
    if (files) pack.files = modrinth_pack_files(*files);
    pack.name = text_member(&index, "name");
    pack.format = "mrpack";
    pack.minecraft = text_member(dependencies, "minecraft");
    pack.overrides = tally_overrides(names, {"overrides", "client-overrides", "server-overrides"});
    return pack;
}

Pack read_curseforge_manifest(const json::Value& manifest, const std::vector<std::string>& names) {
    Pack pack;
    const json::Value* minecraft = member(&manifest, "minecraft");
    std::string loader_id;
    if (const json::Value* loaders = member(minecraft, "modLoaders"))
        if (const json::Array* list = loaders->as_array())
            for (const json::Value& entry : *list) {
                const json::Value* primary = member(&entry, "primary");
                // Skips an entry that is explicitly not primary; one with no flag, or a flag that
                // is not a boolean, is accepted. If every entry is skipped, the id stays empty and
                // so do the loader and its version.
                if (primary && primary->as_bool() && !*primary->as_bool()) continue;
                loader_id = text_member(&entry, "id");
                break;
            }
    std::tie(pack.loader, pack.loader_version) = split_at_dash(loader_id);
    if (const json::Value* files = member(&manifest, "files")) pack.files = curseforge_pack_files(*files);
    const json::String* overrides = string_member(&manifest, "overrides");
    // The manifest may name its own override folder; "overrides" is the fallback when it gives no
    // text.
    const std::string prefix = overrides ? overrides->str() : std::string("overrides");
    pack.name = text_member(&manifest, "name");
    pack.format = "curseforge";
    pack.minecraft = text_member(minecraft, "version");
    pack.overrides = tally_overrides(names, {prefix});
    return pack;
}

base::Result<Pack> read_modlist(const json::Value& modlist) {
    const json::Object* members = modlist.as_object();
    if (!members) return base::fail("modlist.json: not an object");
    Pack pack;
    pack.name = "modlist";
    pack.format = "modlist";
    for (const json::Member& entry : *members) {
        const json::Value* value = &entry.second;
        const json::String* jar_name = string_member(value, "jarName");
        // The jar name falls back to the member's key.
        const std::string jar = jar_name ? jar_name->str() : entry.first.str();
        // The loader is listed among the mods under a marked name. It fills the pack's loader
        // fields and is not added as a file.
        if (jar.ends_with("(modloader)")) {
            const std::string version = text_member(value, "version");
            const auto dash = version.find('-');
            // Without a dash the loader stays empty and the whole text counts as its version.
            pack.loader = dash == std::string::npos ? std::string() : version.substr(0, dash);
            pack.loader_version = dash == std::string::npos ? version : version.substr(dash + 1);
            const auto dot = pack.loader_version.find('.');
            // NeoForge versions carry the game version in their first two parts: "21.1.77" gives
            // "1.21.1", and "21.0.10" gives "1.21" because a zero minor is dropped. For other
            // loaders the game version is left empty here.
            if (pack.loader == "neoforge" && dot != std::string::npos) {
                const std::string major = pack.loader_version.substr(0, dot);
                const auto next = pack.loader_version.find('.', dot + 1);
                // With no second dot, npos as the length takes the rest of the text.
                const std::string minor = pack.loader_version.substr(dot + 1, next == std::string::npos ? next : next - dot - 1);
                pack.minecraft = minor == "0" ? fmt::format("1.{}", major) : fmt::format("1.{}.{}", major, minor);
            }
            continue;
        }
        PackFile file;
        file.path = fmt::format("{}/{}", jar.ends_with(".zip") ? "datapacks" : "mods", jar);
        file.sha1 = non_empty(value, "modrinthHash");
        file.mod_id = non_empty(value, "modId");
        file.name = non_empty(value, "name");
        file.version = non_empty(value, "version");
        pack.files.push_back(std::move(file));
    }
    // Orders files by path, whatever order the object had; the stable sort keeps entries with
    // equal paths as they were listed.
    std::stable_sort(pack.files.begin(), pack.files.end(),
                     [](const PackFile& a, const PackFile& b) { return a.path < b.path; });
    return pack;
}

// A file that can't be read and one that can't be parsed both give nothing, so a caller can simply
// try its next source.
std::optional<json::Value> read_json_file(const std::filesystem::path& folder, std::string_view name) {
    auto bytes = platform::read_bytes(folder / name, whole_file);
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(without_byte_order_marks(*bytes));
    if (!value) return std::nullopt;
    return std::move(*value);
}

// Prefers minecraftinstance.json and turns to manifest.json when the first is absent, malformed or
// has no game version. A source without a game version does not count as an answer.
std::optional<InstanceGame> read_instance_game(const std::filesystem::path& folder) {
    if (auto instance = read_json_file(folder, "minecraftinstance.json")) {
        const json::String* version = string_member(&*instance, "gameVersion");
        if (version && !version->empty()) {
            auto [loader, rest] = split_at_dash(text_member(member(&*instance, "baseModLoader"), "name"));
            const std::string_view game = *version;
            // Some loader names end in the game version. For game "1.21.1", "0.16.9-1.21.1" is cut
            // to "0.16.9". The size comparison has to come first, as it guarantees a character
            // before the suffix to test for the dash.
            if (rest.size() > game.size() && rest.ends_with(game) && rest[rest.size() - game.size() - 1] == '-')
                rest.resize(rest.size() - game.size() - 1);
            return InstanceGame{version->str(), std::move(loader), std::move(rest)};
        }
    }
    if (auto manifest = read_json_file(folder, "manifest.json")) {
        // No entry names are passed, as the override tally is not used here.
        Pack pack = read_curseforge_manifest(*manifest, {});
        if (!pack.minecraft.empty())
            return InstanceGame{std::move(pack.minecraft), std::move(pack.loader), std::move(pack.loader_version)};
    }
    return std::nullopt;
}

void add_installed_addon(InstalledAddons& index, const json::Value& element) {
    const auto addon = whole_number(member(&element, "addonID"));
    const json::Value* installed = member(&element, "installedFile");
    const auto id = whole_number(member(installed, "id"));
    const json::String* file_name = string_member(installed, "fileName");
    // Stored only when both ids and the file name are there. A later element with the same pair of
    // ids replaces the earlier name.
    if (addon && id && file_name) index[{*addon, *id}] = file_name->str();
}

}  // namespace torvane_port_pack
