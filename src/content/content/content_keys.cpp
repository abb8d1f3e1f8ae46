/*
 * Flattens a mod's registered content into one set of texts, so that two versions can be compared
 * key by key.
 */
#include "content/content_keys.hpp"

namespace content {

std::set<std::string> mod_content_keys(const torvane_mods::ModContent& content) {
    std::set<std::string> keys;
    // The kind in front keeps a block and an item of the same id apart.
    for (const auto& [id, block] : content.blocks) keys.insert("block " + id);
    for (const auto& [id, item] : content.items) keys.insert("item " + id);
    for (const auto& type : content.entity_types) keys.insert("entity " + type.id);
    for (const auto& effect : content.mob_effects) keys.insert("effect " + effect.id);
    for (const auto& menu : content.menu_types) keys.insert("menu " + menu.id);
    for (const auto& [id, tab] : content.creative_tabs) keys.insert("creative tab " + id);
    return keys;
}

}  // namespace content
