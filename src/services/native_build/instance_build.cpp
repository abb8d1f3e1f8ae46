#include "native_build/instance_build.hpp"

#include "build_service/build_service.hpp"
#include "content/enabled_mods.hpp"
#include "game_builds/installed_builds.hpp"
#include "instances/edit.hpp"
#include "instances/manage.hpp"
#include "instances/play.hpp"
#include "native_build/build_command.hpp"
#include "native_fit/github_fit.hpp"
#include "native_mods/staging.hpp"
#include "settings/settings.hpp"

namespace native_build {
namespace fs = std::filesystem;

namespace {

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
    auto resolve = [&](const std::optional<std::string>& tag) {
        return game_builds::resolve_game_version(folders, tag ? std::optional<std::string_view>(*tag) : std::nullopt);
    };
    std::optional<std::string> played;
    if (auto tag = instances::instance_game_version(instance, std::nullopt, resolve)) played = std::move(*tag);
    TORVANE_TRY_ASSIGN(inputs.base, base_version(folders, ask, std::move(played)));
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
