// What a mod jar says about itself, as a port's inventory carries it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"

namespace torvane_port_pack {

// Counts of the kinds of content one jar holds.
struct Census {
    // Each count starts at zero, so a Census made without arguments stands for a jar in which
    // nothing was counted.
    std::uint64_t blockstates = 0;
    std::uint64_t item_models = 0;
    std::uint64_t recipes = 0;
    std::uint64_t loot_tables = 0;
    std::uint64_t tags = 0;
    std::uint64_t worldgen = 0;
    std::uint64_t structures = 0;
    std::uint64_t languages = 0;
    std::uint64_t textures = 0;
    std::uint64_t sounds = 0;
    std::uint64_t classes = 0;
    std::uint64_t mixin_configs = 0;
    // Compares count by count, so a new counter takes part in equality without further work.
    bool operator==(const Census&) const = default;
};

// Held by an inventory record as its optional `info`. The census is a plain member, so a JarInfo
// has one at all times, zeros included.
struct JarInfo {
    std::string mod_id;
    std::string name;
    std::string version;
    std::string license;
    std::vector<std::string> depends;
    Census census;
    bool operator==(const JarInfo&) const = default;
};

}  // namespace torvane_port_pack

// Stands before the table of JarInfo, which has a Census as one of its fields.
template <>
struct json::Describe<torvane_port_pack::Census> {
    using R = torvane_port_pack::Census;
    static constexpr std::string_view name = "Census";
    // Keys match the member names here. No entry passes field options, so zero counts get no
    // special treatment, unlike the empty lists of Record.
    static constexpr std::array fields = {
        json::field<&R::blockstates>("blockstates"), json::field<&R::item_models>("item_models"),
        json::field<&R::recipes>("recipes"),         json::field<&R::loot_tables>("loot_tables"),
        json::field<&R::tags>("tags"),               json::field<&R::worldgen>("worldgen"),
        json::field<&R::structures>("structures"),   json::field<&R::languages>("languages"),
        json::field<&R::textures>("textures"),       json::field<&R::sounds>("sounds"),
        json::field<&R::classes>("classes"),         json::field<&R::mixin_configs>("mixin_configs"),
    };
};

template <>
struct json::Describe<torvane_port_pack::JarInfo> {
    using R = torvane_port_pack::JarInfo;
    static constexpr std::string_view name = "JarInfo";
    // The census entry nests a whole object under "census", laid out by the table above.
    static constexpr std::array fields = {
        json::field<&R::mod_id>("mod_id"),   json::field<&R::name>("name"),
        json::field<&R::version>("version"), json::field<&R::license>("license"),
        json::field<&R::depends>("depends"), json::field<&R::census>("census"),
    };
};
