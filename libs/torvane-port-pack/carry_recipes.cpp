/*
 * Reads and rewrites recipe JSON for a carried mod. One part turns wrapped ingredients into plain
 * strings or lists, changing a recipe in memory only when its ingredient slots all convert. The
 * other works on disk: it collects the item ids that the carried block and item definitions
 * provide, then moves recipes whose result is in one of the mod's namespaces but not among those
 * ids out of the carry folder. That second step needs the definitions to be in place below the
 * carry folder before it runs.
 */
#include "torvane-port-pack/carry_recipes.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <set>
#include <system_error>
#include <utility>

#include <fmt/core.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "json/reader.hpp"
#include "platform/files.hpp"
#include "torvane-port-pack/carry_rules.hpp"

namespace torvane_port_pack::carry {

namespace fs = std::filesystem;

namespace {

// Carried data files are at most this large; a larger one is left alone.
constexpr std::uint64_t max_recipe_size = 16u << 20;

// An unreadable, oversized or malformed file gives the same empty result, so callers cannot tell
// these cases apart.
std::optional<json::Value> read_json(const fs::path& path) {
    auto bytes = platform::read_bytes(path, max_recipe_size);
    if (!bytes) return std::nullopt;
    auto value = json::parse_bytes(*bytes);
    if (!value) return std::nullopt;
    return std::move(*value);
}

const json::String* text_of(const json::Value* v) { return v ? v->as_string() : nullptr; }

// The item a recipe makes: "result" itself, or its "id", or its "item".
std::optional<std::string> result_id(const json::Value& recipe) {
    const auto* result = recipe.find("result");
    if (const auto* s = text_of(result)) return s->str();
    if (!result) return std::nullopt;
    if (const auto* s = text_of(result->find("id"))) return s->str();
    if (const auto* s = text_of(result->find("item"))) return s->str();
    return std::nullopt;
}

// Ids come from file names: data/foo/torvane/item/gem.json under the carry folder gives "foo:gem".
// A missing folder sets ec and simply adds nothing.
std::set<std::string> defined_items(const fs::path& carry, std::string_view mod_id) {
    std::set<std::string> items;
    for (std::string_view kind : {"block", "item"}) {
        std::error_code ec;
        fs::directory_iterator it(carry / "data" / std::string(mod_id) / "torvane" / std::string(kind), ec);
        for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const std::string stem = it->path().stem().string();
            if (!base::is_utf8(stem)) continue;
            bool has_item = true;
            if (kind == "block") {
                // A block counts as having an item unless its file holds a boolean "item" of
                // false; a file that cannot be read keeps the default of true.
                if (auto block = read_json(it->path()))
                    if (const auto* flag = block->find("item"); flag && flag->as_bool()) has_item = *flag->as_bool();
            }
            if (has_item) items.insert(fmt::format("{}:{}", mod_id, stem));
        }
    }
    return items;
}

}  // namespace

// {"item": "minecraft:stone"} becomes "minecraft:stone" and {"tag": "minecraft:planks"} becomes
// "#minecraft:planks"; a string passes through as it is. An object with a second key is refused,
// since a plain string could not hold the extra data.
std::optional<json::Value> convert_ingredient(const json::Value& ingredient) {
    if (ingredient.is_string()) return ingredient;
    if (const auto* list = ingredient.as_array()) {
        auto items = unwrap_item_list(*list);
        if (!items) return std::nullopt;
        // A list of one collapses to its bare element.
        if (items->size() == 1) return std::move(items->front());
        return json::Value(std::move(*items));
    }
    if (const auto* object = ingredient.as_object(); object && object->size() == 1) {
        const auto& [name, value] = object->front();
        if (const auto* s = value.as_string()) {
            if (name == "item") return json::Value(*s);
            if (name == "tag") return json::Value("#" + *s);
        }
    }
    return std::nullopt;
}

bool upgrade_recipe(json::Value& recipe) {
    const auto* type = text_of(std::as_const(recipe).find("type"));
    if (!type || !type->starts_with("minecraft:") || std::as_const(recipe).find("neoforge:conditions")) return false;
    // Edits go to a copy, so a slot that fails halfway leaves the caller's recipe untouched.
    json::Value copy = recipe;
    auto convert = [](json::Value& slot) {
        auto converted = convert_ingredient(slot);
        if (!converted) return false;
        slot = std::move(*converted);
        return true;
    };
    if (auto* key = copy.find("key"); key && key->is_object())
        for (auto& [name, value] : *key->as_object())
            if (!convert(value)) return false;
    if (auto* ingredients = copy.find("ingredients"); ingredients && ingredients->is_array())
        for (auto& value : *ingredients->as_array())
            if (!convert(value)) return false;
    for (std::string_view name : {"ingredient", "base", "addition", "template"})
        if (auto* value = copy.find(name); value && !convert(*value)) return false;
    recipe = std::move(copy);
    // True means that the recipe was eligible and its slots converted, even if they were already
    // in the new form.
    return true;
}

base::Result<void> set_aside_unregistered_recipes(const fs::path& carry, const fs::path& outside,
                                                  std::string_view mod_id, std::span<const std::string> namespaces,
                                                  std::uint64_t& copied, std::vector<std::string>& unregistered) {
    // Collected once up front, as moving recipes does not change the definitions.
    const auto items = defined_items(carry, mod_id);
    const std::set<std::string_view> own(namespaces.begin(), namespaces.end());
    for (const std::string& ns : namespaces) {
        // Listed first, so the moves do not disturb the walk; links are not followed.
        std::vector<fs::path> files;
        std::error_code ec;
        fs::recursive_directory_iterator it(carry / "data" / ns / "recipe", fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_regular_file(ec) && !it->is_symlink(ec)) files.push_back(it->path());
        std::sort(files.begin(), files.end());

        for (const fs::path& file : files) {
            auto recipe = read_json(file);
            // Recipes that cannot be read, or that name no result, stay where they are.
            if (!recipe) continue;
            auto id = result_id(*recipe);
            if (!id) continue;
            const auto colon = id->find(':');
            // A result such as "minecraft:stick" belongs to none of the given namespaces, so its
            // recipe stays.
            if (colon == std::string::npos || !own.contains(std::string_view(*id).substr(0, colon))) continue;
            if (items.contains(*id)) continue;

            const fs::path relative = file.lexically_relative(carry);
            // The path must lie below the carry folder, or joining it to the outside folder could
            // land elsewhere.
            if (relative.empty() || *relative.begin() == "..") return base::fail("prefix not found");
            const fs::path destination = outside / relative;
            std::error_code made;
            fs::create_directories(destination.parent_path(), made);
            if (made) return base::fail(fmt::format("{}: {}", destination.parent_path().string(), made.message()));
            // A failure returns at once; files moved earlier stay moved and counted.
            if (std::rename(file.c_str(), destination.c_str()) != 0)
                return base::fail(fmt::format("{}: {}", destination.string(), base::system_text(errno)));
            // The count is unsigned, so the test keeps it from wrapping below zero.
            if (copied > 0) --copied;
            unregistered.push_back(base::lossy_text(relative.generic_string()));
        }
    }
    // Files were sorted within each namespace only; this orders the whole list, including entries
    // the caller passed in.
    std::stable_sort(unregistered.begin(), unregistered.end());
    return {};
}

}  // namespace torvane_port_pack::carry
