/*
 * Lists, adds, removes and counts data packs. Which packs a world has is decided by its datapacks
 * folder alone; datapacks.json beside that folder only says which are off, as "file/" plus the
 * entry's name. Adding and trashing both end in `forget_datapack`, so the record keeps no entry
 * for a pack that is gone or newly placed. Nothing is cached: each listing reads the record and
 * the folder again. Counting works on any pack archive, apart from a world, and its census feeds
 * the summary sentences.
 */
#include "datapacks/datapacks.hpp"

#include <algorithm>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "i18n/i18n.hpp"
#include "json/collect.hpp"
#include "json/reader.hpp"
#include "json/writer.hpp"
#include "packs/pack_folders.hpp"
#include "packs/pack_records.hpp"
#include "packs/text_component.hpp"
#include "platform/entries.hpp"
#include "platform/file_copy.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "base/shown.hpp"
#include "base/text.hpp"
#include "platform/trash.hpp"
#include "base/utf8.hpp"
#include "platform/walk.hpp"
#include "packs/pack_archive.hpp"

namespace datapacks {
namespace {

constexpr std::string_view record_file = "datapacks.json";

std::filesystem::path folder_of(const std::filesystem::path& world) { return world / "datapacks"; }

std::vector<std::string> off_list(const json::Value& record) {
    return json::collect_json_strings_opt(record.is_object() ? record.find("disabled") : nullptr);
}

}  // namespace

// Removes every match, repeats included, and leaves elements that aren't strings in place.
void drop_json_string(json::Array& list, std::string_view key) {
    json::erase_if(list, [&](const json::Value& v) { return v.as_string() && *v.as_string() == key; });
}

namespace {

std::string label_of(const std::filesystem::path& file) { return base::shown_text(file.filename().string()); }

}  // namespace

// A record that can't be read or parsed counts as an empty object, so every pack then shows as on.
// Valid JSON of another shape is returned as it is, which is why callers test `is_object` before
// they look up a member.
json::Value read_datapacks_json(const std::filesystem::path& world) {
    auto text = platform::read_bytes(world / std::string(record_file), 64 * 1024 * 1024);
    if (!text) return json::Object{};
    auto value = json::parse_bytes(*text);
    return value ? std::move(*value) : json::Value(json::Object{});
}

// Gives a row only for a folder or a .zip file, in any letter case, whose pack.mcmeta can be read
// and parsed. Anything else in the folder is passed over without an error.
std::optional<DatapackRow> datapack_row_from_entry(const std::filesystem::path& entry,
                                                   const std::vector<std::string>& off) {
    const std::string name = entry.filename().string();
    if (name.empty() || !base::is_utf8(name)) return std::nullopt;
    auto info = platform::entry_info(entry);
    if (!info) return std::nullopt;
    // The length test comes before the subtraction, which would wrap round for a name shorter than
    // four bytes.
    const bool zip = info->kind == platform::EntryKind::File && name.size() >= 4 &&
                     base::ascii_iequal(std::string_view(name).substr(name.size() - 4), ".zip");
    if (!zip && info->kind != platform::EntryKind::Folder) return std::nullopt;
    auto bytes = packs::read_pack_file(entry, "pack.mcmeta");
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value) return std::nullopt;
    const json::Value* pack = value->find("pack");
    const json::Value* description = pack ? pack->find("description") : nullptr;
    // A missing description doesn't cost the pack its row; a null value goes to the text helper
    // instead.
    DatapackRow row{name, entry, packs::pack_description_line(description ? *description : json::Value{}), true};
    // The comparison is exact, extension included: only "file/terrain.zip" switches off
    // terrain.zip.
    row.enabled = std::find(off.begin(), off.end(), "file/" + name) == off.end();
    return row;
}

std::vector<DatapackRow> collect_datapacks(const std::vector<std::string>& names, const std::filesystem::path& folder,
                                           const std::vector<std::string>& disabled) {
    std::vector<DatapackRow> rows;
    for (const auto& name : names)
        if (auto row = datapack_row_from_entry(folder / name, disabled)) rows.push_back(std::move(*row));
    return rows;
}

std::vector<DatapackRow> list_datapacks(const std::filesystem::path& world) {
    const auto off = off_list(read_datapacks_json(world));
    auto folder = platform::Folder::open(folder_of(world), true);
    // A world without a datapacks folder has no packs; that is not an error.
    if (!folder) return {};
    auto names = folder->names();
    if (!names) return {};
    std::vector<std::pair<std::string, DatapackRow>> keyed;
    for (auto& row : collect_datapacks(*names, folder_of(world), off)) {
        // Taken before the row is moved into the pair, since the move would empty the name.
        auto key = base::lower_text(row.name);
        keyed.emplace_back(std::move(key), std::move(row));
    }
    // Names that differ only in letter case have equal keys, and the stable sort keeps them in the
    // order the folder gave.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DatapackRow> rows;
    for (auto& [key, row] : keyed) rows.push_back(std::move(row));
    return rows;
}

