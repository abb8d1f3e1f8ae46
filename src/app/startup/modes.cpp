#include "startup/startup.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "data_location/data_location.hpp"
#include "desktop_seams/desktop_seams.hpp"
#include "platform/environment.hpp"
#include "platform/registry.hpp"
#include "run_context/folders.hpp"
#include "run_context/launcher_facts.hpp"
#include "uninstall_aside/uninstall_aside.hpp"

namespace startup {
namespace {

std::vector<std::string> owned(std::span<const std::string_view> args) { return {args.begin(), args.end()}; }

bool setup_build() { return install::is_setup_build(run_context::current_exe_path()); }

// Test builds can keep a quiet uninstall from ending the other launchers of
// this user, which in a test run are the other tests' launchers.
bool stopping_launchers_allowed() {
#if defined(TORVANE_TEST_HOOKS)
    return platform::env::text("TORVANE_TEST_KEEP_LAUNCHERS") != "1";
#else
    return true;
#endif
}

std::chrono::milliseconds data_lock_wait() {
    std::chrono::milliseconds wait{10000};
#if defined(TORVANE_TEST_HOOKS)
    if (auto text = platform::env::text("TORVANE_TEST_LOCK_WAIT_MS"))
        wait = std::chrono::milliseconds(std::strtol(text->c_str(), nullptr, 10));
#endif
    return wait;
}

// The quiet requests run before this process takes its shared lock on the
// data location, so the removal takes the exclusive one, as a data move does,
// waiting a while for launchers that are still ending.
base::Result<std::optional<platform::LockFile>> lock_data_for_removal(const data_location::State::Source& source) {
    if (!source.used()) return std::optional<platform::LockFile>{};
    TORVANE_TRY_ASSIGN(const auto location, source.file);
    const auto wait = data_lock_wait();
    const auto first = std::chrono::steady_clock::now();
    for (;;) {
        auto lock = data_location::open_migration_lock(location, platform::LockMode::Exclusive);
        if (lock) return std::optional<platform::LockFile>(std::move(*lock));
        if (std::chrono::steady_clock::now() - first >= wait) return base::fail(lock.error());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

uninstall_aside::Context uninstall_context(const platform::registry::Store& store,
                                           const run_context::Folders& folders) {
    uninstall_aside::Context context{
        store, folders.launcher_home(), folders.build_root(), folders.game_home(), {}, {}, {}};
    if (stopping_launchers_allowed()) {
        context.running_launchers = desktop_seams::running_launcher_pids;
        context.end_process = desktop_seams::end_process;
    }
    context.wait = [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); };
    // Where location.json is, as the run's start read it (without a data
    // location, as tests make folders, the environment's).
    auto source = folders.location() ? folders.location()->source()
                                     : data_location::State::Source::of(data_location::read_overrides());
    context.lock_data = [location = folders.location(), source = std::move(source)] {
        // The uninstaller window holds the shared lock of every running launcher.
        if (location) location->release_lock();
        return lock_data_for_removal(source);
    };
    return context;
}

install::RunMode run_mode(std::span<const std::string_view> args) {
    return install::run_mode(owned(args), setup_build());
}

std::optional<int> run_setup_command(std::span<const std::string_view> args, const run_context::Folders& folders) {
    const auto words = owned(args);
    const bool build = setup_build();
    const auto mode = install::setup_mode(words, build);
    if (mode != install::SetupMode::QuietSetup && mode != install::SetupMode::QuietUninstall) return std::nullopt;

    auto store = platform::registry::Store::user();
    if (!store) {
        // Without a registry store nothing can be registered or be found registered.
        if (mode == install::SetupMode::QuietUninstall)
            std::fprintf(stderr, "%s\n", std::string(uninstall_aside::not_installed_text).c_str());
        else
            std::fprintf(stderr, "The registry: %s\n", store.error().message().c_str());
        return 1;
    }
    std::string out, err;
    auto code = uninstall_aside::run_setup_command(
        words, build, *store, [&] { return uninstall_context(*store, folders); }, out, err);
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
    std::fputs(err.c_str(), stderr);
    return code;
}

}  // namespace startup
