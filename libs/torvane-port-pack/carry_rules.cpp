/*
 * Pure transformations on JSON arrays and tag maps, with no file access and no state kept between
 * calls. Two of them build new values, while rename_attribute_types edits the array it is given.
 */
#include "torvane-port-pack/carry_rules.hpp"

#include <algorithm>
#include <set>

namespace torvane_port_pack::carry {

// [{"item": "a:x"}, {"item": "a:y"}] gives ["a:x", "a:y"]. An empty list gives an empty array, not
// none.
std::optional<json::Array> unwrap_item_list(const json::Array& list) {
    json::Array items;
    for (const auto& element : list) {
        const auto* object = element.as_object();
        // The size test comes before front(), which needs an element to look at.
        if (!object || object->size() != 1 || !(object->front().first == "item")) return std::nullopt;
        items.push_back(object->front().second);
    }
    return items;
}

std::vector<std::pair<std::string, std::vector<std::string>>> flatten_tags(
    const std::map<std::string, std::vector<std::string>>& tags) {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    for (const auto& [tag, entries] : tags) {
        std::vector<std::string> result;
        // Fresh for each outer tag. visited ends cycles such as a naming #b and b naming #a;
        // present drops an entry reached a second time.
        std::set<std::string> visited, present;
        // With a = [x, #b, #c, y], x and y are taken first, then c is popped before b, being
        // pushed last.
        std::vector<std::string> stack{tag};
        while (!stack.empty()) {
            std::string name = std::move(stack.back());
            stack.pop_back();
            if (!visited.insert(name).second) continue;
            auto found = tags.find(name);
            // A tag that is named but not in the map adds nothing.
            if (found == tags.end()) continue;
            for (const auto& entry : found->second) {
                if (entry.starts_with('#'))
                    stack.push_back(entry.substr(1));
                else if (present.insert(entry).second)
                    result.push_back(entry);
            }
        }
        out.emplace_back(tag, std::move(result));
    }
    return out;
}

void rename_attribute_types(json::Array& modifiers) {
    for (auto& element : modifiers) {
        auto* type = element.find("type");
        const auto* text = type ? std::as_const(*type).as_string() : nullptr;
        if (!text) continue;
        // Edited as a copy, so "minecraft:generic.armor" becomes "minecraft:armor" before the old
        // value, which text points into, is replaced.
        std::string renamed = text->str();
        for (std::string_view prefix : {":generic.", ":player."})
            if (auto at = renamed.find(prefix); at != std::string::npos) renamed.replace(at, prefix.size(), ":");
        *type = json::Value(renamed);
    }
}

}  // namespace torvane_port_pack::carry
