/*
 * Works out what the Play button, its menu and the page without a build show from one PlayFacts
 * value, keeping no state between calls. The menu runs the button's own decision first, so both
 * agree on what the launcher is busy with. The button and the page without a build share the label
 * that carries a translated word and its per cent.
 */
#include "home/play_button.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game_builds/tags.hpp"
#include "i18n/i18n.hpp"
#include "launcher_view/shared/widths.hpp"
#include "shortcut/shortcut.hpp"

namespace home {
namespace {

// The per cent of a busy look, rounded to the nearest with a half to the
// even neighbour, never clamped: the fill is.
std::string busy_label(std::string_view label, std::optional<float> progress) {
    const std::string shown(i18n::translate(label));
    if (!progress) return shown + "\u2026";
    // The default rounding mode gives 12% for 0.125 (12.5) and 38% for 0.375 (37.5), while a
    // progress of 1.2 reads 120%.
    return fmt::format("{} {}%", shown, static_cast<long long>(std::nearbyint(static_cast<double>(*progress) * 100.0)));
}

}  // namespace

// The first matching state wins, so the order of the branches is the priority: an install of this
// instance's build, preparation, start, running game, waiting update, then Play. A running game
// therefore shows Stop even when an update waits, and an install of some unrelated tag leaves the
// button as it was.
PlayButton play_button(const PlayFacts& f) {
    // A pinned instance is not offered an update. This also guards the tag comparison below: two
    // empty optionals compare equal, so without a known update an idle launcher would read as
    // updating.
    const bool update_available = !f.java && !f.version.empty() && !f.pinned && f.available_update;
    PlayButton b;
    b.width = f.viewport_width >= launcher_view::wide_window_width ? 200 : 160;  // NaN compares false: narrow
    std::optional<float> progress;
    // Reads progress by reference, so a branch has to set it before the call. Left empty, the
    // label ends in an ellipsis and the fill stays 0.
    const auto busy = [&](PlayState state, std::string_view label) {
        b.state = state;
        b.busy = true;
        b.label = busy_label(label, progress);
        b.fill = progress ? std::clamp(*progress, 0.0F, 1.0F) : 0.0F;
    };
    if (update_available && f.installing_tag == f.available_update) {
        progress = f.install_progress;
        busy(PlayState::Updating, "Updating");
    } else if (f.pinned && f.installing_tag == f.pinned) {
        progress = f.install_progress;
        busy(PlayState::Installing, "Installing");
    } else if (f.pinned && f.queued_install == f.pinned) {
        // A queued install has no progress yet, so it reads "Installing…" instead of 0%.
        busy(PlayState::Installing, "Installing");
    } else if (f.preparing) {
        // The divisor is at least 1, so a download that reports 0 of 0 files shows 0% and does not
        // divide by zero; 30 of 120 shows 25%.
        if (f.mojang_files)
            progress = static_cast<float>(static_cast<double>(f.mojang_files->first) /
                                          static_cast<double>(std::max<std::uint64_t>(f.mojang_files->second, 1)));
        busy(PlayState::Preparing, "Preparing");
    } else if (f.starting) {
        busy(PlayState::Starting, "Starting");
    } else if (f.running) {
        // Set by hand and not through the busy helper, because Stop has to keep its icon and stay
        // clickable.
        b.state = PlayState::Stop;
        b.label = i18n::translate("Stop");
        b.icon = "stop";
        b.click = PlayClick::Stop;
    } else if (update_available) {
        b.state = PlayState::Update;
        b.label = i18n::translate("Update");
        b.icon = "download-04";
        b.click = PlayClick::Update;
    } else {
        b.state = PlayState::Play;
        b.label = i18n::translate("Play");
        b.icon = "play";
        b.click = f.ready ? PlayClick::Play : PlayClick::PrepareThenPlay;
    }
    return b;
}

// The first two entries depend on the build and are greyed out while the button is busy; the
// shortcut and command entries need just an instance name and stay enabled.
std::vector<PlayMenuEntry> play_menu(const PlayFacts& f, const std::optional<std::string>& instance) {
    std::vector<PlayMenuEntry> entries;
    // A running game's Stop is busy too: only Update and Play leave the menu free.
    const auto state = play_button(f).state;
    const bool busy = state != PlayState::Update && state != PlayState::Play;
    if (!f.java && !f.version.empty())
        entries.push_back({"play-prepare", std::string(i18n::translate(f.ready ? "Prepare again" : "Prepare")),
                           i18n::translate_with("Read {version}'s files from your own copy", {{"version", f.pin}}),
                           busy, PlayMenuAction::Prepare});
    // Also disabled until the build is ready, since this entry's action, unlike the button's
    // click, has no variant that prepares first.
    if (!f.java && !f.version.empty() && !f.pinned && f.available_update)
        entries.push_back({"play-skip", std::string(i18n::translate("Play without updating")),
                           i18n::translate_with("Stay on {version}",
                                                {{"version", game_builds::nightly_label(f.version).value_or(f.version)}}), busy || !f.ready,
                           PlayMenuAction::PlayWithoutUpdating});
    if (instance)
        entries.push_back({"play-shortcut",
                           std::string(i18n::translate(f.has_shortcut ? "Remove the desktop shortcut"
                                                                      : "Create a desktop shortcut")),
                           std::string(i18n::translate("Starts this instance in one click")),
                           false,
                           PlayMenuAction::Shortcut});
    if (instance)
        entries.push_back({"play-command", std::string(i18n::translate("Copy the launch command")),
                           launch_command(*instance), false, PlayMenuAction::CopyCommand});
    return entries;
}

std::optional<NoVersionPage> no_version_page(const PlayFacts& f) {
    if (f.java || !f.version.empty()) return std::nullopt;
    NoVersionPage page;
    page.title = i18n::translate("Play");
    page.subtitle = i18n::translate("Start the game, or run a server for others to join.");
    // The progress is passed as a plain float, so an install that has just begun reads "Installing
    // 0%", without the ellipsis.
    page.line = f.installing_tag ? busy_label("Installing", f.install_progress)
                                 : std::string(i18n::translate("No version installed yet."));
    page.button = i18n::translate("Choose a version");
    return page;
}

std::string launch_command(std::string_view instance) {
    // The empty check is needed because all_of is true for an empty range, which would leave
    // nothing after --instance. "pack_1.20" passes as it is; a space or a byte outside ASCII sends
    // the name to shell_quote.
    const bool plain = !instance.empty() && std::all_of(instance.begin(), instance.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == '/';
    });
    return "torvane-launcher play --instance " + (plain ? std::string(instance) : shortcut::shell_quote(instance));
}

}  // namespace home
