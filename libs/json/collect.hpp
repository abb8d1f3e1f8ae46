// Small steps over the elements of a JSON array.
#pragma once

#include <string>
#include <vector>

#include "json/value.hpp"

namespace json {

// The elements that are strings, copied, in order; the others are skipped.
std::vector<std::string> collect_json_strings(const Array& elements);
// The same of an array that may be absent (a missing key, a value that is no
// array): none gives an empty list.
std::vector<std::string> collect_json_strings_opt(const Array* elements);
// Each text element trimmed of white space, the empty results dropped; other
// elements are skipped.
std::vector<std::string> trimmed_json_strings(const Array& elements);
// The member's value as such an array: `value` may be null or no array.
inline std::vector<std::string> collect_json_strings_opt(const Value* value) {
    return collect_json_strings_opt(value ? value->as_array() : nullptr);
}

}  // namespace json
