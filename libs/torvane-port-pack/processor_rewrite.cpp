/*
 * Turns structure processors of several mods into ones that "minecraft:", "torvane:" or
 * Lithostitched types express, and prunes what is left over. for_each_processor_ref finds the
 * places in a file that hold processors and rewrite_processor_refs rewrites the list at one of
 * them, calling itself through containers and pillar lists by way of rewrite_processor_list. The
 * ProcessorContext is only read; the counters passed along collect how often each type was changed
 * or dropped. Pruning has to come after rewriting, because it removes the very types that
 * rewriting knows how to replace.
 */
#include "torvane-port-pack/processor_rewrite.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "torvane-port-pack/carry_documents.hpp"
#include "torvane-port-pack/processors.hpp"

namespace torvane_port_pack::processors {

namespace {

using carry::take_member;

// Null for a missing member as well as for one that is no string, so a lookup can be passed in
// without a test of its own.
const json::String* text_of(const json::Value* v) { return v ? v->as_string() : nullptr; }

// An unsigned value above the signed maximum gives nothing; cast as it is, it would turn negative.
std::optional<std::int64_t> integer_of(const json::Value* v) {
    if (!v) return std::nullopt;
    if (const auto* i = v->as_i64()) return *i;
    if (const auto* u = v->as_u64(); u && *u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return static_cast<std::int64_t>(*u);
    return std::nullopt;
}

json::Value one_member(std::string_view name, json::Value value) {
    json::Object object;
    object.emplace_back(name, std::move(value));
    return json::Value(std::move(object));
}

json::Value range(std::int64_t low, std::int64_t high) {
    json::Object object;
    object.emplace_back("min_inclusive", json::Value(low));
    object.emplace_back("max_inclusive", json::Value(high));
    return json::Value(std::move(object));
}

// A light level: an integer n (n to n) or {min_inclusive, max_inclusive}.
std::optional<std::pair<std::int64_t, std::int64_t>> light_level(const json::Value& level) {
    // A plain 7 becomes the pair 7 and 7, the same as an object with both bounds at 7. An object
    // needs both bounds as integers.
    if (auto n = integer_of(&level)) return std::pair{*n, *n};
    auto low = integer_of(level.find("min_inclusive")), high = integer_of(level.find("max_inclusive"));
    if (level.is_object() && low && high) return std::pair{*low, *high};
    return std::nullopt;
}

// A pillar processor's list: inline processors, references to join, or an id.
std::optional<json::Array> resolve_pillar_list(const json::Value& value, const ProcessorContext& context) {
    // One inline processor among the elements is enough for the array to be taken as it stands.
    // Otherwise each element is a reference and their lists are joined in order; one that can't be
    // resolved voids the whole list, so no partial list comes out. An empty array gives an empty
    // list.
    if (const auto* list = value.as_array()) {
        for (const auto& element : *list)
            if (element.is_object() && element.find("processor_type")) return *list;
        json::Array joined;
        for (const auto& element : *list) {
            auto resolved = resolve_processor_list_ref(element, context.processor_lists);
            if (!resolved) return std::nullopt;
            for (auto& p : *resolved) joined.push_back(std::move(p));
        }
        return joined;
    }
    return resolve_processor_list_ref(value, context.processor_lists);
}

// Keeps all settings of the processor but the type and the pillar list, which needs its references
// resolved here.
json::Array retyped(const json::Value& processor, std::string_view type, const ProcessorContext& context,
                    CountMap& carried, bool nested) {
    json::Value copy = processor;
    copy.set("processor_type", type);
    // The list is taken out first and put back only once resolved. It stays away when it is
    // "minecraft:empty", when it can't be resolved, or when this processor itself stands in a
    // pillar list (`nested`).
    auto pillar = take_member(copy, "pillar_processor_list");
    if (pillar && !nested && !(text_of(&*pillar) && *text_of(&*pillar) == "minecraft:empty")) {
        if (auto resolved = resolve_pillar_list(*pillar, context)) {
            // The inner list is rewritten with `nested` set, so a pillar processor standing
            // directly in it loses its own list and is not expanded again.
            auto rewritten = rewrite_processor_list(*resolved, context, carried, true).first;
            copy.set("pillar_processor_list", one_member("processors", json::Value(std::move(rewritten))));
        }
    }
    return json::Array{std::move(copy)};
}

// Types that change only their name, apart from a pillar list. Rows of two mods can lead to the
// same new type.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> retypes = {{
    {"moogs_structures:pillar_processor", "torvane:pillar"},
    {"repurposed_structures:pillar_processor", "torvane:pillar"},
    {"repurposed_structures:bottom_pillar_processor", "torvane:bottom_pillar"},
    {"moogs_structures:close_off_fluid_sources_processor", "torvane:close_off_fluid_sources"},
    {"repurposed_structures:close_off_fluid_sources_processor", "torvane:close_off_fluid_sources"},
    {"repurposed_structures:close_off_air_sources_processor", "torvane:close_off_air_sources"},
}};

// Types looked into before they are tried as processors themselves. Only the condition and
// apply_random ones give nested lists; the others come out of that step unchanged and are kept as
// they are.
constexpr std::array<std::string_view, 6> containers = {
    "lithostitched:reference", "lithostitched:condition", "lithostitched:set_block",
    "lithostitched:block_swap", "lithostitched:apply_random", "lithostitched:discard_input"};

bool is_container(std::string_view type) {
    for (auto c : containers)
        if (c == type) return true;
    return false;
}

bool is_tag(const json::Value* v) {
    const auto* s = text_of(v);
    return s && s->starts_with('#');
}

// Rewrites a nested list held in place, wrapping a single processor first.
bool rewrite_nested(json::Value& nested, const ProcessorContext& context, CountMap& carried) {
    bool changed = false;
    json::Value* list = nullptr;
    // A lone processor is moved out and put back inside an array, so the code below and later
    // readers meet a list. That alone counts as a change, even if the rewrite then finds nothing
    // to do.
    if (nested.is_object() && nested.find("processor_type")) {
        json::Value single = std::move(nested);
        nested = json::Value(json::Array{std::move(single)});
        changed = true;
        list = &nested;
    } else if (auto* inner = nested.find("processors"); inner && inner->is_array()) {
        list = inner;
    } else if (nested.is_array()) {
        list = &nested;
    }
    if (!list) return changed;
    // Passes false for `nested`: a pillar processor inside a container is a fresh one and gets its
    // own list resolved.
    auto [rewritten, inner_changed] = rewrite_processor_list(*list->as_array(), context, carried, false);
    *list = json::Value(std::move(rewritten));
    return changed || inner_changed;
}

}  // namespace

