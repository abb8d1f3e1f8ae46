/*
 * Rewrites the JSON of modded worldgen files in place, turning placement, pool element and
 * structure types of several mod libraries into minecraft: or torvane: ones. map_worldgen_file
 * runs the general renames and processor pruning, then map_worldgen_types picks one mapper by the
 * file's kind. Settings with no vanilla member move into members prefixed "torvane:". What cannot
 * be carried over is tallied by name in rules_lost, and types without a mapping in unsupported.
 * The boolean results tell whether the file was changed.
 */
#include "torvane-port-pack/worldgen_mapping.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "torvane-port-pack/carry_documents.hpp"
#include "torvane-port-pack/carry_loot.hpp"
#include "torvane-port-pack/lithostitched.hpp"
#include "torvane-port-pack/processor_rewrite.hpp"

namespace torvane_port_pack::worldgen {

namespace {

using carry::take_member;

// Gives null both for an absent member and for one that is not a string, so callers need a single
// test.
const json::String* text_of(const json::Value* v) { return v ? v->as_string() : nullptr; }

// A JSON number may be held as unsigned, signed or floating, so each form is tried in turn;
// anything else gives nothing.
std::optional<double> number_of(const json::Value* v) {
    if (!v) return std::nullopt;
    if (const auto* u = v->as_u64()) return static_cast<double>(*u);
    if (const auto* i = v->as_i64()) return static_cast<double>(*i);
    if (const auto* f = v->as_f64()) return *f;
    return std::nullopt;
}

// Times 1.65, halves away from zero, saturating; NaN gives 0.
std::int64_t scaled(double value) {
    const double r = std::round(value * 1.65);
    if (std::isnan(r)) return 0;
    // As a double this constant rounds up to 2^63, one past the largest int64. The test therefore
    // catches each value whose cast would be undefined.
    if (r >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// A null pointer or a value that is not an array gives an empty list, and items that are not
// strings are skipped without being counted.
json::Array string_items(const json::Value* value) {
    json::Array items;
    if (const auto* list = value ? value->as_array() : nullptr)
        for (const auto& each : *list)
            if (each.is_string()) items.push_back(each);
    return items;
}

// Changes only A to Z, so the result does not depend on the locale and other UTF-8 bytes stay
// intact.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Each pair is spacing, then separation, as map_config_key_placement writes them. Separation must
// stay below spacing, as it does in every row.
constexpr std::array<std::pair<std::string_view, std::pair<int, int>>, 17> config_keys = {{
    {"abandoned_church", {33, 20}}, {"air_balloon", {22, 12}},      {"barn_house", {32, 16}},
    {"big_pyramid", {32, 25}},      {"ice_tower", {28, 20}},        {"jungle_pyramid", {25, 22}},
    {"killer_bunny_castle", {32, 22}}, {"lighthouse", {24, 14}},    {"moai", {17, 15}},
    {"pillager_factory", {34, 16}}, {"pillager_mines", {40, 27}},   {"pirate_ship", {32, 16}},
    {"tavern", {26, 16}},           {"the_castle_in_the_sky", {32, 22}}, {"villager_market", {32, 16}},
    {"villager_tower", {26, 16}},   {"sphinx", {24, 16}},
}};

// Structure types that get an extra "repurposed" entry in their start checks. Each must also stand
// in library_jigsaws, or map_jigsaw_structure returns before it looks here.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> special_starts = {{
    {"repurposed_structures:city_nether_structure", "city_nether"},
    {"repurposed_structures:shipwreck_nether_structure", "shipwreck_nether"},
    {"repurposed_structures:stronghold_end", "stronghold_end"},
}};

// The types map_jigsaw_structure turns into minecraft:jigsaw with piece limits. The namespace
// before the colon decides between the two sets of rules there.
constexpr std::array<std::string_view, 8> library_jigsaws = {
    "repurposed_structures:generic_jigsaw_structure",
    "repurposed_structures:generic_nether_jigsaw_structure",
    "repurposed_structures:generic_mineshaft",
    "repurposed_structures:city_nether_structure",
    "repurposed_structures:shipwreck_nether_structure",
    "repurposed_structures:stronghold_end",
    "moogs_structures:moogs_structures_generic_jigsaw_structure",
    "moogs_structures:moogs_structures_generic_nether_jigsaw_structure",
};

// Returns true only when the placement has become minecraft:random_spread. A set without a
// placement object or a text type is left alone and not counted.
bool map_placement(json::Value& set, const StructureSetTags& tags, CountMap& rules_lost, CountMap& unsupported) {
    auto* placement = set.find("placement");
    if (!placement || !placement->is_object()) return false;
    const auto* type = text_of(placement->find("type"));
    if (!type) return false;
    if (*type == "mostructures:type") return map_config_key_placement(*placement, rules_lost);
    if (*type == "moogs_structures:advanced_random_spread") {
        // Only this type has its spacing scaled; the repurposed_structures type of the same name
        // below keeps its numbers.
        scale_spread_spacing(*placement, rules_lost);
        map_exclusion_zone(*placement, tags, rules_lost);
        placement->set("type", "minecraft:random_spread");
        return true;
    }
    if (*type == "repurposed_structures:advanced_random_spread") {
        map_exclusion_zone(*placement, tags, rules_lost);
        placement->set("type", "minecraft:random_spread");
        return true;
    }
    count_unsupported(unsupported, *type);
    return false;
}

bool map_structure(json::Value& structure, WorldgenTypes& summary) {
    const auto* type_text = text_of(structure.find("type"));
    if (!type_text) return false;
    // A copy, because the mappers below replace the "type" member that type_text points into.
    const std::string type = type_text->str();
    if (map_jigsaw_structure(structure, type, summary.rules_lost)) return true;
    if (type == "formations:simple") {
        structure.set("type", "torvane:formations");
        return true;
    }
    if (type == "formations:pieced") {
        auto start = take_member(structure, "start_pool");
        json::Object pieced;
        // Both keys are always written into the pieced object, with null for one the structure did
        // not have.
        for (std::string_view key : {"max_depth", "max_distance_from_center"}) {
            auto taken = take_member(structure, key);
            pieced.emplace_back(key, taken ? std::move(*taken) : json::Value());
        }
        structure.set("template", start ? std::move(*start) : json::Value());
        structure.set("torvane:pieced", json::Value(std::move(pieced)));
        structure.set("type", "torvane:formations");
        return true;
    }
    count_unsupported(summary.unsupported, type);
    return false;
}

// Works in two passes: it collects pointers to the elements, then rewrites each one. The pointers
// stay valid because the second pass changes members of the elements and never the arrays that
// hold them.
bool map_pool(json::Value& pool, WorldgenTypes& summary) {
    std::vector<json::Value*> elements;
    if (auto* entries = pool.find("elements"); entries && entries->is_array())
        for (auto& entry : *entries->as_array()) {
            auto* element = entry.find("element");
            if (!element || !element->is_object()) continue;
            // An element with a list of its own stands for its items: those are mapped, and the
            // type of the wrapping element is not looked at. Only one level is opened.
            if (auto* inner = element->find("elements"); inner && inner->is_array()) {
                for (auto& item : *inner->as_array()) elements.push_back(&item);
            } else {
                elements.push_back(element);
            }
        }
    bool changed = false;
    for (json::Value* element : elements) {
        // If the first call returns true, the second is not made, and either way the element is
        // finished and skips the type table below.
        if (note_yung_element_losses(*element, summary.rules_lost) ||
            lithostitched::map_lithostitched_element(*element, summary.rules_lost)) {
            changed = true;
            continue;
        }
        const auto* type_text = text_of(element->find("element_type"));
        if (!type_text) continue;
        const std::string type = type_text->str();
        if (type == "formations:single_pool_element") {
            element->set("element_type", "minecraft:single_pool_element");
            auto ground = take_member(*element, "ground_level");
            // A missing ground_level is written out as 1, so the torvane: member is always there
            // after the change.
            element->set("torvane:ground_level", ground ? std::move(*ground) : json::Value(1));
            changed = true;
            continue;
        }
        std::string_view target;
        if (type == "moogs_structures:versioned_single_pool_element") target = "minecraft:single_pool_element";
        if (type == "repurposed_structures:legacy_ocean_bottom_single_pool_element") target = "minecraft:legacy_single_pool_element";
        if (type == "empty_pool_element") target = "minecraft:empty_pool_element";
        // Vanilla types end up here too: minecraft:single_pool_element has no target,
        // count_unsupported passes over it, and the element stays as it was.
        if (target.empty()) {
            count_unsupported(summary.unsupported, type);
            continue;
        }
        // The adaptation is taken out before conversion, so one that convert_terrain_adaptation
        // turns down does not stay behind under its old name.
        if (type.starts_with("moogs_structures:"))
            if (auto adaptation = take_member(*element, "enhanced_terrain_adaptation"))
                if (auto accepted = convert_terrain_adaptation(std::move(*adaptation), summary.rules_lost))
                    element->set("torvane:enhanced_terrain_adaptation", std::move(*accepted));
        element->set("element_type", target);
        changed = true;
    }
    return changed;
}

}  // namespace

// Types in the minecraft: namespace need no mapping and are not counted, which lets callers pass
// whatever type they did not recognise.
void count_unsupported(CountMap& unsupported, std::string_view type) {
    if (type.size() < 10 || !type.starts_with("minecraft:")) bump_count(unsupported, type);
}

bool map_worldgen_file(std::string_view kind, json::Value& file, WorldgenTypes& summary, const StructureSetTags& tags) {
    bool changed = false;
    if (rename_block_state_keys(file)) {
        ++summary.block_states;
        changed = true;
    }
    // The |= form does not short-circuit, so this step and the two after it run even when an
    // earlier one has already changed the file.
    changed |= carry::rename_chain_values(file);
    changed |= processors::for_each_processor_ref(
        kind, file, [&](json::Value& list) { return processors::prune_processor_list(list, summary.processors_dropped); });
    changed |= map_worldgen_types(kind, file, summary, tags);
    return changed;
}

// Expects the renames of map_worldgen_file to be done already when called from there. At most one
// mapper handles a file, and kinds other than the three named here can change only through the
// lithostitched one.
bool map_worldgen_types(std::string_view kind, json::Value& file, WorldgenTypes& summary, const StructureSetTags& tags) {
    // A true result ends the work with false: the file is not counted as mapped and no other
    // mapper sees it.
    if (note_yung_jigsaw_losses(kind, file, summary.rules_lost)) return false;
    bool changed;
    if (lithostitched::map_lithostitched_jigsaw(kind, file, summary.rules_lost))
        changed = true;
    else if (kind == "structure_set")
        changed = map_placement(file, tags, summary.rules_lost, summary.unsupported);
    else if (kind == "template_pool")
        changed = map_pool(file, summary);
    else if (kind == "structure")
        changed = map_structure(file, summary);
    else
        changed = false;
    // Counts files, not edits: a pool with five rewritten elements adds one.
    if (changed) ++summary.mapped;
    return changed;
}

// Replaces a named key by fixed numbers: "lighthouse" becomes spacing 24 and separation 14. The
// lookup comes before any edit, so with an absent or unknown key the placement keeps its old form
// and "config_key" is counted as lost.
bool map_config_key_placement(json::Value& placement, CountMap& rules_lost) {
    const auto* key = text_of(placement.find("config_key"));
    const std::pair<int, int>* found = nullptr;
    for (const auto& [name, values] : config_keys)
        if (key && *key == name) found = &values;
    if (!found) {
        bump_count(rules_lost, "config_key");
        return false;
    }
    take_member(placement, "config_key");
    placement.set("spacing", json::Value(found->first));
    placement.set("separation", json::Value(found->second));
    auto avoid = take_member(placement, "structure_set_to_avoid");
    // An absent or empty list writes no zone at all. Otherwise the zone gets a fixed chunk_count
    // of 3, since the source gives only the names to avoid.
    json::Array items = string_items(avoid ? &*avoid : nullptr);
    if (!items.empty()) {
        json::Object zone;
        zone.emplace_back("other_set", json::Value(std::move(items)));
        zone.emplace_back("chunk_count", json::Value(3));
        zone.emplace_back("their_zones", json::Value(false));
        placement.set("torvane:exclusion_zone", json::Value(std::move(zone)));
    }
    placement.set("type", "minecraft:random_spread");
    return true;
}

// Multiplies both numbers by 1.65 and keeps them a valid pair. Spacing 20 and separation 8 give 33
// and 13.2, which rounds to 13. A missing spacing counts as 1 and a missing separation as 0.
void scale_spread_spacing(json::Value& placement, CountMap& rules_lost) {
    std::int64_t spacing = 1, separation = 0;
    if (auto s = number_of(placement.find("spacing"))) {
        const auto v = scaled(*s);
        spacing = v >= 2 ? v : 1;
    }
    if (auto p = number_of(placement.find("separation"))) separation = scaled(*p);
    // Separation has to be less than spacing. With 1 and 1, both scale to 2, and this line brings
    // separation down to 1. Spacing is at least 1 here, so the subtraction cannot overflow and the
    // unsigned cast below keeps the value.
    separation = std::min(separation, spacing - 1);
    placement.set("spacing", json::Value(static_cast<std::uint64_t>(spacing)));
    placement.set("separation", json::Value(separation));
    if (take_member(placement, "when_replacing")) bump_count(rules_lost, "when_replacing");
}

void map_exclusion_zone(json::Value& placement, const StructureSetTags& tags, CountMap& rules_lost) {
    if (auto origin = take_member(placement, "min_distance_from_world_origin"))
        placement.set("torvane:min_distance_from_world_origin", std::move(*origin));
    // The name is kept along with the zone, so that a loss is counted under the member it came
    // from.
    std::string_view name = "super_exclusion_zone";
    auto zone = take_member(placement, name);
    if (!zone) {
        name = "enhanced_exclusion_zone";
        zone = take_member(placement, name);
    }
    if (!zone) return;
    json::Array others;
    const auto* other_set = zone->find("other_set");
    // A single text is either one set or, with a leading "#", a tag that is replaced by its
    // members from tags. Anything else is read as a list of texts.
    if (const auto* text = text_of(other_set)) {
        if (!text->starts_with('#')) {
            others.push_back(*other_set);
        } else if (auto tag = tags.find(text->substr(1)); tag != tags.end()) {
            for (const auto& member : tag->second) others.emplace_back(member);
        }
    } else {
        others = string_items(other_set);
    }
    // A zone that names no sets has no effect to carry over, for instance when its tag is not in
    // tags. It is dropped and counted.
    if (others.empty()) {
        bump_count(rules_lost, name);
        return;
    }
    json::Object out;
    out.emplace_back("other_set", json::Value(std::move(others)));
    const auto* chunks = zone->find("chunk_count");
    out.emplace_back("chunk_count", chunks ? *chunks : json::Value());
    placement.set("torvane:exclusion_zone", json::Value(std::move(out)));
}

// Gathers the limits that apply to every piece into one object. It must run before
// map_jigsaw_structure removes y_allowance, burying_type and the rest, so it mostly copies; only
// land_search_direction and ledge_offset_y, which nothing later reads, are taken out.
json::Value build_piece_limited(json::Value& structure, std::string_view library) {
    json::Object limited;
    limited.emplace_back("library", json::Value(library));
    const auto* allowance = std::as_const(structure).find("y_allowance");
    const auto* min_y = allowance ? allowance->find("min_y_allowed") : nullptr;
    const auto* max_y = allowance ? allowance->find("max_y_allowed") : nullptr;
    if (min_y) limited.emplace_back("min_y", *min_y);
    if (max_y) limited.emplace_back("max_y", *max_y);
    if (const auto* burying = text_of(std::as_const(structure).find("burying_type")))
        limited.emplace_back("burying", json::Value(lower_ascii(*burying)));
    // Written only for a true flag; false, absent and non-boolean values all leave the entry out.
    if (const auto* liquid = std::as_const(structure).find("cannot_spawn_in_liquid"); liquid && liquid->as_bool() && *liquid->as_bool())
        limited.emplace_back("no_liquid", json::Value(true));
    if (const auto* pools = std::as_const(structure).find("pools_that_ignore_boundaries"); pools && pools->is_array())
        limited.emplace_back("ignore_bounds_pools", *pools);
    // This one goes back into the structure itself and not into the limits, under the name
    // use_expansion_hack.
    if (const auto* hack = std::as_const(structure).find("use_bounding_box_hack"); hack && hack->as_bool() && *hack->as_bool())
        structure.set("use_expansion_hack", json::Value(true));
    if (auto search = take_member(structure, "land_search_direction")) {
        const auto* text = search->as_string();
        limited.emplace_back("land_search", text ? json::Value(lower_ascii(*text)) : json::Value());
    }
    if (auto ledge = take_member(structure, "ledge_offset_y")) limited.emplace_back("ledge_offset_y", std::move(*ledge));
    return json::Value(std::move(limited));
}

// Returns false, with the structure untouched, for a type that is neither mostructures:generic nor
// in library_jigsaws; map_structure then tries its own types.
bool map_jigsaw_structure(json::Value& structure, std::string_view type, CountMap& rules_lost) {
    if (type == "mostructures:generic") {
        auto range = take_member(structure, "heightRange");
        const auto* n = range ? range->as_u64() : nullptr;
        // heightRange is removed in any case, but the checks are written only for a non-negative
        // integer that fits an int64. A range of 6 gives terrain_radius 2 and terrain_range 6.
        if (n && *n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            json::Object checks;
            checks.emplace_back("terrain_radius", json::Value(2));
            checks.emplace_back("terrain_range", json::Value(*n));
            structure.set("torvane:start_checks", json::Value(std::move(checks)));
        }
        structure.set("type", "minecraft:jigsaw");
        return true;
    }
    bool known = false;
    for (auto t : library_jigsaws) known = known || t == type;
    if (!known) return false;
    const bool moogs = type.starts_with("moogs_structures:");
    const std::string_view library = moogs ? "moogs" : "repurposed";
    // Has to come before the members are taken out below, as it reads several of them.
    json::Value limited = build_piece_limited(structure, library);
    if (type == "repurposed_structures:generic_mineshaft") limited.set("layout", "mineshaft");

    json::Object checks;
    // Moves each check under its new name, and only those present, so an absent one adds no entry.
    for (auto [from, to] : {std::pair{"valid_biome_radius_check", "biome_radius"},
                            std::pair{"terrain_height_radius_check", "terrain_radius"},
                            std::pair{"allowed_terrain_height_range", "terrain_range"}})
        if (auto moved = take_member(structure, from)) checks.emplace_back(to, std::move(*moved));
    // Taken out even when false, so the old member never stays; the value written depends on the
    // library.
    if (auto liquid = take_member(structure, "cannot_spawn_in_liquid"); liquid && liquid->as_bool() && *liquid->as_bool())
        checks.emplace_back("liquid", json::Value(moogs ? "top" : "lowest"));
    const auto* allowance = std::as_const(structure).find("y_allowance");
    // The y bounds go into the start checks as well as the piece limits. They are copied here
    // because the loop below removes y_allowance, which min_y and max_y point into.
    if (const auto* min_y = allowance ? allowance->find("min_y_allowed") : nullptr) checks.emplace_back("min_y", *min_y);
    if (const auto* max_y = allowance ? allowance->find("max_y_allowed") : nullptr) checks.emplace_back("max_y", *max_y);
    for (std::string_view dropped : {"vertical_distance_from_start_piece", "y_allowance", "burying_type",
                                     "use_bounding_box_hack", "pools_that_ignore_boundaries"})
        take_member(structure, dropped);
    if (!checks.empty()) structure.set("torvane:start_checks", json::Value(std::move(checks)));

    auto adaptation = take_member(structure, "enhanced_terrain_adaptation");
    if (moogs) {
        std::optional<json::Value> accepted;
        if (adaptation) accepted = convert_terrain_adaptation(std::move(*adaptation), rules_lost);
        // Structures of this library always get an adaptation: the converted one, or the default
        // when it is absent or refused. rigid_junctions is then set to false over whatever either
        // of them held.
        json::Value written = accepted ? std::move(*accepted) : default_terrain_adaptation();
        written.set("rigid_junctions", json::Value(false));
        structure.set("torvane:enhanced_terrain_adaptation", std::move(written));
    } else if (adaptation) {
        // The other library's adaptation is not converted, so its loss is only counted.
        bump_count(rules_lost, "enhanced_terrain_adaptation");
    }
    for (const auto& [name, check] : special_starts)
        if (name == type) {
            auto* existing = structure.find("torvane:start_checks");
            // The checks above are written only when there are some, so the object may still have
            // to be made. An existing one keeps its entries and gains "repurposed", which is
            // "city_nether" for repurposed_structures:city_nether_structure.
            if (!existing || !existing->is_object()) structure.set("torvane:start_checks", json::Value(json::Object{}));
            structure.find("torvane:start_checks")->set("repurposed", json::Value(check));
        }
    structure.set("torvane:piece_limited", std::move(limited));
    structure.set("type", "minecraft:jigsaw");
    return true;
}

}  // namespace torvane_port_pack::worldgen
