// The registry's index records turned into the content sources' records.
#include "content/registry_source.hpp"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

#include <fmt/format.h>

#include "base/unicode.hpp"
#include "content/downloads.hpp"
#include "content/image_cache.hpp"
#include "content/modrinth.hpp"
#include "content/registry_lists.hpp"
#include "content/registry_trust.hpp"

namespace content {
namespace {

using torvane_mods::Capability;
using torvane_mods::ContentKind;
using torvane_mods::Project;
using Kind = installed::Kind;

// The sizes are written out by hand. One name too many fails to compile, but one too few leaves an
// empty string_view at the end, which would be offered as a blank category, so change the number
// together with the list.
constexpr std::array<std::string_view, 27> resource_categories = {
    "8x",       "16x",        "32x",    "48x",       "64x",         "128x",     "256x",
    "512x",     "audio",      "blocks", "combat",    "core-shaders", "decoration", "entities",
    "environment", "equipment", "fonts", "gui",      "items",       "locale",   "models",
    "realistic", "simplistic", "themed", "tweaks",   "utility",     "vanilla-like"};
constexpr std::array<std::string_view, 10> modpack_categories = {
    "adventure", "challenging", "combat", "kitchen-sink", "lightweight",
    "magic",     "multiplayer", "optimization", "quests", "technology"};
constexpr std::array<std::string_view, 18> mod_categories = {
    "adventure", "decoration", "economy",  "equipment",  "food",       "game-mechanics",
    "library",   "magic",      "management", "minigame", "mobs",       "optimization",
    "social",    "storage",    "technology", "transportation", "utility", "worldgen"};
constexpr std::array<std::string_view, 18> shader_categories = {
    "cartoon",  "fantasy",     "realistic",  "semi-realistic", "vanilla-like", "atmosphere",
    "bloom",    "colored-lighting", "foliage", "path-tracing", "pbr",        "reflections",
    "shadows",  "potato",      "low",        "medium",         "high",         "screenshot"};

// The span points into the constants above, so it stays valid for the whole run. A value that no
// case names gets an empty span.
std::span<const std::string_view> built_in_categories(Kind kind) {
    switch (kind) {
    case Kind::ResourcePack: return resource_categories;
    case Kind::Modpack: return modpack_categories;
    case Kind::Mod:
    case Kind::DataPack: return mod_categories;
    case Kind::Shader: return shader_categories;
    }
    return {};
}

// Refusing a leading '.' also rules out "." and "..", and "/" isn't in the character set, so an
// accepted name is a single segment of an address.
bool is_repository_name(std::string_view name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    });
}

std::string not_in_registry(std::string_view title) { return fmt::format("{} isn't in Torvane's registry.", title); }

// Appends Markdown sections to the project's description. Only the front version is described, so
// what other versions may do or pin doesn't appear.
std::string details_body(const torvane_mods::Index& index, const Project& project) {
    std::string body = project.description;
    if (project.versions.empty()) return body;
    const auto& first = project.versions.front();
    if (!first.capabilities.empty()) {
        body += "\n\n## What it may do\n\n";
        for (auto c : first.capabilities) body += fmt::format("- May {}\n", capability_sentence(c));
    }
    if (!first.requires_.empty()) {
        body += "\n\n## Its mods\n\nInstalled with it into its own profile, each checked:\n\n";
        // A pinned mod is looked up by id and then by its exact version string. If either lookup
        // finds nothing, its line is left out and the rest of the list still appears.
        for (const auto& requirement : first.requires_) {
            const auto* required = index.find_project(requirement.id);
            if (!required) continue;
            auto it = std::ranges::find(required->versions, requirement.version, &torvane_mods::Version::version);
            if (it == required->versions.end()) continue;
            std::vector<std::string_view> may;
            for (auto c : it->capabilities) may.push_back(capability_sentence(c));
            // A mod named Lamp at 1.2 with two capabilities gives "- Lamp 1.2: may ..., ..."; with
            // none, the line ends after the version.
            body += fmt::format("- {} {}{}\n", required->name, it->version,
                                may.empty() ? std::string() : fmt::format(": may {}", fmt::join(may, ", ")));
        }
    }
    return body;
}

}  // namespace

