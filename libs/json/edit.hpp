// The one removal of a member that document converters use: constant time,
// with the object's last member moving into the removed one's place, so the
// order of what remains is fixed by that rule and not by a shift.
#pragma once

#include <string_view>
#include <utility>

#include "json/value.hpp"

namespace json {

// False when `object` has no member `name`; `taken`, when given, receives its value.
inline bool swap_remove(Object& object, std::string_view name, Value* taken = nullptr) {
    std::size_t at = 0;
    while (at < object.size() && !(object[at].first == name)) ++at;
    if (at == object.size()) return false;
    // Moving out of a parsed tree's store copies, so the removed value owns its parts.
    if (taken) *taken = std::move(object[at].second);
    if (at + 1 != object.size()) object[at] = std::move(object.back());
    object.pop_back();
    return true;
}

}  // namespace json
