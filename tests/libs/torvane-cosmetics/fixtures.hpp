// Small item files for the tests: JSON texts with tiny PNG textures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base64.hpp"
#include "support/png.hpp"
#include "torvane-cosmetics/torvane-cosmetics.hpp"

namespace fixtures {

inline std::string base64(std::string_view bytes) { return platform::encode_base64(bytes); }

// `"texture": {"png": ...}` of a w × h picture (opaque grey unless `pixel` says).
inline std::string texture(std::uint32_t w, std::uint32_t h, std::uint32_t (*pixel)(std::uint32_t, std::uint32_t) = nullptr) {
    return "\"texture\": {\"png\": \"" + base64(support::png_bytes(w, h, pixel)) + "\"}";
}

// An item file of `slot` with the members given (without braces), a 64 × 64 texture first.
inline std::string item(std::string_view slot, std::string_view members, std::string_view id = "thing") {
    std::string out = "{\"format\": 1, \"id\": \"" + std::string(id) + "\", \"slot\": \"" + std::string(slot) + "\", ";
    out += texture(64, 64);
    if (!members.empty()) out += ", " + std::string(members);
    return out + "}";
}

inline std::string cube(float x, float y, float z, float sx, float sy, float sz, float u = 0, float v = 0) {
    auto n = [](float f) { return std::to_string(f); };
    return "{\"origin\": [" + n(x) + "," + n(y) + "," + n(z) + "], \"size\": [" + n(sx) + "," + n(sy) + "," + n(sz) +
           "], \"uv\": [" + n(u) + "," + n(v) + "]}";
}

}  // namespace fixtures
