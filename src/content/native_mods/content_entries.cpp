/*
 * Reads the package's manifest, checks the mod's content against it and flattens the result into
 * one sorted set, or returns the error of whichever step failed.
 */
#include "native_mods/content_entries.hpp"

#include "torvane-mods/content.hpp"
#include "torvane-mods/package.hpp"

namespace native_mods {

base::Result<std::set<std::string>> mod_content_entries(const std::filesystem::path& package) {
    TORVANE_TRY_ASSIGN(auto mod, torvane_mods::read_mod_package(package));
    TORVANE_TRY_ASSIGN(auto content, torvane_mods::check_mod_content(package, mod.manifest));
    std::set<std::string> entries;
    // The kind in front keeps equal ids apart: a block and an item both called "lamp" give "block
    // lamp" and "item lamp".
    for (const auto& [id, block] : content.blocks) entries.insert("block " + id);
    for (const auto& [id, item] : content.items) entries.insert("item " + id);
    for (const auto& entity : content.entity_types) entries.insert("entity " + entity.id);
    for (const auto& effect : content.mob_effects) entries.insert("effect " + effect.id);
    for (const auto& menu : content.menu_types) entries.insert("menu " + menu.id);
    for (const auto& [id, tab] : content.creative_tabs) entries.insert("creative tab " + id);
    return entries;
}

}  // namespace native_mods