// Builds the one form both mods' spawner processors end up in; the callers differ in where mobs
// and rules come from.
json::Value spawner_mobs_processor(const json::Value& processor, json::Array mobs, std::optional<json::Value> rules) {
    json::Object out;
    out.emplace_back("processor_type", "torvane:spawner_mobs");
    out.emplace_back("mobs", json::Value(std::move(mobs)));
    // Only settings that are integers are copied: a spawn_count of 4 is written, while "4" as a
    // string or a range object is left out.
    for (std::string_view name : {"delay", "min_spawn_delay", "max_spawn_delay", "spawn_count", "max_nearby_entities",
                                  "required_player_range", "spawn_range"})
        if (auto n = integer_of(processor.find(name))) out.emplace_back(name, json::Value(*n));
    if (rules) out.emplace_back("custom_spawn_rules", std::move(*rules));
    if (const auto* replacement = processor.find("spawner_replacement_block"))
        out.emplace_back("replacement", *replacement);
    return json::Value(std::move(out));
}

// Tells three cases apart: no limit given (not malformed, no rules), limits read (rules set), and
// a limit that can't be read (malformed). A valid_block_light_level of 0 alone gives
// block_light_limit from 0 to 0 and no sky limit.
LightRules spawn_light_rules(const json::Value& processor) {
    LightRules out;
    json::Object rules;
    for (auto [member, limit] : {std::pair{"valid_block_light_level", "block_light_limit"},
                                 std::pair{"valid_sky_light_level", "sky_light_limit"}}) {
        const auto* level = processor.find(member);
        if (!level) continue;
        auto read = light_level(*level);
        // One bad limit gives up both, and the caller then leaves the processor as it was, so no
        // spawner ends up with half its limits.
        if (!read) return LightRules{true, std::nullopt};
        rules.emplace_back(limit, range(read->first, read->second));
    }
    // Without limits the rules stay unset, not an empty object, so no custom_spawn_rules member is
    // written.
    if (!rules.empty()) out.rules = json::Value(std::move(rules));
    return out;
}

