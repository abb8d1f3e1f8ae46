/*
 * Rewrites Lithostitched JSON into forms that are handled further on, and counts what gets lost on
 * the way. Elements and jigsaw structures are changed in place, while a worldgen modifier is left
 * as it was and yields a new Addition. The caller's count maps collect the losses under a type
 * name or a reason. A modifier has its conditions tested first, then its type, then its targets
 * and list, so it is counted under the first check it fails.
 */
#include "torvane-port-pack/lithostitched.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "torvane-port-pack/carry_documents.hpp"

namespace torvane_port_pack::lithostitched {

namespace {

using carry::take_member;
using worldgen::bump_count;

const json::String* text_of(const json::Value* v) { return v ? v->as_string() : nullptr; }

// Accepts signed and unsigned integers alike, as the parser may hold a number as either. An
// unsigned value past the signed maximum gives nothing instead of wrapping to a negative.
std::optional<std::int64_t> integer_of(const json::Value* v) {
    if (!v) return std::nullopt;
    if (const auto* i = v->as_i64()) return *i;
    if (const auto* u = v->as_u64(); u && *u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(*u);
    return std::nullopt;
}

// Plain targets: a text, or a list of texts, none of them a tag.
std::optional<std::vector<std::string>> targets_of(const json::Value* value) {
    if (!value) return std::nullopt;
    if (const auto* text = value->as_string()) {
        if (text->starts_with('#')) return std::nullopt;
        return std::vector<std::string>{text->str()};
    }
    const auto* list = value->as_array();
    if (!list) return std::nullopt;
    std::vector<std::string> targets;
    for (const auto& each : *list) {
        const auto* text = each.as_string();
        // One tag or non-text entry rejects the whole list, so a modifier is not applied to just
        // some of its targets. An empty list passes, with no targets.
        if (!text || text->starts_with('#')) return std::nullopt;
        targets.push_back(text->str());
    }
    return targets;
}

}  // namespace

// Peels wrappers off until the element is something else. A guaranteed element, or a limited one
// with an integer limit, is kept whole and ends the loop; a delegating one, or a limited one
// without such a limit, gives way to its delegate.
bool map_lithostitched_element(json::Value& element, worldgen::CountMap& rules_lost) {
    bool lithostitched = false;
    // Delegates nest; the document's depth bounds the loop.
    for (;;) {
        const auto* type = text_of(std::as_const(element).find("element_type"));
        if (!type) return lithostitched;
        const bool limited = *type == "lithostitched:limited";
        if (*type == "lithostitched:guaranteed" || (limited && integer_of(std::as_const(element).find("limit"))))
            return true;
        if (!limited && *type != "lithostitched:delegating") return lithostitched;
        // Count before the element is replaced: `type` points into it and dangles afterwards.
        bump_count(rules_lost, type->view());
        auto delegate = take_member(element, "delegate");
        // The delegate is moved out to a value of its own first, since assigning to the element
        // destroys the object it came from. With no delegate, a default value takes the element's
        // place.
        json::Value next = delegate ? std::move(*delegate) : json::Value();
        element = std::move(next);
        lithostitched = true;
    }
}

bool map_lithostitched_jigsaw(std::string_view kind, json::Value& structure, worldgen::CountMap& rules_lost) {
    const auto* type = text_of(std::as_const(structure).find("type"));
    // The type has to be checked before the set below, which overwrites the text `type` points to.
    if (kind != "structure" || !type || *type != "lithostitched:jigsaw") return false;
    structure.set("type", "minecraft:jigsaw");

    // A null size, one that as_f64 reads, and an unsigned one beyond the signed range are left as
    // they are.
    if (auto* size = structure.find("size"); size && !size->is_null() && !size->as_f64() &&
                                             !(size->as_u64() && !integer_of(size))) {
        std::optional<std::int64_t> n = integer_of(size);
        if (!n) {
            bump_count(rules_lost, "lithostitched:jigsaw size provider");
            // Not a plain integer, so a provider: its upper bound stands in for it, or else its
            // constant. A provider with max_inclusive 25 counts as a provider and as over 20, and
            // the size becomes 20. If neither key holds an integer, the size stays unchanged.
            n = first_integer_of({"max_inclusive", "value"}, *size);
        }
        if (n) {
            if (*n > 20) bump_count(rules_lost, "lithostitched:jigsaw size over 20");
            *size = json::Value(std::clamp<std::int64_t>(*n, 0, 20));
        }
    }
    // Taken out of the structure whatever its value. Floor, ceiling and non-text values are
    // counted as lost; other texts name a heightmap and move to project_start_to_heightmap, unless
    // the structure has that member already, which then wins.
    if (auto projection = take_member(structure, "start_projection")) {
        const auto* text = projection->as_string();
        if (!text || *text == "floor" || *text == "ceiling")
            bump_count(rules_lost, "lithostitched:jigsaw start_projection");
        else if (!std::as_const(structure).find("project_start_to_heightmap"))
            structure.set("project_start_to_heightmap", std::move(*projection));
    }
    // The member goes in either case, but a false one changes nothing and so is not counted.
    if (auto rotation = take_member(structure, "fixed_rotation"); rotation && rotation->as_bool() && *rotation->as_bool())
        bump_count(rules_lost, "lithostitched:jigsaw fixed_rotation");
    return true;
}

std::optional<Addition> convert_worldgen_modifier(const json::Value& modifier, const IsLoaded& is_loaded,
                                                  worldgen::MappingSummary& summary) {
    const auto* type_text = text_of(modifier.find("type"));
    const std::string type = type_text ? type_text->str() : "no type";
    if (const auto* conditions = modifier.find("neoforge:conditions"); conditions && conditions->is_array()) {
        // The conditions form an implicit "and": the first that fails leaves the modifier out. A
        // member that is not an array is passed over.
        for (const auto& condition : *conditions->as_array())
            if (!neoforge_condition_holds(condition, is_loaded)) {
                bump_count(summary.modifiers_left, "conditions");
                return std::nullopt;
            }
    }
    std::string_view kind, targets_member, list_member;
    if (type == "lithostitched:add_template_pool_elements") {
        kind = "template_pool", targets_member = "template_pools", list_member = "elements";
    } else if (type == "lithostitched:add_processor_list_processors") {
        kind = "processor_list", targets_member = "processor_lists", list_member = "processors";
    } else {
        bump_count(summary.modifiers_left, type);
        return std::nullopt;
    }
    auto targets = targets_of(modifier.find(targets_member));
    const auto* list = modifier.find(list_member);
    if (!targets || !list || !list->is_array()) {
        bump_count(summary.modifiers_left, "target");
        return std::nullopt;
    }
    json::Array add_to;
    for (const auto& target : *targets) {
        // Counts per target: three elements added to two pools add 3 under each pool's name.
        bump_count(summary.added_to, target, list->as_array()->size());
        add_to.emplace_back(target);
    }
    json::Object addition;
    addition.emplace_back("torvane:add_to", json::Value(std::move(add_to)));
    // The list is copied, as the modifier is const and stays with the caller.
    addition.emplace_back(list_member, *list);
    if (auto priority = integer_of(modifier.find("priority"))) addition.emplace_back("torvane:priority", json::Value(*priority));
    return Addition{std::string(kind), json::Value(std::move(addition))};
}

// Evaluates a condition tree recursively. A missing or unknown type does not hold, and "not"
// inverts that result as it does others.
bool neoforge_condition_holds(const json::Value& condition, const IsLoaded& is_loaded) {
    const auto* type = text_of(condition.find("type"));
    if (!type) return false;
    if (*type == "neoforge:true") return true;
    if (*type == "neoforge:not") {
        const auto* value = condition.find("value");
        // Without a value there is nothing that holds, so the negation is true.
        return !(value && neoforge_condition_holds(*value, is_loaded));
    }
    const auto* values = condition.find("values");
    const auto* list = values ? values->as_array() : nullptr;
    if (*type == "neoforge:and") {
        if (list)
            for (const auto& each : *list)
                if (!neoforge_condition_holds(each, is_loaded)) return false;
        // With no list or an empty one, "and" holds and "or" below does not.
        return true;
    }
    if (*type == "neoforge:or") {
        if (list)
            for (const auto& each : *list)
                if (neoforge_condition_holds(each, is_loaded)) return true;
        return false;
    }
    if (*type == "neoforge:mod_loaded") {
        const auto* mod = text_of(condition.find("modid"));
        return mod && is_loaded(mod->view());
    }
    return false;
}

// The order of the keys is their priority. A key that is missing or holds something other than an
// integer is passed over for the next.
std::optional<std::int64_t> first_integer_of(std::initializer_list<std::string_view> keys, const json::Value& value) {
    for (auto key : keys)
        if (auto n = integer_of(value.find(key))) return n;
    return std::nullopt;
}

}  // namespace torvane_port_pack::lithostitched
