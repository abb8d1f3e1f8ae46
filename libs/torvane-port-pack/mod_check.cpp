/*
 * Turns one mod jar into a verdict, a summary sentence and two lists, what ports and what is
 * skipped. check_mod opens the jar's directory once and hands that archive to the census, the
 * class scan and the trial carry. An old layout or a failed carry ends early with the verdict no;
 * otherwise fill_from_carry and add_feature_lines fill the lists, and the totals then choose the
 * verdict. Each Check that check_mod returns has gone through write_check_json first, so the
 * caller holds what was written to the work folder.
 */
#include "torvane-port-pack/mod_check.hpp"

#include <algorithm>
#include <array>
#include <numeric>

#include <fmt/format.h>

#include "json/codec.hpp"
#include "platform/files.hpp"
#include "torvane-port-pack/archive.hpp"
#include "torvane-port-pack/carry_documents.hpp"
#include "torvane-port-pack/carry_pass.hpp"
#include "torvane-port-pack/census.hpp"
#include "torvane-port-pack/classes.hpp"

namespace fs = std::filesystem;

namespace torvane_port_pack {
namespace {

// The two forms handed to count_phrase; both view string literals, so nothing here owns or frees
// text.
struct Phrases {
    std::string_view singular;
    std::string_view plural;
};

// By kind, in the kinds' order.
constexpr std::array<Phrases, 18> feature_phrases = {{
    {"block with behaviour of its own (use, ticks, collisions)",
     "blocks with behaviour of their own (use, ticks, collisions)"},
    {"block with a shape of its own: it ports with its template's",
     "blocks with shapes of their own: they port with their templates'"},
    {"item with behaviour of its own (use, on hit)", "items with behaviour of their own (use, on hit)"},
    {"block entity (machine, container or animated block)", "block entities (machines, containers, animated blocks)"},
    {"menu (a container screen)", "menus (container screens)"},
    {"mob or entity", "mobs or entities"},
    {"screen of its own", "screens of its own"},
    {"renderer or model in code", "renderers or models in code"},
    {"worldgen feature or structure type in code", "worldgen features or structure types in code"},
    {"recipe type of its own (its recipes don't craft)", "recipe types of its own (their recipes don't craft)"},
    {"status effect", "status effects"},
    {"enchantment effect in code", "enchantment effects in code"},
    {"particle type", "particle types"},
    {"command", "commands"},
    {"network message", "network messages"},
    {"game event it reacts to", "game events it reacts to"},
    {"Mixin (a patch to the game's code)", "Mixins (patches to the game's code)"},
    {"class extending the game under obfuscated names", "classes extending the game under obfuscated names"},
}};

// Takes at most n entries and gives no sign of the rest: "3 blocks", "1 item", "2 recipes" with n
// = 2 becomes "3 blocks, 1 item". An empty list gives an empty text.
std::string join_first(const std::vector<std::string>& list, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < list.size() && i < n; ++i) {
        if (i) out += ", ";
        out += list[i];
    }
    return out;
}

// The table's order settles jars that carry several manifests: one with both fabric.mod.json and
// quilt.mod.json is reported as fabric. Names must match whole and in case, and a jar with none of
// the four gives an empty loader.
std::string loader_of(const std::vector<std::string>& names) {
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> manifests = {{
        {"META-INF/neoforge.mods.toml", "neoforge"},
        {"META-INF/mods.toml", "forge"},
        {"fabric.mod.json", "fabric"},
        {"quilt.mod.json", "quilt"},
    }};
    for (const auto& [file, loader] : manifests)
        if (std::find(names.begin(), names.end(), file) != names.end()) return std::string(loader);
    return {};
}

std::uint64_t sum_of(const worldgen::CountMap& counts) {
    std::uint64_t total = 0;
    for (const auto& [name, n] : counts) total += n;
    return total;
}

// A zero count must leave no line: check_mod takes an empty skipped list to mean that everything
// ports, so "0 recipes" in it would turn works into partly.
void add_count(std::vector<std::string>& lines, std::uint64_t count, std::string_view singular,
               std::string_view plural) {
    if (count > 0) lines.push_back(count_phrase(count, singular, plural));
}

// The order of these calls is visible to the user, because the summary quotes only the first two
// or three lines of each list.
void fill_from_carry(Check& check, const JarInfo& info, const carry::CarryReport& r) {
    check.namespaces.push_back(info.mod_id);
    check.namespaces.insert(check.namespaces.end(), r.namespaces.begin(), r.namespaces.end());

    const std::uint64_t blocks = r.blocks.size();
    const std::uint64_t unregistered = r.recipes_unregistered.size();
    // The counts are unsigned, so the difference stops at zero: 12 upgraded and 3 unregistered
    // give 9, while 3 and 5 give 0 instead of wrapping to a huge number.
    const std::uint64_t recipes = r.recipes_upgraded > unregistered ? r.recipes_upgraded - unregistered : 0;
    const std::uint64_t loot = r.loot_tables_added + info.census.loot_tables;
    add_count(check.ports, blocks, "block", "blocks");
    add_count(check.ports, r.items, "item", "items");
    add_count(check.ports, recipes, "recipe", "recipes");
    add_count(check.ports, loot, "loot table", "loot tables");
    // Structure files are among the carried worldgen files already; they
    // count toward the verdict only.
    add_count(check.ports, r.worldgen, "worldgen file", "worldgen files");
    add_count(check.ports, info.census.textures, "texture", "textures");
    if (blocks > 0) check.ports.emplace_back("blocks take the closest vanilla block's shape, hardness and sounds");

    add_count(check.skipped, r.blocks_unknown.size(), "block with no vanilla block to copy (left out)",
              "blocks with no vanilla block to copy (left out)");
    add_count(check.skipped, unregistered, "recipe for a left-out block", "recipes for left-out blocks");
    add_count(check.skipped, r.recipes_kept.size(), "recipe of a type Torvane doesn't have",
              "recipes of types Torvane doesn't have");
    add_count(check.skipped, r.unreadable.size(), "file the game can't read", "files the game can't read");
    // Adds up the occurrences over all type names, so one processor type dropped five times counts
    // as 5.
    add_count(check.skipped, sum_of(r.worldgen_types.processors_dropped), "structure processor written in Java",
              "structure processors written in Java");
    add_count(check.skipped, sum_of(r.worldgen_types.unsupported), "worldgen file of a type written in Java",
              "worldgen files of types written in Java");
}

// Runs after fill_from_carry, so code features follow the carry's own losses and reach the summary
// only when fewer than two of those exist. Particles and block shapes get a line too, so either is
// enough to make a mod with content partly.
void add_feature_lines(Check& check) {
    for (const auto& [kind, count] : check.code.features) {
        // The kind's number is used as the index without a check, so the table must keep a row for
        // each kind, in the enum's order.
        const Phrases& phrases = feature_phrases[static_cast<std::size_t>(kind)];
        std::string line = count_phrase(count, phrases.singular, phrases.plural);
        if (kind == FeatureKind::events) {
            std::vector<std::string> events(check.code.events.begin(), check.code.events.end());
            // Three events read "(a, b, c)"; with a fourth the text becomes "(a, b, c, ...)".
            line += " (" + join_first(events, 3) + (events.size() >= 4 ? ", ...)" : ")");
        }
        check.skipped.push_back(std::move(line));
    }
}

}  // namespace

