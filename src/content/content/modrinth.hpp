// Modrinth as a content source, through its version 2 web API.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/progress.hpp"
#include "content/sources.hpp"
#include "http_agent/http_agent.hpp"
#include "json/value.hpp"

namespace content {

// RFC 3986 component encoding: letters, digits and "-._~" stay.
std::string percent_encode(std::string_view text);
// The search address for one page.
std::string modrinth_search_url(const ModSearch& search);
// Conversions of Modrinth's answers; none when an element can't be used.
std::optional<ModrinthHit> modrinth_hit(const json::Value& hit, installed::Kind searched);
std::optional<ModrinthVersion> modrinth_version(const json::Value& version);

class ModrinthSource final : public ModSource {
public:
    explicit ModrinthSource(http_agent::Session& session) : session_(session) {}
    SourceId source() const override { return SourceId::Modrinth; }
    Result<std::vector<ModrinthHit>> search(const ModSearch& search) const override;
    Result<ModrinthHit> project(std::string_view id) const override;
    // Batched, 100 ids a request.
    Result<std::vector<std::optional<ModrinthHit>>> projects(std::span<const std::string> ids) const override;
    Result<std::vector<ModrinthVersion>> versions(const ModrinthHit& hit) const override;
    Result<ModrinthDetails> details(const ModrinthHit& hit) const override;
    Result<FilterChoices> categories(installed::Kind kind) const override;
    Result<std::filesystem::path> download_unflushed(const ModrinthFile& file, const std::filesystem::path& folder,
                                                     const base::Progress& progress) const override;
    Result<std::filesystem::path> download(const ModrinthFile& file, const std::filesystem::path& folder,
                                           const base::Progress& progress) const override;

private:
    http_agent::Session& session_;
};

// The JSON answer of a Modrinth address, or the sentence for the player.
Result<json::Value> modrinth_get_json(http_agent::Session& session, std::string_view url);
Result<std::vector<ModrinthFile>> modrinth_version_files(http_agent::Session& session, std::string_view id);
// (project id, icon address) of at most the first 100 ids.
Result<std::vector<std::pair<std::string, std::string>>> modrinth_icons(http_agent::Session& session,
                                                                        const std::vector<std::string>& ids);

}  // namespace content
