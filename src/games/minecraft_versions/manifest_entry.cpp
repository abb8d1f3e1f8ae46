// Picking one version out of the manifest's `versions` array.
#include "minecraft_versions/minecraft_versions.hpp"

namespace minecraft_versions {
namespace {

const json::String* string_at(const json::Value& element, std::string_view key) {
    const json::Value* member = element.find(key);
    return member ? member->as_string() : nullptr;
}

}  // namespace

std::optional<ManifestVersion> ManifestVersion::from_value(const json::Value& element) {
    const json::String* type = string_at(element, "type");
    if (!type) return std::nullopt;
    auto kind = json::parse_name<VersionKind>(*type);
    if (!kind) return std::nullopt;
    const json::String* id = string_at(element, "id");
    const json::String* url = string_at(element, "url");
    const json::String* sha1 = string_at(element, "sha1");
    if (!id || !url || !sha1) return std::nullopt;
    const json::String* released = string_at(element, "releaseTime");
    return ManifestVersion{*id, *kind, *url, *sha1, released ? *released : std::string()};
}

std::string_view release_day(std::string_view released) {
    if (released.size() < 10) return {};
    if (released.size() > 10 && (static_cast<unsigned char>(released[10]) & 0xC0) == 0x80) return {};
    return released.substr(0, 10);
}

}  // namespace minecraft_versions
