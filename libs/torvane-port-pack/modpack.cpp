/*
 * Reads a modpack from a folder, a .json file or an archive into one Pack. read_modpack picks the
 * reader by the kind of path; each reader gets the bytes and the JSON, and leaves most of the
 * manifests' meaning to the functions of manifests.hpp. For an instance folder the jars on disk
 * are the file list, so they are found, sorted and hashed here. Functions share no state, and most
 * failures travel up as a result, though the folder listings end quietly on an error.
 */
#include "torvane-port-pack/modpack.hpp"

#include <algorithm>
#include <vector>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "base/text.hpp"
#include "json/reader.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/walk.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/capped.hpp"
#include "torvane-port-pack/manifests.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

// Buffer size of file_sha1_hex, which bounds its memory use whatever the size of the jar.
constexpr std::size_t piece = 64 * 1024;

// The error_code overload turns a missing or unreadable path into false instead of an exception.
bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// A path with a trailing slash has an empty filename: "packs/Foo/" goes through its parent
// "packs/Foo" and gives "Foo". The root folder gives an empty name.
std::string last_component(const fs::path& folder) {
    fs::path name = folder.filename();
    if (name.empty()) name = folder.parent_path().filename();
    return base::lossy_text(name.string());
}

// Mistyped or missing members are passed over without an error. What is not found stays empty in
// the pack, and read_instance_folder relies on that to choose its fallback.
void read_mmc_pack(const json::Value& value, Pack& pack) {
    const json::Value* components = value.is_object() ? value.find("components") : nullptr;
    const json::Array* list = components ? components->as_array() : nullptr;
    if (!list) return;
    static constexpr std::pair<std::string_view, std::string_view> loaders[] = {
        {"net.neoforged", "neoforge"},
        {"net.minecraftforge", "forge"},
        {"org.quiltmc.quilt-loader", "quilt"},
        {"net.fabricmc.fabric-loader", "fabric"},
    };
    for (const json::Value& component : *list) {
        if (!component.is_object()) continue;
        const json::Value* uid_value = component.find("uid");
        const json::String* uid = uid_value ? uid_value->as_string() : nullptr;
        if (!uid) continue;
        const json::Value* version_value = component.find("version");
        const json::String* version_text = version_value ? version_value->as_string() : nullptr;
        // A component without a version still counts: a loader is recorded with an empty version,
        // while an empty Minecraft version sets off the caller's fallback.
        const std::string version = version_text ? version_text->str() : std::string();
        if (*uid == "net.minecraft") {
            pack.minecraft = version;
            continue;
        }
        // When several loader components are listed, the last one in the file wins.
        for (const auto& [id, loader] : loaders)
            if (*uid == id) {
                pack.loader = loader;
                pack.loader_version = version;
            }
    }
}

// An mmc-pack.json that cannot be read is passed over, but one that is read and does not parse
// fails the whole folder.
base::Result<Pack> read_instance_folder(const fs::path& folder) {
    Pack pack;
    pack.name = last_component(folder);
    pack.format = "instance";
    if (auto bytes = platform::read_bytes(folder / "mmc-pack.json", whole_file)) {
        auto value = json::parse_bytes(*bytes);
        if (!value) return base::fail(json::to_error(value.error(), "mmc-pack.json: {}"));
        read_mmc_pack(*value, pack);
    }
    // The fallback replaces all three fields together, so a loader from mmc-pack.json is not left
    // beside a game version from another manifest.
    if (pack.minecraft.empty())
        if (auto game = read_instance_game(folder)) {
            pack.minecraft = std::move(game->minecraft);
            pack.loader = std::move(game->loader);
            pack.loader_version = std::move(game->loader_version);
        }
    TORVANE_TRY_ASSIGN(const fs::path game, find_game_folder(folder));
    // Without a mods folder the jars are looked for in the game folder itself, which lets a bare
    // folder of jars be read as a pack.
    const fs::path jar_folder = is_folder(game / "mods") ? game / "mods" : game;
    // Opened only for its error: jar_paths returns an empty list for a folder it cannot read,
    // which would pass for a pack without mods.
    TORVANE_TRY(platform::Folder::open(jar_folder, true));
    std::vector<fs::path> jars = jar_paths(jar_folder);
    // Directory listings come in no fixed order; sorting gives the same file list on each run.
    std::sort(jars.begin(), jars.end());
    for (const fs::path& jar : jars) {
        PackFile file;
        // The prefix is fixed, even for jars that lie directly in the game folder.
        file.path = "mods/" + base::lossy_text(jar.filename().string());
        // One jar that cannot be hashed fails the whole read, so a pack never comes back with a
        // file silently left out for that reason.
        TORVANE_TRY_ASSIGN(file.sha1, file_sha1_hex(jar));
        file.jar = jar;
        pack.files.push_back(std::move(file));
    }
    // An absent or empty folder counts 0 and gets no entry in overrides.
    for (std::string_view name : {"config", "kubejs", "defaultconfigs", "datapacks"})
        if (const std::uint64_t count = count_files(game / name)) pack.overrides[std::string(name)] = count;
    return pack;
}

