/*
 * Supplies what the measurements share: spans turned into milliseconds, the launcher's name and
 * file size, and readings of the process and the machine. A file size that cannot be read comes
 * back as none, not as an error.
 */
#include "perf/perf.hpp"

#include "build_info/build_info.hpp"
#include "platform/executable.hpp"
#include "platform/process.hpp"
#include "torvane-bench/readings.hpp"
#include "torvane-telemetry/probes.hpp"

namespace perf {

Readings Readings::of_this_process() {
    // The id is copied into the functions, so they can outlive this call.
    const auto pid = platform::own_pid();
    return {[pid] { return bench::process_rss_bytes(pid); }, [pid] { return bench::process_cpu_seconds(pid); },
            [] { return bench::load_average_1m(); }};
}

// 1.5 s splits into 1 s and 500000000 ns and gives 1500; a negative span keeps its sign in both
// parts.
double milliseconds(std::chrono::nanoseconds span) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span);
    const auto nanos = (span - seconds).count();
    return (static_cast<double>(seconds.count()) + static_cast<double>(nanos) / 1e9) * 1000;
}

double epoch_milliseconds(WallTime time) {
    const auto since = time.time_since_epoch();
    if (since.count() < 0) return 0;
    return milliseconds(std::chrono::duration_cast<std::chrono::nanoseconds>(since));
}

bench::App launcher_app() { return {"torvane-launcher", std::string(build_info::version), std::nullopt, {}}; }

std::optional<double> launcher_binary_bytes(const base::Result<std::filesystem::path>& program) {
    if (!program) return std::nullopt;
    std::error_code error;
    // The error_code form reports a failure through its argument instead of throwing.
    const auto size = std::filesystem::file_size(*program, error);
    if (error) return std::nullopt;
    return static_cast<double>(size);
}

std::optional<double> launcher_binary_bytes() { return launcher_binary_bytes(platform::executable_path()); }

MachineProbe probe_machine() {
    return {bench::probe_hardware(), bench::load_average_1m(), telemetry::power_source({})};
}

}  // namespace perf