// Needs normal_config as a string, as the block data is built around it. An ominous_config that is
// missing or no string is just left out of that data.
std::optional<json::Value> trial_spawner_rule_processor(const json::Value& processor) {
    const auto* normal = text_of(processor.find("normal_config"));
    if (!normal) return std::nullopt;
    json::Object data;
    data.emplace_back("normal_config", json::Value(*normal));
    if (const auto* ominous = text_of(processor.find("ominous_config"))) data.emplace_back("ominous_config", json::Value(*ominous));
    json::Object out;
    out.emplace_back("processor_type", "minecraft:rule");
    out.emplace_back("rules", json::Value(trial_spawner_rules(expand_block_states(trial_spawner_properties()),
                                                              "minecraft:trial_spawner", trial_spawner_removed_keys(),
                                                              json::Value(std::move(data)))));
    return json::Value(std::move(out));
}

// The caller has already made sure the loot table is a string; the processor is passed along whole
// for the rules to read.
json::Value vault_rule_processor(const json::Value& processor, std::string_view loot_table) {
    json::Object out;
    out.emplace_back("processor_type", "minecraft:rule");
    out.emplace_back("rules", json::Value(vault_rules(expand_block_states(vault_properties()), "minecraft:vault",
                                                      vault_removed_keys(), processor, loot_table)));
    return json::Value(std::move(out));
}

// Turns the old item and chance lists, which go by position, into maps that go by slot name.
// HandItems [{"id": "minecraft:bow"}, {}] becomes equipment {"mainhand": {"id": "minecraft:bow"}}.
// True when an old list was taken out, even if nothing in it was worth keeping.
bool convert_mob_equipment(json::Value& entity) {
    if (!entity.is_object()) return false;
    struct Pass {
        std::string_view items, chances;
        std::array<std::string_view, 4> slots;
        // Bounds the loops below, since the hand row fills only two of its four slots and an item
        // must not be stored under an empty slot name.
        std::size_t slot_count;
    };
    static constexpr std::array<Pass, 2> passes = {{
        {"ArmorItems", "ArmorDropChances", {"feet", "legs", "chest", "head"}, 4},
        {"HandItems", "HandDropChances", {"mainhand", "offhand", "", ""}, 2},
    }};
    bool changed = false;
    for (const auto& pass : passes) {
        // A map member of another kind would lose the mob's items; the pass waits.
        const auto* equipment = entity.find("equipment");
        const auto* chances = entity.find("drop_chances");
        if ((equipment && !equipment->is_object() && !equipment->is_null()) ||
            (chances && !chances->is_object() && !chances->is_null()))
            continue;
        // Makes the map at its first entry, also in place of a null, so an entity whose old lists
        // hold nothing usable gets no empty map.
        auto store = [&](std::string_view map, std::string_view slot, json::Value value) {
            auto* target = entity.find(map);
            if (!target || target->is_null()) {
                entity.set(map, json::Object{});
                target = entity.find(map);
            }
            target->set(slot, std::move(value));
        };
        if (auto items = take_member(entity, pass.items)) {
            changed = true;
            // An empty place is skipped without closing the gap, so the items after it keep their
            // slots. Entries past the last slot are ignored.
            if (auto* list = items->as_array())
                for (std::size_t i = 0; i < list->size() && i < pass.slot_count; ++i)
                    if ((*list)[i].is_object() && (*list)[i].find("id"))
                        store("equipment", pass.slots[i], std::move((*list)[i]));
        }
        if (auto drops = take_member(entity, pass.chances)) {
            changed = true;
            if (auto* list = drops->as_array())
                for (std::size_t i = 0; i < list->size() && i < pass.slot_count; ++i) {
                    const auto& chance = (*list)[i];
                    // Used only to compare with the default; what is stored is the chance as it
                    // was written. The tolerance also takes in a 0.085 that was once a
                    // single-precision float. A chance is kept whether or not its slot has an
                    // item.
                    double value;
                    if (const auto* u = chance.as_u64())
                        value = static_cast<double>(*u);
                    else if (const auto* s = chance.as_i64())
                        value = static_cast<double>(*s);
                    else if (const auto* f = chance.as_f64())
                        value = *f;
                    else
                        continue;
                    // 0.085 is the game's default chance, so it is not written.
                    if (std::abs(value - 0.085) > 1e-6) store("drop_chances", pass.slots[i], chance);
                }
        }
    }
    return changed;
}