// Gives one lower-cased text per project in index order, so texts[i] belongs to index.projects[i].
// Projects of a kind that isn't offered get a text too, which keeps the positions aligned.
std::vector<std::string> fold_search_texts(const torvane_mods::Index& index) {
    std::vector<std::string> texts;
    texts.reserve(index.projects.size());
    for (const auto& p : index.projects)
        texts.push_back(base::unicode::to_lower(fmt::format("{} {} {} {} {}", p.id, p.name, p.summary,
                                                            fmt::join(p.authors, " "), fmt::join(p.tags, " "))));
    return texts;
}

// Several registry kinds fold into one launcher kind, so the way back is lost: Mod and NativeMod
// both become Mod. Code that must tell them apart has to read the project's own kind, as
// registry_trust_notes does.
std::optional<Kind> registry_kind(const ContentKind& kind) {
    using Named = ContentKind::Named;
    switch (kind.named()) {
    case Named::Mod:
    case Named::NativeMod: return Kind::Mod;
    case Named::Modpack: return Kind::Modpack;
    case Named::Resourcepack: return Kind::ResourcePack;
    case Named::Shader:
    case Named::Shaderpack: return Kind::Shader;
    case Named::Datapack: return Kind::DataPack;
    case Named::Other: break;
    }
    return std::nullopt;
}

// Id and slug both take the project id, which versions and details later look up again. Games
// collapse only when neighbours match: 1.21, 1.21, 1.20, 1.21 is listed as 1.21, 1.20, 1.21.
std::optional<ModrinthHit> registry_hit(const Project& project) {
    auto kind = registry_kind(project.kind);
    if (!kind) return std::nullopt;
    ModrinthHit hit;
    hit.id = project.id;
    hit.slug = project.id;
    hit.title = project.name;
    hit.description = project.summary;
    hit.author = fmt::format("{}", fmt::join(project.authors, ", "));
    hit.page = registry_project_page(project.id);
    hit.license = project.license;
    // A run of versions for one game is listed once.
    for (auto& game : version_games(project.versions))
        if (hit.versions.empty() || hit.versions.back() != game) hit.versions.push_back(std::move(game));
    // The hit carries this one category; the project's own categories are handed over by
    // RegistrySource::details.
    hit.categories = {"torvane"};
    // An icon address that check_image_url refuses is left out, and the project is still listed.
    if (project.icon && check_image_url(*project.icon)) hit.icon_url = project.icon;
    hit.downloads = project.downloads;
    hit.source = SourceId::Torvane;
    hit.kind = *kind;
    return hit;
}

// Looks at the file name and capabilities alone. A version that was taken down or needs a newer
// API level still gives true here; registry_version's verdict covers those.
bool game_runs_version(const torvane_mods::Version& version) { return !needs_native_port(version); }

bool needs_native_port(const torvane_mods::Version& version) {
    // A ".tvmod" with no capabilities, or with Registries alone, gives false; Registries plus one
    // other gives true. A file with another ending gives false whatever it asks for.
    return version.file.name.ends_with(".tvmod") &&
           std::ranges::any_of(version.capabilities, [](Capability c) { return c != Capability::Registries; });
}

ModrinthVersion registry_version(const torvane_mods::Index& index, const Project& project,
                                 const torvane_mods::Version& version, std::optional<std::uint32_t> api_level) {
    // A registry version has one game and one file, so both lists get a single entry, and the file
    // is marked primary for primary_file to find.
    ModrinthVersion out;
    out.id = version.version;
    out.version_number = version.version;
    out.date_published = version.published;
    out.game_versions = {version.game};
    out.loaders = {"torvane"};
    ModrinthFile file;
    file.url = version.file.url;
    file.filename = version.file.name;
    file.sha256 = version.file.sha256;
    file.size = version.file.size;
    file.primary = true;
    out.files.push_back(std::move(file));
    out.dependencies = requirement_ids(version.requires_);
    // The first match wins, so a takedown hides the other reasons. It is matched by project id and
    // the file's SHA-256, not by version name. The API check needs both levels: a version at 5 is
    // held back on a game at 4, passes at 5, and passes when either level is unknown.
    if (const auto* revoked = index.find_revoked(project.id, version.file.sha256))
        out.verdict = fmt::format("taken down: {}", revoked->reason);
    else if (needs_native_port(version))
        out.verdict = "needs a native port: Torvane doesn't run WebAssembly mods any more";
    else if (api_level && version.api_level && *version.api_level > *api_level)
        out.verdict = "needs a newer Torvane than the game you play";
    return out;
}

