// Picking one version out of the manifest's `versions` array.
#include "minecraft_versions/minecraft_versions.hpp"

namespace minecraft_versions {
std::optional<ManifestVersion> ManifestVersion::from_value(const json::Value& element) {
    const json::String* type = json::string_at(element, {"type"});
    if (!type) return std::nullopt;
    auto kind = json::parse_name<VersionKind>(*type);
    // An unknown type drops the entry instead of falling back to the member's default of release.
    if (!kind) return std::nullopt;
    const json::String* id = json::string_at(element, {"id"});
    const json::String* url = json::string_at(element, {"url"});
    const json::String* sha1 = json::string_at(element, {"sha1"});
    if (!id || !url || !sha1) return std::nullopt;
    const json::String* released = json::string_at(element, {"releaseTime"});
    return ManifestVersion{*id, *kind, *url, *sha1, released ? *released : std::string()};
}

// The result is a view into the argument, so that text must outlive it.
std::string_view release_day(std::string_view released) {
    if (released.size() < 10) return {};
    // A byte of the form 10xxxxxx here continues a character begun within the first ten, and
    // cutting would split it. The usual 'T' passes, and text of exactly ten bytes has nothing to
    // check.
    if (released.size() > 10 && (static_cast<unsigned char>(released[10]) & 0xC0) == 0x80) return {};
    return released.substr(0, 10);
}

}  // namespace minecraft_versions
