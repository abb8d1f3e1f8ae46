// Small PNG pictures made from picture bytes under the caller's limits, and
// the icons Java-edition mod jars name in their own manifests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.hpp"

namespace content {

// PNG bytes at most `size` a side; none for a picture that doesn't decode or
// is larger than `largest_side` either way.
std::optional<std::string> decode_image_thumbnail(std::string_view bytes, std::uint32_t size,
                                                  std::uint32_t largest_side, std::uint64_t allocation_limit);
// The icon a mod jar's Fabric, Quilt or NeoForge/Forge manifest names, as a thumbnail.
std::optional<std::string> read_jar_icon(const std::filesystem::path& jar, std::uint32_t size);
// The icon's entry name: Fabric, then Quilt, then the mods TOML's logoFile;
// a path holding ".." gives none.
std::optional<std::string> icon_path_from_manifests(const std::optional<std::string>& fabric,
                                                    const std::optional<std::string>& quilt,
                                                    const std::optional<std::string>& mods_toml);
// A string, or the path under the largest numeric key of an object.
std::optional<std::string> icon_path_from_json(const json::Value& value);

}  // namespace content
