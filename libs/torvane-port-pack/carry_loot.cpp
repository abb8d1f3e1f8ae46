/*
 * Rewrites parsed loot, predicate and advancement JSON in place by renaming members, moving them
 * and folding lists into single objects. convert_loot_table drives the loot side: it walks the
 * whole tree, hands condition lists to convert_loot_condition and number ranges to
 * upgrade_number_provider, and calls itself for nested functions and members. Conditions in turn
 * hand their entity predicates to convert_entity_predicate, which recurses into vehicles,
 * passengers and the like. Member renames come before the tests on "type", because those tests
 * read the new name. upgrade_advancement and rename_chain_values stand apart and report whether
 * they changed anything.
 */
#include "torvane-port-pack/carry_loot.hpp"

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "torvane-port-pack/carry_documents.hpp"

namespace torvane_port_pack::carry {

namespace {

bool is_text(const json::Value* v, std::string_view text) {
    const auto* s = v ? v->as_string() : nullptr;
    return s && *s == text;
}

std::size_t member_count(const json::Value* v) {
    const auto* object = v ? v->as_object() : nullptr;
    return object ? object->size() : 0;
}

// A removed member set again at the end under another name.
void move_member(json::Value& object, std::string_view from, std::string_view to) {
    // Nothing happens when `from` is missing, so callers can run through a list of possible names
    // without testing for each.
    if (auto taken = take_member(object, from)) object.set(to, std::move(*taken));
}

// A kind's name: a leading "minecraft:" goes, another namespace stays and
// matches no vanilla kind.
std::string_view kind_name(const json::Value* type) {
    const auto* s = type ? type->as_string() : nullptr;
    if (!s) return {};
    // The prefix is ten characters long. The result is a view into the JSON string, so it holds
    // only as long as that member is neither changed nor moved.
    return s->starts_with("minecraft:") ? s->view().substr(10) : s->view();
}

constexpr std::array<std::string_view, 14> variant_kinds = {
    "cat", "cow", "fox", "pig", "frog", "wolf", "horse", "llama", "parrot", "rabbit", "axolotl", "chicken",
    "painting", "mooshroom"};

bool is_variant_kind(std::string_view kind) {
    for (auto k : variant_kinds)
        if (k == kind) return true;
    return false;
}

void convert_type_specific(json::Value& predicate) {
    // Expects the prefixed name that convert_entity_predicate has just given the member. Whatever
    // is not put back below, under components or under the kind's own name, is gone from the
    // predicate.
    auto specific = take_member(predicate, "minecraft:type_specific");
    if (!specific || !specific->is_object()) return;
    json::Value& t = *specific;
    // The kind moves out of the object and into the member name: {"type": "player", ...} ends as
    // "minecraft:type_specific/player". Without a text "type" the name ends in "any".
    std::string kind = "any";
    if (auto type = take_member(t, "type")) {
        if (const auto* s = type->as_string()) {
            std::string_view k = s->view();
            while (k.starts_with("minecraft:")) k.remove_prefix(10);
            kind = std::string(k);
        }
    }
    if (kind == "slime") kind = "cube_mob";

    auto to_components = [&](std::string_view from, std::string key) {
        auto moved = take_member(t, from);
        if (!moved) return;
        // The components object is made only when there is a value to put in it, and one the
        // predicate already has is added to, so its other tests stay.
        if (!predicate.find("minecraft:components")) predicate.set("minecraft:components", json::Object{});
        auto* components = predicate.find("minecraft:components");
        if (components->is_object()) components->set(key, std::move(*moved));
    };
    // {"type": "cat", "variant": "minecraft:tabby"} becomes a component "minecraft:cat/variant"
    // with that value.
    if (is_variant_kind(kind)) to_components("variant", "minecraft:" + kind + "/variant");
    if (kind == "sheep") to_components("color", "minecraft:sheep/color");

    // These two members hold entity predicates of their own, which need the same renames as the
    // outer one.
    for (std::string_view nested : {"looking_at", "entity_struck"})
        if (auto* p = t.find(nested)) convert_entity_predicate(*p);

    // Once its variant has moved to the components, a cat may have nothing left to test and gets
    // no type-specific member. A sheep left empty by its colour is not in the list, so
    // "minecraft:type_specific/sheep" stays with an empty object.
    if (t.as_object()->empty() && (kind == "any" || is_variant_kind(kind))) return;
    predicate.set("minecraft:type_specific/" + kind, std::move(t));
}

}  // namespace

void rename_key_to_type(json::Value& value, std::string_view key) {
    // An object that has "type" already is left alone, which makes a second call harmless.
    if (!value.is_object() || value.find("type")) return;
    move_member(value, key, "type");
}

void convert_loot_condition(json::Value& condition) {
    // The rename comes first since everything below asks for "type". The recursion then covers
    // both shapes of nesting, a single "term" and a list of "terms".
    rename_key_to_type(condition, "condition");
    if (auto* term = condition.find("term")) convert_loot_condition(*term);
    if (auto* terms = condition.find("terms"); terms && terms->is_array())
        for (auto& each : *terms->as_array()) convert_loot_condition(each);

    const auto* predicate = condition.find("predicate");
    // The tool tests fold into a short named condition only when the predicate has exactly one
    // member. With a second one, such as a count, the fold would lose that demand.
    if (is_text(condition.find("type"), "minecraft:match_tool") && member_count(predicate) == 1) {
        const auto& [name, value] = predicate->as_object()->front();
        if (name == "items") {
            const auto* list = value.as_array();
            // Shears may be given as plain text or as a list of one; a longer list accepts other
            // tools too and stays as it is.
            if (is_text(&value, "minecraft:shears") || (list && list->size() == 1 && is_text(&(*list)[0], "minecraft:shears"))) {
                // The assignment destroys the object that `predicate`, `name` and `value` refer
                // into, so the function has to leave at once.
                condition = json::Value("minecraft:tool/can_shear");
                return;
            }
        } else if (name == "predicates") {
            const auto* e = value.find("minecraft:enchantments");
            const auto* one = e ? e->as_array() : nullptr;
            if (one && one->size() == 1 && member_count(&value) == 1) {
                const json::Value& x = (*one)[0];
                const auto* levels = x.find("levels");
                const auto* min = levels ? levels->find("min") : nullptr;
                // A minimum of 1 says no more than that the enchantment is present, so it folds
                // like a missing one. A minimum of 2, or any maximum, is a real limit and keeps
                // the full condition.
                const bool above_one = min && min->as_u64() && *min->as_u64() > 1;
                if (is_text(x.find("enchantments"), "minecraft:silk_touch") && !above_one &&
                    !(levels && levels->find("max"))) {
                    condition = json::Value("minecraft:tool/can_silk_touch");
                    return;
                }
            }
        }
    }

    // Looked up again rather than kept from above; by now the condition is known to be still an
    // object of its old shape.
    const auto* type = condition.find("type");
    if (is_text(type, "minecraft:damage_source_properties")) {
        if (auto* p = condition.find("predicate")) {
            if (auto* direct = p->find("direct_entity")) convert_entity_predicate(*direct);
            if (auto* source = p->find("source_entity")) convert_entity_predicate(*source);
        }
    } else if (is_text(type, "minecraft:entity_properties")) {
        if (auto* p = condition.find("predicate")) convert_entity_predicate(*p);
    }
}

void convert_entity_predicate(json::Value& predicate) {
    if (!predicate.is_object()) return;
    // The order of the steps matters: type_specific is handled last because it looks for the
    // prefixed names "minecraft:type_specific" and "minecraft:components" that the loops here
    // produce.
    move_member(predicate, "type", "minecraft:entity_type");
    for (std::string_view nested : {"vehicle", "passenger", "targeted_entity"}) {
        // The nested predicate is taken out before its conversion and set again under the prefixed
        // name, so "vehicle" ends as "minecraft:vehicle" with its own members renamed as well.
        if (auto taken = take_member(predicate, nested)) {
            convert_entity_predicate(*taken);
            predicate.set("minecraft:" + std::string(nested), std::move(*taken));
        }
    }
    static constexpr std::array<std::string_view, 15> moved = {
        "distance", "movement", "location", "stepping_on", "movement_affected_by", "effects", "nbt", "flags",
        "equipment", "periodic_tick", "team", "slots", "components", "predicates", "type_specific"};
    for (auto name : moved) move_member(predicate, name, "minecraft:" + std::string(name));
    convert_type_specific(predicate);
}

bool upgrade_advancement(json::Value& advancement) {
    auto* criteria = advancement.find("criteria");
    if (!criteria || !criteria->is_object()) return false;
    bool changed = false;
    for (auto& [name, criterion] : *criteria->as_object()) {
        const auto* trigger = criterion.find("trigger");
        auto* conditions = criterion.find("conditions");
        // A criterion that has "blocks" already is skipped, so its value is not overwritten by
        // "block".
        if (!(is_text(trigger, "enter_block") || is_text(trigger, "minecraft:enter_block")) || !conditions ||
            !conditions->is_object() || conditions->find("blocks"))
            continue;
        if (auto block = take_member(*conditions, "block")) {
            conditions->set("blocks", std::move(*block));
            changed = true;
        }
    }
    return changed;
}

void upgrade_number_provider(json::Value& value) {
    if (!value.is_object()) return;
    // {"min": 1, "max": 3} gains the uniform type. A plain number has returned before this, and an
    // object with only one bound is not taken for a range.
    if (!value.find("type") && value.find("min") && value.find("max")) value.set("type", "minecraft:uniform");
    const auto kind = kind_name(value.find("type"));
    std::array<std::string_view, 2> nested;
    if (kind == "uniform")
        nested = {"min", "max"};
    else if (kind == "binomial")
        nested = {"n", "p"};
    else
        return;
    // A bound can itself be a range: in {"min": {"min": 0, "max": 1}, "max": 4} the inner object
    // gets its type too. Plain numbers end the recursion.
    for (auto name : nested)
        if (auto* v = value.find(name)) upgrade_number_provider(*v);
}

namespace {

void upgrade_in_list(json::Value& function, std::string_view list, std::string_view provider) {
    auto* items = function.find(list);
    if (!items || !items->is_array()) return;
    for (auto& item : *items->as_array())
        if (auto* p = item.find(provider)) upgrade_number_provider(*p);
}

// Relies on the caller having renamed "function" to "type"; before that the kind is empty and no
// branch applies.
void upgrade_function_numbers(json::Value& function) {
    const auto kind = kind_name(function.find("type"));
    auto one = [&](std::string_view name) {
        if (auto* p = function.find(name)) upgrade_number_provider(*p);
    };
    if (kind == "set_count" || kind == "enchanted_count_increase") {
        one("count");
    } else if (kind == "set_damage") {
        one("damage");
    } else if (kind == "limit_count") {
        if (auto* limit = function.find("limit"); limit && limit->is_object()) {
            if (auto* p = limit->find("min")) upgrade_number_provider(*p);
            if (auto* p = limit->find("max")) upgrade_number_provider(*p);
        }
    } else if (kind == "set_attributes") {
        upgrade_in_list(function, "modifiers", "amount");
    } else if (kind == "set_stew_effect") {
        upgrade_in_list(function, "effects", "duration");
    } else if (kind == "set_enchantments") {
        // Here the member names are the enchantments, so every member's value is a number
        // provider.
        if (auto* levels = function.find("enchantments"); levels && levels->is_object())
            for (auto& [name, provider] : *levels->as_object()) upgrade_number_provider(provider);
    } else if (kind == "enchant_with_levels") {
        one("levels");
    } else if (kind == "set_ominous_bottle_amplifier") {
        one("amplifier");
    }
}

}  // namespace

void convert_loot_table(json::Value& value) {
    if (auto* list = value.as_array()) {
        for (auto& each : *list) convert_loot_table(each);
        return;
    }
    if (!value.is_object()) return;

    if (auto* pools = value.find("pools"); pools && pools->is_array()) {
        for (auto& pool : *pools->as_array()) {
            // Rolls are numbers with no function or kind around them to tell so, hence they are
            // handled from the pool, before the walk further down.
            if (auto* rolls = pool.find("rolls")) upgrade_number_provider(*rolls);
            if (auto* bonus = pool.find("bonus_rolls")) upgrade_number_provider(*bonus);
        }
    }
    if (auto conditions = take_member(value, "conditions"); conditions && conditions->is_array()) {
        auto& list = *conditions->as_array();
        for (auto& each : list) convert_loot_condition(each);
        // One condition stands alone under "condition". Two or more are wrapped in an all_of, and
        // so is an empty list, which becomes an all_of with no terms.
        if (list.size() == 1) {
            json::Value single = std::move(list[0]);
            value.set("condition", std::move(single));
        } else {
            json::Object all;
            all.emplace_back("type", "minecraft:all_of");
            all.emplace_back("terms", std::move(*conditions));
            value.set("condition", std::move(all));
        }
    }
    if (auto functions = take_member(value, "functions"); functions && functions->is_array()) {
        for (auto& function : *functions->as_array()) {
            // The rename must precede the number step, which chooses by "type". The recursive call
            // afterwards converts the function's own conditions and whatever it nests.
            rename_key_to_type(function, "function");
            upgrade_function_numbers(function);
            convert_loot_table(function);
        }
        value.set("modifier", std::move(*functions));
    }
    // Pools, entries and children are reached through this walk. "modifier" and "condition" were
    // converted above and are passed over. It comes after all calls to set, since those change the
    // member list being walked.
    for (auto& [name, member] : *value.as_object())
        if (name != "modifier" && name != "condition") convert_loot_table(member);
}

bool rename_chain_values(json::Value& value) {
    if (const auto* s = std::as_const(value).as_string()) {
        // The whole text has to match, so "minecraft:chain_command_block" stays. Member names are
        // not looked at, only values.
        if (*s != "minecraft:chain") return false;
        value = json::Value("minecraft:iron_chain");
        return true;
    }
    bool changed = false;
    if (std::as_const(value).as_array()) {
        for (auto& each : *value.as_array()) changed |= rename_chain_values(each);
    } else if (std::as_const(value).as_object()) {
        for (auto& [name, member] : *value.as_object()) changed |= rename_chain_values(member);
    }
    return changed;
}

}  // namespace torvane_port_pack::carry
