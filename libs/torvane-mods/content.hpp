// The content of a mod package: the files under assets/ and data/, their
// limits, paths and namespaces, and the declarations under data/{id}/torvane/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "torvane-mods/block_records.hpp"
#include "torvane-mods/content_records.hpp"
#include "torvane-mods/mod_manifest.hpp"

namespace torvane_mods {

inline constexpr std::size_t max_content_files = 65536;
inline constexpr std::uint64_t max_content_file_size = 16ull * 1024 * 1024;
inline constexpr std::uint64_t max_content_size = 512ull * 1024 * 1024;

struct ModContent {
    std::filesystem::path source;
    std::vector<std::string> files;  // sorted by bytes, each once
    // In path order; `connects_to` without its leading '#' characters.
    std::vector<std::pair<std::string, content::BlockFile>> blocks;
    std::vector<std::pair<std::string, content::ItemFile>> items;
    std::vector<content::MobEffect> mob_effects;
    std::vector<std::pair<std::string, content::CreativeTabFile>> creative_tabs;
    std::vector<content::EntityType> entity_types;
    std::vector<content::MenuType> menu_types;
    std::vector<std::string> namespaces;  // the mod id, then the manifest's
};

base::Result<ModContent> check_mod_content(const std::filesystem::path& package, const Manifest& manifest);
// assets/ or data/, a namespace and at least one more component, each of a-z 0-9 _ - . and not . or ..
base::Result<void> check_content_path(std::string_view path);

// A mod's id and the namespaces it writes into (as `ModContent::namespaces`: the id first).
struct ModNamespaces {
    std::string_view id;
    std::span<const std::string> namespaces;
};
struct NamespaceClash {
    std::string first;
    std::string second;
    std::string space;
    // The sentence for a player who has both mods on.
    std::string message() const;
};
// The first of `first`'s namespaces, in its order, that `second` uses too.
std::optional<NamespaceClash> check_namespace_clash(const ModNamespaces& first, const ModNamespaces& second);

}  // namespace torvane_mods
