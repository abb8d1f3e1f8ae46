// The reports sent, with the player's consent, as telemetry data: a
// performance report, a crash report and a bug report, each with the machine
// it came from. They are only ever turned into JSON objects, never read back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "json/value.hpp"
#include "torvane-telemetry/choices.hpp"

namespace telemetry {

// The screen the game uses.
struct Display {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t refresh_hz = 0;
    float scale = 1;
};

// The machine.
struct System {
    std::string os;
    std::string os_version;
    std::string arch;
    std::string cpu;
    std::uint16_t threads = 0;
    std::uint16_t cores = 0;
    std::uint32_t cpu_base_mhz = 0;
    std::uint32_t cpu_boost_mhz = 0;
    std::uint16_t ram_gb = 0;
    std::string gpu;
    std::string gpu_vendor;
    std::string gpu_kind;
    std::uint32_t vram_mb = 0;
    std::string driver;
    std::string backend;
    std::string storage;
    std::optional<Display> display;
    std::string power;
    std::string form;
};

// The game's settings during a performance report.
struct Settings {
    std::uint8_t render_distance = 0;
    std::uint8_t simulation_distance = 0;
    std::uint16_t max_fps = 0;
    bool vsync = false;
    bool fullscreen = false;
    std::string graphics;
};

// A timing distribution.
struct Summary {
    std::uint64_t count = 0;
    float p50_ms = 0;
    float p95_ms = 0;
    float p99_ms = 0;
    float max_ms = 0;
    std::vector<std::uint32_t> buckets;
};

// One span of play with slow frames.
struct SlowFrames {
    std::string span;
    std::uint32_t frames = 0;
    float frame_max_ms = 0;
    float span_max_ms = 0;
};

struct Perf {
    System system;
    Settings settings;
    std::uint32_t seconds = 0;
    Summary frames;
    std::optional<Summary> ticks;
    std::uint32_t peak_ram_mb = 0;
    std::optional<std::uint32_t> to_title_ms;
    std::optional<std::uint32_t> to_core_ms;
    std::optional<std::uint32_t> to_rest_ms;
    std::optional<std::uint32_t> to_world_ms;
    std::vector<SlowFrames> slow_frames;
};

struct Crash {
    System system;
    std::string error;
    std::string stack;
    std::string thread;
    std::vector<std::pair<std::string, std::string>> details;  // name and value, in the order kept
};

struct Bug {
    System system;
    std::string text;
    std::optional<std::string> log;  // the end of the game's log
};

// Each record as a JSON object, members in a fixed order. Real numbers are
// widened to 64 bits as they are (16.7f stays 16.700000762939453) and a
// number that is not finite becomes null.
json::Value to_json_value(const Display& display);
json::Value to_json_value(const System& system);
json::Value to_json_value(const Settings& settings);
json::Value to_json_value(const Summary& summary);
json::Value to_json_value(const SlowFrames& slow);
json::Value to_json_value(const Perf& perf);
json::Value to_json_value(const Crash& crash);
json::Value to_json_value(const Bug& bug);

}  // namespace telemetry
