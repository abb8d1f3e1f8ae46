// Picture files written by the test through libpng, libjpeg and libwebp, so each
// fixture shows exactly the colour type, interlacing or EXIF block it needs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pictures_test {

// `samples` per pixel: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA.
void write_png(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height, int samples,
               const std::vector<std::uint8_t>& pixels, bool interlaced = false);
// RGB pixels; `exif` (TIFF bytes) goes into an APP1 block when not empty.
void write_jpeg(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                const std::vector<std::uint8_t>& rgb, const std::string& exif = {});
// A lossless WebP; with `exif` the extended form carrying it in an EXIF
// chunk, after JPEG's "Exif\0\0" prefix when `exif_prefix`.
void write_webp(const std::filesystem::path& path, std::uint32_t width, std::uint32_t height,
                const std::vector<std::uint8_t>& rgb, const std::string& exif = {}, bool exif_prefix = false);
// A little-endian TIFF block holding only the Orientation tag.
std::string orientation_exif(std::uint16_t orientation, bool big_endian = false);

}  // namespace pictures_test
