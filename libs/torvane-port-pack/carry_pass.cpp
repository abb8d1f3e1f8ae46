/*
 * Carries a mod jar over into a folder of converted files and reports what became of it. carry_mod
 * clears the earlier output, collects facts from the whole jar and then drives one Run through its
 * steps. Run::entries comes first: it converts and writes each entry and notes recipe tags, biome
 * tags, blockstates, item models and existing loot tables on the way. The later steps read those
 * notes and fill in files the jar lacks, testing the carry folder so that they do not replace what
 * is there. Block and item definitions come from the facts if there are any, otherwise from the
 * noted blockstates and models.
 */
#include "torvane-port-pack/carry_pass.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <variant>

#include <fmt/format.h>

#include "json/reader.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/capped.hpp"
#include "torvane-port-pack/carry_blocks.hpp"
#include "torvane-port-pack/carry_documents.hpp"
#include "torvane-port-pack/carry_loot.hpp"
#include "torvane-port-pack/carry_recipes.hpp"
#include "torvane-port-pack/lithostitched.hpp"
#include "torvane-port-pack/oracle.hpp"
#include "torvane-port-pack/processor_rewrite.hpp"
#include "torvane-port-pack/worldgen_mapping.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack::carry {
namespace {

// 64 MiB for a single entry, also used when equipment textures are read back from the carry
// folder.
constexpr std::uint64_t carry_entry_cap = 64ull * 1024 * 1024;

// Creates the parents and replaces the file. The carry and set-aside folders
// are made afresh by the run, so nothing in them is a link of someone else's.
base::Result<void> write_file(const fs::path& path, std::string_view bytes) {
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    if (error) return base::fail(fmt::format("{}: {}", base::display(path.parent_path()), error.message()));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only on close, so closing is part of the test: a full disk
    // can show up here first. When errno gives no cause, EIO supplies a text.
    if (out) out.close();
    if (!out) return base::fail(fmt::format("{}: {}", base::display(path), std::strerror(errno ? errno : EIO)));
    return {};
}

base::Result<void> write_document(const fs::path& path, const json::Value& document) {
    return write_file(path, pretty_json(document));
}

bool file_exists(const fs::path& path) {
    std::error_code error;
    // Looks at the name itself and does not follow a link, so a link whose target is gone still
    // counts as present. Any other error counts as absent.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

// A component empty or "..", or a character that means a path elsewhere.
bool unsafe_entry_name(std::string_view name) {
    // The length is given because the third character is a NUL, at which a plain literal would
    // end.
    if (name.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return true;
    for (std::size_t from = 0;;) {
        const auto slash = name.find('/', from);
        const auto part = name.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        // An empty part covers a leading slash, a double slash and a trailing one, so "/a", "a//b"
        // and "a/" are all refused, as is "data/../x".
        if (part.empty() || part == "..") return true;
        if (slash == std::string_view::npos) return false;
        from = slash + 1;
    }
}

bool ends_json(std::string_view name) { return name.ends_with(".json"); }

// Every string beginning with "#" and every "tag" member's string, outside "result".
void recipe_tag_refs(const json::Value& value, std::set<std::string>& tags) {
    // Both spellings give the same name: "#c:ingots/iron" loses its mark, and {"tag":
    // "c:ingots/iron"} is taken as it stands.
    if (const auto* text = value.as_string()) {
        if (text->view().starts_with('#')) tags.insert(std::string(text->view().substr(1)));
    } else if (const auto* list = value.as_array()) {
        for (const auto& each : *list) recipe_tag_refs(each, tags);
    } else if (const auto* object = value.as_object()) {
        for (const auto& member : *object) {
            if (member.first.view() == "result") continue;
            if (member.first.view() == "tag") {
                if (const auto* tag = member.second.as_string()) tags.insert(tag->str());
            }
            recipe_tag_refs(member.second, tags);
        }
    }
}

std::string joined(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

// The state of one run, dropped with it.
struct Run {
    // A reference, so the inputs have to outlive the run.
    const CarryInputs& in;
    fs::path carry;
    fs::path outside;
    CarryReport report;
    // The mod's own id first, then the namespaces claimed from the jar; files of all of these are
    // converted as the mod's.
    std::vector<std::string> namespaces;
    // This and the sets down to `overrides` are filled while entries are converted and read by the
    // later steps, so they are incomplete until entries() has returned.
    std::set<std::string> recipe_tags;
    std::set<std::string> biome_refs;
    std::set<std::string> looted_blocks;
    std::map<std::string, json::Value> blockstates;
    std::set<std::string> item_models;
    // From a model to the models its overrides name, both without namespace and "item/".
    std::map<std::string, std::set<std::string>> overrides;
    // This and the two members after it are gathered from the whole jar before the first entry is
    // converted.
    worldgen::StructureSetTags set_tags;
    worldgen::PieceCounts piece_limits;
    processors::ProcessorContext context;

    const std::string& mod_id() const { return in.info.mod_id; }
    bool is_mod_namespace(std::string_view ns) const {
        return std::find(namespaces.begin(), namespaces.end(), ns) != namespaces.end();
    }
    fs::path definitions() const { return carry / "data" / mod_id() / "torvane"; }

    bool rewrite_refs(std::string_view kind, json::Value& document) {
        // Results are joined with |= instead of ||, so each step runs even when an earlier one has
        // already changed the document.
        bool changed = processors::for_each_processor_ref(kind, document, [&](json::Value& list) {
            return processors::rewrite_processor_refs(list, context, report.worldgen_types.processors_carried);
        });
        changed |= processors::for_each_processor_ref(kind, document, [&](json::Value& list) {
            return processors::rename_rule_tests(list, report.worldgen_types.rule_tests_carried);
        });
        changed |= worldgen::map_worldgen_file(kind, document, report.worldgen_types, set_tags);
        return changed;
    }

    base::Result<void> modifier(const EntrySplit& split, const json::Value& document) {
        auto addition = lithostitched::convert_worldgen_modifier(document, in.covered, report.worldgen_types);
        // No addition means the modifier has no converted form, which is no failure; the
        // conversion is handed the report's counters to note it.
        if (!addition) return {};
        rewrite_refs(addition->kind, addition->value);
        // lithostitched/worldgen_modifier/ores/tin.json with an addition of kind K is written to
        // worldgen/K/torvane_added/ores/tin.json. It goes under the mod's own id even if the
        // modifier lies in a claimed namespace.
        const std::string_view path = split.rest.substr(std::string_view("lithostitched/worldgen_modifier/").size());
        return write_document(carry / "data" / mod_id() / "worldgen" / addition->kind / "torvane_added" / path,
                              addition->value);
    }

    // The conversions of one carried entry; `bytes` becomes the rewritten text.
    base::Result<void> convert(const EntrySplit& whole, std::string_view name, std::string& bytes) {
        const bool mine = is_mod_namespace(whole.ns);
        const std::string_view root = whole.root;
        // For shared tags and atlases `rest` is left empty, so none of the prefix tests below
        // match and the bytes go through unchanged.
        const std::string_view rest = mine ? whole.rest : std::string_view();
        const bool own = whole.ns == mod_id();
        std::optional<json::Value> document;
        bool read_failed = false;
        // Parses on first use and remembers the outcome, failure included, so the text is read at
        // most once. All conversions then edit the same document, and a file that does not parse
        // gives null and keeps its bytes.
        auto doc = [&]() -> json::Value* {
            if (!document && !read_failed) {
                auto parsed = json::parse_bytes(bytes);
                if (parsed) document = std::move(*parsed);
                else read_failed = true;
            }
            return document ? &*document : nullptr;
        };
        bool rewrite = false;
        auto starts = [&](std::string_view prefix) { return rest.starts_with(prefix); };

        if (root == "data" && (starts("worldgen/") || starts("structure/"))) ++report.worldgen;
        if (root == "assets" && (starts("models/") || starts("blockstates/")) && ends_json(name))
            if (auto* d = doc()) rewrite |= rename_chain_models(*d);

        bool done = true;
        if (root == "data" && starts("recipe/")) {
            if (auto* d = doc()) {
                // The tags are noted before the upgrade, while the ingredients still have the form
                // the mod wrote them in.
                recipe_tag_refs(*d, recipe_tags);
                const bool chain = rename_chain_values(*d);
                if (upgrade_recipe(*d)) {
                    ++report.recipes_upgraded;
                    rewrite = true;
                } else {
                    // The seven characters cut off are "recipe/". A recipe that is kept may still
                    // have had a chain renamed, and is then written anew without counting as
                    // upgraded.
                    report.recipes_kept.emplace_back(rest.substr(7));
                    rewrite |= chain;
                }
            }
        } else if (root == "data" && starts("worldgen/") && ends_json(name)) {
            if (auto* d = doc()) {
                const std::string_view after = rest.substr(9);
                // For worldgen/structure/tower.json the text after the nine characters of
                // "worldgen/" is structure/tower.json, and the kind is "structure".
                const std::string kind(after.substr(0, after.find('/')));
                // The biome references are collected before the rewrite, so that they are read as
                // the mod wrote them.
                if (kind == "structure")
                    if (const auto* biomes = d->find("biomes")) worldgen::collect_convention_tag_refs(*biomes, biome_refs);
                bool changed = rewrite_refs(kind, *d);
                if (kind == "structure" && rest.starts_with("worldgen/structure/")) {
                    // Nineteen characters of folder and five of ".json" go:
                    // worldgen/structure/ruins/tower.json in foo becomes foo:ruins/tower, the id
                    // under which the piece limits are looked up.
                    std::string_view path = rest.substr(19);
                    path.remove_suffix(5);
                    changed |= worldgen::attach_piece_counts(fmt::format("{}:{}", whole.ns, path), *d, piece_limits);
                }
                rewrite |= changed;
            }
        } else if (root == "data" && starts("lithostitched/worldgen_modifier/") && ends_json(name)) {
            // The result is written as a separate file; the modifier's own bytes continue
            // unchanged to the carry folder.
            if (auto* d = doc()) TORVANE_TRY(modifier(whole, *d));
        } else {
            done = false;
        }
        if (!done) {
            done = true;
            if (root == "data" && starts("trial_spawner/") && ends_json(name)) {
                if (auto* d = doc()) rewrite |= processors::convert_spawn_potential_entities(*d);
            } else if (root == "data" && starts("tags/worldgen/biome/")) {
                if (auto* d = doc()) worldgen::collect_convention_tag_refs(*d, biome_refs);
            } else if (root == "data" && starts("advancement/") && ends_json(name)) {
                if (auto* d = doc(); d && upgrade_advancement(*d)) {
                    ++report.advancements_upgraded;
                    rewrite = true;
                }
            } else if (root == "data" && starts("loot_table/")) {
                if (own && starts("loot_table/blocks/") && ends_json(rest)) {
                    // loot_table/blocks/lamp.json records "lamp", which later keeps
                    // facts_definitions from adding a table for it. A file in a deeper folder
                    // belongs to no block of that plain name and is not recorded.
                    std::string_view block = rest.substr(18);
                    block.remove_suffix(5);
                    if (!block.empty() && block.find('/') == std::string_view::npos) looted_blocks.emplace(block);
                }
                if (auto* d = doc()) {
                    // The converters for loot return nothing useful about the table as a whole, so
                    // a copy is compared. Member order does not count, and a table whose members
                    // merely changed places keeps its text and is not reported.
                    const json::Value before = *d;
                    convert_loot_table(*d);
                    rename_chain_values(*d);
                    if (!json_equal(before, *d)) {
                        ++report.loot_tables_upgraded;
                        rewrite = true;
                    }
                }
            } else {
                done = false;
            }
        }
        if (!done && own && root == "assets" && ends_json(name)) {
            if (starts("blockstates/") && rest.size() >= 12 + 5) {
                std::string block(rest.substr(12, rest.size() - 12 - 5));
                // The stored copy already has its chain models renamed, as that step ran above on
                // the same document.
                if (auto* d = doc()) blockstates.insert_or_assign(std::move(block), *d);
            } else if (starts("models/item/") && rest.size() >= 12 + 5) {
                std::string model(rest.substr(12, rest.size() - 12 - 5));
                // The model is noted even if its JSON does not parse; only its overrides are then
                // unknown.
                item_models.insert(model);
                if (auto* d = doc()) note_overrides(model, *d);
            }
        }
        // All changes are written out once, at the end, and an entry nothing was changed in keeps
        // its original text.
        if (rewrite && document) bytes = pretty_json(*document);
        return {};
    }

    void note_overrides(const std::string& model, const json::Value& document) {
        const auto* list = document.find("overrides");
        if (!list || !list->as_array()) return;
        for (const auto& each : *list->as_array()) {
            const auto* target = each.find("model");
            if (!target || !target->as_string()) continue;
            const std::string_view text = target->as_string()->view();
            const auto colon = text.find(':');
            // Only targets in the mod's own namespace matter; a bare name has no colon and is
            // skipped. foo:item/bow_pulling for the mod foo gives "bow_pulling".
            if (colon == std::string_view::npos || text.substr(0, colon) != mod_id()) continue;
            const std::string_view path = text.substr(colon + 1);
            if (!path.starts_with("item/")) continue;
            std::string other(path.substr(5));
            // A link from a model to itself is left out: reachable_names starts from names nothing
            // links to, and such a model would no longer be one.
            if (other != model) overrides[model].insert(std::move(other));
        }
    }

    base::Result<void> entries(const platform::zip::Archive& jar) {
        std::uint64_t budget = archive_budget;
        const std::uint64_t count = jar.count();
        for (std::uint64_t i = 0; i < count; ++i) {
            auto entry = jar.open_entry(i);
            if (!entry) return base::fail(entry.error());
            auto named = jar.name(i);
            if (!named) continue;
            const std::string& name = *named;
            const auto split = split_entry_name(name);
            // Classes, folder entries and everything else outside data/ and assets/ are neither
            // carried nor set aside.
            if (!split) continue;
            // Besides the mod's namespaces, the tags of "c" and "minecraft" and the atlases of
            // "minecraft" are carried, since mods add to those shared files. Other vanilla files
            // in the jar go to the outside folder.
            bool in_scope = is_mod_namespace(split->ns) ||
                            (split->root == "assets" && split->ns == "minecraft" &&
                             split->rest.starts_with("atlases/") && ends_json(split->rest)) ||
                            (split->root == "data" && (split->ns == "c" || split->ns == "minecraft") &&
                             split->rest.starts_with("tags/"));
            // Has to precede both writes, which join the name onto a folder.
            if (unsafe_entry_name(name)) continue;
            auto bytes = read_entry_capped(budget, entry_reader(*entry), jar.declared_size(i), carry_entry_cap);
            if (!bytes) return base::fail(fmt::format("{}: {}", name, bytes.error().message()));
            if (in_scope) {
                if (auto reason = normalise_data_file(name, *bytes)) {
                    report.unreadable.insert_or_assign(name, *reason);
                    // The entry is not lost: it goes on to the outside folder, with the reason in
                    // the report.
                    in_scope = false;
                }
            }
            if (in_scope) {
                ++report.copied;
                // The conversion edits the bytes in place, so it must come before the write.
                TORVANE_TRY(convert(*split, name, *bytes));
                TORVANE_TRY(write_file(carry / name, *bytes));
            } else {
                report.outside.push_back(name);
                TORVANE_TRY(write_file(outside / name, *bytes));
            }
        }
        return {};
    }

    // Answers from the files on disk, which is why entries() has to be done before.
    // foo:ruins/tower is looked for at data/foo/worldgen/structure/ruins/tower.json.
    bool structure_carried(std::string_view id) const {
        const auto colon = id.find(':');
        if (colon == std::string_view::npos) return false;
        const std::string_view ns = id.substr(0, colon);
        const std::string_view path = id.substr(colon + 1);
        if (!worldgen::is_plain_resource_path(ns) || !worldgen::is_plain_resource_path(path)) return false;
        return file_exists(carry / "data" / ns / "worldgen" / "structure" / (std::string(path) + ".json"));
    }

    base::Result<void> structure_sets() {
        for (const auto& addition : worldgen::known_structure_set_additions(mod_id())) {
            json::Array kept;
            for (const auto& [id, weight] : addition.entries)
                if (structure_carried(id)) kept.push_back(worldgen::structure_set_entry(id, weight));
            // An addition none of whose structures were carried gets no file, so no set refers to
            // structures that are absent.
            if (kept.empty()) continue;
            // The size is read before `kept` is moved into the document below.
            worldgen::bump_count(report.worldgen_types.added_to, addition.structure_set, kept.size());
            json::Object document;
            document.emplace_back("torvane:add_to", json::Value(addition.structure_set));
            document.emplace_back("structures", json::Value(std::move(kept)));
            TORVANE_TRY(write_document(carry / "data" / mod_id() / "worldgen" / "structure_set" / "torvane_added" /
                                           (addition.name + ".json"),
                                       json::Value(std::move(document))));
        }
        return {};
    }

    base::Result<void> item_definitions() {
        // A model reached through another's overrides is no item, unless the facts know it as one.
        for (const std::string& reached : reachable_names(overrides))
            if (!in.facts || !in.facts->items.contains(fmt::format("{}:{}", mod_id(), reached)))
                item_models.erase(reached);
        for (const std::string& model : item_models) {
            // The name becomes part of a path and of a model id, so one that is not plain is
            // passed over.
            if (!worldgen::is_plain_resource_path(model)) continue;
            const fs::path path = carry / "assets" / mod_id() / "items" / (model + ".json");
            // A definition that came with the jar stays as it is. Otherwise the model "ruby" of
            // the mod foo gets one that points to foo:item/ruby.
            if (file_exists(path)) continue;
            json::Object inner;
            inner.emplace_back("type", json::Value("minecraft:model"));
            inner.emplace_back("model", json::Value(fmt::format("{}:item/{}", mod_id(), model)));
            json::Object document;
            document.emplace_back("model", json::Value(std::move(inner)));
            TORVANE_TRY(write_document(path, json::Value(std::move(document))));
            ++report.item_definitions_added;
        }
        return {};
    }

    base::Result<void> convention_biome_tags() {
        // Without the table of known biome tags there is nothing to write the files from.
        if (!in.biome_tags) return {};
        for (const std::string& name : worldgen::close_convention_tags(biome_refs, *in.biome_tags)) {
            const auto found = in.biome_tags->find(name);
            if (found == in.biome_tags->end() || !worldgen::is_plain_resource_path(name)) continue;
            const fs::path path = carry / "data" / "c" / "tags" / "worldgen" / "biome" / (name + ".json");
            // The file exists if the jar brought the tag itself, and that version is kept.
            if (file_exists(path)) continue;
            TORVANE_TRY(write_document(path, found->second));
            ++report.convention_biome_tags;
        }
        return {};
    }

    // Builds a table with one pool, one roll and one entry that drops the block's own item. It is
    // written straight in the converted form, with "condition" instead of a "conditions" list,
    // because it does not pass through convert_loot_table.
    json::Value block_loot_table(std::string_view name, const std::string& id, const oracle::DropCondition& drop) {
        json::Object entry;
        entry.emplace_back("type", json::Value("minecraft:item"));
        entry.emplace_back("name", json::Value(id));
        // A block that drops only in one state gets that state as a condition on the entry, so its
        // other states yield nothing.
        if (drop.kind == oracle::DropCondition::Kind::When) {
            json::Object state;
            state.emplace_back(drop.property, json::Value(drop.value));
            json::Object condition;
            condition.emplace_back("type", json::Value("minecraft:match_block"));
            condition.emplace_back("blocks", json::Value(id));
            condition.emplace_back("state", json::Value(std::move(state)));
            entry.emplace_back("condition", json::Value(std::move(condition)));
        }
        // The condition sits on the pool and so covers the whole drop.
        json::Object survives;
        survives.emplace_back("type", json::Value("minecraft:survives_explosion"));
        json::Array entries;
        entries.push_back(json::Value(std::move(entry)));
        json::Object pool;
        pool.emplace_back("condition", json::Value(std::move(survives)));
        pool.emplace_back("entries", json::Value(std::move(entries)));
        pool.emplace_back("rolls", json::Value(std::uint64_t{1}));
        json::Array pools;
        pools.push_back(json::Value(std::move(pool)));
        json::Object table;
        table.emplace_back("type", json::Value("minecraft:block"));
        table.emplace_back("pools", json::Value(std::move(pools)));
        table.emplace_back("random_sequence", json::Value(fmt::format("{}:blocks/{}", mod_id(), name)));
        return json::Value(std::move(table));
    }

    // With facts: the templates, loot, equipment and tags they name.
    base::Result<void> facts_definitions(const oracle::Facts& facts) {
        // The colon is part of the prefix, so the mod foo does not pick up foobar:lamp. The maps
        // are sorted, so the loops below start at the first id with the prefix and stop at the
        // first one without it.
        const std::string prefix = mod_id() + ":";
        const oracle::TemplateIndex index(facts);
        // If the caller gave no test, every template is accepted.
        auto accept = [&](std::string_view id) { return !in.template_ok || in.template_ok(id); };
        // Blocks whose item has the same id. The item loop skips them, as their block definition
        // already covers the item.
        std::set<std::string> own_item_blocks;
        for (auto it = facts.blocks.lower_bound(prefix); it != facts.blocks.end() && it->first.starts_with(prefix); ++it) {
            const auto& [id, block] = *it;
            const std::string name = id.substr(prefix.size());
            if (!worldgen::is_plain_resource_path(name)) {
                report.blocks_unknown.insert_or_assign(name, fmt::format("{} is not a plain resource path", id));
                continue;
            }
            auto definition = oracle::block_definition(facts, index, id, accept);
            if (!definition) {
                // The report names the class without its package: the text after the last dot.
                // With no dot, rfind gives npos, and adding one wraps to 0, so the whole name is
                // used.
                const std::string vanilla = oracle::vanilla_class(block.class_chain);
                std::set<std::string> properties;
                for (const auto& [property, values] : block.properties) properties.insert(property);
                report.blocks_unknown.insert_or_assign(
                    name, fmt::format("no vanilla {} with properties [{}]", vanilla.substr(vanilla.rfind('.') + 1),
                                      joined(properties)));
                continue;
            }
            json::Object document;
            document.emplace_back("template", json::Value(definition->template_id));
            document.emplace_back("properties", definition->properties);
            if (block.item.empty() || block.item == "minecraft:air") {
                document.emplace_back("item", json::Value(false));
            } else if (block.item != id) {
                // The block gets no item of its own here. The item named by the facts has a
                // different id and, if it is the mod's, is handled by the item loop.
                document.emplace_back("item", json::Value(false));
                report.differences[name].push_back(fmt::format("its item is {}", block.item));
            } else {
                own_item_blocks.insert(id);
                const auto drop = oracle::drop_condition(block, id);
                // A table is added only where the jar had none for the block and the drop can be
                // expressed as a plain item or a single state.
                if (!looted_blocks.contains(name) && drop.kind != oracle::DropCondition::Kind::Unsupported) {
                    TORVANE_TRY(write_document(carry / "data" / mod_id() / "loot_table" / "blocks" / (name + ".json"),
                                               block_loot_table(name, id, drop)));
                    ++report.loot_tables_added;
                }
            }
            TORVANE_TRY(write_document(definitions() / "block" / (name + ".json"), json::Value(std::move(document))));
            report.blocks.insert_or_assign(name, definition->template_id);
            // The lookup creates an empty list if there is none and keeps the note on a different
            // item made above. An empty list is erased again, so the report lists only blocks that
            // do differ.
            auto& differences = report.differences[name];
            differences.insert(differences.end(), definition->notes.begin(), definition->notes.end());
            if (differences.empty()) report.differences.erase(name);
        }
        for (auto it = facts.items.lower_bound(prefix); it != facts.items.end() && it->first.starts_with(prefix); ++it) {
            const auto& [id, item] = *it;
            if (own_item_blocks.contains(id)) continue;
            const std::string name = id.substr(prefix.size());
            if (!worldgen::is_plain_resource_path(name)) {
                report.items_unknown.insert_or_assign(name, fmt::format("{} is not a plain resource path", id));
                continue;
            }
            // Depends on the block loop having filled blocks_unknown. An item whose block could
            // not be defined is left out with it, since it would have nothing to place.
            if (item.block && facts.blocks.contains(*item.block) && report.blocks_unknown.contains(name)) {
                report.items_unknown.insert_or_assign(name, "its block is left out");
                continue;
            }
            auto chosen = oracle::item_definition(facts, id, namespaces);
            // The result holds either the reason for leaving the item out or its definition, so
            // the std::get below is reached only with a definition.
            if (const auto* reason = std::get_if<std::string>(&chosen)) {
                report.items_unknown.insert_or_assign(name, *reason);
                continue;
            }
            auto& definition = std::get<oracle::ItemDefinition>(chosen);
            TORVANE_TRY(write_document(definitions() / "item" / (name + ".json"), definition.definition));
            ++report.items;
            if (!definition.notes.empty()) report.differences.insert_or_assign(name, definition.notes);
        }
        std::set<std::string> materials;
        for (auto it = facts.items.lower_bound(prefix); it != facts.items.end() && it->first.starts_with(prefix); ++it) {
            if (!it->second.armor) continue;
            const oracle::Armor& armor = *it->second.armor;
            const auto colon = armor.material.find(':');
            // The pieces of an armour set share a material, and the insert succeeds for the first
            // of them only, so one asset is written for each material.
            if (colon == std::string::npos || !materials.insert(armor.material).second) continue;
            const std::string ns = armor.material.substr(0, colon);
            const std::string path = armor.material.substr(colon + 1);
            // A material from elsewhere, vanilla iron for example, has its asset already and must
            // not be written under that namespace.
            if (!is_mod_namespace(ns) || !worldgen::is_plain_resource_path(path)) continue;
            auto asset = oracle::equipment_asset(armor);
            if (!asset) continue;
            for (const auto& [source, destination] : asset->copies) {
                auto bytes = platform::read_bytes(carry / source, carry_entry_cap);
                // The source is read from the carry folder, so it must have been carried by
                // entries(). One that cannot be read is skipped and the asset is written all the
                // same.
                if (bytes) TORVANE_TRY(write_file(carry / destination, *bytes));
            }
            TORVANE_TRY(write_document(carry / "assets" / ns / "equipment" / (path + ".json"), asset->asset));
            ++report.equipment;
        }
        for (const std::string& tag : recipe_tags) {
            // Only convention tags are filled in. "c:gems/ruby" becomes
            // data/c/tags/item/gems/ruby.json.
            if (!tag.starts_with("c:")) continue;
            const std::string name = tag.substr(2);
            if (!worldgen::is_plain_resource_path(name)) continue;
            const fs::path path = carry / "data" / "c" / "tags" / "item" / (name + ".json");
            // A tag file the jar brought was written by entries() and is kept.
            if (file_exists(path)) continue;
            auto members = oracle::tag_members(facts, "item", tag, mod_id());
            if (!members) continue;
            json::Array values;
            for (auto& member : *members) values.push_back(json::Value(std::move(member)));
            json::Object document;
            document.emplace_back("values", json::Value(std::move(values)));
            TORVANE_TRY(write_document(path, json::Value(std::move(document))));
            ++report.convention_tags;
        }
        return {};
    }

    // Without facts: block templates from the blockstate files, items as sticks.
    base::Result<void> fallback_definitions() {
        // Blocks are known here only by their blockstate files, so a block without one gets no
        // definition.
        for (const auto& [name, blockstate] : blockstates) {
            if (!worldgen::is_plain_resource_path(name)) {
                report.blocks_unknown.insert_or_assign(name, fmt::format("{} is not a plain resource path", name));
                continue;
            }
            if (auto chosen = choose_vanilla_block(name, blockstate)) {
                json::Object document;
                document.emplace_back("template", json::Value(*chosen));
                TORVANE_TRY(write_document(definitions() / "block" / (name + ".json"), json::Value(std::move(document))));
                report.blocks.insert_or_assign(name, *chosen);
            } else {
                report.blocks_unknown.insert_or_assign(
                    name, fmt::format("no template for properties [{}]", joined(blockstate_property_names(blockstate))));
            }
        }
        for (const std::string& model : item_models) {
            // An item model with a blockstate of the same name belongs to a block. Models reached
            // only through overrides are gone from the set by now, as item_definitions() ran
            // before.
            if (blockstates.contains(model)) continue;
            if (!worldgen::is_plain_resource_path(model)) {
                report.items_unknown.insert_or_assign(model, fmt::format("{} is not a plain resource path", model));
                continue;
            }
            json::Object document;
            document.emplace_back("template", json::Value("minecraft:stick"));
            TORVANE_TRY(write_document(definitions() / "item" / (model + ".json"), json::Value(std::move(document))));
            ++report.items;
        }
        return {};
    }
};

}  // namespace

bool is_carryable_mod_id(std::string_view id) {
    // The id becomes a folder name and the front of every id written, so the characters are held
    // to a narrow set that needs no escaping in either.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string bad_mod_id_text(std::string_view id) {
    // Quoted as a JSON string, so quotes and control characters in a bad id show up escaped in the
    // message. The doubled braces in the format print as single ones.
    json::Writer quoted;
    quoted.string(id);
    return fmt::format("mod id {} is not [a-z0-9_]{{1,64}}: rename it before carrying over", quoted.str());
}

base::Result<CarryReport> carry_mod(const CarryInputs& in) {
    if (!is_carryable_mod_id(in.info.mod_id)) return base::fail(bad_mod_id_text(in.info.mod_id));
    // Declared out here because `jar` below may refer to its content for the rest of the function.
    std::optional<platform::zip::Archive> opened;
    if (!in.archive) {
        TORVANE_TRY_ASSIGN(opened, open_archive(in.jar));
    }
    const platform::zip::Archive& jar = in.archive ? *in.archive : *opened;
    Run run{in, in.mod_folder / "carry", in.mod_folder / "outside", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};

    const fs::path harness = in.mod_folder / "harness" / "result.json";
    // A missing file or folder is the normal case on a first run; any other failure ends the run,
    // so that an old result does not stay beside a new carry.
    std::error_code error;
    fs::remove(harness, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return base::fail(fmt::format("{}: {}", base::display(harness), error.message()));
    // remove_all takes a link away without following it.
    fs::remove_all(run.carry, error);
    fs::remove_all(run.outside, error);

    std::vector<std::string> names;
    names.reserve(jar.count());
    for (std::uint64_t i = 0; i < jar.count(); ++i) {
        auto name = jar.name(i);
        // A name that cannot be read ends the run here, before anything is carried, since the
        // layout test needs them all.
        if (!name) return base::fail(fmt::format("{}: {}", base::display(in.jar), name.error().message()));
        names.push_back(std::move(*name));
    }
    // The report is written before the failure is returned, so the mod folder records why nothing
    // was carried.
    if (uses_old_layout(names)) {
        run.report.old_layout = true;
        TORVANE_TRY(write_carry_report(in.mod_folder, run.report));
        return base::fail(std::string(old_layout_text));
    }

    // Gathered before any entry is converted, because a structure may come earlier in the jar than
    // the set or tag that concerns it.
    run.set_tags = worldgen::collect_structure_set_tags(jar);
    run.piece_limits = worldgen::collect_piece_limits(jar);
    run.context = processors::build_processor_context(jar);
    processors::add_compat_mods(run.context, in.covered);
    run.report.namespaces = referenced_namespaces(jar, in.info.mod_id, in.provided);
    // The report lists only the claimed namespaces, while the run's own list begins with the mod
    // id.
    run.namespaces.push_back(in.info.mod_id);
    run.namespaces.insert(run.namespaces.end(), run.report.namespaces.begin(), run.report.namespaces.end());

    // The order is fixed by what the steps leave behind: entries() writes the files the others
    // test for, and item_definitions() thins out item_models before fallback_definitions() reads
    // it.
    TORVANE_TRY(run.entries(jar));
    TORVANE_TRY(run.structure_sets());
    TORVANE_TRY(run.item_definitions());
    TORVANE_TRY(run.convention_biome_tags());
    if (in.facts) {
        run.report.oracle = true;
        TORVANE_TRY(run.facts_definitions(*in.facts));
    } else {
        TORVANE_TRY(run.fallback_definitions());
    }
    // Runs after all definitions are written and before the manifest and the report, so that its
    // changes to the copied count and its list of recipes are in both.
    TORVANE_TRY(set_aside_unregistered_recipes(run.carry, run.outside, in.info.mod_id, run.namespaces,
                                               run.report.copied, run.report.recipes_unregistered));
    TORVANE_TRY(write_mod_manifest(run.carry, in.jar, in.info, run.report));
    TORVANE_TRY(write_carry_report(in.mod_folder, run.report));
    // A member of a local object is not moved on return by itself; without std::move the whole
    // report would be copied.
    return std::move(run.report);
}

}  // namespace torvane_port_pack::carry
