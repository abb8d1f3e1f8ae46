/*
 * Turns a port's pack.json into a sorted list of records and writes it as JSON and CSV.
 * classify_pack runs the steps in order: it reads the pack, refreshes the Modrinth cache when it
 * can, has build_records fill the records, writes both inventory files and then reports tallies.
 * build_records prefers what a jar says over the pack file and Modrinth, and resolves dependencies
 * only once the last file has its key. assign_layers then ranks the mods so that, cycles aside,
 * one stands above those it needs.
 */
#include "torvane-port-pack/classify_pack.hpp"

#include <algorithm>
#include <set>
#include <unordered_map>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/quoting.hpp"
#include "platform/entries.hpp"
#include "platform/files.hpp"
#include "platform/path_steps.hpp"
#include "torvane-port-pack/census.hpp"
#include "torvane-port-pack/classify.hpp"
#include "torvane-port-pack/coverage.hpp"
#include "torvane-port-pack/json_files.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

// Null comes back for a null or non-object value, for a missing name and for a value that is no
// string, so callers can chain lookups into optional JSON without testing each step.
const json::String* text_of(const json::Value* value, std::string_view name) {
    const json::Value* found = value && value->is_object() ? value->find(name) : nullptr;
    return found ? found->as_string() : nullptr;
}

std::string text_or_empty(const json::Value* value, std::string_view name) {
    const json::String* found = text_of(value, name);
    return found ? found->str() : std::string();
}

// Items that are no strings are skipped, and `out` keeps what it held, so two calls gather both
// category lists in one vector.
void append_texts(const json::Value* project, std::string_view name, std::vector<std::string>& out) {
    const json::Value* list = project && project->is_object() ? project->find(name) : nullptr;
    if (const json::Array* items = list ? list->as_array() : nullptr)
        for (const json::Value& item : *items)
            if (const json::String* text = item.as_string()) out.push_back(text->str());
}

bool is_plain_file(const fs::path& path) {
    auto info = platform::followed_entry_info(path);
    return info && info->kind == platform::EntryKind::File;
}

// Strips the ending as often as it is there: a.jar.jar gives a. The test is case-sensitive, so
// a.JAR stays whole.
std::string key_from_file_name(std::string_view name) {
    while (name.ends_with(".jar")) name.remove_suffix(4);
    return std::string(name);
}

const std::string& field_of(const Record& record, TallyField field) {
    switch (field) {
        case TallyField::class_: return record.class_;
        case TallyField::tier: return record.tier;
        case TallyField::confidence: return record.confidence;
        case TallyField::source: return record.source;
    }
    return record.class_;
}

}  // namespace

