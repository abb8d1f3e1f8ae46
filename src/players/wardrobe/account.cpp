// Readers of the player's account and the service's answers about players
// and payments.
#include "wardrobe/readers.hpp"
#include "wardrobe/wardrobe.hpp"

namespace wardrobe {

// The members of each record only choose the type and pass their argument on to shared templates.
// Arguments come by value and are moved, so a caller that still needs its tree must pass a copy.
json::Decoded<Purchase> Purchase::from_json_value(json::Value value) {
    return detail::from_value<Purchase>(std::move(value));
}
// Arrays and objects are wrapped in a `json::Value` first, so they take the same decoding path as
// `from_json_value`.
json::Decoded<Purchase> Purchase::from_json_array(json::Array elements) {
    return detail::from_value<Purchase>(json::Value(std::move(elements)));
}
json::Decoded<Purchase> Purchase::from_json_object(json::Object members) {
    return detail::from_value<Purchase>(json::Value(std::move(members)));
}
// Text goes through `json::decode_text`, not the `detail` templates used by its neighbours.
json::Decoded<Purchase> Purchase::from_json_text(std::string_view text) { return json::decode_text<Purchase>(text); }
// Takes its input from the reader directly, without a `json::Value` being passed in.
json::Decoded<Purchase> Purchase::read_json(json::Reader& reader) { return detail::read<Purchase>(reader); }
// The list is decoded as one vector type, giving a single result for the whole list and not one
// per element.
json::Decoded<std::vector<Purchase>> Purchase::list_from_json_array(json::Array elements) {
    return detail::from_value<std::vector<Purchase>>(json::Value(std::move(elements)));
}
// The index is optional, so callers have to handle a key without one.
std::optional<std::size_t> Purchase::field_of_key(std::string_view key) { return detail::field_of_key<Purchase>(key); }

json::Decoded<Me> Me::from_json_value(json::Value value) { return detail::from_value<Me>(std::move(value)); }
json::Decoded<Me> Me::from_json_array(json::Array elements) {
    return detail::from_value<Me>(json::Value(std::move(elements)));
}
json::Decoded<Me> Me::from_json_object(json::Object members) {
    return detail::from_value<Me>(json::Value(std::move(members)));
}
// This reader form has to stay in step with `from_json_value`: both produce the same record type.
json::Decoded<Me> Me::read_json(json::Reader& reader) { return detail::read<Me>(reader); }
std::optional<std::size_t> Me::field_of_key(std::string_view key) { return detail::field_of_key<Me>(key); }

json::Decoded<Player> Player::from_json_value(json::Value value) { return detail::from_value<Player>(std::move(value)); }
json::Decoded<Player> Player::from_json_array(json::Array elements) {
    return detail::from_value<Player>(json::Value(std::move(elements)));
}
json::Decoded<Player> Player::from_json_object(json::Object members) {
    return detail::from_value<Player>(json::Value(std::move(members)));
}

// All three forms meet in `detail::from_value<Checkout>`, so a change to how the record decodes
// reaches them together.
json::Decoded<Checkout> Checkout::from_json_value(json::Value value) {
    return detail::from_value<Checkout>(std::move(value));
}
json::Decoded<Checkout> Checkout::from_json_array(json::Array elements) {
    return detail::from_value<Checkout>(json::Value(std::move(elements)));
}
json::Decoded<Checkout> Checkout::from_json_object(json::Object members) {
    return detail::from_value<Checkout>(json::Value(std::move(members)));
}

}  // namespace wardrobe