std::optional<DatapackRow> datapack_named(std::vector<DatapackRow> rows, std::string_view name) {
    for (auto& row : rows)
        if (row.name == name) return std::move(row);
    return std::nullopt;
}

// Lets "terrain" find terrain.zip. The first match wins, and in the sorted listing "terrain" comes
// before "terrain.zip", so a folder with the exact name is preferred.
std::optional<DatapackRow> datapack_named_or_archive(std::vector<DatapackRow> rows, std::string_view name) {
    const std::string archive = std::string(name) + ".zip";
    for (auto& row : rows)
        if (row.name == name || row.name == archive) return std::move(row);
    return std::nullopt;
}

base::Result<DatapackRow> find_datapack(const std::filesystem::path& world, std::string_view name) {
    if (auto row = datapack_named_or_archive(list_datapacks(world), name)) return std::move(*row);
    return base::fail(fmt::format("No data pack {} in {}", name, base::display(folder_of(world))));
}

// The archive checks all come before the folder is created, so a file they refuse leaves the world
// unchanged.
base::Result<DatapackRow> add_datapack(const std::filesystem::path& world, const std::filesystem::path& file) {
    const std::string label = label_of(file);
    // Followed once, so the file checked is the file copied.
    const auto source = platform::followed_path(file);
    // A path that can't be followed joins the failed open here, so both give the same message.
    auto archive = source ? packs::PackArchive::open(*source) : base::fail(source.error());
    if (!archive) return base::fail(fmt::format("{} is not a zip file that can be read.", label));
    if (!archive->find("pack.mcmeta")) return base::fail(fmt::format("{} is not a pack: it has no pack.mcmeta.", label));
    auto names = packs::zip_entry_names(*archive);
    if (!names)
        return base::fail(fmt::format("{} has an entry whose name can't be read: {}", label, names.error().message()));
    // Looks at names alone; a bare "data/" folder entry is enough.
    const bool has_data = std::any_of(names->begin(), names->end(),
                                      [](const std::string& n) { return n.size() > 4 && n.starts_with("data/"); });
    if (!has_data)
        return base::fail(fmt::format("{} has no data folder: it is a resource pack, not a data pack.", label));
    const auto folder = folder_of(world);
    TORVANE_TRY(platform::create_folders(folder));
    if (file.filename().empty()) return base::fail("A pack file has a name");
    const auto destination = packs::free_destination(folder, file.filename(), ".zip");
    if (auto copied = platform::copy_file_new(*source, destination); !copied)
        return base::fail(
            fmt::format("Could not copy {}: {}", base::display(file), packs::system_text_of(copied.error())));
    // From here on a refusal leaves the copy in datapacks for the player to see.
    const std::string added = destination.filename().string();
    // An older pack of this name may have left an entry in the record. Dropping it makes the new
    // copy start switched on. The name comes from the destination, which can differ from the
    // source file's.
    TORVANE_TRY(forget_datapack(world, added));
    // Until now pack.mcmeta only had to be present. The fresh listing also parses it, so one that
    // isn't JSON is refused here.
    if (auto row = datapack_named(list_datapacks(world), added)) return std::move(*row);
    return base::fail(fmt::format("{} is not a data pack the game reads", base::display(destination)));
}

// The pack moves first and the record follows: if the move fails, the record still matches the
// pack that stayed. If only the record can't be written, the error is returned although the pack
// is already in the trash.
base::Result<void> trash_datapack(const std::filesystem::path& world, const DatapackRow& row) {
    if (auto moved = platform::move_to_trash(row.path); !moved)
        return base::fail(fmt::format("Could not move {} to the trash: {}", row.name, moved.error().message()));
    return forget_datapack(world, row.name);
}

// The returned row describes the pack as it was; its path no longer leads to it.
base::Result<DatapackRow> remove_datapack(const std::filesystem::path& world, std::string_view name) {
    TORVANE_TRY_ASSIGN(auto pack, find_datapack(world, name));
    TORVANE_TRY(trash_datapack(world, pack));
    return pack;
}

