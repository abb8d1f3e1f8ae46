/*
 * Reads world-generation data out of mod jars and prepares the values and id lists that mapping
 * steps use. The collectors walk a jar's entry names, pick files by folder and read them through
 * read_jar_json under one budget per jar; a file that can't be read or parsed is skipped without
 * an error. They return maps by id, in which attach_piece_counts and close_convention_tags look
 * things up. The other functions work on single JSON values or texts, and settings that can't be
 * kept are counted in a CountMap owned by the caller.
 */
#include "torvane-port-pack/worldgen_rules.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "json/reader.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/capped.hpp"
#include "torvane-port-pack/carry_documents.hpp"

namespace torvane_port_pack::worldgen {

// One tag or non-text element voids the whole list, so a partial list can't pass for a complete
// one. An empty list gives an empty vector, not nullopt.
std::optional<std::vector<std::string>> plain_pool_ids(const json::Array& pools) {
    std::vector<std::string> ids;
    for (const auto& pool : pools) {
        const auto* text = pool.as_string();
        if (!text || text->starts_with('#')) return std::nullopt;
        ids.push_back(text->str());
    }
    return ids;
}

std::vector<json::Value> condition_branches(const json::Value& processor) {
    std::vector<json::Value> branches;
    if (const auto* object = processor.as_object())
        for (const auto& [name, value] : *object)
            if (name == "then" || name == "else") branches.push_back(value);
    return branches;
}

std::vector<json::Value> random_processor_lists(const json::Value& processor) {
    std::vector<json::Value> lists;
    const auto* entries = processor.find("processor_lists");
    if (!entries || !entries->is_array()) return lists;
    for (const auto& entry : *entries->as_array())
        if (const auto* data = entry.find("data"); data && !data->is_string()) lists.push_back(*data);
    return lists;
}

std::vector<std::string> tag_entry_ids(const json::Value& values) {
    std::vector<std::string> ids;
    const auto* list = values.as_array();
    if (!list) return ids;
    for (const auto& entry : *list) {
        if (const auto* text = entry.as_string()) {
            ids.push_back(text->str());
        } else if (const auto* id = entry.find("id"); id && id->is_string()) {
            ids.push_back(id->as_string()->str());
        }
    }
    return ids;
}

std::vector<std::string> ids_in_namespace(const std::vector<std::string>& ids, std::string_view ns) {
    std::vector<std::string> kept;
    for (const auto& id : ids) {
        const auto colon = id.find(':');
        // An id without a namespace is dropped, not read as a minecraft one: with ns "abc", the
        // ids "stone", "abc:x" and "def:y" leave just "abc:x".
        if (colon == std::string::npos) continue;
        const std::string_view before = std::string_view(id).substr(0, colon);
        if (before == "minecraft" || before == ns) kept.push_back(id);
    }
    return kept;
}

std::set<std::pair<std::string, std::string>> state_property_pairs(std::string_view text) {
    std::set<std::pair<std::string, std::string>> pairs;
    // The bound is <= and a missing comma counts as one at text.size(), so the last piece is
    // handled too and from then moves past the end. For "a=1,b=2" from goes 0, 4, 8. An empty text
    // makes one pass and yields nothing.
    for (std::size_t from = 0; from <= text.size();) {
        auto comma = text.find(',', from);
        if (comma == std::string_view::npos) comma = text.size();
        const auto piece = text.substr(from, comma - from);
        // Splits at the first equals sign, so "a=b=c" gives "a" and "b=c". A piece without one is
        // skipped, and blanks are not trimmed.
        if (const auto equals = piece.find('='); equals != std::string_view::npos)
            pairs.emplace(piece.substr(0, equals), piece.substr(equals + 1));
        from = comma + 1;
    }
    return pairs;
}

json::Value structure_set_entry(std::string_view id, std::uint32_t weight) {
    json::Object entry;
    entry.emplace_back("structure", json::Value(id));
    entry.emplace_back("weight", json::Value(static_cast<std::uint64_t>(weight)));
    return json::Value(std::move(entry));
}

const std::vector<std::string_view>& ctov_outpost_kinds() {
    static const std::vector<std::string_view> kinds = {"beach",    "dark_forest", "desert", "jungle",
                                                        "badlands", "mountain",    "plains", "savanna",
                                                        "snowy",    "swamp",       "taiga"};
    return kinds;
}

const std::vector<std::string_view>& ctov_village_kinds() {
    static const std::vector<std::string_view> kinds = {
        "beach",         "christmas", "desert",      "desert_oasis",     "dark_forest", "jungle",
        "jungle_tree",   "mesa",      "mesa_fortified", "mountain",      "mountain_alpine", "mushroom",
        "plains",        "plains_fortified", "savanna", "savanna_na",   "snowy_igloo", "swamp",
        "swamp_fortified", "taiga",   "taiga_fortified"};
    return kinds;
}

const std::vector<std::pair<std::string_view, std::uint32_t>>& ctov_village_sizes() {
    static const std::vector<std::pair<std::string_view, std::uint32_t>> sizes = {
        {"small", 10}, {"medium", 4}, {"large", 1}};
    return sizes;
}

std::vector<WeightedId> ctov_outpost_pool_ids(const std::vector<std::string_view>& kinds) {
    std::vector<WeightedId> ids;
    for (auto kind : kinds) ids.emplace_back(fmt::format("ctov:pillager_outpost_{}", kind), 1);
    return ids;
}

// Pairs each size with each of the 21 village kinds, so the three sizes of ctov_village_sizes give
// 63 ids. The first is "ctov:small/village_beach" with weight 10.
std::vector<WeightedId> ctov_village_pool_ids(const std::vector<std::pair<std::string_view, std::uint32_t>>& sizes) {
    std::vector<WeightedId> ids;
    for (const auto& [size, weight] : sizes)
        for (auto kind : ctov_village_kinds()) ids.emplace_back(fmt::format("ctov:{}/village_{}", size, kind), weight);
    return ids;
}

std::vector<StructureSetAddition> known_structure_set_additions(std::string_view ns) {
    if (ns != "ctov") return {};
    return {
        {"pillager_outposts", "minecraft:pillager_outposts", ctov_outpost_pool_ids(ctov_outpost_kinds())},
        {"villages", "minecraft:villages", ctov_village_pool_ids(ctov_village_sizes())},
    };
}

}  // namespace torvane_port_pack::worldgen

