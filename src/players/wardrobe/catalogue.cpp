// Readers of the catalogue and the records nested in it.
#include "wardrobe/readers.hpp"
#include "wardrobe/wardrobe.hpp"

namespace wardrobe {

// Each record of the catalogue has two ways in: from a value already built, which is moved from,
// and from a reader. Both name the record type explicitly, so a pair copied for a new record must
// change it in the return type and in the template argument.
json::Decoded<Claim> Claim::from_json_value(json::Value value) { return detail::from_value<Claim>(std::move(value)); }
json::Decoded<Claim> Claim::read_json(json::Reader& reader) { return detail::read<Claim>(reader); }

json::Decoded<Theme> Theme::from_json_value(json::Value value) { return detail::from_value<Theme>(std::move(value)); }
json::Decoded<Theme> Theme::read_json(json::Reader& reader) { return detail::read<Theme>(reader); }

json::Decoded<Entry> Entry::from_json_value(json::Value value) { return detail::from_value<Entry>(std::move(value)); }
json::Decoded<Entry> Entry::read_json(json::Reader& reader) { return detail::read<Entry>(reader); }

json::Decoded<Set> Set::from_json_value(json::Value value) { return detail::from_value<Set>(std::move(value)); }
json::Decoded<Set> Set::read_json(json::Reader& reader) { return detail::read<Set>(reader); }

// A failure comes back in the `Decoded` result, which the caller has to test before using the
// record.
json::Decoded<Collection> Collection::from_json_value(json::Value value) {
    return detail::from_value<Collection>(std::move(value));
}
json::Decoded<Collection> Collection::read_json(json::Reader& reader) { return detail::read<Collection>(reader); }

json::Decoded<Supporter> Supporter::from_json_value(json::Value value) {
    return detail::from_value<Supporter>(std::move(value));
}
// The members are wrapped into a value, so this form and `from_json_value` share one decoder.
json::Decoded<Supporter> Supporter::from_json_object(json::Object members) {
    return detail::from_value<Supporter>(json::Value(std::move(members)));
}
json::Decoded<Supporter> Supporter::read_json(json::Reader& reader) { return detail::read<Supporter>(reader); }

json::Decoded<Catalogue> Catalogue::from_json_value(json::Value value) {
    return detail::from_value<Catalogue>(std::move(value));
}
// The reader is taken by reference, so its position after the call is visible to the caller.
json::Decoded<Catalogue> Catalogue::read_json(json::Reader& reader) { return detail::read<Catalogue>(reader); }

}  // namespace wardrobe
