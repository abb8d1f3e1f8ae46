// The class-scan verdict on one mod jar (`check.json`).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.hpp"

namespace torvane_port_pack {

// Whether the mod runs in Torvane.
enum class Verdict { works, partly, no };

// What the scan of a jar's classes can find; the order is the one features are kept in.
enum class FeatureKind {
    // The order also fixes how FeatureCounts iterates, and the EnumNames list below follows it.
    // Insert a new kind at the same place in both.
    block_behaviour,
    block_shape,
    item_behaviour,
    block_entity,
    menu,
    entity,
    screen,
    renderer,
    worldgen,
    recipe,
    effect,
    enchantment,
    particle,
    command,
    network,
    events,
    mixin,
    unread,
};

using FeatureCounts = std::map<FeatureKind, std::uint64_t>;

// What the scan found in the classes. The ordered maps and the set make two equal results iterate
// alike, whatever order they were filled in.
struct Code {
    std::uint64_t classes = 0;
    FeatureCounts features;
    // A set, so an event met in several classes is listed once.
    std::set<std::string> events;
    std::map<std::string, std::vector<std::string>> examples;
    // Compares every member, so two scans that differ only in their examples are unequal.
    bool operator==(const Code&) const = default;
};

struct Check {
    std::string mod_id;
    std::string name;
    std::string version;
    std::string loader;
    std::string license;
    // The default is the favourable verdict, so code building a Check by hand has to set it.
    Verdict verdict = Verdict::works;
    std::string summary;
    std::vector<std::string> ports;
    std::vector<std::string> skipped;
    std::vector<std::string> depends;
    std::vector<std::string> namespaces;
    // Nested, so its Describe table below is needed along with the one for Check.
    Code code;
    bool operator==(const Check&) const = default;
};

json::Decoded<Check> parse_check_json(std::string_view bytes);

}  // namespace torvane_port_pack

template <>
struct json::EnumNames<torvane_port_pack::Verdict> {
    // In the order of the enumerators: partly has the value 1 and stands at index 1.
    static constexpr std::array<std::string_view, 3> names = {"works", "partly", "no"};
};

template <>
struct json::EnumNames<torvane_port_pack::FeatureKind> {
    // One name per kind, in the enum's order: menu has the value 4 and stands at index 4. The size
    // is written out, so a name too many fails to compile, but one too few compiles and leaves an
    // empty name at the end. Raise it with each new kind.
    static constexpr std::array<std::string_view, 18> names = {
        "block-behaviour", "block-shape", "item-behaviour", "block-entity", "menu",    "entity",
        "screen",          "renderer",    "worldgen",       "recipe",       "effect",  "enchantment",
        "particle",        "command",     "network",        "events",       "mixin",   "unread",
    };
};

template <>
struct json::Describe<torvane_port_pack::Code> {
    using R = torvane_port_pack::Code;
    static constexpr std::string_view name = "Code";
    // No field here or in Check's table carries the optional or defaulted mark that CarryReport's
    // fields have.
    static constexpr std::array fields = {
        json::field<&R::classes>("classes"),
        json::field<&R::features>("features"),
        json::field<&R::events>("events"),
        json::field<&R::examples>("examples"),
    };
};

template <>
struct json::Describe<torvane_port_pack::Check> {
    using R = torvane_port_pack::Check;
    static constexpr std::string_view name = "Check";
    // The strings are the keys in check.json; a new member of Check needs an entry here to be
    // read.
    static constexpr std::array fields = {
        json::field<&R::mod_id>("mod_id"),   json::field<&R::name>("name"),
        json::field<&R::version>("version"), json::field<&R::loader>("loader"),
        json::field<&R::license>("license"), json::field<&R::verdict>("verdict"),
        json::field<&R::summary>("summary"), json::field<&R::ports>("ports"),
        json::field<&R::skipped>("skipped"), json::field<&R::depends>("depends"),
        json::field<&R::namespaces>("namespaces"), json::field<&R::code>("code"),
    };
};
