// `update`: what GitHub offers beyond the installed game and this launcher,
// and putting each in place.
#include "build_info/build_info.hpp"
#include "build_service/build_service.hpp"
#include "game_builds/release_signatures.hpp"
#include "game_builds/tags.hpp"
#include "install/install.hpp"
#include "platform/registry.hpp"
#include "preparation/preparation.hpp"

namespace build_service {

// The launcher's own place is worked out first, because the search for updates takes whether it
// runs from an AppImage. A failed search returns its error, so a caller never gets half-filled
// offers; an empty `game` or `launcher` means that nothing was offered.
base::Result<UpdateOffers> update_offers(const run_context::Folders& folders, Releases& web) {
    UpdateOffers offers{.game = std::nullopt,
                        .launcher = std::nullopt,
                        .launcher_version = std::nullopt,
                        .current = std::string(build_info::version),
                        .place = self_update::LauncherPlace::of_this_process()};
    TORVANE_TRY_ASSIGN(auto found, game_builds::find_available_updates(folders, web.source, web.platform,
                                                                       offers.place.appimage.has_value()));
    offers.game = std::move(found.game);
    offers.launcher = std::move(found.launcher);
    // The version is read from the tag and stays empty without a launcher offer.
    if (offers.launcher) offers.launcher_version = game_builds::launcher_tag_version(offers.launcher->tag);
    return offers;
}

// Only the release's tag goes on to the installer; the `true` marks the install as an update.
base::Result<std::string> install_game_update(const run_context::Folders& folders, Releases& web,
                                              const game_builds::Release& release, Lines warn,
                                              const base::Progress& progress) {
    const game_builds::InstallContext context{upkeep(folders, std::move(warn)), web.source,
                                              game_builds::built_in_release_trust(), web.platform,
                                              preparation::install_seams(folders)};
    return game_builds::install_game_release(context, release.tag, true, progress);
}

base::Result<bool> update_launcher(const run_context::Folders& folders, Releases& web, const UpdateOffers& offers,
                                   const base::Progress& progress) {
    // No offer, or a build that may not replace itself, gives false before anything is attempted:
    // a plain answer, not an error.
    if (!offers.launcher || !self_update::self_update_allowed()) return false;
    self_update::SelfUpdateContext context{folders, &web.source, game_builds::built_in_release_trust(), offers.place,
                                           offers.current, {}};
    // The user's store is opened only when this callback runs. Without a store the step is
    // skipped, so a missing registration cannot fail an update.
    context.record_version = [](std::string_view recorded, const std::filesystem::path& program) {
        if (auto store = platform::registry::Store::user()) install::update_registered_version(*store, recorded, program);
    };
    TORVANE_TRY(self_update::update_launcher(context, *offers.launcher, progress));
    return true;
}

}  // namespace build_service
