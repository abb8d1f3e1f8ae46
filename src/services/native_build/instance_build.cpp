#include "native_build/instance_build.hpp"

#include <algorithm>
#include <variant>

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
#include "native_mods/staging.hpp"
#include "settings/settings.hpp"

namespace native_build {
namespace fs = std::filesystem;

namespace {

// A start refused before the build leaves its reason as build.log's one
// line, unless another build holds the lock: that log is the other build's.
void log_refused_start(const fs::path& build_root, const std::string& message) {
    auto lock = native_mods::take_native_build_lock(build_root);
    if (!lock && std::holds_alternative<native_mods::NativeCacheError::Busy>(lock.error().value)) return;
    if (native_mods::reset_build_log(build_root)) (void)native_mods::append_build_log_line(build_root, message);
    if (lock) native_mods::release_file_lock(*lock);
}

base::Result<std::string> base_version(const run_context::Folders& folders, const NativeBuildAsk& ask,
                                       std::optional<std::string> played) {
    if (ask.version) return game_builds::resolve_game_version(folders, *ask.version);
    auto base = native_fit::native_base_version(folders, std::move(played), ask.update,
                                                game_builds::installed_versions(folders));
    if (!base) return base::fail(ask.no_base.value_or(game_builds::no_version_installed_text()));
    return *base;
}

}  // namespace

base::Result<NativeBuildDone> build_natively(const NativeBuildAsk& ask, const NativeBuildServices& services) {
    const auto& folders = services.folders;
    auto session = services.session ? services.session : std::make_shared<http_agent::Session>([&folders] {
        return settings::load_settings(folders).proxy;
    });
    http_agent::WebSettings web;
    web.launcher_home = folders.launcher_home();
    CommandServices command{folders, *session, web, services.sink, {}, nullptr, services.repositories};
    CommandInputs inputs{.base = {},
                         .mods_folder = {},
                         .allow_version_mismatch = ask.allow_version_mismatch,
                         .ignore_pins = ask.ignore_pins,
                         .profile = ask.profile};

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
    auto resolve = [&](const std::optional<std::string>& tag) -> base::Result<std::string> {
        if (!ask.installed_choice_only)
            return game_builds::resolve_game_version(folders, tag ? std::optional<std::string_view>(*tag) : std::nullopt);
        // The window's build starts from the instance's pin or the settings'
        // choice only; without them the base is a release or Nightly, never
        // whichever build happens to be newest.
        const auto chosen = tag ? tag : settings::load_settings(folders).selected;
        const auto installed = game_builds::installed_versions(folders);
        if (chosen && std::ranges::find(installed, *chosen) != installed.end()) return *chosen;
        return base::fail(game_builds::no_version_installed_text());
    };
    std::optional<std::string> played;
    if (auto tag = instances::instance_game_version(instance, std::nullopt, resolve)) played = std::move(*tag);
    auto base = base_version(folders, ask, std::move(played));
    if (!base) {
        if (ask.log_refusal) log_refused_start(folders.build_root(), base.error().message());
        return base::unexpected(std::move(base).error());
    }
    inputs.base = std::move(*base);
    // Before the lock and the log: the toolchain builds x64 programs only.
    TORVANE_TRY(game_builds::ensure_native_build_architecture(folders, services.host));
    if (ask.folder) {
        inputs.mods_folder = [folder = *ask.folder]() -> base::Result<fs::path> { return folder; };
    } else {
        inputs.mods_folder = [&folders, game = instance.folder]() {
            return native_mods::unpack_enabled_bundles(game, folders.build_root() / "native", [&game](std::string_view id) {
                return content::is_mod_enabled(game, id);
            });
        };
    }
    command.pin = [&roots, id = instance.id](const std::string& tag) -> base::Result<void> {
        TORVANE_TRY(instances::set_instance_version_tag(roots, id, tag));
        return {};
    };
    const auto upkeep = build_service::upkeep(folders, {});
    command.upkeep = &upkeep;
    TORVANE_TRY_ASSIGN(auto built, native_build_command(inputs, command));
    return NativeBuildDone{std::move(built.tag), std::nullopt, instance.name};
}

}  // namespace native_build
