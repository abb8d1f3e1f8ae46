/*
 * Turns a Java game record into the target its mods are looked up for.
 */
#include "instances/mod_target.hpp"

namespace instances {

content::JavaTarget mod_target(const JavaGame& java) {
    // Indexed by the loader kind's number, so the two orders must agree.
    static constexpr std::string_view words[] = {"fabric", "quilt", "forge", "neoforge"};
    content::JavaTarget target{java.minecraft, std::nullopt};
    if (java.loader) target.loader = std::string(words[static_cast<std::size_t>(java.loader->kind)]);
    return target;
}

}  // namespace instances
