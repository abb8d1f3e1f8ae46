// Small steps over the elements of a JSON array.
#pragma once

#include <string>
#include <vector>

#include "json/value.hpp"

namespace json {

// The elements that are strings, copied, in order; the others are skipped.
std::vector<std::string> collect_json_strings(const Array& elements);

}  // namespace json
