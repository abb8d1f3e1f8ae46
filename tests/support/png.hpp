// Small PNG pictures made by the test, so a fixture shows exactly its size.
#pragma once

#include <cstdint>
#include <string>

namespace support {

// A `width` by `height` RGBA picture; pixel (x, y) gets the colour `pixel(x, y)`
// when given, else opaque grey.
std::string png_bytes(std::uint32_t width, std::uint32_t height,
                      std::uint32_t (*pixel)(std::uint32_t x, std::uint32_t y) = nullptr);

// A picture of grey 128 (alpha 200 where it has alpha) stored with `samples`
// samples a pixel: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA.
std::string png_bytes_stored(std::uint32_t width, std::uint32_t height, int samples);

}  // namespace support
