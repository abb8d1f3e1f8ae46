/*
 * Turns the pinned version's asset index into an in-memory table and answers which of its files a
 * data folder already holds. The loader goes from the research lock to the install, the version
 * manifest and the index id it names, then reads, hashes and parses that index before handing its
 * objects to an AssetIndex. The group table decides by key prefix or exact key which objects
 * belong together. Look-ups and the set of verified destinations live in the AssetIndex, so what
 * the jar-entry check confirms is known to a later group copy given the same object.
 */
#include "torvane-prepare/asset_index.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "torvane-prepare/client_import.hpp"
#include "torvane-prepare/digests.hpp"
#include "torvane-prepare/files.hpp"
#include "torvane-prepare/paths.hpp"
#include "torvane-prepare/text.hpp"
#include "torvane-prepare/pinned_copy.hpp"
#include "torvane-prepare/research_lock.hpp"

namespace torvane_prepare {
namespace {

namespace fs = std::filesystem;

// Used both to select the group and as its required list, so an index lacking even one of these
// names fails the panorama copy.
constexpr std::string_view panorama_keys[] = {
    "minecraft/textures/gui/title/background/panorama_0.png",
    "minecraft/textures/gui/title/background/panorama_1.png",
    "minecraft/textures/gui/title/background/panorama_2.png",
    "minecraft/textures/gui/title/background/panorama_3.png",
    "minecraft/textures/gui/title/background/panorama_4.png",
    "minecraft/textures/gui/title/background/panorama_5.png",
    "minecraft/textures/gui/title/background/panorama_overlay.png",
};

bool is_panorama_key(std::string_view key) {
    for (std::string_view known : panorama_keys)
        if (key == known) return true;
    return false;
}


// Null covers both a missing member and one that is not a string, so callers report the two cases
// alike.
const std::string* text_member(const pyjson::Value& object, std::string_view key) {
    const pyjson::Value* member = object.get(key);
    return member ? member->as_str() : nullptr;
}

}  // namespace

// Built on the first call and kept for the whole run, so pointers to its elements stay valid. Each
// required key must also pass its own group's selector: copy_asset_group looks for required keys
// only among the selected ones, and would report any other as missing from the index.
const std::vector<AssetGroup>& asset_groups() {
    static const std::vector<AssetGroup> groups = {
        {"sounds", "Sound", "",
         [](std::string_view key) { return key == "minecraft/sounds.json" || key.starts_with("minecraft/sounds/"); },
         {"minecraft/sounds.json"}},
        {"panorama", "Panorama", "Title panorama", is_panorama_key,
         std::vector<std::string_view>(std::begin(panorama_keys), std::end(panorama_keys))},
        {"fonts", "Font", "Unifont glyphs", [](std::string_view key) { return key.starts_with("minecraft/font/"); },
         {"minecraft/font/include/unifont.json", "minecraft/font/unifont.zip"}},
        {"packs", "Built-in pack", "Programmer Art and High Contrast",
         [](std::string_view key) { return key.starts_with("minecraft/resourcepacks/"); },
         {"minecraft/resourcepacks/programmer_art.zip", "minecraft/resourcepacks/high_contrast.zip"}},
        {"languages", "Language", "Languages",
         [](std::string_view key) { return key == "pack.mcmeta" || key.starts_with("minecraft/lang/"); },
         {"pack.mcmeta"}},
    };
    return groups;
}

// Null for an unknown name. import_client_groups dereferences the result unchecked, so the names
// it lists must stay in the table.
const AssetGroup* find_asset_group(std::string_view name) {
    for (const auto& group : asset_groups())
        if (group.name == name) return &group;
    return nullptr;
}

AssetIndex::AssetIndex(fs::path assets, fs::path data, pyjson::Object objects)
    : assets_(std::move(assets)), data_(std::move(data)), objects_(std::move(objects)) {}

// The map's keys are views into the strings held by objects_, so the entries must not be changed
// once it is built. It is filled here without a lock, which makes even a look-up a write to the
// object.
const pyjson::Value* AssetIndex::object(std::string_view key) {
    if (by_key_.empty() && !objects_.empty()) {
        const auto& entries = objects_.entries();
        by_key_.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) by_key_.insert_or_assign(entries[i].key, i);
    }
    auto found = by_key_.find(key);
    return found == by_key_.end() ? nullptr : &objects_.entries()[found->second].value;
}

// Compares the path's text, not the file it leads to: another spelling of the same file counts as
// unverified. in_place and copy_asset_group therefore both build the path as data, "assets", then
// the checked relative key.
bool AssetIndex::verified(const fs::path& destination) const { return verified_.contains(destination.native()); }
void AssetIndex::mark_verified(const fs::path& destination) { verified_.insert(destination.native()); }

