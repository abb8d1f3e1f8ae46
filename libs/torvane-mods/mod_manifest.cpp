/*
 * Decodes a mod's manifest and then applies the rules that tie its fields together, returning the
 * message for the first one broken. API version, side and capabilities limit one another, and
 * namespaces depend on the capabilities, so a change to one rule can alter what the others let
 * through.
 */
#include "torvane-mods/mod_manifest.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "torvane-mods/index.hpp"
#include "torvane-mods/quoted.hpp"

namespace torvane_mods {

namespace {

using base::fail;

bool is_experimental(Capability c) {
    return c == Capability::Ui || c == Capability::Render || c == Capability::Input || c == Capability::Recipes;
}

bool server_capability(Capability c) {
    return c == Capability::Storage || c == Capability::Players || c == Capability::World;
}

bool valid_namespace(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.')) return false;
    return true;
}

}  // namespace

bool Manifest::has(Capability c) const { return std::find(capabilities.begin(), capabilities.end(), c) != capabilities.end(); }

base::Result<Manifest> parse_mod_manifest(std::string_view text) { return torvane_toml::decode<Manifest>(text); }

base::Result<Manifest> check_mod_manifest(std::string_view text) {
    constexpr std::string_view file = mod_manifest_file;
    auto decoded = parse_mod_manifest(text);
    if (!decoded) return fail(fmt::format("{}: {}", file, decoded.error().message()));
    const Manifest& m = *decoded;
    if (!is_valid_mod_id(m.id)) return fail(fmt::format("{}: id {} is not [a-z0-9_]{{1,64}}", file, string_literal(m.id)));
    if (std::find(supported_apis.begin(), supported_apis.end(), m.api) == supported_apis.end())
        return fail(fmt::format("built for API {}; this Torvane runs 0.1 and 0.2 and 0.3", m.api));
    // Registries with API 0.3 passes here but fails the side check below, so in effect the
    // capability works with 0.2 alone.
    if (m.has(Capability::Registries) && m.api == "0.1")
        return fail(fmt::format("{}: capability registries needs api = \"0.2\"", file));
    // Comparing the two conditions refuses both mismatches: a client mod with 0.3 and a server mod
    // with 0.2.
    if ((m.api == "0.3") != (m.side == Side::Server))
        return fail(fmt::format("{}: a server mod is side = \"server\" with api = \"0.3\", and only it", file));
    for (Capability c : m.capabilities) {
        // Servers have a list of what is allowed, clients a list of what is refused. A capability
        // added to the enum is therefore open to client mods and closed to server mods until these
        // lists change; Storage fits both.
        bool fits = m.side == Side::Server ? server_capability(c) : c != Capability::Players && c != Capability::World;
        if (!fits)
            return fail(fmt::format("{}: capability {} is for {} mods", file, name_of(c),
                                    m.side == Side::Server ? "client" : "server"));
    }
    // The opt-in is checked one way: Ui in capabilities must also be in experimental, but an extra
    // entry in experimental is ignored.
    for (Capability c : m.capabilities)
        if (is_experimental(c) && std::find(m.experimental.begin(), m.experimental.end(), c) == m.experimental.end())
            return fail(fmt::format(
                "{}: capability {} is experimental and may change in any release: add experimental = [\"{}\"] to use it",
                file, name_of(c), name_of(c)));
    if (!m.namespaces.empty() && !m.has(Capability::Registries))
        return fail(fmt::format("{}: namespaces are for content, which needs capability registries", file));
    for (std::size_t i = 0; i < m.namespaces.size(); ++i) {
        const auto& ns = m.namespaces[i];
        // A name that fails is quoted in the message through string_literal; past this check it
        // holds only plain characters and is printed as it is.
        if (!valid_namespace(ns))
            return fail(fmt::format("{}: namespace {} is not [a-z0-9_.-]{{1,64}}", file, string_literal(ns)));
        if (ns == "c" || ns == "torvane" || ns == "minecraft")
            return fail(fmt::format("{}: namespace {} is not a mod's to claim (only to add to its tags)", file, ns));
        // Only the entries before i are searched, or each would match itself. The mod's id counts
        // as already listed: for id "gems", the list "ores", "gems" fails at i = 1.
        bool repeat = ns == m.id || std::find(m.namespaces.begin(), m.namespaces.begin() + static_cast<std::ptrdiff_t>(i), ns) !=
                                        m.namespaces.begin() + static_cast<std::ptrdiff_t>(i);
        if (repeat) return fail(fmt::format("{}: namespace {} is listed twice", file, ns));
    }
    // m refers into decoded, so it must not be used after this move.
    return std::move(*decoded);
}

}  // namespace torvane_mods
