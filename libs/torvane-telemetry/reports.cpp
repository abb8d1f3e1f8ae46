// Turning the reports into JSON objects.
#include <cmath>

#include "torvane-telemetry/torvane-telemetry.hpp"

namespace telemetry {
namespace {

// JSON has no NaN or infinity, so such a float becomes null and the key stays in its place. Finite
// values widen to double exactly: 16.6f is passed on as 16.600000381469727.
json::Value real(float f) {
    if (!std::isfinite(f)) return json::Value(nullptr);
    return json::Value(static_cast<double>(f));
}

// The parameter converts each count to 64 bits before Value sees it, so the kind of number written
// does not depend on how wide the member is.
json::Value whole(std::uint64_t n) { return json::Value(n); }

}  // namespace

json::Value to_json_value(const Display& d) {
    return json::Object{
        {"width", whole(d.width)},
        {"height", whole(d.height)},
        {"refresh_hz", whole(d.refresh_hz)},
        {"scale", real(d.scale)},
    };
}

json::Value to_json_value(const System& s) {
    // The list stops at "storage" because "display" may be absent and has to come next; the last
    // two keys are appended after it to hold the declared order.
    json::Object o{
        {"os", s.os},
        {"os_version", s.os_version},
        {"arch", s.arch},
        {"cpu", s.cpu},
        {"threads", whole(s.threads)},
        {"cores", whole(s.cores)},
        {"cpu_base_mhz", whole(s.cpu_base_mhz)},
        {"cpu_boost_mhz", whole(s.cpu_boost_mhz)},
        {"ram_gb", whole(s.ram_gb)},
        {"gpu", s.gpu},
        {"gpu_vendor", s.gpu_vendor},
        {"gpu_kind", s.gpu_kind},
        {"vram_mb", whole(s.vram_mb)},
        {"driver", s.driver},
        {"backend", s.backend},
        {"storage", s.storage},
    };
    if (s.display) o.emplace_back("display", to_json_value(*s.display));
    o.emplace_back("power", s.power);
    o.emplace_back("form", s.form);
    return o;
}

json::Value to_json_value(const Settings& s) {
    return json::Object{
        {"render_distance", whole(s.render_distance)},
        {"simulation_distance", whole(s.simulation_distance)},
        {"max_fps", whole(s.max_fps)},
        {"vsync", s.vsync},
        {"fullscreen", s.fullscreen},
        {"graphics", s.graphics},
    };
}

json::Value to_json_value(const Summary& s) {
    // Built before the object so that it can be reserved once; the order of the buckets is kept,
    // since a bucket is known only by its position.
    json::Array buckets;
    buckets.reserve(s.buckets.size());
    for (auto b : s.buckets) buckets.emplace_back(whole(b));
    return json::Object{
        {"count", whole(s.count)},
        {"p50_ms", real(s.p50_ms)},
        {"p95_ms", real(s.p95_ms)},
        {"p99_ms", real(s.p99_ms)},
        {"max_ms", real(s.max_ms)},
        {"buckets", std::move(buckets)},
    };
}

json::Value to_json_value(const SlowFrames& s) {
    return json::Object{
        {"span", s.span},
        {"frames", whole(s.frames)},
        {"frame_max_ms", real(s.frame_max_ms)},
        {"span_max_ms", real(s.span_max_ms)},
    };
}

// Follows the key order of Describe<telemetry::Perf>: the fixed keys first, then each optional one
// appended at its own place.
json::Value to_json_value(const Perf& p) {
    json::Object o{
        {"system", to_json_value(p.system)},
        {"settings", to_json_value(p.settings)},
        {"seconds", whole(p.seconds)},
        {"frames", to_json_value(p.frames)},
    };
    if (p.ticks) o.emplace_back("ticks", to_json_value(*p.ticks));
    o.emplace_back("peak_ram_mb", whole(p.peak_ram_mb));
    // The pairs hold references to the optionals in p, so nothing is copied, and the table must
    // not outlive p. Its order is the order of the keys in the report.
    const std::pair<const char*, const std::optional<std::uint32_t>&> load_times[] = {
        {"to_title_ms", p.to_title_ms},
        {"to_core_ms", p.to_core_ms},
        {"to_rest_ms", p.to_rest_ms},
        {"to_world_ms", p.to_world_ms},
    };
    for (const auto& [key, ms] : load_times)
        if (ms) o.emplace_back(key, whole(*ms));
    // An empty list leaves no key, as unless_empty asks in the record's description.
    if (!p.slow_frames.empty()) {
        json::Array spans;
        for (const auto& s : p.slow_frames) spans.push_back(to_json_value(s));
        o.emplace_back("slow_frames", std::move(spans));
    }
    return o;
}

json::Value to_json_value(const Crash& c) {
    json::Array details;
    // Each detail becomes a two-element array, [name, value], and not a member of an object, so
    // repeated names and their order both survive.
    for (const auto& [name, value] : c.details) details.emplace_back(json::Array{name, value});
    return json::Object{
        {"system", to_json_value(c.system)},
        {"error", c.error},
        {"stack", c.stack},
        {"thread", c.thread},
        {"details", std::move(details)},
    };
}

json::Value to_json_value(const Bug& b) {
    json::Object o{
        {"system", to_json_value(b.system)},
        {"text", b.text},
    };
    // Tests presence, not content: an empty log is still written.
    if (b.log) o.emplace_back("log", *b.log);
    return o;
}

}  // namespace telemetry
