// A benchmark report: which program was measured, on which machine, under
// which conditions, and its sample summaries and per-phase frame statistics.
// Written as pretty JSON files and, dated to the day without the local
// parts, as the data of a benchmark telemetry item; read back only to check
// a file offered for upload.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/error.hpp"
#include "json/value.hpp"
#include "torvane-telemetry/probes.hpp"

namespace bench {

enum class Kind : std::uint8_t { Game, Launcher };

struct Mod {
    std::string name;
    std::string version;
};

struct App {
    std::string name;
    std::string version;
    std::optional<std::string> commit;
    std::vector<Mod> mods;
};

struct Gpu {
    std::string name, vendor, driver, backend, kind;
    std::optional<std::uint32_t> vram_mb;
};

struct Display {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    double scale = 1.0;
    std::optional<std::uint32_t> refresh_hz;
};

struct Hardware {
    std::string os;
    std::optional<std::string> os_version;
    std::string arch;
    std::optional<std::string> cpu;
    std::optional<std::uint64_t> cpu_threads;
    std::optional<std::uint16_t> cpu_cores;
    std::optional<std::uint32_t> cpu_base_mhz;
    std::optional<std::uint32_t> cpu_boost_mhz;
    std::optional<std::uint64_t> ram_mb;
    std::optional<std::string> storage;
    std::optional<std::string> form;
    std::optional<Gpu> gpu;
    std::optional<Display> display;
};

struct Conditions {
    std::optional<std::string> scenario;
    std::optional<std::string> seed;
    std::optional<std::uint32_t> render_distance;
    std::optional<std::uint32_t> simulation_distance;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> window;
    std::optional<bool> vsync;
    std::optional<std::uint32_t> fps_cap;
    std::optional<bool> offscreen;
    std::optional<std::uint32_t> repeats;
    std::optional<double> warmup_s;
    std::optional<std::string> power;
    std::optional<double> load_avg_1m;
    std::optional<std::string> backend;
};

struct Summary {
    std::uint64_t n = 0;
    double mean = 0;
    std::optional<double> stdev;
    double min = 0;
    double max = 0;
    std::optional<double> ci95;
};

struct Frames {
    std::string phase;
    std::uint32_t repeat = 0;
    std::uint64_t frames = 0;
    double seconds = 0, avg_fps = 0, low_1pct_fps = 0, low_01pct_fps = 0;
    double p50_ms = 0, p95_ms = 0, p99_ms = 0, p999_ms = 0, max_ms = 0;
    std::optional<double> cpu_p50_ms;
    std::optional<double> gpu_p50_ms;
    std::vector<std::uint64_t> histogram = std::vector<std::uint64_t>(24, 0);
};

struct Report {
    std::string format = "torvane-benchmark-report";
    std::uint32_t version = 1;
    Kind kind = Kind::Launcher;
    std::string created;
    App app;
    Hardware hardware;
    Conditions conditions;
    std::map<std::string, Summary> metrics;  // std::less: ascending byte order
    std::vector<Frames> frames;
    std::optional<std::string> label;
    std::vector<std::filesystem::path> local;
};

// "2026-03-05T07:04:09Z" for the given second; before 1970 counts as 1970.
std::string bench_timestamp(std::int64_t seconds_since_1970);
std::string bench_timestamp();

Report new_bench_report(Kind kind, App app, Hardware hardware, std::string created = bench_timestamp());
// Only the system and architecture this program is built for.
Hardware placeholder_hardware();
// What this machine tells of itself; whatever cannot be read stays absent.
Hardware probe_hardware(const telemetry::ProbeRoots& roots = {});

// Dated to the day, without label or local paths: the copy that may leave the machine.
Report shareable_copy(const Report& report);
// Fails only for a local path that is no valid UTF-8 text.
base::Result<json::Value> bench_report_value(const Report& report);
// Pretty JSON, no final line feed.
base::Result<std::string> bench_report_json(const Report& report);
// "{kind}-{digits of created}-{scenario}.json".
std::string bench_report_file_name(const Report& report);
// A report as this launcher writes it, read back: every key known and of its
// kind, none twice, nothing else; else the first thing that is not.
base::Result<Report> read_bench_report(const json::Value& value);
// Writes the report into the folder (made when missing), replacing a file of
// the same name whole; the file's path.
base::Result<std::filesystem::path> write_bench_report(const Report& report, const std::filesystem::path& folder);

}  // namespace bench
