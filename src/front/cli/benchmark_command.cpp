// `benchmark`: the launcher measured by starting it again and again.
#include "cli/benchmark_command.hpp"

#include "build_info/build_info.hpp"
#include "build_service/build_service.hpp"
#include "cli/output.hpp"
#include "perf/benchmark.hpp"
#include "platform/executable.hpp"
#include "platform/folders.hpp"
#include "torvane-telemetry/files.hpp"
#include "torvane-telemetry/outbox.hpp"

namespace cli {

base::Result<void> run_benchmark(const CliCommand::Benchmark& command, const Invocation& call) {
    build_service::Releases releases(call.folders, call.http);
    perf::BenchmarkSetup setup;
    setup.repeats = command.repeats == 0 ? 1 : command.repeats;
    setup.program = platform::executable_path();
    setup.launcher_home = call.folders.launcher_home();
    setup.temp = platform::temp_folder();
    // Each fetch is timed, so each goes to GitHub: a kept copy would time the disk.
    game_builds::ReleaseSource fetched = releases.source;
    fetched.asked_every_time = true;
    setup.fetch_releases = [&]() -> base::Result<void> {
        TORVANE_TRY(game_builds::fetch_game_releases(fetched, releases.platform));
        return {};
    };
    setup.queue = [game_home = call.folders.game_home()](const telemetry::Item& item) {
        // Kept only when benchmarks are allowed; a refusal or failure leaves the report as it is.
        (void)telemetry::queue_item(game_home, item, telemetry::now_seconds());
    };
    setup.progress = [](const std::string& line) { print_line(line, stderr); };
    setup.version = std::string(build_info::version);
    TORVANE_TRY_ASSIGN(const auto path, perf::run_launcher_benchmark(setup));
    if (call.json) {
        json::Object o;
        o.emplace_back("report", path.string());
        print_json(json::Value(std::move(o)));
    } else {
        print_line(path.string());
    }
    return {};
}

}  // namespace cli