// Filters, orders the whole result and only then cuts out the page. Cutting first would sort each
// page by itself and put projects on the wrong pages.
std::vector<ModrinthHit> search_registry_index(const SearchableIndex& searchable, const ModSearch& search) {
    auto found = filter_registry_projects(searchable, search);
    if (search.sort == SearchSort::Newest || search.sort == SearchSort::Updated) {
        auto keys = search.sort == SearchSort::Newest ? first_published_keys(found) : last_published_keys(found);
        std::ranges::sort(keys, newer_key);
        // key.position is an index into found as the filter returned it, so the new order is
        // gathered in a second vector and found is replaced only afterwards.
        std::vector<const Project*> ordered;
        ordered.reserve(found.size());
        for (const auto& key : keys) ordered.push_back(found[key.position]);
        found = std::move(ordered);
    } else {
        // Any other sort order ends up here, by downloads. The sort is stable, so projects with
        // equal downloads keep the filter's order.
        std::ranges::stable_sort(found, [](const Project* a, const Project* b) { return a->downloads > b->downloads; });
    }
    std::vector<ModrinthHit> hits;
    // Offset 20 with limit 10 gives positions 20 to 29, and an offset past the end gives an empty
    // page. The hit is dereferenced without a test, which relies on the filter passing only
    // projects of an offered kind.
    for (std::size_t i = search.offset; i < found.size() && hits.size() < search.limit; ++i)
        hits.push_back(*registry_hit(*found[i]));
    return hits;
}

