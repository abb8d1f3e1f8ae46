// The small records the wardrobe's tests build their cases from: a JSON
// reply of the fake, the two kinds of outfit change and a catalogue entry.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "support/fake_http.hpp"
#include "wardrobe/wardrobe.hpp"

namespace support {

inline Reply json_reply(int status, std::string body) {
    return Reply{.status = status, .headers = {{"Content-Type", "application/json"}}, .body = std::move(body)};
}

inline wardrobe::Change equip(std::string slot, std::optional<std::string> item) {
    return {wardrobe::Change::Equip{std::move(slot), std::move(item)}};
}
inline wardrobe::Change visible(bool shown) { return {wardrobe::Change::Visible{shown}}; }

// A head item of the catalogue, known by its id and hash only.
inline wardrobe::Entry entry(std::string id, std::string hash) {
    wardrobe::Entry made;
    made.id = std::move(id);
    made.hash = std::move(hash);
    made.slot = "head";
    return made;
}

}  // namespace support