// False means only that the file cannot be relied on as it stands: the entry is of another kind,
// unlisted, absent or different. For "assets/minecraft/lang/de_de.json" the key is
// "minecraft/lang/de_de.json", and the file is sought under the data folder's assets/ by that key.
base::Result<bool> AssetIndex::in_place(std::string_view jar_entry) {
    if (!jar_entry.starts_with("assets/")) return false;
    const std::string_view key = jar_entry.substr(7);
    if (!is_panorama_key(key) && !key.starts_with("minecraft/font/") && !key.starts_with("minecraft/lang/") &&
        key != "pack.mcmeta")
        return false;
    const pyjson::Value* entry = object(key);
    const std::string* hash = entry && entry->as_object() ? text_member(*entry, "hash") : nullptr;
    if (!hash) return false;
    // The key comes from outside: one that climbs out of the data folder is never in place.
    const auto relative = safe_relative_path(key);
    if (!relative) return false;
    const fs::path candidate = data_ / "assets" / *relative;
    // Tested before hashing, so a file not yet copied gives false instead of a digest error.
    if (!regular_file(candidate)) return false;
    TORVANE_TRY_ASSIGN(const auto present, digest(candidate, "sha1"));
    if (present != *hash) return false;
    // Lets copy_asset_group plan this destination as already in place.
    mark_verified(candidate);
    return true;
}

base::Result<AssetIndex> load_asset_index(const fs::path& root, const std::optional<fs::path>& data,
                                              const std::optional<fs::path>& minecraft_dir, const VanillaPaths& paths,
                                              const Log& log) {
    TORVANE_TRY_ASSIGN(auto lock, read_research_lock(root));
    VanillaInstall install =
        apply_vanilla_paths(locate_vanilla_install(minecraft_dir, lock.version), paths, lock.version);
    TORVANE_TRY_ASSIGN(const auto manifest, import_version_manifest(lock, install));
    const fs::path folder = data ? *data : root / ".local" / "torvane-client" / lock.version;

    const pyjson::Value* asset_index = manifest.get("assetIndex");
    if (!asset_index) return base::fail("The version JSON has no assetIndex");
    if (!asset_index->as_object()) return base::fail("The version JSON's assetIndex has no id");
    const std::string* id = text_member(*asset_index, "id");
    if (!id) return base::fail("The version JSON's assetIndex has no id");
    const std::string* pinned = text_member(*asset_index, "sha1");
    if (!pinned) return base::fail("The version JSON's assetIndex has no sha1");
    // The id becomes a file name under indexes/, so it must be exactly one path component: "17"
    // leads to indexes/17.json, while "a/b" has two components and is refused.
    auto relative = safe_relative_path(*id);
    if (!relative || component_texts(*relative).size() != 1)
        return base::fail(fmt::format("Unsafe asset index id {}", in_quotes(*id)));

    fs::path index_file = install.assets_dir / "indexes" / (*id + ".json");
    const fs::path local_copy = folder / "asset-index.json";
    // The install's file wins whenever it exists. With neither present, index_file still names the
    // install's path, which is the one the error shows.
    if (!regular_file(index_file) && regular_file(local_copy)) index_file = local_copy;
    if (!regular_file(index_file)) {
        const std::string* version = text_member(manifest, "id");
        return base::fail(fmt::format("Missing {}. {}", base::display(index_file),
                                          not_downloaded_hint(install, version ? *version : std::string())));
    }
    // Another launcher's file: read within the same bound as the others.
    auto bytes = platform::read_bytes(index_file, foreign_json_limit);
    if (!bytes) {
        // The shift turns bytes into MiB for the message: 1048576 >> 20 is 1.
        if (bytes.error().os_code() == EFBIG)
            return base::fail(fmt::format("{}: larger than {} MiB", base::display(index_file), foreign_json_limit >> 20));
        return base::fail(bytes.error());
    }
    const std::string sha1 = sha1_hex(*bytes);
    // An unknown digest never stops the load, and without a log it passes silently.
    if (sha1 != *pinned && !asset_index_accepted(lock, sha1) && log)
        log(fmt::format("{} is an asset index Torvane does not know yet (sha1 {}); Mojang may have republished it. "
                        "Using it: every file is still checked against its own SHA-1.",
                        base::display(index_file), sha1));
    if (auto bad = utf8_error(*bytes)) return base::fail(fmt::format("{}: {}", base::display(index_file), *bad));
    auto document = pyjson::parse_document(*bytes);
    if (!document) return base::fail(fmt::format("{}: {}", base::display(index_file), document.error().message()));
    pyjson::Value* objects = document->as_object() ? document->get("objects") : nullptr;
    if (!objects || !objects->as_object()) return base::fail(fmt::format("{} has no objects", base::display(index_file)));

    if (auto made = mkdir(folder); !made) {
        // An error with a system code is rebuilt from the system's text alone, dropping the
        // message mkdir gave; one without a code is passed on unchanged.
        const int code = made.error().os_code();
        return base::fail(code ? base::Error(base::system_text(code), code) : made.error());
    }
    // Written only once the index has parsed and shown its objects, so a malformed file from the
    // install does not replace the copy a later run may fall back on.
    TORVANE_TRY(write_if_changed(local_copy, *bytes));
    // Moves the objects out of the parsed document, which must not be read for them afterwards.
    return AssetIndex(install.assets_dir, folder, std::move(*objects->as_object()));
}

}  // namespace torvane_prepare
