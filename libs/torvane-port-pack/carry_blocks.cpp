/*
 * Picks a vanilla block to stand for a modded one from the property names its blockstate file
 * uses. The names are gathered from variant keys and multipart conditions, then compared with a
 * fixed table: a row must cover all the names, fewer spare properties win, and the block's own
 * name settles ties. choose_vanilla_block runs these steps and corrects one case by looking at
 * property values. Two separate helpers rename chain models in a JSON tree and follow a map of
 * links between names.
 */
#include "torvane-port-pack/carry_blocks.hpp"

#include <array>
#include <functional>
#include <vector>

namespace torvane_port_pack::carry {

namespace {

// The order matters: among rows equal in spare properties and name match, the earlier stays.
// oak_fence and glass_pane have the same properties, so a block whose name ends in neither word
// gets the fence.
constexpr std::array<TemplateRow, 19> rows = {{
    {"", "minecraft:stone"},
    {"axis", "minecraft:oak_log"},
    {"type,waterlogged", "minecraft:oak_slab"},
    {"facing,half,shape,waterlogged", "minecraft:oak_stairs"},
    {"facing,half,hinge,open,powered", "minecraft:oak_door"},
    {"facing,half,open,powered,waterlogged", "minecraft:oak_trapdoor"},
    {"east,north,south,waterlogged,west", "minecraft:oak_fence"},
    {"east,north,south,waterlogged,west", "minecraft:glass_pane"},
    {"east,north,south,up,waterlogged,west", "minecraft:cobblestone_wall"},
    {"facing,in_wall,open,powered", "minecraft:oak_fence_gate"},
    {"face,facing,powered", "minecraft:oak_button"},
    {"powered", "minecraft:oak_pressure_plate"},
    {"facing", "minecraft:carved_pumpkin"},
    {"facing,lit", "minecraft:furnace"},
    {"lit", "minecraft:redstone_lamp"},
    {"waterlogged", "minecraft:chain"},
    {"age", "minecraft:wheat"},
    {"distance,persistent,waterlogged", "minecraft:oak_leaves"},
    {"stage", "minecraft:oak_sapling"},
}};

// The result is never empty: empty text gives one empty part, and a separator at the end gives one
// more. The parts are views into the text and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    for (std::size_t from = 0;;) {
        const auto next = text.find(at, from);
        parts.push_back(text.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from));
        if (next == std::string_view::npos) return parts;
        from = next + 1;
    }
}

std::set<std::string_view> row_names(const TemplateRow& row) {
    auto parts = split(row.properties, ',');
    return {parts.begin(), parts.end()};
}

bool fits(const TemplateRow& row, const std::set<std::string>& names) {
    const auto own = row_names(row);
    for (const auto& name : names)
        if (!own.contains(name)) return false;
    return true;
}

// Counts the row's properties the block does not use. For facing and half the stairs row gives 4 -
// 2 = 2 and the door row 5 - 2 = 3. The casts come first so that the difference is signed.
long extra(const TemplateRow& row, const std::set<std::string>& names) {
    return static_cast<long>(row_names(row).size()) - static_cast<long>(names.size());
}

// Compares the last word of the row's block with the end of the name: oak_log gives "log", which
// "maple_log" matches. A bare "log" or "catalog" does not, since an underscore must stand before
// the word.
bool mismatch(const TemplateRow& row, std::string_view block_name) {
    const auto underscore = row.block.rfind('_');
    const auto piece = underscore == std::string_view::npos ? row.block : row.block.substr(underscore + 1);
    return !(block_name.size() > piece.size() && block_name.ends_with(piece) &&
             block_name[block_name.size() - piece.size() - 1] == '_');
}

// The objects of a multipart file that name properties: each part's "when",
// then the members of its "OR" and "AND" lists, one level deep.
void for_each_condition(const json::Value& blockstate, const std::function<void(const json::Object&)>& visit) {
    const auto* multipart = blockstate.find("multipart");
    if (!multipart || !multipart->is_array()) return;
    for (const auto& part : *multipart->as_array()) {
        const auto* when = part.find("when");
        if (!when) continue;
        // The object is visited even when it holds the lists, so a visitor can meet "OR" and "AND"
        // as keys.
        if (const auto* object = when->as_object()) visit(*object);
        for (std::string_view list : {"OR", "AND"})
            if (const auto* items = when->find(list); items && items->is_array())
                for (const auto& item : *items->as_array())
                    if (const auto* object = item.as_object()) visit(*object);
    }
}

// A key such as "facing=north,half=top" gives two pieces; the empty key of a block with a single
// variant gives none.
void for_each_variant_piece(const json::Value& blockstate, const std::function<void(std::string_view)>& visit) {
    const auto* variants = blockstate.find("variants");
    if (!variants || !variants->is_object()) return;
    for (const auto& [key, model] : *variants->as_object())
        for (auto piece : split(key, ','))
            if (!piece.empty()) visit(piece);
}

}  // namespace

std::span<const TemplateRow> block_template_rows() { return rows; }

std::set<std::string> blockstate_property_names(const json::Value& blockstate) {
    std::set<std::string> names;
    // A piece without an equals sign is taken whole as a name, since substr with npos runs to the
    // end.
    for_each_variant_piece(blockstate, [&](std::string_view piece) { names.emplace(piece.substr(0, piece.find('='))); });
    for_each_condition(blockstate, [&](const json::Object& when) {
        for (const auto& [name, value] : when)
            if (name != "OR" && name != "AND") names.emplace(name.view());
    });
    return names;
}

