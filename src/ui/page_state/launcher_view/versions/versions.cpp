/*
 * Carries out the Versions page's actions by changing the shell's lists and flags and starting
 * jobs for the slow work. Installing, removing and importing hold each other back through the
 * installing tag, the set of tags being removed and the import flag, which are tested before a job
 * starts. Removal takes a build off the installed list at once, and the selection, the sizes and
 * the total all follow from that list. Changed settings are written through one helper, which
 * keeps a failure for display.
 */
#include "launcher_view/versions/versions.hpp"

#include <algorithm>

#include "shell_messages/call_message.hpp"
#include "shell_messages/instance_calls.hpp"
#include "shell_messages/version_requests.hpp"

namespace launcher_view {
namespace {

// Without a save hook this counts as saved and leaves an earlier error alone. Otherwise the error
// stays until a write succeeds.
bool save(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks) {
    if (!hooks.save_settings) return true;
    auto written = hooks.save_settings(settings);
    if (written) {
        shell.settings_save_error.reset();
        return true;
    }
    shell.settings_save_error = written.error().message();
    return false;
}

bool is_installed(const Shell& shell, const std::string& tag) {
    return std::ranges::find(shell.installed_versions, tag) != shell.installed_versions.end();
}

}  // namespace

void install_game_build(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, const std::string& tag,
                        bool has_download) {
    // The list's install buttons are inert while any install runs.
    if (!has_download || shell.removing_tags.contains(tag) || shell.installing_tag) return;
    shell.version_error.reset();
    install_or_queue_release(shell, settings, hooks, tag);
}

void remove_game_build(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, const std::string& tag) {
    shell.armed_removal.reset();
    if (shell.installing_tag == tag || !is_installed(shell, tag) || shell.removing_tags.contains(tag)) return;
    shell.version_error.reset();
    // The lists change only once the job has started, so a failed start leaves the build installed
    // and selected, with the error kept beside its tag.
    if (auto started = start_job(hooks, shell_messages::RemoveVersion{tag}); !started) {
        shell.version_error = std::pair(tag, started.error().message());
        return;
    }
    shell.removing_tags.insert(tag);
    // The tag must leave the list before the selection is settled, or the build being removed
    // could stay selected.
    std::erase(shell.installed_versions, tag);
    // In memory only: the removal itself moves the file's selection.
    settings.selected = settled_selection(settings.selected, shell.installed_versions);
}

// A failed save does not undo the choice: it holds in memory and the error is kept.
void use_game_build(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, const std::string& tag) {
    settings.selected = tag;
    (void)save(shell, settings, hooks);
}

void arm_removal(Shell& shell, const std::string& key) { shell.armed_removal = key; }

void toggle_patch_notes(Shell& shell, const std::string& tag) {
    // Erasing gives 0 when the tag was not there, which means its notes were closed and are now to
    // open.
    if (!shell.expanded_notes.erase(tag)) shell.expanded_notes.insert(tag);
}

bool request_build_sizes(Shell& shell, const ShellHooks& hooks) {
    if (shell.sized_builds == shell.installed_versions) return false;
    // Noted before the job starts and whatever comes of it, so a failed start is not tried again
    // on each call, only after the installed list changes.
    shell.sized_builds = shell.installed_versions;
    // Without an answer the sizes shown stay as they were.
    (void)start_job(hooks, shell_messages::VersionSizes{shell.sized_builds});
    return true;
}

// A measured size can outlast its build in the list of sizes, so the installed list is asked
// first.
std::optional<std::uint64_t> build_size(const Shell& shell, const std::string& tag) {
    if (!is_installed(shell, tag)) return std::nullopt;
    const auto found = std::ranges::find(shell.build_sizes, tag, &shell_messages::BuildFacts::tag);
    if (found == shell.build_sizes.end()) return std::nullopt;
    return found->bytes;
}

// A build without a size adds nothing, so the total can be too low until the measuring is done.
std::uint64_t installed_size_total(const Shell& shell) {
    std::uint64_t total = 0;
    for (const auto& tag : shell.installed_versions)
        if (auto size = build_size(shell, tag)) total += *size;
    return total;
}

bool can_import_build(const Shell& shell) { return !shell.importing_build && shell.removing_tags.empty(); }

void import_game_build(Shell& shell, const ShellHooks& hooks, const std::string& path) {
    if (!can_import_build(shell) || path.empty()) return;
    // The last import's outcome gives way to this one's.
    shell.versions_notice.reset();
    if (auto started = start_job(hooks, shell_messages::ImportBuild{path}); !started) {
        shell.versions_notice = started.error().message();
        return;
    }
    // Set only after a successful start, so a failed one leaves the import open for another try.
    shell.importing_build = true;
}

bool auto_install_on(const settings::Settings& settings) { return settings.install_new_versions.value_or(true); }

void toggle_auto_install(Shell& shell, settings::Settings& settings, const ShellHooks& hooks) {
    // A setting never made counts as on, so the first toggle stores false rather than true.
    const bool on = !auto_install_on(settings);
    settings.install_new_versions = on;
    (void)save(shell, settings, hooks);
    if (on) install_newest_release(shell, settings, hooks);
}

void install_newest_release(Shell& shell, settings::Settings& settings, const ShellHooks& hooks) {
    if (!shell.latest_release || shell.installing_tag || shell.removing_tags.contains(*shell.latest_release)) return;
    // The one rule of the update route decides; a program that cannot tell
    // leaves the player's selection where it is.
    bool follows = false;
    if (hooks.call)
        if (auto answer = shell_messages::call(
                hooks.call, shell_messages::SelectionFollowsUpdate{settings.selected, shell.installed_versions}))
            follows = answer->follows;
    shell.select_after_install = std::pair(*shell.latest_release, follows);
    install_or_queue_release(shell, settings, hooks, *shell.latest_release, true);
}

bool save_settings_now(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks) {
    return save(shell, settings, hooks);
}

void reload_releases(Shell& shell, const ShellHooks& hooks) {
    // The loading state and the cleared error come before the request, so the old failure is not
    // shown while the new answer is awaited.
    shell.releases = Shell::Releases::Loading;
    shell.releases_error.reset();
    refresh_release_list(shell, hooks);
}

}  // namespace launcher_view
