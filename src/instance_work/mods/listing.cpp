// `mods list` and `mods search`: what a place holds, and what a source offers
// for it.
#include <fmt/format.h>

#include "content/content_switches.hpp"
#include "content/installed.hpp"
#include "content/registry_source.hpp"
#include "content/registry_trust.hpp"
#include "github_mods/install.hpp"
#include "game_builds/installed_builds.hpp"
#include "instances/mod_target.hpp"
#include "instances/play.hpp"
#include "mods/mods.hpp"
#include "native_fit/github_fit.hpp"

namespace mods {
namespace {

// The build the instance plays, pinned or the launcher's choice; none when it can't play one.
std::optional<std::string> played_build(const run_context::Folders& folders, const Place& place) {
    if (!place.instance) return std::nullopt;
    auto tag = instances::instance_game_version(*place.instance, std::nullopt, [&](const std::optional<std::string>& asked) {
        return game_builds::resolve_game_version(folders, asked ? std::optional<std::string_view>(*asked) : std::nullopt);
    });
    if (!tag) return std::nullopt;
    return std::move(*tag);
}

// The game's own version and loader over the browser's; of the browser's
// filters its categories, environment and order still narrow the search, and
// its page is kept. The command line has no filters.
content::ModSearch java_search(const instances::JavaGame& game, const SearchRequest& request) {
    const auto target = instances::mod_target(game);
    if (!request.state) return content::new_java_mod_search(target, request.text, request.kind);
    const auto& browser = *request.state;
    auto search = content::new_java_mod_search(target, browser.query, browser.kind);
    search.categories = browser.categories;
    search.side = browser.side;
    search.sort = browser.sort;
    search.offset = browser.offset;
    return search;
}

}  // namespace

Listing list(const Place& place) {
    Listing listing;
    if (!place.java()) listing.from_github = github_mods::list_native_origins(place.folder);
    for (auto& entry : content::read_installed_entries(place.folder)) {
        // A Java mod is off while its jar is not under its own name, whatever lies beside it.
        const bool off = place.java() && !content::content_file_exists(place.folder, entry);
        listing.items.push_back({std::move(entry), off});
    }
    return listing;
}

base::Result<Found> search(Content& content, const Place& place, const SearchRequest& request) {
    auto source = content::source_backend(request.source, content.registry());
    if (!source) return base::fail("CurseForge support is coming soon.");
    Found found;
    if (place.java()) {
        // What the Java instance plays: its Minecraft version and, for mods, its loader.
        found.java = true;
        TORVANE_TRY_ASSIGN(auto hits, source->search(java_search(*place.instance->java, request)));
        for (auto& hit : hits) found.hits.push_back({std::move(hit)});
        return found;
    }
    auto search = request.state ? *request.state : content::new_mod_search(request.text, request.kind);
    if (!request.state) search.show_everything = request.everything;
    TORVANE_TRY_ASSIGN(auto hits, source->search(search));
    const auto& folders = content.context().folders;
    const auto played = played_build(folders, place);
    std::optional<std::string_view> build;
    if (played) build = *played;
    http_agent::WebSettings web;
    web.launcher_home = folders.launcher_home();
    const native_mods::GithubContext github{*content.http(), web, {}, folders.build_root() / "native"};
    content::NativeFitNote fit;
    if (place.instance)
        fit = native_fit::fit_note(place.instance->folder, *content.context().fit_caches,
                                   native_fit::github_played_game_lookups(folders, github));
    for (auto& hit : hits) {
        Found::Hit told{.hit = std::move(hit)};
        told.verdict = content::version_fit_verdict(told.hit);
        if (told.hit.source == content::SourceId::Torvane)
            told.about = content::registry_trust_notes(content.registry(), told.hit.id, build, fit);
        found.hits.push_back(std::move(told));
    }
    return found;
}

}  // namespace mods