// Parse errors name the path given; a document of the wrong shape gets read_modlist's own message.
base::Result<Pack> read_modlist_file(const fs::path& path) {
    TORVANE_TRY_ASSIGN(const std::string bytes, platform::read_bytes(path, whole_file));
    auto value = json::parse_bytes(without_byte_order_marks(bytes));
    if (!value) return base::fail(json::to_error(value.error(), "{}: {}", base::display(path)));
    return read_modlist(*value);
}

base::Result<Pack> read_archive(const fs::path& path) {
    // "{path}: {error}", in the system's or the archive reader's words.
    TORVANE_TRY_ASSIGN(const platform::zip::Archive archive, open_archive(path));
    // An absent index is an empty optional, not an error, so only absence leads on to
    // manifest.json. An index that does not parse ends the read, and with both files present the
    // index wins.
    TORVANE_TRY_ASSIGN(auto index, read_archive_json(archive, "modrinth.index.json"));
    if (index) {
        TORVANE_TRY_ASSIGN(const auto names, archive_entry_names(archive));
        return read_modrinth_index(*index, names);
    }
    TORVANE_TRY_ASSIGN(auto manifest, read_archive_json(archive, "manifest.json"));
    if (!manifest) return base::fail(fmt::format("{}: neither modrinth.index.json nor manifest.json", base::display(path)));
    TORVANE_TRY_ASSIGN(const auto names, archive_entry_names(archive));
    Pack pack = read_curseforge_manifest(*manifest, names);
    const json::Value* overrides = manifest->is_object() ? manifest->find("overrides") : nullptr;
    // The manifest may name its own folder: "files" makes the next lookup
    // files/config/crash_assistant/modlist.json. A missing or mistyped member means "overrides".
    const std::string folder = overrides && overrides->as_string() ? overrides->as_string()->str() : "overrides";
    TORVANE_TRY_ASSIGN(auto modlist, read_archive_json(archive, folder + "/config/crash_assistant/modlist.json"));
    if (modlist) {
        TORVANE_TRY_ASSIGN(Pack listed, read_modlist(*modlist));
        // Must be taken before the next line replaces the files, since it keeps how many the
        // CurseForge manifest itself listed.
        pack.curseforge_files = pack.files.size();
        pack.files = std::move(listed.files);
    }
    return pack;
}

// `ancestors` holds the folders on the way down: a link back to one of them
// would never end, while a folder reached by two links counts each time.
void count_below(const fs::path& folder, std::vector<std::pair<std::uint64_t, std::uint64_t>>& ancestors,
                 std::uint64_t& count) {
    auto info = platform::followed_entry_info(folder);
    if (!info || info->kind != platform::EntryKind::Folder) return;
    // Device and inode identify the folder behind a link; paths would not do, as they grow longer
    // with each turn of a loop.
    const std::pair<std::uint64_t, std::uint64_t> id{info->device, info->inode};
    if (std::ranges::find(ancestors, id) != ancestors.end()) return;
    ancestors.push_back(id);
    std::error_code error;
    fs::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        std::error_code kind_error;
        // Follows links, so a linked folder is walked. An entry whose kind cannot be read is
        // counted as a file.
        if (it->is_directory(kind_error))
            count_below(it->path(), ancestors, count);
        else
            ++count;
    }
    // Taken off again on the way up, so a sibling link to the same folder is walked instead of
    // being mistaken for a loop.
    ancestors.pop_back();
}

}  // namespace

