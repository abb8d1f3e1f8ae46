/*
 * Runs a port from inventory to coverage report, and holds the carry of the single mods that
 * run_port and direct callers share. Each step leaves its result in the port folder, where later
 * steps read it: fetching brings the jars, a second classification sees them, and the carry works
 * on the keys that gives. carry_portable_mods settles for all selected mods which namespaces are
 * covered, known or contested before it carries the first. Each mod then goes through
 * carry_mod_whole, which builds in a staging folder and swaps the result in. A failure inside one
 * mod's carry is said and the loop goes on, while a failing step of the run ends it.
 */
#include "torvane-port-pack/port_run.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "base/error.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "platform/staging.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/carry_namespaces.hpp"
#include "torvane-port-pack/carry_pass.hpp"
#include "torvane-port-pack/coverage.hpp"
#include "torvane-port-pack/json_files.hpp"
#include "torvane-port-pack/oracle_facts.hpp"
#include "torvane-port-pack/pack_resources.hpp"
#include "torvane-port-pack/port_files.hpp"
#include "torvane-port-pack/worldgen_rules.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

// Looks at the entry itself: a link to a folder is not a folder here, and neither is a path that
// is missing or can't be read.
bool is_folder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// The keys are sorted, so if any key starts with the prefix, the first one not below it does; no
// other has to be looked at.
template <class Map>
bool has_key_with_prefix(const Map& map, const std::string& prefix) {
    const auto it = map.lower_bound(prefix);
    return it != map.end() && std::string_view(it->first).starts_with(prefix);
}

// The facts' entries of the mod's own namespace: a mod the facts say nothing about gets none.
bool facts_name_mod(const oracle::Facts& facts, std::string_view mod_id) {
    // The colon ends the id, so a mod "foo" is not taken to be named by an entry such as
    // "foobar:lamp".
    const std::string prefix = fmt::format("{}:", mod_id);
    return has_key_with_prefix(facts.blocks, prefix) || has_key_with_prefix(facts.items, prefix);
}

// Gives the members of the top object by item id, with their values untouched. If an id is
// repeated, the last one wins.
base::Result<std::map<std::string, json::Value>> read_game_item_table(const fs::path& path) {
    TORVANE_TRY_ASSIGN(const std::string text, platform::read_text(path, oracle::facts_size_limit));
    auto document = json::parse(text);
    if (!document) return base::fail(fmt::format("{}: {}", base::display(path), document.error().text()));
    const json::Object* items = document->as_object();
    if (!items) return base::fail(fmt::format("{}: not a JSON object", base::display(path)));
    std::map<std::string, json::Value> table;
    for (const auto& [id, components] : *items) table.insert_or_assign(std::string(id.view()), components);
    return table;
}

base::Result<std::set<std::string, std::less<>>> read_block_templates(const fs::path& path) {
    TORVANE_TRY_ASSIGN(const std::string text, platform::read_text(path, oracle::facts_size_limit));
    auto document = json::parse(text);
    if (!document) return base::fail(fmt::format("{}: {}", base::display(path), document.error().text()));
    // A document that is no object, lacks "defaults" or has something else than an object there
    // ends in the same error. Only the member names are kept, as the set answers nothing but
    // whether an id exists.
    const json::Value* defaults = document->is_object() ? document->find("defaults") : nullptr;
    const json::Object* names = defaults ? defaults->as_object() : nullptr;
    if (!names) return base::fail("facts.json: no defaults");
    std::set<std::string, std::less<>> templates;
    for (const auto& member : *names) templates.emplace(member.first.view());
    return templates;
}

// The folder the carry rebuilds: plain folders all the way, so clearing its
// carry/ and outside/ can't reach through a link.
base::Result<fs::path> mod_folder_for(const fs::path& port, std::string_view key) {
    // The key comes from the inventory and becomes part of a path, so it is checked before it is
    // joined to anything.
    if (!is_plain_component(key)) return base::fail(fmt::format("{} is not a plain folder name", quoted_text(key)));
    const fs::path folder = port / "mods" / std::string(key);
    std::error_code error;
    // This call is content with a link that leads to a folder, which is why both levels are looked
    // at afterwards without following links.
    fs::create_directories(folder, error);
    if (error) return base::fail(base::file_error(folder, error.value()));
    if (!is_folder(port / "mods") || !is_folder(folder))
        return base::fail(fmt::format("{}: not a folder of the port", base::display(folder)));
    return folder;
}

