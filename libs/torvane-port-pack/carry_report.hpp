// What one carry of a mod jar did (carry-report.json beside its carry folder)
// and the manifest through which the game loads the carried content.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "json/record.hpp"
#include "torvane-port-pack/jar_info.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace torvane_port_pack::carry {

// Plain data with defaults. A member reaches carry-report.json only through its entry in the
// Describe table below, so a new one has to be added in both places.
struct CarryReport {
    // Optional so that "not set" stays distinct from false; the plain bool oracle below can't make
    // that difference.
    std::optional<bool> old_layout;  // written only when set
    std::uint64_t copied = 0;
    // Also feeds the manifest: mod_manifest_text writes these as its namespaces list, in this
    // order and without removing duplicates.
    std::vector<std::string> namespaces;
    std::vector<std::string> outside;
    // The maps in this struct hold one value per key and iterate in key order, so the order of
    // insertion doesn't show in them. The vectors keep the order they were filled in.
    std::map<std::string, std::string> unreadable;
    std::uint64_t recipes_upgraded = 0;
    std::uint64_t loot_tables_upgraded = 0;
    std::uint64_t advancements_upgraded = 0;
    std::uint64_t loot_tables_added = 0;
    std::uint64_t worldgen = 0;
    std::vector<std::string> recipes_kept;
    std::vector<std::string> recipes_unregistered;
    std::uint64_t item_definitions_added = 0;
    bool oracle = false;
    std::map<std::string, std::string> blocks;
    std::map<std::string, std::vector<std::string>> differences;
    std::map<std::string, std::string> blocks_unknown;
    std::uint64_t items = 0;
    std::uint64_t equipment = 0;
    std::map<std::string, std::string> items_unknown;
    std::uint64_t convention_tags = 0;
    // A record nested in this one; its type comes from worldgen_rules.hpp, not from this header.
    worldgen::WorldgenTypes worldgen_types;
    std::uint64_t convention_biome_tags = 0;
};

// Only the file name; write_carry_report joins it to the folder it is given.
inline constexpr std::string_view carry_report_file = "carry-report.json";

// The manifest's text; the licence and the jar's name sit in comment lines,
// so their control characters become spaces (a line break there would add TOML).
std::string mod_manifest_text(const std::filesystem::path& jar, const JarInfo& info, const CarryReport& report);
// Both written whole through a temporary, so a crash leaves the old file or the new one.
base::Result<void> write_mod_manifest(const std::filesystem::path& carry_folder, const std::filesystem::path& jar,
                                      const JarInfo& info, const CarryReport& report);
// Takes the mod's folder, whereas write_mod_manifest takes the carry folder: the report lies
// beside the carried content, not inside it.
base::Result<void> write_carry_report(const std::filesystem::path& mod_folder, const CarryReport& report);

}  // namespace torvane_port_pack::carry

// Stands outside the carry namespace because a specialisation of a json template can't be declared
// there. It must be visible wherever a CarryReport is turned into JSON, which is why it shares the
// header with the struct.
template <>
struct json::Describe<torvane_port_pack::carry::CarryReport> {
    using R = torvane_port_pack::carry::CarryReport;
    static constexpr std::string_view name = "CarryReport";
    // Each string is the key used in the file, independent of the member's name: renaming a member
    // leaves the format alone, changing a string breaks files already written. old_layout alone is
    // marked optional, the rest defaulted. The array's length is deduced, so adding a line needs
    // no count changed.
    static constexpr std::array fields = {
        json::field<&R::old_layout>("old_layout", json::optional),
        json::field<&R::copied>("copied", json::defaulted),
        json::field<&R::namespaces>("namespaces", json::defaulted),
        json::field<&R::outside>("outside", json::defaulted),
        json::field<&R::unreadable>("unreadable", json::defaulted),
        json::field<&R::recipes_upgraded>("recipes_upgraded", json::defaulted),
        json::field<&R::loot_tables_upgraded>("loot_tables_upgraded", json::defaulted),
        json::field<&R::advancements_upgraded>("advancements_upgraded", json::defaulted),
        json::field<&R::loot_tables_added>("loot_tables_added", json::defaulted),
        json::field<&R::worldgen>("worldgen", json::defaulted),
        json::field<&R::recipes_kept>("recipes_kept", json::defaulted),
        json::field<&R::recipes_unregistered>("recipes_unregistered", json::defaulted),
        json::field<&R::item_definitions_added>("item_definitions_added", json::defaulted),
        json::field<&R::oracle>("oracle", json::defaulted),
        json::field<&R::blocks>("blocks", json::defaulted),
        json::field<&R::differences>("differences", json::defaulted),
        json::field<&R::blocks_unknown>("blocks_unknown", json::defaulted),
        json::field<&R::items>("items", json::defaulted),
        json::field<&R::equipment>("equipment", json::defaulted),
        json::field<&R::items_unknown>("items_unknown", json::defaulted),
        json::field<&R::convention_tags>("convention_tags", json::defaulted),
        json::field<&R::worldgen_types>("worldgen_types", json::defaulted),
        json::field<&R::convention_biome_tags>("convention_biome_tags", json::defaulted),
    };
};
