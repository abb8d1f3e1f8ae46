#include "native_build/build_command.hpp"

#include <optional>
#include <span>
#include <string>

#include <fmt/format.h>

#include "native_build/native_build.hpp"
#include "native_mods/build_cache.hpp"
#include "native_mods/build_folders.hpp"
#include "native_mods/build_lock.hpp"
#include "native_mods/crate_download.hpp"
#include "native_mods/step_runner.hpp"
#include "settings/settings.hpp"

namespace native_build {
namespace fs = std::filesystem;
namespace nm = native_mods;

namespace {

// Only a busy lock stops the build: a lock file that can't be used
// otherwise must not keep the player from building, so the build goes on
// unlocked, says why in build.log and leaves the cache alone.
struct TakenLock {
    std::optional<nm::NativeBuildLock> lock;
    std::string warning;
};

base::Result<TakenLock> build_lock(const fs::path& build_root) {
    auto lock = nm::take_native_build_lock(build_root);
    if (lock) return TakenLock{std::move(*lock), {}};
    if (std::holds_alternative<nm::NativeCacheError::Busy>(lock.error().value))
        return base::unexpected(base::Error(base::ErrorKind::LockBusy, lock.error().display()));
    return TakenLock{std::nullopt, lock.error().display()};
}

// Holds the lock for one command: build.log is emptied only once it is
// held, and closed with the result line, the cache trim and the unlock.
class LockedBuild {
public:
    explicit LockedBuild(const CommandServices& services) : services_(services), root_(services.folders.build_root()) {}

    base::Result<void> start() {
        TORVANE_TRY_ASSIGN(auto taken, build_lock(root_));
        lock_ = std::move(taken.lock);
        TORVANE_TRY(nm::reset_build_log(root_));
        if (!taken.warning.empty()) nm::log_build_warning(root_, taken.warning);
        return {};
    }
    // `refused`: the build never began, and its reason alone is the log's line.
    template <class T>
    base::Result<T> finish(base::Result<T> result, bool refused = false) {
        (void)nm::append_build_log_line(root_, result    ? std::string("Build completed.")
                                               : refused ? result.error().message()
                                                         : "The build failed: " + result.error().message());
        if (lock_) {
            nm::trim_after_build(root_, lock_->native_dir, settings::load_settings(services_.folders).native_cache_gib);
            nm::release_file_lock(*lock_);
        }
        return result;
    }

private:
    const CommandServices& services_;
    fs::path root_;
    std::optional<nm::NativeBuildLock> lock_;
};

BuildContext context_of(const CommandServices& services) {
    return BuildContext{services.folders, services.session, services.web, services.repositories, services.sink};
}

base::Result<BuildOutcome> attempts(const CommandInputs& inputs, const fs::path& mods,
                                    const CommandServices& services) {
    const auto root = services.folders.build_root();
    const auto context = context_of(services);
    auto report = [&](const nm::LeftOut& entry) {
        nm::log_build_warning(root, entry.message());
        if (services.sink) services.sink({entry});
    };
    auto attempt = [&](std::span<const nm::LeftOut> left_out) {
        BuildRequest request{.base = inputs.base,
                             .mods_folder = mods,
                             .allow_version_mismatch = inputs.allow_version_mismatch,
                             .on_base = inputs.ignore_pins,
                             .profile = inputs.profile,
                             .server = false,
                             .isolate = true,
                             .left_out = {left_out.begin(), left_out.end()}};
        return run_native_build(request, context);
    };
    TORVANE_TRY_ASSIGN(auto built, nm::run_attempts<BuildOutcome>(attempt, report));
    if (services.pin) TORVANE_TRY(services.pin(built.tag));
    if (services.upkeep) (void)prune_native_builds(*services.upkeep, built.tag);
    if (services.sink) services.sink({nm::BuildProgress::Built{built.plan, built.seconds, built.profile}});
    return built;
}

}  // namespace

base::Result<BuildOutcome> native_build_command(const CommandInputs& inputs, const CommandServices& services) {
    LockedBuild locked(services);
    TORVANE_TRY(locked.start());
    auto mods = inputs.mods_folder();
    if (!mods) return locked.finish(base::Result<BuildOutcome>(base::unexpected(std::move(mods).error())), true);
    return locked.finish(attempts(inputs, *mods, services));
}

base::Result<fs::path> export_server_build(const CommandInputs& inputs, const fs::path& output,
                                           const CommandServices& services) {
    const auto& folders = services.folders;
    // The folders whose contents the launcher itself adds and prunes; the rest
    // of the data roots may hold the player's own folders, an export among them.
    const std::vector<fs::path> managed = {folders.versions(), folders.build_root() / "native"};
    LockedBuild locked(services);
    TORVANE_TRY(locked.start());
    // Once the lock is held, so a refused folder ends the log like any failed export.
    auto exported = [&]() -> base::Result<fs::path> {
        TORVANE_TRY_ASSIGN(auto destination, nm::server_export_path(output, managed));
        TORVANE_TRY_ASSIGN(auto mods, inputs.mods_folder());
        BuildRequest request{.base = inputs.base,
                             .mods_folder = mods,
                             .allow_version_mismatch = inputs.allow_version_mismatch,
                             .on_base = inputs.ignore_pins,
                             .profile = inputs.profile,
                             .server = true,
                             .isolate = false,
                             .left_out = {}};
        auto result = run_native_build(request, context_of(services));
        if (std::holds_alternative<nm::NothingToBuild>(result))
            return base::fail(nm::no_mod_left_text());
        if (auto* failure = std::get_if<nm::RunFailed>(&result)) return base::fail(failure->kind, std::move(failure->text));
        if (auto* retry = std::get_if<nm::Retry>(&result)) return base::fail(std::move(retry->text));
        auto& built = std::get<BuildOutcome>(result);
        TORVANE_TRY(nm::build_into_folder(built.folder, destination));
        nm::tidy_server_builds(built.folder.parent_path(), built.tag);
        if (services.sink) services.sink({nm::BuildProgress::Built{built.plan, built.seconds, built.profile}});
        return destination / nm::built_program_name(true);
    }();
    return locked.finish(std::move(exported));
}

}  // namespace native_build