std::string carried_line(std::string_view key, const carry::CarryReport& r) {
    return fmt::format("{}: {} files, {} recipes upgraded ({} kept), {} loot tables upgraded ({} added), {} item "
                       "definitions added, {} blocks ({} left out, {} with differences), {} items ({} left out), {} "
                       "convention tags, {} outside",
                       key, r.copied, r.recipes_upgraded, r.recipes_kept.size(), r.loot_tables_upgraded,
                       r.loot_tables_added, r.item_definitions_added, r.blocks.size(), r.blocks_unknown.size(),
                       r.differences.size(), r.items, r.items_unknown.size(), r.convention_tags, r.outside.size());
}

// A mod's carry is made out of sight, in a staging folder inside its mod
// folder, and put in place only when whole: a kill midway leaves the mod as
// the run found it, or without its carry, never half-carried with cut files
// under the names the game reads; the next run sweeps what it left. The old
// carry goes once the run has started, whatever comes of it.
base::Result<carry::CarryReport> carry_mod_whole(carry::CarryInputs in) {
    // An id that can't be carried goes straight to carry_mod with the mod's real folder, before
    // anything of an earlier run is touched here.
    if (!carry::is_carryable_mod_id(in.info.mod_id)) return carry::carry_mod(in);
    // Opened before anything is removed: a jar that can't be read returns its error with the
    // earlier carry still in place. The same open archive then serves the carry.
    TORVANE_TRY_ASSIGN(auto jar, open_archive(in.jar));
    const fs::path harness = in.mod_folder / "harness" / "result.json";
    std::error_code error;
    fs::remove(harness, error);
    // A result that was not there counts as removed; any other error stops before the old carry is
    // touched.
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return base::fail(fmt::format("{}: {}", base::display(harness), error.message()));
    // The sweep has to come before the new staging folder is made, so that it finds only what
    // earlier runs left behind.
    platform::sweep_staging_folders(in.mod_folder);
    TORVANE_TRY_ASSIGN(auto staged, platform::StagingFolder::make(in.mod_folder));
    // Kept because the next line points the inputs at the staging folder. The inputs are a copy,
    // so the caller's folder does not change.
    const fs::path final_folder = in.mod_folder;
    in.mod_folder = staged.path();
    in.archive = &jar;
    // A failed report is not returned at once, since the old folders have to be set aside in
    // either case.
    auto report = carry::carry_mod(in);
    // On success the old carry/ becomes old-carry in the staging folder and the new one takes its
    // place. On failure only the first half happens. A folder the new carry did not make stays
    // absent, so an old outside/ can't be mistaken for part of the new carry.
    for (std::string_view name : {"carry", "outside"}) {
        const fs::path there = final_folder / std::string(name);
        // Set aside into the staging folder, which takes it away when it goes.
        if (fs::exists(fs::symlink_status(there, error)))
            TORVANE_TRY(platform::rename_entry(there, staged.path() / fmt::format("old-{}", name)));
        if (report && fs::exists(fs::symlink_status(in.mod_folder / std::string(name), error)))
            TORVANE_TRY(platform::rename_entry(in.mod_folder / std::string(name), there));
    }
    // Moved last and without asking for success, so a report written by a carry that then failed
    // still reaches the mod folder.
    if (fs::exists(fs::symlink_status(in.mod_folder / "carry-report.json", error)))
        TORVANE_TRY(platform::rename_entry(in.mod_folder / "carry-report.json", final_folder / "carry-report.json"));
    return report;
}

}  // namespace

bool is_portable_content(const Record& record) { return record.class_ == "content" && record.tier == "data"; }

std::vector<std::string> portable_mod_keys(const std::vector<Record>& records) {
    std::vector<std::string> keys;
    for (const Record& record : records)
        if (is_portable_content(record) && record.jar) keys.push_back(record.key);
    return keys;
}

