// Loader version lists from the services, and the choice of one version.
#include <fmt/format.h>

#include "base/text.hpp"
#include "base/unicode.hpp"
#include "http_agent/http_agent.hpp"
#include "instances/checks.hpp"
#include "json/error.hpp"
#include "json/reader.hpp"
#include "loaders/loaders.hpp"

namespace loaders {
namespace {

std::string metadata_base(LoaderKind kind) {
    return kind == LoaderKind::Fabric ? fmt::format("{}/v2", endpoints::fabric_meta)
                                      : fmt::format("{}/v3", endpoints::quilt_meta);
}

base::Result<std::vector<LoaderVersion>> neoforge_versions(std::string_view minecraft, const Fetch& fetch) {
    std::string_view artifact = minecraft == "1.20.1" ? "forge" : "neoforge";
    TORVANE_TRY_ASSIGN(auto body, fetch(fmt::format("{}/api/maven/versions/releases/net/neoforged/{}",
                                                    endpoints::neoforge_maven, artifact)));
    auto document = json::parse(base::lossy_text(body));
    if (!document) return base::fail(json::to_error(document.error(), "NeoForge's version list: {}"));
    const json::Value* versions = document->find("versions");
    if (!versions || !versions->is_array()) return base::fail("NeoForge's version list has no versions");
    std::vector<std::string> kept;
    if (minecraft == "1.20.1") {
        kept = neoforge_legacy_versions(*versions->as_array());
    } else if (auto prefix = neoforge_prefix(minecraft)) {
        kept = versions_with_prefix(*versions->as_array(), *prefix);
    }
    auto list = loader_versions_by_hyphen(kept);
    sort_newest_first(list);
    return list;
}

base::Result<std::vector<LoaderVersion>> forge_list(std::string_view minecraft, const Fetch& fetch) {
    TORVANE_TRY_ASSIGN(auto metadata,
                       fetch(fmt::format("{}/net/minecraftforge/forge/maven-metadata.xml", endpoints::forge_maven)));
    std::string text = base::lossy_text(metadata);
    std::optional<VersionKey> recommended;
    // The promotions only mark stable builds: without them every build counts as stable.
    if (auto promotions =
            fetch(fmt::format("{}/net/minecraftforge/forge/promotions_slim.json", endpoints::forge_files))) {
        if (auto document = json::parse(base::lossy_text(*promotions))) {
            const json::Value* promos = document->find("promos");
            const json::Value* build = promos ? promos->find(fmt::format("{}-recommended", minecraft)) : nullptr;
            if (build && build->is_string()) recommended = version_sort_key(*build->as_string());
        }
    }
    return forge_versions(maven_metadata_versions(text), fmt::format("{}-", minecraft), recommended);
}

}  // namespace

base::Result<std::vector<LoaderVersion>> parse_loader_version_list(std::string_view text) {
    auto document = json::parse(text);
    if (!document) return base::fail(json::to_error(document.error(), "The loader's version list: {}"));
    const json::Array* elements = document->as_array();
    if (!elements) return base::fail("The loader's version list is not a list");
    auto list = fabric_loader_versions(*elements);
    sort_newest_first(list);
    return list;
}

base::Result<std::vector<LoaderVersion>> maven_loader_versions(LoaderKind kind, std::string_view minecraft,
                                                                   const Fetch& fetch) {
    return kind == LoaderKind::Neoforge ? neoforge_versions(minecraft, fetch) : forge_list(minecraft, fetch);
}

base::Result<std::vector<LoaderVersion>> list_loader_versions(LoaderKind kind, std::string_view minecraft,
                                                                  const Fetch& fetch) {
    std::vector<LoaderVersion> list;
    if (kind == LoaderKind::Forge || kind == LoaderKind::Neoforge) {
        TORVANE_TRY_ASSIGN(list, maven_loader_versions(kind, minecraft, fetch));
    } else {
        TORVANE_TRY_ASSIGN(auto body, fetch(fmt::format("{}/versions/loader/{}", metadata_base(kind), minecraft)));
        TORVANE_TRY_ASSIGN(list, parse_loader_version_list(base::lossy_text(body)));
    }
    if (list.empty())
        return base::fail(
            fmt::format("{} has no loader for Minecraft {}.", loader_display_name(kind), base::lossy_text(minecraft)));
    return list;
}

base::Result<std::string> pick_loader_version(LoaderKind kind, const std::vector<LoaderVersion>& list,
                                                  const std::optional<std::string>& asked) {
    auto wanted = asked ? base::unicode::trim(*asked) : std::string_view("latest");
    if (wanted == "latest") {
        for (const auto& entry : list)
            if (entry.stable) return entry.version;
        if (!list.empty()) return list.front().version;
    } else {
        for (const auto& entry : list)
            if (entry.version == wanted) return entry.version;
    }
    return base::fail(fmt::format("{} has no loader {} for this Minecraft version.", loader_display_name(kind),
                                      base::lossy_text(asked ? *asked : "latest")));
}

base::Result<instances::Loader> resolve_loader(std::string_view name, std::string_view minecraft,
                                                   const std::optional<std::string>& asked, const Fetch& fetch) {
    TORVANE_TRY_ASSIGN(auto kind, instances::parse_loader_kind(name));
    TORVANE_TRY_ASSIGN(auto list, list_loader_versions(kind, minecraft, fetch));
    TORVANE_TRY_ASSIGN(auto version, pick_loader_version(kind, list, asked));
    return instances::Loader{kind, std::move(version)};
}

}  // namespace loaders
