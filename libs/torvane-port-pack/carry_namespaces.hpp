// The namespaces a mod jar holds besides its own id that its own files refer
// to and nothing else provides: the carry takes them along as the mod's.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.hpp"
#include "platform/zip_archive.hpp"

namespace torvane_port_pack::carry {

using NamespaceTest = std::function<bool(std::string_view ns)>;

// data/{namespace}/{rest} or assets/{namespace}/{rest}, none of the parts
// empty and no folder entry.
struct EntrySplit {
    std::string_view root;
    std::string_view ns;
    std::string_view rest;
};
std::optional<EntrySplit> split_entry_name(std::string_view name);

// Never "c", "forge", "fabric", "torvane", "neoforge" or "minecraft", nor one
// `provided` is true for; in byte order.
std::vector<std::string> referenced_namespaces(const platform::zip::Archive& jar, std::string_view mod_id,
                                               const NamespaceTest& provided);
// "{path}: {error}" when the file is no readable zip.
base::Result<std::vector<std::string>> scan_jar_namespaces(const std::filesystem::path& jar, std::string_view mod_id,
                                                           const NamespaceTest& provided);

}  // namespace torvane_port_pack::carry