// Quotes a field only if it holds a comma, a quote or a line feed, and doubles each quote inside:
// a,"b" becomes "a,""b""".
std::string csv_field(std::string_view text) {
    if (text.find_first_of(",\"\n") == std::string_view::npos) return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string quoted_text(std::string_view text) { return base::debug_quoted(text, {.short_nul = false, .code_points = false}); }

std::string pair_list(const std::vector<std::pair<std::string, std::uint64_t>>& pairs) {
    std::string out = "[";
    for (std::size_t i = 0; i < pairs.size(); ++i)
        out += fmt::format("{}({}, {})", i ? ", " : "", quoted_text(pairs[i].first), pairs[i].second);
    return out + "]";
}

std::string count_map(const std::map<std::string, std::uint64_t>& counts) {
    std::string out = "{";
    bool first = true;
    for (const auto& [key, count] : counts) {
        out += fmt::format("{}{}: {}", first ? "" : ", ", quoted_text(key), count);
        first = false;
    }
    return out + "}";
}

// Works in passes, since a key may come before its dependency in map order; a pass that gives no
// layer ends the loop. A layer is one more than the highest among the dependencies, or 0 without
// any: with c needing b and b needing a, a gets 0, b 1 and c 2.
std::map<std::string, std::uint64_t> assign_layers(const std::map<std::string, std::vector<std::string>>& graph) {
    std::map<std::string, std::uint64_t> layers;
    for (bool gave = true; gave;) {
        gave = false;
        for (const auto& [key, depends] : graph) {
            if (layers.contains(key)) continue;
            std::uint64_t layer = 0;
            bool ready = true;
            for (const std::string& dependency : depends) {
                // A dependency on itself or on a key outside the graph could never get a layer
                // first, so neither holds the key back.
                if (dependency == key || !graph.contains(dependency)) continue;
                const auto found = layers.find(dependency);
                if (found == layers.end()) {
                    ready = false;
                    break;
                }
                layer = std::max(layer, found->second + 1);
            }
            if (!ready) continue;
            layers[key] = layer;
            gave = true;
        }
    }
    // What has no layer by now stands in a cycle or needs a mod that does. It all shares the layer
    // above the highest one given: with x at 0 and a and b needing each other, a and b both get 1.
    // The highest is taken before the map grows, or the leftovers would climb over one another.
    std::optional<std::uint64_t> highest;
    for (const auto& [key, layer] : layers) highest = std::max(highest.value_or(0), layer);
    for (const auto& [key, depends] : graph) layers.try_emplace(key, highest ? *highest + 1 : 0);
    return layers;
}

// Works in two rounds, as a dependency may name a file later in the pack: the first fills the
// records and key_of_project, the second turns project ids into keys. required[i] belongs to
// records[i], so the sort has to wait until the second round is done.
std::vector<Record> build_records(const Pack& pack, const Cache& cache, const fs::path& port) {
    const ReviewedTable table = reviewed_table();
    std::unordered_map<std::string, std::string> key_of_project;
    std::vector<Record> records;
    std::vector<std::vector<std::string>> required;
    records.reserve(pack.files.size());
    for (const PackFile& file : pack.files) {
        Record record;
        const std::string_view file_name = file.file_name();
        std::optional<fs::path> jar = file.jar;
        // A name that is no plain file name would reach outside jars/.
        if (!jar && is_plain_component(file_name)) jar = port / "jars" / std::string(file_name);
        std::optional<JarInfo> census;
        // record.jar is set even if the census fails, since the coverage texts ask only whether
        // the jar is here. The census then stays empty, and the pack file and Modrinth fill the
        // fields.
        if (jar && is_plain_file(*jar)) {
            record.jar = *jar;
            if (auto read = census_jar(*jar)) census = std::move(*read);
        }
        const std::string sha1 = file.sha1.value_or("");
        const json::Value* project = cache.project_for_sha1(sha1);
        const json::Value* version = cache.version_for_sha1(sha1);
        const std::string slug = text_or_empty(project, "slug"), title = text_or_empty(project, "title");

        // Dependencies are matched against this key, so the jar's own mod id comes first, and the
        // file name is the last resort.
        if (census && !census->mod_id.empty())
            record.key = census->mod_id;
        else if (file.mod_id)
            record.key = *file.mod_id;
        else if (!slug.empty())
            record.key = slug;
        else
            record.key = key_from_file_name(file_name);
        if (census && !census->name.empty())
            record.name = census->name;
        else if (!title.empty())
            record.name = title;
        else
            record.name = file.name.value_or("");
        if (census)
            record.version = census->version;
        else if (const json::String* number = text_of(version, "version_number"))
            record.version = number->str();
        else
            record.version = file.version.value_or("");
        record.path = file.path;
        // Both sides come from one source: if the pack file has no client value, the project gives
        // client and server together.
        if (project && file.client.empty()) {
            record.client = text_or_empty(project, "client_side");
            record.server = text_or_empty(project, "server_side");
        } else {
            record.client = file.client;
            record.server = file.server;
        }
        append_texts(project, "categories", record.categories);
        append_texts(project, "additional_categories", record.categories);
        record.source = project ? "modrinth" : file.curseforge ? "curseforge" : "file";
        if (census && !census->license.empty())
            record.license = census->license;
        else if (const json::String* id = project && project->is_object() ? text_of(project->find("license"), "id") : nullptr)
            record.license = id->str();
        else
            record.license = "unknown";
        if (census) record.depends = census->depends;

        if (auto hit = reviewed_lookup(table, {record.key, slug, record.name})) {
            record.class_ = hit->first;
            record.tier = hit->second;
            record.confidence = "known";
        } else {
            // Filled by position, so the order must follow the fields of GuessInput. The content
            // count is a sum: 3 blockstates, 2 item models and 1 recipe give 6.
            const GuessInput input{census.has_value(),
                                   census ? census->census.classes : 0,
                                   census ? census->census.blockstates + census->census.item_models + census->census.recipes : 0,
                                   file.top_folder(),
                                   record.client,
                                   record.server,
                                   &record.categories};
            Classification guess = guess_classification(input);
            record.class_ = std::move(guess.class_);
            record.tier = std::move(guess.tier);
            record.confidence = std::move(guess.confidence);
        }
        if (const json::String* id = text_of(project, "id")) key_of_project[id->str()] = record.key;
        required.push_back(required_dependency_projects(cache, sha1));
        record.info = std::move(census);
        records.push_back(std::move(record));
    }
    std::set<std::string> keys;
    for (const Record& record : records) keys.insert(record.key);
    for (std::size_t i = 0; i < records.size(); ++i) {
        Record& record = records[i];
        // Modrinth's required projects stand in when the jar named no dependencies. A project in
        // the pack becomes its key; another gets the prefix and lands in `missing`, unless some
        // key reads the same.
        if (record.depends.empty())
            for (const std::string& id : required[i]) {
                const auto found = key_of_project.find(id);
                record.depends.push_back(found != key_of_project.end() ? found->second : "modrinth:" + id);
            }
        std::vector<std::string> known;
        // The strings are moved out of record.depends here, which is why the list is replaced
        // right after.
        for (std::string& dependency : record.depends)
            (keys.contains(dependency) ? known : record.missing).push_back(std::move(dependency));
        record.depends = std::move(known);
    }
    const auto layers = assign_layers(dependency_graph(records));
    // Cannot throw: the graph has an entry for each record's key, and assign_layers leaves no key
    // of the graph without a layer.
    for (Record& record : records) record.layer = layers.at(record.key);
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        return a.key < b.key;
    });
    return records;
}

