/*
 * Turns loader words into their enum values and builds the folder ids of installed loader
 * versions.
 */
#include "instances/checks.hpp"

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"

namespace instances {

base::Result<shared_enums::LoaderKind> parse_loader_kind(std::string_view text) {
    // A word's position is cast straight to LoaderKind, so this order must match the enum's
    // values.
    static constexpr std::string_view words[] = {"fabric", "quilt", "forge", "neoforge"};
    std::string_view t = base::unicode::trim(text);
    for (std::size_t i = 0; i < std::size(words); ++i)
        if (base::ascii_iequal(t, words[i])) return static_cast<shared_enums::LoaderKind>(i);
    return base::fail(
        fmt::format("No mod loader {}: fabric, quilt, forge or neoforge.", base::lossy_text(t)));
}

std::string loader_version_id(shared_enums::LoaderKind kind, std::string_view loader, std::string_view minecraft) {
    using K = shared_enums::LoaderKind;
    switch (kind) {
        case K::Fabric: return fmt::format("fabric-loader-{}-{}", loader, minecraft);
        case K::Quilt: return fmt::format("quilt-loader-{}-{}", loader, minecraft);
        case K::Forge: return fmt::format("{}-forge-{}", minecraft, loader);
        case K::Neoforge: break;
    }
    // NeoForge ids carry the Minecraft version for 1.20.1 alone: loader 47.1.0 gives
    // 1.20.1-neoforge-47.1.0 there, while 20.4.80 for 1.20.4 gives neoforge-20.4.80.
    return minecraft == "1.20.1" ? fmt::format("1.20.1-neoforge-{}", loader) : fmt::format("neoforge-{}", loader);
}

}  // namespace instances
