#include "startup/startup.hpp"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "account/account.hpp"
#include "build_info/build_info.hpp"
#include "cli/cli.hpp"
#include "crash_report/crash_report.hpp"
#include "data_location/data_location.hpp"
#include "game_builds/installed_builds.hpp"
#include "http_agent/http_agent.hpp"
#include "install/install.hpp"
#include "instances/play.hpp"
#include "json/reader.hpp"
#include "mcp/mcp.hpp"
#include "platform/console.hpp"
#include "platform/environment.hpp"
#include "platform/registry.hpp"
#include "platform/threads.hpp"
#include "relocation/relocation.hpp"
#include "run_context/launcher_facts.hpp"
#include "self_update/leftovers.hpp"
#include "self_update/self_update.hpp"
#include "startup/proxy.hpp"
#include "startup/window_open.hpp"

namespace startup {
namespace {

// Test builds shorten the launcher's waits through variables holding milliseconds.
void test_wait([[maybe_unused]] const char* variable, [[maybe_unused]] std::chrono::milliseconds& wait) {
#if defined(TORVANE_TEST_HOOKS)
    if (auto text = platform::env::text(variable)) wait = std::chrono::milliseconds(std::strtol(text->c_str(), nullptr, 10));
#endif
}

relocation::MoveOptions move_options() {
    relocation::MoveOptions options;
    test_wait("TORVANE_TEST_LOCK_WAIT_MS", options.lock_wait);
    return options;
}

// TORVANE_TEST_MCP_WAITS: {"poll": 10, ...} in milliseconds, by field name.
torvane_mcp::Waits mcp_waits() {
    torvane_mcp::Waits waits;
#if defined(TORVANE_TEST_HOOKS)
    auto text = platform::env::text("TORVANE_TEST_MCP_WAITS");
    auto given = text ? json::parse(*text) : json::Decoded<json::Value>(json::Value());
    if (given && given->is_object()) {
        const std::pair<const char*, std::chrono::milliseconds*> fields[] = {
            {"client_ready", &waits.client_ready}, {"server_start", &waits.server_start},
            {"server_reply", &waits.server_reply}, {"stop_grace", &waits.stop_grace},
            {"sign_in_code", &waits.sign_in_code}, {"probe_connect", &waits.probe_connect},
            {"probe_answer", &waits.probe_answer}, {"poll", &waits.poll},
            {"child_limit", &waits.child_limit}};
        for (auto [name, field] : fields)
            if (const auto* ms = given->find(name); ms && ms->as_u64())
                *field = std::chrono::milliseconds(*ms->as_u64());
    }
#endif
    return waits;
}

self_update::ApplyUpdateOptions apply_update_options() {
    self_update::ApplyUpdateOptions options;
    test_wait("TORVANE_TEST_APPLY_WAIT_MS", options.parent_wait);
    return options;
}

self_update::LeftoverTiming leftover_timing() {
    self_update::LeftoverTiming timing;
    test_wait("TORVANE_TEST_LEFTOVER_PAUSE_MS", timing.pause);
    return timing;
}

// "apply-update": the whole run of the process a quitting launcher hands its update to.
std::optional<int> apply_staged_update_step(std::span<const std::string_view> args, const Context& context) {
    if (args.empty() || args[0] != "apply-update") return std::nullopt;
    auto record = [](std::string_view version, const std::filesystem::path& program) {
        if (auto store = platform::registry::Store::user()) install::update_registered_version(*store, version, program);
    };
    const self_update::SelfUpdateContext update{
        context.folders, nullptr, {}, self_update::LauncherPlace::of_this_process(), std::string(build_info::version),
        record};
    return self_update::run_apply_update_command(update, args, apply_update_options());
}

// `where` is "main" (before the command line) or "window" (as the window opens).
void forced_fault_for_tests(std::string_view where) {
#if defined(TORVANE_TEST_HOOKS)
    if (platform::env::text("TORVANE_TEST_FAULT") == where) platform::fault("fault forced by TORVANE_TEST_FAULT");
#else
    (void)where;
#endif
}

}  // namespace

std::chrono::steady_clock::time_point start_instant() {
    static const auto instant = std::chrono::steady_clock::now();
    return instant;
}

int run_startup(std::span<const std::string_view> args) {
    if (!args.empty()) {
        if (auto attached = platform::attach_parent_console(); !attached) {
            std::fprintf(stderr, "Could not restore the launcher's terminal streams: %s\n",
                         attached.error().message().c_str());
            return 1;
        }
    }
    // Shared with the crash report, which may name the launcher root to the end.
    const auto context = std::make_shared<Context>();
    // Set once the run goes to a window: its player may never see standard error.
    const auto windowed = std::make_shared<std::atomic<bool>>(false);
    crash_report::Options crash;
    crash.launcher_root = [context] { return context->folders.launcher_home(); };
    crash.on_desktop = [windowed] { return windowed->load(); };
    crash_report::install(std::move(crash));

    if (auto code = run_setup_command(args, context->folders)) return *code;
    // Before this process takes its own shared lock, which the move would wait for.
    if (auto code = relocation::relocate_data_from_command_line(args, context->folders, move_options())) return *code;
    context->location.check();
    start_instant();
    run_context::current_exe_path();
    if (auto code = apply_staged_update_step(args, *context)) return *code;
    self_update::start_update_leftover_cleanup(leftover_timing());
    // A reinstall cut short by a crash left the replaced build aside.
    if (context->location.require_lock()) game_builds::recover_replaced_builds(context->folders.versions());
    forced_fault_for_tests("main");

    // Held for the whole run; the front ends take it from here once a command goes online.
    context->http = make_http_session(context->folders);
    auto lookup_wait = http_agent::lookup_budget(*context->http);
    test_wait("TORVANE_TEST_LOOKUP_WAIT_MS", lookup_wait);
    http_agent::set_lookup_budget(*context->http, lookup_wait);

    // The setup windows run under the shared lock like any launcher, so no
    // data move starts beneath them; removing the data gives it up first.
    if (const auto mode = run_mode(args); mode != install::RunMode::Normal) {
        windowed->store(true);
        return open_setup_window(context->folders, mode == install::RunMode::UninstallerWindow);
    }
    {
        cli::EntryHooks hooks(context->folders);
        // A line that names no command runs none: `--version` and `--help` need no handlers.
        if (cli::names_command(args)) hooks.runner = cli::built_in_runner();
        // The No AI line of torvane-extras.txt in the game data root, read as the game reads it.
        hooks.no_ai_enabled = [&folders = context->folders] { return instances::read_no_ai(folders.game_home()); };
        hooks.run_mcp_server = [&folders = context->folders] {
            return mcp::run_mcp_command(folders, mcp_waits(), [&folders] { return instances::read_no_ai(folders.game_home()); });
        };
        // `account session` files are not listed: the sweep of the folder removes them once stale.
        hooks.remove_session_files = [&folders = context->folders] {
            account::remove_session_files();
            account::sweep_session_folder(folders.game_home() / account::sessions_folder_name);
        };
        hooks.http = context->http;
        auto [handled, code] = cli::run_command_line(args, hooks);
        if (handled) return code;
    }
    windowed->store(true);
    forced_fault_for_tests("window");
    return open_window(context->folders);
}

int main_entry(int argc, char** argv) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    int code = 0;
    if (!platform::run_guarded("main", [&] { code = run_startup(args); })) return fault_exit_code;
    return code;
}

}  // namespace startup