// The heading, the list of members and the closing layer must keep the same order. Each text
// brings its own comma, so the layer ends the line without one.
std::string inventory_csv(const std::vector<Record>& records) {
    std::string out = "mod_id,name,version,class,tier,confidence,source,license,client,server,layer\n";
    for (const Record& r : records) {
        for (const std::string* text : {&r.key, &r.name, &r.version, &r.class_, &r.tier, &r.confidence, &r.source,
                                        &r.license, &r.client, &r.server})
            out += csv_field(*text) + ",";
        out += fmt::format("{}\n", r.layer);
    }
    return out;
}

// The map puts the values in byte order, and the stable sort by count keeps it among equals: b 2,
// a 2, c 5 come out as c 5, a 2, b 2.
std::vector<std::pair<std::string, std::uint64_t>> tally_by(const std::vector<Record>& records, TallyField field) {
    std::map<std::string, std::uint64_t> counts;
    for (const Record& record : records) ++counts[field_of(record, field)];
    std::vector<std::pair<std::string, std::uint64_t>> pairs(counts.begin(), counts.end());
    std::stable_sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return pairs;
}

base::Result<std::vector<Record>> classify_pack(const fs::path& port, const Web* web, const Say& say) {
    auto tell = [&](const std::string& line) {
        if (say) say(line);
    };
    TORVANE_TRY_ASSIGN(const Pack pack, read_json_or_error<Pack>(port / "pack.json"));
    Cache cache = read_modrinth_cache(port / "modrinth.json");
    if (web) {
        std::vector<std::string> digests;
        for (const PackFile& file : pack.files)
            if (file.sha1) digests.push_back(*file.sha1);
        // A failed lookup is only told, so the run goes on with the cache and modrinth.json is
        // left alone. A failed write of that file does end the run.
        if (auto looked = modrinth_lookup(cache, digests, *web); !looked)
            tell(fmt::format("Modrinth not reached, classifying offline: {}", looked.error().message()));
        else
            TORVANE_TRY(platform::write_atomically(port / "modrinth.json", modrinth_cache_json(cache)));
    }
    std::vector<Record> records = build_records(pack, cache, port);
    TORVANE_TRY(write_json_or_error(port / "inventory.json", records));
    TORVANE_TRY(write_named_text(port, "inventory.csv", inventory_csv(records)));
    const auto jars = std::count_if(records.begin(), records.end(), [](const Record& r) { return r.jar.has_value(); });
    tell(fmt::format("{} files, {} jars read", records.size(), jars));
    for (const auto& [name, field] : {std::pair{"class", TallyField::class_}, std::pair{"tier", TallyField::tier},
                                      std::pair{"confidence", TallyField::confidence}, std::pair{"source", TallyField::source}})
        tell(fmt::format("{}: {}", name, pair_list(tally_by(records, field))));
    std::vector<std::uint64_t> per_layer;
    std::size_t missing = 0;
    for (const Record& record : records) {
        // Grows the list to the layer's index, new places starting at 0: layers 0, 0 and 1 give
        // [2, 1].
        if (per_layer.size() <= record.layer) per_layer.resize(record.layer + 1);
        ++per_layer[record.layer];
        missing += record.missing.size();
    }
    tell(fmt::format("layers: [{}]", fmt::join(per_layer, ", ")));
    if (missing > 0) tell(fmt::format("{} required dependencies are not in the pack (see inventory.json)", missing));
    return records;
}

}  // namespace torvane_port_pack
