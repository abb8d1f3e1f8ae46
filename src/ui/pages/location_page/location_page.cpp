/*
 * Decides whether the data folder may be moved, records what the folder picker returned, and
 * builds the texts the settings page shows. The blocker from data_move_blocker is passed into the
 * later steps, where may_go_on turns it into the State's message. A good choice sets the State's
 * target, and data_folder_part shows the confirmation from it.
 */
#include "location_page/location_page.hpp"

#include "i18n/i18n.hpp"

namespace location_page {
namespace {

std::string tr(std::string_view text) { return std::string(i18n::translate(text)); }

// A translated text with its one placeholder filled.
std::string filled(std::string_view text, std::string_view name, std::string_view value) {
    // Only the first match is replaced, so a value that itself contains the placeholder is left as
    // it is. A translation without the placeholder comes back unchanged, without the value.
    std::string out = tr(text);
    if (auto at = out.find(name); at != std::string::npos) out.replace(at, name.size(), value);
    return out;
}

// Anything of this window that writes into the data folders while it runs.
bool anything_running(const launcher_view::Shell& shell) {
    if (shell.game.starting || shell.game.running || shell.prepare.preparing || shell.native.status) return true;
    if (shell.installing_tag || shell.queued_release || !shell.removing_tags.empty() || shell.importing_build)
        return true;
    if (shell.drop_jobs > 0 || shell.shared_imports_running > 0 || shell.launcher_download_running) return true;
    if (shell.signing_in) return true;
    const auto& servers = shell.servers;
    if (servers.creating || servers.removing || servers.starting_id || servers.acting_folder || servers.saving ||
        servers.updating || servers.panel_opening)
        return true;
    // A server counts as running in every phase but "stopped", and a stopped one still counts
    // while it is busy.
    for (const auto& [id, status] : servers.statuses)
        if (status.phase != "stopped" || status.busy) return true;
    return false;
}

}  // namespace

std::optional<std::string> data_move_blocker(bool environment_sets, const launcher_view::Shell& shell) {
    // Comes before the running check because waiting for jobs to finish would not lift an
    // environment override.
    if (environment_sets)
        return tr("Data folders are set by TORVANE_LAUNCHER_HOME or TORVANE_HOME. Remove these environment overrides "
                  "and restart the launcher before moving data here.");
    if (anything_running(shell))
        return tr("Close the game and servers, and wait for downloads, builds, imports and sign-in to finish before "
                  "moving data.");
    return std::nullopt;
}

// The assignment also runs without a blocker, which clears the line left by an earlier action.
bool may_go_on(State& state, const std::optional<std::string>& blocker) {
    state.message = blocker;
    return !blocker;
}

void folder_chosen(State& state, const std::optional<std::string>& blocker, const std::optional<Chosen>& chosen) {
    // may_go_on stands first so that the message is refreshed even when the picker was closed
    // without a choice. A refusal, an error or a folder with content leaves an earlier target in
    // place.
    if (!may_go_on(state, blocker) || !chosen) return;
    // Tested before empty, which is false by default: a folder that could not be listed would
    // otherwise be reported as not empty.
    if (chosen->error) {
        state.message = filled("Could not choose data folder: {error}", "{error}", *chosen->error);
    } else if (!chosen->empty) {
        state.message = tr("Choose an empty folder for Torvane's data.");
    } else {
        state.target = chosen->folder;
    }
}

// The target stays set, so the confirmation is still shown beside the error.
void move_failed(State& state, std::string_view error) {
    state.message = filled("Could not start data move: {error}", "{error}", error);
}

Part data_folder_part(const State& state, const std::optional<std::string>& blocker, std::string folder,
                      const std::optional<std::string>& moved_notice, bool location_problem) {
    // The values are matched to Part's fields by position. Many neighbours are strings, so a field
    // added or moved in the header can shift texts without a compile error.
    Part part{tr("Data folder"),
              std::move(folder),
              tr("Move…"),
              !blocker,
              tr("Moves all launcher, game and build data, including settings, worlds, instances and installed "
                 "versions. Choose an empty folder with enough free space."),
              tr("The launcher closes while your data is copied and verified, then reopens. Old folders are kept and "
                 "still use disk space until you verify the move and remove them yourself."),
              moved_notice,
              // While the buttons are faded the line says why.
              state.message ? state.message : blocker,
              std::nullopt,
              tr("Move and restart"),
              tr("Cancel"),
              location_problem,
              tr("Retry"),
              tr("Use the default folder")};
    // Fills the confirm slot left empty above; it depends on the target alone, not on the blocker.
    if (state.target) part.confirm = filled("Move all data to {path}?", "{path}", *state.target);
    return part;
}

}  // namespace location_page
