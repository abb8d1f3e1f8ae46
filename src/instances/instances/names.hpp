// The two name rules the pages share: a proposed instance name made unique
// among the shown ones, and the case-blind order of name lists.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace instances {

// The proposal itself when no name equals it ignoring ASCII case, else the
// proposal, a space and the first free number from 2.
std::string unique_instance_name(std::string proposal, std::span<const std::string> names);
// Both texts fully lower-cased, then compared byte by byte.
bool lowercase_less(std::string_view a, std::string_view b);

}  // namespace instances
