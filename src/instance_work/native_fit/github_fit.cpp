/*
 * Connects the fit decision to real data: it picks the installed version a native build would
 * start from, wraps the build records and GitHub queries as lookup callbacks, and packs both into
 * the function the browser calls per mod version. A call of that function first settles which game
 * is played, then turns the version's declaration into a request and judges it against the pins
 * found in the instance folder. The callbacks and the note hold references, so the folders, the
 * GitHub context and the caches must outlive them.
 */
#include "native_fit/github_fit.hpp"

#include <algorithm>

#include "build_import/build_import.hpp"
#include "content/version_labels.hpp"
#include "game_builds/installed_builds.hpp"

namespace native_fit {

std::optional<std::string> native_base_version(const run_context::Folders& folders, std::optional<std::string> selected,
                                               bool skip_selected, const std::vector<std::string>& installed) {
    // The swap to the base comes before the search below, because an imported build is matched by
    // its base and not by its own name.
    if (selected)
        if (auto imported = build_import::imported_build_info(folders, *selected)) selected = imported->base;
    // A selected version that is not in `installed` is passed over too, and the fallback decides.
    if (!skip_selected && selected && std::find(installed.begin(), installed.end(), *selected) != installed.end())
        return selected;
    return build_import::first_release_or_nightly(installed);
}

PlayedGameLookups github_played_game_lookups(const run_context::Folders& folders,
                                             const native_mods::GithubContext& github) {
    PlayedGameLookups lookups;
    lookups.recorded_revision = [&folders](std::string_view tag) -> std::optional<std::string> {
        auto info = content::read_native_mods_json(folders, tag);
        if (!info) return std::nullopt;
        return info->torvane;
    };
    lookups.base_commit = [&folders, &github](std::string_view tag) -> std::optional<std::string> {
        // The tag is offered as the selected version and not skipped, so it wins when it is
        // installed itself.
        auto base = native_base_version(folders, std::string(tag), false, game_builds::installed_versions(folders));
        if (!base) return std::nullopt;
        auto commit = native_mods::resolve_game_commit(github, *base);
        if (!commit) return std::nullopt;
        return *commit;
    };
    lookups.hooks_api = [&github](std::string_view revision) {
        return native_mods::native_hooks_api_of_revision(github, revision);
    };
    return lookups;
}

content::NativeFitNote fit_note(std::filesystem::path instance, Caches& caches, PlayedGameLookups lookups) {
    return [instance = std::move(instance), &caches, lookups = std::move(lookups)](
               std::string_view build, std::string_view id, std::optional<std::uint32_t> hooks, std::string_view pinned,
               const std::vector<torvane_mods::BrokenOn>& broken_on) -> std::optional<std::string> {
        auto played = played_game(caches, build, lookups);
        if (!played) return std::nullopt;
        // A hooks level outranks a pin: hooks 3 with a pin gives kind 1 and needs 3, a pin alone
        // gives kind 0, and neither gives kind 2 with needs 0.
        FitRequest request{std::string(id), hooks ? 1 : (pinned.empty() ? 2 : 0), hooks.value_or(0),
                           std::string(pinned), broken_on};
        // The pins are read from disk at every call, so a bundle added or removed shows in the
        // next line without any cache to clear.
        auto fit = native_fit(request, installed_pins(instance), *played);
        if (!fit) return std::nullopt;
        return fit->text(played->revision);
    };
}

}  // namespace native_fit
