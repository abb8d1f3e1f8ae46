/*
 * Encodes generated pixels as PNG bytes in memory with libpng's simplified API. Both functions
 * fill a tightly packed buffer, ask libpng for the encoded size, then encode into a string of that
 * size, and throw if either step fails.
 */
#include "support/png.hpp"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace support {

std::string png_bytes(std::uint32_t width, std::uint32_t height, std::uint32_t (*pixel)(std::uint32_t, std::uint32_t)) {
    std::vector<std::uint8_t> rgba(std::size_t{width} * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            // Colours read as 0xRRGGBBAA: 0x11223344 is stored as bytes 11, 22, 33, 44 in hex. A
            // null `pixel` gives opaque grey.
            const std::uint32_t colour = pixel ? pixel(x, y) : 0x808080FFu;
            auto* p = &rgba[(std::size_t{y} * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(colour >> 24);
            p[1] = static_cast<std::uint8_t>(colour >> 16);
            p[2] = static_cast<std::uint8_t>(colour >> 8);
            p[3] = static_cast<std::uint8_t>(colour);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size needed; the row stride of 0 means rows
    // without padding.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot size the PNG");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot write the PNG");
    out.resize(size);
    return out;
}

std::string png_bytes_stored(std::uint32_t width, std::uint32_t height, int samples) {
    // Indexed by `samples`, which must be 1 to 4; entry 0 only fills the gap.
    static constexpr png_uint_32 formats[] = {0, PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_RGBA};
    const bool alpha = samples == 2 || samples == 4;
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * samples, 128);
    // Alpha is a pixel's last sample: with two samples, bytes 1, 3, 5 and so on become 200 while
    // the grey ones stay 128.
    if (alpha)
        for (std::size_t i = samples - 1; i < pixels.size(); i += samples) pixels[i] = 200;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = formats[samples];
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot size the PNG");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot write the PNG");
    out.resize(size);
    return out;
}

}  // namespace support