bool convert_spawn_potential_entities(json::Value& config) {
    auto* potentials = config.find("spawn_potentials");
    if (!potentials || !potentials->is_array()) return false;
    bool changed = false;
    for (auto& potential : *potentials->as_array()) {
        auto* data = potential.find("data");
        auto* entity = data ? data->find("entity") : nullptr;
        // The |= calls the conversion for every entry, also when an earlier one has already
        // changed something; a || would stop at the first.
        if (entity) changed |= convert_mob_equipment(*entity);
    }
    return changed;
}

// There are three kinds of answer: nothing means the processor is not handled and stays as it is,
// an empty array takes it out of the list, and a filled one replaces it.
std::optional<json::Array> rewrite_processor(std::string_view type, const json::Value& processor,
                                             const ProcessorContext& context, CountMap& carried, bool nested) {
    for (const auto& [from, to] : retypes)
        if (type == from) return retyped(processor, to, context, carried, nested);
    // For types whose replacement carries no settings: other members of the processor are dropped.
    auto only = [](std::string_view new_type) {
        return json::Array{one_member("processor_type", json::Value(new_type))};
    };
    if (type == "repurposed_structures:mineshaft_sky_view_processor") return only("torvane:mineshaft_sky_view");
    if (type == "repurposed_structures:waterlogging_when_replacing_water_processor")
        return only("torvane:waterlog_in_world_water");
    if (type == "repurposed_structures:structure_void_processor") {
        json::Object ignore;
        ignore.emplace_back("processor_type", "minecraft:block_ignore");
        ignore.emplace_back("blocks", json::Value(json::Array{json::Value("minecraft:structure_void")}));
        return json::Array{json::Value(std::move(ignore))};
    }
    if (type == "moogs_structures:vanilla_loot_swap_processor") {
        const auto* mod = text_of(processor.find("modid"));
        const auto* key = text_of(processor.find("vanilla_key"));
        // An enabled swap, or a processor without both names, gives no answer and stays. A swap
        // that is not enabled gives the empty array and goes away, so the loot it would have
        // changed is left alone.
        if (!mod || !key || context.enabled_swaps.contains({mod->str(), key->str()})) return std::nullopt;
        return json::Array{};
    }
    if (type == "moogs_structures:spawner_randomizing_processor") {
        const auto* entities = processor.find("weighted_entities");
        if (!entities || !entities->is_array()) return std::nullopt;
        json::Array mobs;
        for (const auto& element : *entities->as_array()) {
            auto entry = spawner_mob_entry(element);
            // One entry that can't be read leaves the whole processor alone: dropping just that
            // mob would shift the odds of the others.
            if (!entry) return std::nullopt;
            mobs.push_back(std::move(*entry));
        }
        return json::Array{spawner_mobs_processor(processor, std::move(mobs), std::nullopt)};
    }
    if (type == "repurposed_structures:spawner_randomizing_processor") {
        const auto* name = text_of(processor.find("rs_spawner_resourcelocation"));
        // A missing name is sent the same way as an unknown preset, so a single test handles both.
        auto preset = name ? context.spawner_presets.find(name->str()) : context.spawner_presets.end();
        if (preset == context.spawner_presets.end()) return std::nullopt;
        auto light = spawn_light_rules(processor);
        if (light.malformed) return std::nullopt;
        json::Array mobs;
        for (const auto& mob : preset->second) mobs.push_back(table_mob_entry(mob.name, mob.weight));
        return json::Array{spawner_mobs_processor(processor, std::move(mobs), std::move(light.rules))};
    }
    if (type == "moogs_structures:trial_spawner_randomizing_processor") {
        auto rule = trial_spawner_rule_processor(processor);
        if (!rule) return std::nullopt;
        return json::Array{std::move(*rule)};
    }
    if (type == "moogs_structures:vault_randomizing_processor") {
        const auto* loot = text_of(processor.find("loot_table"));
        if (!loot) return std::nullopt;
        return json::Array{vault_rule_processor(processor, *loot)};
    }
    return std::nullopt;
}