// `first` is not tested here and must already cover the names; the rows in `later` are tested one
// by one.
const TemplateRow& best_block_template(std::string_view block_name, const std::set<std::string>& names,
                                       const TemplateRow& first, std::span<const TemplateRow> later) {
    const TemplateRow* best = &first;
    for (const auto& row : later) {
        if (!fits(row, names)) continue;
        const long row_extra = extra(row, names), best_extra = extra(*best, names);
        // On equal counts a row replaces the best only if its name matches and the best's does
        // not. With four sides and waterlogged, "tinted_pane" starts at oak_fence and moves to
        // glass_pane.
        if (row_extra < best_extra ||
            (row_extra == best_extra && !mismatch(row, block_name) && mismatch(*best, block_name)))
            best = &row;
    }
    return *best;
}

std::optional<std::string> vanilla_block_by_properties(std::string_view block_name, const std::set<std::string>& names) {
    std::size_t first = 0;
    while (first < rows.size() && !fits(rows[first], names)) ++first;
    // Names that no row covers give none, not a nearest guess.
    if (first == rows.size()) return std::nullopt;
    const auto& best = best_block_template(block_name, names, rows[first], std::span(rows).subspan(first + 1));
    return std::string(best.block);
}

// True as soon as one of the names takes "true" or "false" somewhere in the file; the other names
// may have other values.
bool uses_boolean_sides(std::span<const std::string_view> names, const json::Value& blockstate) {
    for (const auto name : names) {
        bool boolean = false;
        auto value = [&](std::string_view v) { boolean = boolean || v == "true" || v == "false"; };
        for_each_variant_piece(blockstate, [&](std::string_view piece) {
            const auto equals = piece.find('=');
            if (equals != std::string_view::npos && piece.substr(0, equals) == name) value(piece.substr(equals + 1));
        });
        for_each_condition(blockstate, [&](const json::Object& when) {
            for (const auto& [key, v] : when) {
                const auto* text = v.as_string();
                if (!(key == name) || !text) continue;
                // A condition can be negated and list alternatives: "!low|tall" is tested as "low"
                // and "tall".
                std::string_view values = text->view();
                while (values.starts_with('!')) values.remove_prefix(1);
                for (auto each : split(values, '|')) value(each);
            }
        });
        if (boolean) return true;
    }
    return false;
}

std::optional<std::string> choose_vanilla_block(std::string_view block_name, const json::Value& blockstate) {
    auto answer = vanilla_block_by_properties(block_name, blockstate_property_names(blockstate));
    static constexpr std::array<std::string_view, 4> sides = {"north", "east", "south", "west"};
    // A vanilla wall's sides are none, low or tall, so sides of true and false rule it out; a vine
    // has them, and `up` too. An empty answer compares unequal and passes through.
    if (answer == "minecraft:cobblestone_wall" && uses_boolean_sides(sides, blockstate)) answer = "minecraft:vine";
    return answer;
}

// Walks arrays and objects to any depth and tells whether something was replaced. Only values are
// changed, not member names.
bool rename_chain_models(json::Value& value) {
    if (const auto* s = std::as_const(value).as_string()) {
        std::string_view path = s->view();
        // 10 is the length of "minecraft:", so the path matches with or without that prefix. The
        // match is exact: "block/chain_end" stays as it is.
        if (path.starts_with("minecraft:")) path.remove_prefix(10);
        if (path == "block/chain") {
            // The assignment replaces the string that `path` views, so neither may be used
            // afterwards.
            value = json::Value("minecraft:block/iron_chain");
            return true;
        }
        if (path == "item/chain") {
            value = json::Value("minecraft:item/iron_chain");
            return true;
        }
        return false;
    }
    bool changed = false;
    if (std::as_const(value).as_array()) {
        // |= evaluates its right side even when `changed` is already true, so the elements after
        // the first hit are renamed too.
        for (auto& each : *value.as_array()) changed |= rename_chain_models(each);
    } else if (std::as_const(value).as_object()) {
        for (auto& [name, member] : *value.as_object()) changed |= rename_chain_models(member);
    }
    return changed;
}

// Starts from the names nothing links to and collects what can be reached from them; the starting
// names are not in the answer. With a to b, b to c, and x and y linking to each other, only a is a
// start, so the answer is b and c.
std::set<std::string> reachable_names(const std::map<std::string, std::set<std::string>>& links) {
    std::set<std::string> targets;
    for (const auto& [name, linked] : links) targets.insert(linked.begin(), linked.end());
    std::vector<std::string> stack;
    for (const auto& [name, linked] : links)
        if (!targets.contains(name)) stack.push_back(name);
    std::set<std::string> reached;
    while (!stack.empty()) {
        const std::string name = std::move(stack.back());
        stack.pop_back();
        auto found = links.find(name);
        // A name without links of its own ends the path but has already been counted as reached.
        if (found == links.end()) continue;
        // Only a name new to the set is pushed, which ends the walk when links form a circle.
        for (const auto& next : found->second)
            if (reached.insert(next).second) stack.push_back(next);
    }
    return reached;
}

}  // namespace torvane_port_pack::carry
