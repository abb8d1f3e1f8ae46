/*
 * Sorts mods in two separate ways: by a table of reviewed rows and by a guess from a mod's folder,
 * sides, categories and class count. reviewed_table builds the table from CSV text with csv_fields
 * and files each row under keys made by lookup_key. reviewed_lookup makes its keys the same way,
 * so a change to lookup_key affects both sides together. guess_classification does not use the
 * table and takes the first rule that fits.
 */
#include "torvane-port-pack/classify.hpp"

#include <algorithm>

namespace torvane_port_pack {
namespace detail {
extern const std::string_view reviewed_mods_csv;
}  // namespace detail

namespace {

constexpr std::string_view content_categories[] = {"adventure", "decoration", "equipment", "food",
                                                   "game-mechanics", "magic", "mobs", "storage",
                                                   "technology", "transportation", "worldgen"};

bool is_content_category(std::string_view category) {
    return std::find(std::begin(content_categories), std::end(content_categories), category) !=
           std::end(content_categories);
}

}  // namespace

// Appends without clearing `out`. Only ASCII letters and digits survive, in lower case: "Foo-Bar
// 2" adds "foobar2", and text without any of them adds nothing.
void lookup_key(std::string_view text, std::string& out) {
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            out.push_back(c);
    }
}

std::string lookup_key(std::string_view text) {
    std::string key;
    lookup_key(text, key);
    return key;
}

// Always returns at least one field, so an empty line gives one empty string. The line
// a,"b,""c""",d gives three fields: a, then b,"c" and then d.
std::vector<std::string> csv_fields(std::string_view line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // A doubled quote inside quotes stands for one quote character; the extra step keeps
            // its second half from closing the field.
            if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back().push_back('"');
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    return fields;
}

// Lines are cut at newlines before quotes are looked at, so a quoted field has to stay on one
// line.
ReviewedTable reviewed_table(std::string_view csv) {
    ReviewedTable table;
    bool header = true;
    while (!csv.empty()) {
        const auto end = csv.find('\n');
        std::string_view line = csv.substr(0, end);
        // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        csv.remove_prefix(end == std::string_view::npos ? csv.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (std::exchange(header, false)) continue;
        const std::vector<std::string> fields = csv_fields(line);
        if (fields.size() < 6 || fields[5] == "guess") continue;
        const std::pair<std::string, std::string> value{fields[3], fields[4]};
        // The first field's key overwrites, while the second field's key only fills a gap. A later
        // row can therefore take over a key that an earlier row had claimed through its second
        // field, but not the other way round.
        table[lookup_key(fields[0])] = value;
        table.try_emplace(lookup_key(fields[1]), value);
    }
    return table;
}

ReviewedTable reviewed_table() { return reviewed_table(detail::reviewed_mods_csv); }

// The order of candidates is their priority, and the first one found in the table wins.
std::optional<std::pair<std::string, std::string>> reviewed_lookup(const ReviewedTable& table,
                                                                   const std::vector<std::string_view>& candidates) {
    for (std::string_view candidate : candidates) {
        if (candidate.empty()) continue;
        if (auto hit = table.find(lookup_key(candidate)); hit != table.end()) return hit->second;
    }
    return std::nullopt;
}

// The order of the rules matters: folder first, then the library and optimization categories, then
// sides, then the jar. The third value of each result names the evidence it rests on.
Classification guess_classification(const GuessInput& input) {
    static const std::vector<std::string> none;
    const std::vector<std::string>& categories = input.categories ? *input.categories : none;
    auto has = [&](std::string_view name) { return std::find(categories.begin(), categories.end(), name) != categories.end(); };
    if (input.folder == "datapacks") return {"content", "data", "kind"};
    if (input.folder == "shaderpacks") return {"other", "none", "kind"};
    if (input.folder == "resourcepacks") return {"other", "data", "kind"};
    if (has("library")) return {"library", "none", "categories"};
    if (has("optimization")) return {"performance", "none", "categories"};
    if (input.server == "unsupported" && input.client != "unsupported") return {"client-ui", "client", "sides"};
    if (input.client == "unsupported" && !input.server.empty() && input.server != "unsupported")
        return {"server-only", "logic", "sides"};
    // Zero classes means something only when has_census is set.
    if (input.has_census && input.classes == 0 && input.content > 0) return {"content", "data", "jar"};
    if (std::any_of(categories.begin(), categories.end(), [](const std::string& c) { return is_content_category(c); })) {
        // The most demanding category decides. Food with magic gives "deep", food with technology
        // "machines", food with equipment stays "logic", and food alone gives "data". Categories
        // that are not content do not stand in the way of "data".
        std::string tier = "logic";
        if (has("mobs") || has("magic") || has("adventure"))
            tier = "deep";
        else if (has("technology") || has("storage") || has("transportation"))
            tier = "machines";
        else if (std::all_of(categories.begin(), categories.end(), [](const std::string& c) {
                     return !is_content_category(c) || c == "food" || c == "decoration" || c == "worldgen";
                 }))
            tier = "data";
        return {"content", tier, "categories"};
    }
    if (has("utility") || has("management") || has("social")) return {"other", "logic", "guess"};
    return {"unknown", "none", "unknown"};
}

}  // namespace torvane_port_pack
