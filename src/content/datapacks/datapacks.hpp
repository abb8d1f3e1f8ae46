// A world's data packs: the entries of its datapacks folder and the game's
// on/off record datapacks.json. The launcher never turns a pack on or off; it
// only forgets a pack's stale entries so the game decides afresh.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"

namespace datapacks {

struct DatapackRow {
    std::string name;
    std::filesystem::path path;
    std::string description;
    bool enabled = true;
    bool operator==(const DatapackRow&) const = default;
};

using KindCount = std::pair<std::string, std::uint64_t>;

// What a data-pack archive holds, each list in byte order of the kinds.
struct Census {
    std::vector<KindCount> runs;      // function, function tag, predicate, item_modifier
    std::vector<KindCount> not_read;  // every other kind
    bool operator==(const Census&) const = default;
};

// The world's datapacks.json; an empty object when missing or not JSON.
json::Value read_datapacks_json(const std::filesystem::path& world);
// Sorted by name lower-cased.
std::vector<DatapackRow> list_datapacks(const std::filesystem::path& world);
// The rows `datapack_row_from_entry` makes of a datapacks folder's entries, in listing order.
std::vector<DatapackRow> collect_datapacks(const std::vector<std::string>& names, const std::filesystem::path& folder,
                                           const std::vector<std::string>& disabled);
// The first row named `name` exactly.
std::optional<DatapackRow> datapack_named(std::vector<DatapackRow> rows, std::string_view name);
// The first row named `name`, or `name` followed by ".zip": the name as a command gives it.
std::optional<DatapackRow> datapack_named_or_archive(std::vector<DatapackRow> rows, std::string_view name);
// By exact name, or the name followed by ".zip".
base::Result<DatapackRow> find_datapack(const std::filesystem::path& world, std::string_view name);
// Checked, copied under a free name, its stale entries forgotten; a copy
// refused after it was made stays in datapacks.
base::Result<DatapackRow> add_datapack(const std::filesystem::path& world, const std::filesystem::path& file);
base::Result<void> trash_datapack(const std::filesystem::path& world, const DatapackRow& row);
// Found by its name as above, then moved to the trash.
base::Result<DatapackRow> remove_datapack(const std::filesystem::path& world, std::string_view name);
// Removes "file/{name}" from `enabled` and `disabled`; writes only when one shrank.
base::Result<void> forget_datapack(const std::filesystem::path& world, std::string_view name);
// Removes every element that is the string `key`, byte for byte; the rest keep their order.
void drop_json_string(json::Array& list, std::string_view key);
base::Result<Census> count_datapack_contents(const std::filesystem::path& archive);

// "Runs its 3 recipes, 1 loot table." and the like.
std::string datapack_support_summary(const Census& census);
// The kinds not read yet, largest count first: "2 recipes, 1 loot table", at
// most six and then the count of the others.
std::string not_read_list(const Census& census);

// The row of one entry of a datapacks folder, or none when it is no pack.
std::optional<DatapackRow> datapack_row_from_entry(const std::filesystem::path& entry,
                                                   const std::vector<std::string>& off);

}  // namespace datapacks
