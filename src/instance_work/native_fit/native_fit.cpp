/*
 * Decides whether a mod version fits the played game and words the outcome. One path finds the
 * game: a build's revision comes from its own record or, failing that, from its base, and its
 * hooks level is looked up by revision, with both answers cached. The other path compares a
 * request with that game and with the pins read from the instance's bundles, and gives a result
 * that can be turned into a translated line. An empty result means the question could not be
 * answered, which is different from a fit that says the mod builds.
 */
#include "native_fit/native_fit.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "i18n/i18n.hpp"
#include "list_steps/list_steps.hpp"
#include "torvane-mods/bundle.hpp"

namespace native_fit {
namespace fs = std::filesystem;
namespace {

std::string seven(std::string_view commit) { return std::string(commit.substr(0, 7)); }

// Starts as a plain difference and becomes a conflict as soon as another installed mod pins
// something other than this version's pin.
Fit mismatch(const FitRequest& request, const InstalledPins& installed) {
    Fit fit{Fit::Kind::PinDiffers, 0, 0, request.pin, {}, {}};
    fit.mods = other_pin_mod_ids(installed, request.id, request.pin);
    if (!fit.mods.empty()) fit.kind = Fit::Kind::PinConflict;
    return fit;
}

std::optional<Fit> hook_points_test(const FitRequest& request, const PlayedGame& played) {
    // An unknown hooks level gives no verdict at all, so the browser shows no line instead of a
    // guess.
    if (!played.hooks) return std::nullopt;
    // Needing 3 with 2 present is refused; needing 3 with 3 or more present builds.
    if (*played.hooks < request.needs) return Fit{Fit::Kind::NeedsHookPoints, request.needs, *played.hooks, {}, {}, {}};
    return Fit{};
}

std::optional<Fit> pin_test(const FitRequest& request, const InstalledPins& installed, const PlayedGame& played) {
    if (request.pin == played.revision) return Fit{};
    return mismatch(request, installed);
}

// A complete answer is kept for good; one missing a part only for 59 seconds.
bool still_good(const std::optional<PlayedGame>& game, std::chrono::steady_clock::duration age) {
    if (game && game->hooks) return true;
    // Whole seconds are compared after truncation, so 59.9 seconds still counts as 59 and the
    // answer expires at 60.
    return std::chrono::duration_cast<std::chrono::seconds>(age).count() <= 59;
}

}  // namespace

std::vector<std::string> other_pin_mod_ids(const InstalledPins& installed, std::string_view id, std::string_view pin) {
    std::vector<std::string> mods;
    for (const auto& [mod, its_pin] : installed)
        if (mod != id && its_pin != pin) mods.push_back(mod);
    return mods;
}

std::string Fit::text(std::string_view played) const {
    switch (kind) {
        case Kind::Builds: return std::string(i18n::translate("Builds on the Torvane you play"));
        case Kind::NeedsHookPoints:
            return i18n::translate_with(
                "Needs native hook points v{needs}, the Torvane you play has v{has}: update Torvane first",
                {{"needs", std::to_string(needs)}, {"has", std::to_string(has)}});
        case Kind::PinConflict:
            return i18n::translate_with(
                "Made for Torvane {pin}, but {mods} pin another commit: the build will ask you to Build anyway and may "
                "not compile",
                {{"pin", seven(pin)}, {"mods", fmt::format("{}", fmt::join(mods, ", "))}});
        case Kind::PinDiffers:
            return i18n::translate_with("Made for Torvane {pin}, you play {yours}: the launcher builds your game on {pin}",
                                        {{"pin", seven(pin)}, {"yours", seven(played)}});
        case Kind::DoesntBuild:
            return i18n::translate_with(
                "Doesn't build on the Torvane you play ({code}): a build leaves it out until its author updates it",
                {{"code", code}});
    }
    return {};
}

std::optional<Fit> native_fit(const FitRequest& request, const InstalledPins& installed, const PlayedGame& played) {
    if (request.kind == 0) {
        // A different pin is settled before the broken records are looked at: those are compared
        // with the played revision, and here the build would run on the pinned one.
        if (request.pin != played.revision) return mismatch(request, installed);
        if (request.broken_on.empty()) return pin_test(request, installed, played);
    } else if (request.broken_on.empty()) {
        return hook_points_test(request, played);
    }
    // A recorded failure on exactly this revision outranks the hooks level, which might otherwise
    // be high enough.
    for (const auto& broken : request.broken_on)
        if (broken.torvane == played.revision) return Fit{Fit::Kind::DoesntBuild, 0, 0, {}, {}, broken.code};
    if (request.kind == 1) return hook_points_test(request, played);
    return pin_test(request, installed, played);
}

// The lookups run with no lock held, so a slow query does not block other callers. Two threads may
// therefore ask the same question at once, and the later answer replaces the earlier one. The two
// locks are not held together, so there is no locking order to keep.
std::optional<PlayedGame> played_game(Caches& caches, std::string_view tag, const PlayedGameLookups& lookups) {
    const auto recorded = lookups.recorded_revision(tag);
    // The recorded revision is part of the key, so a tag rebuilt from another commit misses the
    // old answer even though complete answers do not expire.
    const auto key = std::make_pair(std::string(tag), recorded);
    {
        std::lock_guard lock(caches.played_mutex_);
        if (auto it = caches.played_.find(key);
            it != caches.played_.end() && still_good(it->second.game, caches.clock_() - it->second.at))
            return it->second.game;
    }
    std::optional<PlayedGame> game;
    // The base is asked for only when the build has no record of its own, which spares that query
    // for recorded builds.
    if (auto revision = recorded ? recorded : lookups.base_commit(tag)) {
        game = PlayedGame{*revision, std::nullopt};
        {
            std::lock_guard lock(caches.hooks_mutex_);
            if (auto it = caches.hooks_.find(*revision); it != caches.hooks_.end()) game->hooks = it->second;
        }
        if (!game->hooks) {
            game->hooks = lookups.hooks_api(*revision);
            std::lock_guard lock(caches.hooks_mutex_);
            // Only a known level is stored, and without an age: several tags on one revision share
            // it, while a failed lookup leaves nothing here and can be tried again.
            if (game->hooks) caches.hooks_.insert_or_assign(*revision, *game->hooks);
        }
    }
    std::lock_guard lock(caches.played_mutex_);
    // The time is taken after the lookups, so a slow query does not use up the life of its own
    // answer. A missing game is stored as well, which keeps repeated calls from asking again at
    // once.
    caches.played_.insert_or_assign(key, Caches::Answer{game, caches.clock_()});
    return game;
}

InstalledPins installed_pins(const fs::path& instance) {
    std::vector<fs::path> bundles;
    std::error_code error;
    // The error code overload keeps a missing folder from throwing: the loop does not run and the
    // instance simply has no pins.
    for (fs::directory_iterator it(instance / "torvane-native-mods", error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".tvnmod") bundles.push_back(it->path());
    // Directory iteration has no fixed order; sorting keeps the mod names in a conflict line
    // stable between calls.
    std::sort(bundles.begin(), bundles.end());
    std::vector<torvane_mods::NativeBundle> read;
    for (const auto& path : bundles)
        if (auto bundle = torvane_mods::read_native_bundle(path)) read.push_back(std::move(*bundle));
    // A mod on the hooks API pins no commit.
    return list_steps::hook_free_native_mods(std::move(read));
}

}  // namespace native_fit
