/*
 * Turns the bytes of a content definition file into its record through json::decode_bytes, which
 * works from the json::Describe specialisation in content_records.hpp. The functions keep no state
 * between calls and return decode errors inside json::Decoded.
 */
#include "torvane-mods/content_records.hpp"

#include "json/reader.hpp"

namespace torvane_mods::content {

json::Decoded<ItemFile> parse_item_json(std::string_view bytes) { return json::decode_bytes<ItemFile>(bytes); }
json::Decoded<CreativeTabFile> parse_creative_tab_json(std::string_view bytes) {
    return json::decode_bytes<CreativeTabFile>(bytes);
}
json::Decoded<MobEffect> parse_mob_effect_json(std::string_view bytes) { return json::decode_bytes<MobEffect>(bytes); }
json::Decoded<EntityType> parse_entity_type_json(std::string_view bytes) { return json::decode_bytes<EntityType>(bytes); }
json::Decoded<MenuType> parse_menu_type_json(std::string_view bytes) { return json::decode_bytes<MenuType>(bytes); }

}  // namespace torvane_mods::content