std::vector<std::string> registry_tags(const torvane_mods::Index& index, Kind kind) {
    std::map<std::string, std::size_t> counts;
    for (const auto& p : index.projects) {
        // A kind that isn't offered gives nullopt, which is unequal to every kind, so its projects
        // are skipped.
        if (registry_kind(p.kind) != kind) continue;
        // A project that repeats a tag counts once for it, so the number is how many projects use
        // the tag, not how often it is written.
        std::set<std::string_view> seen;
        for (auto tag : valid_registry_tags(p.tags))
            if (seen.insert(tag).second) ++counts[std::string(tag)];
    }
    std::vector<std::pair<std::string, std::size_t>> ordered(counts.begin(), counts.end());
    // The map hands the tags over in alphabetical order and the sort is stable, so ties stay
    // alphabetical: a 2, b 3, c 2 becomes b 3, a 2, c 2.
    std::ranges::stable_sort(ordered, [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < ordered.size() && i < 30; ++i) tags.push_back(ordered[i].first);
    return tags;
}

bool is_github_account_name(std::string_view name) {
    // The empty test has to come first, because front() and back() may not be called on an empty
    // view.
    if (name.empty() || name.size() > 39 || name.front() == '-' || name.back() == '-') return false;
    if (name.find("--") != std::string_view::npos) return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// Rebuilds the address from the checked owner and repository, so deeper paths, queries and
// fragments drop out: after the prefix, "ann/tool.git/tree/main" becomes "ann/tool". An address
// with an owner alone gives none.
std::optional<std::string> github_repository_of(std::string_view source) {
    // The slash is part of the prefix; without it a longer host name that merely begins the same
    // way would match too.
    const std::string prefix = registry_addresses().github + "/";
    if (!source.starts_with(prefix)) return std::nullopt;
    auto rest = source.substr(prefix.size());
    const auto owner_end = rest.find_first_of("/?#");
    if (owner_end == std::string_view::npos) return std::nullopt;
    const auto owner = rest.substr(0, owner_end);
    if (!is_github_account_name(owner)) return std::nullopt;
    auto repo = rest.substr(owner_end + 1);
    repo = repo.substr(0, repo.find_first_of("/?#"));
    // The suffix goes before the name is checked, so a repository called just ".git" becomes empty
    // and is refused.
    if (repo.ends_with(".git")) repo.remove_suffix(4);
    if (!is_repository_name(repo)) return std::nullopt;
    return fmt::format("{}{}/{}", prefix, owner, repo);
}

// The hits are complete before the ratings refresh is asked for. When the index can't be loaded,
// the method returns first and no refresh is requested.
Result<std::vector<ModrinthHit>> RegistrySource::search(const ModSearch& search) const {
    TORVANE_TRY_ASSIGN(auto index, registry_.load_searchable_index());
    auto hits = search_registry_index(*index, search);
    registry_.refresh_ratings();
    return hits;
}

// Has two failures of its own: an id the index doesn't know, and a project that exists but whose
// kind registry_kind doesn't map. The second names the project and its kind.
Result<ModrinthHit> RegistrySource::project(std::string_view id) const {
    TORVANE_TRY_ASSIGN(auto index, registry_.load_index());
    const auto* project = index->find_project(id);
    if (!project) return base::fail(not_in_registry(id));
    auto hit = registry_hit(*project);
    if (!hit)
        return base::fail(fmt::format("{} is a {} in Torvane's registry: this launcher can't install those yet.",
                                          project->name, project->kind.name()));
    return std::move(*hit);
}

// Versions that can't be installed are listed as well, with the reason in their verdict. The API
// level is read once, so one answer judges all its versions against the same value.
Result<std::vector<ModrinthVersion>> RegistrySource::versions(const ModrinthHit& hit) const {
    TORVANE_TRY_ASSIGN(auto index, registry_.load_index());
    const auto* project = index->find_project(hit.id);
    if (!project) return base::fail(not_in_registry(hit.title));
    const auto level = registry_.api_level();
    std::vector<ModrinthVersion> versions;
    for (const auto& v : project->versions) versions.push_back(registry_version(*index, *project, v, level));
    return versions;
}

Result<ModrinthDetails> RegistrySource::details(const ModrinthHit& hit) const {
    // Unlike in search, the refresh is asked for before the index is loaded, so it happens even if
    // the load or the lookup then fails.
    registry_.refresh_ratings();
    TORVANE_TRY_ASSIGN(auto index, registry_.load_index());
    const auto* project = index->find_project(hit.id);
    if (!project) return base::fail(not_in_registry(hit.title));
    const auto& addresses = registry_addresses();
    ModrinthDetails details;
    details.body = details_body(*index, *project);
    details.links = registry_project_links({{"Source", project->source},
                                            {"Page", hit.page},
                                            {"Report", fmt::format("{}&title={}", addresses.report, project->id)}},
                                           project->owners);
    details.gallery = registry_gallery(project->screenshots);
    details.authors = project->authors;
    details.categories = project->categories;
    // Relies on the versions being ordered newest first: the back one gives the first publication,
    // the front one the latest update. Without versions neither date is filled in.
    if (!project->versions.empty()) {
        details.published = project->versions.back().published;
        details.updated = project->versions.front().published;
    }
    // The star count is passed on only together with a recognised GitHub repository; for any other
    // source address it is dropped.
    if (auto repository = github_repository_of(project->source))
        details.repository = std::pair{std::move(*repository), project->stars};
    return details;
}

// The built-in names need no index, and the tags come only from one already cached. With none
// cached the tag list is empty and the call still succeeds.
Result<FilterChoices> RegistrySource::categories(Kind kind) const {
    FilterChoices choices;
    for (auto name : built_in_categories(kind)) choices.categories.push_back({std::string(name), "categories"});
    if (auto index = registry_.cached_index()) choices.tags = registry_tags(*index, kind);
    return choices;
}

Result<std::filesystem::path> RegistrySource::download(const ModrinthFile& file, const std::filesystem::path& folder,
                                                       const base::Progress& progress) const {
    return download_registry_file(registry_.http(), file, folder, !is_remote_location(registry_index_location()),
                                  progress);
}

Result<std::filesystem::path> download_registry_file(http_agent::Session& session, const ModrinthFile& file,
                                                     const std::filesystem::path& folder, bool local_files,
                                                     const base::Progress& progress) {
    if (local_files && file.url.starts_with("file://")) {
        std::string path = file.url.substr(7);
        // "file:///C:/x": the drive follows the third slash.
        if (path.starts_with('/') && file.url.size() > 9 && file.url[9] == ':') path.erase(0, 1);
        // The error_code overload reports trouble without throwing. A file that is simply missing
        // sets no error, hence the fallback to ENOENT for the message.
        std::error_code error;
        if (!std::filesystem::exists(path, error))
            return base::fail(base::path_error_text(path, error ? error.value() : ENOENT));
        return copy_verified(file, path, folder, progress);
    }
    return download_verified(session, file, folder, progress);
}

// RegistrySource keeps the registry by reference, so the registry must outlive the returned
// source. Callers have to test for null, which CurseForge gives.
std::unique_ptr<ModSource> source_backend(SourceId source, Registry& registry) {
    switch (source) {
    case SourceId::Modrinth: return std::make_unique<ModrinthSource>(registry.http());
    case SourceId::Torvane: return std::make_unique<RegistrySource>(registry);
    case SourceId::CurseForge: break;
    }
    return nullptr;
}

}  // namespace content
