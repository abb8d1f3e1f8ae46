// Mojang's version manifest: fetched, kept as a copy for offline use, resolved.
#include <fmt/format.h>

#include "base/unicode.hpp"
#include "http_agent/http_agent.hpp"
#include "json/reader.hpp"
#include "minecraft_versions/minecraft_versions.hpp"
#include "platform/files.hpp"

namespace minecraft_versions {
namespace {

constexpr std::string_view copy_name = "version_manifest_v2.json";
// Bounds the read of the kept copy: 64 MiB. The fetched body is not measured against it.
constexpr std::uint64_t manifest_limit = 64ull * 1024 * 1024;

// Gives an empty string when the object or key is absent or the value is not text, so a list that
// names no latest version still loads.
std::string latest(const json::Value& root, std::string_view key) {
    const json::Value* object = root.find("latest");
    const json::Value* value = object ? object->find(key) : nullptr;
    const json::String* text = value ? value->as_string() : nullptr;
    return text ? *text : std::string();
}

}  // namespace

std::vector<ManifestVersion> manifest_versions(const json::Array& elements) {
    std::vector<ManifestVersion> out;
    out.reserve(elements.size());
    // An unusable entry is left out without failing the list, so the result can be shorter than
    // the array.
    for (const auto& element : elements)
        if (auto entry = ManifestVersion::from_value(element)) out.push_back(std::move(*entry));
    return out;
}

base::Result<VersionManifest> parse_version_manifest(std::string_view bytes) {
    auto root = json::parse_bytes(bytes);
    if (!root) return base::fail(json::to_error(root.error(), "Mojang's version list: {}"));
    const json::Value* versions = root->find("versions");
    // A missing or non-array member is an error, but an array with no usable entry succeeds with
    // an empty list.
    if (!versions || !versions->is_array()) return base::fail("Mojang's version list has no versions");
    return VersionManifest{latest(*root, "release"), latest(*root, "snapshot"), manifest_versions(*versions->as_array())};
}

// The result refers to an element inside the manifest, so the manifest must outlive it and its
// version list must not change meanwhile.
base::Result<std::reference_wrapper<const ManifestVersion>> resolve_minecraft_version(
    const VersionManifest& manifest, std::string_view wanted) {
    std::string_view name = base::unicode::trim(wanted);
    // An alias is swapped for the id the manifest names, then looked up like a typed id. When the
    // manifest names none, the lookup goes on with an empty name.
    if (name == "latest" || name == "release") name = manifest.latest_release;
    else if (name == "snapshot" || name == "latest-snapshot") name = manifest.latest_snapshot;
    for (const auto& entry : manifest.versions)
        if (entry.id == name) return std::cref(entry);
    return base::fail(
        fmt::format("Minecraft has no version {}. `torvane-launcher instance versions` lists them.", wanted));
}

base::Result<VersionManifest> fetch_version_manifest(const std::filesystem::path& minecraft, const Fetch& fetch) {
    const auto copy = minecraft / copy_name;
    auto url = fmt::format("{}/mc/game/version_manifest_v2.json", endpoints::mojang_meta);
    // Holds the reason the answer was unusable; it is reported only if no kept copy can be read
    // either.
    base::Error pending;
    // The body declared here stays in scope through the whole chain, which lets the last branch
    // write the very bytes that were parsed.
    if (auto body = fetch(url); !body) {
        pending = body.error();
    } else if (auto parsed = parse_version_manifest(*body); !parsed) {
        pending = parsed.error();
    } else {
        // Replaced by rename: a reader never meets half a copy. A copy that
        // cannot be written only costs the offline fallback.
        std::error_code ec;
        std::filesystem::create_directories(minecraft, ec);
        // Reached only after the body has parsed, so a bad answer cannot replace a good copy.
        if (!ec) (void)platform::write_atomically(copy, *body);
        return parsed;
    }
    auto kept = platform::read_bytes(copy, manifest_limit);
    if (!kept) return base::fail(fmt::format("Mojang's version list could not be fetched: {}", pending.message()));
    // The copy passes through the same parser, and if that fails the caller gets the parse error
    // rather than the fetch error.
    return parse_version_manifest(*kept);
}

}  // namespace minecraft_versions