std::set<std::string> covered_namespaces(const std::vector<Record>& records, const std::vector<std::string>& keys,
                                         const fs::path& port) {
    std::set<std::string> covered;
    for (const Record& record : records) {
        if (!record.jar || !record.info) continue;
        const bool now = std::find(keys.begin(), keys.end(), record.key) != keys.end();
        // The key is tested before it goes into the path; one that is no plain name can't have
        // been carried by an earlier run.
        if (now || (is_plain_component(record.key) && is_folder(port / "mods" / record.key / "carry")))
            covered.insert(record.info->mod_id);
    }
    covered.insert("minecraft");
    return covered;
}

// Records without a jar count too, so the namespace of a mod that can't be carried is still known
// as that mod's.
std::set<std::string> known_mod_names(const std::vector<Record>& records) {
    std::set<std::string> names;
    for (const Record& record : records) {
        names.insert(record.key);
        if (record.info) names.insert(record.info->mod_id);
    }
    return names;
}

std::set<std::string> contested_namespaces(const std::map<std::string, std::vector<std::string>>& claims,
                                           const Say& note) {
    std::set<std::string> contested;
    for (const auto& [ns, mods] : claims) {
        // A single claimant keeps its namespace without a word. With claims {"shared": ["a", "b"]}
        // the note names "a, b" and "shared" is contested.
        if (mods.size() < 2) continue;
        std::string claimants;
        for (const std::string& mod : mods) claimants += (claimants.empty() ? "" : ", ") + mod;
        if (note) note(fmt::format("namespace {} is claimed by {}: left to none of them", ns, claimants));
        contested.insert(ns);
    }
    return contested;
}

base::Result<std::uint64_t> carry_portable_mods(const fs::path& port, const std::optional<fs::path>& game,
                                                const std::vector<std::string>& selection, const Say& say_line) {
    const Say say = [&](std::string_view line) {
        if (say_line) say_line(line);
    };
    TORVANE_TRY_ASSIGN(const auto records, read_json_or_error<std::vector<Record>>(port / "inventory.json"));

    std::optional<oracle::Facts> facts;
    const fs::path facts_file = port / "oracle" / "facts.json";
    std::error_code error;
    // Missing facts are fine and the carry goes on without them. An entry that is there, even a
    // link that leads nowhere, has to load, or the whole call fails.
    if (fs::exists(fs::symlink_status(facts_file, error))) {
        TORVANE_TRY_ASSIGN(facts, oracle::load_facts(facts_file));
        if (game) {
            // The game's items only add to loaded facts, so they are not read without them, and
            // failing to read them costs no more than a message.
            if (auto items = read_game_item_table(*game / "items.json"))
                facts->game_items = std::move(*items);
            else
                say(fmt::format("items patched without the game's tables: {}", items.error().message()));
        }
        say(fmt::format("oracle facts: {} blocks, {} items", facts->blocks.size(), facts->items.size()));
    }
    // Unset means no limit on templates. An empty set would be something else: it would refuse
    // every id.
    std::optional<std::set<std::string, std::less<>>> templates;
    if (game) {
        if (auto read = read_block_templates(*game / "facts.json"))
            templates = std::move(*read);
        else
            say(fmt::format("templates not limited to the game's blocks: {}", read.error().message()));
    }

    // These point into `records`, which is const and outlives both loops over them.
    std::vector<const Record*> selected;
    std::vector<std::string> selected_keys;
    for (const Record& record : records) {
        // An empty selection takes class "content" whatever the tier, while a given one goes by
        // key alone, whatever the class. A selected key the inventory does not have is passed over
        // silently.
        const bool chosen = selection.empty()
                                ? record.class_ == "content"
                                : std::find(selection.begin(), selection.end(), record.key) != selection.end();
        if (!chosen) continue;
        selected.push_back(&record);
        selected_keys.push_back(record.key);
    }
    const worldgen::LoaderBiomeTags biome_tags = worldgen::read_loader_biome_tags(port);
    // Settled before any carry: a selected mod with a jar counts as covered for the others even if
    // its own carry fails later.
    const std::set<std::string> covered = covered_namespaces(records, selected_keys, port);
    const std::set<std::string> known = known_mod_names(records);
    const auto is_known = [&known](std::string_view name) { return known.contains(std::string(name)); };
    // A namespace two mods would take as their own is left to neither.
    std::map<std::string, std::vector<std::string>> claims;
    for (const Record* record : selected) {
        if (!record->jar || !record->info) continue;
        auto found = carry::scan_jar_namespaces(*record->jar, record->info->mod_id, is_known);
        // A jar that can't be scanned makes no claims, but its carry is still tried below and says
        // its own error.
        if (!found) continue;
        for (std::string& ns : *found) claims[std::move(ns)].push_back(record->key);
    }
    const std::set<std::string> contested = contested_namespaces(claims, say);

    const carry::NamespaceTest covered_test = [&covered](std::string_view ns) {
        return covered.contains(std::string(ns));
    };
    // A contested namespace is answered like one of a known mod, which is how each claimant is
    // kept from taking it.
    const carry::NamespaceTest provided_test = [&](std::string_view ns) {
        return is_known(ns) || contested.contains(std::string(ns));
    };
    std::function<bool(std::string_view)> template_ok;
    if (templates) template_ok = [&templates](std::string_view id) { return templates->contains(id); };

    const fs::path mods = port / "mods";
    std::uint64_t carried = 0;
    for (const Record* record : selected) {
        if (!record->jar || !record->info) {
            // Missing jars are said only for mods that were asked for by name.
            if (!selection.empty())
                say(fmt::format("{}: no jar (put it in {})", record->key, base::display(port / "jars" / "")));
            continue;
        }
        auto folder = mod_folder_for(port, record->key);
        if (!folder) {
            say(fmt::format("{}: {}", record->key, folder.error().message()));
            continue;
        }
        // Null both without facts and with facts that have no block or item of this mod, so facts
        // about other mods are not taken as word on this one.
        const oracle::Facts* own_facts = facts && facts_name_mod(*facts, record->info->mod_id) ? &*facts : nullptr;
        auto report = carry_mod_whole(
            {*record->jar, *record->info, *folder, own_facts, template_ok, covered_test, provided_test, &biome_tags});
        if (!report) {
            say(fmt::format("{}: {}", record->key, report.error().message()));
            continue;
        }
        ++carried;
        say(carried_line(record->key, *report));
    }
    say(fmt::format("{} mods carried over into {}", carried, base::display(mods)));
    return carried;
}