// Only exactly 1 takes the singular; zero reads as "0 blocks".
std::string count_phrase(std::uint64_t count, std::string_view singular, std::string_view plural) {
    return fmt::format("{} {}", count, count == 1 ? singular : plural);
}

// Looks at which kinds are present, not at their counts; an empty map gives false.
bool has_code_features(const Code& code) {
    return std::any_of(code.features.begin(), code.features.end(), [](const auto& entry) {
        return entry.first != FeatureKind::particle && entry.first != FeatureKind::block_shape;
    });
}

base::Result<Check> write_check_json(const fs::path& work, Check check) {
    TORVANE_TRY(platform::write_atomically(work / check_file, json::to_string_pretty(check)));
    return check;
}

base::Result<Check> check_mod(const fs::path& jar, const fs::path& work) {
    // One reading of the jar's directory serves the census, the class scan and the trial carry.
    TORVANE_TRY_ASSIGN(const platform::zip::Archive archive, open_archive(jar));
    TORVANE_TRY_ASSIGN(JarInfo info, census_archive(jar, archive));
    TORVANE_TRY_ASSIGN(JarClasses classes, read_archive_classes(jar, archive));
    Check check;
    check.mod_id = info.mod_id;
    check.name = info.name;
    check.version = info.version;
    check.loader = loader_of(classes.entry_names);
    check.license = info.license;
    // Set before anything can return, so the early exits and the nothing-to-port branch only have
    // to supply a summary.
    check.verdict = Verdict::no;
    check.depends = info.depends;
    check.code = summarize_code(classes.classes);

    // Comes before the first verdict because even the early ones write check.json here. A folder
    // that already exists is no error.
    std::error_code error;
    fs::create_directories(work, error);
    if (error) return base::fail(fmt::format("{}: {}", base::display(work), error.message()));

    // Decided before the carry is tried, so both lists stay empty for such a jar.
    if (carry::uses_old_layout(classes.entry_names)) {
        check.summary = std::string(carry::old_layout_text);
        return write_check_json(work, std::move(check));
    }
    // The scan knows only the mod itself: its id and vanilla's are its own.
    const std::string mod_id = info.mod_id;
    auto own_or_vanilla = [mod_id](std::string_view ns) { return ns == mod_id || ns == "minecraft"; };
    // Passed by address below, so it has to live until carry_mod returns.
    const worldgen::LoaderBiomeTags no_tags;
    // Kept as a result instead of being unwrapped with the macro: a failed carry has to become a
    // written verdict, not an error of check_mod.
    auto report = carry::carry_mod({jar, info, work, nullptr, {}, own_or_vanilla, own_or_vanilla, &no_tags, &archive});
    if (!report) {
        check.summary = std::string(cannot_carry_prefix) + report.error().message();
        return write_check_json(work, std::move(check));
    }
    fill_from_carry(check, info, *report);
    add_feature_lines(check);

    // Counted again because check.ports holds only text. The recipe formula has to stay the same
    // as in fill_from_carry, or the verdict could contradict the list.
    const std::uint64_t blocks = report->blocks.size();
    const std::uint64_t unregistered = report->recipes_unregistered.size();
    const std::uint64_t recipes =
        report->recipes_upgraded > unregistered ? report->recipes_upgraded - unregistered : 0;
    // Textures are listed as ported but left out of this sum, so a jar with 40 textures and
    // nothing else totals 0 and keeps the verdict no.
    const std::uint64_t total = blocks + report->items + recipes + report->loot_tables_added +
                                info.census.loot_tables + report->worldgen + info.census.structures;
    if (total == 0) {
        // One scanned class is enough to call it code, even when no feature was recognised in it.
        const bool code = check.code.classes > 0 || has_code_features(check.code);
        check.summary = std::string(code ? only_code_text : no_content_text);
    } else if (!check.skipped.empty()) {
        check.verdict = Verdict::partly;
        // With 12 blocks, 3 items and 2 commands this reads "12 blocks, 3 items port; not 2
        // commands."
        check.summary = fmt::format("{} port; not {}.", join_first(check.ports, 2), join_first(check.skipped, 2));
    } else {
        check.verdict = Verdict::works;
        check.summary = fmt::format("Content only: {} port.", join_first(check.ports, 3));
    }
    return write_check_json(work, std::move(check));
}

}  // namespace torvane_port_pack
