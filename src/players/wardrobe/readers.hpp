// The three ways into a record, shared by every record of the module.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include "json/reader.hpp"
#include "json/record.hpp"

namespace wardrobe::detail {

template <class R>
json::Decoded<R> from_value(json::Value value) {
    return json::from_value<R>(std::move(value));
}

// `out` starts value-initialised. On failure the half-filled record is dropped and the reader's
// stored failure is taken out as the error.
template <class R>
json::Decoded<R> read(json::Reader& reader) {
    R out{};
    if (!json::Codec<R>::read(reader, out)) return base::unexpected<json::DecodeError>(reader.take_failure());
    return out;
}

// The index is the key's position in json::fields_of<R>(), so it follows the order of that list.
// Keys must match exactly.
template <class R>
std::optional<std::size_t> field_of_key(std::string_view key) {
    const auto fields = json::fields_of<R>();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].key == key) return i;
    return std::nullopt;
}

}  // namespace wardrobe::detail
