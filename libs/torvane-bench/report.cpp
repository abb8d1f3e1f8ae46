/*
 * Creates benchmark reports, turns them into JSON and stores them as files. new_bench_report
 * starts a report with the hardware that probe_hardware or placeholder_hardware gives;
 * bench_report_value then makes the JSON tree, bench_report_json its text, and write_bench_report
 * the file. The helpers for each part decide which keys are left out and which are written as
 * null. read_bench_report refuses keys it does not know, so a key added here has to be added there
 * too.
 */
#include "torvane-bench/torvane-bench.hpp"

#include <chrono>
#include <cctype>
#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "base/path_text.hpp"
#include "base/text.hpp"
#include "json/writer.hpp"
#include "platform/files.hpp"

namespace bench {
namespace {

// JSON has no NaN or infinity, so they become null, which the reader's real() turns into NaN.
json::Value number(double x) { return std::isfinite(x) ? json::Value(x) : json::Value(nullptr); }
json::Value number(const std::optional<double>& x) { return x ? number(*x) : json::Value(nullptr); }

// Collects members in the order of the calls without looking for doubles. Each key may be added
// only once, since the reader refuses an object that holds one twice.
struct ObjectBuilder {
    json::Object object;
    void add(std::string_view key, json::Value value) { object.push_back(json::Member(key, std::move(value))); }
    template <class T>
    void add_if(std::string_view key, const std::optional<T>& value) {
        // An unset value leaves the key out altogether. The test for bool below has to come before
        // the last branch, which would turn true into the number 1; that branch widens the
        // remaining types to 64 bits.
        if (!value) return;
        if constexpr (std::is_floating_point_v<T>)
            add(key, number(*value));
        else if constexpr (std::is_same_v<T, bool>)
            add(key, json::Value(*value));
        else if constexpr (std::is_same_v<T, std::string>)
            add(key, json::Value(*value));
        else
            add(key, json::Value(static_cast<std::uint64_t>(*value)));
    }
    // Moves the members out, so this is the last call on a builder.
    json::Value take() { return json::Value(std::move(object)); }
};

json::Value app_value(const App& app) {
    ObjectBuilder b;
    b.add("name", json::Value(app.name));
    b.add("version", json::Value(app.version));
    b.add_if("commit", app.commit);
    // An empty list is left out; the reader treats the absent key as no mods, so nothing is lost.
    if (!app.mods.empty()) {
        json::Array mods;
        for (const auto& mod : app.mods) {
            ObjectBuilder m;
            m.add("name", json::Value(mod.name));
            m.add("version", json::Value(mod.version));
            mods.push_back(m.take());
        }
        b.add("mods", json::Value(std::move(mods)));
    }
    return b.take();
}

json::Value hardware_value(const Hardware& h) {
    ObjectBuilder b;
    b.add("os", json::Value(h.os));
    b.add_if("os_version", h.os_version);
    b.add("arch", json::Value(h.arch));
    b.add_if("cpu", h.cpu);
    b.add_if("cpu_threads", h.cpu_threads);
    b.add_if("cpu_cores", h.cpu_cores);
    b.add_if("cpu_base_mhz", h.cpu_base_mhz);
    b.add_if("cpu_boost_mhz", h.cpu_boost_mhz);
    b.add_if("ram_mb", h.ram_mb);
    b.add_if("storage", h.storage);
    b.add_if("form", h.form);
    if (h.gpu) {
        ObjectBuilder g;
        g.add("name", json::Value(h.gpu->name));
        g.add("vendor", json::Value(h.gpu->vendor));
        g.add("driver", json::Value(h.gpu->driver));
        g.add("backend", json::Value(h.gpu->backend));
        g.add("kind", json::Value(h.gpu->kind));
        g.add_if("vram_mb", h.gpu->vram_mb);
        b.add("gpu", g.take());
    }
    if (h.display) {
        ObjectBuilder d;
        d.add("width", json::Value(static_cast<std::uint64_t>(h.display->width)));
        d.add("height", json::Value(static_cast<std::uint64_t>(h.display->height)));
        d.add("scale", number(h.display->scale));
        d.add_if("refresh_hz", h.display->refresh_hz);
        b.add("display", d.take());
    }
    return b.take();
}

json::Value conditions_value(const Conditions& c) {
    ObjectBuilder b;
    b.add_if("scenario", c.scenario);
    b.add_if("seed", c.seed);
    b.add_if("render_distance", c.render_distance);
    b.add_if("simulation_distance", c.simulation_distance);
    if (c.window) {
        json::Array pair;
        // Width first, then height: the reader goes by position and wants exactly two numbers.
        pair.push_back(json::Value(static_cast<std::uint64_t>(c.window->first)));
        pair.push_back(json::Value(static_cast<std::uint64_t>(c.window->second)));
        b.add("window", json::Value(std::move(pair)));
    }
    b.add_if("vsync", c.vsync);
    b.add_if("fps_cap", c.fps_cap);
    b.add_if("offscreen", c.offscreen);
    b.add_if("repeats", c.repeats);
    b.add_if("warmup_s", c.warmup_s);
    b.add_if("power", c.power);
    b.add_if("load_avg_1m", c.load_avg_1m);
    b.add_if("backend", c.backend);
    return b.take();
}

json::Value summary_value(const Summary& s) {
    ObjectBuilder b;
    b.add("n", json::Value(s.n));
    b.add("mean", number(s.mean));
    // Written with add and not add_if: the reader requires the keys stdev and ci95 and takes null
    // for absent. A value that is not finite also comes back as absent.
    b.add("stdev", number(s.stdev));
    b.add("min", number(s.min));
    b.add("max", number(s.max));
    b.add("ci95", number(s.ci95));
    return b.take();
}

json::Value frames_value(const Frames& f) {
    ObjectBuilder b;
    b.add("phase", json::Value(f.phase));
    b.add("repeat", json::Value(static_cast<std::uint64_t>(f.repeat)));
    b.add("frames", json::Value(f.frames));
    b.add("seconds", number(f.seconds));
    b.add("avg_fps", number(f.avg_fps));
    b.add("low_1pct_fps", number(f.low_1pct_fps));
    b.add("low_01pct_fps", number(f.low_01pct_fps));
    b.add("p50_ms", number(f.p50_ms));
    b.add("p95_ms", number(f.p95_ms));
    b.add("p99_ms", number(f.p99_ms));
    b.add("p999_ms", number(f.p999_ms));
    b.add("max_ms", number(f.max_ms));
    b.add_if("cpu_p50_ms", f.cpu_p50_ms);
    b.add_if("gpu_p50_ms", f.gpu_p50_ms);
    json::Array histogram;
    // One count for each slot, zeros included, because the reader refuses a histogram of any other
    // length.
    for (auto count : f.histogram) histogram.push_back(json::Value(count));
    b.add("histogram", json::Value(std::move(histogram)));
    return b.take();
}

}  // namespace

std::string bench_timestamp(std::int64_t seconds) {
    // Times before 1970 become 1970-01-01T00:00:00Z. This also keeps the remainder below from
    // being negative, which would spoil the clock fields.
    if (seconds < 0) seconds = 0;
    using namespace std::chrono;
    // For 90061 seconds this gives 1 day and a rest of 3661, so the text is 1970-01-02T01:01:01Z.
    const auto days = seconds / 86400;
    const auto rest = seconds % 86400;
    const year_month_day date{sys_days{std::chrono::days{days}}};
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), rest / 3600,
                       rest / 60 % 60, rest % 60);
}

