/*
 * Turns the fixed settings of a foreign vault, spawner or processor-list entry into JSON the
 * game's own processors accept. A property table is expanded into concrete block states, and the
 * rule builders then make one rule per state, pairing that state with the block-entity data to
 * write and the keys to remove. Mob entries and nested list references are converted separately
 * and give none when their input has the wrong shape. Apart from constant tables, the functions
 * share no state, and the JSON they return is independent of their arguments.
 */
#include "torvane-port-pack/processors.hpp"

#include <array>

namespace torvane_port_pack::processors {

namespace {

// StateProperties is a sorted map, so properties come out in name order, not table order: a vault
// state is written as facing, ominous, vault_state.
json::Value state_object(std::string_view block, const StateProperties& properties) {
    json::Object props;
    for (const auto& [name, value] : properties) props.emplace_back(name, json::Value(value));
    json::Object state;
    state.emplace_back("id", json::Value(block));
    state.emplace_back("properties", json::Value(std::move(props)));
    return json::Value(std::move(state));
}

// The same state serves as both the match and the output, so the block stays as it was and only
// its block entity is edited. The match names one exact state, which is why callers need a rule
// for every combination of properties.
json::Value rule(std::string_view block, const StateProperties& properties, std::span<const std::string_view> remove,
                 json::Value data) {
    const json::Value state = state_object(block, properties);
    json::Object input;
    input.emplace_back("predicate_type", "minecraft:blockstate_match");
    input.emplace_back("block_state", state);
    json::Object location;
    location.emplace_back("predicate_type", "minecraft:always_true");
    json::Array removed;
    for (auto key : remove) removed.emplace_back(key);
    json::Object modifier;
    modifier.emplace_back("type", "torvane:edit");
    modifier.emplace_back("remove", json::Value(std::move(removed)));
    modifier.emplace_back("data", std::move(data));
    json::Object out;
    out.emplace_back("input_predicate", json::Value(std::move(input)));
    out.emplace_back("location_predicate", json::Value(std::move(location)));
    out.emplace_back("output_state", state);
    out.emplace_back("block_entity_modifier", json::Value(std::move(modifier)));
    return json::Value(std::move(out));
}

// A missing member and one that is not text both give the fallback. The result is a view into one
// of the arguments, so it must be copied into a JSON value before either goes away.
std::string_view text_or(const json::Value& object, std::string_view name, std::string_view fallback) {
    const auto* member = object.find(name);
    const auto* text = member ? member->as_string() : nullptr;
    return text ? text->view() : fallback;
}

// Accepts both shapes of a list: a bare array, or an object holding one under "processors". An
// empty array is still a result, distinct from none.
std::optional<json::Array> processors_of(const json::Value& document) {
    if (document.is_array()) return *document.as_array();
    const auto* list = document.find("processors");
    if (!list || !list->is_array()) return std::nullopt;
    return *list->as_array();
}

}  // namespace

// States form the outer loop, so the newest property varies fastest. Two states and the values
// false and true give four, in the order first/false, first/true, second/false, second/true. A
// property without values would leave no states at all.
std::vector<StateProperties> expand_block_states(const std::vector<StateProperties>& states,
                                                 const std::pair<std::string, std::vector<std::string>>& property) {
    std::vector<StateProperties> next;
    next.reserve(states.size() * property.second.size());
    for (const auto& state : states)
        for (const auto& value : property.second) {
            auto grown = state;
            grown[property.first] = value;
            next.push_back(std::move(grown));
        }
    return next;
}

std::vector<StateProperties> expand_block_states(const PropertyTable& table) {
    // The single empty state is the seed of the product; starting from an empty vector would yield
    // nothing. For the vault table the count grows 1, 4, 16, 32, beginning with
    // north/inactive/false and then north/inactive/true.
    std::vector<StateProperties> states{StateProperties{}};
    for (const auto& property : table) states = expand_block_states(states, property);
    return states;
}

const PropertyTable& vault_properties() {
    static const PropertyTable table = {
        {"facing", {"north", "south", "west", "east"}},
        {"vault_state", {"inactive", "active", "unlocking", "ejecting"}},
        {"ominous", {"false", "true"}},
    };
    return table;
}

const PropertyTable& trial_spawner_properties() {
    static const PropertyTable table = {
        {"trial_spawner_state",
         {"inactive", "waiting_for_players", "active", "waiting_for_reward_ejection", "ejecting_reward", "cooldown"}},
        {"ominous", {"false", "true"}},
    };
    return table;
}

std::span<const std::string_view> vault_removed_keys() {
    // The returned span does not own its elements, so the array needs static storage to outlive
    // the call.
    static constexpr std::array<std::string_view, 2> keys = {"server_data", "shared_data"};
    return keys;
}

std::span<const std::string_view> trial_spawner_removed_keys() {
    static constexpr std::array<std::string_view, 5> keys = {"server_data", "shared_data", "spawn_data",
                                                             "cooldown_end_at_tick", "next_mob_spawns_at"};
    return keys;
}

json::Array trial_spawner_rules(const std::vector<StateProperties>& states, std::string_view block,
                                std::span<const std::string_view> remove, const json::Value& data) {
    json::Array rules;
    // The rule takes its data by value and moves it into the modifier, so each state gets its own
    // copy.
    for (const auto& state : states) rules.push_back(rule(block, state, remove, data));
    return rules;
}

json::Array vault_rules(const std::vector<StateProperties>& states, std::string_view block,
                        std::span<const std::string_view> remove, const json::Value& processor,
                        std::string_view loot_table) {
    json::Array rules;
    for (const auto& state : states) {
        const auto ominous = state.find("ominous");
        // A state without the property counts as not ominous, so a caller's shorter table still
        // works.
        const bool is_ominous = ominous != state.end() && ominous->second == "true";
        // An ominous state falls back to the caller's loot table when the processor names none,
        // while other states use the caller's table without consulting the processor. With neither
        // key named, ominous states ask for minecraft:ominous_trial_key and the rest for
        // minecraft:trial_key.
        const auto table = is_ominous ? text_or(processor, "ominous_loot_table", loot_table) : loot_table;
        const auto key = is_ominous ? text_or(processor, "ominous_key_item", "minecraft:ominous_trial_key")
                                    : text_or(processor, "key_item", "minecraft:trial_key");
        json::Object key_item;
        key_item.emplace_back("id", json::Value(key));
        key_item.emplace_back("count", json::Value(1));
        json::Object config;
        config.emplace_back("loot_table", json::Value(table));
        config.emplace_back("key_item", json::Value(std::move(key_item)));
        json::Object data;
        data.emplace_back("config", json::Value(std::move(config)));
        rules.push_back(rule(block, state, remove, json::Value(std::move(data))));
    }
    return rules;
}

std::optional<json::Value> spawner_mob_entry(const json::Value& entry) {
    const auto* nbt = entry.find("nbt");
    json::Value entity = nbt && nbt->is_object() ? *nbt : json::Value(json::Object{});
    const auto* id = entry.find("entity");
    if (!id || !id->is_string()) return std::nullopt;
    // Set after the nbt is copied, so the entry's own entity name wins over an "id" already in the
    // nbt.
    entity.set("id", *id);
    const auto* weight = entry.find("weight");
    double w = 0;
    // The number may be held as unsigned, signed or floating, so each form is tried in turn and
    // widened to double: 3 becomes 3.0. A missing weight fails all three tests and ends in none.
    if (const auto* u = weight ? weight->as_u64() : nullptr)
        w = static_cast<double>(*u);
    else if (const auto* i = weight ? weight->as_i64() : nullptr)
        w = static_cast<double>(*i);
    else if (const auto* f = weight ? weight->as_f64() : nullptr)
        w = *f;
    else
        return std::nullopt;
    json::Object out;
    out.emplace_back("entity", std::move(entity));
    out.emplace_back("weight", json::Value(w));
    return json::Value(std::move(out));
}

json::Value table_mob_entry(std::string_view entity, double weight) {
    json::Object id;
    id.emplace_back("id", json::Value(entity));
    json::Object out;
    out.emplace_back("entity", json::Value(std::move(id)));
    out.emplace_back("weight", json::Value(weight));
    return json::Value(std::move(out));
}

std::optional<json::Array> resolve_processor_list_ref(const json::Value& reference,
                                                      const std::map<std::string, json::Value>& lists) {
    // An inline list needs no lookup and is unpacked directly.
    if (reference.is_object() || reference.is_array()) return processors_of(reference);
    const auto* text = reference.as_string();
    if (!text || text->starts_with('#')) return std::nullopt;
    // Keys in the map carry a namespace, so a bare name gets the default one: "foo" is looked up
    // as "minecraft:foo", while "a:foo" is used unchanged.
    const std::string id = text->contains(':') ? text->str() : "minecraft:" + *text;
    auto found = lists.find(id);
    // Only one step is followed: a stored document that is itself text is not looked up again, so
    // references cannot loop here.
    if (found == lists.end() || !(found->second.is_object() || found->second.is_array())) return std::nullopt;
    return processors_of(found->second);
}

}  // namespace torvane_port_pack::processors