// The folder test comes first, so a folder named "x.json" is read as an instance. The extension is
// compared by case: "pack.JSON" is opened as an archive.
base::Result<Pack> read_modpack(const fs::path& path) {
    if (is_folder(path)) return read_instance_folder(path);
    if (path.extension() == ".json") return read_modlist_file(path);
    return read_archive(path);
}

base::Result<std::optional<json::Value>> read_archive_json(const platform::zip::Archive& archive,
                                                           std::string_view name) {
    const auto index = archive.find(name);
    if (!index) return std::optional<json::Value>();
    auto entry = archive.open_entry(*index);
    if (!entry) return std::optional<json::Value>();
    const EntryReader read = entry_reader(*entry);
    auto text = read_entry_text_once(read, archive.declared_size(*index), entry_cap);
    if (!text) return base::fail(text.error().with_message(fmt::format("{}: {}", name, text.error().message())));
    auto value = json::parse(without_byte_order_marks(*text));
    if (!value) return base::fail(json::to_error(value.error(), "{}: {}", name));
    return std::optional<json::Value>(std::move(*value));
}

// One failed name fails the list, so a returned list has the name of entry i at position i.
base::Result<std::vector<std::string>> archive_entry_names(const platform::zip::Archive& archive) {
    std::vector<std::string> names;
    const std::uint64_t count = archive.count();
    names.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        TORVANE_TRY_ASSIGN(std::string name, archive.name(i));
        names.push_back(std::move(name));
    }
    return names;
}

// The inner folders are tried before the folder itself, ".minecraft" first, so stray mods beside
// it do not win.
base::Result<fs::path> find_game_folder(const fs::path& folder) {
    for (std::string_view candidate : {".minecraft", "minecraft"}) {
        const fs::path inside = folder / candidate;
        if (is_folder(inside / "mods") || is_folder(inside / "resourcepacks")) return inside;
    }
    if (is_folder(folder / "mods") || is_folder(folder / "resourcepacks")) return folder;
    // A folder with neither subfolder is still accepted if it opens; the error below is left for
    // one that does not.
    if (platform::Folder::open(folder, true)) return folder;
    return base::fail(fmt::format("{}: no game folder", base::display(folder)));
}

// Starts each walk with no ancestors. A missing folder gives 0.
std::uint64_t count_files(const fs::path& folder) {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ancestors;
    std::uint64_t count = 0;
    count_below(folder, ancestors, count);
    return count;
}

std::string sha1_hex(std::string_view bytes) {
    return platform::digest::hex_of(platform::digest::Algorithm::sha1, bytes);
}

base::Result<std::string> file_sha1_hex(const fs::path& path) {
    // Opening a FIFO would otherwise wait for a writer. The kind is then asked of the open
    // descriptor, not the path, so the file checked is the file read.
    TORVANE_TRY_ASSIGN(const auto file, platform::open_file(path, platform::Access::Read, {.no_wait = true}));
    TORVANE_TRY_ASSIGN(const platform::EntryInfo info, platform::descriptor_info(file.get(), path));
    if (info.kind != platform::EntryKind::File) return base::fail(fmt::format("{}: not a regular file", base::display(path)));
    platform::digest::Hasher hasher(platform::digest::Algorithm::sha1);
    std::string buffer(piece, '\0');
    for (;;) {
        TORVANE_TRY_ASSIGN(const std::size_t got, platform::read_some(file.get(), buffer.data(), buffer.size(), path));
        if (got == 0) break;
        // Only the bytes just read are hashed, since the buffer's tail may hold older ones: with
        // full reads, 150,000 bytes arrive as 65,536, 65,536 and 18,928.
        hasher.update(std::string_view(buffer.data(), got));
    }
    return hasher.finish_hex();
}

// Only the name is looked at, not the entry's kind. A listing error ends the loop and returns what
// was gathered, without telling the caller.
std::vector<fs::path> jar_paths(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code error;
    fs::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error))
        if (it->path().extension() == ".jar") out.push_back(it->path());
    return out;
}

}  // namespace torvane_port_pack
