// The Versions page's operations on the shell: installing, using and removing
// a game build, the two-click removal's armed key, the open patch notes, the
// installed builds' size job, an import from the page's picker, the
// automatic-install switch and the release list asked again.
#pragma once

#include <string>

#include "launcher_view/shell/shell_state.hpp"
#include "settings/record.hpp"

namespace launcher_view {

// Starts installing a release from the list: nothing for a release without a
// download here, for a tag being removed, or while any install runs (the
// list's install buttons are inert then). Any build's notice is cleared. Once
// in, it becomes the selected build.
void install_game_build(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, const std::string& tag,
                        bool has_download);
// Starts removing an installed build: the armed key is cleared whatever
// happens; a build installing, not installed or already being removed stays.
// The selection moves in memory to the first build left when it named this one.
void remove_game_build(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, const std::string& tag);
// "Use": the build becomes the selected one and the settings are saved.
void use_game_build(Shell& shell, settings::Settings& settings, const ShellHooks& hooks, const std::string& tag);
// The first click of a two-click removal; the one armed key of the window.
void arm_removal(Shell& shell, const std::string& key);
void toggle_patch_notes(Shell& shell, const std::string& tag);
// Once per change of the installed list: the size job for a copy of it.
// The answers of earlier jobs may still come and replace the sizes.
bool request_build_sizes(Shell& shell, const ShellHooks& hooks);
// The size of an installed, measured build.
std::optional<std::uint64_t> build_size(const Shell& shell, const std::string& tag);
// The sum over the installed builds that were measured.
std::uint64_t installed_size_total(const Shell& shell);
// "Import a game build…" with the picked archive: nothing while an import or
// a removal runs.
void import_game_build(Shell& shell, const ShellHooks& hooks, const std::string& path);
bool can_import_build(const Shell& shell);
// The switch shows on unless the setting is off; turned on, it installs the
// offered release at once.
bool auto_install_on(const settings::Settings& settings);
void toggle_auto_install(Shell& shell, settings::Settings& settings, const ShellHooks& hooks);
// The offered release installed by itself: nothing while an install runs or
// while that build is being removed; the selection follows it only from no
// build, a Nightly or the newest installed release.
void install_newest_release(Shell& shell, settings::Settings& settings, const ShellHooks& hooks);
// Saves the settings as a control changed them; a failure is kept for the banner.
bool save_settings_now(Shell& shell, const settings::Settings& settings, const ShellHooks& hooks);
// "Try again": the list shows as loading until the new answer.
void reload_releases(Shell& shell, const ShellHooks& hooks);

}  // namespace launcher_view