// Works in two passes, so that the references the first one puts in for compat processors go
// through the second like any other. Order is kept: what replaces a processor stands where it
// stood. The flag is true if anything here or deeper changed.
std::pair<json::Array, bool> rewrite_processor_list(const json::Array& list, const ProcessorContext& context,
                                                    CountMap& carried, bool nested) {
    bool changed = false;
    json::Array first;
    for (const auto& value : list) {
        const auto* type = text_of(value.find("processor_type"));
        if (!type || *type != "ctov:modular_compat") {
            first.push_back(value);
            continue;
        }
        // Counted and marked as changed before the mod is looked up, because the processor goes
        // away in either case: replaced by a reference if its mod is among the accepted ones,
        // removed without one if not.
        worldgen::bump_count(carried, "ctov:modular_compat");
        changed = true;
        const auto* mod = text_of(value.find("modid"));
        if (!mod || !context.compat_mods.contains(mod->str())) continue;
        json::Object reference;
        reference.emplace_back("processor_type", "lithostitched:reference");
        const auto* target = value.find("reference");
        reference.emplace_back("processor_lists", target ? *target : json::Value());
        first.push_back(json::Value(std::move(reference)));
    }

    json::Array second;
    for (auto& value : first) {
        const auto* type_text = text_of(value.find("processor_type"));
        // A processor without a type gets the empty string, which matches no row or container, so
        // it passes through unchanged.
        const std::string type = type_text ? type_text->str() : std::string();
        if (is_container(type)) {
            // The nested lists are rewritten in a copy, used only if something in it changed.
            // Otherwise the container goes on to rewrite_processor like the rest.
            json::Value copy = value;
            bool inner = false;
            // Every nested list is rewritten, not just those up to the first change, because the
            // call stands on the right of |=.
            for (json::Value* nested_list : lithostitched_nested_lists(copy))
                inner |= rewrite_nested(*nested_list, context, carried);
            if (inner) {
                worldgen::bump_count(carried, type);
                second.push_back(std::move(copy));
                changed = true;
                continue;
            }
        }
        auto answer = rewrite_processor(type, value, context, carried, nested);
        if (!answer) {
            second.push_back(std::move(value));
            continue;
        }
        // Counted under the old type, and also when the answer is empty, so the counter covers
        // removed processors too.
        worldgen::bump_count(carried, type);
        for (auto& p : *answer) second.push_back(std::move(p));
        changed = true;
    }
    return {std::move(second), changed};
}