base::Result<PortResult> run_port(const PortRun& run) {
    const Say say = [&](std::string_view line) {
        if (run.say) run.say(line);
    };
    // An inventory that can't be read is treated like a missing one: the pack is classified anew,
    // with the web if the run has it.
    auto records = read_json_or_error<std::vector<Record>>(run.port / "inventory.json");
    if (!records) {
        TORVANE_TRY_ASSIGN(records, classify_pack(run.port, run.web, say));
    }
    // Stands in when the run has no Web, for the calls that take a reference. It is static, so the
    // reference stays valid, and classify_pack still gets the plain pointer, which may be null.
    static const Web offline;
    const Web& web = run.web ? *run.web : offline;
    TORVANE_TRY(fetch_indexed_resource_packs(run.port, web, run.places.allowed_prefixes, say));
    PortResult result;
    TORVANE_TRY_ASSIGN(result.fetched,
                       fetch::fetch_jars(run.port, *records, run.source, is_portable_content, web, run.places, say));
    // Classified again because the jars just fetched can change what the records say; this time
    // without a Web.
    TORVANE_TRY_ASSIGN(const auto again, classify_pack(run.port, nullptr, say));
    // An empty list must not reach carry_portable_mods, where an empty selection means every
    // content mod.
    const std::vector<std::string> keys = portable_mod_keys(again);
    if (keys.empty())
        say("no portable mod has its jar: nothing to carry over");
    else
        TORVANE_TRY(carry_portable_mods(run.port, run.game, keys, say));
    // Comes last, so that the rows are made from the port folder as the carry left it.
    TORVANE_TRY_ASSIGN(result.coverage, write_coverage(run.port, say));
    return result;
}

}  // namespace torvane_port_pack
