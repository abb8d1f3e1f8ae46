/*
 * Decodes a native bundle's manifest and checks its values in two separate calls, so a decoded
 * manifest is not yet a checked one.
 */
#include "torvane-mods/native_manifest.hpp"

#include "json/reader.hpp"
#include "torvane-mods/index.hpp"

namespace torvane_mods::native {

namespace {
bool exact_revision(std::string_view text) {
    // Shortened revisions and capital letters are refused.
    if (text.size() != 40) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

json::Decoded<Manifest> parse_native_manifest(std::string_view bytes) { return json::decode_bytes<Manifest>(bytes); }

base::Result<void> check_native_manifest(const Manifest& m) {
    // Hooks may be absent, and are read only when present; a present 0 is refused.
    bool ok = m.schema == 1 && is_valid_mod_id(m.id) && !m.version.empty() && !m.game.empty() &&
              exact_revision(m.torvane) && exact_revision(m.mixins) && (!m.hooks || *m.hooks != 0);
    if (!ok) return base::fail("invalid native manifest: schema 1, id, version, game and exact revisions required");
    return {};
}

}  // namespace torvane_mods::native
