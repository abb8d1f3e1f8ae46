// The game's own mod registry as a content source: every answer comes from
// the loaded index, searched, sorted and paged here.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/progress.hpp"
#include "content/registry_client.hpp"
#include "content/sources.hpp"
#include "torvane-mods/index.hpp"

namespace content {

// The content kind a registry project is offered as; none for kinds this
// launcher doesn't offer (such a project is never found).
std::optional<installed::Kind> registry_kind(const torvane_mods::ContentKind& kind);
// The project as a hit; none for a kind that isn't offered.
std::optional<ModrinthHit> registry_hit(const torvane_mods::Project& project);
// A version as the source lists it, with the verdict that keeps it from
// being installed (taken down, needs a native port, needs a newer game).
ModrinthVersion registry_version(const torvane_mods::Index& index, const torvane_mods::Project& project,
                                 const torvane_mods::Version& version, std::optional<std::uint32_t> api_level);
// Whether the game can run the version: not a ".tvmod" with code.
bool game_runs_version(const torvane_mods::Version& version);
// A ".tvmod" asking for more than registries.
bool needs_native_port(const torvane_mods::Version& version);
// The search over the index (no ratings refresh).
std::vector<ModrinthHit> search_registry_index(const SearchableIndex& index, const ModSearch& search);
// The filter tags of a kind: the 30 most used.
std::vector<std::string> registry_tags(const torvane_mods::Index& index, installed::Kind kind);
// "https://github.com/{owner}/{repo}" of a project's source address, or none.
std::optional<std::string> github_repository_of(std::string_view source);
// 1 to 39 ASCII letters, digits and "-", no "-" at either end, no "--".
bool is_github_account_name(std::string_view name);

class RegistrySource final : public ModSource {
public:
    explicit RegistrySource(Registry& registry) : registry_(registry) {}
    SourceId source() const override { return SourceId::Torvane; }
    Result<std::vector<ModrinthHit>> search(const ModSearch& search) const override;
    Result<ModrinthHit> project(std::string_view id) const override;
    Result<std::vector<ModrinthVersion>> versions(const ModrinthHit& hit) const override;
    Result<ModrinthDetails> details(const ModrinthHit& hit) const override;
    Result<FilterChoices> categories(installed::Kind kind) const override;
    Result<std::filesystem::path> download(const ModrinthFile& file, const std::filesystem::path& folder,
                                           const base::Progress& progress) const override;

private:
    Registry& registry_;
};

// A registry file into `folder`: a "file://" address of a local index is
// copied, anything else downloaded; its SHA-256 checked either way.
Result<std::filesystem::path> download_registry_file(http_agent::Session& session, const ModrinthFile& file,
                                                     const std::filesystem::path& folder, bool local_files,
                                                     const base::Progress& progress);

// The source of an id: Modrinth or the registry; none for CurseForge.
std::unique_ptr<ModSource> source_backend(SourceId source, Registry& registry);

}  // namespace content