// Takes the name out of both lists and keeps the rest of the record. A missing or odd-shaped
// record counts as having nothing to forget.
base::Result<void> forget_datapack(const std::filesystem::path& world, std::string_view name) {
    json::Value record = read_datapacks_json(world);
    const std::string key = "file/" + std::string(name);
    bool shrank = false;
    if (record.is_object()) {
        for (const char* member : {"enabled", "disabled"}) {
            json::Value* list = record.find(member);
            if (!list || !list->is_array()) continue;
            const auto before = list->as_array()->size();
            drop_json_string(*list->as_array(), key);
            shrank = shrank || list->as_array()->size() != before;
        }
    }
    // Without a removal nothing is written, so no record is created for a world that has none.
    if (!shrank) return {};
    json::Writer writer(true);
    writer.value(record);
    if (auto written = platform::write_atomically(world / std::string(record_file), writer.str()); !written)
        return base::fail(fmt::format("{}: {}", record_file, packs::system_text_of(written.error())));
    return {};
}

// Sorts entries into kinds by their paths alone; no entry's content is read.
base::Result<Census> count_datapack_contents(const std::filesystem::path& path) {
    auto archive = packs::PackArchive::open(path);
    if (!archive) return base::fail(fmt::format("{} is not a zip file that can be read.", base::display(path)));
    auto names = packs::zip_entry_names(*archive);
    if (!names) return base::fail(fmt::format("{}: {}", base::display(path), names.error().message()));
    // The map's order makes both lists of the census alphabetical.
    std::map<std::string, std::uint64_t> kinds;
    for (const auto& name : *names) {
        // Folder entries would otherwise be counted as content.
        if (name.ends_with('/')) continue;
        std::vector<std::string_view> parts;
        std::string_view rest = name;
        for (;;) {
            const auto slash = rest.find('/');
            // On the last round `slash` is npos and `substr` takes all that is left, the file
            // name.
            parts.push_back(rest.substr(0, slash));
            if (slash == std::string_view::npos) break;
            rest.remove_prefix(slash + 1);
        }
        // The shortest path with a kind is like data/demo/function/a.mcfunction, four parts. A
        // file such as data/demo/readme.txt has three and is left out.
        if (parts.size() < 4 || parts[0] != "data") continue;
        // data/demo/tags/function/load.json has five parts and counts as "function tag". With
        // four, as in data/demo/tags/x.json, no tagged kind is named and it counts as "tags".
        std::string kind = parts.size() >= 5 && parts[2] == "tags" ? fmt::format("{} tag", parts[3]) : std::string(parts[2]);
        ++kinds[kind];
    }
    Census census;
    for (auto& [kind, count] : kinds) {
        // Names must match exactly, so a folder called "functions" lands among the kinds not read.
        const bool runs = kind == "function" || kind == "function tag" || kind == "predicate" || kind == "item_modifier";
        (runs ? census.runs : census.not_read).emplace_back(kind, count);
    }
    return census;
}

namespace {

// Two of "item_modifier" read "2 item modifiers" and one "function tag" reads "1 function tag";
// "worldgen" never takes an s.
std::string count_text(const KindCount& kind) {
    std::string name = kind.first;
    std::replace(name.begin(), name.end(), '_', ' ');
    const bool plural = kind.second != 1 && name != "worldgen";
    return fmt::format("{} {}{}", kind.second, name, plural ? "s" : "");
}

std::string joined(const std::vector<KindCount>& kinds, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < kinds.size(); ++i) {
        if (i) out += ", ";
        out += count_text(kinds[i]);
    }
    return out;
}

}  // namespace

std::string not_read_list(const Census& census) {
    // A copy is sorted, so the census keeps its order. The largest counts come first, and equal
    // counts stay alphabetical as counted.
    auto not_read = census.not_read;
    std::stable_sort(not_read.begin(), not_read.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string list = joined(not_read, 6);
    // Six kinds are named and the rest only numbered: seven kinds end in "and 1 other kind", nine
    // in "and 3 other kinds". The singular is its own text for translation.
    if (not_read.size() == 7) list += i18n::translate(" and 1 other kind");
    else if (not_read.size() > 7)
        list += i18n::translate_with(" and {n} other kinds", {{"n", std::to_string(not_read.size() - 6)}});
    return list;
}

// The sentences go through the lookup; the count texts name the pack's own
// kinds of content and stay as counted.
std::string datapack_support_summary(const Census& census) {
    // The kinds that run are all listed, unlike those not read. A pack with nothing counted gets
    // only the first sentence.
    std::string first = census.runs.empty()
                            ? std::string(i18n::translate("Nothing in it runs in Torvane yet."))
                            : i18n::translate_with("Runs its {list}.", {{"list", joined(census.runs, census.runs.size())}});
    if (census.not_read.empty()) return first;
    return i18n::translate_with("{first} Not read yet: {list}.", {{"first", first}, {"list", not_read_list(census)}});
}

}  // namespace datapacks