std::string bench_timestamp() {
    using namespace std::chrono;
    return bench_timestamp(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// Format and version keep the defaults of Report. Conditions, metrics and frames are left for the
// caller to fill.
Report new_bench_report(Kind kind, App app, Hardware hardware, std::string created) {
    Report report;
    report.kind = kind;
    report.created = std::move(created);
    report.app = std::move(app);
    report.hardware = std::move(hardware);
    return report;
}

// Tells what the program was built for, without asking the machine: any build not for Windows says
// linux, any not for aarch64 says x86_64.
Hardware placeholder_hardware() {
    Hardware hardware;
#if defined(_WIN32)
    hardware.os = "windows";
#else
    hardware.os = "linux";
#endif
#if defined(__aarch64__)
    hardware.arch = "aarch64";
#else
    hardware.arch = "x86_64";
#endif
    return hardware;
}

Hardware probe_hardware(const telemetry::ProbeRoots& roots) {
    // Starting from the placeholder gives os and arch a value whatever the probes find, and the
    // reader requires both.
    Hardware hardware = placeholder_hardware();
    hardware.os_version = telemetry::os_version(roots);
    hardware.cpu = telemetry::cpu_name(roots);
    // The library returns 0 when it cannot tell the number of threads; the field then stays unset
    // instead of claiming none.
    if (const auto threads = std::thread::hardware_concurrency()) hardware.cpu_threads = threads;
    telemetry::MachineProbe probe(roots);
    const auto system = probe.probe_system(std::nullopt);
    if (system.cores) hardware.cpu_cores = system.cores;
    if (system.cpu_base_mhz) hardware.cpu_base_mhz = system.cpu_base_mhz;
    if (system.cpu_boost_mhz) hardware.cpu_boost_mhz = system.cpu_boost_mhz;
    if (!system.form.empty()) hardware.form = system.form;
    // Bytes to units of 1048576, rounded down: 17179869184 gives 16384.
    if (const auto bytes = telemetry::total_memory_bytes(roots)) hardware.ram_mb = *bytes / 1048576;
    return hardware;
}

// Drops the time of day, the label and the local paths and leaves the given report as it was. All
// other fields are copied unchanged, free texts such as the scenario and the seed among them.
Report shareable_copy(const Report& report) {
    Report copy = report;
    const std::string_view created = report.created;
    // Byte 10 must begin a character (not a UTF-8 continuation byte).
    const bool whole_date =
        created.size() >= 10 && (created.size() == 10 || (static_cast<unsigned char>(created[10]) & 0xC0) != 0x80);
    // 1970-01-02T03:04:05Z becomes 1970-01-02T00:00:00Z. Text shorter than ten bytes, or with a
    // character running across the tenth, loses its date part and leaves only T00:00:00Z.
    copy.created = std::string(whole_date ? created.substr(0, 10) : std::string_view()) + "T00:00:00Z";
    copy.label.reset();
    copy.local.clear();
    return copy;
}

// The local paths are the one part that can make this fail; everything else is converted without a
// check.
base::Result<json::Value> bench_report_value(const Report& report) {
    ObjectBuilder b;
    b.add("format", json::Value(report.format));
    b.add("version", json::Value(static_cast<std::uint64_t>(report.version)));
    b.add("kind", json::Value(report.kind == Kind::Game ? "game" : "launcher"));
    b.add("created", json::Value(report.created));
    b.add("app", app_value(report.app));
    b.add("hardware", hardware_value(report.hardware));
    b.add("conditions", conditions_value(report.conditions));
    json::Object metrics;
    for (const auto& [name, summary] : report.metrics) metrics.push_back(json::Member(name, summary_value(summary)));
    b.add("metrics", json::Value(std::move(metrics)));
    json::Array frames;
    for (const auto& f : report.frames) frames.push_back(frames_value(f));
    b.add("frames", json::Value(std::move(frames)));
    b.add_if("label", report.label);
    if (!report.local.empty()) {
        json::Array local;
        for (const auto& path : report.local) {
            // Tested before the path goes in as JSON text. One path that does not pass fails the
            // whole report, so none is dropped silently.
            TORVANE_TRY(base::check_path_text(path));
            local.push_back(json::Value(path.native()));
        }
        b.add("local", json::Value(std::move(local)));
    }
    return b.take();
}

base::Result<std::string> bench_report_json(const Report& report) {
    TORVANE_TRY_ASSIGN(auto value, bench_report_value(report));
    json::Writer writer(true);
    writer.value(value);
    return writer.take();
}

// A launcher report created at 1970-01-02T01:01:01Z with the scenario "cold start" is named
// launcher-19700102010101-cold_start.json. Reports of the same kind, second and scenario share a
// name, so in one folder the later replaces the earlier.
std::string bench_report_file_name(const Report& report) {
    std::string digits;
    for (const char c : report.created)
        if (c >= '0' && c <= '9') digits += c;
    std::string scenario;
    const std::string_view given =
        report.conditions.scenario ? std::string_view(*report.conditions.scenario) : std::string_view("run");
    for (std::size_t i = 0; i < given.size(); ++i) {
        // isalnum is only defined for values of unsigned char, hence the cast. It also follows the
        // locale, so the test against 0x80 keeps the name to ASCII. Slashes and dots turn into
        // "_", so a scenario cannot name another folder.
        const auto c = static_cast<unsigned char>(given[i]);
        if (std::isalnum(c) && c < 0x80) {
            scenario += static_cast<char>(c);
        } else if (c == '-') {
            scenario += '-';
        } else {
            scenario += '_';
            // One "_" for a whole multi-byte character.
            if (c >= 0x80)
                while (i + 1 < given.size() && (static_cast<unsigned char>(given[i + 1]) & 0xC0) == 0x80) ++i;
        }
    }
    return fmt::format("{}-{}-{}.json", report.kind == Kind::Game ? "game" : "launcher", digits, scenario);
}

base::Result<std::filesystem::path> write_bench_report(const Report& report, const std::filesystem::path& folder) {
    std::error_code error;
    // Makes missing parent folders too, and a folder that is already there is no error. With the
    // error code passed in, a failure is returned as a result and not thrown.
    std::filesystem::create_directories(folder, error);
    if (error) return base::fail(base::file_error(folder, error.value()));
    auto path = folder / bench_report_file_name(report);
    // Replaced whole: a crash leaves the old report or the new one.
    TORVANE_TRY_ASSIGN(const auto text, bench_report_json(report));
    if (auto written = platform::write_atomically(path, text + "\n"); !written)
        return base::fail(written.error());
    return path;
}

}  // namespace bench
