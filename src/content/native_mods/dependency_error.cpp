/*
 * Turns a dependency failure into its one-sentence message by visiting the variant with an
 * overload set that has one branch per error type.
 */
#include "native_mods/dependency_error.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "torvane-mods/quoted.hpp"

namespace native_mods {
namespace {

// A new alternative in `DependencyError` needs an overload here, or `std::visit` does not compile.
struct Text {
    std::string operator()(const InvalidDependency& e) const {
        return fmt::format("{}: dependency {}: {}", e.mod, e.dep, e.error);
    }
    std::string operator()(const DuplicateId& e) const { return "Duplicate native mod id " + torvane_mods::string_literal(e.id); }
    std::string operator()(const MissingMod& e) const { return fmt::format("{} requires missing mod {}", e.mod, e.dep); }
    std::string operator()(const NoApiPackage& e) const {
        return fmt::format("{} depends on {}, which has no [api] package", e.mod, e.dep);
    }
    std::string operator()(const CargoManifestConflict& e) const {
        return fmt::format("{}: dependency {} conflicts with its Cargo manifest", e.mod, e.dep);
    }
    std::string operator()(const VersionNotMet& e) const {
        return fmt::format("{} requires {} {}, but installed version is {}", e.mod, e.dep, e.requirement, e.installed);
    }
    // The ids are joined exactly as stored: a, b, a reads "a -> b -> a", while a, b would read "a
    // -> b" with no return to the start.
    std::string operator()(const Cycle& e) const {
        return fmt::format("Mod dependency cycle: {}", fmt::join(e.ids, " -> "));
    }
};

}  // namespace

std::string dependency_error_text(const DependencyError& error) { return std::visit(Text{}, error); }

}  // namespace native_mods
