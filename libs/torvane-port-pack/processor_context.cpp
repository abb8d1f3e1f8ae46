/*
 * Gathers from a mod jar what the processor rewrite has to look up: its processor lists, its
 * spawner presets and the loot swaps it enables by default. build_processor_context fills these in
 * one walk over the archive, with one byte budget for all reads. add_compat_mods comes after it,
 * since it searches the lists already collected for the mod ids they ask about and keeps those the
 * caller accepts. An entry that can't be opened, read or parsed is left out without an error, so a
 * reference to it later finds nothing.
 */
#include <string>

#include "base/utf8.hpp"
#include "json/reader.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/capped.hpp"
#include "torvane-port-pack/processor_rewrite.hpp"

namespace torvane_port_pack::processors {

namespace {

// Goes through every array and object member, so a compat processor is found however deep it sits
// inside others. Repeated ids stay in the vector; the set they go into later drops them.
void collect_compat_mod_ids(const json::Value& value, std::vector<std::string>& ids) {
    if (const auto* list = value.as_array()) {
        for (const auto& each : *list) collect_compat_mod_ids(each, ids);
        return;
    }
    const auto* object = value.as_object();
    if (!object) return;
    const auto* type = value.find("processor_type");
    const auto* mod = value.find("modid");
    if (type && type->is_string() && *type->as_string() == "ctov:modular_compat" && mod && mod->is_string())
        ids.push_back(mod->as_string()->str());
    for (const auto& [name, member] : *object) collect_compat_mod_ids(member, ids);
}

}  // namespace

ProcessorContext build_processor_context(const platform::zip::Archive& jar) {
    ProcessorContext context;
    std::uint64_t budget = archive_budget;
    for (std::uint64_t index = 0; index < jar.count(); ++index) {
        auto name = jar.name(index);
        if (!name || !name->starts_with("data/") || !name->ends_with(".json")) continue;
        // Cuts off "data/" and ".json", five characters each: "data/foo/rs_spawners/bar.json" has
        // 29, and the 19 from position 5 are "foo/rs_spawners/bar". The two ends can't overlap, so
        // the name has at least 10 characters and the subtraction can't wrap.
        const std::string_view rest = std::string_view(*name).substr(5, name->size() - 10);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos) continue;
        const std::string_view ns = rest.substr(0, slash), sub = rest.substr(slash + 1);
        enum class Kind { List, Preset, Swaps } kind;
        std::string_view path;
        if (sub.starts_with("worldgen/processor_list/")) {
            // The 24 is the length of the prefix just tested, as the 12 below is of
            // "rs_spawners/"; what remains is the path in the id.
            kind = Kind::List, path = sub.substr(24);
        } else if (sub.starts_with("rs_spawners/")) {
            kind = Kind::Preset, path = sub.substr(12);
        } else if (sub == "moogs_structures/replace_vanilla") {
            kind = Kind::Swaps;
        } else {
            continue;
        }
        auto entry = jar.open_entry(index);
        if (!entry) continue;
        auto text = read_entry_text_capped(budget, entry_reader(*entry), jar.declared_size(index), entry_cap);
        if (!text) continue;
        auto value = json::parse(*text);
        if (!value) continue;
        const std::string id = std::string(ns) + ":" + std::string(path);
        switch (kind) {
            case Kind::List: context.processor_lists.insert_or_assign(id, std::move(*value)); break;
            case Kind::Preset: {
                std::vector<SpawnerMob> mobs;
                if (const auto* list = value->find("mobs"); list && list->is_array())
                    for (const auto& mob : *list->as_array()) {
                        const auto* mob_name = mob.find("name");
                        const auto* weight = mob.find("weight");
                        if (!mob_name || !mob_name->is_string() || !weight || !weight->is_number()) continue;
                        // The number may be held as unsigned, signed or floating. The test above
                        // makes sure it is one of them, so the last dereference has a value.
                        const double w = weight->as_u64()   ? static_cast<double>(*weight->as_u64())
                                         : weight->as_i64() ? static_cast<double>(*weight->as_i64())
                                                            : *weight->as_f64();
                        if (w != 0) mobs.push_back({mob_name->as_string()->str(), w});
                    }
                // Stored even when no mob was usable, so the preset is found and is empty, not
                // missing.
                context.spawner_presets.insert_or_assign(id, std::move(mobs));
                break;
            }
            case Kind::Swaps:
                if (const auto* presets = value->find("presets"); presets && presets->is_array())
                    for (const auto& preset : *presets->as_array()) {
                        // Only presets with a true boolean here count. Their keys are stored with
                        // the file's namespace, the pair a swap processor's "modid" and
                        // "vanilla_key" are compared with.
                        const auto* enabled = preset.find("default_enabled");
                        const auto* replacements = preset.find("replacements");
                        if (!enabled || !enabled->as_bool() || !*enabled->as_bool() || !replacements ||
                            !replacements->is_array())
                            continue;
                        for (const auto& replacement : *replacements->as_array())
                            if (const auto* key = replacement.find("vanilla_key"); key && key->is_string())
                                context.enabled_swaps.emplace(std::string(ns), key->as_string()->str());
                    }
                break;
        }
    }
    return context;
}

// Needs the processor lists to be filled already. Ids that are not accepted are stored nowhere, so
// the rewrite removes their processors.
void add_compat_mods(ProcessorContext& context, const std::function<bool(std::string_view)>& accept) {
    std::vector<std::string> ids;
    for (const auto& [id, list] : context.processor_lists) collect_compat_mod_ids(list, ids);
    for (const auto& id : ids)
        if (accept(id)) context.compat_mods.insert(id);
}

}  // namespace torvane_port_pack::processors
