/*
 * Uniqueness ignores ASCII case only, while the order of lists lower-cases the full text.
 */
#include "instances/names.hpp"

#include <algorithm>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace instances {
namespace {

bool taken(std::span<const std::string> names, std::string_view candidate) {
    return std::ranges::any_of(names, [&](const std::string& name) { return base::ascii_iequal(name, candidate); });
}

}  // namespace

std::string unique_instance_name(std::string proposal, std::span<const std::string> names) {
    if (!taken(names, proposal)) return proposal;
    // With "Sky" and "sky 2" taken, the proposal "Sky" becomes "Sky 3". The loop ends because the
    // list of names is finite.
    for (unsigned long long n = 2;; ++n) {
        std::string candidate = proposal + " " + std::to_string(n);
        if (!taken(names, candidate)) return candidate;
    }
}

bool lowercase_less(std::string_view a, std::string_view b) {
    // std::string's order compares as unsigned bytes, as the rule wants.
    return base::unicode::to_lower(a) < base::unicode::to_lower(b);
}

}  // namespace instances