// Tells whether a Lithostitched processor has a shape that can be kept. Types not named here, and
// processors without a type, are refused.
bool accept_lithostitched_processor(const json::Value& processor) {
    const auto* type = text_of(processor.find("processor_type"));
    if (!type) return false;
    if (*type == "lithostitched:reference") {
        const auto* lists = processor.find("processor_lists");
        // A single id or a list of ids is accepted, but one tag, a string starting with "#",
        // refuses the whole processor.
        if (text_of(lists)) return !is_tag(lists);
        if (!lists || !lists->is_array()) return false;
        for (const auto& each : *lists->as_array())
            if (is_tag(&each)) return false;
        return true;
    }
    if (*type == "lithostitched:condition") {
        const auto* if_true = processor.find("if_true");
        return if_true && !if_true->is_null();
    }
    if (*type == "lithostitched:set_block") {
        const auto* provider = processor.find("state_provider");
        const auto* kind = text_of(provider ? provider->find("type") : nullptr);
        // Only these two providers are accepted; a missing provider or one without a type gives
        // null here and is refused.
        return kind && (*kind == "minecraft:weighted_state_provider" || *kind == "minecraft:simple_state_provider");
    }
    if (*type == "lithostitched:block_swap") {
        const auto* blocks = processor.find("blocks");
        return blocks && blocks->is_object();
    }
    if (*type == "lithostitched:apply_random") {
        const auto* lists = processor.find("processor_lists");
        if (!lists || !lists->is_array()) return false;
        for (const auto& each : *lists->as_array())
            if (is_tag(&each) || is_tag(each.find("data"))) return false;
        return true;
    }
    return *type == "lithostitched:discard_input";
}

// The pointers lead into the processor passed in, so callers can change the lists in place. They
// hold only as long as that processor is neither moved nor given other members.
std::vector<json::Value*> lithostitched_nested_lists(json::Value& processor) {
    std::vector<json::Value*> lists;
    const auto* type = text_of(std::as_const(processor).find("processor_type"));
    if (!type) return lists;
    if (*type == "lithostitched:condition") {
        if (auto* object = processor.as_object())
            for (auto& [name, value] : *object)
                if (name == "then" || name == "else") lists.push_back(&value);
    } else if (*type == "lithostitched:apply_random") {
        // A string in "data" names a list kept elsewhere, so there is nothing here to rewrite or
        // prune; only data written out in place is returned.
        if (auto* entries = processor.find("processor_lists"); entries && entries->is_array())
            for (auto& entry : *entries->as_array())
                if (auto* data = entry.find("data"); data && !data->is_string()) lists.push_back(data);
    }
    return lists;
}

// Calls `visit` on each value that names or holds processors and gives whether any call changed
// something. The value can be a plain id, so the visitor has to cope with a string. Other kinds of
// file are left untouched.
bool for_each_processor_ref(std::string_view kind, json::Value& file, const std::function<bool(json::Value&)>& visit) {
    if (kind == "processor_list") return visit(file);
    if (kind != "template_pool") return false;
    bool changed = false;
    auto* elements = file.find("elements");
    if (!elements || !elements->is_array()) return false;
    for (auto& entry : *elements->as_array()) {
        auto* element = entry.find("element");
        if (!element || !element->is_object()) continue;
        // An element with a list of its own is searched one level down, and its own "processors"
        // is then not visited.
        if (auto* inner = element->find("elements"); inner && inner->is_array()) {
            for (auto& each : *inner->as_array())
                if (auto* processors = each.find("processors")) changed |= visit(*processors);
        } else if (auto* processors = element->find("processors")) {
            changed |= visit(*processors);
        }
    }
    return changed;
}

