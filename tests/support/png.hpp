// Small PNG pictures made by the test, so a fixture shows exactly its size.
#pragma once

#include <cstdint>
#include <string>

namespace support {

// A `width` by `height` RGBA picture; pixel (x, y) gets the colour `pixel(x, y)`
// when given, else opaque grey.
std::string png_bytes(std::uint32_t width, std::uint32_t height,
                      std::uint32_t (*pixel)(std::uint32_t x, std::uint32_t y) = nullptr);

}  // namespace support
