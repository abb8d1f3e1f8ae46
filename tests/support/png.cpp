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
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot size the PNG");
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        throw std::runtime_error("cannot write the PNG");
    out.resize(size);
    return out;
}

}  // namespace support