namespace torvane_port_pack::worldgen {

namespace {

// Data files of one jar, read as the collectors need them: capped per entry
// and within one budget, as UTF-8 JSON; what cannot be read is passed over.
std::optional<json::Value> read_jar_json(const platform::zip::Archive& jar, std::uint64_t index, std::uint64_t& budget,
                                         bool skip_marks = false) {
    auto entry = jar.open_entry(index);
    if (!entry) return std::nullopt;
    auto text = read_entry_text_capped(budget, entry_reader(*entry), jar.declared_size(index), entry_cap);
    if (!text) return std::nullopt;
    // Without skip_marks a leading byte order mark reaches the parser as part of the text. The
    // loop also removes a repeated mark. body is a view into text, which has to stay alive until
    // the parse is done.
    std::string_view body = *text;
    while (skip_marks && body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    auto value = json::parse(body);
    if (!value) return std::nullopt;
    return std::move(*value);
}

}  // namespace

std::optional<json::Value> convert_piece_count(const json::Value& entry) {
    const auto* name = entry.find("nbt_piece_name");
    if (!name || !name->is_string()) return std::nullopt;
    json::Object out;
    out.emplace_back("name", *name);
    // Each limit is optional: one that is missing or no number is left out and the entry stays.
    // {"nbt_piece_name": "a:b", "always_spawn_this_many": 1} becomes {"name": "a:b", "required":
    // 1}.
    for (auto [from, to] : {std::pair{"always_spawn_this_many", "required"}, std::pair{"never_spawn_more_than_this_many", "max"},
                            std::pair{"minimum_distance_from_center_piece", "min_depth"}})
        if (const auto* n = entry.find(from); n && n->is_number()) out.emplace_back(to, *n);
    return json::Value(std::move(out));
}

// The structure needs its "torvane:piece_limited" object before this call; without it, or without
// counts for the id, nothing changes. An empty list of counts is still set and returns true.
bool attach_piece_counts(std::string_view id, json::Value& structure, const PieceCounts& counts) {
    auto found = counts.find(std::string(id));
    auto* limited = structure.find("torvane:piece_limited");
    if (found == counts.end() || !limited || !limited->is_object()) return false;
    limited->set("pieces", json::Value(found->second));
    return true;
}

PieceCounts collect_piece_limits(const platform::zip::Archive& jar) {
    PieceCounts counts;
    std::uint64_t budget = archive_budget;
    for (std::uint64_t index = 0; index < jar.count(); ++index) {
        auto name = jar.name(index);
        // "data/" and ".json" take 10 characters together, so the length test keeps size() - 10
        // below from wrapping around.
        if (!name || name->size() <= 9 || !name->starts_with("data/") || !name->ends_with(".json")) continue;
        // "data/abc/msl_pieces_spawn_counts/fort/keep.json" leaves
        // "abc/msl_pieces_spawn_counts/fort/keep", which is split at its first slash into
        // namespace and sub-path.
        const std::string_view rest = std::string_view(*name).substr(5, name->size() - 10);
        const auto slash = rest.find('/');
        if (slash == std::string_view::npos) continue;
        const std::string_view ns = rest.substr(0, slash), sub = rest.substr(slash + 1);
        const bool rs = sub.starts_with("rs_pieces_spawn_counts/"), msl = sub.starts_with("msl_pieces_spawn_counts/");
        if (!rs && !msl) continue;
        auto value = read_jar_json(jar, index, budget);
        if (!value) continue;
        std::string target;
        // An rs file names its target inside and is skipped without that name. An msl file's
        // target comes from its path: 24 is the length of "msl_pieces_spawn_counts/", so
        // "abc/msl_pieces_spawn_counts/fort/keep" gives "abc:fort/keep".
        if (rs) {
            const auto* named = value->find("target_structure");
            if (!named || !named->is_string()) continue;
            target = named->as_string()->str();
        } else {
            target = std::string(ns) + ":" + std::string(sub.substr(24));
        }
        json::Array converted;
        if (const auto* pieces = value->find("pieces_spawn_counts"); pieces && pieces->is_array())
            for (const auto& piece : *pieces->as_array())
                if (auto entry = convert_piece_count(piece)) converted.push_back(std::move(*entry));
        // A later file for the same target replaces the earlier one; the lists are not joined. A
        // file without a usable list counts as an empty one.
        counts.insert_or_assign(target, std::move(converted));
    }
    return counts;
}

StructureSetTags collect_structure_set_tags(const platform::zip::Archive& jar) {
    static constexpr std::string_view marker = "/tags/worldgen/structure_set/";
    StructureSetTags tags;
    std::uint64_t budget = archive_budget;
    for (std::uint64_t index = 0; index < jar.count(); ++index) {
        auto name = jar.name(index);
        if (!name || name->size() <= 4 || !name->starts_with("data/")) continue;
        // Searching from 5 leaves the slash of "data/" out of the match, so at - 5 below can't
        // wrap around. "data/abc/tags/worldgen/structure_set/forts.json" matches at 8 and becomes
        // the tag id "abc:forts".
        const auto at = name->find(marker, 5);
        if (at == std::string::npos) continue;
        const std::string_view after = std::string_view(*name).substr(at + marker.size());
        if (after.size() < 5 || !after.ends_with(".json")) continue;
        auto value = read_jar_json(jar, index, budget, true);
        if (!value) continue;
        const auto* values = value->find("values");
        // A readable file without "values" is kept as a tag with no members, which differs from a
        // tag the jar doesn't have.
        tags.insert_or_assign(name->substr(5, at - 5) + ":" + std::string(after.substr(0, after.size() - 5)),
                              values ? tag_entry_ids(*values) : std::vector<std::string>{});
    }
    return tags;
}

bool rename_block_state_keys(json::Value& value) {
    if (std::as_const(value).as_array()) {
        bool changed = false;
        // The |= evaluates its right side each time; a short-circuiting || would stop renaming
        // after the first changed element.
        for (auto& each : *value.as_array()) changed |= rename_block_state_keys(each);
        return changed;
    }
    const auto* object = std::as_const(value).as_object();
    if (!object) return false;
    const auto* name = std::as_const(value).find("Name");
    // The shape alone decides: a text "Name" and no member besides "Name" and "Properties".
    // {"Name": "minecraft:oak_log", "Count": 1} is therefore no state, and its members are
    // searched instead.
    bool only_state = name && name->is_string();
    for (const auto& [key, member] : *object) only_state = only_state && (key == "Name" || key == "Properties");
    if (only_state) {
        // Each value is taken out under its old key before it is set under the new one, so the
        // state doesn't end up with both. The contents of "Properties" are not searched further.
        if (auto taken = carry::take_member(value, "Name")) value.set("id", std::move(*taken));
        if (auto taken = carry::take_member(value, "Properties")) value.set("properties", std::move(*taken));
        return true;
    }
    bool changed = false;
    for (auto& [key, member] : *value.as_object()) changed |= rename_block_state_keys(member);
    return changed;
}

// Texts that differ just in the order of their pieces come out equal. No piece is dropped: "b,a,b"
// gives "a,b,b", "b,,a" gives ",a,b", and an empty text stays empty.
std::string sorted_csv(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t from = 0;;) {
        const auto comma = text.find(',', from);
        pieces.push_back(text.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    std::sort(pieces.begin(), pieces.end());
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += ',';
        out += pieces[i];
    }
    return out;
}

}  // namespace torvane_port_pack::worldgen

namespace torvane_port_pack::worldgen {

namespace {

// Decides whether a setting counts as lost. Missing, null, false and an object of type
// "yungsapi:none" do not; other values do, including 0, an empty text and an empty list.
bool in_use(const json::Value* v) {
    if (!v || v->is_null()) return false;
    if (const auto* b = v->as_bool()) return *b;
    if (v->is_object()) {
        const auto* type = v->find("type");
        return !(type && type->is_string() && *type->as_string() == "yungsapi:none");
    }
    return true;
}

void note_losses(std::string_view type, const json::Value& value, std::initializer_list<std::string_view> keys,
                 CountMap& rules_lost) {
    // The counter's name joins type and key, as in "yungsapi:yung_jigsaw max_y", so each setting
    // is counted apart.
    for (auto key : keys)
        if (in_use(value.find(key))) bump_count(rules_lost, std::string(type) + " " + std::string(key));
}

}  // namespace

// Accepts or refuses as a whole and repairs nothing: an accepted value comes back unchanged,
// further members included. Which words "top" and "bottom" hold is not tested, just that they are
// texts.
std::optional<json::Value> convert_terrain_adaptation(json::Value adaptation, CountMap& rules_lost) {
    auto whole = [&](std::string_view key) {
        const auto* v = adaptation.find(key);
        return v && (v->as_u64() != nullptr);
    };
    auto text = [&](std::string_view key) {
        const auto* v = adaptation.find(key);
        return v && v->is_string();
    };
    if (whole("kernel_size") && whole("kernel_distance") && text("top") && text("bottom")) return adaptation;
    bump_count(rules_lost, "enhanced_terrain_adaptation");
    return std::nullopt;
}

json::Value default_terrain_adaptation() {
    json::Object out;
    out.emplace_back("kernel_size", json::Value(0));
    out.emplace_back("kernel_distance", json::Value(0));
    out.emplace_back("top", "none");
    out.emplace_back("bottom", "none");
    return json::Value(std::move(out));
}

// The result tells the type, not whether anything was lost: a structure using none of the four
// settings also returns true.
bool note_yung_jigsaw_losses(std::string_view kind, const json::Value& structure, CountMap& rules_lost) {
    const auto* type = structure.find("type");
    if (kind != "structure" || !type || !type->is_string() || *type->as_string() != "yungsapi:yung_jigsaw") return false;
    note_losses("yungsapi:yung_jigsaw", structure, {"adapt_noise", "max_y", "min_y", "enhanced_terrain_adaptation"},
                rules_lost);
    return true;
}

bool note_yung_element_losses(const json::Value& element, CountMap& rules_lost) {
    const auto* type = element.find("element_type");
    if (!type || !type->is_string() || *type->as_string() != "yungsapi:yung_single_element") return false;
    note_losses("yungsapi:yung_single_element", element, {"condition", "enhanced_terrain_adaptation", "modifiers"},
                rules_lost);
    return true;
}

}  // namespace torvane_port_pack::worldgen

namespace torvane_port_pack::worldgen {

// Checks one part at a time, up to the next slash or the end. An empty path, a leading or trailing
// slash and "a//b" give an empty part and fail; capitals, colons and backslashes fail the
// character test.
bool is_plain_resource_path(std::string_view path) {
    for (std::size_t from = 0;;) {
        const auto slash = path.find('/', from);
        const auto part = path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')) return false;
        if (slash == std::string_view::npos) return true;
        from = slash + 1;
    }
}

LoaderBiomeTags read_loader_biome_tags(const std::filesystem::path& folder) {
    static constexpr std::string_view prefix = "data/c/tags/worldgen/biome/";
    LoaderBiomeTags tags;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error_code form a missing folder gives an empty list instead of an exception, and
    // an error midway keeps the files found so far.
    for (std::filesystem::directory_iterator it(folder / "loader", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        files.push_back(it->path());
    // Directory order is unspecified, so sorting fixes which archive wins when two define the same
    // tag: the last one by path.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto archive = open_archive(file);
        if (!archive) continue;
        std::uint64_t budget = archive_budget;
        for (std::uint64_t index = 0; index < archive->count(); ++index) {
            auto name = archive->name(index);
            // 32 is the 27 characters of the prefix plus 5 for ".json". A name of just these two
            // leaves an empty path, which is_plain_resource_path refuses.
            if (!name || name->size() < 32 || !name->starts_with(prefix) || !name->ends_with(".json")) continue;
            std::string path = name->substr(prefix.size(), name->size() - prefix.size() - 5);
            // The path names a file of the carry: anything but a plain one is left out.
            if (!is_plain_resource_path(path)) continue;
            if (auto value = read_jar_json(*archive, index, budget)) tags.insert_or_assign(std::move(path), std::move(*value));
        }
    }
    return tags;
}

void collect_convention_tag_refs(const json::Value& value, std::set<std::string>& refs) {
    if (const auto* text = value.as_string()) {
        // Cuts off "#c:", so "#c:is_forest" is stored as "is_forest", the form of the keys in
        // LoaderBiomeTags.
        if (text->starts_with("#c:") && is_plain_resource_path(text->view().substr(3))) refs.insert(text->substr(3));
    } else if (const auto* list = value.as_array()) {
        for (const auto& each : *list) collect_convention_tag_refs(each, refs);
    } else if (const auto* object = value.as_object()) {
        for (const auto& [key, member] : *object) collect_convention_tag_refs(member, refs);
    }
}

// A tag is searched for further references once, when it is first taken in. References the loader
// doesn't define are dropped silently, so each path in the result is a key of tags.
std::set<std::string> close_convention_tags(const std::set<std::string>& refs, const LoaderBiomeTags& tags) {
    std::vector<std::string> work(refs.begin(), refs.end());
    std::set<std::string> needed;
    while (!work.empty()) {
        std::string path = std::move(work.back());
        work.pop_back();
        auto found = tags.find(path);
        // Skipping paths already in needed is what ends reference loops. Let a refer to b and b to
        // a, with x undefined: from {a, x}, x is dropped, a brings in b, b brings a again, which
        // is skipped, and {a, b} remains.
        if (found == tags.end() || needed.contains(path)) continue;
        needed.insert(path);
        std::set<std::string> more;
        collect_convention_tag_refs(found->second, more);
        work.insert(work.end(), more.begin(), more.end());
    }
    return needed;
}

}  // namespace torvane_port_pack::worldgen
