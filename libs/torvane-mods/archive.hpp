// A downloaded registry file opened as its kind says, and what it declares
// about itself compared with what the index lists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "torvane-mods/index.hpp"
#include "torvane-mods/zip.hpp"

namespace torvane_mods {

struct PackageSummary {
    std::string api;
    std::vector<Capability> capabilities;
    std::vector<Requirement> requires_;
    std::optional<std::string> id;
    std::optional<std::string> version;
    std::optional<std::string> game;
    std::optional<std::uint32_t> api_level;
    std::optional<std::uint32_t> hooks;
    std::optional<Side> side;
};

// One of the seven named kinds.
base::Result<PackageSummary> check_archive(const ContentKind& kind, const std::filesystem::path& path);
base::Result<void> check_package_summary(const PackageSummary& summary, const Project& project,
                                             const Version& version);
// The archive and its entry names in directory order, each a plain path.
base::Result<std::pair<Archive, std::vector<std::string>>> list_archive_entries(const std::filesystem::path& path);
// The pack format text of pack.mcmeta: "15", "69.0", or empty.
base::Result<std::string> read_pack_format(const Archive& archive);

}  // namespace torvane_mods
