// How the telemetry reports are written and read as JSON: keys in declared
// order, optional members left out while absent, and 32-bit floats by their
// shortest digits. Every record also reads from the array of its values.
#pragma once

#include <array>

#include "json/record.hpp"
#include "torvane-telemetry/torvane-telemetry.hpp"

namespace json {

namespace telemetry_fields {
// For members whose key appears whatever the value: to_json_value writes a zero count or an empty
// text too, so a reader of the report sees the unknown fact as 0 or "".
inline constexpr FieldOptions kept{Presence::Defaulted};
// Left out while empty, as the report lists are.
inline constexpr FieldOptions unless_empty{Presence::Defaulted, false, Write::NotDefault};
// For std::optional members. An absent one leaves no key, while a present 0 is written, so a load
// time of 0 ms and one never measured stay apart.
inline constexpr FieldOptions maybe{Presence::Optional, true};
}  // namespace telemetry_fields

// The order of the list is also the order of the array form: [1920, 1080, 144, 1.5] reads as
// width, height, refresh_hz, scale. Swapping two entries changes what such an array means, even
// though the keyed form still reads the same.
template <>
struct Describe<telemetry::Display> {
    static constexpr std::string_view name = "Display";
    static constexpr bool counts_surplus = true;
    static constexpr std::array fields = {
        field<&telemetry::Display::width>("width", telemetry_fields::kept),
        field<&telemetry::Display::height>("height", telemetry_fields::kept),
        field<&telemetry::Display::refresh_hz>("refresh_hz", telemetry_fields::kept),
        field<&telemetry::Display::scale>("scale", telemetry_fields::kept),
    };
};

// Nested under "system" in Perf, Crash and Bug, so a change to this list alters all three reports.
template <>
struct Describe<telemetry::System> {
    static constexpr std::string_view name = "System";
    static constexpr bool counts_surplus = true;
    using S = telemetry::System;
    // to_json_value(const System&) spells out the same keys by hand, in this order, and a field
    // added here needs its line there too. "display" is the one member that may be missing; it
    // stands between "storage" and "power" in both places. The array's size is deduced from the
    // entries, so no count needs changing.
    static constexpr std::array fields = {
        field<&S::os>("os", telemetry_fields::kept),
        field<&S::os_version>("os_version", telemetry_fields::kept),
        field<&S::arch>("arch", telemetry_fields::kept),
        field<&S::cpu>("cpu", telemetry_fields::kept),
        field<&S::threads>("threads", telemetry_fields::kept),
        field<&S::cores>("cores", telemetry_fields::kept),
        field<&S::cpu_base_mhz>("cpu_base_mhz", telemetry_fields::kept),
        field<&S::cpu_boost_mhz>("cpu_boost_mhz", telemetry_fields::kept),
        field<&S::ram_gb>("ram_gb", telemetry_fields::kept),
        field<&S::gpu>("gpu", telemetry_fields::kept),
        field<&S::gpu_vendor>("gpu_vendor", telemetry_fields::kept),
        field<&S::gpu_kind>("gpu_kind", telemetry_fields::kept),
        field<&S::vram_mb>("vram_mb", telemetry_fields::kept),
        field<&S::driver>("driver", telemetry_fields::kept),
        field<&S::backend>("backend", telemetry_fields::kept),
        field<&S::storage>("storage", telemetry_fields::kept),
        field<&S::display>("display", telemetry_fields::maybe),
        field<&S::power>("power", telemetry_fields::kept),
        field<&S::form>("form", telemetry_fields::kept),
    };
};

// Found only inside Perf, under "settings". Each key is kept, so a report has all six even where a
// setting is zero or false.
template <>
struct Describe<telemetry::Settings> {
    static constexpr std::string_view name = "Settings";
    static constexpr bool counts_surplus = true;
    using S = telemetry::Settings;
    static constexpr std::array fields = {
        field<&S::render_distance>("render_distance", telemetry_fields::kept),
        field<&S::simulation_distance>("simulation_distance", telemetry_fields::kept),
        field<&S::max_fps>("max_fps", telemetry_fields::kept),
        field<&S::vsync>("vsync", telemetry_fields::kept),
        field<&S::fullscreen>("fullscreen", telemetry_fields::kept),
        field<&S::graphics>("graphics", telemetry_fields::kept),
    };
};

// The four "_ms" members are floats that to_json_value turns into null when they are not finite.
// "buckets" is kept, not unless_empty, so an empty list is still written as [].
template <>
struct Describe<telemetry::Summary> {
    static constexpr std::string_view name = "Summary";
    static constexpr bool counts_surplus = true;
    using S = telemetry::Summary;
    static constexpr std::array fields = {
        field<&S::count>("count", telemetry_fields::kept),
        field<&S::p50_ms>("p50_ms", telemetry_fields::kept),
        field<&S::p95_ms>("p95_ms", telemetry_fields::kept),
        field<&S::p99_ms>("p99_ms", telemetry_fields::kept),
        field<&S::max_ms>("max_ms", telemetry_fields::kept),
        field<&S::buckets>("buckets", telemetry_fields::kept),
    };
};

// Describes one element of Perf's "slow_frames" list; the list's own rule, to vanish while empty,
// is set in Perf and not here.
template <>
struct Describe<telemetry::SlowFrames> {
    static constexpr std::string_view name = "SlowFrames";
    static constexpr bool counts_surplus = true;
    using S = telemetry::SlowFrames;
    static constexpr std::array fields = {
        field<&S::span>("span", telemetry_fields::kept),
        field<&S::frames>("frames", telemetry_fields::kept),
        field<&S::frame_max_ms>("frame_max_ms", telemetry_fields::kept),
        field<&S::span_max_ms>("span_max_ms", telemetry_fields::kept),
    };
};

// Its members are records themselves and go by their own Describe. A specialization has to be
// declared before anything instantiates Describe for that type, which is why the parts stand above
// the reports that hold them.
template <>
struct Describe<telemetry::Perf> {
    static constexpr std::string_view name = "Perf";
    static constexpr bool counts_surplus = true;
    using S = telemetry::Perf;
    // Optional keys sit among the kept ones: "ticks" comes before "peak_ram_mb", then the four
    // load times, then "slow_frames". With none of them present the object has five keys: system,
    // settings, seconds, frames, peak_ram_mb.
    static constexpr std::array fields = {
        field<&S::system>("system", telemetry_fields::kept),
        field<&S::settings>("settings", telemetry_fields::kept),
        field<&S::seconds>("seconds", telemetry_fields::kept),
        field<&S::frames>("frames", telemetry_fields::kept),
        field<&S::ticks>("ticks", telemetry_fields::maybe),
        field<&S::peak_ram_mb>("peak_ram_mb", telemetry_fields::kept),
        field<&S::to_title_ms>("to_title_ms", telemetry_fields::maybe),
        field<&S::to_core_ms>("to_core_ms", telemetry_fields::maybe),
        field<&S::to_rest_ms>("to_rest_ms", telemetry_fields::maybe),
        field<&S::to_world_ms>("to_world_ms", telemetry_fields::maybe),
        field<&S::slow_frames>("slow_frames", telemetry_fields::unless_empty),
    };
};

// All five keys are kept, so a crash without a stack or details still has both, empty.
template <>
struct Describe<telemetry::Crash> {
    static constexpr std::string_view name = "Crash";
    static constexpr bool counts_surplus = true;
    using S = telemetry::Crash;
    static constexpr std::array fields = {
        field<&S::system>("system", telemetry_fields::kept),
        field<&S::error>("error", telemetry_fields::kept),
        field<&S::stack>("stack", telemetry_fields::kept),
        field<&S::thread>("thread", telemetry_fields::kept),
        field<&S::details>("details", telemetry_fields::kept),
    };
};

// Only "log" may be missing. An empty log that is present is written as "", which differs from no
// log at all.
template <>
struct Describe<telemetry::Bug> {
    static constexpr std::string_view name = "Bug";
    static constexpr bool counts_surplus = true;
    using S = telemetry::Bug;
    static constexpr std::array fields = {
        field<&S::system>("system", telemetry_fields::kept),
        field<&S::text>("text", telemetry_fields::kept),
        field<&S::log>("log", telemetry_fields::maybe),
    };
};

}  // namespace json
