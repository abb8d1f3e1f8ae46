#include "native_mods/dependency_error.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace native_mods {
namespace {

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) out += fmt::format("\\u{{{:x}}}", c);
                else out += static_cast<char>(c);
        }
    }
    return out + '"';
}

struct Text {
    std::string operator()(const InvalidDependency& e) const {
        return fmt::format("{}: dependency {}: {}", e.mod, e.dep, e.error);
    }
    std::string operator()(const DuplicateId& e) const { return "Duplicate native mod id " + quoted(e.id); }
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
    std::string operator()(const Cycle& e) const {
        return fmt::format("Mod dependency cycle: {}", fmt::join(e.ids, " -> "));
    }
};

}  // namespace

std::string dependency_error_text(const DependencyError& error) { return std::visit(Text{}, error); }

}  // namespace native_mods
