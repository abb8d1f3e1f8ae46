#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "json/reader.hpp"
#include "torvane-telemetry/records.hpp"
#include "torvane-telemetry/torvane-telemetry.hpp"

namespace {

constexpr std::string_view system_text =
    R"({"os":"linux","os_version":"6.1","arch":"x86_64","cpu":"Ryzen","threads":16,"cores":8,"cpu_base_mhz":3400,"cpu_boost_mhz":4600,"ram_gb":32,"gpu":"RX","gpu_vendor":"AMD","gpu_kind":"discrete","vram_mb":8192,"driver":"mesa","backend":"vulkan","storage":"nvme",)";
constexpr std::string_view system_tail = R"("power":"mains","form":"desktop"})";

telemetry::System machine() {
    return {"linux", "6.1", "x86_64", "Ryzen", 16, 8, 3400, 4600, 32, "RX", "AMD", "discrete",
            8192, "mesa", "vulkan", "nvme", std::nullopt, "mains", "desktop"};
}

std::string with_system(std::string_view before, std::string_view display, std::string_view after) {
    return std::string(before) + std::string(system_text) + std::string(display) + std::string(system_tail) +
           std::string(after);
}

telemetry::Perf bare_perf() {
    telemetry::Perf p;
    p.system = machine();
    p.settings = {12, 8, 240, true, false, "fancy"};
    p.seconds = 60;
    p.frames = {3600, 8.5f, 16.7f, 33.25f, std::numeric_limits<float>::infinity(), {1, 2, 0}};
    p.peak_ram_mb = 2048;
    return p;
}

constexpr std::string_view settings_text =
    R"("settings":{"render_distance":12,"simulation_distance":8,"max_fps":240,"vsync":true,"fullscreen":false,"graphics":"fancy"})";
constexpr std::string_view frames_text =
    R"("frames":{"count":3600,"p50_ms":8.5,"p95_ms":16.700000762939453,"p99_ms":33.25,"max_ms":null,"buckets":[1,2,0]})";

TEST(Telemetry, RecordsBecomeObjectsInTableOrder) {
    telemetry::System shown = machine();
    shown.display = telemetry::Display{2560, 1440, 144, 1.25f};

    telemetry::Perf full = bare_perf();
    full.ticks = telemetry::Summary{20, 1, 2, 3, std::numeric_limits<float>::quiet_NaN(), {}};
    full.to_title_ms = 0;
    full.to_world_ms = 4100;
    full.slow_frames = {{"world-load", 3, 120.5f, 900}};

    telemetry::Crash crash{machine(), "boom", "at main", "render", {}};
    telemetry::Crash detailed{machine(), "boom", "", "main", {{"mods", "3"}, {"gpu", "RX"}}};
    telemetry::Bug bug{machine(), "sky is green", std::nullopt};
    telemetry::Bug logged{machine(), "x", "last\nlines"};

    const std::string perf_head = std::string("{\"system\":");
    const struct {
        std::string_view what;
        json::Value value;
        std::string expect;
    } cases[] = {
        {"system without display", telemetry::to_json_value(machine()), with_system("", "", "")},
        {"system with display", telemetry::to_json_value(shown),
         with_system("", R"("display":{"width":2560,"height":1440,"refresh_hz":144,"scale":1.25},)", "")},
        {"perf with nothing optional", telemetry::to_json_value(bare_perf()),
         with_system(perf_head, "", "," + std::string(settings_text) + R"(,"seconds":60,)" + std::string(frames_text) +
                                        R"(,"peak_ram_mb":2048})")},
        {"perf with everything", telemetry::to_json_value(full),
         with_system(perf_head, "",
                     "," + std::string(settings_text) + R"(,"seconds":60,)" + std::string(frames_text) +
                         R"(,"ticks":{"count":20,"p50_ms":1.0,"p95_ms":2.0,"p99_ms":3.0,"max_ms":null,"buckets":[]},"peak_ram_mb":2048,"to_title_ms":0,"to_world_ms":4100,"slow_frames":[{"span":"world-load","frames":3,"frame_max_ms":120.5,"span_max_ms":900.0}]})")},
        {"crash without details", telemetry::to_json_value(crash),
         with_system(perf_head, "", R"(,"error":"boom","stack":"at main","thread":"render","details":[]})")},
        {"crash with details", telemetry::to_json_value(detailed),
         with_system(perf_head, "", R"(,"error":"boom","stack":"","thread":"main","details":[["mods","3"],["gpu","RX"]]})")},
        {"bug without log", telemetry::to_json_value(bug), with_system(perf_head, "", R"(,"text":"sky is green"})")},
        {"bug with log", telemetry::to_json_value(logged),
         with_system(perf_head, "", R"(,"text":"x","log":"last\nlines"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(json::to_string(c.value), c.expect);
    }
}

TEST(Telemetry, NonFiniteRealsAreNullInTheValueItself) {
    auto value = telemetry::to_json_value(bare_perf());
    const json::Value* frames = value.find("frames");
    ASSERT_NE(frames, nullptr);
    ASSERT_NE(frames->find("max_ms"), nullptr);
    EXPECT_TRUE(frames->find("max_ms")->is_null());
    ASSERT_NE(frames->find("p95_ms")->as_f64(), nullptr);
    EXPECT_EQ(*frames->find("p95_ms")->as_f64(), static_cast<double>(16.7f));
    EXPECT_EQ(value.find("ticks"), nullptr);
}

// The array form: missing trailing values take their defaults; surplus values
// are counted, read from text (positioned after the array) or from a value.
TEST(Telemetry, ArrayFormTakesDefaultsAndCountsSurplusValues) {
    auto short_display = json::decode_text<telemetry::Display>("[1920, 1080]");
    ASSERT_TRUE(short_display) << short_display.error().text();
    EXPECT_EQ(short_display->width, 1920u);
    EXPECT_EQ(short_display->refresh_hz, 0u);

    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"[1920, 1080, 60, 1.0, 7]", "invalid length 5, expected 4 elements in sequence at line 1 column 24"},
        {"[1,2,3,4,[5,6],{}]", "invalid length 6, expected 4 elements in sequence at line 1 column 18"},
        {"[1,2,3,4,5,]", "trailing comma at line 1 column 12"},
        {"[1,2,3,4,[5}", "expected `,` or `]` at line 1 column 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto read = json::decode_text<telemetry::Display>(c.text);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().text(), c.error);
    }

    auto value = json::parse("[1920, 1080, 60, 1.0, 7]");
    ASSERT_TRUE(value);
    auto from_value = json::from_value<telemetry::Display>(std::move(*value));
    ASSERT_FALSE(from_value);
    EXPECT_EQ(from_value.error().text(), "invalid length 5, expected 4 elements in sequence");
}

}  // namespace