// Takes a bare array or an object with "processors". An id gives false, since the list it names is
// rewritten where it is kept.
bool rewrite_processor_refs(json::Value& processors, const ProcessorContext& context, CountMap& carried) {
    json::Value* list = processors.is_array() ? &processors : nullptr;
    if (!list)
        if (auto* inner = processors.find("processors"); inner && inner->is_array()) list = inner;
    if (!list) return false;
    auto [rewritten, changed] = rewrite_processor_list(*list->as_array(), context, carried, false);
    *list = json::Value(std::move(rewritten));
    return changed;
}

// Walks the whole document, since a rule test can stand at any depth, but changes only string
// "predicate_type" members that match a row exactly. "repurposed_structures:y_value_pos_rule_test"
// becomes "torvane:y_value", is counted under its old name and keeps its other members.
bool rename_rule_tests(json::Value& value, CountMap& counts) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> renames = {{
        {"repurposed_structures:matter_phase_rule_test", "torvane:matter_phase"},
        {"repurposed_structures:piece_origin_axis_aligned_linear_pos_rule_test",
         "torvane:piece_origin_axis_aligned_linear_pos"},
        {"repurposed_structures:y_value_pos_rule_test", "torvane:y_value"},
    }};
    bool changed = false;
    if (std::as_const(value).as_array()) {
        for (auto& each : *value.as_array()) changed |= rename_rule_tests(each, counts);
        return changed;
    }
    if (!std::as_const(value).as_object()) return false;
    if (auto* type = value.find("predicate_type"); type && type->is_string()) {
        for (const auto& [from, to] : renames)
            if (*std::as_const(*type).as_string() == from) {
                worldgen::bump_count(counts, from);
                *type = json::Value(to);
                changed = true;
                // Has to stop here: the string being compared was just replaced, and a name
                // matches one row at most.
                break;
            }
    }
    // Goes on into the members after a rename too, because a test can hold others.
    for (auto& [name, member] : *value.as_object()) changed |= rename_rule_tests(member, counts);
    return changed;
}

}  // namespace torvane_port_pack::processors

namespace torvane_port_pack::processors {

// The last word on a processor after rewriting: game and torvane types stay, Lithostitched ones
// stay if their shape is accepted, all else goes. What goes is counted by type, under an empty
// name if it has none.
bool keep_processor(const json::Value& processor, CountMap& dropped) {
    const auto* type = text_of(processor.find("processor_type"));
    if (type && (type->starts_with("minecraft:") || type->starts_with("torvane:"))) return true;
    if (accept_lithostitched_processor(processor)) return true;
    worldgen::bump_count(dropped, type ? type->view() : std::string_view());
    return false;
}

bool prune_processor_list(json::Value& list, CountMap& dropped) {
    json::Value* array = list.is_array() ? &list : nullptr;
    if (!array)
        if (auto* inner = list.find("processors"); inner && inner->is_array()) array = inner;
    if (!array) return false;
    auto& processors = *array->as_array();
    const auto before = processors.size();
    // Dropping comes before the descent, so the lists inside a dropped processor are neither
    // pruned nor counted. With "minecraft:rule" and an unknown type in a list, one is left and one
    // is counted.
    json::erase_if(processors, [&](const json::Value& p) { return !keep_processor(p, dropped); });
    bool changed = processors.size() != before;
    // Whatever survived may still hold processors that can't stay. Pruning one of these lists to
    // nothing leaves it empty in place and does not remove its owner.
    for (auto& processor : processors) {
        const auto* type = text_of(std::as_const(processor).find("processor_type"));
        if (!type) continue;
        if (type->starts_with("lithostitched:")) {
            for (json::Value* nested : lithostitched_nested_lists(processor)) changed |= prune_processor_list(*nested, dropped);
        } else if (*type == "torvane:pillar" || *type == "torvane:bottom_pillar") {
            // retyped writes this list as an object with "processors", a form the call accepts; a
            // plain id has no array and is left as it is.
            if (auto* nested = processor.find("pillar_processor_list")) changed |= prune_processor_list(*nested, dropped);
        }
    }
    return changed;
}

}  // namespace torvane_port_pack::processors
