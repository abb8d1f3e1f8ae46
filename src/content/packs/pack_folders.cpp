/*
 * Turns the entries of an instance's pack folder into rows and changes that folder for the player.
 * Listing reads the enabled names once, makes a row of each entry that is a pack, drops repeated
 * shader packs and orders the rest; finding searches that same list. Adding checks the kind first,
 * since the kind decides the folder, then copies under a free name and reads the copy back. Moving
 * to the trash goes through the pack settings first when the row is on.
 */
#include "packs/pack_folders.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "packs/pack_lists.hpp"
#include "packs/pack_settings.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "base/shown.hpp"
#include "base/text.hpp"
#include "platform/trash.hpp"
#include "platform/walk.hpp"
#include "packs/pack_archive.hpp"

namespace packs {
namespace {

std::string label_of(const std::filesystem::path& file) { return base::shown_text(file.filename().string()); }

// Taken only when it exists: a name whose metadata can't be read for another
// reason (too long, say) is free, and its copy then fails with that reason.
// The copy never replaces an entry, so this only decides which failure shows.
bool taken(const std::filesystem::path& path) {
    auto info = platform::entry_info(path);
    return info && info->kind != platform::EntryKind::Missing;
}

}  // namespace

// An OS code of 0 means the failure didn't come from the system, so its own message is all there
// is to show.
std::string system_text_of(const base::Error& error) {
    return error.os_code() != 0 ? base::system_text(error.os_code()) : error.message();
}

std::filesystem::path pack_folder(const std::filesystem::path& instance, PackKind kind) {
    return instance / std::string(kind_folder(kind));
}

std::vector<PackRow> collect_packs(const std::vector<std::string>& names, const std::filesystem::path& folder,
                                   PackKind kind, const std::vector<std::string>& enabled) {
    std::vector<PackRow> rows;
    for (const auto& name : names)
        if (auto row = read_pack(folder / name, kind, enabled)) rows.push_back(std::move(*row));
    return rows;
}

// A folder that can't be opened or listed gives an empty list, the same as a folder without packs.
std::vector<PackRow> list_packs(const std::filesystem::path& instance, PackKind kind) {
    const auto enabled = enabled_pack_names(instance, kind);
    const auto folder_path = pack_folder(instance, kind);
    auto folder = platform::Folder::open(folder_path, true);
    if (!folder) return {};
    auto names = folder->names();
    if (!names) return {};
    auto rows = collect_packs(*names, folder_path, kind, enabled);
    // The order by file name settles which row of a repeated shader pack comes first and so stays:
    // of a.tvshader and b.tvshader with one manifest id, a.tvshader.
    std::sort(rows.begin(), rows.end(), [](const PackRow& a, const PackRow& b) { return a.name < b.name; });
    drop_repeated_shader_packs(rows, kind);
    std::vector<std::pair<std::string, PackRow>> keyed;
    // The key is computed before the row is moved from, because std::move is only a cast and the
    // pair is built after both arguments are evaluated.
    for (auto& row : rows) keyed.emplace_back(base::lower_text(row.title), std::move(row));
    // Stable, so rows with equal titles keep the file name order from the first sort.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    rows.clear();
    for (auto& [key, row] : keyed) rows.push_back(std::move(row));
    return rows;
}

// Two full passes, so an exact file name wins over a title match that stands earlier in the list.
// Where several titles match, the first in listing order is taken.
base::Result<PackRow> find_pack(const std::filesystem::path& instance, PackKind kind, std::string_view name) {
    auto rows = list_packs(instance, kind);
    for (auto& row : rows)
        if (row.name == name) return row;
    for (auto& row : rows)
        if (base::ascii_iequal(row.title, name)) return row;
    return base::fail(fmt::format("No pack {} in {}", name, base::display(pack_folder(instance, kind))));
}

// The extension comes from the name the player gave, the content from the file behind its links. A
// link named a.zip to a file without an extension therefore passes the extension check.
base::Result<PackKind> check_pack_source(const std::filesystem::path& file,
                                         const base::Result<std::filesystem::path>& source) {
    const std::string label = label_of(file);
    std::string ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    // Accepted by extension alone; add_pack finds out whether it reads when it makes the row of
    // the copy.
    if (base::ascii_iequal(ext, "tvshader")) return PackKind::Shader;
    if (!base::ascii_iequal(ext, "zip"))
        return base::fail(fmt::format("{} is not a pack: packs are .zip or .tvshader files.", label));
    auto archive = source ? PackArchive::open(*source) : base::fail(source.error());
    if (!archive) return base::fail(fmt::format("{} is not a zip file that can be read.", label));
    // Looked for before the shaders folder, so an archive holding both counts as a resource pack.
    if (archive->find("pack.mcmeta")) return PackKind::Resource;
    auto names = zip_entry_names(*archive);
    if (!names)
        return base::fail(fmt::format("{} has an entry whose name can't be read: {}", label, names.error().message()));
    // Matched as a prefix of every entry, since a zip may hold shaders/a.fsh without an entry for
    // the folder itself. A nested x/shaders/a.fsh doesn't count.
    for (const auto& name : *names)
        if (name.starts_with("shaders/")) return PackKind::Shader;
    return base::fail(fmt::format(
        "{} has neither a pack.mcmeta (a resource pack) nor a shaders folder (a shader pack).", label));
}

std::filesystem::path free_destination(const std::filesystem::path& folder, const std::filesystem::path& file_name,
                                       std::string_view numbered_suffix) {
    auto destination = folder / file_name;
    const std::string stem = base::lossy_text(file_name.stem().string());
    // Numbering starts at 2: with a.zip and "a (2).zip" present and the suffix ".zip", the result
    // is "a (3).zip". The name is free only when looked at; nothing reserves it.
    for (std::uint64_t n = 2; taken(destination); ++n)
        destination = folder / fmt::format("{} ({}){}", stem, n, numbered_suffix);
    return destination;
}

base::Result<PackRow> add_pack(const std::filesystem::path& instance, const std::filesystem::path& file) {
    // Followed once, so the file checked is the file copied.
    const auto source = platform::followed_path(file);
    // Checked before create_folders, so a refused file leaves no new pack folder behind.
    TORVANE_TRY_ASSIGN(const PackKind kind, check_pack_source(file, source));
    const auto folder = pack_folder(instance, kind);
    TORVANE_TRY(platform::create_folders(folder));
    if (file.filename().empty()) return base::fail("A pack file has a name");
    const std::string suffix = base::lossy_text(file.extension().string());
    const auto destination = free_destination(folder, file.filename(), suffix);
    if (auto copied = source ? platform::copy_file_new(*source, destination) : base::fail(source.error()); !copied)
        return base::fail(fmt::format("Could not copy {}: {}", base::display(file), system_text_of(copied.error())));
    // A copy the game can't read stays, so the player sees what was brought.
    auto row = read_pack(destination, kind, {});
    if (!row) return base::fail(fmt::format("{} is not a pack the game reads", base::display(destination)));
    return std::move(*row);
}

// When turning off fails, the pack isn't moved. When the move fails, the pack stays in its folder
// but is already off.
base::Result<void> trash_pack(const std::filesystem::path& instance, const PackRow& row) {
    if (row.enabled) TORVANE_TRY(set_pack_enabled(instance, row, false));
    if (auto moved = platform::move_to_trash(row.path); !moved)
        return base::fail(fmt::format("Could not move {} to the trash: {}", row.name, moved.error().message()));
    return {};
}

}  // namespace packs
