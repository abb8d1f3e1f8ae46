/*
 * Finds the vanilla block that can stand in for a mod's block, and works out in which states a
 * block drops a given item. TemplateIndex groups the vanilla blocks by a signature of class and
 * properties, so block_definition scores only those whose states are built from the same
 * properties and values. The best one becomes the template; its differences from the block turn
 * into properties where they can be set and into notes where they cannot. The index holds pointers
 * into the Facts it was made from, so those must outlive it and keep their blocks.
 */
#include <charconv>
#include <cmath>
#include <set>

#include <fmt/core.h>

#include "torvane-port-pack/oracle.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace torvane_port_pack::oracle {

namespace {

// Falls back to the first state in key order when the named default is not among the states. Null
// is returned only for a block without states.
const State* default_state(const Block& block) {
    if (block.states.empty()) return nullptr;
    auto found = block.states.find(block.default_state);
    return found != block.states.end() ? &found->second : &block.states.begin()->second;
}

// The front of the chain is the block's own class. A block with no recorded chain counts as
// vanilla.
bool plain_vanilla(const Block& block) {
    return block.class_chain.empty() || block.class_chain.front().starts_with("net.minecraft.");
}

// Rekeys the states so that those of two blocks can be looked up by the same text. The pointers
// lead into the block's own map and last only as long as it does.
std::map<std::string, const State*> by_sorted_key(const Block& block) {
    std::map<std::string, const State*> states;
    for (const auto& [key, state] : block.states) states.emplace(worldgen::sorted_csv(key), &state);
    return states;
}

// The shortest text that reads back as the same float, without ".0".
std::string short_float(float value) {
    // The shortest form of any float fits well within 32 bytes, so the result's error code needs
    // no check.
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// The vanilla blocks, a contiguous run of the sorted ids.
template <class Visit>
void for_each_vanilla(const Facts& facts, Visit visit) {
    for (auto it = facts.blocks.lower_bound("minecraft:"); it != facts.blocks.end() && it->first.starts_with("minecraft:"); ++it)
        visit(it->first, it->second);
}

// "half=lower,open=true" gives (half, lower) and (open, true). A piece without "=" is skipped, so
// the empty key of a block without properties gives an empty set.
std::set<std::pair<std::string, std::string>> pairs_of(std::string_view key) {
    std::set<std::pair<std::string, std::string>> pairs;
    for (std::size_t from = 0; from <= key.size();) {
        auto comma = key.find(',', from);
        if (comma == std::string_view::npos) comma = key.size();
        const auto piece = key.substr(from, comma - from);
        const auto equals = piece.find('=');
        if (equals != std::string_view::npos) pairs.emplace(piece.substr(0, equals), piece.substr(equals + 1));
        from = comma + 1;
    }
    return pairs;
}

// The vanilla class, then each property with its values, sorted and once
// each; every text with its length, so no two signatures run together.
std::string signature(const Block& block) {
    auto add = [](std::string& out, std::string_view text) { out += fmt::format("{}:{}", text.size(), text); };
    std::string out;
    add(out, vanilla_class(block.class_chain));
    // A property lit with the values true and false adds "3:lit2:5:false4:true": the name, the
    // number of distinct values, then the values in byte order. The order in which the facts list
    // the values therefore does not matter.
    for (const auto& [name, values] : block.properties) {
        add(out, name);
        const std::set<std::string> distinct(values.begin(), values.end());
        out += fmt::format("{}:", distinct.size());
        for (const auto& value : distinct) add(out, value);
    }
    return out;
}

}  // namespace

TemplateIndex::TemplateIndex(const Facts& facts) {
    // Blocks without states are left out, so a candidate's default_state is never null later on.
    // Walking the map in order is what puts each list in id order.
    for (auto it = facts.blocks.lower_bound("minecraft:"); it != facts.blocks.end() && it->first.starts_with("minecraft:"); ++it)
        if (plain_vanilla(it->second) && default_state(it->second)) by_signature_[signature(it->second)].push_back(&*it);
}

const std::vector<const std::pair<const std::string, Block>*>& TemplateIndex::candidates(const Block& block) const {
    // Static, so that the reference returned for an unknown signature stays valid after the call.
    static const std::vector<const std::pair<const std::string, Block>*> none;
    auto found = by_signature_.find(signature(block));
    return found == by_signature_.end() ? none : found->second;
}

std::optional<BlockDefinition> block_definition(const Facts& facts, std::string_view id,
                                                const std::function<bool(std::string_view)>& accept) {
    // The temporary index lives until the call returns, and the result holds copies only. For many
    // blocks, make one index and pass it in, as this one is rebuilt on each call.
    return block_definition(facts, TemplateIndex(facts), id, accept);
}

std::optional<BlockDefinition> block_definition(const Facts& facts, const TemplateIndex& index, std::string_view id,
                                                const std::function<bool(std::string_view)>& accept) {
    auto found = facts.blocks.find(std::string(id));
    if (found == facts.blocks.end()) return std::nullopt;
    const Block& block = found->second;
    const State* d = default_state(block);
    if (!d) return std::nullopt;
    const std::string v = vanilla_class(block.class_chain);
    const auto own_states = by_sorted_key(block);

    const std::string* best_id = nullptr;
    const Block* best = nullptr;
    // Below the lowest score, so a candidate that agrees in nothing but its signature can still be
    // chosen.
    long best_score = -1;
    for (const auto* entry : index.candidates(block)) {
        const auto& [candidate_id, candidate] = *entry;
        const State* c = default_state(candidate);
        if (!accept(candidate_id)) continue;
        long score = 0;
        const auto candidate_states = by_sorted_key(candidate);
        for (const auto& [key, state] : own_states) {
            auto other = candidate_states.find(key);
            if (other != candidate_states.end() && same_json(state->outline, other->second->outline) &&
                same_json(state->collision, other->second->collision))
                score += 1000;
        }
        if (block.block_set_type && candidate.block_set_type) {
            if (block.block_set_type->name == candidate.block_set_type->name) score += 20;
            if (block.block_set_type->can_open_by_hand == candidate.block_set_type->can_open_by_hand) score += 80;
        }
        if (same_json(c->sound, d->sound)) score += 100;
        if (block.wood_type && candidate.wood_type && *block.wood_type == *candidate.wood_type) score += 20;
        if (c->map_color_id == d->map_color_id) score += 1;
        if (c->hardness == d->hardness) score += 5;
        // Strictly greater, so on a tie the candidate with the lowest id stays and the choice does
        // not vary between runs.
        if (score > best_score) best_score = score, best = &candidate, best_id = &candidate_id;
    }
    if (!best) return std::nullopt;

    BlockDefinition out;
    out.template_id = *best_id;
    json::Object properties;
    properties.emplace_back("hardness", json::Value(d->hardness));
    properties.emplace_back("explosion_resistance", json::Value(block.explosion_resistance));
    properties.emplace_back("light", json::Value(unsigned{d->emission}));
    properties.emplace_back("requires_tool", json::Value(d->requires_tool));
    properties.emplace_back("friction", json::Value(block.friction));
    properties.emplace_back("map_color", json::Value(unsigned{d->map_color_id}));
    // Sounds are set only if the template's differ, and then by naming a vanilla block that has
    // the same ones.
    if (!same_json(default_state(*best)->sound, d->sound)) {
        std::optional<std::string> sounds;
        for_each_vanilla(facts, [&](const std::string& other_id, const Block& other) {
            const State* s = default_state(other);
            // The walk cannot be stopped early, so the test of sounds keeps the first match in id
            // order.
            if (!sounds && s && accept(other_id) && same_json(s->sound, d->sound)) sounds = other_id;
        });
        if (sounds)
            properties.emplace_back("sounds", json::Value(*sounds));
        else
            out.notes.push_back("sounds: no vanilla block has them");
    }
    out.properties = json::Value(std::move(properties));

    if (!(block.speed_factor == best->speed_factor) || !(block.jump_factor == best->jump_factor))
        out.notes.push_back(fmt::format("speed and jump factors {} {} (template {} {})", short_float(block.speed_factor),
                                        short_float(block.jump_factor), short_float(best->speed_factor),
                                        short_float(best->jump_factor)));
    // Compares state by state with the chosen template. States that the template lacks are passed
    // over, for the shapes as well as for per_state.
    std::size_t differing = 0;
    bool per_state = false;
    const auto template_states = by_sorted_key(*best);
    for (const auto& [key, state] : own_states) {
        auto other = template_states.find(key);
        if (other == template_states.end()) continue;
        if (!same_json(state->outline, other->second->outline) || !same_json(state->collision, other->second->collision))
            ++differing;
        // Measured against the block's own default state, not the template: the properties above
        // carry the default state's values for the whole block.
        if (state->map_color_id != d->map_color_id || state->requires_tool != d->requires_tool ||
            state->emission != d->emission || !(state->hardness == d->hardness))
            per_state = true;
    }
    if (differing > 0)
        out.notes.push_back(fmt::format("shapes differ from {} in {} of {} states", *best_id, differing, block.states.size()));
    if (per_state) out.notes.push_back("per-state hardness, light or map colour");
    if (!plain_vanilla(block)) out.notes.push_back(fmt::format("class {} (behaviour beyond {})", block.class_chain.front(), v));
    return out;
}

// Sorts the states into those that drop the item and those that do not, then looks for one
// property value that separates them. If half=lower is in all dropping states and in none of the
// others, the answer is When with half and lower. Any drop other than exactly one of the item
// makes the block Unsupported.
DropCondition drop_condition(const Block& block, std::string_view item) {
    using Kind = DropCondition::Kind;
    std::vector<std::set<std::pair<std::string, std::string>>> dropping, others;
    for (const auto& [key, state] : block.states) {
        // A state without recorded drop cases says nothing and joins neither list.
        if (state.drops.empty()) continue;
        bool drops_item = false, had_empty = false;
        for (const auto& [drop_case, items] : state.drops) {
            if (items.empty()) {
                had_empty = true;
            } else if (items.size() == 1 && items.begin()->first == item && items.begin()->second == 1) {
                drops_item = true;
            } else {
                return {};
            }
        }
        // Dropping in some cases and not in others is accepted only for a state that requires a
        // tool.
        if (drops_item && had_empty && !state.requires_tool) return {};
        (drops_item ? dropping : others).push_back(pairs_of(key));
    }
    if (dropping.empty()) return {};
    if (others.empty()) return {Kind::Always, {}, {}};
    // The pair must be in all dropping states, so trying those of the first one is enough. If
    // several would do, the first in byte order is taken.
    for (const auto& pair : dropping.front()) {
        bool in_all = true, in_other = false;
        for (const auto& s : dropping) in_all = in_all && s.contains(pair);
        for (const auto& s : others) in_other = in_other || s.contains(pair);
        if (in_all && !in_other) return {Kind::When, pair.first, pair.second};
    }
    return {};
}

}  // namespace torvane_port_pack::oracle
