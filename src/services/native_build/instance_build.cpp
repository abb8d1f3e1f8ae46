/*
 * Prepares native builds for a command-line style request and for the launcher window.
 * build_natively picks the base version and the mods folder, then hands over either to the server
 * export or to the build command, which can pin the finished tag to the instance.
 * start_window_build only decides whether a build may start, using native_build_plan to check the
 * instance's bundles, and returns a base and profile or a refusal. It holds the build lock while
 * deciding and gives it up before returning.
 */
#include "native_build/instance_build.hpp"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "build_service/build_service.hpp"
#include "content/enabled_mods.hpp"
#include "game_builds/installed_builds.hpp"
#include "instances/edit.hpp"
#include "instances/manage.hpp"
#include "instances/play.hpp"
#include "native_build/build_command.hpp"
#include "native_mods/build_lock.hpp"
#include "native_mods/crate_download.hpp"
#include "native_mods/step_runner.hpp"
#include "native_fit/github_fit.hpp"
#include "native_mods/mod_folder.hpp"
#include "native_mods/staging.hpp"
#include "native_status/native_status.hpp"
#include "settings/settings.hpp"
#include "torvane-mods/bundle.hpp"
#include "torvane-mods/quoted.hpp"

namespace native_build {
namespace fs = std::filesystem;

namespace {

// A version named in the request wins, and the played version and the update wish are then
// ignored. Otherwise the choice is made from the installed versions, and having none to choose is
// an error.
base::Result<std::string> base_version(const run_context::Folders& folders, const NativeBuildAsk& ask,
                                       std::optional<std::string> played) {
    if (ask.version) return game_builds::resolve_game_version(folders, *ask.version);
    auto base = native_fit::native_base_version(folders, std::move(played), ask.update,
                                                game_builds::installed_versions(folders));
    if (!base) return base::fail(game_builds::no_version_installed_text());
    return *base;
}

// The window builds on the instance's pin, else the settings' choice, only
// while that version is installed; the settings never stand in for a pin.
std::optional<std::string> window_selected_tag(const run_context::Folders& folders,
                                               const instances::ListedInstance& instance) {
    // The fallback depends on whether a pin exists, not on whether it is installed: with a pin on
    // 1.2 that is not installed and settings on an installed 1.1, the result is empty, not 1.1.
    const auto chosen = instance.version ? instance.version : settings::load_settings(folders).selected;
    const auto installed = game_builds::installed_versions(folders);
    if (chosen && std::ranges::find(installed, *chosen) != installed.end()) return chosen;
    return std::nullopt;
}

}  // namespace

base::Result<NativeBuildDone> build_natively(const NativeBuildAsk& ask, const NativeBuildServices& services) {
    const auto& folders = services.folders;
    // The caller's session is shared when there is one. A new one is given a callback for the
    // proxy setting, which refers to folders, so folders must outlive it.
    auto session = services.session ? services.session : std::make_shared<http_agent::Session>([&folders] {
        return settings::load_settings(folders).proxy;
    });
    http_agent::WebSettings web;
    web.launcher_home = folders.launcher_home();
    // The pin callback and the upkeep start out empty and are filled in only on the instance route
    // further down, so a server export changes no instance.
    CommandServices command{folders, *session, web, services.sink, {}, nullptr, services.repositories};
    CommandInputs inputs{.base = {},
                         .mods_folder = {},
                         .allow_version_mismatch = ask.allow_version_mismatch,
                         .ignore_pins = ask.ignore_pins,
                         .profile = ask.profile};

    // This route ends before any instance is loaded. The mods come from the given folder, or the
    // current directory by default, and the result carries the engine but no tag or instance name.
    if (ask.server_output) {
        TORVANE_TRY_ASSIGN(inputs.base, base_version(folders, ask, std::nullopt));
        const fs::path folder = ask.folder.value_or(fs::path("."));
        inputs.mods_folder = [folder]() -> base::Result<fs::path> { return folder; };
        TORVANE_TRY_ASSIGN(auto engine, export_server_build(inputs, *ask.server_output, command));
        return NativeBuildDone{{}, std::move(engine), {}};
    }

    const auto roots = instances::checked_roots(folders.game_home(), folders.launcher_home());
    instances::ListedInstance instance;
    if (ask.instance) {
        TORVANE_TRY_ASSIGN(instance, instances::load_instance(roots, *ask.instance));
    } else {
        instance = instances::selected_instance(roots);
    }
    auto resolve = [&](const std::optional<std::string>& tag) {
        return game_builds::resolve_game_version(folders, tag ? std::optional<std::string_view>(*tag) : std::nullopt);
    };
    std::optional<std::string> played;
    // A failure here is not fatal: played stays empty and base_version chooses without it.
    if (auto tag = instances::instance_game_version(instance, std::nullopt, resolve)) played = std::move(*tag);
    TORVANE_TRY_ASSIGN(inputs.base, base_version(folders, ask, std::move(played)));
    // Before the lock and the log: the toolchain builds x64 programs only.
    TORVANE_TRY(game_builds::ensure_native_build_architecture(folders, services.host));
    if (ask.folder) {
        // An explicit folder replaces the instance's own bundles, and no check is made here of
        // which mods are turned on.
        inputs.mods_folder = [folder = *ask.folder]() -> base::Result<fs::path> { return folder; };
    } else {
        // Passed as a function, so nothing is unpacked until the command asks for the folder. The
        // instance's folder is captured by value, and the inner check refers to that copy only
        // during the call.
        inputs.mods_folder = [&folders, game = instance.folder]() {
            return native_mods::unpack_enabled_bundles(game, folders.build_root() / "native", [&game](std::string_view id) {
                return content::is_mod_enabled(game, id);
            });
        };
    }
    // Writes the built tag into the instance, so the instance then plays that build. It refers to
    // the local roots, which live until the command below has returned.
    command.pin = [&roots, id = instance.id](const std::string& tag) -> base::Result<void> {
        TORVANE_TRY(instances::set_instance_version_tag(roots, id, tag));
        return {};
    };
    const auto upkeep = build_service::upkeep(folders, {});
    // The command keeps only a pointer, so upkeep has to be a local that outlives the call.
    command.upkeep = &upkeep;
    TORVANE_TRY_ASSIGN(auto built, native_build_command(inputs, command));
    return NativeBuildDone{std::move(built.tag), std::nullopt, instance.name};
}

// Lists id and version of the mods that are turned on; a successful result is never empty. One
// unreadable bundle fails the whole list even if its mod is turned off, because the id needed to
// check that is inside the bundle.
base::Result<std::vector<std::pair<std::string, std::string>>> native_build_plan(const fs::path& instance_folder) {
    std::vector<std::pair<std::string, std::string>> mods;
    for (const auto& path : native_status::list_native_bundles(instance_folder)) {
        auto bundle = torvane_mods::read_native_bundle(path);
        if (!bundle) return base::fail(fmt::format("{}: {}", base::display(path), bundle.error().message()));
        const auto& manifest = bundle->manifest;
        // The id is checked before it is used to look up whether the mod is on. The message shows
        // it as a quoted literal, since an invalid id can contain any characters.
        if (!native_mods::is_native_mod_id(manifest.id))
            return base::fail(
                fmt::format("{}: invalid mod id {}", base::display(path), torvane_mods::string_literal(manifest.id)));
        if (content::is_mod_enabled(instance_folder, manifest.id)) mods.emplace_back(manifest.id, manifest.version);
    }
    if (mods.empty())
        return base::fail(fmt::format("No native mod is turned on in {}: install one from the Mods page first.",
                                      base::display(instance_folder / "torvane-native-mods")));
    return mods;
}

WindowBuildStart start_window_build(const run_context::Folders& folders,
                                    const std::optional<std::string>& base_request, const std::string& no_base) {
    WindowBuildStart start;
    const auto root = folders.build_root();
    // Held while the start is decided, so a refusal's line lands in a log of
    // this start's own; a build another launcher runs keeps its log whole
    // (that build refuses this one once it runs).
    auto lock = native_mods::take_native_build_lock(root);
    // True only when the lock is reported busy. With the lock taken, or refused for another
    // reason, the log is treated as this start's own and is reset below.
    const bool log_is_other =
        !lock && std::holds_alternative<native_mods::NativeCacheError::Busy>(lock.error().value);
    if (!log_is_other)
        if (auto begun = native_mods::reset_build_log(root); !begun) start.log_error = begun.error().message();
    // The refusal is set in each case, but written to the log only if the log is ours and no log
    // error came before, so the first log error is the one kept.
    auto refuse = [&](std::string message) {
        if (!log_is_other && !start.log_error)
            if (auto line = native_mods::append_build_log_line(root, message); !line)
                start.log_error = line.error().message();
        start.refusal = std::move(message);
    };

    const auto roots = instances::checked_roots(folders.game_home(), folders.launcher_home());
    const auto instance = instances::selected_instance(roots);
    start.instance = instance.id;
    const auto selected = window_selected_tag(folders, instance);
    // A requested base is taken as given; the window's selected tag counts only without one.
    const auto base = base_request ? base_request
                                   : native_fit::native_base_version(folders, selected, false,
                                                                     game_builds::installed_versions(folders));
    // The base is checked before the mods, so with both missing the caller's no_base text is
    // shown. Of the plan only success or failure matters here; the list itself is dropped.
    if (!base) {
        refuse(no_base);
    } else if (auto plan = native_build_plan(instance.folder); !plan) {
        refuse(plan.error().message());
    } else {
        start.base = *base;
        start.profile = settings::load_settings(folders).effective_native_profile();
    }
    // Released on refusal and success alike, because the build takes the lock itself when it runs.
    // The decision made here therefore does not reserve the build folder.
    if (lock) native_mods::release_file_lock(*lock);
    return start;
}

}  // namespace native_build
